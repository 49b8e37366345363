// The accounting generation of the invoices billing writes.
#pragma once

#include <QDate>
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

class IKalvoGerarContabilizacao
{
  public:
    virtual ~IKalvoGerarContabilizacao();

    // Generates the entries of one invoice, inside the caller's transaction.
    virtual void GerarContabilizacaoNota(const TnContabilizacaoNota &nota) = 0;
    // The apportionment problems of the last invoice (CodigoCliente, NomeCliente,
    // CodigoServico, NomeServico, CodigoErroRateio); null or empty for none.
    virtual TnClientDataSet *ErrosRateio() = 0;
};
