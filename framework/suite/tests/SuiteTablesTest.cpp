// Checks the table declarations of the framework: well-formed keys and columns, and the columns the modules rely on.
#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "tests/support/DbTest.h"

#include <QDate>
#include <QSet>
#include <gtest/gtest.h>

namespace
{

// The test library prints std::string, not QString, so names are converted for its messages.
std::string str(const QString &s)
{
    return s.toStdString();
}

// Memo is left out on purpose: it is unbounded text and needs no declared size.
bool isText(TnColType t)
{
    return t == TnColType::String || t == TnColType::Char;
}

// Every table the framework declares (its own and the suite stand-ins) must be
// creatable on both databases and addressable by key.
TEST(SuiteTables, EveryTableHasAUsableKeyAndWellFormedColumns)
{
    const QList<TnTableDef> tables = TnSchema::Instance().Tables();
    // Guards the loops below, which would pass without checking anything if the tables had not
    // been registered.
    ASSERT_GT(tables.size(), 50);

    // These two sets live across all the tables, while the set of column names starts afresh for
    // each one: two tables may share a column name but not an index name.
    QSet<QString> tableNames, indexNames;
    for (const TnTableDef &t : tables) {
        // Adds the table's name to every failure inside the loop, and the inner traces add the
        // column or index.
        SCOPED_TRACE(str(t.Name()));
        EXPECT_FALSE(tableNames.contains(t.Name())) << "table listed twice";
        tableNames.insert(t.Name());

        QSet<QString> columns;
        for (const TnColumnDef &c : t.Columns()) {
            SCOPED_TRACE(str(c.name));
            EXPECT_FALSE(c.name.isEmpty());
            // Compared in upper case, because SQL treats unquoted names that differ only in case
            // as the same column.
            EXPECT_FALSE(columns.contains(c.name.toUpper())) << "duplicate column";
            columns.insert(c.name.toUpper());
            if (isText(c.type)) {
                EXPECT_GT(c.size, 0) << "text column without size";
            }
            if (c.type == TnColType::Numeric) {
                EXPECT_GT(c.precision, 0);
                EXPECT_GE(c.scale, 0);
                // Precision counts all the digits and scale those after the point, so a column of
                // precision 14 and scale 2 holds up to 12 digits before it. A scale above the
                // precision would leave none.
                EXPECT_GE(c.precision, c.scale);
            }
        }

        const QStringList key = t.PrimaryKey();
        EXPECT_FALSE(key.isEmpty()) << "no primary key";
        // A set drops repeats, so a key that names the same column twice comes out smaller than
        // its list.
        EXPECT_EQ(QSet<QString>(key.begin(), key.end()).size(), key.size()) << "key column repeated";
        for (const QString &k : key) {
            const TnColumnDef *c = t.FindColumn(k);
            // Ends the test here, because the checks that follow read through the pointer.
            ASSERT_NE(c, nullptr) << "key column " << str(k) << " is not a column";
            // Rows are found by their key, and a null never equals anything in SQL, so a nullable
            // key column could hide a row.
            EXPECT_TRUE(c->notNull) << "key column " << str(k) << " accepts null";
            EXPECT_NE(c->type, TnColType::Memo) << "key column " << str(k);
            EXPECT_NE(c->type, TnColType::Blob) << "key column " << str(k);
        }

        for (const TnIndexDef &ix : t.Indexes()) {
            SCOPED_TRACE(str(ix.name));
            // Index names share one namespace per database on SQLite and PostgreSQL.
            EXPECT_FALSE(indexNames.contains(ix.name.toUpper())) << "index name used twice";
            indexNames.insert(ix.name.toUpper());
            EXPECT_FALSE(ix.columns.isEmpty());
            // An index over an undeclared column would only fail later, when the database is being
            // created; here the mistake is reported with the index's name.
            for (const QString &col : ix.columns)
                EXPECT_NE(t.FindColumn(col), nullptr) << "index column " << str(col) << " is not a column";
        }
    }
}

// Amounts and rates are exact decimals: a column named as one must not be
// declared as text, an integer or a binary number.
TEST(SuiteTables, AmountAndRateColumnsAreDecimals)
{
    for (const TnTableDef &t : TnSchema::Instance().Tables()) {
        for (const TnColumnDef &c : t.Columns()) {
            const QString n = c.name.toUpper();
            // The length test leaves out a column called just VALOR, such as the one in
            // PESSOACONTATO that holds an e-mail address or a telephone. VALORPAGO is an amount;
            // VALOR alone is not taken as one.
            const bool amount = (n.startsWith("VALOR") && n.size() > 5) || n.startsWith("BASECALCULO");
            // Goes by the start of the name. DACONALIQPISSAI has ALIQ in the middle and
            // TITULOS.VLR is abbreviated, so neither is seen here; both are in the list of
            // required columns below.
            const bool rate = n.startsWith("ALIQ");
            if (!amount && !rate)
                continue;
            SCOPED_TRACE(str(t.Name() + "." + c.name));
            EXPECT_EQ(c.type, TnColType::Numeric);
            // Rates need at least two decimals, or a percentage such as 1.65 would be rounded.
            if (rate) {
                EXPECT_GE(c.scale, 2);
            }
        }
    }
}

// One column the modules depend on, with the exact type it must have. A module that starts to use
// another column of the suite's tables adds a row to the list below.
struct RequiredColumn {
    const char *table;
    const char *column;
    TnColType type;
    int scale; // for Numeric; -1 when not checked
};

// Columns the finance modules read or write in the suite's tables, with the
// type their values need.
const RequiredColumn kRequired[] = {
    {"ESCRITORIO", "CODIGOESCRIT", TnColType::Integer, -1},
    {"ESCRITORIO", "NOMEESCRIT", TnColType::String, -1},
    {"ESCRITORIO", "CODIGOEMPRESA", TnColType::SmallInt, -1},
    {"ESCRITORIO", "CODIGOESTAB", TnColType::SmallInt, -1},
    {"ESCRITORIO", "DATAINICIALFATUSU", TnColType::Date, -1},
    {"ESCRITORIO", "DATAFINALFATUSU", TnColType::Date, -1},
    {"ESCRITORIO", "CODIGOTRIBMUNICSERVICO", TnColType::String, -1},
    {"ESTAB", "SIGLAESTADO", TnColType::String, -1},
    {"ESTAB", "CODIGOMUNIC", TnColType::SmallInt, -1},
    {"ESTAB", "CODIGOTABFERIADO", TnColType::Integer, -1},
    {"ESTAB", "INSCRMUNIC", TnColType::String, -1},
    {"ESTAB", "CODIGOATIVFEDERAL", TnColType::String, -1},
    {"ESTAB", "CODIGOTIPOLOGRAD", TnColType::Integer, -1},
    {"EMPRESA", "NOMEEMPRESA", TnColType::String, -1},
    {"MUNICIPIO", "CODIGOMUNICIPIO", TnColType::Integer, -1},
    {"MUNICIPIO", "CODIGORAIS", TnColType::Integer, -1},
    {"MUNICIPIO", "CODIGOFEDERAL", TnColType::Integer, -1},
    {"MUNICIPIO", "CODIGOSECUND", TnColType::String, -1},
    {"MUNICIPIO", "VALORMINISSRETIDO", TnColType::Numeric, 2},
    {"MUNICIPIO", "INTEGRARNFSEAPITERC", TnColType::SmallInt, -1},
    {"ESTADO", "ESTADOBRASIL", TnColType::SmallInt, -1},
    {"ESTADO", "CODIGOIBGE", TnColType::Integer, -1},
    {"ESTADO", "MASCINSCRESTAD", TnColType::String, -1},
    {"PAIS", "NOMEPAIS", TnColType::String, -1},
    {"PESSOAFINANCEIRO", "NOME", TnColType::String, -1},
    {"PESSOAFINANCEIRO", "CODIGOPESSOA", TnColType::Integer, -1},
    {"PESSOAFINANCEIRO", "INSCFEDERAL", TnColType::String, -1},
    {"PESSOAFINANCEIRO", "SEQUENCIA", TnColType::SmallInt, -1},
    {"PESSOAENDERECO", "PADRAO", TnColType::SmallInt, -1},
    {"ENDERECO", "CODIGOMUNICIPIO", TnColType::Integer, -1},
    {"PESSOACONTATO", "TIPOCONTATO", TnColType::SmallInt, -1},
    {"PESSOA", "INSCRMUNIC", TnColType::String, -1},
    {"CLIENTECOBRANCA", "ENDERECOCOBRANCA", TnColType::String, -1},
    {"BANCO", "POSTOBENEFICIARIO", TnColType::Char, -1},
    {"AGENCIA", "DIGITOAGENCIA", TnColType::String, -1},
    {"OPCAOSISTEMA", "TIPOCONTROLECAIXA", TnColType::SmallInt, -1},
    {"OPCAOSISTEMA", "VENCIMENTOIRRF", TnColType::SmallInt, -1},
    {"OPCAOSISTEMA", "VENCIMENTOPISCOFINSCSLL", TnColType::SmallInt, -1},
    {"OPCAOSISTEMA", "RETENCOESFIN", TnColType::SmallInt, -1},
    {"IMPOSTO", "DESCRIMPOSTO", TnColType::String, -1},
    {"SERVICOMUNICIPAL", "CODIGO", TnColType::String, -1},
    {"FERIADO", "DATAFERIADO", TnColType::Date, -1},
    {"PROTOCOLOITEM", "CANCELADO", TnColType::SmallInt, -1},
    {"CAIXA", "CODIGOCAIXAPLANO", TnColType::Integer, -1},
    {"CONTAPAGA", "CHAVERELACCAIXA", TnColType::String, -1},
    {"HISTORICOCTB", "DESCRHISTCTB", TnColType::String, -1},
    {"FPRCOTACAO", "VALORCOTACAO", TnColType::Numeric, 6},
    {"CENTROCUSTO", "CLASSIFCENTROCUSTO", TnColType::String, -1},
    {"PLANOESPEC", "CONTACTB", TnColType::BigInt, -1},
    {"LCTOCTB", "CODIGOORIGLCTOCTB", TnColType::String, -1},
    {"LCTOGERFPR", "FPRCODIGOCENTROCUSTO", TnColType::BigInt, -1},
    {"FPRCFGVENDA", "CONTABILIZA", TnColType::SmallInt, -1},
    {"LCTOFISSAI", "CHAVEORIGEM", TnColType::String, -1},
    {"LCTOFISSAI", "VALORCONTABIL", TnColType::Numeric, 2},
    {"LCTOFISSAIRETIDO", "DATAPREVPISCOFINSCSLL", TnColType::Date, -1},
    {"LCTOFISSAIPRODUTO", "VALORUNITARIO", TnColType::Numeric, -1},
    {"LCTOFISENTRETIDO", "CHAVELCTOFISENT", TnColType::Integer, -1},
    {"LCTOFISENTRETIDO", "VARIACAOIMPOSTOCSLL", TnColType::SmallInt, -1},
    {"DUPLICATASAIPARCELA", "SITUACAO", TnColType::SmallInt, -1},
    {"DUPLICATASAIPARCELA", "VALORPARCELA", TnColType::Numeric, 2},
    {"DUPLICATAENTPGTO", "VALORPAGO", TnColType::Numeric, 2},
    {"CFGEMPRESAFIS", "FORMADUPLICATAPARCELA", TnColType::SmallInt, -1},
    {"CFOP", "CODIGOTABCTBFISVLRCONTABIL", TnColType::Integer, -1},
    {"PRODUTO", "REFERENPRODUTO", TnColType::String, -1},
    {"PRODUTO", "DACONALIQPISSAI", TnColType::Numeric, 6},
    {"TITULOS", "VLR", TnColType::Numeric, 2},
    {"RECIBOEVENTO", "TIPOPESSOA", TnColType::SmallInt, -1},
    {"VENDAPARCELARECEBERBAIXA", "VALORACRESCIMOCONTRATUAL", TnColType::Numeric, 2},
    {"NOTAENTRADAPARCELABAIXA", "VALORJUROS", TnColType::Numeric, 2},
};

TEST(SuiteTables, ColumnsTheModulesRelyOnArePresent)
{
    // The trace reads TABLE.COLUMN, so a failure points to its row in the list.
    for (const RequiredColumn &r : kRequired) {
        SCOPED_TRACE(std::string(r.table) + "." + r.column);
        const TnTableDef *t = TnSchema::Instance().Find(QString::fromLatin1(r.table));
        // A missing table or column ends the whole test, so entries further down the list are not
        // checked until it is declared.
        ASSERT_NE(t, nullptr) << "table not declared";
        const TnColumnDef *c = t->FindColumn(QString::fromLatin1(r.column));
        ASSERT_NE(c, nullptr) << "column not declared";
        EXPECT_EQ(c->type, r.type);
        // A scale of 0 is checked like any other; only a negative one skips the comparison.
        // FPRCOTACAO.VALORCOTACAO must have exactly 6 decimals, for instance, while
        // LCTOFISSAIPRODUTO.VALORUNITARIO only has to be Numeric.
        if (r.scale >= 0) {
            EXPECT_EQ(c->scale, r.scale);
        }
    }
}

// A person's bank accounts are copied to a renumbered office with
// "insert into PESSOACONTABANC select ..." in this column order.
TEST(SuiteTables, PersonBankAccountsKeepTheColumnOrderOfTheirCopy)
{
    // A copy without a column list matches values by position. If TIPOCONTA and CODIGOAGENCIABANC
    // changed places in the declaration, the copy could still run and store each in the other's
    // column.
    const TnTableDef *t = TnSchema::Instance().Find("PESSOACONTABANC");
    ASSERT_NE(t, nullptr);
    QStringList names;
    for (const TnColumnDef &c : t->Columns())
        names << c.name;
    // The whole list is compared, so a column added or removed fails as well; the copying
    // statement has to change together with this list.
    EXPECT_EQ(names, QStringList({"CODIGOPESSOAFIN", "CODIGOCONTABANC", "CODIGOPESSOATITULAR", "TIPOCONTA",
                                  "CODIGOAGENCIABANC", "NRCONTABANC", "DGCONTABANC", "DSCONTABANC", "DTABERTURA",
                                  "LIMITE", "PADRAO"}));
}

// Tables whose entity modules or writers belong to the finance modules are
// declared by those modules; the framework must not declare them as well.
TEST(SuiteTables, ModuleTablesAreNotDeclaredByTheFramework)
{
    // If both sides declared a table, two definitions of one name could drift apart. A table that
    // moves into the framework has to leave this list.
    for (const char *name : {"SERVICOCONTRATO",    "SERVICONOTA",   "SERVICONOTAITEM",  "SERVICONOTAIMPOSTO",
                             "SERVICONOTACOMPLEM", "SERVICOESCRIT", "SERVICOFIXO",      "SERVICOVARIAVEL",
                             "CONTARECEBER",       "CONTARECEBIDA", "CAIXACONTA",       "CAIXAITEM",
                             "CFGESCRITORIO",      "CFGNFSE",       "LOTERPSPROTOCOLO", "PESSOAFINCLIENTE",
                             "NOTAPROMISSORIA",    "FPRCONTA",      "FPRACERTO",        "FPRCAIXA"}) {
        EXPECT_EQ(TnSchema::Instance().Find(QString::fromLatin1(name)), nullptr) << name;
    }
}

// ---- On a converted database (SQLite and PostgreSQL) ----------------------

using DbSuiteTablesTest = KalvoDbTest;

TEST_F(DbSuiteTablesTest, EveryDeclaredTableExistsAndIsEmpty)
{
    for (const TnTableDef &t : TnSchema::Instance().Tables()) {
        // The exceptions are the tables the conversion itself fills. A table that gains shipped
        // rows must be added here, or its count will not be 0.
        if (t.Name() == "VERSAO")
            continue; // the conversion records its versions there
        if (QStringList{"PAIS", "ESTADO", "MUNICIPIO", "BANCO"}.contains(t.Name()))
            continue; // shipped reference data, loaded by the conversion
        SCOPED_TRACE(str(t.Name()));
        // The count queries the table by name, so it also proves that the conversion created it.
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(t.Name(), QString(), QString()), 0);
    }
}

// The office's establishment, its municipality and the office's own person, as
// the NFS-e and collection code joins them; the amount comes back exact.
TEST_F(DbSuiteTablesTest, OfficeReachesItsEstablishmentMunicipalityAndPerson)
{
    // The statements are plain ASCII, so Latin-1 is enough for them; accented names travel
    // separately as bound QString values.
    const auto exec = [](const char *sql, const QVariantList &values) {
        Nutildb::ExecutarSQLDireto(QString::fromLatin1(sql), values);
    };
    // The conversion ships the states and municipalities: start from none of them.
    exec("delete from MUNICIPIO", {});
    // The states go after the municipalities that name them.
    exec("delete from ESTADO", {});
    // Rows are inserted from the referenced to the referring: company and state, then
    // municipality, establishment and office.
    exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (?, ?)", {3, QStringLiteral("Contábil Sul")});
    exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL, CODIGOIBGE) values (?, ?, ?, ?)",
         {QStringLiteral("SC"), QStringLiteral("Santa Catarina"), 1, 42});
    // The amount is chosen to expose a lossy path: 10000000000.05 is far beyond 32 bits when
    // counted in cents, and .05 has no exact binary form. It is therefore bound as a Decimal and
    // never passes through a double in the test.
    exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGORAIS, VALORMINISSRETIDO) "
         "values (?, ?, ?, ?, ?, ?)",
         {QStringLiteral("SC"), 88, 4205407, QStringLiteral("Florianópolis"), 4205407,
          QVariant::fromValue(Decimal::Parse(u"10000000000.05"))});
    // Company 3 with establishment 1 is the pair the office will name, and SC with 88 is the pair
    // that leads to the municipality.
    exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC, INSCRFEDERAL) "
         "values (?, ?, ?, ?, ?, ?)",
         {3, 1, QStringLiteral("Contábil Sul Matriz"), QStringLiteral("SC"), 88, QStringLiteral("12.345.678/0001-95")});
    exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB, DATAINICIALFATUSU) "
         "values (?, ?, ?, ?, ?)",
         {7, QStringLiteral("ACME"), 3, 1, QDate(2024, 1, 1)});
    // The person has the office's own code, 7, which is the link the last join follows.
    exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (?, ?, ?, ?)",
         {7, QStringLiteral("ACME Assessoria"), 2, QStringLiteral("12.345.678/0001-95")});

    // The whole join is passed in place of a table name. It starts from the municipality and
    // reaches the office through the establishment, using two-column links, then the person
    // through the office's code.
    const QVariant v = nDMSQLDataSet::PegarValorCampo(
        QStringLiteral(
            "MUNICIPIO MU join ESTAB ET on ET.SIGLAESTADO = MU.SIGLAESTADO and ET.CODIGOMUNIC = MU.CODIGOMUNIC "
            "join ESCRITORIO ES on ES.CODIGOEMPRESA = ET.CODIGOEMPRESA and ES.CODIGOESTAB = ET.CODIGOESTAB "
            "join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = ES.CODIGOESCRIT"),
        QStringLiteral("MU.CODIGORAIS, MU.VALORMINISSRETIDO, PF.NOME, ES.DATAINICIALFATUSU"),
        QStringLiteral("ES.CODIGOESCRIT = ?"), {7});
    const QVariantList row = v.toList();
    // If any link of the join failed there would be no row, and this stops the test before the
    // elements are read.
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0].toInt(), 4205407);
    // A value that cannot be read as a decimal falls back to a default Decimal, so it shows up as
    // a failed comparison and not as a crash.
    EXPECT_EQ(Decimal::FromVariant(row[1]).value_or(Decimal()).ToString(2), "10000000000.05");
    EXPECT_EQ(row[2].toString(), "ACME Assessoria");
    EXPECT_EQ(row[3].toDate(), QDate(2024, 1, 1));
}

// Cash accounts name their agency by bank and agency number, so that pair
// must stay unique; the municipality's single code likewise.
TEST_F(DbSuiteTablesTest, NaturalKeysOfAgenciesAndMunicipalitiesAreUnique)
{
    // The first agency takes the pair of bank 1 and number 3421.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (?, ?, ?)"),
        {1, 1, 3421});
    // The primary key is new, 2 instead of 1, so only a unique rule on bank and number can raise
    // the key clash.
    EXPECT_THROW(
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (?, ?, ?)"),
            {2, 1, 3421}),
        EnKeyClash);

    // The shipped data already holds 4205407, so without this the first insert would be the one to
    // clash.
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from MUNICIPIO"));
    const QString municipio = QStringLiteral(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC) values (?, ?, ?, ?)");
    Nutildb::ExecutarSQLDireto(municipio, {QStringLiteral("SC"), 88, 4205407, QStringLiteral("Florianópolis")});
    // The state changes to PR, so the pair of state and short number is new and the clash must
    // come from the repeated long code. Were it allowed, a search by that code could find two
    // municipalities.
    EXPECT_THROW(Nutildb::ExecutarSQLDireto(municipio, {QStringLiteral("PR"), 88, 4205407, QStringLiteral("Outra")}),
                 EnKeyClash);
}

} // namespace
