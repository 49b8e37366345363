// The working period: checked against the office's billing limits unless the user holds dirLctoFatur, then published.
#include "billing/processes/KalvoDPPeriodoMovimento.h"

#include "billing/model/KalvoMensagens.h"
#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/ParamComum.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"

#include <QSize>

namespace
{

// The panel's aliases are the selection's parameter names with a leading p; PublicarPeriodo writes
// those names without it.
const QString kInicio = QStringLiteral("pDATAMOVFIN_MAIORIGUAL");
const QString kFim = QStringLiteral("pDATAMOVFIN_MENORIGUAL");

// The other date pairs of the selection, in the order they are written.
const char *const kOutrosPares[][2] = {
    {"DATALCTO_MAIORIGUAL", "DATALCTO_MENORIGUAL"},
    {"DATAVCTOCR_MAIORIGUAL", "DATAVCTOCR_MENORIGUAL"},
    {"DATARCTOCR_MAIORIGUAL", "DATARCTOCR_MENORIGUAL"},
    {"DATAVCTOCP_MAIORIGUAL", "DATAVCTOCP_MENORIGUAL"},
    {"DATAPGTOCP_MAIORIGUAL", "DATAPGTOCP_MENORIGUAL"},
    {"DATAEMISSAONS_MAIORIGUAL", "DATAEMISSAONS_MENORIGUAL"},
    {"DATASERVVAR_MAIORIGUAL", "DATASERVVAR_MENORIGUAL"},
    {"COMPETINICIALVALID_MAIORIGUAL", "COMPETFINALVALID_MENORIGUAL"},
    {"DATAACERTO_MAIORIGUAL", "DATAACERTO_MENORIGUAL"},
};

// A date of the panel; empty is no bound.
QDate LerData(TnpqParamItem &item, const QString &mensagem)
{
    // An empty field gives an invalid QDate, which the rest of the process treats as no bound.
    if (item.GetAsString().trimmed().isEmpty())
        return QDate();
    try {
        return item.GetAsDate();
    } catch (const EnException &) {
        // Turned into a field error so that the message is tied to the date that could not be
        // read.
        throw EnField(item.Alias(), mensagem);
    }
}

void DefinirParametro(TnParams &params, const QString &nome, const QDate &valor)
{
    // A parameter the selection lacks is skipped. An invalid date is written as null, so an old
    // bound is cleared and does not linger.
    if (TnParam *p = params.FindParam(nome))
        p->SetValue(valor.isValid() ? QVariant(valor) : QVariant());
}

// Stores one bound as text under four names; for DATAMOVFIN_MAIORIGUAL they are
// gDATAMOVFIN_MAIORIGUAL, pDATAMOVFIN_MAIORIGUAL, pDATAMOVFIN_MAIORIGUAL_Pad and
// gDATAMOVFIN_MAIORIGUALAtiva. All four get the same value, such as 05/03/2024, or an empty text
// for no bound.
void PublicarGlobal(const QString &nome, const QDate &valor)
{
    const QVariant texto(valor.isValid() ? valor.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    TnValueList &values = nDMDBXDataModel().Values;
    values.SetValue(QLatin1Char('g') + nome, texto);
    values.SetValue(QLatin1Char('p') + nome, texto);
    values.SetValue(QLatin1Char('p') + nome + QStringLiteral("_Pad"), texto);
    values.SetValue(QLatin1Char('g') + nome + QStringLiteral("Ativa"), texto);
}

} // namespace

void TKalvoDPPeriodoMovimento::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPPeriodoMovimento"), L("10 Configurações"),
                                    L("Selecionar Período Movimentos"), 109);
    a->SetShortCut(L("F8"));
    a->SetImageIndex(91);
    a->SetVerificaSelecao(PegarVerificaSelecao());
    a->SetControlaDireito(false);
}

void TKalvoDPPeriodoMovimento::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Selecionar Período Movimentos"));
    p.Add(nParamComum::ParamData(kInicio, L("Data Inicial"), 1, false));
    p.Add(nParamComum::ParamData(kFim, L("Data Final"), 2, false));
    // The window opens in "Data Inicial": the clerk types the period at once.
    setProperty("CampoInicial", kInicio);
}

void TKalvoDPPeriodoMovimento::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // The size is only a property of the window, so a call without a form has nothing to set.
    if (form)
        form->setProperty("size", QSize(400, 150));
}

void TKalvoDPPeriodoMovimento::Executar()
{
    TnDMPowerParam::Executar();

    const int escrit = nCodigoEscritAtivo();

    const QDate inicio = LerData(Param(kInicio), KalvoMensagens::nCtbSPeriodoCtbInicialInvalido());
    const QDate fim = LerData(Param(kFim), KalvoMensagens::nCtbSPeriodoCtbFinalInvalido());
    // The order is checked only when both ends are given; a one-day period with equal dates
    // passes.
    if (inicio.isValid() && fim.isValid() && inicio > fim)
        throw EnField(kInicio, KalvoMensagens::nCtbSPeriodoCtbFinalMenor());

    const QVariant limites = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("DATAINICIALFATUSU, DATAFINALFATUSU"),
                                                            L("CODIGOESCRIT = ?"), {escrit});
    // The two columns come back as a list. When there is no such office the list is empty and
    // value(0) reads as null, so no limit is applied.
    const QVariantList lim = limites.toList();
    const QVariant limInicio = lim.value(0);
    const QVariant limFim = lim.value(1);
    // Limits bind only when the office has a first date and the user's right is not "8". A first
    // date without a last one is then an error, not an open limit.
    if (!nValor::IsNull(limInicio) && PegarDireito(L("dirLctoFatur")) != QStringLiteral("8")) {
        if (nValor::IsNull(limFim))
            throw EnField(kInicio, KalvoMensagens::KalvoSPeriodoFatUsuNaoEspecificado());
        // With limits 01/03 to 31/03, a period of 05/03 to 31/03 passes, while 28/02 to 10/03 is
        // refused.
        const QDate li = nValor::AsDate(limInicio, L("DATAINICIALFATUSU"));
        const QDate lf = nValor::AsDate(limFim, L("DATAFINALFATUSU"));
        // An empty bound reaches beyond any limit.
        if (!inicio.isValid() || !fim.isValid() || li > inicio || lf < fim)
            throw EnField(kInicio, KalvoMensagens::KalvoSPeriodoLimitePeriodoUsuario(li, lf));
    }

    // Reached only after the checks above, so a refused period leaves the published one as it was.
    PublicarPeriodo(inicio, fim);
}

// Does no checking of its own; Executar compares the period with the limits before calling it.
void TKalvoDPPeriodoMovimento::PublicarPeriodo(const QDate &inicio, const QDate &fim)
{
    TnDMSelecao &selecao = nDMSelecao();
    TnParams &params = selecao.GetParams();
    DefinirParametro(params, L("DATAMOVFIN_MAIORIGUAL"), inicio);
    DefinirParametro(params, L("DATAMOVFIN_MENORIGUAL"), fim);
    selecao.CarregarDataPeridoAtivo(inicio.isValid() ? QVariant(inicio) : QVariant());
    PublicarGlobal(L("DATAMOVFIN_MAIORIGUAL"), inicio);
    PublicarGlobal(L("DATAMOVFIN_MENORIGUAL"), fim);
    // The other pairs go into the selection's parameters only; here just the DATAMOVFIN pair is
    // also published as global values.
    for (const auto &par : kOutrosPares) {
        DefinirParametro(params, QString::fromLatin1(par[0]), inicio);
        DefinirParametro(params, QString::fromLatin1(par[1]), fim);
    }
    // Has to come last: modules that reread on this call must find the new dates already in place.
    selecao.Atualizar(nullptr, L("DATAMOVFIN_MAIORIGUAL;DATAMOVFIN_MENORIGUAL"));
}

KALVO_REGISTER_CLASS(TKalvoDPPeriodoMovimento);
