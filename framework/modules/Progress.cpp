// Progress of a long run.
#include "framework/modules/Progress.h"

#include "framework/data/ClientDataSet.h"

#include <algorithm>

namespace
{
TnObservadorProgresso &observador()
{
    static TnObservadorProgresso o;
    return o;
}
} // namespace

TnFraProgresso::TnFraProgresso(QObject *owner) : QObject(owner)
{
    if (observador())
        observador()(this);
}

void TnFraProgresso::MostrarSimples(QObject *form)
{
    FModo = Simples;
    FForm = form;
    FVisivel = true;
    emit Alterado();
}

void TnFraProgresso::MostrarMultiplo(QObject *form)
{
    FModo = Multiplo;
    FForm = form;
    FVisivel = true;
    emit Alterado();
}

void TnFraProgresso::Esconder()
{
    SetVisivel(false);
}

void TnFraProgresso::SetVisivel(bool visivel)
{
    if (FVisivel == visivel)
        return;
    FVisivel = visivel;
    emit Alterado();
}

void TnFraProgresso::Configurar(Barra &b, int inicio, int quantidade, const QString &texto)
{
    b.quantidade = std::max(0, quantidade);
    b.posicao = std::clamp(inicio, 0, b.quantidade);
    b.texto = texto;
    emit Alterado();
}

void TnFraProgresso::Mover(Barra &b, int posicao)
{
    posicao = std::clamp(posicao, 0, b.quantidade);
    if (posicao == b.posicao)
        return;
    b.posicao = posicao;
    emit Alterado();
}

void TnFraProgresso::ConfigurarProgressoTotal(int inicio, int quantidade, const QString &texto)
{
    Configurar(FTotal, inicio, quantidade, texto);
}

void TnFraProgresso::ConfigurarProgressoTotal(const TnClientDataSet &ds, const QString &texto)
{
    Configurar(FTotal, 0, ds.RecordCount(), texto);
}

void TnFraProgresso::IncProgressoTotal(int passos)
{
    Mover(FTotal, FTotal.posicao + passos);
}

void TnFraProgresso::SetProgressoTotal(int posicao)
{
    Mover(FTotal, posicao);
}

void TnFraProgresso::SetTextoTotal(const QString &texto)
{
    if (FTotal.texto == texto)
        return;
    FTotal.texto = texto;
    emit Alterado();
}

void TnFraProgresso::ConfigurarProgressoParcial(int inicio, int quantidade, const QString &texto)
{
    Configurar(FParcial, inicio, quantidade, texto);
}

void TnFraProgresso::ConfigurarProgressoParcial(const TnClientDataSet &ds, const QString &texto)
{
    Configurar(FParcial, 0, ds.RecordCount(), texto);
}

void TnFraProgresso::IncProgressoParcial(int passos)
{
    Mover(FParcial, FParcial.posicao + passos);
}

void TnFraProgresso::SetProgressoParcial(int posicao)
{
    Mover(FParcial, posicao);
}

void TnFraProgresso::SetTextoParcial(const QString &texto)
{
    if (FParcial.texto == texto)
        return;
    FParcial.texto = texto;
    emit Alterado();
}

void TnFraProgresso::SetCancelavel(bool cancelavel)
{
    FCancelavel = cancelavel;
    FCancelado = false;
    emit Alterado();
}

void TnFraProgresso::Cancelar()
{
    if (!FCancelavel || FCancelado)
        return;
    FCancelado = true;
    if (OnCancelar)
        OnCancelar();
    emit Alterado();
}

void TnFraProgresso::Reiniciar()
{
    FTotal = Barra();
    FParcial = Barra();
    FModo = Simples;
    FVisivel = false;
    FCancelavel = false;
    FCancelado = false;
    OnCancelar = nullptr;
    emit Alterado();
}

QString TnFraProgresso::TextoBarra(const Barra &b)
{
    const QString contagem = QStringLiteral("%1/%2").arg(b.posicao).arg(b.quantidade);
    return b.texto.isEmpty() ? contagem : b.texto + QLatin1Char(' ') + contagem;
}

QString TnFraProgresso::Texto() const
{
    QString out = TextoBarra(FTotal);
    if (FModo == Multiplo)
        out += QStringLiteral(" | ") + TextoBarra(FParcial);
    return out;
}

TnFraProgresso *CriarProgresso(QObject *owner)
{
    return new TnFraProgresso(owner);
}

void nSetObservadorProgresso(TnObservadorProgresso o)
{
    observador() = std::move(o);
}
