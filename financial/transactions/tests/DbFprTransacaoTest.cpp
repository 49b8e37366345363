// The transaction model on a database: a receipt, a payment and a movement stored, reloaded, edited and deleted;
// what stops a save or a deletion; and the daily balances against the cash entries after any mix of writes.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Hooks.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/users/Rights.h"

#include <QRandomGenerator>
#include <map>

namespace
{

class DbFprTransacaoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Account 30 is office 2's own; a test that needs an office's financial configuration writes its own.
        Preparar({.Contas = {{1, "1", 1, 0, nullptr},
                             kCaixa,
                             {11, "1.2", 2, 4, "Banco"},
                             kReceita,
                             kDespesa,
                             {30, "1.3", 2, 1, "Caixa do escritório 2"}},
                  .Escritorios = {1, 2},
                  .Configurados = {}});
        Sql("update FPRCONTA set EHPLANOESPEC = '1', CODIGOESCRITORIO = 2 where CODIGOCONTA = 30");
    }
    static QDate Dia(int d) { return QDate(2026, 3, d); }
    // A new transaction of office 1: origin account -> destination account, one line each.
    static void Nova(TTransacao &t, int finalidade, int origem, int destino, const char *valor, const QDate &data)
    {
        ComOrigem(t, finalidade, data, origem, Decimal::Parse(QString::fromUtf8(valor)));
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, destino);
        t.SetValorConta(d, Decimal::Parse(QString::fromUtf8(valor)));
    }
    static QStringList Mensagens(const TTransacao &t)
    {
        QStringList l;
        for (const TMensagem &m : t.ListaMensagens)
            l << m.Mensagem;
        return l;
    }
    static int Linhas(const char *tabela) { return nDMSQLDataSet::PegarQtdRegistro(S(tabela), QString(), QString()); }
    static Decimal Dec(const char *t) { return Decimal::Parse(QString::fromUtf8(t)); }
    static Decimal Coluna(const char *tabela, const char *coluna, const char *onde)
    {
        return nValor::AsDecimal(Valor(tabela, coluna, onde), S(coluna));
    }
    // Debit minus credit of an account in FPRCONTASALDO, and the same from the cash entries.
    static std::map<std::pair<int, QString>, Decimal> SaldosGravados()
    {
        std::map<std::pair<int, QString>, Decimal> m;
        auto ds = Nutildb::AbrirSQL(S("select CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED from FPRCONTASALDO"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const Decimal v = nValor::AsDecimal(ds->FieldByName(S("VALORDEB"))->Value(), S("D")) -
                              nValor::AsDecimal(ds->FieldByName(S("VALORCRED"))->Value(), S("C"));
            if (v != Decimal())
                m[{ds->FieldByName(S("CODIGOCONTA"))->AsInteger(),
                   nValor::AsDate(ds->FieldByName(S("DATACAIXA"))->Value(), S("D")).toString(Qt::ISODate)}] += v;
        }
        return m;
    }
    static std::map<std::pair<int, QString>, Decimal> SaldosDosLancamentos()
    {
        std::map<std::pair<int, QString>, Decimal> m;
        auto ds = Nutildb::AbrirSQL(S("select CODIGOCONTA, DATACAIXA, TIPOMOVCAIXA, VALORCAIXA from FPRCAIXA"));
        for (ds->First(); !ds->Eof(); ds->Next())
            m[{ds->FieldByName(S("CODIGOCONTA"))->AsInteger(),
               nValor::AsDate(ds->FieldByName(S("DATACAIXA"))->Value(), S("D")).toString(Qt::ISODate)}] +=
                nValor::AsDecimal(ds->FieldByName(S("VALORCAIXA"))->Value(), S("V")) *
                Decimal(ds->FieldByName(S("TIPOMOVCAIXA"))->AsInteger());
        for (auto it = m.begin(); it != m.end();)
            it = it->second == Decimal() ? m.erase(it) : std::next(it);
        return m;
    }
    static Decimal Saldo(int conta)
    {
        Decimal s;
        for (const auto &[k, v] : SaldosGravados())
            if (k.first == conta)
                s += v;
        return s;
    }
};

TEST_F(DbFprTransacaoTest, ReceiptIsStoredReloadedEditedAndDeleted)
{
    TTransacao t;
    Nova(t, 1, 20, 10, "150.25", Dia(10));
    ASSERT_TRUE(t.Salvar()) << Mensagens(t).join(S("; ")).toStdString();
    EXPECT_TRUE(t.OperacaoSucesso);
    EXPECT_EQ(t.CodigoTransacao, 1);
    EXPECT_EQ(Linhas("FPRACERTO"), 1);
    EXPECT_EQ(Linhas("FPRACERTOCX"), 2);
    EXPECT_EQ(Linhas("FPRCAIXA"), 2);
    EXPECT_EQ(Saldo(10), Decimal::Parse(u"150.25"));  // cash debited
    EXPECT_EQ(Saldo(20), Decimal::Parse(u"-150.25")); // revenue credited
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRACERTO", "VALORACERTO"), S("V")), Decimal::Parse(u"150.25"));

    TTransacao r;
    r.CodigoEscrit = 1;
    r.CodigoTransacao = 1;
    ASSERT_TRUE(r.CarregarTransacao());
    EXPECT_EQ(r.FinalidadeAcerto, 1);
    EXPECT_EQ(r.DataTransacao, Dia(10));
    ASSERT_EQ(r.Origem.size(), 1u);
    ASSERT_EQ(r.Destino.size(), 1u);
    EXPECT_EQ(r.Origem[0]->CodigoConta, 20);
    EXPECT_EQ(r.Destino[0]->DescrConta, S("Caixa"));
    EXPECT_EQ(r.TotalDiferenca, Decimal());
    EXPECT_FALSE(r.TemAlteracao);

    // Edited: a new value, the money into the bank instead, another day.
    r.SetValorConta(*r.Origem[0], Decimal(200));
    r.SetCodigoConta(*r.Destino[0], 11);
    r.SetValorConta(*r.Destino[0], Decimal(200));
    r.DataTransacao = Dia(12);
    ASSERT_TRUE(r.Salvar()) << Mensagens(r).join(S("; ")).toStdString();
    EXPECT_EQ(r.CodigoTransacao, 1);
    EXPECT_EQ(Linhas("FPRACERTO"), 1);
    EXPECT_EQ(Linhas("FPRCAIXA"), 2);
    EXPECT_EQ(Saldo(10), Decimal());
    EXPECT_EQ(Saldo(11), Decimal(200));
    EXPECT_EQ(Saldo(20), Decimal(-200));

    ASSERT_TRUE(r.Deletar()) << Mensagens(r).join(S("; ")).toStdString();
    for (const char *tabela : {"FPRACERTO", "FPRACERTOCX", "FPRCAIXA"})
        EXPECT_EQ(Linhas(tabela), 0) << tabela;
    EXPECT_TRUE(SaldosGravados().empty());
}

TEST_F(DbFprTransacaoTest, PaymentAndMovementMoveTheRightSides)
{
    TTransacao t;
    Nova(t, 2, 21, 11, "80.00", Dia(5)); // expense paid from the bank
    ASSERT_TRUE(t.Salvar()) << Mensagens(t).join(S("; ")).toStdString();
    EXPECT_EQ(Saldo(21), Decimal(80));
    EXPECT_EQ(Saldo(11), Decimal(-80));
    Nova(t, 3, 11, 10, "30.00", Dia(6)); // bank to cash
    ASSERT_TRUE(t.Salvar()) << Mensagens(t).join(S("; ")).toStdString();
    EXPECT_EQ(t.CodigoTransacao, 2);
    EXPECT_EQ(Saldo(11), Decimal(-110));
    EXPECT_EQ(Saldo(10), Decimal(30));
    EXPECT_EQ(nValor::AsInteger(Valor("FPRACERTO", "FINALIDADEACERTO", "CODIGOACERTO = 2"), S("F")), 3);
}

TEST_F(DbFprTransacaoTest, RefusedTransactionsWriteNothing)
{
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILFPR) values (1, ?)", {Dia(1)});
    struct Caso {
        const char *nome;
        std::function<void(TTransacao &)> montar;
        QString mensagem;
    };
    const std::vector<Caso> casos = {
        {"totais diferentes",
         [](TTransacao &t) {
             Nova(t, 1, 20, 10, "100.00", Dia(10));
             t.SetValorConta(*t.Destino[0], Decimal(90));
         },
         TFprMensagens::TotaisDiferentes(Decimal(100), Decimal(90))},
        {"linha sem conta",
         [](TTransacao &t) {
             Nova(t, 1, 20, 10, "100.00", Dia(10));
             t.Destino[0]->CodigoConta = 0;
         },
         TFprMensagens::ContaNaoInformada(2)},
        {"conta de outro escritório", [](TTransacao &t) { Nova(t, 1, 20, 30, "100.00", Dia(10)); },
         TFprMensagens::ContaDeOutroEscritorio(30)},
        {"conta sintética", [](TTransacao &t) { Nova(t, 1, 1, 10, "100.00", Dia(10)); },
         TFprMensagens::ContaAnalitica() + S(" (1)")},
        {"período fechado", [](TTransacao &t) { Nova(t, 1, 20, 10, "100.00", QDate(2026, 2, 28)); },
         TFprMensagens::DataMenorQueInicialControleCaixa(Dia(1))},
        {"sem destino",
         [](TTransacao &t) {
             Nova(t, 1, 20, 10, "100.00", Dia(10));
             t.RemoverConta(t.Destino[0]->HashCode);
         },
         TFprMensagens::SemContaDestino()},
    };
    for (const Caso &c : casos) {
        TTransacao t;
        c.montar(t);
        EXPECT_FALSE(t.Salvar()) << c.nome;
        EXPECT_FALSE(t.OperacaoSucesso) << c.nome;
        EXPECT_TRUE(Mensagens(t).contains(c.mensagem)) << c.nome << ": " << Mensagens(t).join(S("; ")).toStdString();
        EXPECT_EQ(t.CodigoTransacao, 0) << c.nome;
        for (const char *tabela : {"FPRACERTO", "FPRACERTOCX", "FPRCAIXA", "FPRCONTASALDO"})
            EXPECT_EQ(Linhas(tabela), 0) << c.nome << " " << tabela;
    }
}

TEST_F(DbFprTransacaoTest, RefusedDeletionsKeepTheTransaction)
{
    // Receivable instalment 7 of header 3, open at 100.00.
    Nutildb::ExecutarSQLDireto(S("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, "
                                 "CODIGOPESSOAFIN, PARCELAREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, "
                                 "SALDOREC, CODIGOCONTA, SITUACAOREC) values (1, 3, 7, 5, 1, ?, ?, 100, 100, 20, 1)"),
                               {Dia(1), Dia(10)});
    TTransacao t;
    Nova(t, 1, 20, 10, "50.00", Dia(10));
    t.Origem[0]->Titulo = TTitulo{S("7"), {}, {}, {}, 3, 7};
    ASSERT_TRUE(t.Salvar()) << Mensagens(t).join(S("; ")).toStdString();
    // A later receipt of the same title.
    TTransacao depois;
    Nova(depois, 1, 20, 10, "10.00", Dia(11));
    depois.Origem[0]->Titulo = TTitulo{S("7"), {}, {}, {}, 3, 7};
    ASSERT_TRUE(depois.Salvar());

    TTransacao d;
    d.CodigoEscrit = 1;
    d.CodigoTransacao = 1;
    EXPECT_FALSE(d.Deletar());
    EXPECT_EQ(Mensagens(d), QStringList{TFprMensagens::TransacaoComTitulosBaixadosDepois()});

    Sql("update FPRACERTO set TIPOACERTO = 6 where CODIGOACERTO = 2");
    d.CodigoTransacao = 2;
    EXPECT_FALSE(d.Deletar());
    EXPECT_EQ(Mensagens(d), QStringList{TFprMensagens::TransacaoIntegracaoNaoExclui()});

    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILFPR) values (1, ?)", {Dia(11)});
    Sql("update FPRACERTO set TIPOACERTO = 1");
    // A cashier who may read, enter and update receipts but not delete them: refused, the receipt stays.
    const int caixa = nUsuarios().CriarUsuario(S("Caixa"), S("caixa"), S("senha-do-caixa"));
    for (const char *direito : {"dirRecebimentoLeitura", "dirRecebimentoInclusao", "dirRecebimentoAtualizacao"})
        nDMDireitoUsuario().ConcederDireito(caixa, nHostModule(), S(direito));
    Con().SetUsuario(caixa, S("caixa"));
    d.CodigoTransacao = 2;
    try {
        d.Deletar();
        ADD_FAILURE() << "deleted without the right to delete";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("sem direito para excluir"))) << e.what();
    }
    EXPECT_EQ(Linhas("FPRACERTO"), 2);
    Con().SetUsuario(FAdmin, S("admin"));
    nDMDireitoUsuario().ConcederDireito(caixa, nHostModule(), S("dirRecebimentoExclusao"));
    Con().SetUsuario(caixa, S("caixa"));
    d.CodigoTransacao = 2; // still in the open period: goes
    EXPECT_TRUE(d.Deletar()) << Mensagens(d).join(S("; ")).toStdString();
    d.CodigoTransacao = 1; // before the start of the cash control
    EXPECT_FALSE(d.Deletar());
    EXPECT_EQ(Mensagens(d), QStringList{TFprMensagens::DataMenorQueInicialControleCaixa(Dia(11))});
    EXPECT_EQ(Linhas("FPRACERTO"), 1);
    EXPECT_EQ(Linhas("FPRCAIXA"), 2);
    EXPECT_EQ(SaldosGravados(), SaldosDosLancamentos());
}

TEST_F(DbFprTransacaoTest, BalancesFollowAnyMixOfInsertsEditsAndDeletes)
{
    QRandomGenerator rnd(20260327);
    const int contas[] = {10, 11, 20, 21};
    std::vector<int> gravadas;
    for (int passo = 0; passo < 60; ++passo) {
        const int op = gravadas.empty() ? 0 : static_cast<int>(rnd.bounded(3));
        TTransacao t;
        if (op == 0) { // insert, with one or two destination lines
            const int origem = contas[rnd.bounded(4)];
            int destino = contas[rnd.bounded(4)];
            const Decimal valor = Decimal::FromRaw(1 + rnd.bounded(100000), 2);
            Nova(t, 1 + static_cast<int>(rnd.bounded(3)), origem, destino, "0.01", Dia(1 + rnd.bounded(5)));
            t.SetValorConta(*t.Origem[0], valor);
            if (rnd.bounded(2) && valor > Decimal(1)) {
                t.SetValorConta(*t.Destino[0], valor - Decimal(1));
                TConta &d2 = t.AddContaDestino();
                t.SetCodigoConta(d2, contas[rnd.bounded(4)]);
                t.SetValorConta(d2, Decimal(1));
            } else
                t.SetValorConta(*t.Destino[0], valor);
            ASSERT_TRUE(t.Salvar()) << Mensagens(t).join(S("; ")).toStdString();
            gravadas.push_back(t.CodigoTransacao);
        } else {
            const std::size_t i = rnd.bounded(static_cast<quint32>(gravadas.size()));
            t.CodigoEscrit = 1;
            t.CodigoTransacao = gravadas[i];
            ASSERT_TRUE(t.CarregarTransacao());
            if (op == 1) { // edit: new value on every line, maybe another account and day
                const Decimal valor = Decimal::FromRaw(1 + rnd.bounded(100000), 2);
                t.SetValorConta(*t.Origem[0], valor);
                t.SetCodigoConta(*t.Destino[0], contas[rnd.bounded(4)]);
                while (t.Destino.size() > 1)
                    t.RemoverConta(t.Destino.back()->HashCode);
                t.SetValorConta(*t.Destino[0], valor);
                t.DataTransacao = Dia(1 + rnd.bounded(5));
                ASSERT_TRUE(t.Salvar()) << Mensagens(t).join(S("; ")).toStdString();
            } else {
                ASSERT_TRUE(t.Deletar()) << Mensagens(t).join(S("; ")).toStdString();
                gravadas.erase(gravadas.begin() + static_cast<long>(i));
            }
        }
        ASSERT_EQ(SaldosGravados(), SaldosDosLancamentos()) << "step " << passo;
    }
    EXPECT_EQ(Linhas("FPRACERTO"), static_cast<int>(gravadas.size()));
}

// Receipts of amounts binary floating point cannot hold, all on one day, then taken back in another order: after
// every step the day's stored debit is, compared in SQL as the balance checks compare it, exactly what was
// received, and nothing but exact zeros is left at the end.
TEST_F(DbFprTransacaoTest, DailyBalanceStaysExactThroughReceiptsAndTheirUndo)
{
    const char *valores[] = {"0.10", "0.20", "0.70", "1234.56", "0.01", "19.99", "3.33", "99999.99", "0.07"};
    // The day's row holds exactly `valor` in `coluna`.
    const auto gravado = [](const char *coluna, const Decimal &valor) {
        return nDMSQLDataSet::PegarQtdRegistro(S("FPRCONTASALDO"), QString(),
                                               S("CODIGOCONTA = 10 and DATACAIXA = ? and %1 = ?").arg(S(coluna)),
                                               {Dia(10), QVariant::fromValue(valor)}) == 1;
    };
    std::vector<std::pair<int, Decimal>> gravadas;
    Decimal esperado;
    for (int volta = 0; volta < 4; ++volta)
        for (const char *v : valores) {
            TTransacao t;
            Nova(t, 1, 20, 10, v, Dia(10));
            ASSERT_TRUE(t.Salvar()) << Mensagens(t).join(S("; ")).toStdString();
            gravadas.emplace_back(t.CodigoTransacao, Dec(v));
            esperado += Dec(v);
            ASSERT_TRUE(gravado("VALORDEB", esperado)) << esperado.ToString().toStdString();
        }
    QRandomGenerator rnd(67);
    while (!gravadas.empty()) {
        const std::size_t i = rnd.bounded(static_cast<quint32>(gravadas.size()));
        TTransacao t;
        t.CodigoEscrit = 1;
        t.CodigoTransacao = gravadas[i].first;
        ASSERT_TRUE(t.CarregarTransacao());
        ASSERT_TRUE(t.Deletar()) << Mensagens(t).join(S("; ")).toStdString();
        esperado -= gravadas[i].second;
        gravadas.erase(gravadas.begin() + static_cast<long>(i));
        ASSERT_TRUE(gravado("VALORDEB", esperado)) << esperado.ToString().toStdString() << ", " << gravadas.size();
        ASSERT_TRUE(gravado("VALORCRED", Decimal()));
    }
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRCONTASALDO"), QString(), S("VALORDEB <> 0 or VALORCRED <> 0")), 0);
}

TEST_F(DbFprTransacaoTest, OneModelPerProcessAndIndependentObjects)
{
    TTransacao::Destruir();
    EXPECT_FALSE(TTransacao::ExisteObjeto());
    TTransacao &a = TTransacao::GetInstance();
    EXPECT_EQ(&a, &Transacao());
    a.CodigoEscrit = 1;
    TTransacao propria; // a deletion process uses its own object
    EXPECT_EQ(propria.CodigoEscrit, 0);
    TTransacao::Destruir();
    EXPECT_EQ(TTransacao::GetInstance().CodigoEscrit, 0);
    TTransacao::Destruir();
}

// The charges of an origin line go to the accounts the office configured for them, each as a calculated line with
// its history; the origin's cash entry keeps its value. Stored and reloaded, the lines and totals are the same, and
// a charge taken away or without an account stays on (or goes back to) the line.
TEST_F(DbFprTransacaoTest, ChargesOfAnOriginLineGoToTheirConfiguredAccounts)
{
    Conta(40, "3.2", 2, 0, "Juros recebidos");
    Conta(41, "3.3", 2, 0, "Multas recebidas");
    Conta(42, "4.2", 2, 0, "Descontos concedidos");
    Conta(43, "4.3", 2, 0, "Tarifas bancárias");
    Conta(44, "4.4", 2, 0, "Juros pagos");
    Conta(45, "3.4", 2, 0, "Descontos obtidos");
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTAJUROSCRED, CODIGOHISTJUROCRED, CONTAMULTACRED, "
        "CONTADESCONTOCRED, CONTATARIFACRED, CONTAJUROSDEB, CODIGOHISTJURODEB, CONTADESCONTODEB, CONTATARIFADEB) "
        "values (1, 40, 7, 41, 42, 43, 44, 8, 45, 43)");
    const auto cobrar = [](TConta &o, const char *juro, const char *multa, const char *desconto, const char *tarifa) {
        o.Juro = Decimal::Parse(QString::fromUtf8(juro));
        o.Multa = Decimal::Parse(QString::fromUtf8(multa));
        o.Desconto = Decimal::Parse(QString::fromUtf8(desconto));
        o.Tarifa = Decimal::Parse(QString::fromUtf8(tarifa));
    };
    const auto linhas = [](const TTransacao &t) {
        QStringList l;
        for (const auto &c : t.OrigemCalc)
            l << S("%1:%2:%3:%4")
                     .arg(c->TipoCalculo)
                     .arg(c->CodigoConta)
                     .arg(c->TipoMovimento)
                     .arg(c->ValorConta.ToString(2));
        return l.join(S(" "));
    };

    // A receipt of 100.00 with interest 5, fine 2, discount 1.50 and a fee of 3: the bank gets 102.50.
    TTransacao t;
    Nova(t, 1, 20, 11, "0", Dia(10));
    TConta &o = *t.Origem[0];
    t.SetValorConta(o, Decimal(100));
    o.Observacao = S("Recebimento NF 12");
    cobrar(o, "5", "2", "1.50", "3");
    t.ProcessarContasAdicionaisOrigem();
    EXPECT_EQ(linhas(t), S("1:40:-1:5.00 2:41:-1:2.00 3:42:1:1.50 4:43:1:3.00"));
    EXPECT_EQ(t.OrigemCalc[0]->CodigoHistorico, 7);
    EXPECT_EQ(t.OrigemCalc[0]->Observacao, S("Recebimento NF 12"));
    EXPECT_EQ(t.TotalOrigem, Dec("-102.50"));
    t.ProcessarContasAdicionaisOrigem(); // again: nothing doubles
    EXPECT_EQ(t.OrigemCalc.size(), 4u);
    t.SetValorConta(*t.Destino[0], Dec("102.50"));
    ASSERT_TRUE(t.Salvar()) << Mensagens(t).join(S("; ")).toStdString();
    EXPECT_EQ(Saldo(20), Decimal(-100));
    EXPECT_EQ(Saldo(40), Decimal(-5));
    EXPECT_EQ(Saldo(41), Decimal(-2));
    EXPECT_EQ(Saldo(42), Dec("1.50"));
    EXPECT_EQ(Saldo(43), Decimal(3));
    EXPECT_EQ(Saldo(11), Dec("102.50"));
    // The origin's cash line keeps its charges beside its value; each calculated line names it and its charge.
    EXPECT_EQ(Coluna("FPRACERTOCX", "VALORCAIXA", "CODIGOCONTA = 20"), Decimal(100));
    EXPECT_EQ(Coluna("FPRACERTOCX", "VALORJURO", "CODIGOCONTA = 20"), Decimal(5));
    EXPECT_EQ(nValor::AsInteger(Valor("FPRACERTOCX", "TIPOCALCULO", "CODIGOCONTA = 41"), S("T")), 2);
    EXPECT_EQ(Valor("FPRACERTOCX", "CODIGOCAIXAORIGEM", "CODIGOCONTA = 41"),
              Valor("FPRACERTOCX", "CODIGOCAIXA", "CODIGOCONTA = 20"));
    EXPECT_EQ(SaldosGravados(), SaldosDosLancamentos());

    TTransacao r;
    r.CodigoEscrit = 1;
    r.CodigoTransacao = t.CodigoTransacao;
    ASSERT_TRUE(r.CarregarTransacao());
    ASSERT_EQ(r.Origem.size(), 1u);
    EXPECT_EQ(r.Origem[0]->ValorConta, Decimal(100));
    EXPECT_EQ(r.Origem[0]->Juro, Decimal(5));
    EXPECT_EQ(linhas(r), linhas(t));
    EXPECT_EQ(r.TotalDiferenca, Decimal());
    r.ProcessarContasAdicionaisOrigem();
    EXPECT_FALSE(r.TemAlteracao) << "a reopened transaction is what was stored";
    // The fine taken back and the fee's account no longer configured: the fee stays on the line, off the totals.
    Sql("update FPRCFGFINANCEIRO set CONTATARIFACRED = null where CODIGOESCRIT = 1");
    r.Origem[0]->Multa = Decimal();
    r.ProcessarContasAdicionaisOrigem();
    EXPECT_EQ(linhas(r), S("1:40:-1:5.00 3:42:1:1.50"));
    EXPECT_EQ(r.TotalOrigem, Dec("-103.50"));
    r.SetValorConta(*r.Destino[0], Dec("103.50"));
    ASSERT_TRUE(r.Salvar()) << Mensagens(r).join(S("; ")).toStdString();
    EXPECT_EQ(Saldo(41), Decimal());
    EXPECT_EQ(Saldo(43), Decimal());
    EXPECT_EQ(Saldo(11), Dec("103.50"));
    // Removing the interest line gives the interest back to the origin's own entry.
    const int juro = r.OrigemCalc[0]->HashCode;
    ASSERT_TRUE(r.RemoverConta(juro));
    EXPECT_EQ(r.Origem[0]->ValorLancado(), Decimal(105)); // its value and the interest; the discount stays apart
    EXPECT_EQ(r.TotalOrigem, Dec("-103.50"));
    // And the origin line taken away takes its calculated lines along.
    ASSERT_TRUE(r.RemoverConta(r.Origem[0]->HashCode));
    EXPECT_TRUE(r.OrigemCalc.empty());

    // A payment: interest is spent with the title, the discount obtained comes back, the fee is spent.
    Nova(t, 2, 21, 11, "0", Dia(11));
    t.SetValorConta(*t.Origem[0], Decimal(50));
    cobrar(*t.Origem[0], "4", "0", "2", "1");
    t.ProcessarContasAdicionaisOrigem();
    EXPECT_EQ(linhas(t), S("1:44:1:4.00 3:45:-1:2.00 4:43:1:1.00"));
    EXPECT_EQ(t.OrigemCalc[0]->CodigoHistorico, 8);
    EXPECT_EQ(t.TotalOrigem, Decimal(53));
    // A movement has no charges to move.
    Nova(t, 3, 11, 10, "10", Dia(12));
    cobrar(*t.Origem[0], "1", "0", "0", "0");
    t.ProcessarContasAdicionaisOrigem();
    EXPECT_TRUE(t.OrigemCalc.empty());
}

TEST(FprListaTitulosBaixar, ParsesItemsAndSkipsBrokenOnes)
{
    const QList<TListaBaixar> l = nFprLerListaTitulosBaixar(QStringLiteral("1|20|3|,2|5|6|, x|1|,4|7|8|"));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].CodigoEscrit, 1);
    EXPECT_EQ(l[0].CodigoCab, 20);
    EXPECT_EQ(l[0].CodigoTit, 3);
    EXPECT_EQ(l[2].CodigoTit, 8);
}

} // namespace
