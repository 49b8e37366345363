// The kinds of title a transaction settles, as a list to tick: the search of transactions by title takes several.
#include "framework/core/Literal.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/suite/SuiteRecurso.h"
#include "framework/suite/SuiteRegistro.h"

class TnFprDCTipoTitulo : public TnDM<TnFprDCTipoTitulo>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.TipoForm = ntfConGrid;
        r.Caption = L("Tipos de Título");
        r.CommandText = L("select 1 as TIPOTITULO, 'Recebimento' as DESCRICAO "
                          "union all select 2, 'Pagamento' "
                          "union all select 3, 'Movimentação' "
                          "order by 1");
        r.Campo(L("TIPOTITULO")).Label(L("Tipo")).Tipagem(TnFieldType::SmallInt);
        r.Campo(L("DESCRICAO")).Label(L("Descrição")).Tipagem(TnFieldType::String, 15);
        r.SemControleDireito();
        return r;
    }
    QString ChavePrimaria() const override { return L("TIPOTITULO"); }
};
KALVO_REGISTER_CLASS(TnFprDCTipoTitulo);
