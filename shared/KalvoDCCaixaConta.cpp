// Browse of the cash accounts: description, bank data and the default rates.
#include "shared/KalvoDCCaixaConta.h"
#include "framework/core/Literal.h"

#include "shared/GarvetAcoes.h"
#include "shared/GarvetConsulta.h"

// Describes the cash account browse as a resource: a query, two menu entries and the typed fields
// shown in the grid. GerarPrincAction builds that resource again just to pass its menu definitions
// on to Garvet::GerarActions.
TnRecursoDM TKalvoDCCaixaConta::Recurso()
{
    TnRecursoDM r = Garvet::RecursoConsulta(L("Contas"), L("KalvoDMCaixaConta"));
    // Each column selected here has its Campo below, so a column added or dropped has to change in
    // both places.
    r.CommandText = L("select CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, DIGITOCONTA, "
                      "TAXAMULTACONTA, TAXAJUROCONTA, TARIFABANCARIA from CAIXACONTA t_t order by CodigoCaixaConta");
    r.Menu({7}, L("01 Cadastros\\30 Contas Caixa\\00 Consultas"), L("Contas"), 12);
    // Acts on the entry added last, so it must directly follow its own r.Menu call.
    r.DefAdic.Menus.last().criarMenu = false;
    r.Menu({51}, QString(), L("Contas"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOCAIXACONTA"))
        .Tipagem(TnFieldType::SmallInt)
        .Label(L("Conta Caixa"))
        .Requerido()
        .Faixa(1, 9999)
        .AutoIncrementar()
        .ConstraintErrorMessage = L("Código da conta inválido!");
    r.Campo(L("DESCRCAIXACONTA")).Tipagem(TnFieldType::String, 50).Label(L("Descrição"));
    r.Campo(L("CODIGOBANCO")).Tipagem(TnFieldType::SmallInt).Label(L("Banco")).Definicao.LinkKeyFields =
        L("CODIGOBANCO");
    // The link carries the bank too, because a branch number alone does not tell which bank it
    // belongs to.
    r.Campo(L("NUMEROAGENCIA")).Tipagem(TnFieldType::Integer).Label(L("Agência")).Definicao.LinkKeyFields =
        L("CODIGOBANCO;NUMEROAGENCIA");
    r.Campo(L("NUMEROCONTA")).Tipagem(TnFieldType::LargeInt).Label(L("Número Conta Bancária"));
    r.Campo(L("DIGITOCONTA")).Tipagem(TnFieldType::FixedChar, 2).Label(L("Dígito Conta Bancária"));
    // Scale 2 and precision 18, the scale first.
    r.Campo(L("TAXAMULTACONTA")).Tipagem(TnFieldType::Decimal, 2, 18).Label(L("Taxa Multa (%)")).Formato(L("##0.00"));
    r.Campo(L("TAXAJUROCONTA")).Tipagem(TnFieldType::Decimal, 2, 18).Label(L("Taxa Juro (%)")).Formato(L("##0.00"));
    r.Campo(L("TARIFABANCARIA")).Tipagem(TnFieldType::Decimal, 2, 18).Label(L("Tarifa Bancária")).Formato(L("##0.00"));
    return r;
}

// The financial program's entry is not subject to user rights.
void TKalvoDCCaixaConta::GerarPrincAction(TnActionList &list, int host)
{
    // The 51 is the number given to the second r.Menu call in Recurso; the two have to stay in
    // step.
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDCCaixaConta"), Recurso().DefAdic, PegarVerificaSelecao(),
                         {51});
}

KALVO_REGISTER_CLASS(TKalvoDCCaixaConta);
