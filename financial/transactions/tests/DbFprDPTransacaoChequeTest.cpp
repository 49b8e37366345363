// The cheque and apportionment dialogs of a transaction line, typed by keyboard in their windows at 1024x768:
// received cheques entered, edited and removed, a stored cheque passed on, shares over cost centres.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Dialogs.h"
#include "framework/finance/Cheque.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/RateioCentroCusto.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

namespace
{

class DbFprDPTransacaoChequeTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        EstruturaContas("9.9.99");
        Conta(1, "1", 1);
        Conta(12, "1.2", 2, 2, "Cheques a receber");
        Conta(3, "3", 1);
        Conta(20, "3.1", 2, 0, "Receita");
        Conta(4, "4", 1);
        Conta(21, "4.1", 2, 0, "Despesa");
        EstruturaCentros("9.9.99");
        Centro(100, "1", 1);
        Centro(101, "1.1", 2);
        Centro(102, "1.2", 2);
        Escritorio(1);
        ConfiguracaoFinanceira(1);
        Pessoa(1);
        Pessoa(500, "Cliente do cheque");
        Sql("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (7, 341, 1234)");
        FAnterior = nSetExibirModal(nullptr);
    }
    void TearDown() override
    {
        nSetExibirModal(FAnterior);
        TTransacao::Destruir();
        KalvoFinanceiroTest::TearDown();
    }
    static QDate Dia(int d) { return QDate(2026, 3, d); }
    static Decimal D(const char *v) { return Decimal::Parse(S(v)); }
    // The process's transaction: origin `origem` of `valor`, destination `destino` without value yet.
    static TTransacao &Nova(int finalidade, int origem, int destino, const char *valor)
    {
        TTransacao &t = TTransacao::GetInstance();
        t.Clear();
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = finalidade;
        t.DataTransacao = Dia(10);
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, origem);
        t.SetValorConta(o, D(valor));
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, destino);
        return t;
    }
    // A receipt of day 5 stored with received cheques ("number", "value") on its cheque account 12: stored cheques
    // of status 1 that a payment can pass on.
    static void GravarChequesRecebidos(std::initializer_list<std::pair<const char *, const char *>> cheques)
    {
        TTransacao r;
        r.CodigoEscrit = 1;
        r.FinalidadeAcerto = 1;
        r.DataTransacao = Dia(5);
        Decimal total;
        for (const auto &ch : cheques)
            total += D(ch.second);
        TConta &o = r.AddContaOrigem();
        r.SetCodigoConta(o, 20);
        r.SetValorConta(o, total);
        TConta &d = r.AddContaDestino();
        r.SetCodigoConta(d, 12);
        r.SetValorConta(d, total);
        for (const auto &[numero, valor] : cheques) {
            TnCheque c;
            c.NumeroCheque = S(numero);
            c.CodigoBanco = 341;
            c.CodigoAgenciaBanc = 7;
            c.DataEmissao = Dia(5);
            c.Valor = D(valor);
            c.TipoCheque = 2;
            c.StatusCheque = scRecebido;
            c.CodigoCliente = 500;
            d.AddCheque(c);
        }
        ASSERT_TRUE(r.Salvar()) << r.TextoMensagens().toStdString();
    }
    // Shows every modal window through `tarefa`, typed in a real window of 1024x768.
    // The editor in its window on a new receipt of office 1, day 10.
    void NovoRecebimento(TnDMPowerParamTab &e, TnFrmPowerParam &frm) { AbrirNovaTransacao(e, frm, 1, Dia(10)); }
    // The value column of a line grid (the origin shows its title's columns before it).
    static int ColunaValor(const QTableView *t)
    {
        for (int c = 0; c < t->model()->columnCount(); ++c)
            if (t->model()->headerData(c, Qt::Horizontal).toString() == S("Valor"))
                return c;
        return -1;
    }
    // Typed into the editor's grids: the origin 20 of 300 and a destination row on the cheque account 12.
    static void ReceitaParaCheques(QTableView *to, QTableView *td)
    {
        to->setFocus();
        QTest::keyClick(to, Qt::Key_Insert);
        KalvoTeste::DigitarCelula(to, 0, 0, S("20"), false);
        KalvoTeste::DigitarCelula(to, 0, ColunaValor(to), S("300"), false);
        td->setFocus();
        QTest::keyClick(td, Qt::Key_Insert);
        KalvoTeste::DigitarCelula(td, 0, 0, S("12"), false);
    }
    void Janela(std::function<void(TnFrmPowerParam &, TnDMPowerParam &)> tarefa)
    {
        nSetExibirModal([tarefa](TnComponent &obj, int, int) {
            auto *processo = qobject_cast<TnDMPowerParam *>(&obj);
            EXPECT_NE(processo, nullptr);
            if (!processo)
                return false;
            TnFrmPowerParam frm(*processo);
            KalvoTeste::Mostrar(frm);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frm));
            tarefa(frm, *processo);
            return true;
        });
    }
    // Types into a parameter's editor as a person does, and leaves it with Tab.
    static void Digitar(TnFrmPowerParam &frm, const char *alias, const QString &texto)
    {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ed->setFocus();
        ed->selectAll();
        QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, Qt::Key_Tab);
    }
    // Execute, pressed from the keyboard.
    static void Executar(TnFrmPowerParam &frm)
    {
        frm.BotaoExecutar()->setFocus();
        QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
    }
    QString UltimaMensagem() { return Dialogs().Chamadas().isEmpty() ? QString() : Dialogs().Chamadas().last().texto; }
    static bool Visivel(TnFrmPowerParam &frm, const char *alias)
    {
        QWidget *ed = frm.Editor(S(alias));
        return ed && ed->isVisible();
    }
    static QString Texto(TnFrmPowerParam &frm, const char *alias)
    {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        return ed ? ed->text() : QString();
    }
    static void Foto(QWidget &w, const char *nome)
    {
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            w.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/") + S(nome));
    }
    TnExibirModal FAnterior;
};

TEST_F(DbFprDPTransacaoChequeTest, ReceivedChequesAreTypedEditedAndRemovedAndBecomeTheLinesValue)
{
    TTransacao &t = Nova(1, 20, 12, "300.00");
    Janela([&](TnFrmPowerParam &frm, TnDMPowerParam &) {
        // A cheque account of a receipt asks for the issuer, agency, account and number; no bank account.
        EXPECT_TRUE(Visivel(frm, "pCodigoCliente"));
        EXPECT_TRUE(Visivel(frm, "pCodigoAgenciaBanc"));
        EXPECT_FALSE(Visivel(frm, "pCodigoConta"));
        EXPECT_EQ(Texto(frm, "pValor"), S("300,00")); // what the origin leaves to cover

        Digitar(frm, "pCodigoCliente", S("500"));
        Digitar(frm, "pCodigoAgenciaBanc", S("99"));
        Digitar(frm, "pNumeroConta", S("12345"));
        Digitar(frm, "pNumeroChequeFpr", S("001"));
        Digitar(frm, "pValor", S("120,00"));
        Dialogs().Responder(S("OK"));
        Executar(frm);
        EXPECT_TRUE(t.DestinoCurrent->Cheques.empty());
        EXPECT_EQ(UltimaMensagem(), TFprMensagens::AgenciaNaoLocalizada());

        Digitar(frm, "pCodigoAgenciaBanc", S("7"));
        Digitar(frm, "pNumeroChequeFpr", S("001"));
        Digitar(frm, "pValor", S("120,00"));
        Executar(frm);
        ASSERT_EQ(t.DestinoCurrent->Cheques.size(), 1u);
        EXPECT_EQ(t.DestinoCurrent->Cheques[0].CodigoBanco, 341); // the agency's bank
        // The next cheque keeps the issuer and proposes what is left.
        EXPECT_EQ(Texto(frm, "pCodigoCliente"), S("500"));
        EXPECT_EQ(Texto(frm, "pValor"), S("180,00"));
        Digitar(frm, "pNumeroConta", S("12345"));
        Digitar(frm, "pCodigoAgenciaBanc", S("7"));
        Digitar(frm, "pNumeroChequeFpr", S("002"));
        Executar(frm);
        ASSERT_EQ(t.DestinoCurrent->Cheques.size(), 2u);
        EXPECT_EQ(Texto(frm, "pQuantidadeCheques"), S("2"));
        EXPECT_EQ(Texto(frm, "pTotalCheques"), S("300,00"));

        // F2 on the grid's first row brings the cheque into the panel; Enter writes it back.
        QTableView *grade = frm.Grade(S("grdCheques"))->Tabela();
        ASSERT_EQ(grade->model()->rowCount(), 2);
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, 1));
        QTest::keyClick(grade, Qt::Key_F2);
        EXPECT_EQ(Texto(frm, "pNumeroChequeFpr"), S("001"));
        EXPECT_EQ(Texto(frm, "pStatusCadastro"), S("Editando "));
        Digitar(frm, "pValor", S("100,00"));
        Executar(frm);
        EXPECT_EQ(t.DestinoCurrent->Cheques[0].Valor, D("100"));
        EXPECT_EQ(t.DestinoCurrent->Cheques.size(), 2u);
        Foto(frm, "transacao-cheques.png");

        // Ctrl+Del removes the second after the question.
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(1, 1));
        Dialogs().Responder(S("Sim"));
        QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(UltimaMensagem(), S("Deseja excluir o registro atual?"));
        EXPECT_EQ(t.DestinoCurrent->Cheques.size(), 1u);
    });
    AbrirCheques(2, t.DestinoCurrent->TipoMovimento, 0, Dia(10), Dia(10), 0);
    // Closing makes the line's value the cheques' total.
    EXPECT_EQ(t.DestinoCurrent->ValorConta, D("100"));
    EXPECT_EQ(t.Destino[0]->Cheques[0].NumeroCheque, S("001"));
}

TEST_F(DbFprDPTransacaoChequeTest, APaymentPassesAStoredChequeOnWithEnterAndTheFilterKeepsEarlierOnes)
{
    GravarChequesRecebidos({{"777", "150"}});
    if (HasFatalFailure())
        return;
    TTransacao &t = Nova(2, 21, 12, "150.00");
    Janela([&](TnFrmPowerParam &frm, TnDMPowerParam &) {
        // Passing cheques on: no entry of a cheque, only the choice among the stored ones.
        EXPECT_FALSE(Visivel(frm, "pNumeroChequeFpr"));
        QTableView *grade = frm.Grade(S("grdCheques"))->Tabela();
        ASSERT_EQ(grade->model()->rowCount(), 1);
        // Only the final date: cheques emitted up to it stay.
        Digitar(frm, "pDataFinal", S("04/03/2026"));
        Executar(frm);
        EXPECT_EQ(grade->model()->rowCount(), 0);
        Digitar(frm, "pDataFinal", S("05/03/2026"));
        Executar(frm);
        ASSERT_EQ(grade->model()->rowCount(), 1);
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, 0));
        QTest::keyClick(grade, Qt::Key_Return);
        EXPECT_EQ(t.DestinoCurrent->Cheques.size(), 1u);
        EXPECT_EQ(Texto(frm, "pTotalCheques"), S("150,00"));
        Foto(frm, "transacao-cheques-repasse.png");
    });
    AbrirCheques(2, t.DestinoCurrent->TipoMovimento, 0, Dia(10), Dia(10), 0);
    EXPECT_EQ(t.DestinoCurrent->ValorConta, D("150"));
    ASSERT_TRUE(t.Salvar()) << t.TextoMensagens().toStdString();
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCHEQUE", "STATUSCHEQUE"), S("S")), int(scRepassado));

    // Back in the receipt, the cheque the payment passed on can be neither edited nor removed.
    t.Clear();
    t.CodigoEscrit = 1;
    t.CodigoTransacao = 1;
    ASSERT_TRUE(t.CarregarTransacao());
    Janela([&](TnFrmPowerParam &frm, TnDMPowerParam &) {
        QTableView *grade = frm.Grade(S("grdCheques"))->Tabela();
        ASSERT_EQ(grade->model()->rowCount(), 1);
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, 1));
        for (const QKeySequence &tecla : {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_Delete)}) {
            Dialogs().Responder(S("OK"));
            QTest::keySequence(grade, tecla);
            EXPECT_EQ(UltimaMensagem(), TFprMensagens::ChequeMovimentadoPosteriormente(S("2")));
        }
        EXPECT_EQ(t.DestinoCurrent->Cheques.size(), 1u);
    });
    AbrirCheques(2, t.DestinoCurrent->TipoMovimento, 0, Dia(5), Dia(5), 0);
    EXPECT_EQ(t.DestinoCurrent->ValorConta, D("150"));
}

// Choosing stored cheques one after another: Enter or Space ticks the row's cheque and goes on to the next row; the
// rows keep their places, so the same key on a ticked row takes that very cheque back, the cursor staying on it.
TEST_F(DbFprDPTransacaoChequeTest, EnterOrSpaceTicksAChequeAndGoesOnToTheNextOne)
{
    GravarChequesRecebidos({{"777", "150"}, {"778", "100"}});
    if (HasFatalFailure())
        return;
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(tecla == Qt::Key_Space ? "Espaço" : "Enter");
        TTransacao &t = Nova(2, 21, 12, "250.00");
        Janela([&](TnFrmPowerParam &frm, TnDMPowerParam &) {
            QTableView *grade = frm.Grade(S("grdCheques"))->Tabela();
            ASSERT_EQ(grade->model()->rowCount(), 2);
            const auto linhas = [grade] {
                QStringList r;
                for (int i = 0; i < grade->model()->rowCount(); ++i)
                    r << grade->model()->index(i, 2).data().toString() + S(":") +
                             grade->model()->index(i, 0).data().toString();
                return r.join(S(" "));
            };
            grade->setFocus();
            grade->setCurrentIndex(grade->model()->index(0, 2));
            QTest::keyClick(grade, tecla);
            EXPECT_EQ(linhas(), S("777:Sim 778:"));
            EXPECT_EQ(grade->currentIndex().row(), 1) << "on to the next cheque";
            EXPECT_EQ(grade->currentIndex().column(), 2) << "in the same column";
            QTest::keyClick(grade, tecla);
            EXPECT_EQ(linhas(), S("777:Sim 778:Sim"));
            EXPECT_EQ(grade->currentIndex().row(), 1) << "the last row stays";
            EXPECT_EQ(Texto(frm, "pTotalCheques"), S("250,00"));

            grade->setCurrentIndex(grade->model()->index(0, 2));
            QTest::keyClick(grade, tecla);
            EXPECT_EQ(linhas(), S("777: 778:Sim"));
            EXPECT_EQ(grade->currentIndex().row(), 0);
            ASSERT_EQ(t.DestinoCurrent->Cheques.size(), 1u);
            EXPECT_EQ(t.DestinoCurrent->Cheques[0].NumeroCheque, S("778"));
            EXPECT_EQ(Texto(frm, "pTotalCheques"), S("100,00"));
            // Ctrl+Space stays the grid's own: no cheque changes.
            QTest::keyClick(grade, Qt::Key_Space, Qt::ControlModifier);
            EXPECT_EQ(linhas(), S("777: 778:Sim"));
        });
        AbrirCheques(2, t.DestinoCurrent->TipoMovimento, 0, Dia(10), Dia(10), 0);
        EXPECT_EQ(t.DestinoCurrent->ValorConta, D("100"));
    }
}

// Back from the cheques of a line that closed with none, the line's value is 0 and the cursor waits on it.
TEST_F(DbFprDPTransacaoChequeTest, ALineTheChequesLeaveWithoutValueHasItTypedNext)
{
    std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
    ASSERT_TRUE(e);
    TnFrmPowerParam frm(*e);
    ASSERT_NO_FATAL_FAILURE(NovoRecebimento(*e, frm));
    QTableView *to = frm.Grade(S("grdOrigem"))->Tabela();
    QTableView *td = frm.Grade(S("grdDestino"))->Tabela();
    ReceitaParaCheques(to, td);
    td->setCurrentIndex(td->model()->index(0, 0));
    int janelas = 0;
    Janela([&](TnFrmPowerParam &, TnDMPowerParam &) { ++janelas; });
    QTest::keyClick(td, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(janelas, 1);
    EXPECT_EQ(TTransacao::GetInstance().Destino[0]->ValorConta, Decimal());
    EXPECT_EQ(td->currentIndex().row(), 0);
    EXPECT_EQ(td->model()->headerData(td->currentIndex().column(), Qt::Horizontal).toString(), S("Valor"));
}

TEST_F(DbFprDPTransacaoChequeTest, SharesAreTypedIntoTheApportionmentGridUpToTheLinesValue)
{
    TTransacao &t = Nova(1, 20, 12, "300.00");
    t.ContaCurrent = t.OrigemCurrent;
    Janela([&](TnFrmPowerParam &frm, TnDMPowerParam &) {
        EXPECT_EQ(Texto(frm, "pCodigoConta"), S("20"));
        EXPECT_FALSE(frm.Editor(S("pValorConta"))->isEnabled());
        QTableView *grade = frm.Grade(S("grdRateio"))->Tabela();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Insert);
        ASSERT_EQ(grade->model()->rowCount(), 1);
        EXPECT_EQ(grade->model()->index(0, 3).data().toString(), S("300,00")); // all of the line to begin with
        const auto digitar = [&](int linha, int coluna, const char *texto) {
            KalvoTeste::DigitarCelula(grade, linha, coluna, S(texto));
        };
        digitar(0, 0, "101");
        ASSERT_EQ(t.OrigemCurrent->CentroCusto.size(), 1u);
        EXPECT_EQ(grade->model()->index(0, 1).data().toString(), S("Centro 101"));
        digitar(0, 3, "100,00");
        EXPECT_EQ(grade->model()->index(0, 2).data().toString(), S("33,33"));
        // The last share taken short of the line's value: the next one is there to be typed (Ins adds no other).
        EXPECT_EQ(grade->model()->rowCount(), 2);

        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Insert);
        EXPECT_EQ(grade->model()->rowCount(), 2);
        EXPECT_EQ(grade->model()->index(1, 3).data().toString(), S("200,00")); // what is left
        digitar(1, 0, "100");
        EXPECT_EQ(UltimaMensagem(), TFprMensagens::CentroCustoAnalitica());
        digitar(1, 0, "101");
        EXPECT_EQ(UltimaMensagem(), TFprMensagens::CentroCustoJaCadastrado());
        digitar(1, 0, "102");
        ASSERT_EQ(t.OrigemCurrent->CentroCusto.size(), 2u);
        EXPECT_EQ(Texto(frm, "pTotal"), S("300,00"));
        // One cent above the line is refused; the share keeps its value.
        digitar(1, 3, "200,01");
        EXPECT_EQ(UltimaMensagem(), TFprMensagens::RateioMaiorLimite());
        EXPECT_EQ(t.OrigemCurrent->CentroCusto[1].ValorCentroCusto, D("200"));
        Foto(frm, "transacao-rateio.png");

        // Del removes a share after the question.
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, 0));
        Dialogs().Responder(S("Sim"));
        QTest::keyClick(grade, Qt::Key_Delete);
        EXPECT_EQ(t.OrigemCurrent->CentroCusto.size(), 1u);
        EXPECT_EQ(Texto(frm, "pTotal"), S("200,00"));
    });
    AbrirRateioCentroCusto(1);
    ASSERT_EQ(t.Origem[0]->CentroCusto.size(), 1u);
    EXPECT_EQ(t.Origem[0]->CentroCusto[0].CodigoCentroCusto, 102);
}

// An own cheque of a payment from a bank account: the bank account comes from the account and is locked; with
// "Validar Total Conta" the window comes back until the cheques make the line's value.
TEST_F(DbFprDPTransacaoChequeTest, AnOwnChequeTakesTheAccountsBankAccountAndMustMakeTheLinesValue)
{
    Conta(13, "1.3", 2, 4, "Banco");
    Sql("update FPRCONTA set CODIGOPESSOACONTA = 1, CODIGOCONTABANC = 1 where CODIGOCONTA = 13");
    Sql("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, TIPOCONTA, CODIGOAGENCIABANC, NRCONTABANC, "
        "DGCONTABANC, PADRAO) values (1, 1, 1, 7, '5555', '1', 0)");
    TTransacao &t = Nova(2, 21, 13, "150.00");
    t.SetValorConta(*t.DestinoCurrent, D("150"));
    int vezes = 0;
    Janela([&](TnFrmPowerParam &frm, TnDMPowerParam &) {
        ++vezes;
        EXPECT_FALSE(Visivel(frm, "pCodigoCliente"));
        EXPECT_FALSE(Visivel(frm, "pCodigoAgenciaBanc"));
        ASSERT_TRUE(Visivel(frm, "pCodigoConta"));
        EXPECT_FALSE(frm.Editor(S("pCodigoConta"))->isEnabled());
        EXPECT_EQ(Texto(frm, "pCodigoConta"), S("1"));
        Digitar(frm, "pNumeroChequeFpr", vezes == 1 ? S("100") : S("101"));
        Digitar(frm, "pValor", vezes == 1 ? S("100,00") : S("50,00"));
        Executar(frm);
    });
    AbrirCheques(2, t.DestinoCurrent->TipoMovimento, 0, Dia(10), Dia(10), 1);
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(UltimaMensagem(), TFprMensagens::TotalChequesDifereConta()); // told on the first closing
    ASSERT_EQ(t.DestinoCurrent->Cheques.size(), 2u);
    const TnCheque &c = t.DestinoCurrent->Cheques[0];
    EXPECT_EQ(c.TipoCheque, 1);
    EXPECT_EQ(c.StatusCheque, int(scEmitido));
    EXPECT_EQ(c.CodigoBanco, 341);
    EXPECT_EQ(c.NrContaBanc, S("5555"));
    EXPECT_EQ(c.CodigoContaBanc, 1);
    ASSERT_TRUE(t.Salvar()) << t.TextoMensagens().toStdString();
    EXPECT_EQ(Contar("FPRCHEQUE", "TIPOCHEQUE = 1 and STATUSCHEQUE = 6 and CODIGOCONTABANC = 1"), 2);
}

// The editor opens both dialogs on the line under the cursor by their keys, and saves what they gave the lines.
TEST_F(DbFprDPTransacaoChequeTest, TheEditorOpensTheDialogsOfTheCurrentLineByTheirKeys)
{
    Sql("insert into FPRCONTARATEIOAUTOR (CODIGOCONTA) values (3)");
    std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
    ASSERT_TRUE(e);
    TnFrmPowerParam frm(*e);
    ASSERT_NO_FATAL_FAILURE(NovoRecebimento(*e, frm));
    QTableView *to = frm.Grade(S("grdOrigem"))->Tabela();
    QTableView *td = frm.Grade(S("grdDestino"))->Tabela();
    ReceitaParaCheques(to, td);
    EXPECT_FALSE(frm.BotaoProcesso(S("btnRateioCentroCusto"))->isEnabled()); // a cheque account has no split
    ASSERT_TRUE(frm.BotaoProcesso(S("btnCheques"))->isEnabled());

    TTransacao &t = TTransacao::GetInstance();
    int janelas = 0;
    Janela([&](TnFrmPowerParam &dlg, TnDMPowerParam &) {
        ++janelas;
        Digitar(dlg, "pCodigoCliente", S("500"));
        Digitar(dlg, "pCodigoAgenciaBanc", S("7"));
        Digitar(dlg, "pNumeroConta", S("12345"));
        Digitar(dlg, "pNumeroChequeFpr", S("9001"));
        Digitar(dlg, "pValor", S("300,00"));
        Executar(dlg);
    });
    td->setFocus();
    QTest::keyClick(td, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(janelas, 1);
    ASSERT_EQ(t.Destino[0]->Cheques.size(), 1u);
    EXPECT_EQ(td->model()->index(0, 2).data().toString(), S("300,00"));

    Janela([&](TnFrmPowerParam &dlg, TnDMPowerParam &) {
        ++janelas;
        QTableView *grade = dlg.Grade(S("grdRateio"))->Tabela();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Insert);
        KalvoTeste::DigitarCelula(grade, 0, 0, S("101"));
    });
    QApplication::setActiveWindow(&frm); // back from the dialog
    to->setFocus();
    to->setCurrentIndex(to->model()->index(0, 0));
    ASSERT_TRUE(frm.BotaoProcesso(S("btnRateioCentroCusto"))->isEnabled());
    QTest::keyClick(to, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(janelas, 2) << UltimaMensagem().toStdString();
    ASSERT_EQ(t.Origem[0]->CentroCusto.size(), 1u);

    frm.BotaoGravar()->click();
    EXPECT_TRUE(frm.LinhasMensagens().contains(TFprMensagens::TransacaoGravada(1)))
        << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(Contar("FPRCHEQUE", "NUMEROCHEQUE = '9001'"), 1);
    EXPECT_EQ(Contar("FPRCAIXACUSTO", "CODIGOCENTROCUSTO = 101"), 1);
    Foto(frm, "transacao-cheque-rateio.png");
}

// Out of test mode, a value typed into a row whose account can be apportioned opens the apportionment at once;
// a row of an account without apportionment does not.
TEST_F(DbFprDPTransacaoChequeTest, AValueTypedOnAnApportionedAccountOpensItsSharesByItself)
{
    Sql("insert into FPRCONTARATEIOAUTOR (CODIGOCONTA) values (3)");
    std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
    ASSERT_TRUE(e);
    TnFrmPowerParam frm(*e);
    ASSERT_NO_FATAL_FAILURE(NovoRecebimento(*e, frm));
    int janelas = 0;
    Janela([&](TnFrmPowerParam &dlg, TnDMPowerParam &dp) {
        // Enter on the origin value gives its detail first.
        if (dp.ClassName() == S("TnFprDPTransacaoDetalhamento"))
            return;
        ++janelas;
        EXPECT_EQ(dp.ClassName(), S("TnFprDPTransacaoRateioCentroCusto"));
        EXPECT_NE(dlg.Grade(S("grdRateio")), nullptr);
    });
    // The origin line's detail, given on its Enter, and the cheques the cheque account asks for when it is typed
    // are closed at once.
    TnExibirModal mostrar = nSetExibirModal(nullptr);
    nSetExibirModal([mostrar](TnComponent &obj, int largura, int altura) {
        return obj.ClassName() != S("TnFprDPTransacaoDetalhamento") && obj.ClassName() != S("TnFprDPTransacaoCheque") &&
               mostrar(obj, largura, altura);
    });
    const bool modoTeste = ModoTeste();
    SetModoTeste(false);
    const auto volta = qScopeGuard([modoTeste] { SetModoTeste(modoTeste); });
    QTableView *to = frm.Grade(S("grdOrigem"))->Tabela();
    QTableView *td = frm.Grade(S("grdDestino"))->Tabela();
    to->setFocus();
    QTest::keyClick(to, Qt::Key_Insert);
    KalvoTeste::DigitarCelula(to, 0, 0, S("20"), false);
    KalvoTeste::DigitarCelula(to, 0, ColunaValor(to), S("300"), false);
    EXPECT_EQ(janelas, 1);
    QApplication::setActiveWindow(&frm); // back from the dialog
    td->setFocus();
    QTest::keyClick(td, Qt::Key_Insert);
    KalvoTeste::DigitarCelula(td, 0, 0, S("12"), false);
    KalvoTeste::DigitarCelula(td, 0, 2, S("300"), false);
    EXPECT_EQ(janelas, 1) << "a cheque account is not apportioned";
}

} // namespace
