#include "framework/modules/ParamComum.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"

namespace nParamComum
{

TnpqParamDef ParamLista(const QString &alias, const QString &caption, int posicao, bool requerido, const QString &campo,
                        const QString &consulta, bool varios)
{
    return {.Alias = alias,
            .Caption = caption,
            .CtrlType = ntcLink,
            .Position = posicao,
            .Requerid = requerido,
            .Dicionario = campo,
            .Consult = consulta,
            .ConsultFields = campo,
            .ConsultMultSelect = varios};
}

TnpqParamDef ParamEscritorio(const QString &alias, int posicao, bool requerido, const QString &caption, bool varios)
{
    return ParamLista(alias, caption, posicao, requerido, L("CODIGOESCRIT"), L("nMobDCEscritorio"), varios);
}

TnpqParamDef ParamData(const QString &alias, const QString &caption, int posicao, bool requerido)
{
    return {.Alias = alias,
            .Caption = caption,
            .CtrlType = ntcActData,
            .Position = posicao,
            .Requerid = requerido,
            .Dicionario = L("DICDATA")};
}

TnPeriodo AdicionarPeriodo(TnpqPowerParam &p, int posicaoInicial, int posicaoFinal, bool requerido,
                           const QString &separador)
{
    TnpqParamDef inicial = ParamData(L("pDataInicial"), L("Data Inicial"), posicaoInicial, requerido);
    inicial.CaptionSeparador = separador;
    TnpqParamItem &i = p.Add(inicial);
    return {i, p.Add(ParamData(L("pDataFinal"), L("Data Final"), posicaoFinal, requerido))};
}

void ValidarPeriodo(const TnpqPowerParam &p, const QString &mensagem)
{
    const QDate inicial = p.Param(L("pDataInicial")).GetAsDate(), final_ = p.Param(L("pDataFinal")).GetAsDate();
    if (inicial.isValid() && final_.isValid() && final_ < inicial)
        throw EnField(L("pDataFinal"), mensagem);
}

} // namespace nParamComum
