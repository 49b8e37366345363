// Report registry: report templates are not part of this system, so a request to print is recorded for callers and
// tests to see.
#pragma once

#include "framework/core/Registry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class TnClientDataSet;
class TnDocumentoRelatorio;

// One request: which report, with which parameters, over which data. The
// dataset handed over is copied (field names and rows as they were at the
// request), so the record stays valid after the caller frees its dataset.
struct TnPedidoRelatorio {
    QString nome;               // report name as asked ("KalvoRRContrato")
    QString origem;             // class that asked, when known
    QVariantMap parametros;     // parameter name -> value
    bool temDados = false;      // a dataset was handed over
    QStringList campos;         // its field names
    QList<QVariantList> linhas; // its rows, in field order
    QDateTime quando;

    // The value of `campo` (ignores letter case) in row `linha`; null when absent.
    QVariant Valor(int linha, const QString &campo) const;
};

// The program's report registry. Keeps the most recent requests (the oldest
// go once there are more than Limite()), and tells listeners of each new one.
class TnRelatorios
{
  public:
    static TnRelatorios &Instance();

    // Records a request and answers its sequence number (1, 2, ...).
    int Imprimir(const QString &nome, const QVariantMap &parametros = {}, const TnClientDataSet *dados = nullptr,
                 const QString &origem = QString());

    const QList<TnPedidoRelatorio> &Pedidos() const { return FPedidos; }
    // The last request for `nome` (case-insensitive), or the last of all when
    // `nome` is empty; nullptr when there is none.
    const TnPedidoRelatorio *Ultimo(const QString &nome = QString()) const;
    int Quantidade(const QString &nome) const;
    void Limpar();

    int Limite() const { return FLimite; }
    void SetLimite(int n);

    // A report laid out by the caller (framework/reports): recorded as a request named after its title (with the
    // parameters given), then shown in the program's viewer. Answers false when there is no viewer (command line,
    // tests): the caller then writes the document to a file or reports that it cannot be shown.
    bool Mostrar(const TnDocumentoRelatorio &documento, const QVariantMap &parametros = {},
                 const QString &origem = QString());
    // The program's viewer (the windows install it; nullptr removes it).
    void SetVisualizador(std::function<void(const TnDocumentoRelatorio &)> visualizador);
    bool TemVisualizador() const { return bool(FVisualizador); }

    // Called for each request; answers a handle for RemoverOuvinte.
    int AdicionarOuvinte(std::function<void(const TnPedidoRelatorio &)> ouvinte);
    void RemoverOuvinte(int handle);

  private:
    TnRelatorios() = default;
    QList<TnPedidoRelatorio> FPedidos;
    int FLimite = 100;
    int FSeq = 0;
    int FProximoOuvinte = 1;
    QList<QPair<int, std::function<void(const TnPedidoRelatorio &)>>> FOuvintes;
    std::function<void(const TnDocumentoRelatorio &)> FVisualizador;
};

inline int nImprimirRelatorio(const QString &nome, const QVariantMap &parametros = {},
                              const TnClientDataSet *dados = nullptr, const QString &origem = QString())
{
    return TnRelatorios::Instance().Imprimir(nome, parametros, dados, origem);
}

// A report object for callers that create a report by name and hand it to a
// process (the calling report of a report run): parameters set by name, the
// message list a process writes into, and Imprimir, which records the request.
class TnRelatorio : public TnComponent
{
    Q_OBJECT
  public:
    struct Mensagem {
        int tipo; // 0 error, 1 warning, 4 information, 5 success
        QString texto;
    };

    explicit TnRelatorio(QObject *parent = nullptr) : TnComponent(parent) {}

    // The report's name: the registered class name, else the one set.
    QString Nome() const;
    void SetNome(const QString &nome) { FNome = nome; }

    void SetParametro(const QString &nome, const QVariant &valor) { FParametros.insert(nome, valor); }
    QVariant Parametro(const QString &nome) const { return FParametros.value(nome); }
    const QVariantMap &Parametros() const { return FParametros; }

    void MsgLimparListaMensagem() { FMensagens.clear(); }
    void MsgMensagem(int tipo, const QString &texto) { FMensagens.append({tipo, texto}); }
    const QList<Mensagem> &Mensagens() const { return FMensagens; }

    int Imprimir(const TnClientDataSet *dados = nullptr, const QString &origem = QString());

  private:
    QString FNome;
    QVariantMap FParametros;
    QList<Mensagem> FMensagens;
};
