// Due dates, withholdings (INSS, IRRF, ISS, PIS/COFINS/CSLL) with their rounding, minimums and caps, and the ISS
// exception minimum, as the invoice generation computes them on its working invoices.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace KalvoGerarNotaTeste;

namespace
{

// Feeds the invoice generation small billing scenarios and checks the due dates and taxes it
// leaves on the working invoice. SetUp adds a holiday table with one holiday and client 100 to the
// base fixture; the tests then set office rates, contract flags or exception rows, add fixed
// services and run the calculation. Nota and Valores read the results from the in-memory
// cdsServicoNota, while a few tests also count rows in the tables. The cases of one test share a
// database, so a loop has to rewrite or delete what the previous case left before it calculates
// again.
class DbGerarNotaFiscalImpostosTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        // A fatal failure or skip inside the base SetUp only returns from that function, so it is
        // tested again here; otherwise the inserts below would run on a fixture that was not set
        // up.
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into TABFERIADO (CODIGOTABFERIADO, DESCRTABFERIADO) values (1, 'Nacional')");
        // 4 June 2024 is a Tuesday, so a due date moved off it can only have moved because of the
        // holiday table, which the next line attaches to the establishment.
        Exec("insert into FERIADO (CODIGOTABFERIADO, DATAFERIADO) values (1, ?)", {D(4, 6)});
        Exec("update ESTAB set CODIGOTABFERIADO = 1");
        Cliente(100, "Ana");
    }
    // Federal and municipal rates of the office; the service and the contract withhold every tax.
    static void ComImpostos()
    {
        // Each rate is written on each call, ALIQINSS back to zero included, so a case that
        // overrode one of them does not leak into the next case.
        for (const auto &[col, v] :
             std::initializer_list<std::pair<const char *, QVariant>>{{"ALIQIRRF", V("1.5")},
                                                                      {"ALIQISS", V("5")},
                                                                      {"ALIQPIS", V("0.65")},
                                                                      {"ALIQCOFINS", V("3")},
                                                                      {"ALIQCSLL", V("1")},
                                                                      {"LIMITEPISCONFINSCSLL", V("10")},
                                                                      {"VALORMINIMOIMPFEDERAL", V("10")},
                                                                      {"VALORMINIMOINSS", V("29")},
                                                                      {"ALIQINSS", V("0")}})
            Cfg(col, v);
        Exec("update SERVICOESCRIT set IRRF = '1', PIS = '1', COFINS = '1', CSLL = '1', ISS = '1', INSS = '1'");
        Exec("update SERVICOCONTRATO set IRRF = '1', PIS = '1', COFINS = '1', CSLL = '1', INSS = '1'");
    }
    // The working invoice of the client, one column.
    QVariant Nota(int cliente, const char *coluna) const
    {
        TnClientDataSet &n = P().cdsServicoNota;
        // Locate moves the dataset to the client's row. A missing client is recorded as a
        // non-fatal failure, because a function returning a value cannot use the ASSERT macros,
        // and the caller gets a null value.
        if (!n.Locate(S("CODIGOCLIENTE"), cliente)) {
            ADD_FAILURE() << "no invoice of client " << cliente;
            return {};
        }
        return n.FieldByName(S(coluna))->Value();
    }
    // Joins the columns with spaces after dropping trailing zeros, so 938.50 appears as 938.5 and
    // the expected strings do not depend on each column's scale.
    QString Valores(int cliente, const QStringList &colunas) const
    {
        QStringList r;
        for (const QString &c : colunas)
            r << nValor::AsDecimal(Nota(cliente, c.toUtf8().constData()), c).Normalized().ToString();
        return r.join(u' ');
    }
};

// ---------------------------------------------------------------- due dates

TEST_F(DbGerarNotaFiscalImpostosTest, DueDateFollowsTheContractRule)
{
    struct Caso {
        const char *nome;
        // DIAVCTO, VENCIMENTOFIXOVAR and VCTOSABDOMFER of the contract. For the last one 0 keeps
        // the date, 1 moves it back to a working day and 2 moves it forward.
        int dia, tipo, sabDomFer;
        QDate base;
        const char *dataUnica; // "1" with pDataVcto
        QDate vctoUnico;
        QDate esperado;
    };
    // With types 1 and 2 dia is a day of the base month or of the next one, cut to the month's
    // length: 31 from 15 January gives 29 February. With 0 and 3 it is a number of days: 25 May
    // plus 10 is 4 June. Days 98 and 99 choose the month themselves, so 99 reaches 31 March
    // although its type is 1. 16 March 2024 is a Saturday, hence the 15th or the 18th.
    const QList<Caso> casos = {
        {"dia 31 no mês da base, fevereiro bissexto", 31, 1, 0, D(10, 2), "0", {}, D(29, 2)},
        {"dia 31 no mês seguinte a janeiro", 31, 2, 0, D(15, 1), "0", {}, D(29, 2)},
        {"dezembro vai para janeiro do ano seguinte", 30, 2, 0, D(5, 12), "0", {}, D(30, 1, 2025)},
        {"98: último dia do mês da base", 98, 0, 0, D(10, 2), "0", {}, D(29, 2)},
        {"99: último dia do mês seguinte, domingo mantido", 99, 1, 0, D(10, 2), "0", {}, D(31, 3)},
        {"tipo 0: dias a partir da base, feriado mantido", 10, 0, 0, D(25, 5), "0", {}, D(4, 6)},
        {"tipo 3 conta como dias", 10, 3, 0, D(25, 5), "0", {}, D(4, 6)},
        {"feriado prorrogado", 10, 0, 2, D(25, 5), "0", {}, D(5, 6)},
        {"feriado antecipado", 10, 0, 1, D(25, 5), "0", {}, D(3, 6)},
        {"sábado prorrogado para segunda", 16, 1, 2, D(2, 3), "0", {}, D(18, 3)},
        {"sábado antecipado para sexta", 16, 1, 1, D(2, 3), "0", {}, D(15, 3)},
        {"data única ignora o dia do contrato", 20, 1, 0, D(2, 3), "1", D(13, 3), D(13, 3)},
        {"data única segue a regra de dia útil", 20, 1, 2, D(2, 3), "1", D(16, 3), D(18, 3)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("update SERVICOCONTRATO set DIAVCTO = ?, VENCIMENTOFIXOVAR = ?, VCTOSABDOMFER = ?",
             {c.dia, c.tipo, c.sabDomFer});
        Fixo(100, 10, "100.00", "1;2;3;4;5;6;7;8;9;10;11;12", D(1, 1));
        // The issue date of 2 January lies before every expected due date, so the refusal of a due
        // date earlier than the issue date cannot interfere with these cases.
        const TnResultadoExecucao r =
            Calcular({{S("pDataBase"), c.base.toString(Qt::ISODate)},
                      {S("pDataEmissao"), S("2024-01-02")},
                      {S("pDesconsidDataVcto"), S(c.dataUnica)},
                      {S("pDataVcto"), c.vctoUnico.isValid() ? c.vctoUnico.toString(Qt::ISODate) : QString()}});
        // Deleted before the assertions, so the next case bills one service row again instead of
        // adding a second one.
        Exec("delete from SERVICOFIXO");
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
        EXPECT_EQ(nValor::AsDate(Nota(100, "DATAVCTO"), S("DATAVCTO")), c.esperado);
        EXPECT_EQ(Nota(100, "CALCULOUIMP").toInt(), 1);
    }
}

TEST_F(DbGerarNotaFiscalImpostosTest, FixedDueDayWithoutDayStopsTheRun)
{
    // Type 2 needs a day of the month and 0 names none. The run aborts with a message, and neither
    // the table nor the working dataset keeps an invoice.
    Exec("update SERVICOCONTRATO set DIAVCTO = 0, VENCIMENTOFIXOVAR = 2");
    Fixo(100, 10, "100.00");
    const TnResultadoExecucao r = Rodar({{S("pDesconsidDataVcto"), S("0")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);
    EXPECT_TRUE(P().cdsServicoNota.IsEmpty());
    ASSERT_EQ(Mensagens().size(), 1);
    EXPECT_TRUE(Mensagens().first().startsWith(S("0:O contrato do cliente 100 vence em dia fixo")))
        << Mensagens().first().toStdString();
}

TEST_F(DbGerarNotaFiscalImpostosTest, DueDateBeforeTheIssueDateIsRefusedWithADialog)
{
    // Five days after the base date of 1 March is 6 March, earlier than the issue date of 10
    // March.
    Exec("update SERVICOCONTRATO set DIAVCTO = 5, VENCIMENTOFIXOVAR = 0");
    Fixo(100, 10, "100.00");
    // The answer is queued before the run because the dialog is raised, and has to be answered,
    // while the run is executing.
    Dialogs().Responder(S("Ok"));
    const TnResultadoExecucao r = Rodar(
        {{S("pDesconsidDataVcto"), S("0")}, {S("pDataBase"), S("2024-03-01")}, {S("pDataEmissao"), S("2024-03-10")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    const auto &dlg = Dialogs().Chamadas().first();
    EXPECT_EQ(dlg.kind, mtError);
    EXPECT_TRUE(dlg.texto.startsWith(S("Atenção! A Data de Vencimento gerada é menor que a Data de Emissão.\n")));
    EXPECT_TRUE(dlg.texto.endsWith(S("em Cadastros\\Clientes\\Contratos, para o cliente 100")));
}

// ---------------------------------------------------------------- withholdings

TEST_F(DbGerarNotaFiscalImpostosTest, WithholdingsRoundingMinimumsAndCaps)
{
    struct Caso {
        const char *nome;
        const char *valor;
        QList<std::pair<const char *, QVariant>> cfg;
        // net, INSS, IRRF, ISS, retained ISS, PIS, COFINS, CSLL | rates of IRRF, ISS, INSS, PIS
        const char *esperado;
    };
    // For 1000 the net is 1000 - 15 - 6.5 - 30 - 10 = 938.5. Minimums look at the rounded tax:
    // 666.67 at 1.5 % gives 10.00 and is withheld, 666 gives 9.99 and is not. The INSS and IRRF
    // minimums are inclusive, while the PIS/COFINS/CSLL sum must exceed its limit. With INSS at
    // 950 and IRRF at 15, 35 remain: PIS takes 6.5, COFINS is cut from 30 to 28.5 and CSLL gets
    // nothing.
    const QList<Caso> casos = {
        {"todos; o ISS normal não sai do líquido", "1000", {}, "938.5 0 15 50 0 6.5 30 10 | 1.5 5 0 0.65"},
        {"IRRF de 9,99 abaixo do mínimo", "666", {}, "635.03 0 0 33.3 0 4.33 19.98 6.66 | 1.5 5 0 0.65"},
        {"IRRF de 10,00 no mínimo é retido", "666.67", {}, "625.67 0 10 33.33 0 4.33 20 6.67 | 1.5 5 0 0.65"},
        {"PIS/COFINS/CSLL até o limite não são retidos", "100", {}, "100 0 0 5 0 0 0 0 | 1.5 5 0 0"},
        // 1.40 + 6.45 + 2.15 = 10.00, the limit itself.
        {"PIS/COFINS/CSLL somando exatamente o limite não são retidos",
         "215.05",
         {},
         "215.05 0 0 10.75 0 0 0 0 | 1.5 5 0 0"},
        {"INSS abaixo do mínimo", "200", {{"ALIQINSS", V("11")}}, "200 0 0 10 0 0 0 0 | 1.5 5 11 0"},
        {"INSS de 29,00 no mínimo é retido",
         "263.64",
         {{"ALIQINSS", V("11")}},
         "222.38 29 0 13.18 0 1.71 7.91 2.64 | 1.5 5 11 0.65"},
        {"INSS maior que a nota: IRRF e ISS não calculados, PIS/COFINS/CSLL sim",
         "1000",
         {{"ALIQINSS", V("100.5")}},
         "0 1000 0 0 0 6.5 30 10 | 0 0 100.5 0.65"},
        {"COFINS além do que resta fica no que resta, CSLL zero",
         "1000",
         {{"ALIQINSS", V("95")}},
         "0 950 15 50 0 6.5 28.5 0 | 1.5 5 95 0.65"},
    };
    const QStringList colunas = {S("VALORLIQUIDO"),   S("VALORINSS"), S("VALORIRRF"),   S("VALORISS"),
                                 S("VALORISSRETIDO"), S("VALORPIS"),  S("VALORCOFINS"), S("VALORCSLL")};
    // The rates are compared too because they do not all follow the amounts: an IRRF or INSS under
    // its minimum keeps its rate, while PIS under the common limit shows rate zero.
    const QStringList aliquotas = {S("ALIQIRRF"), S("ALIQISS"), S("ALIQINSS"), S("ALIQPIS")};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ComImpostos();
        // The overrides come after ComImpostos, which would otherwise write the standard rates
        // over them.
        for (const auto &[col, v] : c.cfg)
            Cfg(col, v);
        Fixo(100, 10, c.valor);
        const TnResultadoExecucao r = Calcular();
        Exec("delete from SERVICOFIXO");
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
        EXPECT_EQ(Valores(100, colunas) + S(" | ") + Valores(100, aliquotas), S(c.esperado));
    }
}

// The window runs one process again and again: rates changed in the office between two runs are the ones the
// second run withholds.
TEST_F(DbGerarNotaFiscalImpostosTest, ASecondRunOfTheSameProcessTakesTheOfficesNewRates)
{
    ComImpostos();
    Fixo(100, 10, "1000");
    const QStringList colunas = {S("VALORLIQUIDO"), S("VALORINSS"), S("VALORIRRF"), S("VALORISS"),
                                 S("ALIQIRRF"),     S("ALIQISS"),   S("ALIQINSS")};
    TnResultadoExecucao r = Calcular();
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Valores(100, colunas), S("938.5 0 15 50 1.5 5 0"));

    Cfg("ALIQIRRF", V("3"));
    Cfg("ALIQISS", V("2"));
    Cfg("ALIQINSS", V("11"));
    // The process receives a plain pointer to the report, which the fixture owns. Replacing the
    // report destroys the old one, so the new pointer has to be set before the process runs again.
    FRelatorio = std::make_unique<TnRelatorioTeste>();
    P().SetRelatorioProcesso(FRelatorio.get());
    // The same process object is executed without being built anew. The new net is 1000 - 110 - 30
    // - 46.5 = 813.5, the 46.5 being PIS, COFINS and CSLL at unchanged rates.
    r = nExecutarProcesso(P(), {.Interativo = false});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Valores(100, colunas), S("813.5 110 30 20 3 2 11"));
}

TEST_F(DbGerarNotaFiscalImpostosTest, IssOfSystem41CutsHalfACentDown)
{
    struct Caso {
        int sistema;
        const char *valor, *iss;
    };
    // 5 % of 246.90 is 12.345: system 41 gives 12.34 and system 3 gives 12.35. 5 % of 246.91 is
    // 12.3455, above the half cent, and system 41 rounds it up as well.
    const QList<Caso> casos = {{41, "246.90", "12.34"}, {41, "246.91", "12.35"}, {3, "246.90", "12.35"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.sistema) + " " + c.valor);
        ComImpostos();
        Cfg("SISTEMANFSE", c.sistema);
        Fixo(100, 10, c.valor);
        const TnResultadoExecucao r = Calcular();
        Exec("delete from SERVICOFIXO");
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
        EXPECT_EQ(nValor::AsDecimal(Nota(100, "VALORISS"), S("VALORISS")), Dec(c.iss));
    }
}

TEST_F(DbGerarNotaFiscalImpostosTest, RetainedIssExceptionWithItsMinimum)
{
    struct Caso {
        const char *nome;
        const char *normalRetido, *minimo;
        int usaAliquotaEscritorio;
        const char *esperado; // retained ISS, ISS, net
    };
    // The exception's 3 % of 1000 is 30. Against a minimum of 50 it becomes zero, or, with the
    // office rate switched on, 5 % = 50 is retained instead. Against a minimum of 20 the 30 stays
    // and leaves the net at 970.
    const QList<Caso> casos = {
        {"retido abaixo do mínimo: zero", "2", "50", 0, "0 0 1000"},
        {"abaixo do mínimo com a alíquota do escritório", "2", "50", 1, "50 0 950"},
        {"retido acima do mínimo", "2", "20", 0, "30 0 970"},
        {"normal não sai do líquido", "1", "0", 0, "0 30 1000"},
    };
    Cfg("ALIQISS", V("5"));
    Exec("update SERVICOESCRIT set ISS = '1'");
    Fixo(100, 10, "1000.00");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The rows that refer to the exception go first and the exception last, so that code 4 can
        // be inserted again with the values of this case.
        Exec("delete from SERVICOCONTRATOEXCECAOISS");
        Exec("delete from EXCECAOISSSERVICOESCRIT");
        Exec("delete from EXCECAOISS");
        Exec("insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO, "
             "VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO) "
             "values (4, 'Retenção', 'SP', 100, 3205, 0, 3, ?, ?, ?)",
             {S(c.normalRetido), c.usaAliquotaEscritorio, V(c.minimo)});
        Exec("insert into EXCECAOISSSERVICOESCRIT (CODIGOEXCECAOISS, CODIGOSERVICOESCRIT, BASEISS) values (4, 10, 1)");
        Exec(
            "insert into SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) values (1, 100, 4)");
        const TnResultadoExecucao r = Calcular();
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido)
            << r.Mensagem.toStdString() << FRelatorio->Mensagens.join(u'\n').toStdString();
        EXPECT_EQ(Valores(100, {S("VALORISSRETIDO"), S("VALORISS"), S("VALORLIQUIDO")}), S(c.esperado));
    }
}

TEST_F(DbGerarNotaFiscalImpostosTest, InssExceptionWithTheOfficeMinimum)
{
    Exec("insert into EXCECAOINSS (CODIGOEXCECAOINSS, CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCREXCECAOINSS, ALIQINSS) "
         "values (5, 2631, 0, 'Cessão de mão de obra', 11)");
    Exec("insert into EXCECAOINSSSERVICOESCRIT (CODIGOEXCECAOINSS, CODIGOSERVICOESCRIT, BASEINSS) values (5, 10, 1), "
         "(5, 11, 1)");
    Exec("insert into SERVICOCONTRATOEXCECAOINSS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOINSS) values (1, 100, 5)");
    // Both services belong to the exception, so the tax is taken on their sum: 11 % of 800 is 88,
    // although 300 alone would give 33.
    Fixo(100, 10, "500.00");
    Fixo(100, 11, "300.00");
    struct Caso {
        const char *minimo;
        const char *esperado; // INSS, its rate, net
    };
    // With a minimum of 100 the 88 is dropped and the invoice's rate goes to zero with it, unlike
    // the plain INSS under its minimum, which keeps its rate.
    for (const Caso &c : {Caso{"29", "88 11 712"}, Caso{"100", "0 0 800"}}) {
        SCOPED_TRACE(c.minimo);
        Cfg("VALORMINIMOINSS", V(c.minimo));
        const TnResultadoExecucao r = Calcular();
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido)
            << r.Mensagem.toStdString() << FRelatorio->Mensagens.join(u'\n').toStdString();
        EXPECT_EQ(Valores(100, {S("VALORINSS"), S("ALIQINSS"), S("VALORLIQUIDO")}), S(c.esperado));
    }
    // Written, the exception row is the invoice's INSS line.
    Cfg("VALORMINIMOINSS", V("29"));
    ASSERT_EQ(Rodar().Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Qtd("SERVICONOTAIMPOSTO", "TIPOIMPOSTO = 8 and CODIGOIMPOSTO = 2631 and BASEIMPOSTO = 800 and "
                                        "VALORIMPOSTO = 88 and ALIQIMPOSTO = 11"),
              1);
}

} // namespace
