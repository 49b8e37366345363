#include "receivables/negotiation/FprDPNegociacaoTitulo.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Negociacao.h"

namespace
{
const char *const kContexto = "pTitulo";

Decimal R(const Decimal &v)
{
    return Nutil::RoundValor(v, 2);
}
} // namespace

void TnFprDPNegociacaoTitulo::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({51}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPNegociacaoTitulo"), QString(), L("Negociação"), 0);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

QString TnFprDPNegociacaoTitulo::PegarVerificaSelecao()
{
    return L("CodigoEscrit");
}

void TnFprDPNegociacaoTitulo::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetFecharAposExecutar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Negociação"));
    const auto item = [&](const char *alias, const char *caption, int posicao, const char *dicionario, bool requerido,
                          bool editavel) {
        p.Add({.Alias = L(alias),
               .Caption = L(caption),
               .CtrlType = QLatin1String(dicionario) == QLatin1String("DICDATA") ? ntcActData : ntcEdit,
               .Position = posicao,
               .Requerid = requerido,
               .Dicionario = L(dicionario),
               .Enabled = editavel,
               .CaptionSeparador = posicao == 0 ? L("Negociação") : QString()});
    };
    item("pCodigoEscrit", "", 0, "CodigoEscrit", false, true);
    item("pCodigoPessoaFin", "Cliente", 1, "CODIGOPESSOAFIN", false, false);
    item("pCodigoConta", "Conta", 2, "CODIGOCONTA", false, false);
    item("pValorNegociar", "Valor a Negociar", 3, "DICVALOR", true, false);
    item("pDataVencto", "Data Vencimento", 4, "DICDATA", true, false);
    item("pDataNegociacao", "Data Negociação", 5, "DICDATA", true, false);
    item("pMulta", "Valor Multa", 6, "DICVALOR", true, true);
    item("pTaxaJuro", "Taxa Juros (a.m)", 7, "DICVALOR", true, true);
    item("pDesconto", "Valor Desconto", 8, "DICVALOR", true, true);
    item("pValorTotal", "Valor Total", 9, "DICVALOR", true, false);
    item("pValorJuro", "Valor Juros", 10, "DICVALOR", true, false);
    item("pDiferenca", "Diferença", 11, "DICVALOR", true, false);
}

nFprNegociacao::TnTitulo *TnFprDPNegociacaoTitulo::Titulo() const
{
    return Contexto<nFprNegociacao::TnTitulo>(L(kContexto));
}

void TnFprDPNegociacaoTitulo::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    const nFprNegociacao::TnTitulo *t = Titulo();
    if (!t)
        return;
    if (t->CodigoConta > 0)
        Param(L("pCodigoConta")).SetAsInteger(t->CodigoConta);
    Param(L("pValorNegociar")).SetAsDecimal(t->Nominal);
    Param(L("pDataVencto")).SetAsDate(t->Vencimento);
    Param(L("pMulta")).SetAsDecimal(t->Multa);
    Param(L("pTaxaJuro")).SetAsDecimal(t->TaxaJuro);
    Param(L("pDesconto")).SetAsDecimal(t->Desconto);
    Param(L("pValorTotal")).SetAsDecimal(t->Total);
    Param(L("pValorJuro")).SetAsDecimal(t->Juro);
    Param(L("pDiferenca")).SetAsDecimal(R(t->Total - t->Nominal));
}

void TnFprDPNegociacaoTitulo::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    if (R(Param(L("pMulta")).GetAsDecimal()) < Decimal())
        throw EnField(L("pMulta"), L("O valor da multa deve ser maior ou igual a zero!"));
    if (R(Param(L("pTaxaJuro")).GetAsDecimal()) < Decimal())
        throw EnField(L("pTaxaJuro"), L("A taxa de juros deve ser maior ou igual a zero!"));
    if (R(Param(L("pDesconto")).GetAsDecimal()) < Decimal())
        throw EnField(L("pDesconto"), L("O valor do desconto deve ser maior ou igual a zero!"));
}

nFprNegociacao::TnTitulo TnFprDPNegociacaoTitulo::Calculado()
{
    ValidarDado();
    nFprNegociacao::TnTitulo t = Titulo() ? *Titulo() : nFprNegociacao::TnTitulo();
    if (!Titulo()) {
        t.Nominal = Param(L("pValorNegociar")).GetAsDecimal();
        t.Vencimento = Param(L("pDataVencto")).GetAsDate();
    }
    t.Multa = R(Param(L("pMulta")).GetAsDecimal());
    t.TaxaJuro = Param(L("pTaxaJuro")).GetAsDecimal();
    t.Desconto = R(Param(L("pDesconto")).GetAsDecimal());
    t.Calcular(Param(L("pDataNegociacao")).GetAsDate());
    // A discount above what the title comes to would make the negotiation take money from its total.
    if (t.Total < Decimal())
        throw EnField(L("pDesconto"), TFprMensagens::NegociacaoTotalNegativo(t.CodigoReceber));
    return t;
}

void TnFprDPNegociacaoTitulo::Executar()
{
    TnDMPowerParam::Executar();
    const nFprNegociacao::TnTitulo t = Calculado();
    Param(L("pValorJuro")).SetAsDecimal(t.Juro);
    Param(L("pValorTotal")).SetAsDecimal(t.Total);
    Param(L("pDiferenca")).SetAsDecimal(R(t.Total - t.Nominal));
    // The window closes after a run without asking its close handler: the title takes the result here.
    if (nFprNegociacao::TnTitulo *titulo = Titulo())
        *titulo = t;
}

// The total is computed again on every close: a fine changed without running the calculation never leaves the
// old total behind.
bool TnFprDPNegociacaoTitulo::FormCloseQuery()
{
    if (!TnDMPowerParam::FormCloseQuery())
        return false;
    nFprNegociacao::TnTitulo *titulo = Titulo();
    if (!titulo)
        return true;
    *titulo = Calculado();
    return true;
}

KALVO_REGISTER_CLASS(TnFprDPNegociacaoTitulo);
