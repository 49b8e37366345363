// The origins a cash entry (FPRCAIXA.ORIGEMLCTOCAIXA) may have, as a list to tick: the cash flow's and the ledger's
// origin parameters take several of them.
#include "framework/core/Literal.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/suite/SuiteRecurso.h"
#include "framework/suite/SuiteRegistro.h"

class TnFprDCOrigemLctoCaixa : public TnDM<TnFprDCOrigemLctoCaixa>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.TipoForm = ntfConGrid;
        r.Caption = L("Origens de Lançamento de Caixa");
        // The codes the system writes: transactions, balances brought over by the conversion, service invoices,
        // accounting zeroings and opening balances.
        r.CommandText = L("select 1 as ORIGEMLCTOCAIXA, 'Transação' as DESCRICAO "
                          "union all select 2, 'Saldo Convertido' "
                          "union all select 5, 'Nota Fiscal de Serviço' "
                          "union all select 8, 'Zeramento de Saldo' "
                          "union all select 9, 'Implantação de Saldo' "
                          "order by 1");
        r.Campo(L("ORIGEMLCTOCAIXA")).Label(L("Origem")).Tipagem(TnFieldType::SmallInt);
        r.Campo(L("DESCRICAO")).Label(L("Descrição")).Tipagem(TnFieldType::String, 40);
        r.SemControleDireito();
        return r;
    }
    QString ChavePrimaria() const override { return L("ORIGEMLCTOCAIXA"); }
};
KALVO_REGISTER_CLASS(TnFprDCOrigemLctoCaixa);
