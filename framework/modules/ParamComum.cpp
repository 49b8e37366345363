/*
 * Builds ready-made parameter definitions for lookups and dates, and ties a run's parameters to
 * the office held in the current selection. The period functions share the fixed aliases
 * pDataInicial and pDataFinal, so ValidarPeriodo expects parameters that AdicionarPeriodo, or an
 * equivalent, has already added.
 */
#include "framework/modules/ParamComum.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/modules/Selecao.h"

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

namespace
{
// Folds a missing parameter and a null one into nullptr, so callers need a single test.
const TnParam *ParamEscritorioSelecao()
{
    const TnParam *e = nSelecaoAtual().GetParams().FindParam(L("CODIGOESCRIT"));
    return e && !e->IsNull() ? e : nullptr;
}
} // namespace

// Answers 0 when no office is selected, which a selected office 0 would also give.
int EscritorioDaSelecao()
{
    const TnParam *e = ParamEscritorioSelecao();
    return e ? e->AsInteger() : 0;
}

// A value already present wins; one made only of blanks counts as empty and is replaced.
void ProporEscritorioDaSelecao(TnpqPowerParam &p, const QString &alias)
{
    TnpqParamItem &escritorio = p.Param(alias);
    if (!escritorio.GetAsString().trimmed().isEmpty())
        return;
    // Uses the pointer, not EscritorioDaSelecao, so that without a selection the parameter stays
    // empty instead of receiving 0.
    if (const TnParam *e = ParamEscritorioSelecao())
        escritorio.SetAsInteger(e->AsInteger());
}

TnPeriodo AdicionarPeriodo(TnpqPowerParam &p, int posicaoInicial, int posicaoFinal, bool requerido,
                           const QString &separador)
{
    TnpqParamDef inicial = ParamData(L("pDataInicial"), L("Data Inicial"), posicaoInicial, requerido);
    inicial.CaptionSeparador = separador;
    // This reference is held across the next Add, so it relies on Add leaving earlier items in
    // place.
    TnpqParamItem &i = p.Add(inicial);
    return {i, p.Add(ParamData(L("pDataFinal"), L("Data Final"), posicaoFinal, requerido))};
}

// A missing or invalid date passes, as do equal dates; from the 10th to the 9th of one month
// throws, naming the final date's field.
void ValidarPeriodo(const TnpqPowerParam &p, const QString &mensagem)
{
    const QDate inicial = p.Param(L("pDataInicial")).GetAsDate(), final_ = p.Param(L("pDataFinal")).GetAsDate();
    if (inicial.isValid() && final_.isValid() && final_ < inicial)
        throw EnField(L("pDataFinal"), mensagem);
}

} // namespace nParamComum
