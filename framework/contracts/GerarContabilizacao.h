// The accounting generation of the invoices billing writes.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

class TnClientDataSet;

// What the accounting generation (registered as "TKalvoDPGerarContabilizacao")
// is given for one invoice.
struct TnContabilizacaoNota {
    int CodigoEscrit = 0;
    QString SerieNS;
    QString NumeroNS;
    QDate DataInicial;
    QDate DataFinal;
    QString Destino = QStringLiteral("3");
    QString Gerar = QStringLiteral("0");
};

// A whole run of the accounting generation: the office's chosen documents of a period into a destination
// (1 export file, 2 the accounting module, 3 the financial module's own entries).
struct TnParametrosContabilizacao {
    int CodigoEscrit = 0;
    QDate DataInicial;
    QDate DataFinal;
    int Destino = 3;
    QString Gerar = QStringLiteral("0;1;2;"); // 0 invoices, 1 receivables, 2 receipts
    QString NumeroDcto;                       // one receivable
    QString SerieNS;                          // one invoice, with NumeroNS
    QString NumeroNS;
    int CodigoCabecalho = 0; // one settlement
    bool ValidarJaExiste = false;
    bool GerarInscFederal = false;
    QString CaminhoArquivo;
};

// One message of a run: kind 0 error, 1 warning.
struct TnMensagemContabilizacao {
    int Tipo = 0;
    QString Texto;
};

class IKalvoGerarContabilizacao
{
  public:
    virtual ~IKalvoGerarContabilizacao();

    // Generates the entries of one invoice, inside the caller's transaction.
    virtual void GerarContabilizacaoNota(const TnContabilizacaoNota &nota) = 0;
    // The apportionment problems of the last invoice (CodigoCliente, NomeCliente,
    // CodigoServico, NomeServico, CodigoErroRateio); null or empty for none.
    virtual TnClientDataSet *ErrosRateio() = 0;
    // Runs the generation with these parameters (inside the caller's transaction when one is open) and answers
    // its messages, in order.
    virtual QList<TnMensagemContabilizacao> GerarContabilizacao(const TnParametrosContabilizacao &params);
    // Whether the last run stopped (errors in the data, no destination) and wrote nothing.
    virtual bool UltimaGeracaoAbortada() const { return false; }
    // The documents (invoices, receivables, receipts) the last run wrote into its destination.
    virtual int UltimaGeracaoGravados() const { return 0; }
};
