// Accounting tables and rules: the formula's check and storage, the account each origin needs, the stamps.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Hooks.h"
#include "framework/finance/RegraBaseCalculo.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmGrid.h"
#include "tests/support/CelulaTeste.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{

// Regra drives most of these tests: it types one rule through the entities, as a user would, and
// hands back the refusal's text, so the tests compare messages and then look at what was stored.
class DbFprTabelaCtbTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Account 10 is synthetic and 11 analytic, the pair needed to test a typed account.
        Sql("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (1, 10, 1, "
            "'1', 'Grupo'), (1, 11, 2, '1.1', 'Caixa')");
    }
    // A table with one rule typed through the entity; "" when it was stored, else the refusal.
    QString Regra(int origem, const QVariant &conta, const char *formula, QString *gravada = nullptr)
    {
        auto tab = Abrir("TnFprDMTabelaCtb");
        // The table is made on the first call and reused afterwards, so several calls in one test
        // add their rules to the same table.
        if (tab->nClientDataSet()->IsEmpty()) {
            tab->nClientDataSet()->Append();
            tab->Campo(S("DESCRTABELACTB"))->SetAsString(S("Recebimentos"));
            tab->nClientDataSet()->Post();
        }
        auto regra = Abrir("TnFprDMTabelaCtbRegra");
        regra->nClientDataSet()->Append();
        regra->Campo(S("CODIGOTABELACTB"))->SetValue(tab->Campo(S("CODIGOTABELACTB"))->Value());
        regra->Campo(S("ORIGEMCONTACTB"))->SetAsInteger(origem);
        regra->Campo(S("NATUREZAREGRA"))->SetAsInteger(1);
        regra->Campo(S("CODIGOEMPRESA"))->SetAsInteger(1);
        // A null value leaves the account empty, which is how the tests ask for a rule without a
        // typed account.
        regra->Campo(S("CONTACTB"))->SetValue(conta);
        regra->Campo(S("COMPLEMENTOHIST"))->SetAsString(S("Receb. [NomePessoa]"));
        regra->Campo(S("REGRAVALOR"))->SetAsString(S(formula));
        const QString falha = Falha([&] { regra->nClientDataSet()->Post(); });
        // This is the text in the field, not in the database, so it can be read after a refused
        // Post as well.
        if (gravada)
            *gravada = regra->Campo(S("REGRAVALOR"))->AsString();
        return falha;
    }
};

TEST(RegraBaseCalculo, FormulasOverTheFinancialVariables)
{
    TnDMRegraBaseCalculo r;
    r.RegistrarFPR();
    const struct {
        const char *formula;
        bool valida;
        const char *valor;
    } casos[] = {
        {"VALOR", true, "100.00"},
        {"VALOR+JURO+MULTA-DESCONTO", true, "107.00"},
        {"(valor-tarifa)*0,5", true, "49.00"},
        {"-DESCONTO", true, "-5.00"},
        {"VALOR/3", true, "33.33"},
        {"VALOR/0", true, nullptr},
        {"", false, nullptr},
        {"VALOR+", false, nullptr},
        {"(VALOR", false, nullptr},
        {"SALARIO", false, nullptr},
        {"VALOR;DROP", false, nullptr},
    };
    const QHash<QString, Decimal> valores{{QStringLiteral("VALOR"), Decimal::Parse(u"100")},
                                          {QStringLiteral("JURO"), Decimal::Parse(u"10")},
                                          {QStringLiteral("MULTA"), Decimal::Parse(u"2")},
                                          {QStringLiteral("DESCONTO"), Decimal::Parse(u"5")},
                                          {QStringLiteral("TARIFA"), Decimal::Parse(u"2")}};
    for (const auto &c : casos) {
        const QString f = QString::fromUtf8(c.formula);
        EXPECT_EQ(r.ValidarFormulaFPR(f), c.valida) << c.formula;
        const std::optional<Decimal> v = r.Avaliar(f, valores);
        if (c.valor)
            EXPECT_EQ(v, Decimal::Parse(QString::fromUtf8(c.valor))) << c.formula;
        else
            EXPECT_FALSE(v.has_value()) << c.formula;
    }
}

TEST_F(DbFprTabelaCtbTest, TheFormulaIsStoredWithoutBlanksAndChecked)
{
    QString gravada;
    EXPECT_EQ(Regra(1, QVariant(), "VALOR + JURO\t- DESCONTO", &gravada), QString());
    EXPECT_EQ(gravada, S("VALOR+JURO-DESCONTO"));
    EXPECT_EQ(Valor("TABELACTBREGRA", "REGRAVALOR").toString(), S("VALOR+JURO-DESCONTO"));
    EXPECT_EQ(Regra(1, QVariant(), "VALOR + ", &gravada), S("Problema na fórmula para gerar o valor do lançamento!"));
    EXPECT_EQ(gravada, S("VALOR+")) << "blanks go also when the check fails";
    // The table belongs to the host that made it.
    EXPECT_EQ(Valor("TABELACTB", "CODIGOMODULO").toInt(), nHostModule() + 1);
}

TEST_F(DbFprTabelaCtbTest, EachOriginOfTheAccountAsksForWhatItNeeds)
{
    EXPECT_EQ(Regra(1, QVariant(), "VALOR"), QString()) << "a client's rule takes the client's account";
    EXPECT_NE(Regra(0, QVariant(), "VALOR"), QString()) << "a typed account must be typed";
    EXPECT_EQ(Regra(0, 10, "VALOR"), S("A conta contábil deve ser analítica, verifique!"));
    EXPECT_EQ(Regra(0, 11, "VALOR"), QString());
    // Five rules were tried and two stored: the one with origin 1, and the one with origin 0 and
    // the analytic account 11.
    EXPECT_EQ(Contar("TABELACTBREGRA"), 2);
}

TEST_F(DbFprTabelaCtbTest, EditingARuleStampsTheUserAndTheMoment)
{
    ASSERT_EQ(Regra(1, QVariant(), "VALOR"), QString());
    // Old stamps are planted by SQL, past the entity, so that the edit has something to replace.
    Sql("update TABELACTBREGRA set CODIGOUSUARIO = 999, DATAHORAALTERACAO = ?",
        {QDateTime(QDate(2020, 1, 1), QTime(0, 0))});
    auto regra = Abrir("TnFprDMTabelaCtbRegra");
    regra->nClientDataSet()->Edit();
    regra->Campo(S("REGRAVALOR"))->SetAsString(S("VALOR*2"));
    regra->nClientDataSet()->Post();
    EXPECT_EQ(Valor("TABELACTBREGRA", "CODIGOUSUARIO").toInt(), Con().CodigoUsuario());
    // The limit is one day after the planted date: the old stamp fails it and a current one
    // passes, without comparing against the clock.
    EXPECT_GT(Valor("TABELACTBREGRA", "DATAHORAALTERACAO").toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
}

// The table's form: on its rules page, "Macros" (F6) adds the chosen macro's bracketed name to the rule's
// complement; a macro that no longer fits the column is refused and the complement kept.
TEST_F(DbFprTabelaCtbTest, TheRulesPageAddsAMacroToTheComplementWithF6)
{
    // The rule is stored before the form opens, so the grid has a row for the macro to act on.
    ASSERT_EQ(Regra(1, QVariant(), "VALOR"), QString());
    auto tab = Abrir("TnFprDMTabelaCtb");
    // The form is declared after the entity it shows, so it is destroyed first.
    std::unique_ptr<QWidget> frm(nCriarFormulario(tab.get(), nullptr));
    auto *cadastro = qobject_cast<TnFrmCadastro *>(frm.get());
    ASSERT_TRUE(cadastro);
    KalvoTeste::Mostrar(*cadastro);
    TnFrmGrid *regras = cadastro->Detalhe(0);
    ASSERT_TRUE(regras);
    ASSERT_TRUE(regras->Botao(S("Macros")));
    ASSERT_EQ(regras->Modelo()->rowCount(), 1);
    regras->Tabela()->setFocus();
    // The macro goes to the current row, so the row is selected before the key is pressed.
    regras->Tabela()->setCurrentIndex(regras->Modelo()->index(0, 0));

    Dialogs().ResponderLista(S("Número Nota Fiscal [NumNF]"));
    QTest::keyClick(regras->Tabela(), Qt::Key_F6);
    ASSERT_TRUE(Dialogs().Chamadas().size() > 0);
    EXPECT_EQ(Dialogs().Chamadas().last().opcoes.size(), 10) << "product 0 offers the ten general macros";
    const int coluna = regras->Modelo()->ColunaDoCampo(S("COMPLEMENTOHIST"));
    ASSERT_GE(coluna, 0);
    // The macro is appended to what was there and appears in the grid first; it reaches the table
    // with Gravar.
    EXPECT_EQ(regras->Modelo()->index(0, coluna).data().toString(), S("Receb. [NomePessoa][NumNF]"));
    ASSERT_TRUE(regras->Gravar());
    EXPECT_EQ(Valor("TABELACTBREGRA", "COMPLEMENTOHIST").toString(), S("Receb. [NomePessoa][NumNF]"));

    // The complement holds 100 characters: 96 plus the five of "[Obs]" make 101, one too many.
    Sql("update TABELACTBREGRA set COMPLEMENTOHIST = ?", {QString(96, QLatin1Char(0x78))});
    // The update went past the grid, which has to read the row again before the macro is added.
    regras->Atualizar();
    Dialogs().ResponderLista(S("Observação Pagar/Receber [Obs]"));
    // This time the button is used instead of F6, which covers the other way to the same action.
    regras->Botao(S("Macros"))->click();
    EXPECT_EQ(Dialogs().Textos().last(), S("O complemento não comporta a macro [Obs]: são até 100 caracteres."));
    EXPECT_EQ(Valor("TABELACTBREGRA", "COMPLEMENTOHIST").toString().size(), 96);
}

} // namespace
