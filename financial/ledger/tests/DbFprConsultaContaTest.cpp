// The account ledger on a database: running balances in the account's nature that end where the balances end at
// every date, after back-dated edits and deletions; offices apart or together; hidden origins; opening the
// transaction of a line; the printed report.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/finance/Contas.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/modules/Selecao.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <optional>

namespace
{

// One ledger row as text, so a test compares exactly what the grid would show: comma decimals and
// a D or C suffix. Acerto stays 0 on rows that belong to no transaction, such as headings,
// openings and loose entries. The defaulted equality covers all the fields, so one EXPECT_EQ
// checks the whole row.
struct TnLinha {
    QString Data, Historico, Valor, Saldo, Origem;
    int Acerto = 0;
    bool operator==(const TnLinha &) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TnLinha;
// without it a failed comparison prints raw bytes instead of readable fields.
void PrintTo(const TnLinha &l, std::ostream *os)
{
    *os << QStringList{l.Data, l.Historico, l.Valor, l.Saldo, l.Origem, QString::number(l.Acerto)}
               .join(u'|')
               .toStdString();
}

// Fixture shared by the ledger tests: Receber and Lancar write entries, Razao runs the ledger over
// them, and Linhas or ListaSaldos read the result back as text. DosLancamentos gives an
// independent balance to hold against it.
class DbFprConsultaContaTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so it has
        // to be checked here before any SQL runs.
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = PlanoCaixaBanco(), .Escritorios = {1, 2}, .Configurados = {1, 2}});
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento')");
    }
    static QDate Dia(int d) { return QDate(2026, 3, d); }
    // Returns the transaction's code, which the tests later expect in CODIGOACERTO and when the
    // line is opened.
    static int Receber(int escrit, int caixa, const char *valor, const QDate &data)
    {
        return ReceberDaReceita(escrit, caixa, valor, data, 1);
    }
    // A loose entry with no transaction behind it. The sign in tipo picks the side: 1 is a debit,
    // -1 a credit.
    static void Lancar(int escrit, int conta, int tipo, const char *valor, const QDate &data, int origem)
    {
        LancarAvulso(escrit, conta, tipo, valor, data, origem);
    }
    // Runs the ledger for a period, both days included. The returned object holds the rows, so the
    // caller keeps it alive while reading them.
    static std::unique_ptr<TnDMPowerParamGrid>
    Razao(const QDate &de, const QDate &ate, std::initializer_list<std::pair<const char *, const char *>> outros = {})
    {
        std::unique_ptr<TnDMPowerParamGrid> p(CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPConsultaConta")));
        EXPECT_NE(p, nullptr);
        p->Configurar();
        p->Param(S("pDataInicial")).SetAsString(de.toString(Qt::ISODate));
        p->Param(S("pDataFinal")).SetAsString(ate.toString(Qt::ISODate));
        // Applied after the dates and before the run, so an extra parameter can also replace a
        // default set above.
        for (const auto &[alias, valor] : outros)
            p->Param(S(alias)).SetAsString(S(valor));
        p->ExecutarExterno();
        return p;
    }
    static QList<TnLinha> Linhas(TnDMPowerParamGrid &p)
    {
        QList<TnLinha> out;
        TnClientDataSet &ds = p.nClientDataSet();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // Heading rows carry no date; they become an empty string, which matches the {} in the
            // expected rows.
            const QDate d = ds.FieldByName(S("DATA"))->AsDate();
            out << TnLinha{
                d.isValid() ? d.toString(S("dd/MM")) : QString(), ds.FieldByName(S("HISTORICO"))->AsString(),
                ds.FieldByName(S("VALOR"))->AsString(),           ds.FieldByName(S("SALDO"))->AsString(),
                ds.FieldByName(S("ORIGEM"))->AsString(),          ds.FieldByName(S("CODIGOACERTO"))->AsInteger()};
        }
        return out;
    }
    // The balance lines of one account (opening first), as the ledger shows them.
    static std::string SaldosDaConta(TnDMPowerParamGrid &p, int conta)
    {
        return ListaSaldos(p, conta).join(u' ').toStdString();
    }
    // Headings have a null CONTA and so drop out, leaving the opening balance first and then one
    // balance per entry. With no entries in the period, first and last are the same line.
    static QStringList ListaSaldos(TnDMPowerParamGrid &p, int conta)
    {
        QStringList out;
        TnClientDataSet &ds = p.nClientDataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(S("CONTA"))->AsInteger() == conta)
                out << ds.FieldByName(S("SALDO"))->AsString();
        return out;
    }
    // The balance of a debit-nature account up to a day, straight from the cash entries, as the ledger writes it.
    static QString DosLancamentos(int conta, const QDate &ate, int natureza = 1)
    {
        // Multiplying by the nature makes a balance on the account's own side positive. For a
        // credit account (-1) holding 50 of credit, -50 becomes 50.
        const Decimal s = SaldoDosLancamentos(conta, ate) * Decimal(natureza);
        QString n = s.Abs().ToString(2).replace(u'.', u',');
        // Inserts a single thousands separator: 1000,00 has seven characters, so the dot goes in
        // at position 1 and gives 1.000,00. Totals must stay below a million for this to match the
        // ledger.
        if (n.size() > 6)
            n.insert(n.size() - 6, u'.');
        // A balance on the account's own side takes that side's letter, otherwise the opposite
        // one. Zero counts as its own side, hence 0,00D for cash but 0,00C for revenue.
        return n + ((s.Sign() >= 0) == (natureza == 1) ? S("D") : S("C"));
    }
};

TEST_F(DbFprConsultaContaTest, RunningBalancesInTheAccountsNature)
{
    Lancar(1, 10, 1, "100.00", Dia(1), 9);
    const int a = Receber(1, 10, "50.00", Dia(5));
    Lancar(1, 10, -1, "30.00", Dia(6), 8);

    auto p = Razao(Dia(2), Dia(31), {{"pContaContabil", "1;5"}});
    // Nine rows: a heading and an opening for each of three accounts, two entries in account 10
    // and one in account 20.
    const QList<TnLinha> l = Linhas(*p);
    // Synthetic accounts are not listed; the accounts come in the order of their names.
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l[0], (TnLinha{{}, S("Conta: 11 - Banco"), {}, {}, {}, 0}));
    EXPECT_EQ(l[1], (TnLinha{S("01/03"), S("Saldo Anterior..."), {}, S("0,00D"), {}, 0}));
    EXPECT_EQ(l[2], (TnLinha{{}, S("Conta: 10 - Caixa"), {}, {}, {}, 0}));
    // The entry of day 1 falls before the period, so it shows only here, dated the day before the
    // start. From it 100 + 50 gives 150, and 150 - 30 gives 120.
    EXPECT_EQ(l[3], (TnLinha{S("01/03"), S("Saldo Anterior..."), {}, S("100,00D"), {}, 0}));
    EXPECT_EQ(l[4], (TnLinha{S("05/03"), S("Recebimento cliente"), S("50,00D"), S("150,00D"), S("TR"), a}));
    EXPECT_EQ(l[5], (TnLinha{S("06/03"), S("avulso"), S("30,00C"), S("120,00D"), S("ZE"), 0}));
    // The revenue is of a credit group: its credit of 50 reads 50,00C; a debit of 80 turns it to 30,00D.
    Lancar(1, 20, 1, "80.00", Dia(7), 8);
    auto q = Razao(Dia(1), Dia(31), {{"pContaContabil", "20"}});
    EXPECT_EQ(SaldosDaConta(*q, 20), "0,00C 50,00C 30,00D");
    // These rows were copied before the debit of 80 was posted, so account 20 still ends at its
    // credit of 50.
    EXPECT_EQ(l[6].Historico, S("Conta: 20 - Serviços"));
    EXPECT_EQ(l[8], (TnLinha{S("05/03"), S("Recebimento cliente"), S("50,00C"), S("50,00C"), S("TR"), a}));
}

// The largest amount the database keeps exactly fits the ledger's columns, with its thousands and its side.
TEST_F(DbFprConsultaContaTest, TheLargestAmountIsShownWhole)
{
    // With nothing posted earlier the balance equals the amount itself, so both columns are tested
    // at the same full width.
    const int a = Receber(1, 10, "9999999999999.99", Dia(5));
    auto p = Razao(Dia(1), Dia(31), {{"pContaContabil", "10"}});
    const QList<TnLinha> l = Linhas(*p);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[2], (TnLinha{S("05/03"), S("Recebimento cliente"), S("9.999.999.999.999,99D"),
                             S("9.999.999.999.999,99D"), S("TR"), a}));
}

TEST_F(DbFprConsultaContaTest, TheLedgerEndsWhereTheBalancesEndAfterBackDatedEditsAndDeletions)
{
    Lancar(1, 10, 1, "1000.00", Dia(1), 9);
    Receber(1, 10, "100.00", Dia(5));
    const int b = Receber(1, 10, "40.00", Dia(10));
    const int c = Receber(1, 11, "25.50", Dia(15));
    Receber(1, 10, "7.25", Dia(20));
    Lancar(1, 10, -1, "12.00", Dia(21), 8);

    // A fatal failure inside the helper would end only the helper; this stops the test before it
    // compares balances over half-made edits.
    ASSERT_NO_FATAL_FAILURE(MoverEApagar(b, c));

    // The periods press on the boundaries: day 5 stands alone, day 21 closes one period and opens
    // another, and the first period opens on a balance taken at 28 February.
    struct Caso {
        int de, ate;
    } casos[] = {{1, 31}, {2, 2}, {3, 20}, {5, 5}, {6, 21}, {21, 31}, {22, 31}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(std::to_string(k.de) + "-" + std::to_string(k.ate));
        auto p = Razao(Dia(k.de), Dia(k.ate));
        for (const int conta : {10, 11}) {
            const QStringList s = ListaSaldos(*p, conta);
            // first() and last() need a non-empty list, so this check has to abort rather than
            // merely record.
            ASSERT_FALSE(s.isEmpty()) << conta;
            // The opening counts everything up to the day before the start, the last line
            // everything through the final day.
            EXPECT_EQ(s.first().toStdString(), DosLancamentos(conta, Dia(k.de).addDays(-1)).toStdString()) << conta;
            EXPECT_EQ(s.last().toStdString(), DosLancamentos(conta, Dia(k.ate)).toStdString()) << conta;
        }
        const QStringList r = ListaSaldos(*p, 20);
        ASSERT_FALSE(r.isEmpty());
        // Account 20 is of credit nature, so the expected text is built with -1.
        EXPECT_EQ(r.last().toStdString(), DosLancamentos(20, Dia(k.ate), -1).toStdString());
    }
}

TEST_F(DbFprConsultaContaTest, OfficesApartOrTogetherAndHiddenOrigins)
{
    Lancar(1, 10, 1, "100.00", Dia(1), 9);
    Receber(1, 10, "10.00", Dia(5));
    Receber(2, 10, "20.00", Dia(6));

    // Together: one listing of the cash with both offices' entries and an opening summed over them.
    auto juntos = Razao(Dia(2), Dia(31), {{"pContaContabil", "10"}});
    EXPECT_EQ(SaldosDaConta(*juntos, 10), "100,00D 110,00D 130,00D");

    // Apart: once per office, each with its own entries.
    auto apart = Razao(Dia(2), Dia(31), {{"pContaContabil", "10"}, {"pCodigoEscrit", "1;2"}});
    QList<QPair<int, QString>> porEscritorio;
    TnClientDataSet &ds = apart->nClientDataSet();
    for (ds.First(); !ds.Eof(); ds.Next())
        if (!ds.FieldByName(S("CONTA"))->IsNull())
            porEscritorio << qMakePair(ds.FieldByName(S("CODIGOESCRIT"))->AsInteger(),
                                       ds.FieldByName(S("SALDO"))->AsString());
    // The 100 belongs to office 1 alone, so office 2 opens at zero. The two closings, 110 and 20,
    // add up to the 130 of the joint listing.
    EXPECT_EQ(porEscritorio,
              (QList<QPair<int, QString>>{{1, S("100,00D")}, {1, S("110,00D")}, {2, S("0,00D")}, {2, S("20,00D")}}));

    // A hidden origin neither appears nor counts in the opening balance.
    auto oculto = Razao(Dia(2), Dia(31), {{"pContaContabil", "10"}, {"pOrigemDados", "9"}});
    // The entry of 100 has origin 9; without it the opening is zero and the receipts run 10, then
    // 30.
    EXPECT_EQ(SaldosDaConta(*oculto, 10), "0,00D 10,00D 30,00D");

    // A wrong list is refused before anything runs.
    EXPECT_FALSE(Falha([&] { Razao(Dia(2), Dia(31), {{"pOrigemDados", "9 or 1=1"}}); }).isEmpty());
    // Only a start later than the end is refused; one-day periods such as {5, 5} in the test above
    // do run.
    EXPECT_EQ(Falha([&] { Razao(Dia(3), Dia(2)); }).toStdString(),
              "Data inicial informada é maior que data final, verifique!");
}

TEST_F(DbFprConsultaContaTest, ALineOfATransactionOpensItAndTheReportPrintsTheLines)
{
    nLiberarSelecao();
    nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
    const int a = Receber(1, 10, "50.00", Dia(5));
    Lancar(1, 10, -1, "30.00", Dia(6), 8);
    auto p = Razao(Dia(1), Dia(31), {{"pContaContabil", "10"}});
    ASSERT_EQ(p->nClientDataSet().RecordCount(), 4);

    QStringList abertos;
    QString acerto;
    // Stands in for showing the window and records what would open. The transaction code is read
    // inside the handler, while the opened objects exist.
    const TnExibirModal antes = nSetExibirModal([&](TnComponent &objeto, int, int) {
        abertos << objeto.ClassName();
        for (TnComponent *ed : nInstancias(S("TnFprDPTransacao")))
            if (auto *e = dynamic_cast<TnDMPowerParam *>(ed))
                acerto = e->Param(S("pCodigoAcerto")).GetAsString();
        return true;
    });
    bool ok = false;
    for (const int linha : {0, 1, 3}) { // heading, opening, an entry without a transaction
        // invokeMethod tells whether the method was found and called; ok carries the method's own
        // answer.
        ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), "AbrirTransacao", Q_RETURN_ARG(bool, ok), Q_ARG(int, linha)));
        EXPECT_FALSE(ok) << linha;
    }
    EXPECT_TRUE(abertos.isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), "AbrirTransacao", Q_RETURN_ARG(bool, ok), Q_ARG(int, 2)));
    EXPECT_TRUE(ok);
    EXPECT_EQ(abertos.join(u',').toStdString(), "TnFprDPAreaTrabalho");
    EXPECT_EQ(acerto.toStdString(), std::to_string(a));
    // The handler refers to locals of this test, so the previous one goes back before they leave
    // scope.
    nSetExibirModal(antes);
    nLiberarSelecao();

    std::optional<TnDocumentoRelatorio> mostrado;
    // The document is copied so that it can be examined after printing returns.
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
    ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), "ImprimirRelatorio"));
    TnRelatorios::Instance().SetVisualizador(nullptr);
    ASSERT_TRUE(mostrado.has_value());
    const QString html = mostrado->Html();
    EXPECT_TRUE(html.contains(S("Período: 01/03/2026 a 31/03/2026")));
    EXPECT_TRUE(html.contains(S("Conta: 10 - Caixa")));
    EXPECT_TRUE(html.contains(S("20,00D")));
    EXPECT_EQ(TnRelatorios::Instance().Ultimo()->parametros.value(S("pConta")).toString(), S("10"));
    EXPECT_FALSE(mostrado->GerarPDF().isEmpty());
}

} // namespace
