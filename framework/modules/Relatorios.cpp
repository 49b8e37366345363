// Report registry and the recorded report object.
#include "framework/modules/Relatorios.h"

#include "framework/data/ClientDataSet.h"
#include "framework/reports/DocumentoRelatorio.h"

// The column number is found in campos and then used as the index into the row, so both must keep
// the same order. A row outside the list gives a null value, as an unknown field does.
QVariant TnPedidoRelatorio::Valor(int linha, const QString &campo) const
{
    if (linha < 0 || linha >= linhas.size())
        return QVariant();
    for (int c = 0; c < campos.size(); ++c)
        if (campos.at(c).compare(campo, Qt::CaseInsensitive) == 0)
            return linhas.at(linha).value(c);
    return QVariant();
}

TnRelatorios &TnRelatorios::Instance()
{
    static TnRelatorios r;
    return r;
}

int TnRelatorios::Imprimir(const QString &nome, const QVariantMap &parametros, const TnClientDataSet *dados,
                           const QString &origem)
{
    TnPedidoRelatorio p;
    p.nome = nome;
    p.origem = origem;
    p.parametros = parametros;
    p.quando = QDateTime::currentDateTime();
    if (dados) {
        p.temDados = true;
        p.campos = dados->FieldNames();
        const int n = dados->RecordCount();
        const int m = dados->FieldCount();
        p.linhas.reserve(n);
        for (int r = 0; r < n; ++r) {
            QVariantList row;
            row.reserve(m);
            for (int c = 0; c < m; ++c)
                row.append(dados->ValueAt(r, c));
            p.linhas.append(row);
        }
    }
    FPedidos.append(p);
    // FLimite is at least 1, so the request just appended survives the trim. With the limit at
    // 100, the 101st request drops the first.
    while (FPedidos.size() > FLimite)
        FPedidos.removeFirst();
    // Taken before the listeners run, so a listener that prints in turn raises FSeq without
    // changing the number answered here.
    const int seq = ++FSeq;
    const auto ouvintes = FOuvintes; // a listener may remove itself
    // Listeners get the local record, not the entry in FPedidos, so one that clears or trims the
    // list leaves its argument intact.
    for (const auto &o : ouvintes)
        o.second(p);
    return seq;
}

bool TnRelatorios::Mostrar(const TnDocumentoRelatorio &documento, const QVariantMap &parametros, const QString &origem)
{
    // The request is recorded before the viewer is looked for, so it is kept even when the answer
    // is false.
    Imprimir(documento.Titulo(), parametros, nullptr, origem);
    if (!FVisualizador)
        return false;
    const auto visualizador = FVisualizador; // it may replace itself while it shows
    visualizador(documento);
    return true;
}

void TnRelatorios::SetVisualizador(std::function<void(const TnDocumentoRelatorio &)> visualizador)
{
    FVisualizador = std::move(visualizador);
}

const TnPedidoRelatorio *TnRelatorios::Ultimo(const QString &nome) const
{
    // Searches from the newest back. The pointer answered goes into FPedidos, so use it before the
    // next request, Limpar or SetLimite changes the list.
    for (auto i = FPedidos.size() - 1; i >= 0; --i)
        if (nome.isEmpty() || FPedidos.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &FPedidos.at(i);
    return nullptr;
}

int TnRelatorios::Quantidade(const QString &nome) const
{
    int n = 0;
    for (const auto &p : FPedidos)
        n += p.nome.compare(nome, Qt::CaseInsensitive) == 0;
    return n;
}

void TnRelatorios::Limpar()
{
    FPedidos.clear();
    FSeq = 0;
}

void TnRelatorios::SetLimite(int n)
{
    // A limit of zero or less becomes 1, which keeps the newest request, and any excess goes at
    // once.
    FLimite = qMax(1, n);
    while (FPedidos.size() > FLimite)
        FPedidos.removeFirst();
}

int TnRelatorios::AdicionarOuvinte(std::function<void(const TnPedidoRelatorio &)> ouvinte)
{
    // Limpar resets FSeq but not this counter, so an old handle does not come to mean a newer
    // listener.
    const int h = FProximoOuvinte++;
    FOuvintes.append({h, std::move(ouvinte)});
    return h;
}

void TnRelatorios::RemoverOuvinte(int handle)
{
    for (auto i = FOuvintes.size() - 1; i >= 0; --i)
        if (FOuvintes.at(i).first == handle)
            FOuvintes.removeAt(i);
}

QString TnRelatorio::Nome() const
{
    const QString n = ClassName();
    return n.isEmpty() ? FNome : n;
}

int TnRelatorio::Imprimir(const TnClientDataSet *dados, const QString &origem)
{
    return TnRelatorios::Instance().Imprimir(Nome(), FParametros, dados, origem);
}
