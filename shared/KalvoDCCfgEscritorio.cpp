// Browse of the office configurations: the office, its NFS-e defaults, accounting histories and tax settings.
#include "shared/KalvoDCCfgEscritorio.h"
#include "framework/core/Literal.h"

#include "shared/GarvetAcoes.h"
#include "shared/GarvetConsulta.h"

// Lists the office configurations from a single column list that feeds both the query and the
// field declarations. Recurso first sets up by hand the fields that need lookups, then has
// CamposDaTabela type the columns from the declaration of CFGESCRITORIO. GerarPrincAction builds
// the resource again to pass its menu definitions on.
const QStringList &TKalvoDCCfgEscritorio::Colunas()
{
    // Built on the first call and shared by reference afterwards. The names go into the select as
    // written, so each must be a real column of CFGESCRITORIO: one missing from the schema
    // declaration would still become a text field, but the query fails if the database lacks it.
    static const QStringList c = {L("CODIGOESCRIT"),
                                  L("NATUREZAOPERACAO"),
                                  L("REGIMEESPECIALTRIBUTACAO"),
                                  L("OPTANTESIMPLESNACIONAL"),
                                  L("INCENTIVADORCULTURAL"),
                                  L("NUMEROCADMOBCONTRIB"),
                                  L("NUMEROLOTE"),
                                  L("CONTABILIZA"),
                                  L("CODIGOHISTCTBCLIENTE"),
                                  L("COMPLHISTCTBCLIENTE"),
                                  L("CODIGOHISTCTBCLIENTERECEB"),
                                  L("COMPLHISTCTBCLIENTERECEB"),
                                  L("CODIGOHISTCTBFORN"),
                                  L("COMPLHISTCTBFORN"),
                                  L("CODIGOHISTCTBFORNRECEB"),
                                  L("COMPLHISTCTBFORNRECEB"),
                                  L("CODIGOCAIXAPLANORCTOMULTA"),
                                  L("CODIGOCAIXAPLANORCTOJURO"),
                                  L("CODIGOCAIXAPLANORCTODCTO"),
                                  L("CODIGOCAIXAPLANORCTOTARIFA"),
                                  L("ALIQISS"),
                                  L("CODIGOIMPOSTOISS"),
                                  L("VARIACAOIMPOSTOISS"),
                                  L("ALIQIRRF"),
                                  L("CODIGOIMPOSTOIRRF"),
                                  L("VARIACAOIMPOSTOIRRF"),
                                  L("CODIGOTABCTBFINIRRF"),
                                  L("ALIQINSS"),
                                  L("CODIGOIMPOSTOINSS"),
                                  L("VARIACAOIMPOSTOINSS"),
                                  L("CODIGOTABCTBFININSS"),
                                  L("VALORMINIMOINSS"),
                                  L("ALIQCSLL"),
                                  L("CODIGOIMPOSTOCSLL"),
                                  L("VARIACAOIMPOSTOCSLL"),
                                  L("CODIGOTABCTBFINCSLL"),
                                  L("ALIQPIS"),
                                  L("CODIGOIMPOSTOPIS"),
                                  L("VARIACAOIMPOSTOPIS"),
                                  L("CODIGOTABCTBFINPIS"),
                                  L("ALIQCOFINS"),
                                  L("CODIGOIMPOSTOCOFINS"),
                                  L("VARIACAOIMPOSTOCOFINS"),
                                  L("CODIGOTABCTBFINCOFINS"),
                                  L("CODIGOIMPOSTOPISCOFINSCSLL"),
                                  L("VARIACAOIMPOSTOPISCOFINSCSLL"),
                                  L("CODIGOTABCTBFINISSRETIDO"),
                                  L("LIMITEPISCONFINSCSLL"),
                                  L("VALORMINIMOIMPFEDERAL"),
                                  L("DETALHASERVICOSNF")};
    return c;
}

TnRecursoDM TKalvoDCCfgEscritorio::Recurso()
{
    TnRecursoDM r = Garvet::RecursoConsulta(L("Configuração"), L("KalvoDMCfgEscritorio"));
    // Gives "select t_t.CODIGOESCRIT, t_t.NATUREZAOPERACAO, ..." ending in "order by
    // t_t.CodigoEscrit"; the different case does no harm, as unquoted column names in SQL ignore
    // it.
    r.CommandText = Garvet::SelectDe(L("CFGESCRITORIO"), Colunas(), L("CodigoEscrit"));
    r.Menu({7}, L("01 Cadastros\\00 Consultas"), L("Configuração Escritório"), 20);
    // Changes the menu entry just added, so no other r.Menu call may come between the two lines.
    r.DefAdic.Menus.last().criarMenu = false;
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOESCRIT"))
                                .Label(L("Escritório"))
                                .Dicionario(L("CODIGOESCRIT"))
                                .Lookup(L("nMobDCEmpresa"), L("CODIGOESCRIT"), L("NomeEscrit"));
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT");
    }
    // These four columns hold the same kind of code under different names, so they share one
    // dictionary entry and one lookup. A further history column in Colunas needs its name here
    // too, or it shows as a plain field.
    for (const char *h :
         {"CODIGOHISTCTBCLIENTE", "CODIGOHISTCTBCLIENTERECEB", "CODIGOHISTCTBFORN", "CODIGOHISTCTBFORNRECEB"}) {
        TnCampoRecurso &c =
            r.Campo(L(h)).Dicionario(L("CODIGOHISTCTB")).Lookup(L("TnMobDCHistoricoCtb"), L("CODIGOHISTCTB"));
        // The link reads this row's own column, for instance CODIGOHISTCTBFORN, while the lookup
        // above matches on CODIGOHISTCTB, a name that Colunas does not have.
        c.Definicao.LinkKeyFields = L(h);
        c.Definicao.LinkLookupCadastro = L("TnMobDMHistoricoCtb");
    }
    // Runs last because it leaves alone any field that already has a type; a field set up above
    // without one is typed here and keeps its label and lookup.
    return Garvet::CamposDaTabela(r, L("CFGESCRITORIO"), Colunas());
}

void TKalvoDCCfgEscritorio::GerarPrincAction(TnActionList &list, int host)
{
    // The name repeats the class registered below and the 7 repeats the number given to r.Menu, so
    // a change to either has to be made in both places.
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDCCfgEscritorio"), Recurso().DefAdic, PegarVerificaSelecao(),
                         {7});
}

KALVO_REGISTER_CLASS(TKalvoDCCfgEscritorio);
