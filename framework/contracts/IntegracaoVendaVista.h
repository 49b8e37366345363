// What billing hands the financial module for the invoices of cash sales.
#pragma once

#include <QString>

// Implemented by the financial module's receipt integration (registered as
// "TKalvoIntegracaoFprRecebNF"). Billing sets the office, adds each invoice
// paid at once and, at the end of the run inside its transaction, imports the
// receipts; an error is raised as EnException.
class IKalvoIntegracaoVendaVista
{
  public:
    virtual ~IKalvoIntegracaoVendaVista();

    virtual void SetCodigoEscrit(int codigoEscrit) = 0;
    // On: the receipts are entered in the cash account as well.
    virtual void SetIntegrarRecebimento(bool integrar) = 0;
    // One invoice of the run: series, number, cash plan of the cash account, note for the cash entry.
    virtual void AddNF(const QString &serie, int numero, int codigoCaixaPlano, const QString &observacao) = 0;
    // Writes the receipts of the invoices added.
    virtual void Importar() = 0;
};
