// The financial module's accounting generation: divergence check, then the engine.
#include "financial/ledger/FprDPGerarContabilizacao.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/ConferenciaLctoContabil.h"
#include "framework/finance/ContabilizacaoFpr.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ParamComum.h"

#include "framework/modules/Relatorios.h"

// Shared with the regeneration window. Both read the office back as pCodigoEscrit and the dates as
// pDataInicial and pDataFinal, so these aliases must stay as they are.
void FprParametrosPeriodoCtb(TnpqPowerParam &p, const QString &dicaInicial, const QString &dicaFinal)
{
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .Position = 5,
           .Requerid = true,
           .Dicionario = L("CodigoEscrit")});
    const nParamComum::TnPeriodo periodo = nParamComum::AdicionarPeriodo(p, 0, 0);
    periodo.Inicial.SetHint(dicaInicial);
    periodo.Final.SetHint(dicaFinal);
}

// The numbers are the type codes that the windows, the divergence check and the engine exchange.
// Host 53 gets 0 to 6, host 54 gets 0 to 5 plus 7 and 8, and other hosts get 0 to 5.
QString FprOpcoesGerarCtb()
{
    QString o = L("Conta Receber=0;Conta Pagar=1;Recebimento=2;Pagamento=3;Movimentação=4;Faturamento=5");
    if (nHostModule() == 53)
        o += L(";Vendas=6");
    if (nHostModule() == 54)
        o += L(";Empreendimento=7;Nota Entrada=8");
    return o;
}

void TnFprDPGerarContabilizacao::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51, 53, 54};
    m.categoria = L("110 Arquivos");
    m.caption = L("Gerar Contabilização");
    m.index = 10;
    m.separador = true;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TnFprDPGerarContabilizacao"), d, QString());
}

void TnFprDPGerarContabilizacao::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The engine keeps its own writing.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Contabilização"));
    FprParametrosPeriodoCtb(p, L("Informe a data inicial do período de lançamentos a contabilizar"),
                            L("Informe a data final do período de lançamentos a contabilizar"));
    p.Add({.Alias = L("pTipoCtb"),
           .Caption = L("Tipo Contabilização"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Exportação=1;Integração=2"),
           .Requerid = true});
    p.Add({.Alias = L("pGerar"),
           .Caption = L("Gerar"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = FprOpcoesGerarCtb(),
           .Requerid = true});
    p.Add({.Alias = L("pArquivoDestino"),
           .Caption = L("Arquivo Destino"),
           .Dicionario = L("DICARQUIVOSALVAR"),
           .Enabled = false});
    p.Add({.Alias = L("pGerarInscFederal"),
           .Caption = L("Gerar Inscrição Federal Cliente"),
           .Dicionario = L("DicSimNao"),
           .Enabled = false});
    // Edition 2 is preset to export. The value is set before the change handler is attached, so
    // the dependent fields are brought into line later, by DepoisConfigurar.
    if (PegarProduto() == 2)
        Param(L("pTipoCtb")).SetAsString(L("1"));
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        if (item.Alias().compare(L("pTipoCtb"), Qt::CaseInsensitive) == 0)
            AtualizarTipo();
    };
}

// Type 1 writes a file, so the file's two parameters are enabled and required just for it. For
// another type the registration flag goes back to "0", or a "1" chosen earlier would still reach
// the engine through Executar.
void TnFprDPGerarContabilizacao::AtualizarTipo()
{
    const bool arquivo = Param(L("pTipoCtb")).GetAsString().trimmed() == L("1");
    for (const char *a : {"pArquivoDestino", "pGerarInscFederal"}) {
        Param(L(a)).SetEnabled(arquivo);
        Param(L(a)).SetRequerid(arquivo);
    }
    if (!arquivo)
        Param(L("pGerarInscFederal")).SetAsString(L("0"));
}

void TnFprDPGerarContabilizacao::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    if (PegarProduto() == 2)
        Param(L("pTipoCtb")).SetEnabled(false);
    // Runs once by hand because the type the window opens with need not have come through the
    // change handler.
    AtualizarTipo();
}

// Besides checking, this fills the office, the dates and the type list that Executar uses without
// reading them again, so it has to run first.
void TnFprDPGerarContabilizacao::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    // In edition 0 the office must be linked to a company and an establishment. A list with fewer
    // than two values, as when no row is found, is reported as a missing company.
    if (PegarProduto() == 0) {
        const QVariantList e = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOEMPRESA, CODIGOESTAB"),
                                                              L("CODIGOESCRIT = ?"), {FCodigoEscrit})
                                   .toList();
        if (e.size() < 2 || e[0].isNull())
            throw EnException(L("O escritório selecionado não possuí uma empresa vinculada"));
        if (e[1].isNull())
            throw EnException(L("O escritório selecionado não possuí um estab vinculado"));
    }
    nParamComum::ValidarPeriodo(npqPowerParam(), L("A data final não pode anteceder a data inicial, verifique!"));
    FDataInicial = Param(L("pDataInicial")).GetAsDate();
    FDataFinal = Param(L("pDataFinal")).GetAsDate();

    // The list is rebuilt on each validation: "0;2;5" gives 0, 2 and 5. Empty parts are skipped
    // because toInt would turn them into 0, which is a real type, "Conta Receber".
    FGerarCtb.clear();
    for (const QString &t : Param(L("pGerar")).GetAsString().trimmed().split(u';', Qt::SkipEmptyParts))
        FGerarCtb << t.trimmed().toInt();
    for (int tipo : FGerarCtb) {
        // Outside edition 0, type 5 skips the divergence check but stays in the list, so it is
        // still generated.
        if (tipo == 5 && PegarProduto() != 0)
            continue;
        if (FprQtdDocumentosDivergentes(tipo, FCodigoEscrit, FDataInicial, FDataFinal) == 0)
            continue;
        // The answer is the index of the button, 0 for "Sim" and 1 for "Não". "Não" goes on to the
        // next type, so the question can come up once for each diverging type.
        const int r =
            Ndialogs::nMessageDlg(nCaptionTipoGerarCtb(tipo) +
                                      L(" - Existe divergência entre valores de débito e crédito, deseja verificar?"),
                                  mtWarning, {L("Sim"), L("Não")});
        // "Sim": the user goes to check the entries in the divergence report; nothing is generated.
        if (r == 0) {
            // The report receives the whole selection, not just the type that raised the question.
            const QVariantMap parametros{{L("pCodigoEscrit"), FCodigoEscrit},
                                         {L("pDataInicial"), FDataInicial.toString(L("dd/MM/yyyy"))},
                                         {L("pDataFinal"), FDataFinal.toString(L("dd/MM/yyyy"))},
                                         {L("pTipo"), Param(L("pGerar")).GetAsString().trimmed()},
                                         {L("pOrdenacao"), L("0")},
                                         {L("pSomenteDiferenca"), L("1")}};
            TnRelatorios::Instance().Mostrar(
                nConferenciaLctoContabil::Documento(FCodigoEscrit, FDataInicial, FDataFinal, FGerarCtb, true),
                parametros, nConferenciaLctoContabil::NomeRelatorio());
            // Leaves the validation with the report already shown; the types after this one are
            // not checked.
            throw EnAbort();
        }
    }
}

void TnFprDPGerarContabilizacao::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens();
    // The type goes in as 1 for export or 2 for integration; the regeneration window uses the same
    // factory with 3.
    std::unique_ptr<TnContabilizacaoFpr> engine = TnFactoryContabilizacaoFpr::NovaContabilizacao(
        FDataInicial, FDataFinal, FCodigoEscrit, Param(L("pTipoCtb")).GetAsIntegerDef(0), FGerarCtb,
        Param(L("pArquivoDestino")).GetAsString().trimmed(), 0);
    engine->GerarInscFederal = Param(L("pGerarInscFederal")).GetAsString().trimmed() == L("1");
    engine->Executar();
    ItemGravado(engine->Gravados());
    ItensRecusados(engine->Recusados());
    // Builds a tree of two levels. A message flagged TemMsgPai hangs under the latest one placed
    // at the top, and children never become parents: A, b, c, D with b and c flagged gives A
    // holding b and c, then D. A flagged message that arrives first has no parent yet and goes to
    // the top itself.
    TnMsgTreeNode *pai = nullptr;
    for (const TnMensagem &m : engine->Mensagens()) {
        if (m.TemMsgPai && pai) {
            MsgTree(m.Tipo, m.Mensagem, pai);
        } else {
            pai = MsgTree(m.Tipo, m.Mensagem);
        }
    }
}

KALVO_REGISTER_CLASS(TnFprDPGerarContabilizacao);
