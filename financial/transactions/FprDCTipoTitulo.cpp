// The kinds of title a transaction settles, as a list to tick: the search of transactions by title takes several.
#include "framework/core/Literal.h"
#include "framework/modules/RecursoListaFixa.h"
#include "framework/suite/SuiteRegistro.h"

class TnFprDCTipoTitulo : public TnDM<TnFprDCTipoTitulo>
{
  public:
    static TnRecursoDM Recurso()
    {
        return nRecursoListaFixa(L("Tipos de Título"), L("TIPOTITULO"), L("Tipo"), 15,
                                 {{1, L("Recebimento")}, {2, L("Pagamento")}, {3, L("Movimentação")}});
    }
    QString ChavePrimaria() const override { return L("TIPOTITULO"); }
};
KALVO_REGISTER_CLASS(TnFprDCTipoTitulo);
