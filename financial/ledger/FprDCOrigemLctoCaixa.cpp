// The origins a cash entry (FPRCAIXA.ORIGEMLCTOCAIXA) may have, as a list to tick: the cash flow's and the ledger's
// origin parameters take several of them.
#include "framework/core/Literal.h"
#include "framework/modules/RecursoListaFixa.h"
#include "framework/suite/SuiteRegistro.h"

class TnFprDCOrigemLctoCaixa : public TnDM<TnFprDCOrigemLctoCaixa>
{
  public:
    static TnRecursoDM Recurso()
    {
        // The codes the system writes: transactions, balances brought over by the conversion, service invoices,
        // accounting zeroings and opening balances.
        return nRecursoListaFixa(L("Origens de Lançamento de Caixa"), L("ORIGEMLCTOCAIXA"), L("Origem"), 40,
                                 {{1, L("Transação")},
                                  {2, L("Saldo Convertido")},
                                  {5, L("Nota Fiscal de Serviço")},
                                  {8, L("Zeramento de Saldo")},
                                  {9, L("Implantação de Saldo")}});
    }
    QString ChavePrimaria() const override { return L("ORIGEMLCTOCAIXA"); }
};
KALVO_REGISTER_CLASS(TnFprDCOrigemLctoCaixa);
