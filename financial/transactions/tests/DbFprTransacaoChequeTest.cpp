// Cheques and cost-centre shares of transaction lines on a database: written with the transaction, read back,
// rewritten and removed with it; what stops them; cheques passed on by a later transaction; the fixed split of an
// account and the cost centres an account allows; the clearing of cheques.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/Cheque.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"

#include <functional>

namespace
{

// Each test starts from a small chart of accounts, person 500 who gives the cheques, five cost
// centres on two levels and one bank agency. The static helpers build cheques, shares and a
// balanced receipt in memory; nothing of these reaches the database until a test calls Salvar.
class DbFprTransacaoChequeTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        // A fatal failure or skip in the base set-up only returns from that function, so it has to
        // be checked here before the inserts below run on a database that may not be ready.
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {{1, "1", 1, 0, nullptr},
                             kCaixa,
                             {12, "1.2", 2, 2, "Cheques a receber"},
                             {3, "3", 1, 0, nullptr},
                             kReceita,
                             {4, "4", 1, 0, nullptr},
                             kDespesa},
                  .Configurados = {},
                  .Pessoas = {{1, nullptr}, {500, "Cliente do cheque"}}});
        EstruturaCentros("9.9.99");
        // Centres 100 and 200 are the groups, 101, 102 and 201 the ones below them. The shares go
        // to 101 and 102; a share on 100 is refused as synthetic in the refusal test.
        Centro(100, "1", 1);
        Centro(101, "1.1", 2);
        Centro(102, "1.2", 2);
        Centro(200, "2", 1);
        Centro(201, "2.1", 2);
        // Recebido names agency 7 of bank 341, so this row has to exist before a cheque is stored.
        Sql("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (7, 341, 1234)");
    }
    static QDate Dia(int d) { return QDate(2026, 3, d); }
    static Decimal D(const char *v) { return Decimal::Parse(S(v)); }
    // Gives a cheque that is not stored yet: its code and its Inserido mark are left at their
    // defaults. A test that needs a stored cheque sets both itself or reads the cheque from the
    // database.
    static TnCheque Recebido(const char *numero, const char *valor)
    {
        TnCheque c;
        c.CodigoEscrit = 1;
        c.NumeroCheque = S(numero);
        c.CodigoBanco = 341;
        c.CodigoAgenciaBanc = 7;
        c.NrContaBanc = S("12345");
        c.DataEmissao = Dia(10);
        c.DataPrevisao = Dia(20);
        c.Valor = D(valor);
        c.TipoCheque = 2;
        // Both statuses start equal. The tests that pass a cheque on change StatusCheque alone, so
        // StatusAtual still tells where the cheque came from.
        c.StatusCheque = c.StatusAtual = scRecebido;
        c.CodigoCliente = 500;
        return c;
    }
    // Only the value is given. The percentage is left out on purpose of the reload test, which
    // expects it worked out from the line's value.
    static TRateioCentroCusto Parte(qint64 centro, const char *valor)
    {
        TRateioCentroCusto r;
        r.CodigoCentroCusto = centro;
        r.ValorCentroCusto = D(valor);
        return r;
    }
    // A receipt of 300.00: revenue split over two cost centres, into the cheque account with two cheques.
    static void Recebimento(TTransacao &t)
    {
        // Clearing first lets a used object be filled again. The amounts agree on both sides,
        // 100.00 + 200.00 for the shares and 120.00 + 180.00 for the cheques, so changing any one
        // of them by a cent breaks a total.
        t.Clear();
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = 1;
        t.DataTransacao = Dia(10);
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, 20);
        t.SetValorConta(o, D("300.00"));
        o.AddRateioCC(Parte(101, "100.00"));
        o.AddRateioCC(Parte(102, "200.00"));
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, 12);
        t.SetValorConta(d, D("300.00"));
        d.AddCheque(Recebido("001", "120.00"));
        d.AddCheque(Recebido("002", "180.00"));
    }
    static QString Mensagens(const TTransacao &t) { return t.TextoMensagens(); }
};

TEST_F(DbFprTransacaoChequeTest, ChequesAndSharesAreStoredReloadedRewrittenAndRemoved)
{
    TTransacao t;
    Recebimento(t);
    ASSERT_TRUE(t.Salvar()) << Mensagens(t).toStdString();
    EXPECT_EQ(Contar("FPRCHEQUE", "STATUSCHEQUE = 1 and TIPOCHEQUE = 2"), 2);
    EXPECT_EQ(Contar("FPRACERTOCH", "CODIGOACERTO = 1"), 2);
    EXPECT_EQ(Contar("CHEQUEDETALHE", "CODIGOACERTO = 1 and CODIGOPESSOAFIN = 500 and STATUSCHEQUE = 1"), 2);
    // The date in the text is the 10th, the day of issue and of the transaction, and not the 20th
    // on which the cheque is due.
    EXPECT_EQ(Valor("CHEQUEDETALHE", "HISTORICODETALHE", "CODIGOCHEQUE = 1").toString(),
              S("Cheque recebido na data 10/03/2026"));
    const int caixaOrigem = t.Origem[0]->CodigoCaixa;
    // The shares go with the origin's cash entry, with its nature (a receipt's origin is credited).
    EXPECT_EQ(Contar("FPRCAIXACUSTO", "CODIGOCAIXA = ? and NATURLCTOCUSTO = -1", {caixaOrigem}), 2);
    // The stored share is positive although the entry is a credit: the sign is kept apart, in
    // NATURLCTOCUSTO.
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRCAIXACUSTO", "VALORCUSTO", "CODIGOCENTROCUSTO = 102"), S("V")), D("200"));

    TTransacao r;
    r.CodigoEscrit = 1;
    r.CodigoTransacao = 1;
    ASSERT_TRUE(r.CarregarTransacao()) << Mensagens(r).toStdString();
    const TConta &o = *r.Origem[0];
    ASSERT_EQ(o.CentroCusto.size(), 2u);
    EXPECT_EQ(o.CentroCusto[0].CodigoCentroCusto, 101);
    EXPECT_EQ(o.CentroCusto[0].DescrCentroCusto, S("Centro 101"));
    // 100 of 300 is 33.33 % and 200 of 300 is 66.67 %, which together make exactly 100.
    EXPECT_EQ(o.CentroCusto[0].PercentualCentroCusto, D("33.33"));
    EXPECT_EQ(o.CentroCusto[1].PercentualCentroCusto, D("66.67"));
    TConta &d = *r.Destino[0];
    ASSERT_EQ(d.Cheques.size(), 2u);
    EXPECT_EQ(d.ModoLcto, 2);
    EXPECT_EQ(d.Cheques[0].NumeroCheque, S("001"));
    EXPECT_EQ(d.Cheques[0].Valor, D("120"));
    EXPECT_EQ(d.Cheques[1].CodigoCliente, 500);
    EXPECT_EQ(d.Cheques[1].DataPrevisao, Dia(20));
    EXPECT_TRUE(d.Cheques[1].Inserido);
    // Loading fills the lines, shares and cheques, but that must not count as a change by the
    // user.
    EXPECT_FALSE(r.TemAlteracao);

    // One cheque out, the other takes the whole value; the shares follow the line to its new cash entry.
    const int codigoSegundo = d.Cheques[1].CodigoCheque;
    // Removing the first cheque moves the second to index 0, so the next line changes cheque 002,
    // whose code was noted beforehand. It needs the full 300.00 because the cheques must add up to
    // the line.
    d.DelCheque(d.Cheques[0].HashCode);
    d.Cheques[0].Valor = D("300.00");
    ASSERT_TRUE(r.Salvar()) << Mensagens(r).toStdString();
    EXPECT_EQ(Contar("FPRCHEQUE"), 1);
    // The cheque that stays keeps its code through the rewrite; it is not stored again under a new
    // one.
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCHEQUE", "CODIGOCHEQUE"), S("C")), codigoSegundo);
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRCHEQUE", "VALOR"), S("V")), D("300"));
    EXPECT_EQ(Contar("CHEQUEDETALHE"), 1);
    EXPECT_EQ(Contar("FPRACERTOCH", "CODIGOCAIXA = ?", {r.Destino[0]->CodigoCaixa}), 1);
    // Two shares in the whole table and two under the new cash entry: none is left behind under
    // the old one.
    EXPECT_EQ(Contar("FPRCAIXACUSTO"), 2);
    EXPECT_EQ(Contar("FPRCAIXACUSTO", "CODIGOCAIXA = ?", {r.Origem[0]->CodigoCaixa}), 2);

    ASSERT_TRUE(r.Deletar()) << Mensagens(r).toStdString();
    for (const char *tabela : {"FPRCHEQUE", "CHEQUEDETALHE", "FPRACERTOCH", "FPRCAIXACUSTO", "FPRCAIXA"})
        EXPECT_EQ(Contar(tabela), 0) << tabela;
}

TEST_F(DbFprTransacaoChequeTest, SharesThatDoNotAddUpAndIncompleteChequesWriteNothing)
{
    // Each case spoils one thing in an otherwise valid receipt and names the message expected for
    // it. For example, 100.00 + 200.01 is 300.01 and exceeds the line of 300.00, while 100.00 +
    // 199.99 is 299.99 and falls short, each with its own message.
    struct Caso {
        const char *nome;
        std::function<void(TConta &origem, TConta &destino)> estragar;
        QString mensagem;
    } casos[] = {
        {"one cent above the line", [](TConta &o, TConta &) { o.CentroCusto[1].ValorCentroCusto = D("200.01"); },
         TFprMensagens::RateioMaiorLimite()},
        {"one cent short of the line", [](TConta &o, TConta &) { o.CentroCusto[1].ValorCentroCusto = D("199.99"); },
         TFprMensagens::RateioMenorValorConta(1, D("299.99"), D("300"))},
        {"a synthetic centre", [](TConta &o, TConta &) { o.CentroCusto[0].CodigoCentroCusto = 100; },
         TFprMensagens::CentroCustoAnalitica()},
        {"a centre twice", [](TConta &o, TConta &) { o.CentroCusto[1].CodigoCentroCusto = 101; },
         TFprMensagens::CentroCustoJaCadastrado()},
        {"an unknown centre", [](TConta &o, TConta &) { o.CentroCusto[1].CodigoCentroCusto = 999; },
         TFprMensagens::CodigoCentroCustoNaoLocalizado()},
        {"a cheque without number", [](TConta &, TConta &d) { d.Cheques[0].NumeroCheque = S("  "); },
         TFprMensagens::ChequeSemNumero()},
        {"a cheque without bank", [](TConta &, TConta &d) { d.Cheques[1].CodigoBanco = 0; },
         TFprMensagens::ChequeSemBanco(S("002"))},
        {"cheques short of the line", [](TConta &, TConta &d) { d.Cheques[1].Valor = D("179.99"); },
         TFprMensagens::TotalChequesDifereConta()},
    };
    for (const Caso &c : casos) {
        // The checks below do not stop the loop, so the trace is what tells which case a failure
        // belongs to.
        SCOPED_TRACE(c.nome);
        TTransacao t;
        Recebimento(t);
        c.estragar(*t.Origem[0], *t.Destino[0]);
        EXPECT_FALSE(t.Salvar());
        EXPECT_FALSE(t.OperacaoSucesso);
        EXPECT_TRUE(Mensagens(t).contains(c.mensagem)) << Mensagens(t).toStdString();
        // The cases share one database with no clean-up in between, so the tables have to be empty
        // after each of them, not just at the end.
        for (const char *tabela :
             {"FPRACERTO", "FPRCAIXA", "FPRCONTASALDO", "FPRCHEQUE", "CHEQUEDETALHE", "FPRACERTOCH", "FPRCAIXACUSTO"})
            EXPECT_EQ(Contar(tabela), 0) << tabela;
        // The objects in memory must not look stored either: after a refused save the cheques
        // still have code 0.
        for (const TnCheque &ch : t.Destino[0]->Cheques)
            EXPECT_EQ(ch.CodigoCheque, 0);
    }
}

TEST_F(DbFprTransacaoChequeTest, AChequePassedOnKeepsItsReceiptUntilThePaymentGoes)
{
    TTransacao t;
    t.CodigoEscrit = 1;
    t.FinalidadeAcerto = 1;
    t.DataTransacao = Dia(10);
    TConta &o = t.AddContaOrigem();
    t.SetCodigoConta(o, 20);
    t.SetValorConta(o, D("150"));
    TConta &d = t.AddContaDestino();
    t.SetCodigoConta(d, 12);
    t.SetValorConta(d, D("150"));
    d.AddCheque(Recebido("001", "150"));
    ASSERT_TRUE(t.Salvar()) << Mensagens(t).toStdString();

    // A payment passes the stored cheque on.
    TTransacao p;
    p.CodigoEscrit = 1;
    p.FinalidadeAcerto = 2;
    p.DataTransacao = Dia(12);
    TConta &po = p.AddContaOrigem();
    p.SetCodigoConta(po, 21);
    p.SetValorConta(po, D("150"));
    TConta &pd = p.AddContaDestino();
    p.SetCodigoConta(pd, 12);
    p.SetValorConta(pd, D("150"));
    TnCheque repassado = Recebido("001", "150");
    // Code 1 is the cheque the receipt above has just stored. The code and the Inserido mark make
    // this object stand for that row, as a loaded cheque would.
    repassado.CodigoCheque = 1;
    repassado.Inserido = true;
    repassado.StatusCheque = scRepassado;
    pd.AddCheque(repassado);
    ASSERT_TRUE(p.Salvar()) << Mensagens(p).toStdString();
    EXPECT_EQ(p.CodigoTransacao, 2);
    EXPECT_EQ(Contar("FPRCHEQUE"), 1);
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCHEQUE", "STATUSCHEQUE"), S("S")), int(scRepassado));
    // There is still one cheque, but its history has two rows: the receipt and the passing on.
    EXPECT_EQ(Contar("CHEQUEDETALHE"), 2);
    // Asked from the receipt's own day, the list holds only the payment of the 12th; the receipt
    // does not count as later than itself.
    EXPECT_EQ(nFprTransacoesPosterioresCheque(1, 1, Dia(10), 1), QStringList{S("2")});

    // Rewriting the receipt keeps the cheque passed on, and its receipt stays first in its history.
    TTransacao r;
    r.CodigoEscrit = 1;
    r.CodigoTransacao = 1;
    ASSERT_TRUE(r.CarregarTransacao());
    // A new due date gives the receipt something to rewrite. The status must not fall back to
    // received, since the payment is still there.
    r.Destino[0]->Cheques[0].DataPrevisao = Dia(21);
    ASSERT_TRUE(r.Salvar()) << Mensagens(r).toStdString();
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCHEQUE", "STATUSCHEQUE"), S("S")), int(scRepassado));

    EXPECT_FALSE(r.ValidarDeletar());
    EXPECT_TRUE(Mensagens(r).contains(TFprMensagens::ChequeMovimentadoPosteriormente(S("2"))))
        << Mensagens(r).toStdString();
    // Deletar refuses by itself too, and both transactions stay stored.
    EXPECT_FALSE(r.Deletar());
    EXPECT_EQ(Contar("FPRACERTO"), 2);

    // The payment goes: the cheque is received again, and then the receipt can go with it.
    ASSERT_TRUE(p.Deletar()) << Mensagens(p).toStdString();
    // With the payment's history row gone, the status goes back to the one before it.
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCHEQUE", "STATUSCHEQUE"), S("S")), int(scRecebido));
    EXPECT_EQ(Contar("CHEQUEDETALHE"), 1);
    // This is the same object that was refused above; only the payment stood in the way. The order
    // matters: the later transaction goes first.
    ASSERT_TRUE(r.Deletar()) << Mensagens(r).toStdString();
    EXPECT_EQ(Contar("FPRCHEQUE"), 0);
}

// A cheque of the old cash module has no history: passing it on and taking the payment out gives it back as it was.
TEST_F(DbFprTransacaoChequeTest, AChequeWithoutHistoryComesBackWhenThePaymentThatPassedItOnGoes)
{
    // Inserting the row directly leaves CHEQUEDETALHE empty, which is the case under test: there
    // is no earlier history row to take the old status from.
    Sql("insert into FPRCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, NUMEROCHEQUE, DATAEMISSAO, VALOR, TIPOCHEQUE, "
        "STATUSCHEQUE) values (1, 40, 341, '555', ?, 80, 2, 1)",
        {Dia(1)});
    TTransacao p;
    p.CodigoEscrit = 1;
    p.FinalidadeAcerto = 2;
    p.DataTransacao = Dia(12);
    TConta &o = p.AddContaOrigem();
    p.SetCodigoConta(o, 21);
    p.SetValorConta(o, D("80"));
    TConta &d = p.AddContaDestino();
    p.SetCodigoConta(d, 12);
    p.SetValorConta(d, D("80"));
    TnCheque c;
    // Reading the cheque fills the object from the stored row, so only the status has to be
    // changed before it is passed on.
    ASSERT_TRUE(nFprLerCheque(c, 1, 40));
    c.StatusCheque = scRepassado;
    d.AddCheque(c);
    ASSERT_TRUE(p.Salvar()) << Mensagens(p).toStdString();
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCHEQUE", "STATUSCHEQUE"), S("S")), int(scRepassado));
    ASSERT_TRUE(p.Deletar()) << Mensagens(p).toStdString();
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 40"), S("S")), int(scRecebido));
    // The cheque began with no history; what is left after the deletion is one row that belongs to
    // no transaction.
    EXPECT_EQ(Contar("CHEQUEDETALHE", "CODIGOACERTO is null"), 1);
}

TEST_F(DbFprTransacaoChequeTest, AnAccountsFixedSplitFollowsTheLineAndAddsUpToTheCent)
{
    // Account 21 is split in full, 60 + 40. Account 20 gets only 99.99, for the last part of this
    // test.
    Sql("insert into FPRCONTACUSTO (CODIGOCONTA, CODIGOCENTROCUSTO, PERCENTUALCC) values (21, 101, 60), (21, 102, 40)");
    Sql("insert into FPRCONTACUSTO (CODIGOCONTA, CODIGOCENTROCUSTO, PERCENTUALCC) values (20, 101, 99.99)");
    TTransacao t;
    t.CodigoEscrit = 1;
    t.FinalidadeAcerto = 2;
    t.DataTransacao = Dia(10);
    TConta &o = t.AddContaOrigem();
    t.SetCodigoConta(o, 21);
    t.SetValorConta(o, D("100.01"));
    ASSERT_TRUE(t.ProporRateioAutomatico(o));
    ASSERT_EQ(o.CentroCusto.size(), 2u);
    // 60 % of 100.01 is 60.006, rounded to 60.01, and 40 % is 40.004, rounded to 40.00; together
    // they give back 100.01.
    EXPECT_EQ(o.CentroCusto[0].ValorCentroCusto, D("60.01"));
    EXPECT_EQ(o.CentroCusto[1].ValorCentroCusto, D("40.00"));
    // A new value splits again; shares the user touched stay his.
    t.SetValorConta(o, D("0.03"));
    // The same for a very small value: 0.018 becomes 0.02 and 0.012 becomes 0.01, in all 0.03.
    EXPECT_EQ(o.CentroCusto[0].ValorCentroCusto, D("0.02"));
    EXPECT_EQ(o.CentroCusto[1].ValorCentroCusto, D("0.01"));
    // The fixed split of 50 would be 30 and 20. The next lines make it 25 and 25, one share edited
    // in place and the other removed and added again, so that a renewed split would show.
    t.SetValorConta(o, D("50"));
    o.CentroCusto[0].ValorCentroCusto = D("25");
    o.DelRateioCC(o.CentroCusto[1].HashCode);
    o.AddRateioCC(Parte(102, "25"));
    t.SetValorConta(o, D("50"));
    EXPECT_EQ(o.CentroCusto[0].ValorCentroCusto, D("25"));
    EXPECT_FALSE(t.ProporRateioAutomatico(o));

    // Not 100 %: nothing is proposed.
    TConta &outra = t.AddContaOrigem();
    t.SetCodigoConta(outra, 20);
    t.SetValorConta(outra, D("10"));
    EXPECT_FALSE(t.ProporRateioAutomatico(outra));
    EXPECT_TRUE(outra.CentroCusto.empty());
}

TEST_F(DbFprTransacaoChequeTest, AnAccountAllowsItsOwnCentresOrItsNearestAncestorsWithTheirSubtrees)
{
    // A second expense account beside 21, so that a restriction on one can be seen to leave the
    // other alone.
    Conta(22, "4.2", 2, 0, "Outra despesa");
    // The revenue group allows cost centre group 1 (synthetic: all of it); expenses have no restriction.
    Sql("insert into FPRCONTARATEIORESTR (CODIGOCONTA, CODIGOCENTROCUSTO) values (3, 100)");
    Sql("insert into FPRCONTARATEIORESTR (CODIGOCONTA, CODIGOCENTROCUSTO) values (22, 201)");
    // Account 20 has no row of its own yet, so it takes the one of account 3, and group 100 opens
    // into itself, 101 and 102. Centre 201 has nothing below it and stands alone.
    EXPECT_EQ(nFprCentrosCustoPermitidos(20), (QList<qint64>{100, 101, 102}));
    EXPECT_EQ(nFprCentrosCustoPermitidos(3), (QList<qint64>{100, 101, 102}));
    EXPECT_EQ(nFprCentrosCustoPermitidos(22), (QList<qint64>{201}));
    // An empty list means that nothing restricts the account, not that no centre is allowed.
    EXPECT_TRUE(nFprCentrosCustoPermitidos(21).isEmpty());
    // Its own restriction wins over the ancestor's.
    Sql("insert into FPRCONTARATEIORESTR (CODIGOCONTA, CODIGOCENTROCUSTO) values (20, 102)");
    // The two restrictions are not merged: 102 alone is left, without the centres of the group.
    EXPECT_EQ(nFprCentrosCustoPermitidos(20), (QList<qint64>{102}));
}

TEST_F(DbFprTransacaoChequeTest, ClearingRecordsTheNewStatusOfQueuedChequesOnly)
{
    TTransacao t;
    Recebimento(t);
    ASSERT_TRUE(t.Salvar()) << Mensagens(t).toStdString();
    // The queue is one object for the whole process, so it is emptied before use and destroyed at
    // the end to keep its contents out of other tests.
    TCompensacaoCheque &c = TCompensacaoCheque::GetInstance();
    c.Clear();
    auto compensado = std::make_unique<TnCheque>();
    compensado->CodigoEscrit = 1;
    compensado->CodigoCheque = 1;
    compensado->StatusCheque = scCompensado;
    compensado->DataDetalhe = Dia(25);
    // The queue takes over the cheque and the local pointer is empty after the move, so the hash
    // is read from the reference that AddCheque returns.
    const int hash = c.AddCheque(std::move(compensado)).HashCode;
    auto semStatus = std::make_unique<TnCheque>();
    // Cheque 2 is queued without a status; it must be passed over and stay as received.
    semStatus->CodigoEscrit = 1;
    semStatus->CodigoCheque = 2;
    c.AddCheque(std::move(semStatus));
    EXPECT_NE(c.GetCheque(hash), nullptr);
    c.Salvar();
    EXPECT_EQ(c.ChequesProcessados(), QList<int>{1});
    EXPECT_EQ(c.QuantidadeDetalhes(), 1);
    // Saving empties the queue, including the cheque that was passed over.
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 1"), S("S")), int(scCompensado));
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOCHEQUE = 2"), S("S")), int(scRecebido));
    // Row 1 of the history is the receipt, so the clearing is row 2. Its text carries DataDetalhe,
    // the 25th, and not the due date of the 20th.
    EXPECT_EQ(Valor("CHEQUEDETALHE", "HISTORICODETALHE", "CODIGOCHEQUE = 1 and SEQCHEQUEDET = 2").toString(),
              S("Cheque compensado na data 25/03/2026"));
    TCompensacaoCheque::Destruir();
}

} // namespace
