// The cash receipts of the invoices of a cash sale, written into the financial module by "Gerar Nota Fiscal".
#pragma once

#include "framework/contracts/IntegracaoVendaVista.h"
#include "framework/core/Registry.h"

#include <QList>
#include <QString>

// Each invoice added becomes one receipt (a billing-integration transaction): its origin is the invoice as a
// title, its destination the cash account's chart account, for the invoice's net value on its issue date. The
// receipts are written in the caller's transaction; the link FPRACERTOCXFINSERVICONOTA ties each to its invoice.
class TKalvoIntegracaoFprRecebNF : public TnComponent, public IKalvoIntegracaoVendaVista
{
    Q_OBJECT
  public:
    void SetCodigoEscrit(int codigoEscrit) override { FCodigoEscrit = codigoEscrit; }
    void SetIntegrarRecebimento(bool integrar) override { FIntegrarRecebimento = integrar; }
    void AddNF(const QString &serie, int numero, int codigoCaixaPlano, const QString &observacao) override;
    // Throws EnException with the model's messages when a receipt cannot be written.
    void Importar() override;

    // The transaction codes written by the last Importar, in the order of the invoices.
    const QList<int> &TransacoesGeradas() const { return FTransacoes; }

  private:
    struct TNotaVista {
        QString Serie;
        int Numero = 0;
        int CodigoCaixaPlano = 0;
        QString Observacao;
    };
    int FCodigoEscrit = 0;
    bool FIntegrarRecebimento = false;
    QList<TNotaVista> FNotas;
    QList<int> FTransacoes;
};
