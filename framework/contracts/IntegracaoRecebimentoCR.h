// What billing's receipts hand the financial module to book each receipt as a transaction.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QString>

// One receipt of a receivable, as the receipt entity applies it. Codes of 0 mean none.
struct TnRecebimentoCR {
    int CodigoEscrit = 0;
    QString NumeroDctoCR;
    int SeqCR = 0;
    QDate DataRcto;
    Decimal ValorBaixado; // received value plus discount: what the title loses
    Decimal Multa;
    Decimal Juro;
    Decimal Desconto;
    Decimal Tarifa;
    QString Observacao;
    int PlanoValor = 0; // chart account of the value
    int ServicoDevolver = 0;
    int PlanoMulta = 0;
    int PlanoJuro = 0;
    int PlanoDesconto = 0;
    int PlanoTarifa = 0;
    int PlanoCaixa = 0; // chart account of the cash account that received
    int PlanoServicoDevolver = 0;
};

// Implemented by the financial transactions (registered as "TKalvoIntegracaoFprRecebCR"). Importar prepares
// the transaction of a receipt, SalvarTransacao books it (inside the caller's transaction) with its link in
// FPRACERTOCXFINCR; DeletarTransacao removes a booked one. Errors are raised as EnException.
class IKalvoIntegracaoRecebimentoCR
{
  public:
    virtual ~IKalvoIntegracaoRecebimentoCR();

    virtual void Importar(const TnRecebimentoCR &recebimento) = 0;
    // Answers the code of the transaction written (0 when nothing was prepared).
    virtual int SalvarTransacao() = 0;
    virtual void DeletarTransacao(int codigoEscrit, int codigoAcerto) = 0;
    // The transaction of a receipt (0 when it has none).
    virtual int TransacaoDoRecebimento(int codigoEscrit, const QString &numeroDctoCR, int seqCR) const = 0;
};
