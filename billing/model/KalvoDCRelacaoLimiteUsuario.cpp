// The billing-date limits of the offices, listed; only the limits process writes them.
#include "billing/model/KalvoDCRelacaoLimiteUsuario.h"
#include "framework/core/Literal.h"

// Describes a grid that lists the offices of ESCRITORIO in code order, with the first and last
// date each one allows for billing entries. Recurso declares the query, the menu entry and the
// fields; AntesConfigurar then works on the fields made from that declaration. The two date fields
// start hidden and become visible when a form is about to be configured.
TnRecursoDM TKalvoDCRelacaoLimiteUsuario::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Relação de Limites para Lançamentos do Faturamento");
    r.PodeAlterarChave = false;
    r.nLogChanges = false;
    r.CommandText = L("select t_t.CODIGOESCRIT, t_t.NOMEESCRIT, t_t.DATAINICIALFATUSU, t_t.DATAFINALFATUSU "
                      "from ESCRITORIO t_t order by t_t.CODIGOESCRIT");
    r.Menu({7}, L("15 Utilitários\\01 Usuários"), L("Relação de Limites para Lançamentos do Faturamento"), 11);
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOESCRIT"))
                                .Label(L("Escritório"))
                                .Tipagem(TnFieldType::SmallInt)
                                .Requerido()
                                .Dicionario(L("CODIGOESCRIT"))
                                .Faixa(1, 9999)
                                .AutoIncrementar();
        c.ConstraintErrorMessage = L("Código do escritório inválido!");
        c.Definicao.Hint = L("Código do Escritório");
    }
    {
        TnCampoRecurso &c = r.Campo(L("NOMEESCRIT")).Label(L("Nome")).Tipagem(TnFieldType::String, 100).Requerido();
        c.Definicao.Hint = L("Nome do escritório");
    }
    // The field name ties three places together: the column in CommandText, this declaration and
    // the Campo call in AntesConfigurar. Rename it in all three.
    r.Campo(L("DATAINICIALFATUSU"))
        .Label(L("Data Inicial para Lançamentos do Usuário"))
        .Tipagem(TnFieldType::Date)
        .Oculto();
    r.Campo(L("DATAFINALFATUSU"))
        .Label(L("Data Final para Lançamentos do Usuário"))
        .Tipagem(TnFieldType::Date)
        .Oculto();
    return r;
}

void TKalvoDCRelacaoLimiteUsuario::AntesConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    // Undoes the Oculto given in Recurso; without it the grid would show the office but not its
    // dates.
    Campo(L("DATAINICIALFATUSU"))->SetVisible(true);
    Campo(L("DATAFINALFATUSU"))->SetVisible(true);
}

KALVO_REGISTER_CLASS(TKalvoDCRelacaoLimiteUsuario);
