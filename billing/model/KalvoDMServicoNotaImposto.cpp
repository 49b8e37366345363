// Tax lines of service invoices: fields, the tax types and the browse.
#include "billing/model/KalvoDMServicoNotaImposto.h"
#include "framework/core/Literal.h"

namespace
{

// Shared by the tax entity and its browse, so both show the same fields, labels and formats.
void DeclararCampos(TnRecursoDM &r)
{
    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"))
        .Lookup(L("TnMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
    {
        TnCampoRecurso &c = r.Campo(L("SERIENS")).Label(L("Série")).Requerido().Dicionario(L("SERIENS"));
        c.Definicao.CharCase = ecUpperCase;
        // The series is linked together with its office, and the number below with both, following
        // the order of ChavePrimaria.
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS");
    }
    r.Campo(L("NUMERONS")).Label(L("Número")).Requerido().Dicionario(L("NUMERONS")).Definicao.LinkKeyFields =
        L("CODIGOESCRIT;SERIENS;NUMERONS");
    r.Campo(L("SEQNOTAIMPOSTO")).Label(L("Sequência")).Requerido().Dicionario(L("SEQNOTAIMPOSTO"));
    {
        // The list of types and the range 1 to 8 state the same limits twice, and the error
        // message spells them out a third time. A new type 9 would need all three changed, or the
        // list would offer a value that the range rejects.
        TnCampoRecurso &c = r.Campo(L("TIPOIMPOSTO"))
                                .Label(L("Tipo Imposto"))
                                .Requerido()
                                .Dicionario(L("TIPOIMPOSTO"))
                                .Combo({L("ISS=1"), L("ISS Retido=2"), L("IRRF=3"), L("PIS=4"), L("COFINS=5"),
                                        L("CSLL=6"), L("PIS/COFINS/CSLL=7"), L("INSS=8")})
                                .Faixa(1, 8);
        c.ConstraintErrorMessage = L("Tipo de imposto inválido: 1 ISS, 2 ISS Retido, 3 IRRF, 4 PIS, 5 COFINS, 6 CSLL, "
                                     "7 PIS/COFINS/CSLL ou 8 INSS.");
    }
    r.Campo(L("CODIGOIMPOSTO"))
        .Label(L("Imposto"))
        .Requerido()
        .Dicionario(L("CODIGOIMPOSTO"))
        .Lookup(L("DrunvelDCImposto"), L("CODIGOIMPOSTO"));
    {
        TnCampoRecurso &c =
            r.Campo(L("VARIACAOIMPOSTO")).Label(L("Variação")).Requerido().Dicionario(L("VARIACAOIMPOSTO"));
        // A variation is identified under its tax code, so the link needs both columns.
        c.Definicao.LinkKeyFields = L("CODIGOIMPOSTO;VARIACAOIMPOSTO");
    }
    // The six amounts share one set of properties, so the table holds only what differs: column
    // and label.
    const struct {
        const char *nome, *label;
    } valores[] = {{"VALORBRUTO", "Valor Bruto"},       {"VALORSERVICO", "Valor Serviço"},
                   {"VALORBONIF", "Valor Bonificação"}, {"BASEIMPOSTO", "Base Imposto"},
                   {"VALORIMPOSTO", "Valor Imposto"},   {"ALIQIMPOSTO", "Alíquota"}};
    for (const auto &v : valores)
        r.Campo(L(v.nome)).Label(L(v.label)).Requerido().Formato(L("#,##0.00"));
    // Has to follow the loop, which gives the rate two decimals like the amounts. This replaces
    // that format with four, so a rate of 1.6525 is shown in full and not cut to two places.
    r.Campo(L("ALIQIMPOSTO")).Formato(L("#,##0.0000"));
}

} // namespace

TnRecursoDM TKalvoDMServicoNotaImposto::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICONOTAIMPOSTO");
    r.TipoForm = ntfCadGrid;
    r.Caption = L("Impostos da Nota Fiscal");
    r.OrdemCaption = L("Código");
    r.CadCons = L("KalvoDCServicoNotaImposto");
    r.Menu({7}, L("02 Movimentos\\02 Faturamento"), L("Impostos da Nota Fiscal"), 12);
    // Acts on the last menu entry, the one just added, so a further Menu call between these lines
    // would shift its effect.
    r.DefAdic.Menus.last().criarMenu = false;
    DeclararCampos(r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDMServicoNotaImposto);

TnRecursoDM TKalvoDCServicoNotaImposto::Recurso()
{
    // The browse differs from the entity in form type, menu path and the CadCons reference back to
    // it; the fields come from the same DeclararCampos.
    TnRecursoDM r;
    r.Tabela = L("SERVICONOTAIMPOSTO");
    r.TipoForm = ntfConGrid;
    r.Caption = L("Impostos da Nota Fiscal");
    r.OrdemCaption = L("Código");
    r.CadCons = L("KalvoDMServicoNotaImposto");
    r.Menu({7}, L("02 Movimentos\\02 Faturamento\\00 Consultas"), L("Impostos da Nota Fiscal"), 12);
    r.DefAdic.Menus.last().criarMenu = false;
    DeclararCampos(r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCServicoNotaImposto);
