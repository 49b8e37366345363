// Browse of the client data of finance persons: the columns of the client entity and the withholding-limit flags.
#include "shared/KalvoDCPessoaFinCliente.h"
#include "framework/core/Literal.h"

#include "shared/GarvetAcoes.h"
#include "shared/GarvetConsulta.h"
#include "shared/KalvoDMPessoaFinCliente.h"

namespace
{

// Lists the client rows with field definitions borrowed from the client entity. Colunas fixes the
// columns and their order once, and Recurso uses it for the statement, for the fields and for the
// shared table helper. The definitions come from TKalvoDMPessoaFinCliente, so a label or combo
// changed there changes here too. The three limit flags then get settings of their own.
const QStringList &Colunas()
{
    static const QStringList c = {L("CODIGOPESSOAFIN"),
                                  L("PAGINAINTERNETCLIENTE"),
                                  L("DATAINICIOATIVCLIENTE"),
                                  L("PRODUTRURAL"),
                                  L("INSCRPROD"),
                                  L("INSCRESTAD"),
                                  L("IRRF"),
                                  L("PIS"),
                                  L("CONSIDLIMPIS"),
                                  L("COFINS"),
                                  L("CONSIDLIMCOFINS"),
                                  L("CSLL"),
                                  L("CONSIDLIMCSLL"),
                                  L("INSS"),
                                  L("HONORARIOBALANCO"),
                                  L("CODIGOCAIXACONTA"),
                                  L("DIAVCTO"),
                                  L("VENCIMENTOFIXOVAR"),
                                  L("VCTOSABDOMFER"),
                                  L("LOCALPRESTACAOSERVICO"),
                                  L("SITUACAOCLIENTE"),
                                  L("CODIGOCATEGEMPRESACLIENTE")};
    return c;
}
} // namespace

TnRecursoDM TKalvoDCPessoaFinCliente::Recurso()
{
    TnRecursoDM r = Garvet::RecursoConsulta(L("Cliente"), L("KalvoDMPessoaFinCliente"));
    r.CommandText = Garvet::SelectDe(L("PESSOAFINCLIENTE"), Colunas(), L("CodigoPessoaFin"));
    r.Indexs = {{L("Cliente"), L("CodigoPessoaFin")}};
    r.Menu({7, 51}, QString(), L("Cliente"));
    r.DefAdic.Menus.last().criarMenu = false;
    // The entity's definitions, in the browse's order.
    const TnRecursoDM entidade = TKalvoDMPessoaFinCliente::Recurso();
    // The assignment replaces the whole field, visibility included. The entity hides the three
    // CONSIDLIM fields, so Visible is set again to show them. A column the entity lacks keeps the
    // bare field.
    for (const QString &c : Colunas()) {
        TnCampoRecurso &campo = r.Campo(c);
        if (const TnCampoRecurso *e = entidade.FindCampo(c)) {
            campo = *e;
            campo.Visible = true;
        }
    }
    // Has to follow the loop, whose copy would overwrite these settings.
    for (const char *f : {"CONSIDLIMPIS", "CONSIDLIMCOFINS", "CONSIDLIMCSLL"})
        r.Campo(L(f)).Requerido().Dicionario(L(f));
    return Garvet::CamposDaTabela(r, L("PESSOAFINCLIENTE"), Colunas());
}

void TKalvoDCPessoaFinCliente::GerarPrincAction(TnActionList &list, int host)
{
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDCPessoaFinCliente"), Recurso().DefAdic,
                         PegarVerificaSelecao(), {7, 51});
}

void TKalvoDCPessoaFinCliente::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    // The key field has to exist by now, so this follows the inherited creation.
    Campo(L("CODIGOPESSOAFIN"))->SetVisible(true);
}

KALVO_REGISTER_CLASS(TKalvoDCPessoaFinCliente);
