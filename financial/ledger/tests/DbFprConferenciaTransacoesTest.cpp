// The transaction check on a database: each transaction as a heading, its lines and its totals; the filters (a
// table of cases), the order, the value-range check; a heading opens its transaction and the list prints.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/modules/Selecao.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <optional>

namespace
{

// Runs the transaction check for March 2026 over two receipts and reads the rows it leaves in its
// dataset, where a heading is the row whose TRANSACAO is filled. FA and FB hold the receipts'
// codes, which the database run decides, so expected texts are built from them. Hooks for modal
// windows and for the report viewer are replaced by lambdas that record what would have been
// shown, and are put back afterwards because they outlive the test.
class DbFprConferenciaTransacoesTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = PlanoCaixaBanco()});
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento')");
        // No modal opener is set while the tests run, unless one installs its own; the previous
        // one is kept for TearDown.
        FAntes = nSetExibirModal(nullptr);
        // FA is created first but has the later date and the larger value, so the two orders of
        // the list can be told apart.
        FA = ReceberDaReceita(1, 10, "100.00", QDate(2026, 3, 20), 1);
        FB = ReceberDaReceita(1, 10, "40.00", QDate(2026, 3, 5));
    }
    void TearDown() override
    {
        // A test may have installed an opener that captures its local variables, so it must not
        // stay in place after the test ends.
        nSetExibirModal(std::move(FAntes));
        nLiberarSelecao();
        KalvoFinanceiroTest::TearDown();
    }
    static std::unique_ptr<TnDMPowerParamGrid> Conferir(std::initializer_list<std::pair<const char *, const char *>> p)
    {
        std::unique_ptr<TnDMPowerParamGrid> d(CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPConferenciaTransacoes")));
        EXPECT_NE(d, nullptr);
        d->Configurar();
        d->Param(S("pDataInicial")).SetAsString(S("2026-03-01"));
        d->Param(S("pDataFinal")).SetAsString(S("2026-03-31"));
        // Applied after the default dates, so a caller can override them, as the test of the
        // inverted period does.
        for (const auto &[alias, valor] : p)
            d->Param(S(alias)).SetAsString(S(valor));
        d->ExecutarExterno();
        return d;
    }
    // The transactions listed, by the codes in their headings.
    std::string Codigos(TnDMPowerParamGrid &d)
    {
        // A heading begins "Transação: 12    Data: ...", so the second piece between spaces is the
        // code, here 12. Walking the rows moves the dataset's cursor.
        QStringList out;
        TnClientDataSet &ds = d.nClientDataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            if (!ds.FieldByName(S("TRANSACAO"))->IsNull())
                out << ds.FieldByName(S("HISTORICO"))->AsString().section(u' ', 1, 1);
        return out.join(u',').toStdString();
    }
    std::string Todas() const { return std::to_string(FA) + "," + std::to_string(FB); }
    TnExibirModal FAntes;
    int FA = 0, FB = 0;
};

TEST_F(DbFprConferenciaTransacoesTest, EachTransactionWithItsLinesAndTotals)
{
    auto d = Conferir({});
    QStringList linhas;
    TnClientDataSet &ds = d->nClientDataSet();
    for (ds.First(); !ds.Eof(); ds.Next())
        linhas << QStringList{ds.FieldByName(S("CONTA"))->AsString(), ds.FieldByName(S("HISTORICO"))->AsString(),
                              ds.FieldByName(S("DEBITO"))->AsString(), ds.FieldByName(S("CREDITO"))->AsString(),
                              ds.FieldByName(S("EHTOTAL"))->AsString()}
                      .join(u'|');
    // Two transactions of four rows each: the heading, two lines and the total.
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas[0].toStdString(), "|Transação: " + std::to_string(FA) +
                                           "    Data: 20/03/2026   Valor: 100,00    Operação: Recebimento|||0");
    // The receipt credits the revenue and debits the cash account; the side without a value reads
    // as empty text, not as zero.
    EXPECT_EQ(linhas[1].toStdString(), "20 Serviços|cliente||100,00|0");
    EXPECT_EQ(linhas[2].toStdString(), "10 Caixa|cliente|100,00||0");
    // Both sides add up to 100,00, and EHTOTAL is 1 on this row while the heading and lines above
    // have 0.
    EXPECT_EQ(linhas[3].toStdString(), "|Total|100,00|100,00|1");
}

TEST_F(DbFprConferenciaTransacoesTest, FiltersAndOrder)
{
    struct Caso {
        std::vector<std::pair<const char *, const char *>> params;
        std::string esperado; // "A", "B", "AB", "BA" or ""
    } casos[] = {
        {{}, "AB"},
        {{{"pOrdenar", "2"}}, "BA"},
        {{{"pValorMinimo", "50"}, {"pValorMaximo", "0"}}, "A"},
        {{{"pValorMinimo", "0"}, {"pValorMaximo", "50"}}, "B"},
        {{{"pTipoOperacao", "2;3"}}, ""},
        {{{"pTipoOperacao", "1"}}, "AB"},
        {{{"pCodigoConta", "11"}}, ""},
        {{{"pCodigoConta", "10"}}, "AB"},
        {{{"pComplHistorico", "clien"}}, "A"},
        {{{"pCodigoHistCtbFpr", "1"}}, "A"},
    };
    // A maximum of 0 means no upper limit: 50 to 0 lists FA with its 100.00, while 0 to 50 leaves
    // only FB with its 40.00. Operation types are given as a list split by semicolons, and both
    // receipts are of type 1.
    for (const Caso &c : casos) {
        std::string nomes;
        for (const auto &[a, v] : c.params)
            nomes += std::string(a) + "=" + v + " ";
        SCOPED_TRACE(nomes);
        // The steps of Conferir are repeated because it takes an initializer list, which can't be
        // made from the case's vector.
        std::unique_ptr<TnDMPowerParamGrid> d(CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPConferenciaTransacoes")));
        d->Configurar();
        d->Param(S("pDataInicial")).SetAsString(S("2026-03-01"));
        d->Param(S("pDataFinal")).SetAsString(S("2026-03-31"));
        for (const auto &[alias, valor] : c.params)
            d->Param(S(alias)).SetAsString(S(valor));
        d->ExecutarExterno();
        std::string esperado;
        // Turns the letters into codes in the order given, so "BA" becomes FB's code, a comma and
        // FA's.
        for (const char x : c.esperado)
            esperado += (esperado.empty() ? "" : ",") + std::to_string(x == 'A' ? FA : FB);
        EXPECT_EQ(Codigos(*d), esperado);
    }
    // Here the maximum is not 0, so it counts as a limit and 50 to 10 is refused.
    EXPECT_EQ(Falha([] {
                  Conferir({{"pValorMinimo", "50"}, {"pValorMaximo", "10"}});
              }).toStdString(),
              "O valor mínimo informado deve ser menor ou igual ao valor máximo.");
    // Overrides only the end of the period, which then falls before the start on 1 March.
    EXPECT_EQ(Falha([] {
                  Conferir({{"pDataFinal", "2026-02-28"}});
              }).toStdString(),
              "A data inicial informada deve ser menor ou igual a data final.");
}

TEST_F(DbFprConferenciaTransacoesTest, AHeadingOpensItsTransactionAndTheListPrints)
{
    nLiberarSelecao();
    nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
    auto d = Conferir({});
    QString acerto;
    // Called in place of the modal window, while the transaction's process exists; it notes which
    // code that process was given and returns true as the result of the window.
    nSetExibirModal([&](TnComponent &, int, int) {
        for (TnComponent *ed : nInstancias(S("TnFprDPTransacao")))
            if (auto *e = dynamic_cast<TnDMPowerParam *>(ed))
                acerto = e->Param(S("pCodigoAcerto")).GetAsString();
        return true;
    });
    const auto abrir = [&](int linha) {
        bool ok = false;
        // Called by name because the variable has the type of the base class. The outer result
        // says that the method was found, and ok whether the row opened something.
        EXPECT_TRUE(QMetaObject::invokeMethod(d.get(), "AbrirTransacao", Q_RETURN_ARG(bool, ok), Q_ARG(int, linha)));
        return ok;
    };
    EXPECT_FALSE(abrir(1)); // a line
    EXPECT_FALSE(abrir(3)); // a total
    // Rows 0 to 3 belong to FA, so row 4 is the heading of FB.
    EXPECT_TRUE(abrir(4));  // the second heading
    EXPECT_EQ(acerto.toStdString(), std::to_string(FB));

    std::optional<TnDocumentoRelatorio> mostrado;
    // The viewer keeps a copy of the document, which is examined after the printing has ended.
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &doc) { mostrado = doc; });
    ASSERT_TRUE(QMetaObject::invokeMethod(d.get(), "ImprimirRelatorio"));
    // The lambda refers to a local variable, so it is taken out as soon as the report has been
    // made.
    TnRelatorios::Instance().SetVisualizador(nullptr);
    ASSERT_TRUE(mostrado.has_value());
    EXPECT_TRUE(mostrado->Html().contains(S("20 Serviços")));
    EXPECT_FALSE(mostrado->GerarPDF().isEmpty());
}

} // namespace
