// The part of a cash entry a link takes.
#include "financial/reconciliation/FprDPConciliacaoBancariaParcial.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/modules/DMClientDataSet.h"

QString nTextoValor(const Decimal &valor)
{
    return valor.ToString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

void TnFprDPConciliacaoBancariaParcial::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.caption = L("Conciliação Caixa Parcial");
    m.index = 4;
    m.separador = true;
    m.criarMenu = false;
    m.controlaDireito = false;
    d.Menus << m;
    nGerarActionsRecurso(list, host, L("TnFprDPConciliacaoBancariaParcial"), d, L("CodigoEscrit"));
}

void TnFprDPConciliacaoBancariaParcial::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetFecharAposExecutar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Conciliação Caixa Parcial"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Dicionario = L("CodigoEscrit"), .Enabled = false});
    p.Add({.Alias = L("pCodigoCaixa"), .Caption = L("Caixa"), .Enabled = false});
    p.Add({.Alias = L("pValorCaixa"), .Caption = L("Valor Caixa"), .Dicionario = L("DicValor"), .Enabled = false});
    p.Add({.Alias = L("pValorConciliado"),
           .Caption = L("Valor Conciliado"),
           .Dicionario = L("DicValor"),
           .Enabled = false,
           .CaptionSeparador = L("( - )")});
    p.Add({.Alias = L("pValorConciliar"),
           .Caption = L("Valor Conciliar"),
           .Requerid = true,
           .Dicionario = L("DicValor")});
    p.Add({.Alias = L("pSaldo"),
           .Caption = L("Saldo"),
           .Dicionario = L("DicValor"),
           .Enabled = false,
           .CaptionSeparador = L("( = )")});
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        if (item.Alias().compare(L("pValorConciliar"), Qt::CaseInsensitive) == 0)
            Param(L("pSaldo")).SetAsString(nTextoValor(Saldo()));
    };
}

Decimal TnFprDPConciliacaoBancariaParcial::Saldo()
{
    const auto valor = [this](const char *alias) {
        try {
            return Param(L(alias)).GetAsDecimal();
        } catch (const EnException &) {
            return Decimal();
        }
    };
    return valor("pValorCaixa") - valor("pValorConciliado") - valor("pValorConciliar");
}

void TnFprDPConciliacaoBancariaParcial::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    const Decimal caixa = Param(L("pValorCaixa")).GetAsDecimal();
    const Decimal conciliado = Param(L("pValorConciliado")).GetAsDecimal();
    const Decimal conciliar = Param(L("pValorConciliar")).GetAsDecimal();
    if (conciliado + conciliar > caixa)
        throw EnField(L("pValorConciliar"),
                      L("Valor a ser conciliado não pode ser superior ao valor do caixa, verifique!"));
}

void TnFprDPConciliacaoBancariaParcial::Executar()
{
    TnDMPowerParam::Executar();
}
KALVO_REGISTER_CLASS(TnFprDPConciliacaoBancariaParcial);
