// The monthly billing of an office done through the program's windows alone, on a new database: sign in, choose
// the office and period, register the office, a client with its address, a service, a cash account, a contract
// and a fixed service, open the office configuration, run the invoice generation and find the invoice and its
// receivable in their browses. No SQL: what is checked is what the windows show.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/ExibirModalQt.h"
#include "framework/ui/FrmLogin.h"
#include "framework/ui/FrmSelecao.h"
#include "framework/users/Users.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// Walks one long test in which each window's saved records are what the next steps look up, so the
// blocks can't be reordered or run alone. The fixture's helpers carry the routine: a form is
// opened and put into a new record, its fields are typed, and it is saved and closed, with the
// `frm` pointer reused for the next one. Questions and modal windows would block the test, so
// their answers or callbacks are queued before the click or save that raises them. The codes typed
// later as 1 rely on the database starting empty.
[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoFaturamentoTest : public KalvoCaminhoJanelasTest<TKalvoSMenu>
{
  protected:
    // A record form the menu opened; the test fails when it is not one.
    static TnFrmCadastro *Cadastro(QWidget *w)
    {
        // A fatal ASSERT needs a function returning void, so failures here are only recorded. A
        // null goes back to the caller, which has to stop on it with its own ASSERT_TRUE. A
        // refused Incluir() still returns the form.
        auto *frm = qobject_cast<TnFrmCadastro *>(w);
        EXPECT_TRUE(frm) << (w ? w->metaObject()->className() : "nada aberto");
        if (frm) {
            EXPECT_TRUE(frm->Incluir());
        }
        return frm;
    }
    void Gravar(TnFrmCadastro *frm)
    {
        // The ASSERT leaves this helper only, not the test: after a failed save the form stays
        // open and the caller goes on to its next step.
        ASSERT_TRUE(Escriturario::Gravar(*frm))
            << frm->windowTitle().toStdString() << ": " << frm->TextoStatus().toStdString() << " / "
            << Dialogs().Textos().join(S(" | ")).toStdString();
        frm->close();
    }
    // What the status line and a lookup's name say, for failure messages.
    static QString Resultado(TnFrmCadastro *frm, const char *campo)
    {
        // A missing editor or name label gives an empty string, so a comparison with the expected
        // name fails with a message instead of crashing on a null pointer.
        TnEditorCampo *ed = frm->Editor(S(campo));
        return ed && ed->Resultado() ? ed->Resultado()->text() : QString();
    }
};

TEST_F(DbCaminhoFaturamentoTest, MonthlyBillingFromANewDatabaseThroughTheWindows)
{
    // ---- the first administrator, then signing in
    {
        TnFrmPrimeiroAdministrador primeiro;
        QTest::keyClicks(primeiro.EdLogin(), S("maria"));
        QTest::keyClicks(primeiro.EdNome(), S("Maria Contadora"));
        QTest::keyClicks(primeiro.EdSenha(), S("uma-senha-boa"));
        QTest::keyClicks(primeiro.EdConfirmacao(), S("uma-senha-boa"));
        primeiro.BtnOk()->click();
        // The dialogs are filled in without exec(). A QDialog's result starts as Rejected, so
        // Accepted here can only come from the OK click.
        ASSERT_EQ(primeiro.result(), QDialog::Accepted) << primeiro.Mensagem().toStdString();
        TnFrmLogin login;
        QTest::keyClicks(login.EdLogin(), S("maria"));
        QTest::keyClicks(login.EdSenha(), S("uma-senha-boa"));
        login.BtnOk()->click();
        ASSERT_EQ(login.result(), QDialog::Accepted) << login.Mensagem().toStdString();
    }
    Escriturario clerk(AbrirMenu());

    // ---- the company, its establishment (address and municipality) and the office
    TnFrmCadastro *frm = Cadastro(clerk.Abrir({S("Cadastros"), S("Empresas"), S("Empresas")}));
    ASSERT_TRUE(frm);
    Escriturario::Digitar(*frm, "NOMEEMPRESA", S("Contabilidade Exemplo"));
    Gravar(frm);

    frm = Cadastro(clerk.Abrir({S("Cadastros"), S("Empresas"), S("Estabelecimentos")}));
    ASSERT_TRUE(frm);
    clerk.Escolher(*frm, "CODIGOEMPRESA", S("Contab"));
    Escriturario::Digitar(*frm, "NOMEESTAB", S("Matriz"));
    Escriturario::Digitar(*frm, "NOMEESTABCOMPLETO", S("Contabilidade Exemplo Ltda"));
    Escriturario::Opcao(*frm, "TIPOINSCR", S("CNPJ"));
    Escriturario::Digitar(*frm, "INSCRFEDERAL", S("11222333000181"));
    Escriturario::Digitar(*frm, "ENDERECOESTAB", S("Rua das Flores"));
    Escriturario::Digitar(*frm, "CEPENDERESTAB", S("01001000"));
    clerk.Escolher(*frm, "SIGLAESTADO", S("Sao Paulo"));
    clerk.Escolher(*frm, "CODIGOMUNIC", S("Campinas"));
    // Only part of a name or a code is typed into a lookup; the name shown beside it proves which
    // record it settled on.
    EXPECT_EQ(Resultado(frm, "CODIGOMUNIC"), S("Campinas"));
    Gravar(frm);

    frm = Cadastro(clerk.Abrir({S("Cadastros"), S("Empresas"), S("Escritórios")}));
    ASSERT_TRUE(frm);
    Escriturario::Digitar(*frm, "NOMEESCRIT", S("Escritório Central"));
    clerk.Escolher(*frm, "CODIGOEMPRESA", S("Contab"));
    clerk.Escolher(*frm, "CODIGOESTAB", S("Matriz"));
    Gravar(frm);

    // ---- the office and the period to work in (F8 / the toolbar's buttons)
    Escriturario::QuandoModal<TnFrmSelecao>([](TnFrmSelecao &d) {
        TnFrmSelecao *dlg = &d;
        QLineEdit *escritorio = dlg->Editor(0);
        ASSERT_TRUE(escritorio);
        // No code was typed when the office was registered. The first one in a new database gets
        // 1, and the configuration form further down is checked for the same number.
        Escriturario::Teclar(escritorio, S("1"));
        ASSERT_TRUE(dlg->Confirmar()) << dlg->MensagemRecusa().toStdString();
    });
    // The callback above has to be registered before this click, which is what brings the
    // selection window up. An ASSERT failing in the callback leaves only the callback, so the
    // panel check that follows is what shows whether the choice took effect.
    menu->ToolBtnnDMSelecao()->click();
    EXPECT_TRUE(menu->TextoPainel(2).contains(S("Escritório Central"))) << menu->TextoPainel(2).toStdString();

    clerk.Periodo([](QLineEdit &ini, QLineEdit &fim) {
        ini.setFocus();
        // Dates are typed as bare digits, day first: 01032026 must come out as 01/03/2026 in the
        // panel. Tab leaves the field as a clerk would.
        Escriturario::Teclar(&ini, S("01032026"));
        QTest::keyClick(&ini, Qt::Key_Tab);
        fim.setFocus();
        Escriturario::Teclar(&fim, S("30042026"));
        QTest::keyClick(&fim, Qt::Key_Tab);
    });
    EXPECT_EQ(menu->TextoPainel(3), S("Período: 01/03/2026 a 30/04/2026"));

    // ---- an address in Campinas, the client person with it, and the client
    frm = Cadastro(clerk.Abrir({S("Cadastros"), S("Localidades"), S("Endereços")}));
    ASSERT_TRUE(frm);
    clerk.Escolher(*frm, "SIGLAESTADO", S("SP"));
    clerk.Escolher(*frm, "CODIGOMUNICIPIO", S("Campinas"));
    EXPECT_EQ(Resultado(frm, "CODIGOMUNICIPIO"), S("Campinas"));
    Escriturario::Digitar(*frm, "CEP", S("13015-000"));
    Gravar(frm);

    frm = Cadastro(clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Pessoas")}));
    ASSERT_TRUE(frm);
    Escriturario::Digitar(*frm, "NOME", S("Padaria Pão Quente Ltda"));
    Escriturario::Opcao(*frm, "TIPOINSCFEDERAL", S("CNPJ"));
    // A wrong CNPJ is said beside the field as it is left, the focus kept there; saving refuses it too.
    Escriturario::Digitar(*frm, "INSCFEDERAL", S("11222333000100"));
    // For 11222333 0001 the check digits must be 81: the weighted sum 102 leaves 3 when divided by
    // 11, giving 11 - 3 = 8, and then 120 leaves 10, giving 1. The 00 typed is therefore wrong in
    // both digits.
    ASSERT_NE(frm->Editor(S("INSCFEDERAL"))->Aviso(), nullptr);
    EXPECT_EQ(frm->Editor(S("INSCFEDERAL"))->Aviso()->text(), S("CNPJ inválido!"));
    EXPECT_EQ(QApplication::focusWidget(), frm->Editor(S("INSCFEDERAL"))->Editor());
    EXPECT_EQ(qobject_cast<QLineEdit *>(frm->Editor(S("INSCFEDERAL"))->Editor())->text(), S("11.222.333/0001-00"));
    // Escriturario's Gravar is called directly because a refusal is expected; the fixture's own
    // Gravar would fail the test.
    EXPECT_FALSE(Escriturario::Gravar(*frm));
    EXPECT_EQ(QApplication::focusWidget(), frm->Editor(S("INSCFEDERAL"))->Editor());
    EXPECT_TRUE(Dialogs().Textos().last().contains(S("CNPJ"))) << Dialogs().Textos().last().toStdString();
    Escriturario::Digitar(*frm, "INSCFEDERAL", S("11444777000161"));
    // Saved without the fixture's Gravar, which would also close the form: the address row below
    // is added to this same person while the form is open.
    ASSERT_TRUE(Escriturario::Gravar(*frm)) << Dialogs().Textos().join(S(" | ")).toStdString();
    {
        // The address page: a new row takes the person and the address typed.
        ASSERT_FALSE(frm->PageControls().isEmpty());
        TnFrmGrid *enderecos = frm->Detalhe(0);
        ASSERT_TRUE(enderecos);
        enderecos->Incluir();
        TnModeloDataSet *m = enderecos->Modelo();
        // Incluir() adds its row at the end, hence rowCount() - 1. The 1 is the code of the
        // address saved just before, the first in the database.
        ASSERT_TRUE(m->setData(m->index(m->rowCount() - 1, m->ColunaDoCampo(S("CODIGOENDERECO"))), S("1")));
        ASSERT_TRUE(m->setData(m->index(m->rowCount() - 1, m->ColunaDoCampo(S("PADRAO"))), S("1")));
        ASSERT_TRUE(enderecos->Gravar()) << Dialogs().Textos().join(S(" | ")).toStdString();
    }
    frm->close();

    frm = Cadastro(clerk.Abrir({S("Cadastros"), S("Contas Caixa"), S("Contas Caixa")}));
    ASSERT_TRUE(frm);
    Escriturario::Digitar(*frm, "DESCRCAIXACONTA", S("Caixa do escritório"));
    Gravar(frm);

    frm = Cadastro(clerk.Abrir({S("Cadastros"), S("Clientes"), S("Clientes")}));
    ASSERT_TRUE(frm);
    clerk.Escolher(*frm, "CODIGOPESSOAFIN", S("Padaria"));
    EXPECT_EQ(Resultado(frm, "CODIGOPESSOAFIN"), S("Padaria Pão Quente Ltda"));
    for (const char *c : {"IRRF", "PIS", "COFINS", "CSLL", "INSS", "HONORARIOBALANCO"})
        Escriturario::Opcao(*frm, c, S("Não"));
    clerk.Escolher(*frm, "CODIGOCAIXACONTA", S("Caixa"));
    // By the wording of these options, an invoice issued on 31/03/2026 falls due on 10/04/2026, a
    // Friday, so within the period chosen above and with no weekend to postpone it.
    Escriturario::Digitar(*frm, "DIAVCTO", S("10"));
    Escriturario::Opcao(*frm, "VENCIMENTOFIXOVAR", S("Dia fixo no mês seguinte"));
    Escriturario::Opcao(*frm, "VCTOSABDOMFER", S("Prorroga"));
    // Saving the client offers its contract in the offices typed (codes and ranges).
    Dialogs().Responder(S("Sim"));
    // Both answers are queued before Gravar because the questions come up during the save. No
    // contract is typed anywhere in this test, so the one checked further down exists only through
    // them.
    Dialogs().ResponderTexto(S("1"));
    Gravar(frm);

    frm = Cadastro(clerk.Abrir({S("Cadastros"), S("Serviços"), S("Serviços")}));
    ASSERT_TRUE(frm);
    Escriturario::Digitar(*frm, "DESCRSERVICOESCRIT", S("Honorários contábeis"));
    Escriturario::Digitar(*frm, "VALORSERVICOESCRIT", S("1.250,50"));
    for (const char *c : {"PIS", "COFINS", "CSLL", "HONORARIOSALARIO"})
        Escriturario::Opcao(*frm, c, S("Não"));
    Gravar(frm);

    // ---- the client's contract (made with the client) and its monthly fee
    {
        // Cast directly instead of through Cadastro(), which would start a new record; here the
        // contract already there has to be shown, and it must be the only one.
        auto *contratos =
            qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Clientes"), S("Contratos Clientes")}));
        ASSERT_TRUE(contratos);
        EXPECT_EQ(contratos->TextoStatus(), S("Registro 1 de 1"));
        EXPECT_EQ(Resultado(contratos, "CODIGOCLIENTE"), S("Padaria Pão Quente Ltda"));
        contratos->close();
    }
    frm = Cadastro(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Serviços Fixos")}));
    ASSERT_TRUE(frm);
    clerk.Escolher(*frm, "CODIGOCLIENTE", S("Padaria"));
    clerk.Escolher(*frm, "CODIGOSERVICOESCRIT", S("Honor"));
    // The service starts in January, before the billing's base date of 31/03/2026, so it is
    // already in force for the month billed.
    Escriturario::Digitar(*frm, "COMPETINICIALVALID", S("01012026"));
    Escriturario::Digitar(*frm, "VALORSERVICOFIXO", S("1.250,50"));
    Escriturario::Digitar(*frm, "TEMPOREAJUSTE", S("12"));
    // A disabled editor is enough. Only when it is enabled is the cast reached, and then it must
    // be a read-only line edit.
    EXPECT_TRUE(frm->Editor(S("CODIGOUSUARIO"))->Editor()->isEnabled() == false ||
                qobject_cast<QLineEdit *>(frm->Editor(S("CODIGOUSUARIO"))->Editor())->isReadOnly());
    Gravar(frm);

    // ---- the configuration of the chosen office, with the accounting history of its receipts
    frm = Cadastro(clerk.Abrir({S("Cadastros"), S("Contabilidade"), S("Históricos Contábeis")}));
    ASSERT_TRUE(frm);
    Escriturario::Digitar(*frm, "DESCRHISTCTB", S("Recebimento de honorários"));
    Gravar(frm);
    frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Configurações"), S("Configuração Escritório")}));
    ASSERT_TRUE(frm);
    // The form may open on an existing configuration, so a record is added only when there is
    // none. Either way the office code must already be filled in, as nothing here types it.
    if (frm->DM()->nClientDataSet()->IsEmpty()) {
        ASSERT_TRUE(frm->Incluir());
    }
    EXPECT_EQ(qobject_cast<QLineEdit *>(frm->Editor(S("CODIGOESCRIT"))->Editor())->text(), S("1"));
    Escriturario::Digitar(*frm, "CODIGOHISTCRED", S("1"));
    Escriturario::Digitar(*frm, "CODIGOHISTCONTCRED", S("1"));
    Gravar(frm);

    // ---- the month's invoices
    auto *gerar =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Faturamento"), S("Gerar Nota Fiscal")}));
    ASSERT_TRUE(gerar);
    EXPECT_LE(gerar->height(), 740);
    const auto parametro = [gerar](const char *alias, const QString &texto) {
        Escriturario::Parametro(*gerar, alias, texto);
    };
    parametro("pGerarValorServicoFixo", S("Sim"));
    parametro("pGerarValoresServicoVariavel", S("Não"));
    parametro("pHonorarioBalanco", S("Não"));
    parametro("pDataBase", S("31032026"));
    parametro("pDataEmissao", S("31032026"));
    parametro("pSerie", S("A"));
    // Series A and starting number 1 make this invoice A1, the document the split's message names
    // at the end.
    parametro("pNumeroInicialNota", S("1"));
    parametro("pFormaPgto", S("A Prazo"));
    parametro("pDesconsidDataVcto", S("Não"));
    QTest::mouseClick(gerar->BotaoExecutar(), Qt::LeftButton);
    // The list's contains() matches a whole line, so exactly one invoice must be reported: one
    // client with one fixed service.
    EXPECT_TRUE(gerar->LinhasMensagens().contains(S("Foram geradas 1 nota(s)")))
        << gerar->LinhasMensagens().join(S(" | ")).toStdString();
    gerar->close();

    // ---- the invoice and its receivable, found in their browses by the client's name
    for (const QStringList &caminho : {QStringList{S("Movimentos"), S("Faturamento"), S("Nota Fiscal")},
                                       QStringList{S("Movimentos"), S("Financeiro"), S("Contas a Receber")}}) {
        SCOPED_TRACE(caminho.last().toStdString());
        QWidget *w = clerk.Abrir(caminho);
        ASSERT_TRUE(w);
        auto *grade = qobject_cast<TnFrmGrid *>(w);
        if (auto *cad = qobject_cast<TnFrmCadastro *>(w)) {
            // A menu entry may open a grid or a record form. From a form the grid comes through
            // Consulta, and the windows are listed before the click so that the new one can be
            // told apart.
            const QWidgetList antes = QApplication::topLevelWidgets();
            QTest::mouseClick(cad->Botao(S("Consulta")), Qt::LeftButton);
            grade = qobject_cast<TnFrmGrid *>(Escriturario::NovaJanela(antes));
        }
        ASSERT_TRUE(grade);
        QApplication::setActiveWindow(grade);
        ASSERT_TRUE(grade->Pesquisa());
        EXPECT_TRUE(grade->Pesquisar(S("padaria")));
        QStringList linha;
        // Every cell of the row the search stopped on is collected, so the checks don't depend on
        // the order of the columns; each value must still match a whole cell.
        const QModelIndex atual = grade->Tabela()->currentIndex();
        for (int c = 0; c < grade->Modelo()->columnCount(); ++c)
            linha << grade->Modelo()->index(atual.row(), c).data().toString();
        EXPECT_TRUE(linha.contains(S("Padaria Pão Quente Ltda"))) << linha.join(S(" | ")).toStdString();
        EXPECT_TRUE(linha.contains(S("1.250,50"))) << linha.join(S(" | ")).toStdString();
        // The first six characters name the picture: "Nota Fiscal" gives h5-Nota F.png and "Contas
        // a Receber" gives h5-Contas.png.
        grade->window()->grab().save(QStringLiteral("/tmp/h5-%1.png").arg(caminho.last().left(6)));
        grade->window()->close();
    }

    // ---- the receivable split in two instalments, from its form's button (F6)
    // The receivables' form may still be open from the search above.
    auto *receber =
        qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Contas a Receber")}));
    // When Abrir yields no record form, the visible one with this title is taken instead;
    // `!receber` keeps the first match and leaves a form already obtained alone.
    for (QWidget *janela : QApplication::topLevelWidgets())
        if (auto *cad = qobject_cast<TnFrmCadastro *>(janela);
            !receber && cad && cad->isVisible() && cad->windowTitle() == S("Contas a Receber"))
            receber = cad;
    ASSERT_TRUE(receber);
    QPushButton *f6 = receber->Botao(S("Dividir Contas a Receber"));
    ASSERT_TRUE(f6);
    EXPECT_TRUE(f6->toolTip().contains(S("F6")));
    QStringList linhasDivisao, linhasIgual;
    Escriturario::QuandoModal<TnFrmPowerParam>([this, &linhasDivisao, &linhasIgual](TnFrmPowerParam &d) {
        TnFrmPowerParam *dividir = &d;
        auto *linha = qobject_cast<QLineEdit *>(dividir->Editor(S("pParcelas")));
        if (linha) {
            // Instalments that take the whole value would leave the receivable empty: refused, saying so.
            Escriturario::Redigitar(linha, S("30/12/2026=1250,50"), Qt::Key_Return);
            // 1250,50 is the whole receivable, so nothing would remain. The second try takes
            // 250,50 and leaves 1.000,00 on the original, which together make the 2 instalments
            // reported.
            QTest::mouseClick(dividir->BotaoExecutar(), Qt::LeftButton);
            linhasIgual = dividir->LinhasMensagens() + Dialogs().Textos();
            Escriturario::Redigitar(linha, S("30/12/2026=250,50"), Qt::Key_Return);
            QTest::mouseClick(dividir->BotaoExecutar(), Qt::LeftButton);
            linhasDivisao = dividir->LinhasMensagens();
            dividir->grab().save(QStringLiteral("/tmp/h13-dividir.png"));
        }
        // Closed outside the `if`, so that the modal window ends and the F6 click can return even
        // when the field isn't found; both lists then stay empty and the checks below fail.
        dividir->close();
    });
    // Windows a module asks for are shown as the program shows them.
    nInstalarExibirModalQt(menu.get());
    QTest::mouseClick(f6, Qt::LeftButton);
    // The hook was installed with a raw pointer to the menu, so it is cleared as soon as the click
    // returns and can't outlive it.
    nSetExibirModal(nullptr);
    EXPECT_TRUE(linhasIgual.join(S(" | ")).contains(S("A soma das parcelas é igual ao valor da Conta Receber atual")))
        << linhasIgual.join(S(" | ")).toStdString();
    EXPECT_TRUE(linhasDivisao.contains(S("Conta a receber A1 dividida em 2 parcelas.")))
        << linhasDivisao.join(S(" | ")).toStdString() << Dialogs().Textos().join(S(" | ")).toStdString();
    receber->close();
}

} // namespace
