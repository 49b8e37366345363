// What a person types and reads in the generated forms: dates typed loosely, numbers and documents in Brazilian
// form; and a browse searched as you type and ordered by its headers.
#include "framework/ui/Editores.h"
#include "framework/core/Decimal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/Schema.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/FrmGrid.h"
#include "tests/support/DbTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

TEST(Editores, TypedDatesBecomeDayMonthYear)
{
    const char *casos[][2] = {
        {"01032026", "01/03/2026"},
        {"010326", "01/03/2026"},
        {"1/3/26", "01/03/2026"},
        {"1/3/2026", "01/03/2026"},
        {"31/12/1999", "31/12/1999"},
        {"", ""},
        {"2026-03-01", "2026-03-01"}, // ISO goes on as it was (the field reads it)
        {"1234", "1234"},             // not a date: left for the field to refuse
    };
    for (const auto &c : casos)
        EXPECT_EQ(nEditores::NormalizarData(S(c[0])), S(c[1])) << c[0];
}

TEST(Editores, NumbersAndDocumentsInBrazilianForm)
{
    struct Caso {
        const char *valor;
        int casas;
        bool quantidade;
        const char *texto;
    };
    const Caso casos[] = {
        {"1250.5", 2, false, "1.250,50"},   {"-1234567.891", 2, false, "-1.234.567,89"},
        {"0.5", 4, false, "0,5000"},        {"999", 2, false, "999,00"},
        {"2.5000", 4, true, "2,5"},         {"3.0000", 4, true, "3"},
        {"1000000", 0, false, "1.000.000"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(nEditores::TextoDecimal(Decimal::Parse(S(c.valor)), c.casas, c.quantidade), S(c.texto)) << c.valor;

    const char *documentos[][3] = {
        {"INSCFEDERAL", "11444777000161", "11.444.777/0001-61"},
        {"INSCRFEDERAL", "11144477735", "111.444.777-35"},
        {"INSCFEDERAL", "11.444.777/0001-61", ""}, // already punctuated: shown as kept
        {"CEP", "13015000", "13015-000"},
        {"CEPENDERESTAB", "01001000", "01001-000"},
        {"NOME", "11444777000161", ""},
        {"NUMEROFONE", "32321010", "3232-1010"},
        {"NUMEROFONE", "998765432", "99876-5432"},
        {"TELEFONE", "19998765432", "(19) 99876-5432"},
        {"DDDFONE", "19", ""},
        {"NUMEROFONE", "123", ""},
    };
    for (const auto &d : documentos)
        EXPECT_EQ(nEditores::TextoDocumento(S(d[0]), S(d[1])), S(d[2])) << d[0] << " " << d[1];

    // Typed with the punctuation, kept as digits; letters are left for the record's own check.
    const char *digitados[][3] = {
        {"CEP", "13015-000", "13015000"},
        {"INSCFEDERAL", "11.444.777/0001-61", "11444777000161"},
        {"INSCFEDERAL", "12.ABC.345/01DE-35", "12.ABC.345/01DE-35"},
        {"NUMEROFONE", "(19) 3232-1010", "1932321010"},
        {"NOME", "A-B", "A-B"},
    };
    for (const auto &d : digitados)
        EXPECT_EQ(nEditores::SemPontuacao(S(d[0]), S(d[1])), S(d[2])) << d[0] << " " << d[1];
}

// Amounts show "R$" in the record forms and take it back when typed; rates and quantities do not.
TEST(Editores, MoneyIsToldFromRatesAndQuantitiesAndTypedWithItsSign)
{
    TnClientDataSet ds;
    for (const char *n : {"VALORSERVICO", "PRECOUNIT", "PERCJURO", "QTDADESERVVAR", "ALIQISS"})
        ds.AddField(S(n), TnFieldType::Decimal, 0, 18, 2);
    ds.AddField(S("VALORCOTACAO"), TnFieldType::Decimal, 0, 18, 6);
    ds.CreateDataSet();
    const bool esperado[] = {true, true, false, false, false, false};
    for (int i = 0; i < ds.FieldCount(); ++i)
        EXPECT_EQ(nEditores::EhDinheiro(*ds.Fields(i)), esperado[i]) << ds.Fields(i)->FieldName().toStdString();
    ds.Append();
    nEditores::GravarTexto(*ds.Fields(0), S("R$ 1.250,50"));
    EXPECT_EQ(ds.Fields(0)->AsDecimal(), Decimal::Parse(u"1250.50"));
}

TnTableDeclarer gCidade([] {
    return TnTableDef(S("TESTEUICIDADE"))
        .Integer(S("CODIGO"), true)
        .String(S("NOME"), 40)
        .Char(S("UF"), 2)
        .Key({S("CODIGO")});
});

class TTesteDCUiCidade : public TnDM<TTesteDCUiCidade>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = S("TESTEUICIDADE");
        r.TipoForm = ntfConGrid;
        r.Caption = S("Cidades");
        r.Campo(S("CODIGO")).Label(S("Código"));
        r.Campo(S("NOME")).Label(S("Nome"));
        r.Campo(S("UF")).Label(S("UF"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TTesteDCUiCidade);

class DbGradePesquisaTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        int codigo = 0;
        for (const char *c : {"São Paulo;SP", "Campinas do Piauí;PI", "Campinas;SP", "Santos;SP", "Sapé;PB"}) {
            const QStringList p = S(c).split(QLatin1Char(';'));
            Nutildb::ExecutarSQLDireto(S("insert into TESTEUICIDADE (CODIGO, NOME, UF) values (?, ?, ?)"),
                                       {++codigo * 10, p[0], p[1]});
        }
        dm.reset(CriarDMNovoAs<TnDMClientDataSet>(S("TTesteDCUiCidade")).release());
        dm->nClientDataSetOpen();
        grade = std::make_unique<TnFrmGrid>(*dm, TnFrmGrid::SomenteLeitura);
    }
    void TearDown() override
    {
        grade.reset();
        dm.reset();
        KalvoDbTest::TearDown();
    }
    QString atual() const { return dm->Campo(S("NOME"))->AsString(); }
    std::unique_ptr<TnDMClientDataSet> dm;
    std::unique_ptr<TnFrmGrid> grade;
};

// Without declared indexes the browse searches its key and its first text; the name is offered first.
TEST_F(DbGradePesquisaTest, SearchAsYouTypeFindsExactCodesThenStartsThenContainsIgnoringAccents)
{
    ASSERT_TRUE(grade->Pesquisa());
    ASSERT_EQ(grade->Indice()->count(), 2);
    EXPECT_EQ(grade->Indice()->currentText(), S("Nome"));
    struct Caso {
        const char *digitado;
        const char *achado;
    };
    const Caso casos[] = {
        {"campinas", "Campinas"},            // the name itself before the names that start with it
        {"campinas d", "Campinas do Piauí"}, // the first that starts with it
        {"sape", "Sapé"},                    // accents and case do not matter
        {"piaui", "Campinas do Piauí"},      // found inside the name
        {"30", "Campinas"},                  // a code typed is taken as the code
        {"Santos", "Santos"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        grade->Pesquisa()->clear();
        QTest::keyClicks(grade->Pesquisa(), S(c.digitado));
        EXPECT_EQ(atual(), S(c.achado));
        EXPECT_EQ(grade->Tabela()->currentIndex().row(), dm->nClientDataSet()->RecNo() - 1);
    }
    EXPECT_FALSE(grade->Pesquisar(S("Recife")));

    // Enter in the search box takes the row (a lookup closes on it).
    bool escolhido = false;
    QObject::connect(grade.get(), &TnFrmGrid::Escolhido, [&] { escolhido = true; });
    QTest::keyClick(grade->Pesquisa(), Qt::Key_Return);
    EXPECT_TRUE(escolhido);
}

TEST_F(DbGradePesquisaTest, ClickingAHeaderOrdersByItAndAgainGoesBack)
{
    TnModeloDataSet *m = grade->Modelo();
    const int nome = m->ColunaDoCampo(S("NOME"));
    const auto primeira = [m, nome] { return m->index(0, nome).data().toString(); };
    EXPECT_EQ(primeira(), S("São Paulo"));
    grade->Ordenar(nome);
    EXPECT_EQ(primeira(), S("Campinas"));
    EXPECT_EQ(m->index(4, nome).data().toString(), S("São Paulo"));
    grade->Ordenar(nome);
    EXPECT_EQ(primeira(), S("São Paulo"));
    // Columns fit their content.
    EXPECT_GE(grade->Tabela()->columnWidth(nome),
              grade->Tabela()->fontMetrics().horizontalAdvance(S("Campinas do Piauí")));
}

} // namespace
