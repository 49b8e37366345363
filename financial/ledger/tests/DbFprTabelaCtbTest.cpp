// Accounting tables and rules: the formula's check and storage, the account each origin needs, the stamps.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Hooks.h"
#include "framework/finance/RegraBaseCalculo.h"

namespace
{

class DbFprTabelaCtbTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sql("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (1, 10, 1, "
            "'1', 'Grupo'), (1, 11, 2, '1.1', 'Caixa')");
    }
    // A table with one rule typed through the entity; "" when it was stored, else the refusal.
    QString Regra(int origem, const QVariant &conta, const char *formula, QString *gravada = nullptr)
    {
        auto tab = Abrir("TnFprDMTabelaCtb");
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
        regra->Campo(S("CONTACTB"))->SetValue(conta);
        regra->Campo(S("COMPLEMENTOHIST"))->SetAsString(S("Receb. [NomePessoa]"));
        regra->Campo(S("REGRAVALOR"))->SetAsString(S(formula));
        const QString falha = Falha([&] { regra->nClientDataSet()->Post(); });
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
    EXPECT_EQ(Contar("TABELACTBREGRA"), 2);
}

TEST_F(DbFprTabelaCtbTest, EditingARuleStampsTheUserAndTheMoment)
{
    ASSERT_EQ(Regra(1, QVariant(), "VALOR"), QString());
    Sql("update TABELACTBREGRA set CODIGOUSUARIO = 999, DATAHORAALTERACAO = ?",
        {QDateTime(QDate(2020, 1, 1), QTime(0, 0))});
    auto regra = Abrir("TnFprDMTabelaCtbRegra");
    regra->nClientDataSet()->Edit();
    regra->Campo(S("REGRAVALOR"))->SetAsString(S("VALOR*2"));
    regra->nClientDataSet()->Post();
    EXPECT_EQ(Valor("TABELACTBREGRA", "CODIGOUSUARIO").toInt(), Con().CodigoUsuario());
    EXPECT_GT(Valor("TABELACTBREGRA", "DATAHORAALTERACAO").toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
}

} // namespace
