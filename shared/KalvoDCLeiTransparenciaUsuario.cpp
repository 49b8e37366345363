// Browse of the tax-transparency templates a user picks from: the ones whose text holds no bracketed field.
#include "shared/KalvoDCLeiTransparenciaUsuario.h"
#include "framework/core/Literal.h"

#include "shared/GarvetAcoes.h"
#include "shared/GarvetConsulta.h"

// Lists the rows of LEITRANSPARENCIA whose description is finished text. Recurso writes the
// statement with two markers and PrepararSQL supplies their values when the query is prepared, so
// the two must be changed together. GerarPrincAction hands the same resource's menu settings to
// the shared action builder.
TnRecursoDM TKalvoDCLeiTransparenciaUsuario::Recurso()
{
    TnRecursoDM r = Garvet::RecursoConsulta(L("Lei Transparência"), L("KalvoDMLeiTransparencia"));
    // The patterns are bound; "[" and "]" are plain characters in LIKE on the databases we run on.
    r.CommandText = L("select t_t.CODIGOLEITRANSP, t_t.DESCRLEITRANSP from LEITRANSPARENCIA t_t "
                      "where t_t.DESCRLEITRANSP not like ? and t_t.DESCRLEITRANSP not like ? "
                      "order by t_t.CODIGOLEITRANSP");
    r.Indexs = {{L("Lei Transparência"), L("CODIGOLEITRANSP")}};
    r.Menu({7}, L("02 Cadastros\\55 Serviços/00 Consultas"), L("Lei Transparência"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOLEITRANSP")).Tipagem(TnFieldType::Integer).Label(L("Código")).Requerido().AutoIncrementar();
    r.Campo(L("DESCRLEITRANSP"))
        .Tipagem(TnFieldType::String, 300)
        .Label(L("Descrição"))
        .Requerido()
        .Definicao.NomesValores = {L("Alíquota % Federal [AliquotaFederal]"),
                                   L("Alíquota % Exp/Imp [AliquotaExpImp]"),
                                   L("Alíquota % Estadual [AliquotaEstadual]"),
                                   L("Alíquota % Municipal [AliquotaMunicipal]"),
                                   L("Valor R$ Federal [ValorFederal]"),
                                   L("Valor R$ Exp/Imp [ValorExpImp]"),
                                   L("Valor R$ Estadual [ValorEstadual]"),
                                   L("Valor R$ Municipal [ValorMunicipal]"),
                                   L("Fonte [Fonte]"),
                                   L("UF [SiglaEstado]"),
                                   L("Chave [Chave]")};
    return r;
}

// The inherited step runs first, then comes one value per marker, in the statement's order. A text
// such as "Fonte [Fonte]" matches both patterns and is left out; a plain sentence matches neither
// and stays. Either bracket alone is enough to exclude a row.
void TKalvoDCLeiTransparenciaUsuario::PrepararSQL(QString &sql, QVariantList &params)
{
    TnDMClientDataSet::PrepararSQL(sql, params);
    params << L("%[%") << L("%]%");
}

// Passes 7, the number Recurso gives its menu entry, so a change to one needs the other.
void TKalvoDCLeiTransparenciaUsuario::GerarPrincAction(TnActionList &list, int host)
{
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDCLeiTransparenciaUsuario"), Recurso().DefAdic,
                         PegarVerificaSelecao(), {7});
}

KALVO_REGISTER_CLASS(TKalvoDCLeiTransparenciaUsuario);
