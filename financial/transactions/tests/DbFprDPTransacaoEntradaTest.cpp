// A new entry in the transaction editor's window: the titles open at once when there are titles to settle, a
// receipt of a client with a contract is proposed the contract's cash account (drawn grey until another account is
// typed), and the cursor waits on the account the person types next.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QBrush>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

namespace
{

class DbFprDPTransacaoEntradaTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar(
            {.Contas = {kCaixa, {11, "1.2", 2, 1, "Caixa Loja"}, {12, "1.9", 1, 0, "Disponível"}, kReceita, kDespesa}});
    }
    // An open receivable instalment of `pessoa` for 80,00.
    static void Receber(int cab, int pessoa)
    {
        Sql("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
            "CODIGOCONTA, ORIGEMREC, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, ?, ?, ?, "
            "20, 1, 0, 1, ?, 80)",
            {cab, pessoa, QDate(2026, 3, 1), QDate(2026, 3, 10)});
        Sql("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC, "
            "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA, SITUACAOREC, "
            "ORIGEMREC) values (1, ?, ?, ?, 1, ?, ?, 80, 80, 80, 20, 1, 1)",
            {cab, cab, pessoa, QDate(2026, 3, 1), QDate(2026, 3, 10)});
    }
    // The client's contract with office 1, its payments going to cash account 4 (on chart account `conta`).
    static void Contrato(int cliente, int conta)
    {
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (4, 'Caixa', ?)",
            {conta});
        Sql("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA) values (1, ?, 4)", {cliente});
    }
    static int Coluna(const QTableView *t, const char *caption)
    {
        for (int c = 0; c < t->model()->columnCount(); ++c)
            if (t->model()->headerData(c, Qt::Horizontal).toString() == S(caption))
                return c;
        return -1;
    }
    static void Assentar()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

// The run of a new entry from the window: which windows open, what the destination is proposed and where the cursor
// waits. Without windows (the command line) the entry is left empty.
TEST_F(DbFprDPTransacaoEntradaTest, ANewEntryOpensTheTitlesAndProposesTheContractsCashAccount)
{
    Pessoa(5, "Cliente Cinco");
    Pessoa(6, "Cliente Seis");
    Receber(1, 5);
    Receber(2, 6);
    Contrato(5, 10);
    const struct {
        const char *caso;
        int tipo;
        int pessoa;   // pCodigoPessoaFin
        bool janelas; // a presenter shows windows
        QStringList abertas;
        int origens, destinos;
        const char *grade; // where the cursor waits, on the account
        int contaDestino;  // the destination's account (0: none)
    } casos[] = {
        {"client with a contract", 1, 5, true, {S("TnFprDPTransacaoTitulo")}, 1, 1, "grdDestino", 10},
        {"client without one", 1, 6, true, {S("TnFprDPTransacaoTitulo")}, 1, 1, "grdDestino", 0},
        {"payment with nothing to pay", 2, 0, true, {}, 1, 0, "grdOrigem", 0},
        {"command line", 1, 5, false, {}, 0, 0, nullptr, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList abertas;
        const TnExibirModal antes =
            nSetExibirModal(!c.janelas ? TnExibirModal() : [&abertas](TnComponent &obj, int, int) {
                abertas << obj.ClassName();
                auto *dp = qobject_cast<TnDMPowerParam *>(&obj);
                if (!dp)
                    return false;
                // The client's title is chosen with Enter; the dialog is left with Esc.
                TnFrmPowerParam dlg(*dp);
                KalvoTeste::Mostrar(dlg);
                QTableView *tv = dlg.Grade(S("grdTitulos"))->Tabela();
                EXPECT_EQ(tv->model()->rowCount(), 1);
                tv->setFocus();
                tv->setCurrentIndex(tv->model()->index(0, 1));
                QTest::keyClick(tv, Qt::Key_Return);
                dlg.reject();
                return true;
            });
        const auto volta = qScopeGuard([&antes] { nSetExibirModal(antes); });
        std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
        ASSERT_TRUE(e);
        e->Configurar();
        TnFrmPowerParam frm(*e);
        KalvoTeste::Mostrar(frm);
        e->Param(S("pCodigoEscrit")).SetAsInteger(1);
        e->Param(S("pTipoOper")).SetAsInteger(c.tipo);
        e->Param(S("pDataOper")).SetAsDate(QDate(2026, 3, 10));
        if (c.pessoa > 0)
            e->Param(S("pCodigoPessoaFin")).SetAsInteger(c.pessoa);
        ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
        // The titles dialog closed: the editor is the active window again.
        frm.activateWindow();
        QApplication::setActiveWindow(&frm);
        Assentar();
        EXPECT_EQ(abertas, c.abertas);
        QTableView *to = frm.Grade(S("grdOrigem"))->Tabela();
        QTableView *td = frm.Grade(S("grdDestino"))->Tabela();
        ASSERT_EQ(to->model()->rowCount(), c.origens);
        ASSERT_EQ(td->model()->rowCount(), c.destinos);
        if (c.grade) {
            QTableView *foco = frm.Grade(S(c.grade))->Tabela();
            EXPECT_TRUE(foco->hasFocus());
            EXPECT_EQ(foco->currentIndex().row(), foco->model()->rowCount() - 1);
            EXPECT_EQ(foco->currentIndex().column(), Coluna(foco, "Conta"));
        }
        if (c.destinos > 0) {
            const QString conta = td->model()->index(0, Coluna(td, "Conta")).data().toString();
            EXPECT_EQ(conta, c.contaDestino > 0 ? QString::number(c.contaDestino) : QString());
            TnClientDataSet *cds = frm.Grade(S("grdDestino"))->Def().DataSet;
            cds->First();
            EXPECT_EQ(cds->FieldByName(S("ContaSugerida"))->AsInteger(), c.contaDestino > 0 ? 1 : 0);
        }
        // Nothing typed yet: the entry has nothing to save beyond the title chosen.
        EXPECT_EQ(TTransacao::GetInstance().TemAlteracao, c.tipo == 1 && c.janelas);
    }
}

// The proposed cash account comes with the value that balances the receipt and stays proposed while the person keeps
// it, written grey (Enter on the value saves the receipt on it); another account typed over it is the person's own.
TEST_F(DbFprDPTransacaoEntradaTest, TheProposedCashAccountIsTakenWithEnterOrReplaced)
{
    Pessoa(5, "Cliente Cinco");
    Contrato(5, 10);
    for (const bool trocar : {false, true}) {
        SCOPED_TRACE(trocar ? "replaced" : "taken");
        // One open title each time (the first receipt settles the first).
        Receber(trocar ? 2 : 1, 5);
        const TnExibirModal antes = nSetExibirModal([](TnComponent &obj, int, int) {
            auto *dp = qobject_cast<TnDMPowerParam *>(&obj);
            if (!dp || obj.ClassName() != S("TnFprDPTransacaoTitulo"))
                return false;
            TnFrmPowerParam dlg(*dp);
            KalvoTeste::Mostrar(dlg);
            QTableView *tv = dlg.Grade(S("grdTitulos"))->Tabela();
            tv->setFocus();
            if (tv->model()->rowCount() > 0) {
                tv->setCurrentIndex(tv->model()->index(0, 1));
                QTest::keyClick(tv, Qt::Key_Return);
            }
            dlg.reject();
            return true;
        });
        const auto volta = qScopeGuard([&antes] { nSetExibirModal(antes); });
        std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
        ASSERT_TRUE(e);
        e->Configurar();
        // The editor's own window, as the menu and the work area open it.
        const std::unique_ptr<TnFrmPowerParam> janela(nCriarJanelaProcesso(*e));
        ASSERT_TRUE(janela);
        TnFrmPowerParam &frm = *janela;
        KalvoTeste::Mostrar(frm);
        e->Param(S("pCodigoEscrit")).SetAsInteger(1);
        e->Param(S("pTipoOper")).SetAsInteger(1);
        e->Param(S("pDataOper")).SetAsDate(QDate(2026, 3, 10));
        e->Param(S("pCodigoPessoaFin")).SetAsInteger(5);
        ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
        // The titles dialog closed: the editor is the active window again.
        frm.activateWindow();
        QApplication::setActiveWindow(&frm);
        Assentar();
        QTableView *td = frm.Grade(S("grdDestino"))->Tabela();
        TnClientDataSet *cds = frm.Grade(S("grdDestino"))->Def().DataSet;
        ASSERT_EQ(td->model()->rowCount(), 1);
        EXPECT_EQ(td->model()->index(0, Coluna(td, "Valor")).data().toString(), S("80,00"));
        if (trocar)
            KalvoTeste::DigitarCelula(td, 0, Coluna(td, "Conta"), S("11"));
        else
            td->setCurrentIndex(td->model()->index(0, Coluna(td, "Valor")));
        Assentar();
        EXPECT_EQ(td->model()->index(0, Coluna(td, "Valor")).data().toString(), S("80,00"));
        EXPECT_EQ(td->currentIndex().column(), Coluna(td, "Valor"));
        cds->First();
        EXPECT_EQ(cds->FieldByName(S("ContaSugerida"))->AsInteger(), trocar ? 0 : 1);
        // Proposed: written grey; the person's own account in the grid's colour.
        const QVariant cor = td->model()->index(0, Coluna(td, "Conta")).data(Qt::ForegroundRole);
        if (trocar)
            EXPECT_FALSE(cor.isValid());
        else
            EXPECT_EQ(cor.value<QBrush>().color(), QColor(81, 81, 81));
        QTest::keyClick(td, Qt::Key_Return);
        Assentar();
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString()), trocar ? 2 : 1);
        EXPECT_EQ(
            nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTOCX"), QString(), S("CODIGOCONTA = ?"), {trocar ? 11 : 10}), 1);
    }
}

} // namespace
