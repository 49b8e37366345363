// Receipts on a database: booked as financial transactions in the same write, edited and deleted with them, the
// receivable's state, the client's credit, the input refused, the screen's proposals and the variant for processes.
#include "billing/model/KalvoMensagens.h"
#include "framework/contracts/ContaRecebidaRetorno.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}
// Amounts are made from text, so no binary rounding gets into values that are compared for
// equality.
Decimal Dec(const char *s)
{
    return Decimal::Parse(S(s));
}

class DbContaRecebidaTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the inserts below would run with no database prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        for (int e : {1, 2})
            Escritorio(e);
        Pessoa(100, "Cliente Cem");
        // Office 1 books its receipts in the cash ledger, with its plans for fines, interest, discounts and fees.
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOJURO, "
            "CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA) "
            "values (1, '1', 320, 321, 322, 323)");
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, INTEGRARRCTOCAIXA) values (2, '0')");
        // Group 1 is marked 1, and groups 3 and 4 are marked 3. Account 9, classified 1.1.9, is
        // refused as the plan of a receipt, while account 7 under 3.1.1 is accepted.
        Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO3, TIPOGRUPO4) values ('1', 1, 3, 3)");
        // Account 7 is the valid plan, 8 is synthetic, 9 lies in the cash group, 310 belongs to
        // the bank, and 320 to 323 are the office's plans set above. Account 330 belongs to office
        // 2 alone; an owner of 0 is stored as null and means a shared account.
        const struct {
            int codigo, tipo;
            const char *classif;
            int dono;
        } contas[] = {{7, 2, "3.1.1", 0},   {8, 1, "3.1", 0},     {9, 2, "1.1.9", 0},
                      {310, 2, "1.1.1", 0}, {320, 2, "3.2.1", 0}, {321, 2, "3.2.2", 0},
                      {322, 2, "4.1.1", 0}, {323, 2, "4.1.2", 0}, {330, 2, "3.9.1", 2}};
        for (const auto &c : contas)
            Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, EHPLANOESPEC, "
                "CODIGOESCRITORIO) values (?, ?, ?, 'Conta', ?, ?)",
                {c.codigo, c.tipo, S(c.classif), c.dono ? QVariant(S("1")) : QVariant(),
                 c.dono ? QVariant(c.dono) : QVariant()});
        // Cash account 2 has no plan account, so no transaction can be booked on it. The tests use
        // it to make a write fail halfway.
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'Banco', 310), "
            "(2, 'Sem plano', null)");
        // Service 50 has type -2 and may carry a client's credit; service 51 has type 1 and may
        // not.
        for (const auto &[codigo, tipo] : {std::pair{50, -2}, std::pair{51, 1}})
            Sql("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
                "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) "
                "values (?, 'Serviço', 0, ?, '0', '0', '0', '0', '0', '0', '0', 1)",
                {codigo, tipo});
        // R1 belongs to the office that books its receipts in the cash ledger, R2 to the one that
        // does not.
        Receber(1, "R1", "1000.00", 7);
        Receber(2, "R2", "300.00", 7);
        nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), S("1"));
    }
    void TearDown() override
    {
        nDMDBXDataModel().Clear();
        KalvoDbAdminTest::TearDown();
    }
    static void Receber(int escrit, const char *doc, const char *valor, int plano)
    {
        // Each receivable starts open with status 1, issued on 1 March 2026 and due on 10 March.
        // The date checks and the screen's proposals depend on these two days.
        Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
            "CODIGOCAIXAPLANO, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (?, ?, 100, ?, ?, ?, ?, 1, 1, "
            "?, 2)",
            {escrit, S(doc), QDate(2026, 3, 1), QDate(2026, 3, 10), Dec(valor).ToVariant(), plano,
             QDateTime(QDate(2026, 3, 1), QTime(8, 0))});
    }
    std::unique_ptr<TnDMClientDataSet> Modulo(bool form = false)
    {
        auto dm = Abrir("TKalvoDMContaRecebida");
        // With a form the module behaves as on the user's screen; without one it works as a
        // process does. The difference decides whether a receipt is booked in the cash ledger at
        // once.
        if (form) {
            dm->SetInterativo(true);
            dm->ConstruirForm();
        }
        return dm;
    }
    // A new receipt of office 1 with every value a person types; the caller posts it.
    static void Novo(TnDMClientDataSet &dm, const char *doc, const char *valor, const QDate &data = {2026, 3, 12})
    {
        // The sequence and the origin are left to the module. Office 1, cash account 1 and plan 7
        // make a valid receipt, which a test then changes in one point.
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm.Campo(S("NUMERODCTOCR"))->SetAsString(S(doc));
        dm.Campo(S("DATARCTOCR"))->SetAsDate(data);
        dm.Campo(S("VALORRCTOCR"))->SetAsDecimal(Dec(valor));
        dm.Campo(S("CODIGOCAIXACONTA"))->SetAsInteger(1);
        dm.Campo(S("CODIGOCAIXAPLANOCR"))->SetAsInteger(7);
    }
    static int Status(const char *doc)
    {
        // Searches by document alone, without the office. This works as long as no test gives the
        // same document to two offices.
        return nValor::AsInteger(Valor("CONTARECEBER", "STATUSCR", "NUMERODCTOCR = ?", {S(doc)}), S("STATUSCR"));
    }
    static Decimal Caixa(int conta)
    {
        // A sum over no rows is null, which is returned as zero so that an account without
        // movements can be compared like the others.
        const QVariant v = Valor("FPRCAIXA", "sum(VALORCAIXA)", "CODIGOCONTA = ?", {conta});
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, S("VALORCAIXA"));
    }
};

TEST_F(DbContaRecebidaTest, ReceiptIsBookedWithItsTransactionAndEditsAndDeletesFollow)
{
    auto dm = Modulo();
    Novo(*dm, "R1", "400.00");
    dm->Campo(S("JURORCTOCR"))->SetAsDecimal(Dec("10.00"));
    dm->Campo(S("CODIGOCAIXAPLANOCRJURO"))->SetAsInteger(320);
    dm->Campo(S("MULTARCTOCR"))->SetAsDecimal(Dec("5.00"));
    dm->Campo(S("CODIGOCAIXAPLANOCRMULTA"))->SetAsInteger(321);
    dm->nClientDataSet()->Post();

    EXPECT_EQ(Contar("CONTARECEBIDA"), 1);
    EXPECT_EQ(nValor::AsInteger(Valor("CONTARECEBIDA", "SEQCR"), S("SEQCR")), 1);
    EXPECT_EQ(nValor::AsInteger(Valor("CONTARECEBIDA", "ORIGEMDADO"), S("O")), 2);
    // 400 of 1000 leaves the receivable partly received, which is status 2. The interest and the
    // fine do not reduce what is open.
    EXPECT_EQ(Status("R1"), 2);
    EXPECT_EQ(Contar("FPRACERTOCXFINCR", "CODIGOESCRIT = 1 and NUMERODCTOCR = 'R1' and SEQCR = 1"), 1);
    // The bank's account gets what came in: value, interest and fine.
    EXPECT_EQ(Caixa(310).ToString(2), S("415.00"));

    // The rest, with a discount: the receivable is settled and the transaction replaced.
    dm->nClientDataSet()->Edit();
    dm->Campo(S("VALORRCTOCR"))->SetAsDecimal(Dec("990.00"));
    dm->Campo(S("DESCONTORCTOCR"))->SetAsDecimal(Dec("10.00"));
    dm->Campo(S("CODIGOCAIXAPLANOCRDCTO"))->SetAsInteger(322);
    dm->nClientDataSet()->Post();
    // 990 received and 10 of discount add up to the 1000 of the receivable, so it is settled with
    // status 3.
    EXPECT_EQ(Status("R1"), 3);
    EXPECT_EQ(Contar("FPRACERTOCXFINCR"), 1);
    // Still a single transaction: the edit took the old one out before booking the new one, or the
    // bank would show both.
    EXPECT_EQ(Contar("FPRACERTO"), 1);
    EXPECT_EQ(Caixa(310).ToString(2), S("1005.00")); // 990 received + 10 interest + 5 fine

    dm->nClientDataSet()->Delete();
    EXPECT_EQ(Contar("CONTARECEBIDA"), 0);
    // With its only receipt gone, the receivable is open again.
    EXPECT_EQ(Status("R1"), 1);
    for (const char *t : {"FPRACERTOCXFINCR", "FPRACERTO", "FPRACERTOCX", "FPRCAIXA"})
        EXPECT_EQ(Contar(t), 0) << t;
}

TEST_F(DbContaRecebidaTest, ARefusedTransactionLeavesNoReceipt)
{
    auto dm = Modulo();
    Novo(*dm, "R1", "100.00");
    dm->Campo(S("CODIGOCAIXACONTA"))->SetAsInteger(2); // a cash account outside the chart of accounts
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnException);
    // The receipt and its transaction are one write. When the second is refused, the first is
    // undone, the receivable keeps its state and no transaction is left open on the connection.
    EXPECT_EQ(Contar("CONTARECEBIDA"), 0);
    EXPECT_EQ(Contar("FPRACERTO"), 0);
    EXPECT_EQ(Status("R1"), 1);
    EXPECT_FALSE(Con().InTransaction());
}

TEST_F(DbContaRecebidaTest, AnOfficeThatDoesNotIntegrateKeepsItsReceiptsOutOfTheCashLedger)
{
    auto dm = Modulo();
    Novo(*dm, "R2", "300.00");
    // Novo sets office 1, but R2 belongs to office 2, so the office is corrected before the
    // receipt is posted.
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(2);
    dm->nClientDataSet()->Post();
    // The receivable is settled by the receipt itself; no entry in the cash ledger is needed for
    // that.
    EXPECT_EQ(Status("R2"), 3);
    EXPECT_EQ(Contar("FPRACERTO"), 0);
}

TEST_F(DbContaRecebidaTest, AnOverpaymentBecomesTheClientsCreditUntilItIsBilled)
{
    auto dm = Modulo();
    Novo(*dm, "R1", "1050.00");
    // Without a return service the credit has nowhere to go.
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnField);
    // The refused Post has already worked out the excess, 1050 less 1000, and left it in the
    // record. The same record is then corrected and posted again.
    EXPECT_EQ(dm->Campo(S("VALORDEVOLVER"))->AsDecimal(), Dec("50.00"));
    dm->Campo(S("CODIGOSERVICOESCRITDEV"))->SetAsInteger(51); // not a change-or-credit service
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnField);
    dm->Campo(S("CODIGOSERVICOESCRITDEV"))->SetAsInteger(50);
    dm->nClientDataSet()->Post();

    // "CR", the office in four digits, the document padded to 15 and the sequence in four digits.
    const QString chave = S("CR0001R1             0001");
    EXPECT_EQ(nValor::AsDecimal(Valor("SERVICOVARIAVEL", "VALORTOTALSERVVAR", "OBSERVSERVVAR = ?", {chave}), S("V")),
              Dec("50.00"));
    // The credit carries the date of the receipt and not the day on which it was written.
    EXPECT_EQ(nValor::AsDate(Valor("SERVICOVARIAVEL", "DATASERVVAR"), S("D")), QDate(2026, 3, 12));
    EXPECT_EQ(Status("R1"), 3);

    // Billed: the receipt can no longer change.
    Sql("update SERVICOVARIAVEL set SERIENS = 'A', NUMERONS = 5");
    // Series and number on the credit mean that it has been billed. Deleting the receipt would
    // take the credit away from under the invoice, so it is refused.
    EXPECT_THROW(dm->nClientDataSet()->Delete(), EnException);
    EXPECT_EQ(Contar("CONTARECEBIDA"), 1);
    EXPECT_EQ(Contar("SERVICOVARIAVEL"), 1);
    // Brings the receipt back into the dataset after the refused deletion, so that it can be
    // deleted again below.
    dm->nClientDataSet()->CancelUpdates();

    Sql("update SERVICOVARIAVEL set SERIENS = null, NUMERONS = null");
    dm->nClientDataSet()->Delete();
    EXPECT_EQ(Contar("CONTARECEBIDA"), 0);
    EXPECT_EQ(Contar("SERVICOVARIAVEL"), 0);
}

TEST_F(DbContaRecebidaTest, BadInputIsRefusedWithItsMessageAndNothingIsWritten)
{
    {
        // R1 settled by another receipt first.
        auto dm = Modulo();
        // Settles R2 in full for the "already received" case. This is the one receipt that every
        // later count expects, and as office 2 does not integrate, it leaves no transaction
        // behind.
        Novo(*dm, "R2", "300.00");
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(2);
        dm->nClientDataSet()->Post();
    }
    // Each case changes one field of a valid receipt of 400.00, or names another document. 28
    // February is the day before the issue, and 400 with a discount of 700 makes 1100, more than
    // the 1000 that is open.
    const struct {
        const char *caso, *campo, *valor, *doc;
        QString mensagem;
    } casos[] = {
        {"before the issue", "DATARCTOCR", "2026-02-28", "R1", KalvoMensagens::KalvoSRecebimentoMenorEmissao()},
        {"negative", "VALORRCTOCR", "-1.00", "R1", KalvoMensagens::KalvoSRecebimentoValorNegativo(S("Valor"))},
        {"negative fine", "MULTARCTOCR", "-0.01", "R1", KalvoMensagens::KalvoSRecebimentoValorNegativo(S("Multa"))},
        {"zero", "VALORRCTOCR", "0", "R1", KalvoMensagens::KalvoSRecebimentoSemValor()},
        {"another office's plan", "CODIGOCAIXAPLANOCR", "330", "R1",
         S("A conta 330 pertence ao plano de outro escritório!")},
        {"synthetic plan", "CODIGOCAIXAPLANOCR", "8", "R1", KalvoMensagens::KalvoSTipoCaixaPlanoCaixaConta()},
        {"cash group", "CODIGOCAIXAPLANOCR", "9", "R1", KalvoMensagens::KalvoSTipoGrupoPlanoCaixaContaRes(S("1"))},
        {"plan not in the chart", "CODIGOCAIXAPLANOCR", "999", "R1", KalvoMensagens::KalvoSPlanoReceitaNaoInformado()},
        {"discount above the open value", "DESCONTORCTOCR", "700.00", "R1",
         KalvoMensagens::KalvoSValorAbertoMenorRecebimento()},
        {"already received", "OBSERVRCTO", "", "R2", KalvoMensagens::KalvoSContaPagarReceberEstaPaga()},
        {"no receivable", "OBSERVRCTO", "", "XX", KalvoMensagens::KalvoSContaPagarReceberEstaPaga()},
    };
    auto dm = Modulo();
    for (const auto &c : casos) {
        Novo(*dm, c.doc, "400.00");
        // R2 exists only in office 2. Left in office 1 it would not be found, and as the message
        // is the same for a missing receivable, the case would pass without testing a settled one.
        if (S(c.doc) == S("R2"))
            dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(2);
        // The table holds its dates in ISO form, so they are converted here; the other fields take
        // the text as it is.
        if (S(c.campo) == S("DATARCTOCR"))
            dm->Campo(S(c.campo))->SetAsDate(QDate::fromString(S(c.valor), Qt::ISODate));
        else
            dm->Campo(S(c.campo))->SetAsString(S(c.valor));
        try {
            dm->nClientDataSet()->Post();
            ADD_FAILURE() << c.caso << ": accepted";
        } catch (const EnException &e) {
            EXPECT_EQ(e.Message(), c.mensagem) << c.caso;
        }
        dm->nClientDataSet()->Cancel();
        EXPECT_EQ(Contar("CONTARECEBIDA"), 1) << c.caso;
        EXPECT_EQ(Contar("FPRACERTO"), 0) << c.caso;
    }
    EXPECT_EQ(Status("R1"), 1);
}

TEST_F(DbContaRecebidaTest, OutsideTheOfficesBillingLimitsOnlyAUserWithTheRightMayReceive)
{
    // Office 1 may be billed from 1 to 31 March 2026. The first case falls one day after the end,
    // the second on the last day itself, which still counts as inside.
    Sql("update ESCRITORIO set DATAINICIALFATUSU = ?, DATAFINALFATUSU = ? where CODIGOESCRIT = 1",
        {QDate(2026, 3, 1), QDate(2026, 3, 31)});
    // Users are made by the administrator; each then signs in.
    const auto criar = [](const char *login, bool direito) {
        const int u = nUsuarios().CriarUsuario(S(login), S(login), S("senha-de-teste"));
        // Both users get the action for receipts. Only the second also gets the right that lifts
        // the limits, so that right is the only difference between them.
        nDMDireitoUsuario().ConcederDireito(u, 7, S("actTKalvoDMContaRecebida"));
        if (direito)
            nDMDireitoUsuario().ConcederDireito(u, 7, S("dirLctoFatur"));
        return u;
    };
    const int maria = criar("maria", false);
    const int jose = criar("jose", true);
    Con().SetUsuario(maria, S("maria"));
    const struct {
        QDate data;
        bool aceito;
    } casos[] = {{{2026, 4, 1}, false}, {{2026, 3, 31}, true}};
    for (const auto &c : casos) {
        // Opened anew for each case and after the sign-in, so that it works for the current user
        // and holds no record of an earlier refusal.
        auto dm = Modulo();
        Novo(*dm, "R1", "10.00", c.data);
        if (c.aceito) {
            EXPECT_NO_THROW(dm->nClientDataSet()->Post()) << c.data.toString().toStdString();
        } else {
            try {
                dm->nClientDataSet()->Post();
                ADD_FAILURE() << "accepted";
            } catch (const EnException &e) {
                EXPECT_EQ(e.Message(), nMensagens::nCtbSDataLctoForaDoLimiteUsu(QDate(2026, 3, 1), QDate(2026, 3, 31)));
            }
        }
    }
    // An empty end limit sets no upper limit.
    Sql("update ESCRITORIO set DATAFINALFATUSU = null where CODIGOESCRIT = 1");
    {
        auto dm = Modulo();
        Novo(*dm, "R1", "10.00", {2026, 5, 2});
        EXPECT_NO_THROW(dm->nClientDataSet()->Post());
        Novo(*dm, "R1", "10.00", {2026, 2, 27}); // before the start (and the issue): refused
        EXPECT_THROW(dm->nClientDataSet()->Post(), EnException);
    }
    Con().SetUsuario(jose, S("jose"));
    auto dm = Modulo();
    Novo(*dm, "R1", "10.00", {2026, 8, 1});
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
    // The receipts of 31 March, 2 May and 1 August. At 10.00 each they leave R1 far from settled,
    // so its state plays no part in the refusals.
    EXPECT_EQ(Contar("CONTARECEBIDA"), 3);
}

TEST_F(DbContaRecebidaTest, TheScreenProposesWhatIsOpenAndOffersTheRestAsDiscount)
{
    auto dm = Modulo(true);
    Novo(*dm, "R1", "400.00");
    dm->nClientDataSet()->Post();
    QVariantMap info;
    QMetaObject::invokeMethod(dm.get(), "InformacoesConta", Q_RETURN_ARG(QVariantMap, info));
    EXPECT_EQ(info.value(S("Situacao")).toString(), S("Parcial"));
    EXPECT_EQ(info.value(S("ValorPago")).toString(), S("400,00"));

    dm->nClientDataSet()->Append();
    EXPECT_EQ(dm->Campo(S("CODIGOESCRIT"))->AsInteger(), 1);
    dm->Campo(S("NUMERODCTOCR"))->SetAsString(S("R1"));
    // Runs the code that leaving the field on the screen would run; the proposals checked below
    // come from it.
    dm->ExecutarManipulador(S("nClientDataSetNUMERODCTOCRDefIntExit"));
    // 1000 less the 400 already received.
    EXPECT_EQ(dm->Campo(S("VALORRCTOCR"))->AsDecimal(), Dec("600.00"));
    EXPECT_EQ(dm->Campo(S("DATARCTOCR"))->AsDate(), QDate(2026, 3, 10)); // the due date
    // The interest plan that office 1 has in its settings, proposed although no interest was
    // typed.
    EXPECT_EQ(dm->Campo(S("CODIGOCAIXAPLANOCRJURO"))->AsInteger(), 320);
    dm->Campo(S("VALORRCTOCR"))->SetAsDecimal(Dec("500.00"));
    dm->ExecutarManipulador(S("nClientDataSetVALORRCTOCRDefIntExit"));
    // Of the 600 open, 500 is received, so the remaining 100 is offered as a discount.
    EXPECT_EQ(dm->Campo(S("DESCONTORCTOCR"))->AsDecimal(), Dec("100.00"));
    dm->Campo(S("CODIGOCAIXAPLANOCRDCTO"))->SetAsInteger(322);
    dm->Campo(S("CODIGOCAIXAPLANOCR"))->SetAsInteger(7);
    dm->Campo(S("CODIGOCAIXACONTA"))->SetAsInteger(1);
    dm->nClientDataSet()->Post();
    // 400 and 500 received and 100 of discount make up the full 1000.
    EXPECT_EQ(Status("R1"), 3);
    EXPECT_EQ(nValor::AsInteger(Valor("CONTARECEBIDA", "max(SEQCR)"), S("SEQCR")), 2);
    // Receipts typed on the screen are not booked in the cash, though the office integrates: they are marked
    // "Integrado" and wait for the adjustment utility.
    EXPECT_EQ(Contar("FPRACERTOCXFINCR"), 0);
    EXPECT_EQ(Contar("FPRACERTO"), 0);
    EXPECT_EQ(Contar("CONTARECEBIDA", "ORIGEMDADO = 4"), 2);

    // Settled: the document's search no longer offers it, and typing it is refused at once.
    QString condicao;
    QVariantList params;
    // Fills in the condition and its parameters, which the document's search adds to its query.
    dm->FiltroLookup(S("NUMERODCTOCR"), condicao, params);
    EXPECT_EQ(condicao, S("(STATUSCR <> 3)"));
    dm->nClientDataSet()->Append();
    dm->Campo(S("NUMERODCTOCR"))->SetAsString(S("R1"));
    // The refusal comes on leaving the field, before the user has typed the rest of the receipt
    // and tried to post it.
    EXPECT_THROW(dm->ExecutarManipulador(S("nClientDataSetNUMERODCTOCRDefIntExit")), EnField);
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbContaRecebidaTest, WithTheFinancialModuleBesideTheProgramItsReceiptsAreChangedOnlyThere)
{
    // Booked by a process; then shown on the screen.
    auto processo = Modulo();
    Novo(*processo, "R1", "400.00");
    processo->nClientDataSet()->Post();
    // The rest of the test makes sense only for a receipt that has its transaction, so it stops
    // here if there is none.
    ASSERT_EQ(Contar("FPRACERTOCXFINCR"), 1);
    auto dm = Modulo(true);
    QTemporaryDir pasta;
    // Points the module at a folder of the test's own, so that it is the test that decides whether
    // the library lies beside the program.
    QMetaObject::invokeMethod(dm.get(), "SetPastaPrograma", Q_ARG(QString, pasta.path()));
    QFile hoskel(QDir(pasta.path()).filePath(S("libHoskel.so")));
    ASSERT_TRUE(hoskel.open(QIODevice::WriteOnly));
    // The file is closed without any content: its presence in the folder is enough for the module
    // to refuse the deletion.
    hoskel.close();
    try {
        dm->nClientDataSet()->Delete();
        ADD_FAILURE() << "deleted";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(), KalvoMensagens::KalvoSRecebimentoIntegradoCaixa());
    }
    EXPECT_EQ(Contar("CONTARECEBIDA"), 1);
    // Without a form (a process) the receipt follows its transaction.
    dm->nClientDataSet()->CancelUpdates();
    // The process still holds the receipt it booked, and its deletion takes the transaction along.
    processo->nClientDataSet()->Delete();
    EXPECT_EQ(Contar("CONTARECEBIDA"), 0);
    EXPECT_EQ(Contar("FPRACERTO"), 0);
    QMetaObject::invokeMethod(dm.get(), "SetPastaPrograma", Q_ARG(QString, QString()));
}

TEST_F(DbContaRecebidaTest, TheVariantOpensEmptyAndARefusedReceiptDoesNotSpoilTheCallersWork)
{
    auto dm = Modulo();
    Novo(*dm, "R1", "100.00");
    dm->nClientDataSet()->Post();

    auto receb = Abrir("TKalvoDMContaRecebidaTransacao");
    // R1 already has a receipt, yet none is loaded: the variant is there for adding receipts and
    // starts without the old ones.
    EXPECT_TRUE(receb->nClientDataSet()->IsEmpty());
    IKalvoContaRecebidaRetorno &retorno = *dynamic_cast<IKalvoContaRecebidaRetorno *>(receb.get());
    retorno.IniciarRetorno();
    Receber(1, "R3", "80.00", 7);
    TnRecebimentoRetorno r;
    r.CodigoEscrit = 1;
    r.NumeroDctoCR = S("R1");
    r.DataRctoCR = QDate(2026, 3, 15);
    r.ValorRctoCR = Dec("200.00");
    r.CodigoCaixaConta = 1;
    r.CodigoCaixaPlanoCR = 7;
    r.IntegrarTransacao = true;

    // The transaction belongs to the caller. Inserir works inside it and leaves the commit to the
    // code that began it.
    Con().StartTransaction();
    retorno.Inserir(r);
    TnRecebimentoRetorno recusado = r;
    recusado.NumeroDctoCR = S("R3");
    recusado.CodigoCaixaConta = 2; // outside the chart: refused while it is written
    EXPECT_THROW(retorno.Inserir(recusado), EnException);
    // The refusal must be undone on its own. If it marked the whole transaction as failed, the
    // good receipt for R1 would be lost with it.
    EXPECT_FALSE(Con().TransactionFailed());
    retorno.FinalizarRetorno();
    Con().Commit();

    EXPECT_EQ(nValor::AsInteger(Valor("CONTARECEBIDA", "max(SEQCR)", "NUMERODCTOCR = 'R1'"), S("SEQCR")), 2);
    // A receipt added through this interface is stored with origin 3; the plain module writes 2
    // and the screen 4.
    EXPECT_EQ(nValor::AsInteger(Valor("CONTARECEBIDA", "ORIGEMDADO", "SEQCR = 2"), S("O")), 3);
    EXPECT_EQ(Contar("CONTARECEBIDA", "NUMERODCTOCR = 'R3'"), 0);
    // One link for the 100.00 of the first module and one for the 200.00 added here, where
    // IntegrarTransacao asked for it.
    EXPECT_EQ(Contar("FPRACERTOCXFINCR"), 2);
    // 300 of 1000 has been received, so R1 is partly received, while R3 stays open.
    EXPECT_EQ(Status("R1"), 2);
    EXPECT_EQ(Status("R3"), 1);
}

} // namespace
