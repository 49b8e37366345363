// Invoice generation: the process, its panel and handlers, the checks before anything is read and the order of the run.
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "billing/model/KalvoMensagens.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/ParamComum.h"

#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <limits>
#include <optional>

namespace
{

// Bills an office's clients: panel choices become invoices, either written to the database in a
// process run or only calculated for a calling report. The panel handlers keep dependent
// parameters consistent and propose the next free number of a series. Executar then checks date,
// office, number and observation, loads the clients and takes them part by part through sources,
// items, invoices, taxes and writing. The steps share members such as FParte, FNumeroNota,
// FPresumido and the working datasets, so their order matters. Small readers at the end turn
// cursor columns into values and give a default when there is no row.
const char *const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// The five macros of the cash observation, as the receipt integration replaces them.
const char *const kMacrosCaixa[] = {"[SERIENS]", "[NUMERONS]", "[CODIGOCLIENTE]", "[NOMEFANTASIA]",
                                    "[RAZAOSOCIALCLIENTE]"};

// An empty parameter becomes an invalid QDate, so callers test isValid() instead of comparing
// against some zero date.
QDate LerData(const TnpqParamItem &p)
{
    return p.IsEmpty() ? QDate() : p.GetAsDate();
}

} // namespace

// ---------------------------------------------------------------- messages

using namespace KalvoMensagens;
using Ndialogs::nInputQueryListBox;
using Ndialogs::nMessageDlg;
using Ndialogs::nShowMessage;

// ---------------------------------------------------------------- instance

TKalvoDPGerarNotaFiscal::TKalvoDPGerarNotaFiscal(QObject *parent) : TnDMPowerParam(parent)
{
    DefinirDadosRecurso();
}

// The cleanup in Executar frees the same cursors after a run; this repeats it for cursors opened
// at other times. LiberarCursores therefore has to bear being called on cursors already released.
TKalvoDPGerarNotaFiscal::~TKalvoDPGerarNotaFiscal()
{
    LiberarCursores();
    FStrList.reset();
}

void TKalvoDPGerarNotaFiscal::Refresh()
{
    TnDMPowerParam::Refresh();
    LimparCursoresBases();
}

void TKalvoDPGerarNotaFiscal::GerarPrincAction(TnActionList &list, int host)
{
    // A host outside this branch gets no menu entry at all, because the return comes before the
    // action is created.
    if (!nRamoAtende({7}, host))
        return;
    // The class is named by text here and registered by KALVO_REGISTER_CLASS at the end of the
    // file; both names have to change together.
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPGerarNotaFiscal"), L("02 Movimentos\\02 Faturamento"),
                                    L("Gerar Nota Fiscal"), 13);
    a->SetSeparador(true);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

// Builds the panel. The aliases are the contract with the rest of the class: the handlers,
// PegarProximoNumeroNota and Executar look parameters up by these texts, so a renamed alias has to
// be changed in each of them.
void TKalvoDPGerarNotaFiscal::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    FStrList.reset();

    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Nota Fiscal"));
    const QString simNao = L("DICSIMNAO");
    p.Add({.Alias = L("pGerarValorServicoFixo"),
           .Caption = L("Gerar Valores Serviço Fixo"),
           .Position = 1,
           .Requerid = true,
           .Dicionario = simNao,
           .Hint = L("Buscar valores dos serviços fixos")});
    p.Add({.Alias = L("pGerarValoresServicoVariavel"),
           .Caption = L("Gerar Valores Serviço Variável"),
           .Position = 2,
           .Requerid = true,
           .Dicionario = simNao,
           .Hint = L("Buscar valores dos serviços variáveis")});
    // Adds the two period dates at positions 3 and 4; the handlers know them as pDataInicial and
    // pDataFinal. Whether they are enabled and required is decided later by the answer to
    // pGerarValoresServicoVariavel.
    const nParamComum::TnPeriodo periodo = nParamComum::AdicionarPeriodo(p, 3, 4, false);
    periodo.Inicial.SetHint(L("Data inicial para geração da nota fiscal"));
    periodo.Final.SetHint(L("Data final para geração da nota fiscal"));

    p.Add({.Alias = L("pHonorarioBalanco"),
           .Caption = L("Gerar Honorário Balanço"),
           .Position = 5,
           .Requerid = true,
           .Dicionario = simNao,
           .Hint = L("Gerar valores para os honorários de balanço")});
    p.Add({.Alias = L("pHBCodigoServicoEscrit"),
           .Caption = L("Serviço Honorário Balanço"),
           .CtrlType = ntcLink,
           .Position = 6,
           .Dicionario = L("CODIGOSERVICOESCRIT"),
           .Consult = L("KalvoDCServicoEscrit"),
           .ConsultFields = L("CODIGOSERVICOESCRIT"),
           .Hint = L("Serviço do Honorário de Balanço")});
    p.Add({.Alias = L("pPorcentagem"),
           .Caption = L("Porcentagem Honorário Balanço (%)"),
           .Position = 7,
           .Dicionario = L("DICPERCENTUAL"),
           .Hint = L("Porcentagem para cobrança de honorário de balanço")});
    p.Add({.Alias = L("pDataBase"),
           .Caption = L("Data Base"),
           .CtrlType = ntcActData,
           .Position = 9,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Hint = L("Data base para geração da nota fiscal")});
    p.Add({.Alias = L("pPeriodoBase"),
           .Caption = L("Período Base"),
           .Position = 10,
           .Hint = L("Período base para geração da nota fiscal")});
    p.Add(nParamComum::ParamEscritorio(L("pCodigoEscrit"), 11));
    p.Add({.Alias = L("pCliente"),
           .Caption = L("Cliente"),
           .CtrlType = ntcLink,
           .Position = 12,
           .Dicionario = L("CODIGOCLIENTE"),
           .Consult = L("KalvoDCCliente"),
           .ConsultFields = L("CODIGOCLIENTE"),
           .ConsultMultSelect = true,
           .Hint = L("Código do Cliente")});
    p.Add({.Alias = L("pServico"),
           .Caption = L("Serviço"),
           .CtrlType = ntcLink,
           .Position = 13,
           .Dicionario = L("CODIGOSERVICOESCRIT"),
           .Consult = L("KalvoDCServicoEscrit"),
           .ConsultFields = L("CODIGOSERVICOESCRIT"),
           .ConsultMultSelect = true,
           .Hint = L("Código do Serviço")});
    p.Add({.Alias = L("pDataEmissao"),
           .Caption = L("Data Emissão"),
           .CtrlType = ntcActData,
           .Position = 14,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Hint = L("Data de emissão da nota fiscal")});
    p.Add({.Alias = L("pSerie"),
           .Caption = L("Série"),
           .CtrlType = ntcLink,
           .Position = 15,
           .Requerid = true,
           .Dicionario = L("SERIENS"),
           .Consult = L("KalvoDCServicoNotaSerie"),
           .ConsultFields = L("SERIENS"),
           .Hint = L("Série da nota fiscal"),
           .MaxLength = 4}); // SERVICONOTA.SERIENS
    p.Add({.Alias = L("pNumeroInicialNota"),
           .Caption = L("Número Inicial Nota"),
           .Position = 16,
           .Requerid = true,
           .Dicionario = L("NUMERONS"),
           .Hint = L("Número da primeira nota fiscal gerada (as próximas seguirão a seqüência)")});
    // The values "1" and "2" are what npqPowerParamParamChange compares, not the captions. The
    // default "1" is also what DepoisConfigurar puts back at each opening.
    p.Add({.Alias = L("pFormaPgto"),
           .Caption = L("Pagamento"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("A Vista=1;A Prazo=2"),
           .Position = 17,
           .Requerid = true,
           .Value = L("1")});
    p.Add({.Alias = L("pCodigoCaixaConta"),
           .CtrlType = ntcLink,
           .Position = 18,
           .Dicionario = L("CODIGOCAIXACONTA"),
           .Consult = L("KalvoDCCaixaConta"),
           .ConsultFields = L("CODIGOCAIXACONTA"),
           .ConsultMultSelect = true,
           .Hint = L("Caixa conta")});
    p.Add({.Alias = L("pCodigoCaixaPlano"),
           .CtrlType = ntcLink,
           .Position = 19,
           .Dicionario = L("CODIGOCAIXAPLANO"),
           .Consult = L("KalvoDCCaixaPlanEscrit"),
           .ConsultFields = L("CODIGOCAIXAPLANO"),
           .ConsultMultSelect = true,
           .Hint = L("Caixa plano")});
    p.Add({.Alias = L("pDesconsidDataVcto"),
           .Caption = L("Utilizar Data Única Vencimento"),
           .Position = 20,
           .Dicionario = simNao,
           .Hint = L("Considera como dia de vencimento a data informada no parâmetro Dia Vencimento")});
    p.Add({.Alias = L("pDataVcto"),
           .Caption = L("Data Vencimento"),
           .CtrlType = ntcActData,
           .Position = 21,
           .Dicionario = L("DICDATA")});
    p.Add({.Alias = L("pObservacaoCaixa"), .Caption = L("Observação Caixa"), .Position = 22});
    p.Add({.Alias = L("pObservacao"),
           .Caption = L("Observação Nota"),
           .Position = 23,
           .Dicionario = L("DICTEXTO"),
           .Hint = L("Observações referentes as notas fiscais que serão geradas"),
           .MaxLength = 300});
    // Only the value 2 changes the order in SelecionarIndiceItens; an empty choice sorts by client
    // code, just as 1 does.
    p.Add({.Alias = L("pOrdenacao"),
           .Caption = L("Ordenação"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cliente=1;Razão Social=2"),
           .Position = 24,
           .Hint = L("Ordem de geração das notas fiscais")});
    p.Add({.Alias = L("pRelatorioProcesso"), .ParType = npqptHidden, .Position = 25, .Visible = false});
    // Carries a dataset from the caller rather than something the user types. When it is set,
    // Executar builds the items with GerarItensPresumido instead of GerarItensNota and does not
    // stop for lack of sources.
    p.Add({.Alias = L("pFatPresumido"), .ParType = npqptHidden, .Position = 26, .Visible = false});
    // The numbers 1 to 4 are the cases of the switch in SelecionarIndiceItens, where 1 is covered
    // by the default branch. They count in report runs only.
    p.Add({.Alias = L("pOrdenaServicoEscrit"),
           .Caption = L("Ordenar Serviço Escritório"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Código Serviço=1;Descrição Serviço=2;Fixo/Variável + Código=3;"
                               "Fixo/Variável + Descrição=4"),
           .Position = 27,
           .Visible = false});

    // Attached after the last Add, so no handler can run while an alias it looks up is still to be
    // added.
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };
    p.OnParamExit = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamExit(s, i); };
    p.OnParamEnter = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamEnter(s, i); };
}

void TKalvoDPGerarNotaFiscal::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // The button of pObservacaoCaixa is bound by the window to ClicarObserv
    // (the panel has no button model of its own); its editor is plain text.
    Param(L("pObservacao")).SetMaxLength(300);
    // Zero stands for no active office; the field is then emptied, so that 0 is not shown as if it
    // were an office code.
    const int escrit = nCodigoEscritAtivo();
    if (escrit != 0)
        Param(L("pCodigoEscrit")).SetAsInteger(escrit);
    else
        Param(L("pCodigoEscrit")).Clear();
    Param(L("pSerie")).Clear();
    Param(L("pNumeroInicialNota")).Clear();
    // Every opening starts "A Vista", whatever the last run chose; the cash fields follow it (a fresh panel is
    // there already).
    npqPowerParam().AlterarValor(L("pFormaPgto"), Param(L("pFormaPgto")).Default());
}

QStringList TKalvoDPGerarNotaFiscal::ParametrosNaoLembrados() const
{
    // The number is proposed from the series (the next free one), the payment always starts at its default.
    return {L("pNumeroInicialNota"), L("pFormaPgto")};
}

// ---------------------------------------------------------------- panel handlers

void TKalvoDPGerarNotaFiscal::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    // Aliases are compared without regard to case, so a handler still matches when the panel gives
    // the alias in another spelling of upper and lower case.
    const auto is = [&](const char *alias) { return item.Alias().compare(L(alias), Qt::CaseInsensitive) == 0; };
    // Enabled and required are set together because a disabled field left required could not be
    // filled in by the user, and the panel would ask for it in vain. `limpar` drops the old value
    // when it must not reach the run.
    const auto estado = [this](const char *alias, bool habilitado, bool obrigatorio, bool limpar) {
        TnpqParamItem &p = Param(L(alias));
        p.SetEnabled(habilitado);
        p.SetRequerid(obrigatorio);
        if (limpar)
            p.Clear();
    };
    // Only "1" counts as yes. Any other answer, an empty one included, disables the period and
    // clears both dates, so an old range does not remain behind a disabled field.
    if (is("pGerarValoresServicoVariavel")) {
        const bool sim = item.GetAsString() == L("1");
        estado("pDataInicial", sim, sim, !sim);
        estado("pDataFinal", sim, sim, !sim);
    } else if (is("pSerie")) {
        // The series editor takes letters only.
        static const QRegularExpression letras(L("^[A-Za-z]*$"));
        // The pattern also matches empty text, so the series can be cleared. "A" and "nf" pass,
        // while "A1" is refused with an error tied to this field.
        if (!letras.match(item.GetAsString().trimmed()).hasMatch())
            throw EnField(item.Alias(), L("A série aceita somente letras (A a Z)."));
        // Runs only when the series really differs from the one last queried; "a" after "A"
        // changes nothing. The number goes back to 1 first, so the number of the former series is
        // not taken for one typed by the user: 1 is never above the next free number, and no
        // question appears.
        if (item.GetAsString().trimmed().compare(FSerie, Qt::CaseInsensitive) != 0) {
            FNumeroNota = 1;
            Param(L("pNumeroInicialNota")).SetAsInteger(1);
            PegarProximoNumeroNota();
        }
    } else if (is("pHonorarioBalanco")) {
        const bool sim = item.GetAsString() == L("1");
        estado("pHBCodigoServicoEscrit", sim, sim, !sim);
        estado("pPorcentagem", sim, sim, !sim);
    } else if (is("pFormaPgto")) {
        // Cash payment needs the cash account and plan and has no due date. The date is cleared,
        // but the answer of pDesconsidDataVcto is only disabled and keeps its value for a later
        // switch back to term payment.
        if (item.GetAsString() == L("1")) {
            estado("pCodigoCaixaConta", true, true, false);
            estado("pCodigoCaixaPlano", true, true, false);
            Param(L("pObservacaoCaixa")).SetEnabled(true);
            estado("pDesconsidDataVcto", false, false, false);
            estado("pDataVcto", false, false, true);
        } else {
            // Term payment reverses this: account and plan are emptied so they cannot reach the
            // run, while the text of the cash observation is kept and only locked.
            estado("pCodigoCaixaConta", false, false, true);
            estado("pCodigoCaixaPlano", false, false, true);
            Param(L("pObservacaoCaixa")).SetEnabled(false);
            estado("pDesconsidDataVcto", true, true, false);
            // The answer kept in pDesconsidDataVcto decides at once whether the due date is asked
            // for. Everything but "0" asks for it here, an empty answer included.
            const bool unica = Param(L("pDesconsidDataVcto")).GetAsString() != L("0");
            estado("pDataVcto", unica, unica, false);
        }
    } else if (is("pDesconsidDataVcto")) {
        const bool sim = item.GetAsString() == L("1");
        estado("pDataVcto", sim, sim, !sim);
    }
}

void TKalvoDPGerarNotaFiscal::npqPowerParamParamExit(TnpqPowerParam &, TnpqParamItem &item)
{
    const auto is = [&](const char *alias) { return item.Alias().compare(L(alias), Qt::CaseInsensitive) == 0; };
    if (is("pDataBase")) {
        // The base date drives two other fields, so emptying it empties both; otherwise they would
        // still show the month and emission date of the former base.
        if (item.IsEmpty()) {
            Param(L("pPeriodoBase")).Clear();
            Param(L("pDataEmissao")).Clear();
        } else {
            const QDate base = item.GetAsDate();
            // month() counts from 1 and the table from 0, hence the minus one: 15/03/2024 takes
            // kMeses[2] and gives "Março/2024".
            Param(L("pPeriodoBase")).SetAsString(L(kMeses[base.month() - 1]) + L("/") + QString::number(base.year()));
            Param(L("pDataEmissao")).SetAsDate(base);
        }
    } else if (is("pDataInicial")) {
        if (!item.IsEmpty()) {
            const QDate ini = item.GetAsDate();
            // The final date becomes the last day of the month of the initial one, leap years
            // included: 10/02/2024 proposes 29/02/2024. It overwrites a final date already typed
            // each time the initial date is left with a value.
            Param(L("pDataFinal")).SetAsDate(QDate(ini.year(), ini.month(), ini.daysInMonth()));
        }
    } else if (is("pNumeroInicialNota")) {
        const int digitado = item.GetAsIntegerDef(1);
        // Leaving the field with the number unchanged neither queries the database nor repeats the
        // question. FNumeroNota holds the last number accepted or proposed, so it is the value to
        // compare with.
        if (digitado != FNumeroNota) {
            FNumeroNota = digitado;
            PegarProximoNumeroNota(true);
        }
    } else if (is("pCodigoEscrit")) {
        // Numbers run per office and series. Clearing the field first makes the new number a plain
        // proposal: with no typed text, PegarProximoNumeroNota neither asks nor warns about a
        // number that belonged to the former office.
        Param(L("pNumeroInicialNota")).Clear();
        PegarProximoNumeroNota();
    }
}

void TKalvoDPGerarNotaFiscal::npqPowerParamParamEnter(TnpqPowerParam &, TnpqParamItem &)
{
    // The window binds the button of pObservacaoCaixa to ClicarObserv.
}

void TKalvoDPGerarNotaFiscal::ClicarObserv()
{
    QStringList lista = {L("Cliente [CODIGOCLIENTE]"), L("Nome Fantasia do Cliente [NOMEFANTASIA]"),
                         L("Número Nota Fiscal [NUMERONS]"), L("Razão Social do Cliente [RAZAOSOCIALCLIENTE]"),
                         L("Série Nota Fiscal [SERIENS]")};
    // Sorted before the dialog because the index returned refers to the list as shown; the entry
    // is then read from this same sorted list.
    lista.sort(Qt::CaseInsensitive);
    int escolhido = -1;
    if (!nInputQueryListBox(L("Dicionários"), lista, escolhido) || escolhido < 0 || escolhido >= lista.size())
        return;
    const QString &entrada = lista.at(escolhido);
    TnpqParamItem &obs = Param(L("pObservacaoCaixa"));
    // Only the part from the bracket on is added, always at the end of the text: choosing "Número
    // Nota Fiscal [NUMERONS]" appends "[NUMERONS]". The entries must therefore keep a macro that
    // TestarObservacaoCaixa accepts as their last part.
    obs.SetAsString(obs.GetAsString() + entrada.mid(entrada.indexOf(QLatin1Char('['))));
}

// Proposes the next free number and settles a conflict with the one in the field. With 12 as the
// next free number, a 50 leads to a question and stays only if confirmed, leaving a gap; a 5 is
// replaced by 12. `digitadoPelaPessoa` matters only in the second case, where it decides whether
// the replacement is announced.
void TKalvoDPGerarNotaFiscal::PegarProximoNumeroNota(bool digitadoPelaPessoa)
{
    TnpqParamItem &numero = Param(L("pNumeroInicialNota"));
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FNumeroNota = numero.GetAsIntegerDef(1);
    FSerie = Param(L("pSerie")).GetAsString().trimmed();
    // The text is kept apart from the number because an empty field also reads as 1, and only a
    // number really present may lead to a question or a message.
    const QString digitadoTexto = numero.GetAsString().trimmed();
    // Without a series there is no sequence to look up. The members above are already set by then,
    // so FSerie is empty and the next series entered counts as a change.
    if (FSerie.isEmpty())
        return;
    // The largest number of the office and series plus one; the series typed
    // by the user reaches SQL only as a bound value.
    const int proximo = int(nDMSQLDataSet::PegarProximoCodigo(
        L("SERVICONOTA"), L("NUMERONS"), L("CODIGOESCRIT = ? and SERIENS = ?"), 1, 999999, {FCodigoEscrit, FSerie}));
    const int digitado = FNumeroNota;
    FNumeroNota = proximo;
    numero.SetAsInteger(proximo);
    // The number in the field is shown again while the question is open, so the panel agrees with
    // the dialog text.
    if (!digitadoTexto.isEmpty() && digitado > proximo) {
        numero.SetAsInteger(digitado);
        const int resposta =
            nMessageDlg(KalvoSGerNotaSeqNumInicial(digitado, proximo), mtWarning, {L("Sim"), L("Não")});
        // Zero is the position of "Sim" in the button list. Any other result, such as closing the
        // dialog, falls back to the next free number.
        if (resposta == 0) {
            FNumeroNota = digitado;
        } else {
            numero.SetAsInteger(proximo);
        }
    } else if (digitadoPelaPessoa && !digitadoTexto.isEmpty() && digitado < proximo) {
        // A number the series has used already is never reused: the run starts at the next free one, and says so.
        nShowMessage(KalvoSGerNotaNumeroUsado(digitado, proximo, FSerie));
    }
}

// ---------------------------------------------------------------- messages of the run

void TKalvoDPGerarNotaFiscal::RegistrarMensagem(int tipo, const QString &texto, bool abortar)
{
    // Msg goes to the calling report in a report run, to the message tree otherwise.
    Msg(tipo, texto);
    // The message is recorded before the run is broken off. The calls in this file pass false and
    // return by themselves, which ends the run without an exception.
    if (abortar)
        Abort();
}

// ---------------------------------------------------------------- the run

void TKalvoDPGerarNotaFiscal::TestarObservacaoCaixa(bool &ok)
{
    // Works on a copy with the known macros removed; any bracket left over belongs to an unknown
    // or broken macro. "NF [NUMERONS]" leaves "NF " and passes, "NF [NUMERO]" keeps its brackets
    // and fails. An empty observation passes.
    QString copia = FObservacaoCaixa;
    for (const char *m : kMacrosCaixa)
        copia.replace(L(m), QString(), Qt::CaseInsensitive);
    ok = !copia.contains(QLatin1Char('[')) && !copia.contains(QLatin1Char(']'));
}

// Limits the emission date for users without the full billing right to the range stored with the
// office. Expects FCodigoEscrit and FDataEmissao to be set already, and reports a refusal by
// throwing, so the caller needs no result to test.
void TKalvoDPGerarNotaFiscal::ValidarLimiteFaturamento()
{
    // Without stored users there is no rights control.
    if (nUsuarios().PrecisaPrimeiroAdministrador())
        return;
    if (PegarDireito(L("dirLctoFatur")) == TnDMDireitoUsuario::NivelTotal())
        return;
    // Both limits come from one read, as a list in column order. If no list comes back, value(0)
    // is null and the run is refused just as for an office without an initial limit.
    const QVariantList lim = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("DATAINICIALFATUSU, DATAFINALFATUSU"),
                                                            L("CODIGOESCRIT = ?"), {FCodigoEscrit})
                                 .toList();
    const QVariant inicio = lim.value(0), fim = lim.value(1);
    if (nValor::IsNull(inicio))
        throw EnException(KalvoSPeriodoFatUsuNaoEspecificado());
    FDataInicialUsu = nValor::AsDate(inicio, L("DATAINICIALFATUSU"));
    // An empty end limit sets no upper limit (a limit left from another office would refuse every date).
    FDataFinalUsu = nValor::IsNull(fim) ? QDate() : nValor::AsDate(fim, L("DATAFINALFATUSU"));
    // Both limits are inclusive: with 01/03 to 31/03, an emission on 31/03 passes and one on 01/04
    // is refused.
    if (FDataEmissao < FDataInicialUsu || (FDataFinalUsu.isValid() && FDataEmissao > FDataFinalUsu))
        throw EnException(nCtbSDataLctoForaDoLimiteUsu(FDataInicialUsu, FDataFinalUsu));
}

// Sorts invoices and items by the same client order, so that both datasets can be walked in step.
// The name column differs between the two, and the client code after it keeps two clients of equal
// name apart. Needs FSistemaNFSe, FOrdenacao and FOrdenaServicoEscrit to be read beforehand.
void TKalvoDPGerarNotaFiscal::SelecionarIndiceItens()
{
    QString notas = FOrdenacao == 2 ? L("RAZAOSOCIALCLIENTE;CODIGOCLIENTE") : L("CODIGOCLIENTE");
    QString itens = FOrdenacao == 2 ? L("NOMECLIENTE;CODIGOCLIENTE") : L("CODIGOCLIENTE");
    // Placing the municipal code right after the client keeps items of one client with the same
    // code next to each other, ahead of any order by service.
    if (SistemaDivideCodigoMunicipal())
        itens += L(";CODIGOMUNICIPAL");
    // The order by service is a report choice only. With FOrdenacao 2, a dividing system and
    // choice 3, the item index is
    // "NOMECLIENTE;CODIGOCLIENTE;CODIGOMUNICIPAL;FIXOVARIAVEL;CODIGOSERVICOESCRIT".
    if (!FEhProcesso) {
        switch (FOrdenaServicoEscrit) {
        case 2:
            itens += L(";DESCRSERVICOESCRIT;CODIGOSERVICOESCRIT");
            break;
        case 3:
            itens += L(";FIXOVARIAVEL;CODIGOSERVICOESCRIT");
            break;
        case 4:
            itens += L(";FIXOVARIAVEL;DESCRSERVICOESCRIT");
            break;
        default:
            itens += L(";CODIGOSERVICOESCRIT;DESCRSERVICOESCRIT");
            break;
        }
    }
    cdsServicoNota.SetIndexFieldNames(notas);
    cdsServicoNotaItem.SetIndexFieldNames(itens);
}

void TKalvoDPGerarNotaFiscal::Executar()
{
    // Base, and the working datasets of the previous run emptied.
    TnDMPowerParam::Executar();
    // The same object may run more than once, so what the last run left is dropped before anything
    // is read. Datasets without fields or not active are passed over, as on a first run.
    LiberarContabilizacao();
    for (TnClientDataSet *ds : {&cdsServicoNota, &cdsServicoNotaItem, &cdsServicoVariavel, &cdsMatrizFilial,
                                &cdsBasePCC, &cdsBaseIRRF, &cdsBasePCCInf, &cdsBaseIRRFInf, &cdsServicoNotaComplem,
                                &cdsTmpExcecaoIRRF, &cdsTmpExcecaoINSS, &cdsTmpExcecaoISS, &cdsServicoFixoFaturado})
        if (ds->FieldCount() > 0 && ds->Active())
            Nutildb::EmptyDataSetCDS(ds);

    // Mode and dates.
    FEhProcesso = EhProcesso();
    FPresumido = Contexto<TnClientDataSet>(L("pFatPresumido"));
    FReport = RelatorioProcesso();
    FProgresso = &Progresso();
    if (FEhProcesso)
        PedirItens(); // the invoices
    FInicioExecucao = Nutil::Now();
    FDataEmissao = Param(L("pDataEmissao")).IsEmpty() ? Nutil::Date() : Param(L("pDataEmissao")).GetAsDate();
    FDataBase = Param(L("pDataBase")).IsEmpty() ? Nutil::Date() : Param(L("pDataBase")).GetAsDate();
    {
        const TnpqParamItem &n = Param(L("pNumeroInicialNota"));
        bool ok = false;
        // The whole text must be a number of at least 1: " 15 " passes, while "15a", "0" and an
        // empty field are refused by an error on this parameter.
        const int numero = n.GetAsString().trimmed().toInt(&ok);
        if (!ok || numero < 1)
            throw EnField(n.Alias(), NumeroInicialInvalido(n.GetAsString()));
        // FNumeroNota is the running counter, put back into the panel when the run ends;
        // FNumeroNotaInicial keeps the starting point.
        FNumeroNota = numero;
        FNumeroNotaInicial = numero;
        FNumerosEsgotados = false;
    }

    // The office and its billing configuration: without them nothing is billed.
    {
        const TnpqParamItem &e = Param(L("pCodigoEscrit"));
        bool ok = false;
        const int escrit = e.GetAsString().trimmed().toInt(&ok);
        // The conversion is tested first, so the database is asked only about a positive whole
        // number.
        if (!ok || escrit <= 0 || !nDMSQLDataSet::PegarTemRegistro(L("ESCRITORIO"), L("CODIGOESCRIT = ?"), {escrit})) {
            RegistrarMensagem(tmErro, EscritorioNaoCadastrado(e.GetAsString()), false);
            return;
        }
        if (!nDMSQLDataSet::PegarTemRegistro(L("CFGESCRITORIO"), L("CODIGOESCRIT = ?"), {escrit})) {
            RegistrarMensagem(tmErro, EscritorioSemConfiguracao(escrit), false);
            return;
        }
    }

    // The emission range allowed: the working period of the selection.
    QDate faixaInicio = FDataEmissao, faixaFim = FDataEmissao;
    if (!ModoTeste()) {
        const TnParams &sel = nSelecaoAtual().GetParams();
        const QVariant ini = sel.Value(L("DATAEMISSAONS_MAIORIGUAL"));
        const QVariant fim = sel.Value(L("DATAEMISSAONS_MENORIGUAL"));
        // A limit missing from the selection becomes an invalid date, and the check below then
        // leaves that side open.
        faixaInicio = nValor::IsNull(ini) ? QDate() : nValor::AsDate(ini, L("DATAEMISSAONS_MAIORIGUAL"));
        faixaFim = nValor::IsNull(fim) ? QDate() : nValor::AsDate(fim, L("DATAEMISSAONS_MENORIGUAL"));
    }

    // Cash observation; open entities reread.
    if (FEhProcesso) {
        // Only a process run uses the observation. A report run empties it, so a faulty macro in
        // the panel cannot stop a report.
        FObservacaoCaixa = Param(L("pObservacaoCaixa")).GetAsString();
        for (const char *c :
             {"TKalvoDMServicoNota", "TKalvoDMServicoNotaItem", "TKalvoDMServicoVariavel", "TKalvoDMContaReceber"})
            AtualizarDM(L(c));
    } else {
        FObservacaoCaixa.clear();
    }

    // Macros of the cash observation.
    bool observacaoOk = true;
    TestarObservacaoCaixa(observacaoOk);
    if (!observacaoOk) {
        RegistrarMensagem(tmErro, ObservacaoCaixaInvalida(), false);
        return;
    }

    // Emission date inside the working period.
    if ((faixaInicio.isValid() && FDataEmissao < faixaInicio) || (faixaFim.isValid() && FDataEmissao > faixaFim))
        throw EnException(KalvoSPeriodoSelecionado(faixaInicio, faixaFim));

    // A report run starts with an empty message list.
    if (!FEhProcesso && !FPresumido)
        if (auto *r = RelatorioProcessoAs<TnReceptorMensagens>())
            r->MsgLimparListaMensagem();

    // Date range of the variable services.
    {
        // No dates at all, or a final date alone, pass both checks; a range from 10/05 to 01/05 is
        // refused. Equal dates are a range of one day and pass.
        const QDate ini = LerData(Param(L("pDataInicial"))), fim = LerData(Param(L("pDataFinal")));
        if (ini.isValid() && fim.isValid() && ini > fim) {
            RegistrarMensagem(tmErro, KalvoSGIVDataIniMaior(), false);
            return;
        }
        if (ini.isValid() && !fim.isValid()) {
            // The zero date as the end: every initial date is after it.
            RegistrarMensagem(tmErro, KalvoSGIVDataIniMaior(), false);
            return;
        }
    }

    // The balance-fee service must not be a fee base itself.
    if (Param(L("pHonorarioBalanco")).GetAsString() == L("1")) {
        // Only a stored "1" refuses the service; a null value or a service not found lets the run
        // go on.
        const QVariant hs =
            nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("HONORARIOSALARIO"), L("CODIGOSERVICOESCRIT = ?"),
                                           {Param(L("pHBCodigoServicoEscrit")).GetAsIntegerDef(0)});
        if (!nValor::IsNull(hs) && nValor::AsString(hs).trimmed() == L("1")) {
            RegistrarMensagem(tmErro, KalvoSGerNotaHonBalanco(), false);
            return;
        }
    }

    // No invoice of the office may be dated after this emission date.
    if (FEhProcesso) {
        // Cancelled invoices do not count, and an equal date is accepted, so several runs may be
        // made on one day. An office without invoices yields null and passes. Report runs skip
        // this, since they write none.
        const QVariant maior = nDMSQLDataSet::PegarValorCampo(L("SERVICONOTA"), L("max(DATAEMISSAONS)"),
                                                              L("CODIGOESCRIT = ? and CANCELADANS = ?"),
                                                              {Param(L("pCodigoEscrit")).GetAsIntegerDef(0), L("0")});
        if (!nValor::IsNull(maior) && nValor::AsDate(maior, L("DATAEMISSAONS")) > FDataEmissao) {
            RegistrarMensagem(tmErro, KalvoSServicoNotaDataMaior(), false);
            return;
        }
    }

    // Parameters into members; from here the cleanup runs whatever happens.
    struct TnLimpeza {
        // Being a local object, it cleans up on every way out from here, early returns and
        // exceptions included. It is declared before the transaction and the FParte guard, so it
        // is destroyed after both of them.
        TKalvoDPGerarNotaFiscal *dp;
        ~TnLimpeza()
        {
            dp->FCalularPisCofinsCsll.reset();
            dp->LiberarCursores();
            dp->LiberarContabilizacao();
        }
    } limpeza{this};

    LerParametrosGeracao();
    // Comes after the parameters are in members and before clients are loaded, so a refused date
    // costs no client query.
    ValidarLimiteFaturamento();
    // These counters are set once, outside the loop, so they run on through all parts instead of
    // starting again with each.
    FQtdNotasInseridas = 0;
    FSeqServNotaItem = 1;

    // Progress.
    if (FEhProcesso)
        FProgresso->MostrarMultiplo();
    FProgresso->ConfigurarProgressoTotal(0, 10);

    // Clients, then the run part by part: sources, items, invoices, taxes, transparency text, variable-service
    // links and, for a process run, the writing. Every part is written in the one transaction of the run.
    CarregarClientes();
    if (!FPresumido && !FGerarValorServicoFixo && !FGerarValoresServicoVariavel && !FGerarHonorarioBalanco)
        return; // nothing to bill: ends quietly
    const QList<TnParteClientes> partes = DividirClientesEmPartes();
    std::optional<TnTransacao> transacao;
    // Opened only when a process run has two or more parts. It spans the loop, so an exception in
    // part 3 leaves before the Commit that would confirm parts 1 and 2 as well.
    if (FEhProcesso && partes.size() > 1)
        transacao.emplace(nDMConexao());
    bool algumaNota = false, algumaFonte = false;
    // FParte narrows the run to the current clients. The guard resets it on any exit, so that a
    // later call does not work on the last part only.
    const auto semParte = qScopeGuard([this] { FParte = TnParteClientes{}; });
    for (const TnParteClientes &parte : partes) {
        FParte = parte;
        // A part without sources is skipped, not treated as the end, since later parts may still
        // have some. With FPresumido the items come by another way, so the part goes on.
        if (!AbrirDadosOrigem() && !FPresumido)
            continue;
        algumaFonte = true;
        CriarDadosTrabalho();
        // Needs the working datasets just created, and comes before the items so that they are
        // read back in the chosen order by the steps that follow.
        SelecionarIndiceItens();
        if (FPresumido)
            GerarItensPresumido();
        else
            GerarItensNota();
        DividirNotas();
        // The calculation object lives for one part only: created here, released after the taxes,
        // and released in the catch as well before the exception goes on.
        CriarCalculoPisCofinsCsll();
        try {
            CalcularImpostosVencimentos();
        } catch (...) {
            FCalularPisCofinsCsll.reset();
            throw;
        }
        FCalularPisCofinsCsll.reset();
        GerarTextoLeiTransparencia();
        AtualizarServicosVariaveis();
        // Gathered part by part because the working datasets are set up anew for each one; after
        // the loop they could tell only about the last.
        algumaNota = algumaNota || !cdsServicoNota.IsEmpty();
        if (FEhProcesso)
            GravarNotas();
    }
    // When every part was skipped GravarNotas never ran, so leaving before the Commit loses
    // nothing.
    if (!algumaFonte)
        return; // nothing to bill: ends quietly
    if (transacao)
        transacao->Commit();

    // The closing lines.
    if (FEhProcesso) {
        ItemGravado(FQtdNotasInseridas); // counted once the run's transaction commits
        // The panel receives the counter as the run left it, so a following run does not start
        // again from the old initial number.
        Param(L("pNumeroInicialNota")).SetAsInteger(FNumeroNota);
        MsgTree(tmInformacao, NotasGeradas(FQtdNotasInseridas));
        if (FQtdNotasInseridas > 0)
            MsgTree(tmSucesso, Concluido());
        if (algumaNota) {
            // The offer opens dialogs, which a test run has nobody to answer. It stands after the
            // Commit, so the report can find the new invoices.
            if (!ModoTeste())
                OfertarRelatorio();
            for (const char *c : {"TKalvoDMServicoNota", "TKalvoDMServicoNotaItem", "TKalvoDMServicoVariavel",
                                  "TKalvoDMContaReceber", "TKalvoDCContaReceber"})
                AtualizarDM(L(c));
        }
        // The assumed billing has now become invoices; emptying the caller's dataset keeps a
        // second run from billing the same rows again. A report run leaves it filled.
        if (FPresumido && FPresumido->Active())
            Nutildb::EmptyDataSetCDS(FPresumido);
    }
}

void TKalvoDPGerarNotaFiscal::OfertarRelatorio()
{
    // The invoice report, when the program has it.
    const QString classe = L("TKalvoRRServicoNota");
    if (!nFindClass(classe))
        return;
    QStringList lista = {L("Relatório Nota Fiscal")};
    int escolhido = -1;
    // The list has a single entry, so only index 0 goes on; cancelling leaves without a report.
    if (!nInputQueryListBox(L("Relatórios"), lista, escolhido) || escolhido != 0)
        return;
    try {
        // The unique_ptr owns the report process and frees it on each way out, including the
        // exceptions caught below.
        std::unique_ptr<TnDMPowerParam> rel(CriarDMNovoAs<TnDMPowerParam>(classe));
        if (!rel)
            return;
        rel->Configurar();
        // Skips parameters the report does not have. With `soVazio` a value already there wins, so
        // pListarImpostos becomes "3" only if it was empty, whereas the office and the period are
        // always those of this run.
        const auto definir = [&](const char *alias, const QString &valor, bool soVazio) {
            if (TnpqParamItem *p = rel->EdFindFieldControl(L(alias)))
                if (!soVazio || p->IsEmpty())
                    p->SetAsString(valor);
        };
        definir("pCodigoEscrit", QString::number(FCodigoEscrit), false);
        definir("pDataInicial", FDataEmissao.toString(Qt::ISODate), false);
        definir("pDataFinal", FDataEmissao.toString(Qt::ISODate), false);
        definir("pOcultarRessarcimento", L("0"), true);
        definir("pDataEmissao", FDataEmissao.toString(Qt::ISODate), true);
        definir("pImprimirImpItens", L("0"), true);
        definir("pListarImpostos", L("3"), true);
        definir("pDemonsSaldoAnterior", L("0"), true);
        definir("pCalcularJuros", L("0"), true);
        definir("pImprimirData", L("0"), true);
        definir("pQuantItensNota", L("1"), true);
        nExecutarProcesso(*rel);
    } catch (const EnException &) {
        // A report that fails does not undo the invoices just written.
    }
}

// ---------------------------------------------------------------- helpers

QVariant TKalvoDPGerarNotaFiscal::Valor(const TnClientDataSet *cursor, int ix)
{
    // A null cursor, a negative column position and an empty dataset all give a null value, so the
    // typed readers below need no checks of their own.
    if (!cursor || ix < 0 || cursor->IsEmpty())
        return QVariant();
    return cursor->CurrentValue(ix);
}

int TKalvoDPGerarNotaFiscal::ValorInt(const TnClientDataSet *cursor, int ix, int padrao)
{
    const QVariant v = Valor(cursor, ix);
    if (nValor::IsNull(v))
        return padrao;
    // Integers as the database gives them, without a trip through their text.
    if (nValor::TipoId(v) == QMetaType::Int)
        return *static_cast<const int *>(v.constData());
    if (nValor::TipoId(v) == QMetaType::LongLong) {
        const qlonglong l = *static_cast<const qlonglong *>(v.constData());
        // A number too large for int gives the default instead of being cut: 3000000000 returns
        // `padrao`.
        return l >= std::numeric_limits<int>::min() && l <= std::numeric_limits<int>::max() ? int(l) : padrao;
    }
    bool ok = false;
    // Other types go through text, which must be a whole number: " 42 " gives 42, while "12.5"
    // gives `padrao`.
    const int i = nValor::AsString(v).trimmed().toInt(&ok);
    return ok ? i : padrao;
}

Decimal TKalvoDPGerarNotaFiscal::ValorDecimal(const TnClientDataSet *cursor, int ix)
{
    const QVariant v = Valor(cursor, ix);
    // Null reads as a default Decimal, so an absent amount can enter a sum without a test by the
    // caller.
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, QString());
}

QString TKalvoDPGerarNotaFiscal::ValorTexto(const TnClientDataSet *cursor, int ix)
{
    const QVariant v = Valor(cursor, ix);
    return nValor::IsNull(v) ? QString() : nValor::AsString(v);
}

QVariant TKalvoDPGerarNotaFiscal::Escritorio(const QString &coluna) const
{
    // A missing office row and an unknown column both give null, so callers cannot tell one from
    // the other.
    if (!curEscritorio || curEscritorio->IsEmpty())
        return QVariant();
    const TnField *f = curEscritorio->FindField(coluna);
    return f ? f->Value() : QVariant();
}

QString TKalvoDPGerarNotaFiscal::SiglaEstadoEscritorio() const
{
    return nValor::AsString(Escritorio(L("SIGLAESTADO"))).trimmed();
}

int TKalvoDPGerarNotaFiscal::CodigoMunicEscritorio() const
{
    const QVariant v = Escritorio(L("CODIGOMUNIC"));
    // Zero stands for an office without a municipality code.
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L("CODIGOMUNIC"));
}

// True for every system number except 0, 7 and 18. The answer is only right once FSistemaNFSe has
// been read for the office of the run.
bool TKalvoDPGerarNotaFiscal::SistemaDivideCodigoMunicipal() const
{
    return FSistemaNFSe != 0 && FSistemaNFSe != 7 && FSistemaNFSe != 18;
}

bool TKalvoDPGerarNotaFiscal::LocalizarServico(int servico)
{
    // False means either that the cursor is not open or that no row has this key; the two
    // Localizar methods below follow the same rule. Test the result before reading columns, or the
    // values may belong to another row.
    return curServicoEscrit && curServicoEscrit->FindKey({servico});
}

bool TKalvoDPGerarNotaFiscal::LocalizarContrato(int cliente)
{
    return curServicoContrato && curServicoContrato->FindKey({cliente});
}

bool TKalvoDPGerarNotaFiscal::LocalizarCliente(int cliente)
{
    return curCliente && curCliente->FindKey({cliente});
}

void TKalvoDPGerarNotaFiscal::LiberarCursores()
{
    // The list holds the addresses of the members, so each cursor is handed over as the member
    // itself and not as a copy of its pointer. A new cursor member must be added here to be
    // released with the others.
    for (TnClientDataSet **c :
         {&curEscritorio, &curMinISSJoinvile, &curServicoFixo, &curServicoFixoFaturado, &curServicoVariavel,
          &curServicoContrato, &curServicoEscrit, &curServContrExcecaoISS, &curServContrExcecaoIRRF,
          &curServContrExcecaoINSS, &curConsServicoEscrit, &curCliente, &curClienteOld, &FCdsALiquotaIbpt})
        Nutildb::DestruirSQL(*c);
    FMapAliquotaIbpt = nullptr; // kept with the rate dataset, gone with it
    LiberarCursoresImpostosGravacao();
}

KALVO_REGISTER_CLASS(TKalvoDPGerarNotaFiscal);
