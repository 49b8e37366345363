// Progress of a long run: an overall bar and an optional partial one, each with a caption, observed by a window or the
// command line.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class TnClientDataSet;

// The progress state only; the window that draws it (or the command line that
// prints it) follows the Alterado signal. Positions stay within 0..total.
class TnFraProgresso : public QObject
{
    Q_OBJECT
  public:
    enum TnModo { Simples, Multiplo }; // overall bar only / overall and partial bars

    explicit TnFraProgresso(QObject *owner = nullptr);

    // Shows the progress over `form` (the window uses it; nullptr without one).
    void MostrarSimples(QObject *form = nullptr);
    void MostrarMultiplo(QObject *form = nullptr);
    void Esconder();
    void SetVisivel(bool visivel);
    bool Visivel() const { return FVisivel; }
    TnModo Modo() const { return FModo; }
    QObject *Form() const { return FForm; }

    // Overall bar: position `inicio` of `quantidade` steps.
    void ConfigurarProgressoTotal(int inicio, int quantidade, const QString &texto = QString());
    // One step per row of the dataset.
    void ConfigurarProgressoTotal(const TnClientDataSet &ds, const QString &texto = QString());
    void IncProgressoTotal(int passos = 1);
    void SetProgressoTotal(int posicao);
    void SetTextoTotal(const QString &texto);
    int PosicaoTotal() const { return FTotal.posicao; }
    int QuantidadeTotal() const { return FTotal.quantidade; }
    const QString &TextoTotal() const { return FTotal.texto; }

    // Partial bar: the steps of the current overall step.
    void ConfigurarProgressoParcial(int inicio, int quantidade, const QString &texto = QString());
    void ConfigurarProgressoParcial(const TnClientDataSet &ds, const QString &texto = QString());
    void IncProgressoParcial(int passos = 1);
    void SetProgressoParcial(int posicao);
    void SetTextoParcial(const QString &texto);
    int PosicaoParcial() const { return FParcial.posicao; }
    int QuantidadeParcial() const { return FParcial.quantidade; }
    const QString &TextoParcial() const { return FParcial.texto; }

    // A run that can be stopped: while the bars show, the window offers "Cancelar" (Esc does the same). The run
    // looks at Cancelado(), or is told through OnCancelar, and stops where it safely can.
    void SetCancelavel(bool cancelavel);
    bool Cancelavel() const { return FCancelavel; }
    void Cancelar();
    bool Cancelado() const { return FCancelado; }
    std::function<void()> OnCancelar{};

    // Back to hidden, no steps, no captions, not cancellable.
    void Reiniciar();

    // One line for the command line: "Atualizando dados... 3/10" (and " | partial" in the multiple mode).
    QString Texto() const;

  signals:
    void Alterado();

  private:
    struct Barra {
        int posicao = 0;
        int quantidade = 0;
        QString texto;
    };
    void Configurar(Barra &b, int inicio, int quantidade, const QString &texto);
    void Mover(Barra &b, int posicao);
    static QString TextoBarra(const Barra &b);

    Barra FTotal;
    Barra FParcial;
    TnModo FModo = Simples;
    bool FVisivel = false;
    bool FCancelavel = false;
    bool FCancelado = false;
    QObject *FForm = nullptr;
};

// A new progress object owned by `owner` (announced to the observer below).
TnFraProgresso *CriarProgresso(QObject *owner = nullptr);

// Told of every progress object as it is made, so that a window can attach its
// frame or the command line its printer. Empty function: nobody is told.
using TnObservadorProgresso = std::function<void(TnFraProgresso *)>;
void nSetObservadorProgresso(TnObservadorProgresso observador);
