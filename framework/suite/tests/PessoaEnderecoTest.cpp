// Default addresses written by the person imports, and the phone texts they store.
#include "framework/suite/PessoaEndereco.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "tests/support/DbTest.h"

#include <gtest/gtest.h>

namespace
{

// UTF-8 keeps street names such as 'Bocaiúva' intact on the way in and in the comparison.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

TEST(Fone, PhoneTextsByTheirDigits)
{
    // The number of digits picks the layout: 8 split as 4-4, 9 as 5-4, and with 10 or 11 the first
    // two become the area code. Existing punctuation is ignored, so "(11)99999-4444" counts as 11
    // digits. Seven digits fit no layout and come back unchanged.
    const std::pair<const char *, const char *> telefones[] = {
        {"33334444", "3333-4444"},        {"999994444", "99999-4444"},
        {"1133334444", "(11) 3333-4444"}, {"(11)99999-4444", "(11) 99999-4444"},
        {"1234567", "1234567"},           {"", ""},
    };
    for (const auto &[entrada, saida] : telefones)
        EXPECT_EQ(nFone::FormatarTelefone(S(entrada)), S(saida)) << entrada;
    // A leading zero and surrounding blanks are dropped; an empty code stays empty and does not
    // become "()".
    EXPECT_EQ(nFone::FormatarDDD(S("011")), S("(11)"));
    EXPECT_EQ(nFone::FormatarDDD(S(" 48 ")), S("(48)"));
    EXPECT_EQ(nFone::FormatarDDD(S("")), QString());
}

class DbPessoaEnderecoTest : public KalvoDbTest
{
  protected:
    // Flattens the person's default address into one text joined by '|', so a single comparison
    // covers the eight columns in the order of the select.
    static QString Endereco(int pessoa)
    {
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            S("select LOGRADOURO, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, SIGLAESTADO, CODIGOMUNIC, CEP from VENDERECO "
              "where CODIGOPESSOAFIN = ? and PADRAO = 1"),
            {pessoa});
        // With no default address, or several, the count is returned as the text, so the failed
        // comparison shows what was found.
        if (r->RecordCount() != 1)
            return S("%1 enderecos padrao").arg(r->RecordCount());
        QStringList partes;
        for (int i = 0; i < r->FieldCount(); ++i)
            partes << r->Fields(i)->AsString();
        return partes.join(u'|');
    }
    static int Quantos(const char *tabela) { return nDMSQLDataSet::PegarQtdRegistro(S(tabela), QString(), QString()); }
};

TEST_F(DbPessoaEnderecoTest, InsertsThenUpdatesTheDefaultAddressReusingRegisters)
{
    // Florianópolis, as the conversion loads it.
    const int floripa =
        nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNIC"), S("CODIGOMUNICIPIO = 4205407")).toInt();
    // The common tail of the expected texts. The state is given as "sc" below and expected as
    // "SC", so it must be stored in upper case.
    const QString sc = S("|SC|%1|88010-000").arg(floripa);
    auto gravar = [floripa](int pessoa, const char *rua, const char *bairro, int numero) {
        TnPessoaEndereco e(pessoa);
        e.TipoLogradouro = S("Rua");
        e.Logradouro = S(rua);
        e.Numero = numero;
        e.Complemento = S("Sala 2");
        e.Bairro = S(bairro);
        e.SiglaEstado = S("sc");
        e.CodigoMunic = floripa;
        e.Cep = S("88010-000");
        e.AtualizarOuInserirEndereco();
    };
    gravar(1, "Felipe Schmidt", "Centro", 10);
    gravar(2, "FELIPE SCHMIDT", "centro", 20); // same street and district, another address row
    // Person 2 typed the street in capitals but reads back the spelling registered by person 1,
    // because the lookup ignores case and reuses the row.
    EXPECT_EQ(Endereco(1), S("Rua|Felipe Schmidt|10|Sala 2|Centro") + sc);
    EXPECT_EQ(Endereco(2), S("Rua|Felipe Schmidt|20|Sala 2|Centro") + sc);
    EXPECT_EQ(Quantos("TIPOLOGRADORO"), 1);
    EXPECT_EQ(Quantos("LOGRADORO"), 1);
    EXPECT_EQ(Quantos("BAIRRO"), 1);
    // The house numbers 10 and 20 differ, so the two people cannot share an address row.
    EXPECT_EQ(Quantos("ENDERECO"), 2);

    // Nobody else uses this row, so it changes in place and the count stays at 2.
    gravar(1, "Trajano", "Centro", 5); // the person's own row is updated
    EXPECT_EQ(Endereco(1), S("Rua|Trajano|5|Sala 2|Centro") + sc);
    EXPECT_EQ(Quantos("ENDERECO"), 2);

    // A row shared with another person is left alone: the person gets its own.
    const QVariant deDois =
        nDMSQLDataSet::PegarValorCampo(S("PESSOAENDERECO"), S("CODIGOENDERECO"), S("CODIGOPESSOAFIN = 2"));
    // Links person 3 to person 2's row, which makes the next save a change to a shared address.
    Nutildb::ExecutarSQLDireto(
        S("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (3, ?, 1)"), {deDois});
    gravar(3, "Bocaiúva", "Centro", 7);
    EXPECT_EQ(Endereco(3), S("Rua|Bocaiúva|7|Sala 2|Centro") + sc);
    // Had the shared row been updated in place, person 2 would now live in Bocaiúva, number 7.
    EXPECT_EQ(Endereco(2), S("Rua|Felipe Schmidt|20|Sala 2|Centro") + sc);
}

} // namespace
