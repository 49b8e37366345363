// Collective receipt: generated invoices' receivables received by hand and collectively; the collective receipts
// wait unbooked for the adjustment utility, which books them in the financial transactions and balances; what is
// listed, the marks, and a refusal that writes nothing.
#include "billing/model/KalvoMensagens.h"
#include "billing/processes/tests/DbServicoVariavelApoio.h"
#include "framework/modules/DMClientDataSet.h"
#include "tests/support/TestMain.h"

#include <QMetaObject>

namespace
{

using namespace KalvoServicoVariavelTeste;

// Drives the collective receipt process against a test database with two open receivables, A1 of
// 1000.00 and A2 of 333.33, which SetUp obtains by running the invoice generation. A test fills
// the parameters with Painel, starts the process, saves, and then compares the stored receipts,
// the title statuses and the financial tables with literal values. Executar leaves the process
// object in FFerramenta of the base class, and the grid, key and save helpers act on that object,
// so they need an Executar before them. The run by name in RunsWithoutAWindow does not use
// FFerramenta and is judged by its exit code, conclusion and stored rows.
class DbRecebimentoColetTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        // A fatal failure or a skip inside the base SetUp ends only that function, so it is tested
        // here before the inserts below reach for a database that may not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        qputenv("KALVO_DATA_DIR", TempPath().toUtf8()); // the adjustment utility's log
        Cfg("INTEGRARRCTOCAIXA", S("1"));
        // These four codes must exist in FPRCONTA, filled below: 320 takes interest, 321 fines,
        // 322 discounts and 323 bank fees. The receipt entered by hand in the first test carries
        // the same codes.
        Cfg("CODIGOCAIXAPLANORCTOJURO", 320);
        Cfg("CODIGOCAIXAPLANORCTOMULTA", 321);
        Cfg("CODIGOCAIXAPLANORCTODCTO", 322);
        Cfg("CODIGOCAIXAPLANORCTOTARIFA", 323);
        Exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO3, TIPOGRUPO4) values ('1', 1, 3, 3)");
        // Account 7 is the one the tests pass as pCodigoCaixaPlano and pCodigoContaOrigemPadrao;
        // 310 is the bank's own account.
        for (const auto &[codigo, classif] :
             {std::pair{7, "3.1.1"}, std::pair{310, "1.1.1"}, std::pair{320, "3.2.1"}, std::pair{321, "3.2.2"},
              std::pair{322, "4.1.1"}, std::pair{323, "4.1.2"}})
            Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (?, 2, ?, 'Conta')",
                 {codigo, S(classif)});
        // Cash account 1 points to plan account 310. Receipts name the cash account, but the
        // booked amounts are looked up by CODIGOCONTA = 310.
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'Banco', 310)");
        Cliente(100, "Cem");
        Cliente(101, "Cento e um");
        // The two fixed services become the values of A1 and A2; the rests and sums expected in
        // the tests are worked out from 1000.00 and 333.33.
        Fixo(100, 10, "1000.00");
        Fixo(101, 10, "333.33");
        // Two invoices, A1 and A2, each with its receivable due on 25/03/2024.
        const TnResultadoExecucao r = Rodar();
        // A fatal assertion in SetUp keeps the test body from running, so no test works on missing
        // receivables.
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(S("|")).toStdString();
        ASSERT_EQ(Qtd("CONTARECEBER"), 2);
    }
    void TearDown() override
    {
        // qputenv in SetUp changes the environment of the whole process, so the folder is put back
        // here for the tests that follow. GoogleTest also calls TearDown when SetUp failed or
        // skipped.
        RestaurarPastaDadosDaExecucao();
        DbServicoVariavelBase::TearDown();
    }
    std::map<QString, QString> Painel(const std::map<QString, QString> &mais = {}) const
    {
        // The default range covers all of March 2024, so both titles due on 25/03 fall inside it.
        // No receipt date is given: the process then uses the due date of the title, and a test
        // that wants another date adds pRecebimento.
        std::map<QString, QString> p{{S("pDataInicialVcto"), S("2024-03-01")},
                                     {S("pDataFinalVcto"), S("2024-03-31")},
                                     {S("pCodigoEscrit"), S("1")},
                                     {S("pCodigoContaCaixa"), S("1")},
                                     {S("pCodigoCaixaPlano"), S("7")},
                                     {S("pObservacao"), S("Lote março")}};
        // Assignment through the index replaces a default of the same key, which std::map::insert
        // would keep. For example, passing pDataFinalVcto as 2024-03-25 takes the place of
        // 2024-03-31.
        for (const auto &[k, v] : mais)
            p[k] = v;
        return p;
    }
    // The grid as "document value dd/MM mark".
    QStringList Linhas() const
    {
        QStringList r;
        TnClientDataSet &g = Grade();
        // The walk leaves the grid's cursor past the last row, so code that acts on a row must
        // position it first, as Tecla does.
        for (g.First(); !g.Eof(); g.Next())
            r << S("%1 %2 %3 %4")
                     .arg(g.FieldByName(S("NumeroDcto"))->AsString())
                     .arg(g.FieldByName(S("Valor"))->AsDecimal().ToString(2))
                     .arg(g.FieldByName(S("DataVcto"))->AsDate().toString(S("dd/MM")))
                     .arg(g.FieldByName(S("BaixarTxt"))->AsString());
        return r;
    }
    // Receipts as "document/seq value date origin".
    static QStringList Recebimentos()
    {
        QStringList r;
        // The order makes the list comparable position by position, and the indexes used below
        // follow the column order of this select. ORIGEMDADO shows who wrote the receipt: 2 for
        // one posted through the data module, 4 for one saved by the collective process.
        const Nutildb::TnSQLResult ds =
            Nutildb::AbrirSQL(S("select NUMERODCTOCR, SEQCR, VALORRCTOCR, DATARCTOCR, ORIGEMDADO from CONTARECEBIDA "
                                "order by NUMERODCTOCR, SEQCR"));
        for (ds->First(); !ds->Eof(); ds->Next())
            r << S("%1/%2 %3 %4 #%5")
                     .arg(ds->Fields(0)->AsString())
                     .arg(ds->Fields(1)->AsInteger())
                     .arg(ds->Fields(2)->AsDecimal().ToString(2))
                     .arg(ds->Fields(3)->AsDate().toString(S("dd/MM")))
                     .arg(ds->Fields(4)->AsInteger());
        return r;
    }
    static int Status(const char *doc)
    {
        // The tests meet three values: 1 for a title without receipts, 2 for one received in part,
        // 3 for one settled.
        return nDMSQLDataSet::PegarValorCampo(S("CONTARECEBER"), S("STATUSCR"), S("NUMERODCTOCR = ?"), {S(doc)})
            .toInt();
    }
    static Decimal Soma(const char *sql, const QVariantList &p = {})
    {
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S(sql), p);
        r->First();
        // An SQL sum over no rows still returns one row, holding null; it is turned into a zero
        // Decimal here.
        return r->Eof() || r->Fields(0)->IsNull() ? Decimal() : r->Fields(0)->AsDecimal();
    }
    void Tecla(int linha, int tecla)
    {
        // Rows count from 1, in the order that Linhas shows.
        Grade().SetRecNo(linha);
        bool agiu = false;
        // The method is called by its name because FFerramenta is held as the base type. The
        // compiler does not check that name: if the call fails, agiu stays false and the
        // expectation below reports it.
        QMetaObject::invokeMethod(FFerramenta.get(), "nDBGridKeyDown", Q_RETURN_ARG(bool, agiu), Q_ARG(int, tecla),
                                  Q_ARG(int, 0), Q_ARG(QString, S("BaixarTxt")));
        EXPECT_TRUE(agiu);
    }
};

TEST_F(DbRecebimentoColetTest, CollectiveReceiptsWaitForTheAdjustmentThatBooksThemInTheBalances)
{
    // A1 received by hand, with fine, interest, discount and the bank's fee.
    std::unique_ptr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDMContaRecebida"));
    dm->nClientDataSetOpen();
    dm->nClientDataSet()->Append();
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    dm->Campo(S("NUMERODCTOCR"))->SetAsString(S("A1"));
    dm->Campo(S("DATARCTOCR"))->SetAsDate(D(28, 3));
    // The 995.00 received plus the 5.00 discount settle the 1000.00 of A1, hence status 3 below.
    // Fine and interest come on top and do not count towards the title.
    dm->Campo(S("VALORRCTOCR"))->SetAsDecimal(Dec("995.00"));
    dm->Campo(S("DESCONTORCTOCR"))->SetAsDecimal(Dec("5.00"));
    dm->Campo(S("MULTARCTOCR"))->SetAsDecimal(Dec("20.00"));
    dm->Campo(S("JURORCTOCR"))->SetAsDecimal(Dec("3.00"));
    dm->Campo(S("VALORTARIFA"))->SetAsDecimal(Dec("1.50"));
    dm->Campo(S("CODIGOCAIXACONTA"))->SetAsInteger(1);
    for (const auto &[coluna, plano] :
         {std::pair{"CODIGOCAIXAPLANOCRDCTO", 322}, std::pair{"CODIGOCAIXAPLANOCRMULTA", 321},
          std::pair{"CODIGOCAIXAPLANOCRJURO", 320}, std::pair{"CODIGOCAIXAPLANOTARIFA", 323}})
        dm->Campo(S(coluna))->SetAsInteger(plano);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Status("A1"), 3);

    // The collective receipt lists only what is still open: A2.
    ASSERT_TRUE(Executar("TKalvoDPRecebimentoColet", Painel()).Ok())
        << MensagensFerramenta().join(S("|")).toStdString();
    // Listed rows start marked "Sim", so saving without touching the grid receives them.
    EXPECT_EQ(Linhas(), QStringList{S("A2 333.33 25/03 Sim")});
    const TnResultadoExecucao r = Tab().Gravar({.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_TRUE(MensagensFerramenta().contains(S("5:Concluído!"))) << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_EQ(Recebimentos(), (QStringList{S("A1/1 995.00 28/03 #2"), S("A2/1 333.33 25/03 #4")}));
    EXPECT_EQ(Status("A2"), 3);
    EXPECT_TRUE(Linhas().isEmpty()); // listed again: nothing left open

    // Only A1 is a transaction so far: 995 + 20 + 3 in the bank account.
    EXPECT_EQ(Qtd("FPRACERTOCXFINCR"), 1);
    // The 1.50 fee does not lower this sum, and the discount is already outside the 995.00.
    EXPECT_EQ(Soma("select sum(VALORCAIXA) from FPRCAIXA where CODIGOCONTA = 310").ToString(2), S("1018.00"));

    // The adjustment books A2: both are transactions, and the balance holds what came in.
    const TnResultadoExecucao ajuste = Executar(
        "TKalvoDPAjustarDadosContaReceber",
        {{S("pCodigoEscrit"), S("1")}, {S("pCodigoContaOrigemPadrao"), S("7")}, {S("pDataInicial"), S("01/01/2024")}});
    // Executar has replaced the process in FFerramenta, so from here on the messages are the
    // adjustment's, and Linhas or Tab would no longer reach the collective receipt.
    ASSERT_TRUE(ajuste.Ok()) << ajuste.Mensagem.toStdString() << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_EQ(Qtd("FPRACERTOCXFINCR"), 2);
    // 1018.00 from A1 plus 333.33 from A2 gives 1351.33.
    EXPECT_EQ(Soma("select sum(VALORCAIXA) from FPRCAIXA where CODIGOCONTA = 310").ToString(2), S("1351.33"));
    EXPECT_EQ(
        Soma("select sum(VALORDEB) - sum(VALORCRED) from FPRCONTASALDO where CODIGOCONTA = 310").Abs().ToString(2),
        S("1351.33"));
}

TEST_F(DbRecebimentoColetTest, ListsTheRestOfAPartlyReceivedTitleAndReceivesOnlyTheMarkedRows)
{
    // 100 of A1 received before, through the variant processes use.
    std::unique_ptr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDMContaRecebida"));
    dm->nClientDataSetOpen();
    dm->nClientDataSet()->Append();
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    dm->Campo(S("NUMERODCTOCR"))->SetAsString(S("A1"));
    dm->Campo(S("DATARCTOCR"))->SetAsDate(D(20, 3));
    // Receiving 100.00 of 1000.00 leaves 900.00 open and puts the title at status 2.
    dm->Campo(S("VALORRCTOCR"))->SetAsDecimal(Dec("100.00"));
    dm->Campo(S("CODIGOCAIXACONTA"))->SetAsInteger(1);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Status("A1"), 2);

    ASSERT_TRUE(Executar("TKalvoDPRecebimentoColet", Painel({{S("pRecebimento"), S("2024-03-30")}})).Ok());
    // The rows show the receipt date 30/03 from pRecebimento instead of the due date 25/03. Their
    // order matters below, since the keys go to positions: row 1 is A2 and row 2 is A1.
    EXPECT_EQ(Linhas(), (QStringList{S("A2 333.33 30/03 Sim"), S("A1 900.00 30/03 Sim")}));
    Tecla(1, Qt::Key_N);
    // Return pressed twice must leave the row at "Sim", as it began, while the single N above
    // leaves row 1 at "Não".
    Tecla(2, Qt::Key_Return);
    Tecla(2, Qt::Key_Return);
    EXPECT_EQ(Linhas(), (QStringList{S("A2 333.33 30/03 Não"), S("A1 900.00 30/03 Sim")}));
    ASSERT_TRUE(Tab().Gravar({.Interativo = false}).Ok()) << MensagensFerramenta().join(S("|")).toStdString();
    // The second receipt of A1 takes sequence 2 and the remaining 900.00. A2, marked "Não", gets
    // no receipt and stays at status 1.
    EXPECT_EQ(Recebimentos(), (QStringList{S("A1/1 100.00 20/03 #2"), S("A1/2 900.00 30/03 #4")}));
    EXPECT_EQ(Status("A1"), 3);
    EXPECT_EQ(Status("A2"), 1);

    // Every row "Não": an empty save is still concluded.
    QMetaObject::invokeMethod(FFerramenta.get(), "actMarcarTodasNaoExecuteClick");
    ASSERT_TRUE(Tab().Gravar({.Interativo = false}).Ok());
    // The save lists the open titles again as its last step; the one counted here is A2.
    EXPECT_EQ(MensagensFerramenta().last(), S("4:1 contas a receber em aberto listadas."));
    EXPECT_TRUE(MensagensFerramenta().contains(S("5:Concluído!")));
    EXPECT_EQ(Recebimentos().size(), 2);
}

TEST_F(DbRecebimentoColetTest, OneRefusalWritesNothingAndSaysWhichReceivableAndWhy)
{
    // A2's receipt would be dated before its issue (15/03).
    Exec("update CONTARECEBER set DATAEMISSAOCR = ? where NUMERODCTOCR = 'A2'", {D(20, 3)});
    // The receipt date 18/03 precedes only the issue date just given to A2, 20/03, so A1 on its
    // own would be acceptable.
    ASSERT_TRUE(Executar("TKalvoDPRecebimentoColet", Painel({{S("pRecebimento"), S("2024-03-18")}})).Ok());
    EXPECT_EQ(Linhas().size(), 2);
    const TnResultadoExecucao r = Tab().Gravar({.Interativo = false});
    EXPECT_FALSE(r.Ok());
    const QString erros = MensagensFerramenta().filter(S("0:")).join(S("|"));
    EXPECT_TRUE(erros.contains(S("documento A2"))) << erros.toStdString();
    EXPECT_TRUE(erros.contains(KalvoMensagens::KalvoSRecebimentoMenorEmissao())) << erros.toStdString();
    // A1 has no receipt either: the refusal of one row undoes or prevents the whole save, and both
    // rows remain listed.
    EXPECT_TRUE(Recebimentos().isEmpty());
    for (const char *t : {"FPRACERTO", "FPRCAIXA", "FPRACERTOCXFINCR"})
        EXPECT_EQ(Qtd(t), 0) << t;
    EXPECT_EQ(Status("A1"), 1);
    EXPECT_EQ(Linhas().size(), 2);
}

TEST_F(DbRecebimentoColetTest, RunsWithoutAWindow)
{
    QStringList valores;
    // pGravar=1 makes the run save by itself, with no call to Gravar. The final due date equals
    // the titles' own, 25/03, which shows that the range includes its last day.
    for (const auto &[k, v] : Painel({{S("pGravar"), S("1")}, {S("pDataFinalVcto"), S("2024-03-25")}}))
        valores << k + S("=") + v;
    QString mensagens;
    const TnResultadoExecucao r = nExecutarProcessoPorNome(S("TKalvoDPRecebimentoColet"), valores, &mensagens);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << mensagens.toStdString();
    EXPECT_EQ(r.CodigoSaida(), 0);
    EXPECT_EQ(r.Conclusao, S("Concluído: 2 gravados."));
    EXPECT_EQ(Recebimentos(), (QStringList{S("A1/1 1000.00 25/03 #4"), S("A2/1 333.33 25/03 #4")}));
    EXPECT_EQ(Qtd("FPRACERTOCXFINCR"), 0);

    // Run again, nothing is left open to receive; a refusal writes nothing either.
    EXPECT_EQ(nExecutarProcessoPorNome(S("TKalvoDPRecebimentoColet"), valores, &mensagens).CodigoSaida(), 1);
    Exec("delete from CONTARECEBIDA");
    // Without pRecebimento the receipt would be dated 25/03, the due date, which now comes before
    // A2's issue on 28/03.
    Exec("update CONTARECEBER set DATAEMISSAOCR = ? where NUMERODCTOCR = 'A2'", {D(28, 3)});
    const TnResultadoExecucao recusado = nExecutarProcessoPorNome(S("TKalvoDPRecebimentoColet"), valores, &mensagens);
    EXPECT_EQ(recusado.CodigoSaida(), 1) << mensagens.toStdString();
    EXPECT_EQ(recusado.Conclusao, S("Nada foi gravado.")) << mensagens.toStdString();
    EXPECT_TRUE(Recebimentos().isEmpty());
}

TEST_F(DbRecebimentoColetTest, AReceivableReceivedAboveItsValueIsListedWithItsSign)
{
    // Inserted directly, not through the data module, to get 400.00 against a title of 333.33; the
    // rest is 333.33 - 400.00 = -66.67.
    Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR, "
         "CODIGOCAIXACONTA) values (1, 'A2', 1, ?, 400, 0, 1)",
         {QDate(2024, 3, 20)});
    ASSERT_TRUE(Executar("TKalvoDPRecebimentoColet", Painel()).Ok());
    EXPECT_EQ(Linhas(), (QStringList{S("A2 -66.67 25/03 Sim"), S("A1 1000.00 25/03 Sim")}));
}

} // namespace
