// The work area: its buttons by product edition, the check of the financial configuration, and the processes it
// holds in tabs.
#include "financial/transactions/FprDPAreaTrabalho.h"
#include "framework/core/Literal.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ParamComum.h"

#include <QDateTime>
#include <utility>

namespace
{

// The transaction editor's class, shared by four buttons and by CriarDetalheTransacaoAutoEditar.
// Since tabs are named by class, all of these share a single tab.
const QString kEditor = QStringLiteral("TnFprDPTransacao");

} // namespace

void TnFprDPAreaTrabalho::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    d.Menus = {
        TnMenuRecurso{{51}, L("02 Movimentos"), L("Área de Trabalho"), 49, L("Shift+Ctrl+W"), 52, false, true, false},
        TnMenuRecurso{{7},
                      L("02 Movimentos\\03 Financeiro"),
                      L("Área de Trabalho"),
                      55,
                      L("Shift+Ctrl+W"),
                      52,
                      true,
                      true,
                      false}};
    nGerarActionsRecurso(list, host, L("TnFprDPAreaTrabalho"), d, PegarVerificaSelecao());
}

void TnFprDPAreaTrabalho::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    npqPowerParam().SetCaption(L("Área de Trabalho"));
    npqPowerParam().Add({.Alias = L("pCodigoEscrit"), .ParType = npqptHidden, .Dicionario = L("CodigoEscrit")});
    // Values follow the field order of TnBotao: name, caption, class, operation, visible, enabled.
    // A non-zero operation sends the click through AbrirTransacaoPorOperacao, which fills the
    // editor's parameters; with 0 the class is just opened in a tab. btnExDescBanc has no class
    // and starts hidden.
    FBotoes = {
        {L("btnExTransacao"), L("&Transação"), kEditor, 0},
        {L("btnExRecebimento"), L("&Recebimentos"), kEditor, 1},
        {L("btnExPagamento"), L("&Pagamentos"), kEditor, 2},
        {L("btnExMovimentacao"), L("Mo&vimentação"), kEditor, 3},
        {L("btnExManutencao"), L("&Manutenção de Transações"), L("TnFprDPPesquisaTransacaoTitulo"), 0},
        {L("BtnExExcluir"), L("E&xcluir Transações"), L("TnFprDPExcluirTransacao"), 0},
        {L("BtnExCheque"), L("Compensação C&heques"), L("TnFprDPCompensacaoCheque"), 0},
        {L("btnExConcBanc"), L("Conciliação &Banc."), L("TnFprDPConciliacaoBancaria"), 0},
        {L("btnExDescBanc"), L("&Desc. Bancário"), QString(), 0, false, true},
        {L("btnExNegociacao"), L("N&egociação"), L("TnFprDPNegociacao"), 0},
    };
}

void TnFprDPAreaTrabalho::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // The desk works by its buttons and the pages they open: its own Executar and Fechar are not shown (a page's
    // Fechar closes the desk).
    SetAcoesPadraoVisiveis(false);
    const bool edicao0 = PegarProduto() == 0;
    // Product 0 shows the maintenance button and the three with an operation, and hides
    // btnExTransacao and btnExNegociacao; other products get the reverse. The remaining four
    // buttons keep the values set in DataModuleCreate. This must run before the bar is built
    // below, which copies these flags.
    for (TnBotao &b : FBotoes) {
        if (b.nome == L("btnExNegociacao") || b.nome == L("btnExTransacao"))
            b.visivel = b.habilitado = !edicao0;
        else if (b.nome == L("btnExManutencao") || b.operacao != 0)
            b.visivel = b.habilitado = edicao0;
    }
    Param(L("pCodigoEscrit")).SetAsInteger(nParamComum::EscritorioDaSelecao());
    // The bar of buttons; one whose process is not built yet stays disabled and says so.
    if (BotoesDeclarados().empty()) {
        for (const TnBotao &b : FBotoes) {
            const bool registrada = !b.classe.isEmpty() && nFindClass(b.classe);
            AdicionarBotao({.Nome = b.nome,
                            .Caption = b.caption,
                            .Hint = registrada ? QString() : L("Classe não registrada: %1").arg(b.classe),
                            .Visivel = b.visivel,
                            .Habilitado = b.habilitado && registrada,
                            .OnClick = [this, nome = b.nome] { Pressionar(nome); }});
        }
    }
}

// Sends the whole tab list and the active index to the window. Changes to FAbas or FAbaAtiva do
// not show until this is called.
void TnFprDPAreaTrabalho::PublicarAbas()
{
    QList<TnpqAbaObjeto> abas;
    for (const TnAba &a : std::as_const(FAbas))
        abas.append({a.nome, a.caption, a.processo});
    SetAbasObjetos(abas, FAbaAtiva);
}

// The lookup ignores case and answers nullptr for an unknown name. The pointer refers to an
// element of FBotoes, so it must not be kept across a change to that list.
const TnFprDPAreaTrabalho::TnBotao *TnFprDPAreaTrabalho::Botao(const QString &nome) const
{
    for (const TnBotao &b : FBotoes)
        if (b.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

void TnFprDPAreaTrabalho::ValidarConfiguracaoFinanceira() const
{
    if (!nDMSQLDataSet::PegarTemRegistro(L("FPRCFGFINANCEIRO"), L("CODIGOESCRIT = ?"),
                                         {nParamComum::EscritorioDaSelecao()}))
        throw EnException(TFprMensagens::ConfiguracaoNaoLocalizada());
}

TnFprDPAreaTrabalho::~TnFprDPAreaTrabalho()
{
    FecharAbas();
}

void TnFprDPAreaTrabalho::FecharAbas()
{
    // The window takes its pages down first, while their processes still hold what the pages show.
    const QList<TnAba> abas = std::exchange(FAbas, {});
    FAbaAtiva = -1;
    PublicarAbas();
    for (qsizetype i = abas.size() - 1; i >= 0; --i)
        if (TnComponent *p = abas.at(i).processo.data())
            DestruirDM(p);
}

void TnFprDPAreaTrabalho::Executar()
{
    TnDMPowerParam::Executar();
    FecharAbas();
}

// Keeps at most one tab per class. A new class gets a new tab at the end; a class already open is
// either reused, when it is an editor that agrees to close its work, or the call aborts. Callers
// therefore have to expect EnAbort as well as real errors.
TnComponent *TnFprDPAreaTrabalho::AbrirProcessoEmAba(const QString &classe, const QString &caption)
{
    // For example, TnFprDPTransacao gives "tabnFprDPTransacao".
    const QString nomeAba = L("tab") + classe.mid(1);
    for (int i = 0; i < FAbas.size(); ++i) {
        if (FAbas[i].nome.compare(nomeAba, Qt::CaseInsensitive) != 0)
            continue;
        FAbaAtiva = i;
        TnComponent *processo = FAbas[i].processo.data();
        auto *editor = dynamic_cast<IFprEditorTransacao *>(processo);
        // Only the editor's tab is reused for another call, once its work is closed.
        if (!editor || !editor->FecharJanela() || editor->TemAlteracaoPendente())
            Abort();
        if (!caption.trimmed().isEmpty())
            FAbas[i].caption = caption;
        PublicarAbas();
        return processo;
    }
    // Created under the area's instance name, so another caller asking for the same class and name
    // finds this one.
    TnComponent *processo = CriarDM(classe, Action(), NomeInstancia());
    if (!processo)
        throw EnException(L("Classe não registrada: %1").arg(classe));
    QString titulo = caption.trimmed();
    if (titulo.isEmpty()) {
        QString form;
        if (auto *dm = dynamic_cast<TnDMClientDataSet *>(processo))
            form = dm->Recurso().Caption;
        else if (auto *pp = dynamic_cast<TnDMPowerParam *>(processo))
            form = pp->npqPowerParam().Caption();
        // Without a caption, the title is the form's caption after its first colon: "Consulta:
        // Cheques" gives "Cheques", and a caption with no colon is used whole.
        const qsizetype dois = form.indexOf(u':');
        titulo = (dois < 0 ? form : form.mid(dois + 1)).trimmed();
    }
    FAbas.append({nomeAba, titulo, processo});
    FAbaAtiva = int(FAbas.size()) - 1;
    PublicarAbas();
    return processo;
}

void TnFprDPAreaTrabalho::AbrirTransacaoPorOperacao(int operacao)
{
    // Checked before the tab is opened, so an office without configuration leaves no empty tab
    // behind.
    ValidarConfiguracaoFinanceira();
    TnComponent *obj = AbrirProcessoEmAba(kEditor, TFprListDescricao::DescricaoFinalidadeAcertoExtenso(operacao));
    auto *editor = dynamic_cast<TnDMPowerParam *>(obj);
    if (!editor)
        throw EnException(L("Classe não registrada: %1").arg(kEditor));
    try {
        // Each parameter is set or cleared explicitly because the tab may be a reused one, still
        // holding the values of the previous transaction.
        editor->Param(L("pCodigoEscrit")).SetAsInteger(nParamComum::EscritorioDaSelecao());
        editor->Param(L("pCodigoAcerto")).Clear(); // a new transaction: no code shown
        editor->Param(L("pGerarUmaTransacaoPorTitulo")).SetAsInteger(0);
        editor->Param(L("pCodigoPessoaFin")).SetAsInteger(0);
        editor->Param(L("pListaTitulosBaixar")).Clear();
        editor->Param(L("pDataOper")).SetAsString(QDateTime::currentDateTime().date().toString(Qt::ISODate));
        editor->Param(L("pTipoOper")).SetAsInteger(operacao);
        editor->ExecutarExterno();
    } catch (const EnAbort &) {
        throw;
    } catch (const EnException &) {
        for (int i = 0; i < FAbas.size(); ++i)
            if (FAbas[i].processo == obj) {
                FAbas.removeAt(i);
                break;
            }
        DestruirDM(obj);
        FAbaAtiva = FAbas.isEmpty() ? -1 : int(FAbas.size()) - 1;
        PublicarAbas();
        throw;
    }
}

// Answers true when the process was opened. Hidden, disabled, unknown or classless buttons answer
// false, as does an abort; other exceptions reach the caller.
bool TnFprDPAreaTrabalho::Pressionar(const QString &nome)
{
    const TnBotao *b = Botao(nome);
    if (!b || !b->visivel || !b->habilitado || b->classe.isEmpty())
        return false;
    try {
        if (b->operacao != 0) {
            AbrirTransacaoPorOperacao(b->operacao);
            return true;
        }
        // Cheque clearing and bank reconciliation open without a financial configuration. Buttons
        // with an operation have already returned above, and their path makes the check itself.
        if (b->nome != L("BtnExCheque") && b->nome != L("btnExConcBanc"))
            ValidarConfiguracaoFinanceira();
        const bool pesquisa = b->nome == L("btnExManutencao");
        TnComponent *obj = AbrirProcessoEmAba(b->classe, pesquisa ? L("Manutenção de Transações") : QString());
        // Clears the transaction code and purpose in the search process, so it opens without
        // either as a filter. ParamUnCheck may answer null for an alias, which is then skipped.
        if (auto *pp = dynamic_cast<TnDMPowerParam *>(obj); pp && pesquisa) {
            for (const char *alias : {"pCodigoAcerto", "pFinalidadeAcerto"})
                if (TnpqParamItem *item = pp->npqPowerParam().ParamUnCheck(L(alias)))
                    item->Clear();
        }
        return true;
    } catch (const EnAbort &) {
        return false;
    }
}

// Differs from AbrirTransacaoPorOperacao in taking the office, code and date from the calling
// process, so the editor loads an existing transaction. It does not check the configuration, and
// aborts and errors go straight to the caller, with the tab left as it is.
void TnFprDPAreaTrabalho::CriarDetalheTransacaoAutoEditar(TnDMPowerParam &origem)
{
    const int finalidade = origem.Param(L("pFinalidadeAcerto")).GetAsInteger();
    TnComponent *obj = AbrirProcessoEmAba(kEditor, TFprListDescricao::DescricaoFinalidadeAcertoExtenso(finalidade));
    auto *editor = dynamic_cast<TnDMPowerParam *>(obj);
    if (!editor)
        throw EnException(L("Classe não registrada: %1").arg(kEditor));
    editor->Param(L("pCodigoEscrit")).SetAsString(origem.Param(L("pCodigoEscrit")).GetAsString());
    editor->Param(L("pCodigoAcerto")).SetAsString(origem.Param(L("pCodigoAcerto")).GetAsString());
    editor->Param(L("pTipoOper")).SetAsInteger(finalidade);
    editor->Param(L("pDataOper")).SetAsString(origem.Param(L("pDataOper")).GetAsString());
    editor->Param(L("pGerarUmaTransacaoPorTitulo")).SetAsInteger(0);
    editor->Param(L("pCodigoPessoaFin")).SetAsInteger(0);
    editor->Param(L("pListaTitulosBaixar")).Clear();
    editor->ExecutarExterno();
}

KALVO_REGISTER_CLASS(TnFprDPAreaTrabalho);
