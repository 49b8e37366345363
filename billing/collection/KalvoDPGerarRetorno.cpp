// The return process: the offices' integration check, the reader of the layout, the posting and its lists.
#include "billing/collection/KalvoDPGerarRetorno.h"

#include "billing/collection/KalvoDMRemessa.h"
#include "billing/collection/KalvoRRCobranca.h"
#include "billing/collection/layouts/KalvoRemDestBANCOOB240.h"
#include "billing/collection/layouts/KalvoRemDestBANCOOB400.h"
#include "billing/collection/layouts/KalvoRemDestBANRISUL400.h"
#include "billing/collection/layouts/KalvoRemDestBB240.h"
#include "billing/collection/layouts/KalvoRemDestBESC400.h"
#include "billing/collection/layouts/KalvoRemDestBRADESCO.h"
#include "billing/collection/layouts/KalvoRemDestCECRED240.h"
#include "billing/collection/layouts/KalvoRemDestCEF240.h"
#include "billing/collection/layouts/KalvoRemDestCEF400.h"
#include "billing/collection/layouts/KalvoRemDestCEFSIGCB400.h"
#include "billing/collection/layouts/KalvoRemDestHSBC240.h"
#include "billing/collection/layouts/KalvoRemDestITAU400.h"
#include "billing/collection/layouts/KalvoRemDestMERCANTIL400.h"
#include "billing/collection/layouts/KalvoRemDestNORDESTE400.h"
#include "billing/collection/layouts/KalvoRemDestREAL240.h"
#include "billing/collection/layouts/KalvoRemDestSAFRA400.h"
#include "billing/collection/layouts/KalvoRemDestSANTANDER240.h"
#include "billing/collection/layouts/KalvoRemDestSICOOB240.h"
#include "billing/collection/layouts/KalvoRemDestSICOOBBradesco400.h"
#include "billing/collection/layouts/KalvoRemDestSICREDI400.h"
#include "billing/collection/layouts/KalvoRemDestUNIBANCO400.h"
#include "billing/collection/layouts/KalvoRemDestUnicred240.h"
#include "billing/collection/layouts/KalvoRemDestUnicred400.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Action.h"
#include "framework/modules/ConclusaoAnteriores.h"

namespace
{
namespace A = KalvoServicoVariavelApoio;

} // namespace

// The action carries the class name as text, the same name registered at the end of the file, so
// renaming the class means changing both places.
void TKalvoDPGerarRetorno::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarRetorno"), L("02 Movimentos\\03 Financeiro"),
            L("Gerar Recebimentos pelo Arquivo de Retorno Bancário"), 33);
}

// Builds the form's fields. The aliases given here are the contract with the rest of the class:
// Executar, CriarLayout and the change handler look each value up by the same text, so an alias
// changed here must be changed there too.
void TKalvoDPGerarRetorno::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Recebimentos pelo Arquivo de Retorno Bancário"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 0, false, L("Escritório"), true));
    p.Add({.Alias = L("pCaminhoArquivo"),
           .Caption = L("Arquivo"),
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("DICARQUIVOABRIR")});
    // The number after each "=" is what CriarLayout receives. Each code offered here has its
    // branch there; an entry added without one ends the run with the exception at the end of
    // CriarLayout. The codes are stored choices and follow no order, so the position in the list
    // means nothing.
    p.Add({.Alias = L("pLayout"),
           .Caption = L("Leiaute"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues =
               L("BB - Padrão CNAB 240=1;Bradesco - Padrão 400=15;Bradesco - Padrão 400 - Unicred=16;"
                 "CEF - Padrão CNAB 240=3;CEF - Padrão CNAB SIGCB 400=24;CEF - Padrão CNAB 400=25;Itaú - Padrão 400=19;"
                 "Mercantil - Padrão CNAB 400=37;Nordeste - Padrão CNAB 400=38;"
                 "SICOOB - Padrão CNAB 400 - Corresp. Bradesco=39;Unicred - Padrão CNAB 400=41;"
                 "Santander - Padrão 240=17;"
                 "Sicredi - Padrão 400=7;"
                 "Banrisul - Padrão 400=23;"
                 "BANCOOB - Padrão 400=13;BANCOOB - Padrão 240=26;"
                 "SICOOB - Padrão 240=33;SICOOB - Padrão 240 - Corresp. BB=40;"
                 "Unicred - Padrão CNAB 240=50;"
                 "Real - Padrão CNAB 240=5;"
                 "HSBC - Padrão CNAB 240=21;AILOS Padrão CNAB 240=31;"
                 "BESC - Padrão 400=9;Safra - Padrão CNAB 400=42;Unibanco - Padrão 400=11;"),
           .Position = 2,
           .Requerid = true});
    // Starts disabled, as do the tariff and collection type fields below, because no layout is
    // chosen yet; npqPowerParamParamChange opens them for the layouts that use them.
    p.Add({.Alias = L("pConvenioSeisDigitos"),
           .Caption = L("Convênio Possui 6 Dígitos"),
           .Position = 3,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO"),
           .Enabled = false});
    p.Add({.Alias = L("pImportarTarifa"),
           .Caption = L("Importar Tarifa Bancária"),
           .Position = 4,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO"),
           .Enabled = false});
    // The default "1" matters even while the field is disabled: Executar hands this value to the
    // manager's Ler for every layout, not just for the one that lets the user change it.
    p.Add({.Alias = L("pTipoCobranca"),
           .Caption = L("Tipo Cobrança"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cobrança com registro=1;Cobrança sem registro=2"),
           .Position = 5,
           .Value = L("1"),
           .Enabled = false});
    // Hidden switch that the user never sees. A value other than 0 makes Executar skip the
    // building of the report, and the report object created there receives "1" in its own
    // parameter of this name.
    p.Add({.Alias = L("pRelatorioProcesso"), .Caption = L("RelatorioProcesso"), .ParType = npqptHidden, .Position = 6});
    TnpqParamDef baixa = A::ParamData(L("pDataBaixa"), L("Data Baixa"), 7, false);
    baixa.Hint = L("Caso desejar, informe uma data padrão para realização dos recebimentos.");
    baixa.CaptionSeparador = L("Recebimento");
    p.Add(baixa);
    p.Add(KalvoParamArquivoRelatorio(8, L("do retorno")));
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };
}

// Runs for a change in any parameter but reacts to pLayout alone, opening or closing the fields
// that depend on it. A blank layout reads as 0, which matches none of the codes below, so all
// three dependent fields are then closed.
void TKalvoDPGerarRetorno::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    if (item.Alias().compare(L("pLayout"), Qt::CaseInsensitive) != 0)
        return;
    const int layout = item.GetAsIntegerDef(0);
    // Enabled and required are switched together, so that a field the user cannot reach is never
    // demanded. With layout 11 the type must be chosen; changing to layout 1 closes it again and
    // lifts the demand.
    EdEnabledField(L("pTipoCobranca"), layout == 11);
    EdRequiredField(L("pTipoCobranca"), layout == 11);
    EdEnabledField(L("pConvenioSeisDigitos"), layout == 1);
    const bool tarifa = layout == 1 || layout == 3 || layout == 7 || layout == 19 || layout == 41 || layout == 50;
    EdEnabledField(L("pImportarTarifa"), tarifa);
}

// Tells whether the chosen offices may receive postings. The loop does not stop at the first
// refusal: with three offices chosen and two of them set not to integrate, both are named in the
// messages and the answer is false, so the user can correct them in one go.
bool TKalvoDPGerarRetorno::VerificarIntegracaoRecebimentos()
{
    const QString escrit = Param(L("pCodigoEscrit")).GetAsString().trimmed();
    // With no office typed there is nothing to look up, and the answer is true.
    if (escrit.isEmpty())
        return true;
    // The typed text becomes a condition and its bound values; c.sql and c.params belong together
    // and have to go to the same query.
    const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("CODIGOESCRIT"), escrit);
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select CODIGOESCRIT, INTEGRARRCTOCAIXA from CFGESCRITORIO where ") + c.sql + L(" order by CODIGOESCRIT"),
        c.params);
    bool ok = true;
    for (r->First(); !r->Eof(); r->Next()) {
        // Blank or non-numeric text converts to 0, so a setting never filled in counts as "does
        // not integrate".
        if (r->Fields(1)->AsString().trimmed().toInt() == 0) {
            MsgTree(tmAviso, L("Configuração Escritório %1, definida para não integrar recebimentos. Para importar o "
                               "arquivo de retorno bancário, informe sim no campo Integrar Recebimentos e informe as "
                               "Contas do Plano de Despesas e Receitas.")
                                 .arg(r->Fields(0)->AsString()));
            ok = false;
        }
    }
    return ok;
}

// Turns the layout code into its reader and hands ownership to the caller. Options are set on the
// concrete type before it is returned as the base class, which is why the branches with options
// build a named object first. The tariff choice is read once and given to the readers that have a
// field for it.
std::unique_ptr<Ncobranca::TnDestinoRem> TKalvoDPGerarRetorno::CriarLayout(int layout)
{
    const bool tarifa = Param(L("pImportarTarifa")).GetAsIntegerDef(0) == 1;
    if (layout == 1) {
        auto l = std::make_unique<TKalvoRemDestBB240>();
        // The yes/no answer becomes the number of characters of the agreement code: yes gives 6,
        // no or blank gives 7.
        l->FContCharConvenio = Param(L("pConvenioSeisDigitos")).GetAsIntegerDef(0) != 0 ? 6 : 7;
        l->FImportarTarifa = tarifa;
        return l;
    }
    if (layout == 3) {
        auto l = std::make_unique<TKalvoRemDestCEF240>();
        l->FImportarTarifa = tarifa;
        return l;
    }
    if (layout == 24)
        return std::make_unique<TKalvoRemDestCEFSIGCB400>();
    if (layout == 25)
        return std::make_unique<TKalvoRemDestCEF400>();
    if (layout == 15)
        return std::make_unique<TKalvoRemDestBRADESCO>();
    if (layout == 16)
        return std::make_unique<TKalvoRemDestUnicredBra400>();
    if (layout == 19) {
        auto l = std::make_unique<TKalvoRemDestITAU400>();
        l->FImportarTarifa = tarifa;
        return l;
    }
    if (layout == 17)
        return std::make_unique<TKalvoRemDestSANTANDER240>();
    if (layout == 5)
        return std::make_unique<TKalvoRemDestREAL240>();
    if (layout == 21)
        return std::make_unique<TKalvoRemDestHSBC240>();
    if (layout == 31) {
        auto l = std::make_unique<TKalvoRemDestCECRED240>();
        // A fixed length for this layout; the six-digit question on the form has no part in it.
        l->FContCharConvenio = 8;
        return l;
    }
    if (layout == 23)
        return std::make_unique<TKalvoRemDestBANRISUL400>();
    if (layout == 13)
        return std::make_unique<TKalvoRemDestBANCOOB400>();
    if (layout == 33)
        return std::make_unique<TKalvoRemDestSICOOB240>();
    if (layout == 50) {
        auto l = std::make_unique<TKalvoRemDestUnicred240>();
        l->FImportarTarifa = tarifa;
        return l;
    }
    if (layout == 40)
        return std::make_unique<TKalvoRemDestSICOOBBB240>();
    if (layout == 26)
        return std::make_unique<TKalvoRemDestBANCOOB240>();
    if (layout == 7) {
        auto l = std::make_unique<TKalvoRemDestSICREDI400>();
        l->FImportarTarifa = tarifa;
        return l;
    }
    if (layout == 37)
        return std::make_unique<TKalvoRemDestMERCANTIL400>();
    if (layout == 38)
        return std::make_unique<TKalvoRemDestNORDESTE400>();
    if (layout == 39)
        return std::make_unique<TKalvoRemDestSICOOBBradesco400>();
    if (layout == 9)
        return std::make_unique<TKalvoRemDestBESC400>();
    if (layout == 11)
        return std::make_unique<TKalvoRemDestUNIBANCO400>();
    if (layout == 42) {
        auto l = std::make_unique<TKalvoRemDestSAFRA400>();
        l->FImportarTarifa = tarifa;
        return l;
    }
    if (layout == 41) {
        auto l = std::make_unique<TKalvoRemDestUnicred400>();
        l->FImportarTarifa = tarifa;
        return l;
    }
    // Reached by a code with no branch above, 2 for instance. Throwing here means that Executar
    // stops before the file is opened by the manager.
    throw EnException(L("O leiaute de retorno %1 não está disponível.").arg(layout));
}

// Order of a run: reset what the last run left, check the offices, create the reader, let the
// manager read and post, list the lines with their tally, and build the report. The report is only
// kept here; DepoisExecutareFecharTransacao offers it after the commit.
void TKalvoDPGerarRetorno::Executar()
{
    TnDMPowerParam::Executar();
    // Cleared before anything can return or throw, so that a run that stops early cannot offer the
    // report of the run before it. FJaGravados is reset below for the same reason, since
    // TextoConclusao reads it.
    FRelatorio = TnDocumentoRelatorio();
    PedirItens(); // the receipts of the file's lines
    FJaGravados = 0;
    // Ends the run without an exception: the warnings already added name the offices, and neither
    // the reader nor the manager is created.
    if (!VerificarIntegracaoRecebimentos())
        return;
    const int layout = Param(L("pLayout")).GetAsIntegerDef(1);
    Ncobranca::TnGerenteRetorno gerente;
    std::unique_ptr<Ncobranca::TnDestinoRem> leitor = CriarLayout(layout);
    // Only readers of this kind can ask questions during the reading, so their callbacks must be
    // in place before Ler. The question about an excess needs someone to answer it and is set just
    // for an interactive run; otherwise that callback stays as the reader had it.
    if (auto *direto = dynamic_cast<TKalvoRemDestDireto *>(leitor.get())) {
        direto->Confirmar = [this](const QString &t) { return Confirmar(t); };
        if (ExecucaoInterativa())
            direto->ConfirmarExcesso = [](const QString &t) {
                return Ndialogs::nMessageDlg(t, mtConfirmation, {L("Sim"), L("Não")}) == 0;
            };
    }
    gerente.SetPanel(&npqPowerParam());
    // The manager gets a plain pointer while leitor keeps the ownership, so the reader has to live
    // through Ler and the listing that follows.
    gerente.SetDestino(leitor.get());
    ConfigurarProgressoTotal(0, 0, L("Gerando Recebimentos. Aguarde..."));

    // A function and not a stored value, because the answer is known only after Ler. It is false
    // for a reader that is not a TKalvoRemDestDireto.
    auto postou = [&] {
        const auto *direto = dynamic_cast<const TKalvoRemDestDireto *>(leitor.get());
        return direto && direto->Postou();
    };
    // Shows the reader's errors, then its notices, then one message per line of the file, and
    // feeds the tally on the way. Each run calls it once, either from the catch or after a reading
    // that ended well; a second call would count each line again.
    auto listar = [&] {
        for (const QString &e : std::as_const(leitor->Erros()))
            MsgTree(tmErro, e);
        while (leitor->ProximaMsg())
            MsgTree(tmAviso, leitor->GetMensagem());
        TnClientDataSet &ds = gerente.DataSet();
        // A layout that posts itself says whether it did; for the others a line marked posted was.
        const bool direto = dynamic_cast<const TKalvoRemDestDireto *>(leitor.get()) != nullptr;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int status = ds.FieldByName(L("TipoInscr"))->AsInteger();
            const QString texto = KalvoTextoStatusRetorno(status, postou());
            const QString linha =
                L("Linha %1: documento %2, nosso número %3, valor %4: %5")
                    .arg(ds.FieldByName(L("SeqRegLote"))->AsString(), ds.FieldByName(L("NumeroDctoCR"))->AsString(),
                         ds.FieldByName(L("NossoNumero"))->AsString().trimmed(),
                         A::FormatarValor(ds.FieldByName(L("ValorCR"))->AsDecimal()), texto);
            switch (status) {
            case TKalvoDMRemessa::Postado:
                MsgTree(tmInformacao, linha);
                // A line can be marked posted while the direct reader as a whole did not post.
                // Five such lines then give five messages and add nothing to the tally.
                if (!direto || postou())
                    ItemGravado();
                break;
            case TKalvoDMRemessa::JaPostado: // the same file fed again: its receipt is there already
                MsgTree(tmAviso, linha);
                // Counted as written and also in FJaGravados. A file of ten lines fed a second
                // time thus ends with ten items, all ten from before, and TextoConclusao can say
                // that nothing new was received instead of the run looking failed.
                ItemGravado();
                ++FJaGravados;
                break;
            case TKalvoDMRemessa::NaoEncontrado: // its error line is among the reader's
                MsgTree(tmAviso, linha);
                // Counts the refusal without passing the text, unlike ItemRecusado in the default
                // branch.
                ItensRecusados(1);
                break;
            default: // a title settled otherwise, a line repeated, a receipt refused: the bank may have been paid twice
                ItemRecusado(linha);
                break;
            }
        }
    };
    try {
        gerente.Ler(Param(L("pCodigoEscrit")).GetAsString(), Param(L("pCaminhoArquivo")).GetAsString(),
                    Param(L("pTipoCobranca")).GetAsString(), Param(L("pDataBaixa")).GetAsDate());
    } catch (const EnException &) {
        // Only EnException is caught, and it is thrown again after the listing, so the run still
        // ends as failed.
        listar(); // what was read is still shown; nothing was posted
        throw;
    }
    listar();
    // The tally decides how the run ends: receipts kept beside lines refused end with exit code 3, a file of
    // which nothing was posted with 1.
    if (gerente.DataSet().IsEmpty() || Param(L("pRelatorioProcesso")).GetAsIntegerDef(0) != 0)
        return;
    if (!KalvoRelatorioSeraUsado(*this))
        return;
    // The report is created by class name and owned by objeto. If the object is not of the
    // expected type the cast gives null and the run goes on without a report.
    std::unique_ptr<TnComponent> objeto = CriarDMNovo(L("TKalvoRRRetorno"));
    if (auto *relatorio = dynamic_cast<TKalvoRRRetorno *>(objeto.get())) {
        for (const char *alias : {"pCodigoEscrit", "pCaminhoArquivo", "pLayout", "pDataBaixa"})
            relatorio->SetParametro(L(alias), Param(L(alias)).GetText());
        relatorio->SetParametro(L("pRelatorioProcesso"), L("1"));
        relatorio->SetParametro(L("pErros"), leitor->Erros());
        relatorio->SetParametro(L("pPostou"), postou());
        // The report reads the manager's own data set through this pointer, so Montar must run
        // here, while gerente still exists. What outlives this method is the finished document in
        // FRelatorio.
        relatorio->SetDados(&gerente.DataSet());
        FRelatorio = relatorio->Montar();
    }
}

void TKalvoDPGerarRetorno::DepoisExecutareFecharTransacao()
{
    TnDMPowerParam::DepoisExecutareFecharTransacao();
    // Taken out of the member as it is read, so the same report cannot be offered twice. It stays
    // empty when Executar built none, and then no question is asked.
    const TnDocumentoRelatorio relatorio = std::exchange(FRelatorio, TnDocumentoRelatorio());
    if (!relatorio.Html().isEmpty())
        KalvoOferecerRelatorio(*this, relatorio, L("Deseja emitir relatório do arquivo de retorno?"));
}

QString TKalvoDPGerarRetorno::TextoConclusao(const TnResultadoExecucao &r) const
{
    return nConclusaoComAnteriores(TnDMPowerParam::TextoConclusao(r), r, FJaGravados, L("nenhum recebimento novo"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarRetorno);
