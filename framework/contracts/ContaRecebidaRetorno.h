// What the return of a bank file needs of the receipts module: writing one receipt of a receivable.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

// One receipt taken from a bank return line. The plan and service codes are null when not given. The user and the
// moment are stamped by the receipt's own module as it writes the row.
struct TnRecebimentoRetorno {
    int CodigoEscrit = 0;
    QString NumeroDctoCR;
    int SeqCR = 0;
    QDate DataRctoCR;
    Decimal ValorRctoCR, MultaRctoCR, JuroRctoCR, DescontoRctoCR, ValorTarifa, ValorDevolver;
    int CodigoCaixaConta = 0;
    int OrigemDado = 3;
    QVariant CodigoCaixaPlanoCR, CodigoServicoEscritDev, CodigoCaixaPlanoCRMulta, CodigoCaixaPlanoCRJuro,
        CodigoCaixaPlanoCRDcto, CodigoCaixaPlanoTarifa;
    bool IntegrarTransacao = false; // the office integrates receipts with the cash ledger
};

// Implemented by the receipt entity's variant for imports (registered as "TKalvoDMContaRecebidaTransacao").
// The caller holds the transaction: every receipt of one return is written in it. Inserir throws EnException
// with the reason when the receipt is refused; the caller then undoes only that receipt.
class IKalvoContaRecebidaRetorno
{
  public:
    virtual ~IKalvoContaRecebidaRetorno();

    virtual void IniciarRetorno() = 0;
    virtual void Inserir(const TnRecebimentoRetorno &recebimento) = 0;
    virtual void FinalizarRetorno() = 0;
};
