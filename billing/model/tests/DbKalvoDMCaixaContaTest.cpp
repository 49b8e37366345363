// Cash accounts on a database: the beneficiary code proposed and checked per bank, the plan-account rules, the
// fields the bank code enables, and the receipt number sequences.
#include "billing/model/KalvoDMCaixaConta.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "tests/support/DbAdminTest.h"

#include <gtest/gtest.h>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

TEST(KalvoCaixaConta, ProposedBeneficiaryCodePadsAccountAndDigitPerBank)
{
    struct Caso {
        int banco;
        qint64 conta;
        const char *digito;
        const char *esperado;
    };
    const Caso casos[] = {
        {1, 1234, "5", "00001234-5"}, {409, 77, "1", "000077-1"},  {756, 77, "1", "000077-1"},
        {341, 123, "9", "00123-9"},   {237, 42, "0", "0000042-0"}, {356, 42, "0", "0000042-0"},
        {399, 123, "7", "00123-07"},  {104, 123, "7", ""},         {748, 123, "7", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.banco);
        EXPECT_EQ(KalvoCodigoCedenteProposto(c.banco, c.conta, S(c.digito)), S(c.esperado));
    }
}

TEST(KalvoCaixaConta, BeneficiaryCodeShapesOfBanks104And1)
{
    const QString sicob =
        S("Código do Cedente inválido. Verifique o formato: SICOB = 000.00000000.0 ou SIGCB = 000000");
    const QString faixa =
        S("Código do Cedente inválido. Verifique o formato: SICOB = 000.00000000.0, SIGCB = 000000 ou "
          "SIGCB (nova faixa) = 0000000");
    const QString bb = S("Código do Cedente inválido. Verifique o formato: 00000000-0");
    struct Caso {
        int banco;
        const char *codigo;
        QString erro;
    };
    const Caso casos[] = {
        {104, "123.45678901.2", {}},    {104, "123.4567890123", {}},
        {104, "123456789012.3", {}},    {104, "12.345678901.2", sicob},
        {104, "12345678901234", sicob}, {104, "123456", {}},
        {104, "1234567", {}},           {104, "12345", faixa},
        {1, "12345678-9", {}},          {1, "1234567890", bb},
        {1, "1234567-89", bb},          {1, "123-4", bb},
        {341, "qualquer coisa", {}},    {1, "", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(KalvoValidarCodigoCedente(c.banco, S(c.codigo)), c.erro);
    }
}

class DbCaixaContaTest : public KalvoDbAdminTest
{
  protected:
    // A new cash account with what is required filled; not posted.
    static void Nova(TnDMClientDataSet &dm, const char *descricao)
    {
        dm.nClientDataSet()->Append();
        dm.Campo(S("DESCRCAIXACONTA"))->SetAsString(S(descricao));
    }
    static void Plano(int codigo, int tipo, const char *classif)
    {
        Nutildb::ExecutarSQLDireto(
            S("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (?, ?, ?, ?)"),
            {codigo, tipo, S(classif), S("Conta")});
    }
};

TEST_F(DbCaixaContaTest, AccountsAreNumberedAndStoredWithoutAChart)
{
    auto dm = Abrir("TKalvoDMCaixaConta");
    Nova(*dm, "Caixa");
    dm->nClientDataSet()->Post();
    Nova(*dm, "Banco");
    dm->Campo(S("CODIGOBANCO"))->SetAsInteger(1);
    dm->Campo(S("CODIGOCEDENTE"))->SetAsString(S("00001234-5"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("CAIXACONTA"), QString(), QString()), 2);
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CAIXACONTA"), S("max(CODIGOCAIXACONTA)"), QString()).toInt(), 2);
    EXPECT_EQ(dm->Campo(S("CODIGOCEDENTE"))->Definicao().CaracteresValidos, S("-.0123456789X"));

    Nova(*dm, "Errado");
    dm->Campo(S("CODIGOBANCO"))->SetAsInteger(1);
    dm->Campo(S("CODIGOCEDENTE"))->SetAsString(S("1234"));
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnField);
}

TEST_F(DbCaixaContaTest, PlanAccountMustBeAnalyticInAGroupOfKindOne)
{
    Nutildb::ExecutarSQLDireto(
        S("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO2) values ('1', 1, 3)"));
    Plano(10, 1, "1");
    Plano(11, 2, "1.01");
    Plano(20, 2, "2.01");
    Plano(30, 2, "3.01");
    auto dm = Abrir("TKalvoDMCaixaConta");
    struct Caso {
        QVariant plano;
        QString erro;
    };
    const Caso casos[] = {
        {QVariant(), S("Informe a conta do plano de contas da conta caixa.")},
        {10, KalvoSCaixaPlanoSintetico()},
        {20, KalvoSTipoGrupoPlanoCaixaConta().arg(QLatin1Char('2'))},
        {30, KalvoSGrupoPlanoCaixaContaNaoExistente()},
        {11, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.plano.toString().toStdString());
        Nova(*dm, "Caixa");
        dm->Campo(S("CODIGOCAIXAPLANO"))->SetValue(c.plano);
        try {
            dm->nClientDataSet()->Post();
            EXPECT_TRUE(c.erro.isEmpty());
        } catch (const EnField &e) {
            EXPECT_EQ(e.FieldName(), S("CODIGOCAIXAPLANO"));
            EXPECT_EQ(e.Message(), c.erro);
            dm->nClientDataSet()->Cancel();
        }
    }
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("CAIXACONTA"), QString(), QString()), 1);
}

TEST_F(DbCaixaContaTest, BankCodeEnablesCollectionFieldsAndTheBeneficiaryPost)
{
    Nutildb::ExecutarSQLDireto(S("update BANCO set POSTOBENEFICIARIO = '1' where CODIGOBANCO = 748"));
    if (!nDMSQLDataSet::PegarTemRegistro(S("BANCO"), S("CODIGOBANCO = 748")))
        Nutildb::ExecutarSQLDireto(
            S("insert into BANCO (CODIGOBANCO, NOMEBANCO, POSTOBENEFICIARIO) values (748, 'Cooperativo', '1')"));
    auto dm = Abrir("TKalvoDMCaixaConta");
    dm->SetInterativo(true);
    dm->ConstruirForm();
    Nova(*dm, "Banco");
    EXPECT_FALSE(dm->EdEnabledField(S("CODIGOCEDENTE")));
    EXPECT_FALSE(dm->EdEnabledField(S("NUMEROCONVENIO")));
    dm->Campo(S("CODIGOBANCO"))->SetAsInteger(1);
    EXPECT_TRUE(dm->EdEnabledField(S("CODIGOCEDENTE")));
    EXPECT_TRUE(dm->EdEnabledField(S("NUMEROARQREM")));
    EXPECT_FALSE(dm->EdEnabledField(S("POSTOBENEFICIARIO")));
    dm->Campo(S("CODIGOBANCO"))->SetAsInteger(748);
    EXPECT_TRUE(dm->EdEnabledField(S("POSTOBENEFICIARIO")));

    // Entering the beneficiary code proposes it for bank 1 and leaves it for others.
    dm->Campo(S("CODIGOBANCO"))->SetAsInteger(1);
    dm->Campo(S("NUMEROCONTA"))->SetAsInt64(1234);
    dm->Campo(S("DIGITOCONTA"))->SetAsString(S("5"));
    ASSERT_TRUE(dm->ExecutarManipulador(S("nClientDataSetCODIGOCEDENTEDefIntEnter")));
    EXPECT_EQ(dm->Campo(S("CODIGOCEDENTE"))->AsString(), S("00001234-5"));
    dm->Campo(S("CODIGOBANCO"))->SetAsInteger(104);
    dm->Campo(S("CODIGOCEDENTE"))->SetAsString(S("123456"));
    dm->ExecutarManipulador(S("nClientDataSetCODIGOCEDENTEDefIntEnter"));
    EXPECT_EQ(dm->Campo(S("CODIGOCEDENTE"))->AsString(), S("123456"));
}

TEST_F(DbCaixaContaTest, ReceiptNumberSequencesAreKeptPerOfficeAccountAndKind)
{
    auto dm = Abrir("TKalvoDMNumeroRecibo");
    for (int tipo : {1, -1}) {
        dm->nClientDataSet()->Append();
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm->Campo(S("CODIGOCAIXACONTA"))->SetAsInteger(1);
        dm->Campo(S("DESPESARECEITA"))->SetAsInteger(tipo);
        dm->Campo(S("NUMERORECIBO"))->SetAsInteger(100);
        dm->nClientDataSet()->Post();
    }
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("NUMERORECIBO"), QString(), QString()), 2);
}

} // namespace
