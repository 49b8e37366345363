// The search of transactions by title: titles found with their transactions under each, the filters, and the
// transaction chosen (or typed) opening in the work area's editor.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "financial/transactions/FprDPAreaTrabalho.h"
#include "framework/core/Hooks.h"
#include "framework/data/Fields.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/EscolhaVarios.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace
{

// Runs the search of transactions by title against a small database and compares the text of its
// two grids with rows written out in full. Before each test the fixture inserts settled titles of
// three kinds, linked to transactions 1 to 5; a test may add more, then creates the search, shows
// it in a real window and executes it. The transactions grid depends on the titles grid's cursor,
// so results are read by walking the titles one by one. Parameters stay on the search between
// runs, and the selection, the host module and the current transaction are shared state that
// teardown resets.
class DbFprPesquisaTransacaoTituloTest : public KalvoFinanceiroTest
{
  protected:
    // The expected rows in the tests are derived from the values inserted here, so a changed
    // amount, date or code has to be carried over to them. All rows belong to office 1, the office
    // that the selection and the search are also given.
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or a skip in the base's SetUp only returns from that function, so it is
        // checked again here before the database is touched.
        if (HasFatalFailure() || IsSkipped())
            return;
        nSetHostModule(51);
        // The selection is released before the office is put into it further down; the other way
        // round the office would be set on the selection being released.
        nLiberarSelecao();
        Preparar({.Contas = {{1, "1", 1, 0, nullptr}, kCaixa, {11, "1.2", 2, 4, "Banco"}, kReceita, kDespesa},
                  .Pessoas = {{5, "Fornecedor Cinco"}, {6, "Cliente Seis"}}});
        nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
        // Payable 7 of two instalments: instalment 1 paid in two payments (1 and 2), instalment 2 in payment 3.
        Sql("insert into FPRCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB, "
            "CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTOPAGCAB, VALORPAGCAB) values (1, 7, 5, ?, 21, 0, 2, "
            "?, 200)",
            {Dia(1), Dia(5)});
        // Instalment p falls due on day 4 + p, so 1 is due on the 5th and 2 on the 6th. Both have
        // a balance of 0 and situation 3, which the titles grid shows as "Quitado".
        for (int p : {1, 2})
            Sql("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG, "
                "DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN) values (1, 7, ?, ?, "
                "?, ?, 100, 0, 3, 21, 5)",
                {p, p, Dia(1), Dia(4 + p)});
        // The two payments of instalment 1 add up to its value, 60 + 40 = 100, and transaction 3
        // pays instalment 2 in full. The different amounts let a filter on the value 40 pick out a
        // single payment.
        Acerto(1, 2, 60, Dia(10));
        Acerto(2, 2, 40, Dia(11));
        Acerto(3, 2, 100, Dia(12));
        Sql("insert into FPRACERTOCP (CODIGOESCRIT, CODIGOACERTO, CODIGOPAGARCAB, CODIGOPAGAR, OPERACAOACERTO) "
            "values (1, 1, 7, 1, 1), (1, 2, 7, 1, 1), (1, 3, 7, 2, 1)");
        // A billing receivable received by transaction 4; a movement bank -> cash, transaction 5.
        Acerto(4, 1, 150, Dia(13), 7);
        // This title lives in CONTARECEBER and is identified by the text 'A10', not by a numeric
        // key as the payable is. It is tied to transaction 4 through its own link table,
        // FPRACERTOCXFINCR.
        Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
            "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'A10', 6, ?, ?, 150, 3, 1, ?, 1)",
            {Dia(1), Dia(8), QDateTime(Dia(1), QTime(9, 0))});
        Sql("insert into FPRACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, 4, 'A10', 1)");
        Acerto(5, 3, 30, Dia(14));
        // The movement is two cash rows of 30 with opposite signs, -1 on account 11 and 1 on
        // account 10. Both are linked to transaction 5, yet the search must list them as one
        // title.
        Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
            "VALORCAIXA, LCTOCONCICAIXA) values (1, 1, ?, -1, 11, 1, 30, 0), (1, 2, ?, 1, 10, 1, 30, 0)",
            {Dia(14), Dia(14)});
        Sql("insert into FPRACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, "
            "ORIGEMCAIXA) values (1, 5, 1, 11, -1, 30, 1), (1, 5, 2, 10, 1, 30, 2)");
    }
    // The shared state is put back before the base's TearDown runs. The current transaction is
    // destroyed as well, since a test that opens the editor fills that instance and the next test
    // would otherwise find it.
    void TearDown() override
    {
        nLiberarSelecao();
        nSetHostModule(7);
        TTransacao::Destruir();
        KalvoFinanceiroTest::TearDown();
    }
    static QDate Dia(int d) { return QDate(2026, 3, d); }
    // The purpose follows the title's kind in this data: 1 for receipts, 2 for payments, 3 for
    // movements. `tipo` decides the text of the transaction's row: the default 1 reads
    // "Transação", while the 7 given to transaction 4 reads "Integração Faturamento".
    static void Acerto(int codigo, int finalidade, int valor, const QDate &data, int tipo = 1)
    {
        Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, "
            "VALORACERTO, ORIGEMDADO) values (1, ?, ?, ?, ?, ?, 2)",
            {codigo, data, tipo, finalidade, valor});
    }
    // A gtest ASSERT can't be used in a function that returns a value, so a failed creation is
    // recorded with EXPECT and null is returned; callers assert on the result. They also declare
    // the window after the search, so that the window, built on a reference to it, is destroyed
    // first.
    std::unique_ptr<TnDMPowerParam> Pesquisa()
    {
        std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPPesquisaTransacaoTitulo")));
        EXPECT_NE(p, nullptr);
        if (p) {
            p->Configurar();
            p->Param(S("pCodigoEscrit")).SetAsInteger(1);
        }
        return p;
    }
    // The rows of a grid, cells joined by ";".
    static QStringList Linhas(TnGradeProcesso *g)
    {
        QStringList l;
        // A missing grid reads as no rows. Resultado relies on this: with no titles grid its loop
        // never runs, and the null pointer is not used.
        if (!g)
            return l;
        const QAbstractItemModel *m = g->Tabela()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList c;
            for (int k = 0; k < m->columnCount(); ++k)
                c << m->index(r, k).data().toString();
            l << c.join(S(";"));
        }
        return l;
    }
    // Each title followed by its transactions (" > ...").
    static QStringList Resultado(TnFrmPowerParam &frm)
    {
        TnGradeProcesso *titulos = frm.Grade(S("grdTitulos"));
        QStringList l;
        const QStringList t = Linhas(titulos);
        for (int r = 0; r < t.size(); ++r) {
            // Moving the cursor selects whose transactions the second grid shows. Events are
            // processed before that grid is read, otherwise it could still hold the previous
            // title's rows. Afterwards the cursor is left on the last title.
            titulos->SetLinhaAtual(r);
            QCoreApplication::processEvents();
            l << t[r];
            for (const QString &x : Linhas(frm.Grade(S("grdTransacoes"))))
                l << S(" > ") + x;
        }
        return l;
    }
};

// With no type chosen all three are searched: the payable's instalments (two payments of the first under one
// title row), the billing receivable and the movement; the filters narrow it down.
TEST_F(DbFprPesquisaTransacaoTituloTest, TitlesAreListedWithTheirTransactions)
{
    auto p = Pesquisa();
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    // The order is part of what is checked: receipts, payments, then movements. Instalment 1
    // appears once with both of its payments beneath it, and the movement has empty document,
    // instalment and person cells.
    EXPECT_EQ(Resultado(frm),
              (QStringList{S("Recebimento;A10;1/1;150,00;08/03/2026;Total;6;Cliente Seis"),
                           S(" > 4;13/03/2026;Integração Faturamento;150,00"),
                           S("Pagamento;7;1/2;100,00;05/03/2026;Quitado;5;Fornecedor Cinco"),
                           S(" > 1;10/03/2026;Transação;60,00"), S(" > 2;11/03/2026;Transação;40,00"),
                           S("Pagamento;7;2/2;100,00;06/03/2026;Quitado;5;Fornecedor Cinco"),
                           S(" > 3;12/03/2026;Transação;100,00"), S("Movimentação;;;30,00;14/03/2026;;;"),
                           S(" > 5;14/03/2026;Transação;30,00")}));
    // A picture of the window is saved only when the environment variable names a folder; the
    // checks don't depend on it.
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/pesquisa-transacao-titulo.png"));

    struct Caso {
        const char *nome;
        std::vector<std::pair<const char *, const char *>> params;
        QStringList titulos;
    };
    // Each case gives the parameters to set and the start of each title expected. The value filter
    // looks at the transaction and not at the title: 40 is payment 2, so instalment 1, worth 100,
    // is found. Accounts "20-21" find nothing because the movement touches only 10 and 11.
    const std::vector<Caso> casos = {
        {"payments only, one instalment", {{"pTipoTitulo", "2"}, {"pCodigoPagar", "2"}}, {S("Pagamento;7;2/2")}},
        {"a payment's value", {{"pTipoTitulo", "2"}, {"pValorAcerto", "40"}}, {S("Pagamento;7;1/2")}},
        {"a receivable's document", {{"pTipoTitulo", "1"}, {"pNumeroDctoCr", "A10"}}, {S("Recebimento;A10;1/1")}},
        {"an unknown document", {{"pTipoTitulo", "1"}, {"pNumeroDctoCr", "ZZ"}}, {}},
        {"a payable's key",
         {{"pTipoTitulo", "2"}, {"pCodigoPagarCab", "7"}},
         {S("Pagamento;7;1/2"), S("Pagamento;7;2/2")}},
        {"movements of another account", {{"pTipoTitulo", "3"}, {"pCodigoConta", "20-21"}}, {}},
        {"movements of the bank", {{"pTipoTitulo", "3"}, {"pCodigoConta", "11"}}, {S("Movimentação;;")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // One search serves all the cases, so what the previous one set is cleared first. Left in
        // place, pCodigoPagar = 2 from the first case would exclude instalment 1, which the second
        // case expects. A parameter newly used by a case must be added to this list too.
        for (const char *a :
             {"pTipoTitulo", "pValorAcerto", "pCodigoPagar", "pCodigoPagarCab", "pNumeroDctoCr", "pCodigoConta"})
            p->Param(S(a)).Clear();
        for (const auto &[a, v] : c.params)
            p->Param(S(a)).SetAsString(S(v));
        ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
        QStringList inicio;
        // Only the first three cells are compared: kind, document and instalment. A movement has
        // just the first, hence "Movimentação;;".
        for (const QString &l : Linhas(frm.Grade(S("grdTitulos"))))
            inicio << l.section(u';', 0, 2);
        EXPECT_EQ(inicio, c.titulos);
    }
    // A payable's key its register lacks is refused, naming the field.
    p->Param(S("pCodigoPagarCab")).SetAsString(S("99"));
    // The answer is queued before the run because the refusal is shown in a dialog while Executar
    // is still working.
    Dialogs().Responder(S("Ok"));
    const TnResultadoExecucao recusa = frm.Executar();
    EXPECT_EQ(recusa.Campo, S("pCodigoPagarCab"));
    EXPECT_EQ(recusa.Mensagem, S("O código 99 informado em \"Chave Conta Pagar\" não está cadastrado."));
}

// A receivable of the financial module, its first instalment received by transaction 6: it is found among the
// receipts, one title row per instalment received, beside the billing receivable, and by its document.
TEST_F(DbFprPesquisaTransacaoTituloTest, ReceiptsOfTheFinancialReceivablesAreFound)
{
    Sql("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
        "CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, 8, 6, ?, 20, 0, 2, ?, "
        "300)",
        {Dia(1), Dia(9)});
    // The instalments get codes 11 and 12 and fall due on the 9th and 10th. Only the first is
    // settled, with balance 0 and situation 3; the second keeps its full 150 open and has no
    // transaction, so it must stay out of the results.
    for (int p : {1, 2})
        Sql("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, DOCUMENTOREC, PARCELAREC, "
            "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, SITUACAOREC, CODIGOCONTA, CODIGOPESSOAFIN) "
            "values (1, 8, ?, 'NF 33', ?, ?, ?, 150, ?, ?, 20, 6)",
            {10 + p, p, Dia(1), Dia(8 + p), p == 1 ? 0 : 150, p == 1 ? 3 : 1});
    Acerto(6, 1, 150, Dia(15));
    Sql("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
        "VALORCAIXA, LCTOCONCICAIXA) values (1, 3, ?, -1, 20, 1, 150, 0), (1, 4, ?, 1, 10, 2, 150, 0)",
        {Dia(15), Dia(15)});
    // Only cash row 3, on the receivable's account 20, names the instalment, by the pair 8 and 11.
    // The counterpart on account 10 leaves both keys null, and the receipt must still give a
    // single title row.
    Sql("insert into FPRACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, "
        "ORIGEMCAIXA, CODIGORECEBERCAB, CODIGORECEBER) values (1, 6, 3, 20, -1, 150, 1, 8, 11), "
        "(1, 6, 4, 10, 1, 150, 2, null, null)");
    auto p = Pesquisa();
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    p->Param(S("pTipoTitulo")).SetAsString(S("1"));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(Resultado(frm), (QStringList{S("Recebimento;A10;1/1;150,00;08/03/2026;Total;6;Cliente Seis"),
                                           S(" > 4;13/03/2026;Integração Faturamento;150,00"),
                                           S("Recebimento;8;1/2;150,00;09/03/2026;Quitado;6;Cliente Seis"),
                                           S(" > 6;15/03/2026;Transação;150,00")}));
    // The kind is still "1" from the run above. The text is matched against the instalment's
    // DOCUMENTOREC, although the row found shows the receivable's key, 8, as its document; 'A10'
    // drops out.
    p->Param(S("pNumeroDctoCr")).SetAsString(S("NF 33"));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(Resultado(frm), (QStringList{S("Recebimento;8;1/2;150,00;09/03/2026;Quitado;6;Cliente Seis"),
                                           S(" > 6;15/03/2026;Transação;150,00")}));
}

// The kinds are ticked in their list (F2 in the field): what was typed before comes ticked, the ticked codes
// replace the text, and the search takes exactly those kinds.
TEST_F(DbFprPesquisaTransacaoTituloTest, KindsAreTickedInTheirListAndSearched)
{
    auto p = Pesquisa();
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    QStringList oferecidos, marcadosAoAbrir;
    // The list is replaced by a function that records what it was offered and what came ticked,
    // then answers at once, so no window waits for a user. The call hands back the picker that was
    // in place, which is kept to be restored.
    const nEditores::TnSeletorVarios anterior = nEditores::SetSeletorVarios(
        [&](TnDMClientDataSet &browse, const QString &campo, const QStringList &marcados, QWidget *) {
            TnClientDataSet *ds = browse.nClientDataSet();
            for (int r = 0; r < ds->RecordCount(); ++r)
                oferecidos << nValor::AsString(ds->ValueAt(r, ds->FieldIndex(campo))) + S(" ") +
                                  nValor::AsString(ds->ValueAt(r, ds->FieldIndex(S("DESCRICAO"))));
            marcadosAoAbrir = marcados;
            // The answer differs from the typed text on purpose: 2 goes, 3 stays and 1 is new,
            // which shows that the ticked codes replace the text and are not added to it.
            return std::optional<QStringList>(QStringList{S("1"), S("3")});
        });
    auto *campo = frm.findChild<QLineEdit *>(S("pTipoTitulo"));
    ASSERT_TRUE(campo);
    EXPECT_TRUE(frm.findChild<QToolButton *>(S("pTipoTitulo_Consultar")));
    campo->setText(S("2;3"));
    campo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(campo, Qt::Key_F2);
    QCoreApplication::processEvents();
    // The picker is put back once the key has been handled, as the temporary one writes to lists
    // local to this test.
    nEditores::SetSeletorVarios(anterior);
    EXPECT_EQ(oferecidos, QStringList({S("1 Recebimento"), S("2 Pagamento"), S("3 Movimentação")}));
    EXPECT_EQ(marcadosAoAbrir, QStringList({S("2"), S("3")}));
    // The field is rewritten with commas, though the codes were typed with a semicolon; both
    // separators are read.
    EXPECT_EQ(campo->text(), S("1,3"));

    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    QStringList tipos;
    for (const QString &l : Linhas(frm.Grade(S("grdTitulos"))))
        tipos << l.section(u';', 0, 0);
    EXPECT_EQ(tipos, QStringList({S("Recebimento"), S("Movimentação")}));

    // A kind outside the three is refused on its field, whichever separator it comes with.
    for (const char *texto : {"1,4", "2;0"}) {
        // Each text pairs a valid kind with an invalid one, so a single bad code must refuse the
        // whole field and not just be left out.
        SCOPED_TRACE(texto);
        p->Param(S("pTipoTitulo")).SetAsString(S(texto));
        Dialogs().Responder(S("Ok"));
        const TnResultadoExecucao r = frm.Executar();
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Campo, S("pTipoTitulo"));
    }
}

// A transaction chosen with Enter on its row, or typed as a code, opens in the work area's editor.
TEST_F(DbFprPesquisaTransacaoTituloTest, TheChosenTransactionOpensInTheWorkAreasEditor)
{
    // The work area is created before the search and kept until the test ends, because the chosen
    // transaction opens in the editor that carries its instance name.
    std::unique_ptr<TnDMPowerParam> area(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPAreaTrabalho")));
    ASSERT_NE(area, nullptr);
    area->Configurar();
    auto p = Pesquisa();
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    p->Param(S("pTipoTitulo")).SetAsString(S("2"));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    TnGradeProcesso *transacoes = frm.Grade(S("grdTransacoes"));
    ASSERT_NE(transacoes, nullptr);
    // Title row 0 is instalment 1, and row 1 of its transactions is the second payment, so
    // transaction 2 must open. Events run in between so that the row is chosen among this title's
    // transactions.
    frm.Grade(S("grdTitulos"))->SetLinhaAtual(0);
    QCoreApplication::processEvents();
    transacoes->Tabela()->setFocus();
    transacoes->SetLinhaAtual(1);
    QTest::keyClick(transacoes->Tabela(), Qt::Key_Return, Qt::ControlModifier);
    // Looks the editor up by class and instance name and reads the code it holds: -1 means there
    // was no editor, 0 that its code is empty. The DestruirDM call pairs with CriarDM and must not
    // end the open editor, as transaction 5 is read this way twice below.
    const auto editorAberto = [&] {
        TnComponent *e = CriarDM(S("TnFprDPTransacao"), nullptr, TnFprDPAreaTrabalho::NomeInstancia());
        const int codigo = e ? static_cast<TnDMPowerParam *>(e)->Param(S("pCodigoAcerto")).GetAsIntegerDef(0) : -1;
        DestruirDM(e);
        return codigo;
    };
    EXPECT_EQ(editorAberto(), 2);
    // The shared transaction has to agree with the editor's parameter. Its list of origins is
    // empty because the fixture gave transaction 2 a link to the payable but no rows in
    // FPRACERTOCX.
    EXPECT_EQ(TTransacao::GetInstance().CodigoTransacao, 2);
    EXPECT_EQ(TTransacao::GetInstance().FinalidadeAcerto, 2);
    ASSERT_EQ(TTransacao::GetInstance().Origem.size(), 0u) << "written directly, without lines";

    // A code typed opens it without listing anything; an unknown one is refused on its field.
    p->Param(S("pCodigoTransacao")).SetAsInteger(5);
    // The kind is still "2" while transaction 5 is a movement, so this also shows that a typed
    // code takes effect regardless of the kind chosen.
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(editorAberto(), 5);
    EXPECT_EQ(TTransacao::GetInstance().FinalidadeAcerto, 3);
    p->Param(S("pCodigoTransacao")).SetAsInteger(99);
    Dialogs().Responder(S("Ok"));
    const TnResultadoExecucao r = frm.Executar();
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Campo, S("pCodigoTransacao"));
    EXPECT_EQ(Dialogs().Chamadas().last().texto, TFprMensagens::TransacaoNaoLocalizada());
    // A refused code leaves the editor on the transaction it already had.
    EXPECT_EQ(editorAberto(), 5);
}

} // namespace
