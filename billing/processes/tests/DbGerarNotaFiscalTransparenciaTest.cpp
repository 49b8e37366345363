// The approximate-taxes text of invoices and items: one percentage per service or the office's default, or the
// IBPT percentages per IBPT service code; and the run stopped by a missing IBPT rate.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace KalvoGerarNotaTeste;

namespace
{

// Runs the invoice calculation with the approximate-tax settings switched by each test, then
// compares the texts left in the calculated invoice and its items. The office settings come from
// Cfg and each service's own settings from TextoDoServico. Calcular then fills the datasets that
// Observacao and TextosItens read, so those two are meaningful only after a run. SetUp registers
// two sources, 1 for the services and 2 as the office's own, so an expected text shows which one
// was used.
class DbGerarNotaFiscalTransparenciaTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        // Amounts and rates are written with the user's separators: fix them for the test.
        FLocaleAntes = QLocale();
        // The expected texts hold amounts such as "30,00", so the default locale must be set
        // before anything is calculated. It is saved and changed ahead of the base set-up because
        // GoogleTest calls TearDown even when SetUp fails or skips, and TearDown needs a valid
        // locale to put back.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        DbGerarNotaBase::SetUp();
        // A fatal failure or skip in the base set-up doesn't leave this method by itself; without
        // this return the inserts below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (1, 'Lei 12.741/2012'), "
             "(2, 'Tabela do escritório')");
        // Source 2 is what a service with no CODIGOLEITRANSP of its own falls back to.
        // LEITRANSPITEMNS chooses the item's field: "1" puts the text in OBSSERVNOTAITEM, "0" in
        // OBSERVLEITRANSP.
        Cfg("CODIGOLEITRANSP", 2);
        Cfg("LEITRANSPITEMNS", S("1"));
        Cliente(100, "Ana");
    }
    void TearDown() override
    {
        DbGerarNotaBase::TearDown();
        QLocale::setDefault(FLocaleAntes);
    }
    // Writes all four columns on every call, so an omitted or null argument clears what an earlier
    // case left in the service.
    static void TextoDoServico(int servico, const char *usa, const QVariant &lei, const QVariant &aliquota,
                               const QVariant &ibpt = QVariant())
    {
        Exec("update SERVICOESCRIT set USALEITRANSPARENCIA = ?, CODIGOLEITRANSP = ?, ALIQUOTALEITRANSP = ?, "
             "CODIGOSERVICOIBPT = ? where CODIGOSERVICOESCRIT = ?",
             {S(usa), lei, aliquota, ibpt, servico});
    }
    // Reads the first invoice only, which is enough because the tests bill a single client. It
    // moves the cursor of the shared dataset.
    QString Observacao() const
    {
        TnClientDataSet &n = P().cdsServicoNota;
        n.First();
        return n.FieldByName(S("OBSERVNOTA"))->AsString();
    }
    // Item texts by service: "service: OBSSERVNOTAITEM | OBSERVLEITRANSP".
    QStringList TextosItens() const
    {
        QStringList r;
        TnClientDataSet &i = P().cdsServicoNotaItem;
        // Sorting by service makes the list comparable whatever order the items were created in.
        // The index stays set on the shared dataset afterwards.
        i.SetIndexFieldNames(S("CODIGOSERVICOESCRIT"));
        for (i.First(); !i.Eof(); i.Next())
            r << i.FieldByName(S("CODIGOSERVICOESCRIT"))->AsString() + S(": ") +
                     i.FieldByName(S("OBSSERVNOTAITEM"))->AsString() + S(" | ") +
                     i.FieldByName(S("OBSERVLEITRANSP"))->AsString();
        return r;
    }
    QLocale FLocaleAntes;
};

TEST_F(DbGerarNotaFiscalTransparenciaTest, OwnRatesPerServiceAndTheInvoiceAverage)
{
    struct Caso {
        const char *nome;
        QVariantList servico10, servico11; // usa, lei, alíquota
        QVariantMap cfg;
        QString observacao;
        QStringList itens;
    };
    const QString fonte = S(". Fonte: Lei 12.741/2012. ");
    // Both services cost 100.00, so 10% and 20% give 10,00 + 20,00 = 30,00 and an average of (10 +
    // 20) / 2 = 15%. An item without text stays out of the average: in the third case the invoice
    // shows 12,50%, whereas 12,50 over both items' 200,00 would be 6,25%. In the second case the
    // null source of service 11 becomes the office's, and two different sources leave the invoice
    // with none.
    const QList<Caso> casos = {
        {"uma fonte: média das alíquotas, não a razão dos valores",
         {S("1"), 1, V("10")},
         {S("1"), 1, V("20")},
         {},
         S("Val Aprox. Tributos R$ 30,00 (15,00%)") + fonte,
         {S("10: Val Aprox. Tributos R$ 10,00 (10,00%)") + fonte + S(" | "),
          S("11: Val Aprox. Tributos R$ 20,00 (20,00%)") + fonte + S(" | ")}},
        {"fontes diferentes: a nota fica sem fonte; o texto do item no campo próprio",
         {S("1"), 1, V("10")},
         {S("1"), QVariant(), V("20")},
         {{S("LEITRANSPITEMNS"), S("0")}},
         S("Val Aprox. Tributos R$ 30,00 (15,00%)"),
         {S("10:  | Val Aprox. Tributos R$ 10,00 (10,00%)") + fonte,
          S("11:  | Val Aprox. Tributos R$ 20,00 (20,00%). Fonte: Tabela do escritório. ")}},
        {"alíquota padrão do escritório para o serviço sem a sua",
         {S("1"), 1, QVariant()},
         {S("0"), QVariant(), QVariant()},
         {{S("USAALIQUOTAPADRAOTRANSP"), S("1")}, {S("ALIQUOTAPADRAOTRANSP"), V("12.5")}},
         // The invoice takes the last item's source: the office's.
         S("Val Aprox. Tributos R$ 12,50 (12,50%). Fonte: Tabela do escritório. "),
         {S("10: Val Aprox. Tributos R$ 12,50 (12,50%)") + fonte + S(" | "), S("11:  | ")}},
        {"alíquota zero em todos: nenhum texto",
         {S("1"), 1, V("0")},
         {S("1"), 1, V("0")},
         {},
         QString(),
         {S("10:  | "), S("11:  | ")}},
    };
    Fixo(100, 10, "100.00");
    Fixo(100, 11, "100.00");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The settings outlive each pass, so the three that the cases touch go back to their
        // defaults before the case's own are applied. Otherwise the "0" that the second case gives
        // LEITRANSPITEMNS would move the third case's item text to the other field.
        Cfg("USALEITRANSPARENCIA", S("1"));
        Cfg("LEITRANSPITEMNS", S("1"));
        Cfg("USAALIQUOTAPADRAOTRANSP", S("0"));
        for (auto it = c.cfg.begin(); it != c.cfg.end(); ++it)
            Cfg(it.key().toUtf8().constData(), it.value());
        // The pointer comes from a temporary byte array that lives until the end of this
        // statement, long enough for the call but not to be kept.
        TextoDoServico(10, c.servico10[0].toString().toUtf8().constData(), c.servico10[1], c.servico10[2]);
        TextoDoServico(11, c.servico11[0].toString().toUtf8().constData(), c.servico11[1], c.servico11[2]);
        const TnResultadoExecucao r = Calcular();
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
        EXPECT_EQ(Observacao(), c.observacao);
        EXPECT_EQ(TextosItens(), c.itens);
    }
}

TEST_F(DbGerarNotaFiscalTransparenciaTest, DiscountLowersTheApproximateAmountWhenTheOfficeAsks)
{
    Cfg("USALEITRANSPARENCIA", S("1"));
    // With this option the rate applies to the amount net of discounts: 100,00 - 40,00 = 60,00,
    // and 10% of that is 6,00 instead of 10,00. The discount item gets no text although its
    // service has a rate.
    Cfg("VALORLIQUIDOTRANSP", S("1"));
    TextoDoServico(10, "1", 1, V("10"));
    TextoDoServico(12, "1", 1, V("10"));
    Fixo(100, 10, "100.00");
    Fixo(100, 12, "40.00"); // service 12 is a discount
    ASSERT_EQ(Calcular().Status, TnStatusExecucao::Concluido);
    EXPECT_TRUE(Observacao().startsWith(S("Val Aprox. Tributos R$ 6,00 (10,00%)"))) << Observacao().toStdString();
    EXPECT_TRUE(TextosItens().contains(S("12:  | "))) << TextosItens().join(u'\n').toStdString();
}

TEST_F(DbGerarNotaFiscalTransparenciaTest, OfficeWithoutTheTextKeepsTheObservations)
{
    Cfg("USALEITRANSPARENCIA", S("0"));
    TextoDoServico(10, "1", 1, V("10"));
    Fixo(100, 10, "100.00");
    // Checks the stored item as well as the calculated invoice: the service has a rate and asks
    // for the text, but the office's "0" prevails.
    ASSERT_EQ(Rodar({{S("pObservacao"), S("Março")}}, nullptr).Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("SERVICONOTAITEM"), S("OBSSERVNOTAITEM"), S("NUMERONS = 1")).toString(),
              QString());
    EXPECT_FALSE(Observacao().contains(S("Tributos")));
}

TEST_F(DbGerarNotaFiscalTransparenciaTest, IbptRatesAndAMissingRate)
{
    Exec("insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) values "
         "(101, 'Contabilidade', 0), (102, 'Auditoria', 0), (900, 'Serviços do escritório', 0)");
    // Inserts one rate row per code, valid from 1 January to 31 December, with the import/export
    // and state percentages at zero so that just the federal and municipal parts carry amounts.
    const auto aliquota = [](int codigo, const char *federal, const char *municipal) {
        Exec("insert into LEITRANSPSERVICOALIQUOTA (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, DATAINICIALALIQUOTA, "
             "DATAFINALALIQUOTA, PERCENTFEDERALALIQUOTA, PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA, "
             "PERCENTMUNICIPALALIQUOTA, CHAVEALIQUOTA, FONTEALIQUOTA) values (?, 'SP', 1, ?, ?, ?, 0, 0, ?, 'K1', "
             "'IBPT')",
             {codigo, D(1, 1), D(31, 12), V(federal), V(municipal)});
    };
    aliquota(101, "13.45", "2");
    aliquota(900, "10", "5");
    Cfg("USALEITRANSPARENCIA", S("2"));
    // The office has its own code, 900, with rates of 10 and 5. Service 10 has code 101, and the
    // expected 13,45% and 2,00% prove that the service's code wins.
    Cfg("CODIGOSERVICOIBPT", 900);
    TextoDoServico(10, "1", QVariant(), QVariant(), 101);
    Fixo(100, 10, "200.00");
    ASSERT_EQ(Calcular().Status, TnStatusExecucao::Concluido);
    const QStringList itens = TextosItens();
    // Stops here if the count differs, since the checks below index the first item. On 200,00,
    // 13,45% gives 26,90 and 2% gives 4,00.
    ASSERT_EQ(itens.size(), 1);
    EXPECT_TRUE(itens[0].contains(S("Federal R$ 26,90 (13,45%)"))) << itens[0].toStdString();
    EXPECT_TRUE(itens[0].contains(S("Municipal R$ 4,00 (2,00%)"))) << itens[0].toStdString();
    EXPECT_TRUE(itens[0].contains(S("Fonte: IBPT K1"))) << itens[0].toStdString();
    // The invoice: the items' amounts over its total, with four decimals in the rates.
    EXPECT_TRUE(Observacao().contains(S("Federal R$ 26,90 (13,4500%)"))) << Observacao().toStdString();

    // A normal item whose IBPT code has no rate stops the run, naming the code.
    TextoDoServico(10, "1", QVariant(), QVariant(), 102);
    // Code 102 is registered but was given no rate row, and the office's code 900 doesn't stand in
    // for it. The run aborts with no invoice stored, and its one message takes the description
    // from the registered code.
    const TnResultadoExecucao r = Rodar();
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);
    EXPECT_EQ(Mensagens(),
              QStringList{S("0:Não foi encontrado registro de alíquotas para o serviço IBPT: 102 - "
                            "Auditoria. Acesse: Cadastros \\ Serviços / Índices (%) IBPT-Lei Transparência")});
}

} // namespace
