// The transaction editor's lookup list on a database: what the chart, cost-centre, restriction and instalment
// modules post or delete reaches an editor that is open (its grids and its dialogs), and without an editor the
// modules make no list.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/ListaCds.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <tuple>

namespace
{

class DbFprListaCdsTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo, kCaixa, kReceitas, kReceita, {4, "4", 1, 0, "Despesas"}, kDespesa},
                  .Pessoas = {{7, "Fornecedor"}},
                  .Isolar = true});
    }
    void TearDown() override
    {
        TListaCds::Destruir();
        KalvoFinanceiroTest::TearDown();
    }
    // Every modal window of class `classe` shown through `tarefa` in a real window; any other is closed at once.
    static void Janela(const char *classe, std::function<void(TnFrmPowerParam &, TnDMPowerParam &)> tarefa)
    {
        const QString nome = S(classe);
        nSetExibirModal([nome, tarefa](TnComponent &obj, int, int) {
            auto *processo = qobject_cast<TnDMPowerParam *>(&obj);
            if (!processo || obj.ClassName() != nome)
                return false;
            TnFrmPowerParam frm(*processo);
            KalvoTeste::Mostrar(frm);
            tarefa(frm, *processo);
            return false;
        });
    }
    static int Coluna(const QTableView *t, const char *caption)
    {
        for (int c = 0; c < t->model()->columnCount(); ++c)
            if (t->model()->headerData(c, Qt::Horizontal).toString() == S(caption))
                return c;
        return -1;
    }
    // A new origin row of the editor's grid with `conta` typed into it; answers the description it shows.
    static QString DigitarConta(QTableView *to, const QString &conta)
    {
        to->setFocus();
        // A new entry's origin line waits on its account; after it each account gets a line of its own.
        const int ultima = to->model()->rowCount() - 1;
        if (ultima < 0 || !to->model()->index(ultima, 0).data().toString().isEmpty())
            QTest::keyClick(to, Qt::Key_Insert);
        const int linha = to->model()->rowCount() - 1;
        KalvoTeste::DigitarCelula(to, linha, 0, conta, false);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return to->model()->index(linha, Coluna(to, "Descrição da Conta")).data().toString();
    }
    // Office 1's financial configuration with what its module requires (no cost centres).
    static void ConfiguracaoCompleta()
    {
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Histórico')");
        Sql("update FPRCFGFINANCEIRO set DATAINICIOUTILFPR = ?, CONTABILIZA = 0, UTILCENTROCUSTO = '0', "
            "UTILCENTROCUSTOCTB = '0', CONTAMULTADEB = 21, CONTAJUROSDEB = 21, CONTADESCONTODEB = 21, "
            "CONTATARIFADEB = 21, CODIGOHISTMULTADEB = 1, CODIGOHISTJURODEB = 1, CODIGOHISTDESCONTODEB = 1, "
            "CODIGOHISTTARIFADEB = 1, CODIGOHISTDEB = 1, CODIGOHISTCONTDEB = 1, CODIGOHISTMOVIMENTACAO = 1, "
            "CODIGOHISTMVTOCONTRP = 1 where CODIGOESCRIT = 1",
            {QDate(2026, 1, 1)});
    }
    // The chart's module: account `codigo` renamed.
    static void RenomearConta(int codigo, const char *descricao)
    {
        auto plano = Abrir("TnFprDMFPRCONTA");
        ASSERT_TRUE(plano && plano->nClientDataSet()->Locate(S("CODIGOCONTA"), codigo));
        plano->nClientDataSet()->Edit();
        plano->Campo(S("DESCRCONTA"))->SetAsString(S(descricao));
        plano->nClientDataSet()->Post();
    }
};

// With the editor open, an account renamed and one added in the chart's module show in the lines typed next; the
// list goes with the editor.
TEST_F(DbFprListaCdsTest, TheEditorsAccountLookupFollowsTheChartsModule)
{
    auto e = EditorTransacao();
    ASSERT_TRUE(e);
    {
        TnFrmPowerParam frm(*e);
        ASSERT_NO_FATAL_FAILURE(AbrirNovaTransacao(*e, frm, 1));
        ASSERT_TRUE(TListaCds::ExisteObjeto());
        QTableView *to = frm.Grade(S("grdOrigem"))->Tabela();
        EXPECT_EQ(DigitarConta(to, S("20")), S("Receita"));

        ASSERT_NO_FATAL_FAILURE(RenomearConta(20, "Receita de serviços"));
        EXPECT_EQ(DigitarConta(to, S("20")), S("Receita de serviços"));
        auto plano = Abrir("TnFprDMFPRCONTA");
        ASSERT_TRUE(plano);
        plano->nClientDataSet()->Append();
        plano->Campo(S("TIPOCONTA"))->SetAsInteger(2);
        plano->Campo(S("CLASSIFCONTA"))->SetAsString(S("3.2"));
        plano->Campo(S("DESCRCONTA"))->SetAsString(S("Outras receitas"));
        plano->Campo(S("NATURSALDO"))->SetAsInteger(1);
        plano->Campo(S("MODALIDADECONTA"))->SetAsInteger(0);
        plano->nClientDataSet()->Post();
        const int nova = plano->Campo(S("CODIGOCONTA"))->AsInteger();
        ASSERT_GT(nova, 0);

        EXPECT_EQ(DigitarConta(to, QString::number(nova)), S("Outras receitas"));
        ASSERT_EQ(TTransacao::GetInstance().Origem.size(), 3u);
        EXPECT_EQ(TTransacao::GetInstance().Origem[1]->DescrConta, S("Receita de serviços"));
    }
    e.reset();
    EXPECT_FALSE(TListaCds::ExisteObjeto());
}

// Cost centres deleted in their module, and the restriction of an account deleted in its own, reach the
// apportionment dialog of a line: the centres it offers and the ones it takes.
TEST_F(DbFprListaCdsTest, DeletedCostCentresAndRestrictionsReachTheApportionmentDialog)
{
    EstruturaCentros("9.9.99");
    Centro(100, "1", 1);
    Centro(101, "1.1", 2);
    Centro(102, "1.2", 2);
    Centro(200, "2", 2);
    Sql("insert into FPRCONTARATEIOAUTOR (CODIGOCONTA) values (3)");
    Sql("insert into FPRCONTARATEIORESTR (CODIGOCONTA, CODIGOCENTROCUSTO) values (20, 100)");
    auto e = EditorTransacao();
    ASSERT_TRUE(e);
    TnFrmPowerParam frm(*e);
    ASSERT_NO_FATAL_FAILURE(AbrirNovaTransacao(*e, frm, 1));
    QTableView *to = frm.Grade(S("grdOrigem"))->Tabela();
    ASSERT_EQ(DigitarConta(to, S("20")), S("Receita"));
    KalvoTeste::DigitarCelula(to, 0, Coluna(to, "Valor"), S("300"), false);

    // The apportionment of the line opened from the editor, `centro` typed on a new share: what it says ("" when
    // the share is taken).
    const auto ratear = [&](const char *centro) {
        QString mensagem;
        int janelas = 0;
        Janela("TnFprDPTransacaoRateioCentroCusto", [&](TnFrmPowerParam &dlg, TnDMPowerParam &) {
            ++janelas;
            QTableView *grade = dlg.Grade(S("grdRateio"))->Tabela();
            grade->setFocus();
            QTest::keyClick(grade, Qt::Key_Insert);
            const qsizetype antes = Dialogs().Chamadas().size();
            KalvoTeste::DigitarCelula(grade, 0, 0, S(centro));
            if (Dialogs().Chamadas().size() > antes)
                mensagem = Dialogs().Chamadas().last().texto;
        });
        QApplication::setActiveWindow(&frm);
        to->setFocus();
        to->setCurrentIndex(to->model()->index(0, 0));
        QTest::keyClick(to, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(janelas, 1) << centro;
        TTransacao::GetInstance().Origem.at(0)->CentroCusto.clear();
        return mensagem;
    };
    // The account is restricted to the centres below 100.
    EXPECT_EQ(ratear("102"), QString());
    EXPECT_EQ(ratear("200"), TFprMensagens::CentroCustoNaoPermitido());

    auto centros = Abrir("TnFprDMFPRCENTROCUSTO");
    ASSERT_TRUE(centros && centros->nClientDataSet()->Locate(S("CODIGOCENTROCUSTO"), 102));
    centros->nClientDataSet()->Delete();
    ASSERT_EQ(Contar("FPRCENTROCUSTO", "CODIGOCENTROCUSTO = 102"), 0);
    EXPECT_EQ(ratear("102"), TFprMensagens::CodigoCentroCustoNaoLocalizado());

    // Without its restriction the account takes every cost centre.
    auto restricoes = Abrir("TnFprDMFPRCONTARATEIORESTR");
    ASSERT_TRUE(restricoes &&
                restricoes->nClientDataSet()->Locate(S("CODIGOCONTA;CODIGOCENTROCUSTO"), QVariantList{20, 100}));
    restricoes->nClientDataSet()->Delete();
    EXPECT_EQ(ratear("200"), QString());
}

// The office's financial configuration changed in its module reaches the open editor: once the office apportions
// over cost centres, a line on an account with a fixed split takes its shares.
TEST_F(DbFprListaCdsTest, TheConfigurationChangedInItsModuleReachesTheOpenEditor)
{
    ConfiguracaoCompleta();
    EstruturaCentros("9.9.99");
    Centro(100, "1", 1);
    Centro(101, "1.1", 2);
    Sql("insert into FPRCONTACUSTO (CODIGOCONTA, CODIGOCENTROCUSTO, PERCENTUALCC) values (20, 101, 100)");
    auto e = EditorTransacao();
    ASSERT_TRUE(e);
    TnFrmPowerParam frm(*e);
    ASSERT_NO_FATAL_FAILURE(AbrirNovaTransacao(*e, frm, 1));
    // A line of account 20 of `valor` added as the panel's lines are: the shares the line takes.
    const auto linha = [&](const char *valor) {
        int hash = 0;
        EXPECT_TRUE(QMetaObject::invokeMethod(e.get(), "AdicionarOrigem", Q_RETURN_ARG(int, hash), Q_ARG(int, 20),
                                              Q_ARG(QString, S(valor))));
        const TConta *c = TTransacao::GetInstance().GetContaOrigem(hash);
        return c ? c->CentroCusto.size() : size_t(99);
    };
    EXPECT_EQ(linha("100"), 0u);

    auto cfg = Abrir("TnFprDMFprCfgFinanceiro");
    ASSERT_TRUE(cfg && cfg->nClientDataSet()->Locate(S("CODIGOESCRIT"), 1));
    cfg->nClientDataSet()->Edit();
    cfg->Campo(S("UTILCENTROCUSTO"))->SetAsString(S("1"));
    cfg->Campo(S("INICIOUTILCENTROCUSTO"))->SetAsDate(QDate(2026, 1, 1));
    cfg->nClientDataSet()->Post();
    EXPECT_EQ(linha("50"), 1u);
}

// No editor open: the registers' modules post and delete without making a list. An editor that closed leaves
// nothing the modules would still tell, and the next editor is told again.
TEST_F(DbFprListaCdsTest, WithoutAnOpenEditorTheModulesMakeNoList)
{
    EstruturaCentros("9.9.99");
    Centro(100, "1", 1);
    PagarCab(1, 7, 1, "80.00", QDate(2026, 3, 1), QDate(2026, 3, 10));
    PagarParcela(1, 1, 7, "80.00", QDate(2026, 3, 1), QDate(2026, 3, 10));
    ConfiguracaoCompleta();
    const auto editar = [](const char *classe, const char *chave, const QVariant &valor, const char *campo,
                           const QVariant &novo) {
        auto dm = Abrir(classe);
        ASSERT_TRUE(dm && dm->nClientDataSet()->Locate(S(chave), valor)) << classe;
        dm->nClientDataSet()->Edit();
        dm->Campo(S(campo))->SetValue(novo);
        dm->nClientDataSet()->Post();
    };
    const auto registros = [&] {
        editar("TnFprDMFPRCONTA", "CODIGOCONTA", 20, "DESCRCONTA", S("Receita sem editor"));
        editar("TnFprDMFPRCENTROCUSTO", "CODIGOCENTROCUSTO", 100, "DESCRCENTROCUSTO", S("Centro sem editor"));
        editar("TnFprDMFprCfgFinanceiro", "CODIGOESCRIT", 1, "UTILCENTROCUSTO", S("0"));
        editar("TnFprDMFPRCONTAPAGAR", "CODIGOPAGAR", 1, "VALORPAG", QVariant::fromValue(Decimal(90)));
    };
    ASSERT_NO_FATAL_FAILURE(registros());
    EXPECT_FALSE(TListaCds::ExisteObjeto());
    EXPECT_EQ(Valor("FPRCONTA", "DESCRCONTA", "CODIGOCONTA = 20").toString(), S("Receita sem editor"));

    for (const char *nome : {"Primeira", "Segunda"}) {
        auto e = EditorTransacao();
        ASSERT_TRUE(e);
        ASSERT_TRUE(TListaCds::ExisteObjeto());
        ASSERT_NE(TListaCds::GetInstance().PegarConta(20), nullptr);
        ASSERT_NO_FATAL_FAILURE(RenomearConta(20, nome));
        EXPECT_EQ(TListaCds::GetInstance().PegarConta(20)->DescrConta, S(nome));
        e.reset();
        EXPECT_FALSE(TListaCds::ExisteObjeto());
        ASSERT_NO_FATAL_FAILURE(registros());
        EXPECT_FALSE(TListaCds::ExisteObjeto());
    }
}

// The titles dialog open on a payment's payables or a receipt's receivables: an instalment changed and one deleted
// in the instalments' module of that side show in its grid at once.
TEST_F(DbFprListaCdsTest, AnInstalmentPostedOrDeletedShowsInTheOpenTitlesDialog)
{
    PagarCab(1, 7, 2, "180.00", QDate(2026, 3, 1), QDate(2026, 3, 10));
    PagarParcela(1, 1, 7, "80.00", QDate(2026, 3, 1), QDate(2026, 3, 10));
    PagarParcela(1, 2, 7, "100.00", QDate(2026, 3, 1), QDate(2026, 4, 10));
    Sql("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
        "CODIGOCONTA, ORIGEMREC, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, 1, 7, ?, 20, "
        "1, 0, 2, ?, 180)",
        {QDate(2026, 3, 1), QDate(2026, 3, 10)});
    for (const auto &[codigo, valor, venc] :
         {std::tuple{1, 80, QDate(2026, 3, 10)}, std::tuple{2, 100, QDate(2026, 4, 10)}})
        Sql("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC, "
            "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA, SITUACAOREC, "
            "ORIGEMREC) values (1, 1, ?, 7, ?, ?, ?, ?, ?, ?, 20, 1, 1)",
            {codigo, codigo, QDate(2026, 3, 1), venc, valor, valor, valor});
    struct Caso {
        int tipo; // of the transaction
        const char *modulo, *chave, *valor;
    };
    for (const Caso &c : {Caso{2, "TnFprDMFPRCONTAPAGAR", "CODIGOPAGAR", "VALORPAG"},
                          Caso{1, "TnFprDMFprContaReceber", "CODIGORECEBER", "VALORREC"}}) {
        SCOPED_TRACE(c.modulo);
        auto e = EditorTransacao();
        ASSERT_TRUE(e);
        TnFrmPowerParam frm(*e);
        // The titles the new entry opens with are closed (Esc); the test opens them again below.
        nSetExibirModal([](TnComponent &, int, int) { return false; });
        ASSERT_NO_FATAL_FAILURE(AbrirNovaTransacao(*e, frm, c.tipo));
        int janelas = 0;
        QStringList vistos;
        Janela("TnFprDPTransacaoTitulo", [&](TnFrmPowerParam &dlg, TnDMPowerParam &) {
            ++janelas;
            QTableView *tv = dlg.Grade(S("grdTitulos"))->Tabela();
            const int saldo = Coluna(tv, "Saldo");
            const auto grade = [&] {
                QStringList linhas;
                for (int r = 0; r < tv->model()->rowCount(); ++r)
                    linhas << tv->model()->index(r, 1).data().toString() + S(" ") +
                                  tv->model()->index(r, saldo).data().toString();
                return linhas.join(S("; "));
            };
            vistos << grade();
            auto parcelas = Abrir(c.modulo);
            ASSERT_TRUE(parcelas && parcelas->nClientDataSet()->Locate(S(c.chave), 1));
            parcelas->nClientDataSet()->Edit();
            parcelas->Campo(S(c.valor))->SetAsDecimal(Decimal(150));
            parcelas->nClientDataSet()->Post();
            vistos << grade();
            ASSERT_TRUE(parcelas->nClientDataSet()->Locate(S(c.chave), 2));
            parcelas->nClientDataSet()->Delete();
            vistos << grade();
        });
        QPushButton *titulos = frm.BotaoProcesso(S("btnTitulos"));
        ASSERT_TRUE(titulos && titulos->isEnabled());
        titulos->click();
        ASSERT_EQ(janelas, 1);
        EXPECT_EQ(vistos, (QStringList{S("1 80,00; 2 100,00"), S("1 150,00; 2 100,00"), S("1 150,00")}));
    }
    EXPECT_EQ(Contar("FPRCONTAPAGAR"), 1);
    EXPECT_EQ(Contar("FPRCONTARECEBER"), 1);
}

} // namespace
