// Receivables on a database: document numbering (also against other users), rules, deletion, the accounting hand-over,
// the browse and the actions.
#include "framework/contracts/LancamentoContabil.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/users/Users.h"
#include "tests/support/AcoesTeste.h"
#include "tests/support/DbAdminTest.h"

#include <QDateTime>
#include <QLabel>
#include <QMetaObject>
#include <QScopeGuard>
#include <QSet>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace
{

// Day and month come first, so D(1, 3) is 1 March; leaving out the year gives 2024, which keeps
// the dates of one test comparable with each other.
QDate D(int d, int m, int y = 2024)
{
    return QDate(y, m, d);
}
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Stands in for the financial module's accounting-entry module: records what it was asked.
class FakeLctoCtb : public TnDMPowerParam, public IKalvoLancamentoContabil
{
    Q_OBJECT
  public:
    void SetOrigem(int) override {}
    // One logged call. The parameters are kept as the text the module was given, except the issue
    // date, which is converted so that a test can compare it with D(). Anotar fills the struct by
    // position, so the order of the fields matters.
    struct Chamada {
        QString metodo, escrit, documento, cliente, valor;
        QDate emissao;
        bool emTransacao;
    };
    // The tests never hold an instance of this class, so the log and the failure switch are
    // static. SetUp resets both; otherwise calls logged by one test would be counted in the next.
    static inline QList<Chamada> chamadas;
    static inline bool falhar = false;

    void GerarContabilizacao() override
    {
        // Logged before the failure switch is read, so a refused call also leaves its trace.
        Anotar(S("Gerar"));
        if (falhar)
            throw EnException(S("lançamento contábil recusado"));
        // Leaves a row the test can look for: it shows that the hand-over ran with the right
        // office and document and that its work was committed with the receivable.
        Nutildb::ExecutarSQLDireto(
            S("insert into CONTARECEBERCTB (CODIGOESCRIT, NUMERODCTOCR, FPRCHAVELCTOCTB) "
              "values (?, ?, 1)"),
            {Param(S("pCodigoEscrit")).GetAsString().toInt(), Param(S("pNumeroDcto")).GetAsString()});
    }
    void CarregarContabilizacao() override { Anotar(S("Carregar")); }

  private:
    void Anotar(const QString &metodo)
    {
        // InTransaction is sampled during the call itself. This is how the test learns that the
        // entity calls the module before its write is committed; asking after Post would be too
        // late.
        chamadas.append({metodo, Param(S("pCodigoEscrit")).GetAsString(), Param(S("pNumeroDcto")).GetAsString(),
                         Param(S("pCodigoCliente")).GetAsString(), Param(S("pValor")).GetAsString(),
                         nValor::AsDate(Param(S("pDataEmissao")).GetAsString(), S("pDataEmissao")),
                         nDMConexao().InTransaction()});
    }
};

class DbContaReceberTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        for (int e : {1, 2, 3})
            Escritorio(e);
        Pessoa(100, "Cliente Cem Ltda");
        Pessoa(200, "Cliente Duzentos SA");
        // A new record takes its office from this value. Novo sets no office, so its records
        // belong to office 1 unless the test changes the field afterwards.
        nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), S("1"));
        FakeLctoCtb::chamadas.clear();
        FakeLctoCtb::falhar = false;
    }
    void TearDown() override
    {
        // The active office lives in the shared data model and not in the fixture, so it is
        // cleared here to keep it from reaching the next test.
        nDMDBXDataModel().Clear();
        KalvoDbAdminTest::TearDown();
    }
    // The entity, open; with `form`, as the user has it on the screen.
    std::unique_ptr<TnDMClientDataSet> Abrir(bool form = true, const char *classe = "TKalvoDMContaReceber")
    {
        // The call must be qualified. This overload hides the one of the base class, and a plain
        // Abrir(classe) would turn the pointer into the bool parameter and call itself without
        // end.
        std::unique_ptr<TnDMClientDataSet> dm = KalvoDbAdminTest::Abrir(classe);
        if (dm && form)
            dm->ConstruirForm();
        return dm;
    }
    // A new hand-entered receivable with every required value; the caller posts it.
    static void Novo(TnDMClientDataSet &dm, int cliente = 100, const QDate &emissao = D(1, 3),
                     const QDate &vcto = D(10, 3), const char *valor = "150.25")
    {
        // Neither the office nor the document is set here: the first comes from the active office,
        // the second is what numbering fills at Post. Plan account 10 is the one that Contas
        // creates as acceptable.
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOCLIENTE"))->SetAsInteger(cliente);
        dm.Campo(S("DATAEMISSAOCR"))->SetAsDate(emissao);
        dm.Campo(S("DATAVCTOCR"))->SetAsDate(vcto);
        dm.Campo(S("VALORCR"))->SetAsDecimal(Decimal::Parse(S(valor)));
        dm.Campo(S("CODIGOCAIXAPLANO"))->SetAsInteger(10);
    }
    // A row written as invoice generation or another user writes it.
    static void Gravar(int escrit, const QString &doc, int cliente = 100, TnDMConexao *con = nullptr,
                       const QString &serie = QString(), int nota = 0, int status = 1)
    {
        // Plain SQL goes past the entity's rules, so rows such as "A-1" can be stored. A note
        // number of 0 is written as null. The series also decides the plan account: a row without
        // a series gets account 10, an invoice row gets null. Each row is worth 10.00, which a
        // later test relies on.
        Nutildb::ExecutarSQLDireto(
            S("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
              "DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, CODIGOCAIXAPLANO) "
              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 1, ?)"),
            {escrit, doc, cliente, serie.isEmpty() ? QVariant() : QVariant(serie), nota ? QVariant(nota) : QVariant(),
             D(1, 2), D(1, 4), QVariant::fromValue(Decimal::Parse(S("10.00"))), status, QDateTime(D(1, 2), QTime(8, 0)),
             serie.isEmpty() ? QVariant(10) : QVariant()},
            con);
    }
    static QStringList Documentos(int escrit, int cliente = 0)
    {
        // A client of 0 means all clients of the office. The rows are ordered by the document as
        // text, so "10" comes before "9", and expected lists have to be written in that order.
        QStringList out;
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            cliente ? S("select NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = ? and CODIGOCLIENTE = ? order by "
                        "NUMERODCTOCR")
                    : S("select NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = ? order by NUMERODCTOCR"),
            cliente ? QVariantList{escrit, cliente} : QVariantList{escrit});
        for (r->First(); !r->Eof(); r->Next())
            out << r->Fields(0)->AsString();
        return out;
    }
    static void Contas()
    {
        // The chart of accounts is the financial module's: made here when that module is not loaded.
        if (!nDMConexao().Dialect().TableExists(nDMConexao(), S("FPRCONTA")))
            Nutildb::ExecutarSQLDireto(S("create table FPRCONTA (CODIGOCONTA integer primary key, TIPOCONTA smallint, "
                                         "CLASSIFCONTA varchar(60), DESCRCONTA varchar(100))"));
        // Account 10 has type 2 and is accepted by the entity; account 11 has type 1 and is the
        // one refused as synthetic.
        for (const auto &[conta, tipo] : {std::pair{10, 2}, std::pair{11, 1}})
            Nutildb::ExecutarSQLDireto(S("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) "
                                         "values (?, ?, ?, ?)"),
                                       {conta, tipo, S("3.1.%1").arg(conta), S("Conta %1").arg(conta)});
    }
    static void Nota(const char *serie, int numero, const char *cancelada)
    {
        // The note always belongs to office 1 and client 100, matching the rows that Gravar writes
        // by default. A receivable finds it by series and number, so both must be the same in the
        // two calls.
        Nutildb::ExecutarSQLDireto(S("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, "
                                     "DATAEMISSAONS, DATABASENS, CANCELADANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
                                     "values (1, ?, ?, 100, ?, ?, ?, 1, ?, 1)"),
                                   {S(serie), numero, D(1, 2), D(1, 2), S(cancelada), QDateTime(D(1, 2), QTime(8, 0))});
    }
    static bool Invocar(TnDMClientDataSet &dm, const char *metodo)
    {
        // Calling by name spares the test the header of the concrete class. The result is false
        // when there is no such method. The direct connection runs the method before returning, so
        // its exceptions reach the caller.
        return QMetaObject::invokeMethod(&dm, metodo, Qt::DirectConnection);
    }
    static bool Habilitada(TnDMClientDataSet &dm)
    {
        bool v = false;
        // If the call itself failed, v would stay false and look like a disabled button. The
        // expectation on the result tells the two apart.
        EXPECT_TRUE(QMetaObject::invokeMethod(&dm, "IntegracaoContabilHabilitada", Qt::DirectConnection,
                                              Q_RETURN_ARG(bool, v)));
        return v;
    }
};

TEST_F(DbContaReceberTest, NewDocumentTakesTheLargestNumericDocumentOfTheOfficePlusOne)
{
    Gravar(1, S("7"));
    Gravar(1, S("12"));
    Gravar(1, S("A-1"));
    Gravar(1, S("12-1")); // an instalment: not a number
    Gravar(1, S("0009")); // leading zeros count as the number
    Gravar(2, S("A15"));
    Gravar(2, S("X-3"));
    Gravar(3, S("5"));
    Gravar(3, S("0040"));
    Gravar(3, S("123456")); // beyond the automatic range

    struct Caso {
        int escrit;
        const char *esperado;
    };
    // Office 1 holds 7, 12 and 9 as numbers, so the next is 13. Office 2 holds no number at all
    // and starts at 1. Office 3 holds 5 and 40, and 123456 is passed over, which gives 41 and not
    // 123457.
    const Caso casos[] = {{1, "13"}, {2, "1"}, {3, "41"}};
    auto dm = Abrir();
    ASSERT_TRUE(dm);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.escrit);
        Novo(*dm);
        // Append has already put the active office in the record. Changing it here shows that
        // numbering uses the office the record has when it is posted, not the one it began with.
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(c.escrit);
        dm->nClientDataSet()->Post();
        EXPECT_EQ(dm->Campo(S("NUMERODCTOCR"))->AsString(), S(c.esperado));
        // The field shows what the user sees and the query shows what was stored; numbering is
        // right only when both agree.
        EXPECT_TRUE(Documentos(c.escrit).contains(S(c.esperado)));
    }
    // The next one in the same office follows the one just stored.
    Novo(*dm);
    // This record stays in the active office 1, where 13 was stored in the first round of the
    // loop, so it gets 14.
    dm->nClientDataSet()->Post();
    EXPECT_EQ(dm->Campo(S("NUMERODCTOCR"))->AsString(), S("14"));
}

TEST_F(DbContaReceberTest, NumberingStopsWithAMessageAtTheEndOfTheRange)
{
    // The largest number of the range is already taken, so the next would be 100000. The entity
    // must refuse instead of restarting or reusing a number.
    Gravar(1, S("99999"));
    auto dm = Abrir();
    Novo(*dm);
    try {
        dm->nClientDataSet()->Post();
        ADD_FAILURE() << "numbered past 99999";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("99999"))) << e.what();
    }
    // A document typed by the user is still accepted.
    dm->Campo(S("NUMERODCTOCR"))->SetAsString(S("100000"));
    // This is the same record whose Post was refused, still open for editing. With a document
    // filled in there is nothing to number, so the end of the range no longer matters.
    dm->nClientDataSet()->Post();
    EXPECT_TRUE(Documentos(1).contains(S("100000")));
}

TEST_F(DbContaReceberTest, WithoutAFormOrInImportModeTheDocumentIsNotNumbered)
{
    auto dm = Abrir(false);
    // Novo leaves the document empty. With no form the entity does not fill it, so Post meets a
    // required field without a value.
    Novo(*dm);
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnException); // the document is required
    dm->nClientDataSet()->Cancel();

    auto imp = Abrir(false);
    // Has to come before Novo, because the defaults are given when the record is appended; the
    // office would otherwise be filled from the active one.
    imp->SetImportacao(true);
    Novo(*imp);
    EXPECT_TRUE(imp->Campo(S("CODIGOESCRIT"))->IsNull()) << "no context default in import mode";
    imp->Campo(S("CODIGOESCRIT"))->SetAsInteger(2);
    imp->Campo(S("NUMERODCTOCR"))->SetAsString(S("IMP-7")); // any character in import mode
    imp->nClientDataSet()->Post();
    // An imported row is stored with origin 3, while a receivable posted from the form gets 2.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CONTARECEBER"), S("ORIGEMDADO"), S("NUMERODCTOCR = 'IMP-7'")).toInt(),
              3);
}

TEST_F(DbContaReceberTest, AnotherUserStoringTheSameNumberFirstGivesTheNextOne)
{
    Gravar(1, S("12"));
    TnDMConexao &outro = OpenSecondConnection();
    auto dm = Abrir();
    TnClientDataSet *ds = dm->nClientDataSet();
    // Between the number shown at post and the write, the other user stores it.
    auto gravar = ds->AfterPost;
    // The entity's own handler does the write, so the replacement has to call it in the end or
    // nothing would reach the database. The record is numbered 13, the second connection stores 13
    // for client 200, and the write then clashes and has to be repeated with 14.
    ds->AfterPost = [&](TnClientDataSet *d) {
        // Fires only for 13. When the entity tries again with 14, the other user stays out of the
        // way and the write can succeed.
        if (dm->Campo(S("NUMERODCTOCR"))->AsString() == S("13"))
            Gravar(1, S("13"), 200, &outro);
        gravar(d);
    };
    Novo(*dm);
    ASSERT_NO_THROW(ds->Post());
    EXPECT_EQ(dm->Campo(S("NUMERODCTOCR"))->AsString(), S("14")) << "the dataset holds the number stored";
    // No change may be left pending after the repeated write, or the next one would send the same
    // receivable again.
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Documentos(1, 200), QStringList{S("13")});
    EXPECT_EQ(Documentos(1, 100), (QStringList{S("12"), S("14")}));
    // Puts the entity's handler back, so that the turns below post without the staged clash.
    ds->AfterPost = gravar;

    // Two users with the entity open on two connections, posting in turns.
    std::unique_ptr<TnDMClientDataSet> b(CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDMContaReceber")));
    b->SetConexao(&outro);
    // Both the module and its provider are moved to the second connection before the dataset is
    // opened, so that its rows are read and written there from the start.
    b->nDataSetProvider()->SetConnection(&outro);
    b->nClientDataSetOpen();
    b->ConstruirForm();
    QSet<QString> vistos;
    // Each dataset was loaded before the other one posted, so neither can number from the rows it
    // holds: it would repeat a number that the other has just stored. Three rounds of two users
    // give six different documents.
    for (int i = 0; i < 3; ++i)
        for (TnDMClientDataSet *u : {dm.get(), b.get()}) {
            Novo(*u, u == b.get() ? 200 : 100);
            u->nClientDataSet()->Post();
            const QString doc = u->Campo(S("NUMERODCTOCR"))->AsString();
            EXPECT_FALSE(vistos.contains(doc)) << doc.toStdString();
            vistos.insert(doc);
        }
    // The three rows are 12, 13 and 14 from the first part; the six are those posted in turns.
    EXPECT_EQ(Documentos(1).size(), 3 + 6);
}

TEST_F(DbContaReceberTest, ConcurrentWritersOnTwoConnectionsNeverShareANumber)
{
    constexpr int kPorUsuario = 25;
    const TnDMConexao::Params params = TestParams();
    // The thread sets the flag after the text, and the test reads both only after join, so the
    // plain string needs no lock.
    std::atomic<bool> falhou{false};
    std::string erro;
    // The other user writes on its own connection in its own thread, as another program would.
    std::thread outro([&] {
        try {
            TnDMConexao con;
            con.Open(params);
            // The inner loop has no end condition. It is left by the break after a commit, or by
            // an exception. A number taken by the entity in the meantime raises a key clash, and
            // the next round reads the largest number again.
            for (int i = 0; i < kPorUsuario; ++i)
                for (int tentativa = 0;; ++tentativa) {
                    try {
                        // The transaction object lives inside the try block, so a clash ends it
                        // before the next attempt begins. Each attempt therefore reads the
                        // documents in a transaction of its own.
                        TnTransacao t(con);
                        qint64 maior = 0;
                        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
                            S("select NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = 1"), {}, &con);
                        for (r->First(); !r->Eof(); r->Next()) {
                            bool ok = false;
                            const qint64 n = r->Fields(0)->AsString().toLongLong(&ok);
                            // Documents that are not whole numbers leave ok false and do not
                            // count. With no rows, maior stays 0 and the first document is 1.
                            if (ok)
                                maior = qMax(maior, n);
                        }
                        Gravar(1, QString::number(maior + 1), 200, &con);
                        t.Commit();
                        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // a person types between rows
                        break;
                    } catch (const EnKeyClash &) {
                        // Clashes on attempts 0 to 50 are tried again; one on attempt 51 is passed
                        // on, so a row that never gets in fails the test instead of looping for
                        // ever.
                        if (tentativa > 50)
                            throw;
                    }
                }
        } catch (const std::exception &e) {
            // An exception that leaves a thread's function ends the whole program. It is turned
            // into a text here and reported by the main thread.
            erro = e.what();
            falhou = true;
        }
    });
    QStringList meus;
    try {
        auto dm = Abrir();
        for (int i = 0; i < kPorUsuario; ++i) {
            Novo(*dm);
            dm->nClientDataSet()->Post();
            meus << dm->Campo(S("NUMERODCTOCR"))->AsString();
        }
    } catch (...) {
        // Destroying a std::thread that was not joined terminates the program, so the thread is
        // waited for before the exception travels on.
        outro.join();
        throw;
    }
    outro.join();
    // Checked before the counts, so that a failure of the other writer is shown with its own
    // message and not as a missing number of rows.
    ASSERT_FALSE(falhou) << erro;
    EXPECT_EQ(Documentos(1).size(), 2 * kPorUsuario);
    QStringList guardados = Documentos(1, 100);
    // Documentos returns text order, so the numbers collected in posting order are sorted as text
    // too: "10" before "2".
    std::sort(meus.begin(), meus.end());
    EXPECT_EQ(meus, guardados) << "every number the entity shows is the one stored";
}

TEST_F(DbContaReceberTest, RulesOfAReceivableRefuseOnTheirFieldAndWriteNothing)
{
    Contas();
    // The document that the first case repeats. It is also the only row that may exist after each
    // refusal.
    Gravar(1, S("50"));
    struct Caso {
        const char *nome;
        // Spoils a single value of a record that is otherwise valid, so a refusal can be put down
        // to that value alone.
        std::function<void(TnDMClientDataSet &)> mudar;
        const char *campo; // empty: a plain error
        const char *texto;
    };
    const Caso casos[] = {
        {"documento repetido", [](TnDMClientDataSet &d) { d.Campo(S("NUMERODCTOCR"))->SetAsString(S("50")); }, "",
         "Já existe um lançamento com o número do documento informado!"},
        {"emissão após o vencimento", [](TnDMClientDataSet &d) { d.Campo(S("DATAEMISSAOCR"))->SetAsDate(D(11, 3)); },
         "DATAVCTOCR", "vencimento"},
        {"plano sintético", [](TnDMClientDataSet &d) { d.Campo(S("CODIGOCAIXAPLANO"))->SetAsInteger(11); },
         "CODIGOCAIXAPLANO", "sintética"},
        {"sem plano de caixa", [](TnDMClientDataSet &d) { d.Campo(S("CODIGOCAIXAPLANO"))->Clear(); },
         "CODIGOCAIXAPLANO", ""},
        {"sem cliente", [](TnDMClientDataSet &d) { d.Campo(S("CODIGOCLIENTE"))->Clear(); }, "CODIGOCLIENTE", ""},
    };
    auto dm = Abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Novo(*dm);
        c.mudar(*dm);
        try {
            dm->nClientDataSet()->Post();
            ADD_FAILURE() << "accepted";
        } catch (const EnField &e) {
            EXPECT_EQ(e.FieldName(), S(c.campo));
            EXPECT_TRUE(e.Message().contains(S(c.texto))) << e.what();
        } catch (const EnException &e) {
            EXPECT_EQ(S(c.campo), QString()) << e.what();
            EXPECT_EQ(e.Message(), S(c.texto));
        }
        EXPECT_EQ(dm->nClientDataSet()->State(), dsInsert) << "the record stays for correction";
        // Drops the refused record, so that the next case starts from a new one.
        dm->nClientDataSet()->Cancel();
        EXPECT_EQ(Documentos(1), QStringList{S("50")});
    }
    // Emission on the due date and an analytic plan account pass.
    Novo(*dm, 100, D(10, 3), D(10, 3));
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
}

TEST_F(DbContaReceberTest, WhileTypingOnlyDigitsGoIntoTheDocumentTheSplitWritesAnything)
{
    auto dm = Abrir();
    for (const char *recusado : {"12A", "12-1", " 7", "1.5"}) {
        SCOPED_TRACE(recusado);
        Novo(*dm);
        // The refusal comes when the value is set, not at Post. That is why the record can be
        // cancelled without ever having been posted.
        EXPECT_THROW(dm->Campo(S("NUMERODCTOCR"))->SetAsString(S(recusado)), EnField);
        dm->nClientDataSet()->Cancel();
    }
    Novo(*dm);
    dm->Campo(S("NUMERODCTOCR"))->SetAsString(S("0042"));
    dm->nClientDataSet()->Post();
    // The text is stored as typed, zeros included, although numbering would count it as 42.
    EXPECT_TRUE(Documentos(1).contains(S("0042")));

    // Lifts the digits-only rule for what is set from here on. The test does not switch it back,
    // so checks of refused characters have to stand above this line.
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "SetGravando", Qt::DirectConnection, Q_ARG(bool, true)));
    Novo(*dm);
    dm->Campo(S("NUMERODCTOCR"))->SetAsString(S("0042-1"));
    dm->nClientDataSet()->Post();
    EXPECT_TRUE(Documentos(1).contains(S("0042-1")));
}

TEST_F(DbContaReceberTest, SettledOrInvoiceReceivablesKeepWhatTheirStateFixes)
{
    // Status 3 stands for a settled receivable, and a series with a number for one that came from
    // an invoice. The three rows cover both conditions together and each one alone.
    Gravar(1, S("A10"), 100, nullptr, S("A"), 10, 3);  // settled invoice receivable
    Gravar(1, S("20"), 100, nullptr, QString(), 0, 3); // settled, typed
    Gravar(1, S("B30"), 100, nullptr, S("B"), 30, 1);  // open invoice receivable
    struct Caso {
        const char *doc, *campo;
        bool aceito;
    };
    // A settled receivable keeps client, due date and value, but its note may change. An open one
    // from an invoice keeps only the client: B30 may get another due date and value, while A10,
    // also settled, may not.
    const Caso casos[] = {
        {"20", "CODIGOCLIENTE", false}, {"20", "DATAVCTOCR", false},  {"20", "VALORCR", false},
        {"20", "OBSERVCR", true},       {"A10", "DATAVCTOCR", false}, {"B30", "CODIGOCLIENTE", false},
        {"B30", "DATAVCTOCR", true},    {"B30", "VALORCR", true},
    };
    auto dm = Abrir();
    TnClientDataSet *ds = dm->nClientDataSet();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.doc << " " << c.campo);
        ASSERT_TRUE(ds->Locate(S("CODIGOESCRIT;NUMERODCTOCR"), {1, S(c.doc)}));
        // Asked before Edit, on the located row. The form and the rule at Post must give the same
        // answer, or the user could type something that is refused later.
        EXPECT_EQ(dm->EdEnabledField(S(c.campo)), c.aceito) << "what the form lets the user change";
        ds->Edit();
        // The values set below respect the other rules: 20 April, for one, is later than the issue
        // date of 1 February. A refusal can then come only from the state of the row. Setting a
        // fixed field does not throw; that is left to Post.
        TnField *f = dm->Campo(S(c.campo));
        if (f->FieldName() == S("CODIGOCLIENTE"))
            f->SetAsInteger(200);
        else if (f->FieldName() == S("DATAVCTOCR"))
            f->SetAsDate(D(20, 4));
        else if (f->FieldName() == S("VALORCR"))
            f->SetAsDecimal(Decimal::Parse(S("99.99")));
        else
            f->SetAsString(S("observação"));
        if (c.aceito) {
            EXPECT_NO_THROW(ds->Post());
        } else {
            try {
                ds->Post();
                ADD_FAILURE() << "accepted";
            } catch (const EnField &e) {
                EXPECT_EQ(e.FieldName(), S(c.campo));
            }
            // Gives up the refused edit, so that the next case can move to another row.
            ds->Cancel();
        }
    }
    EXPECT_EQ(Documentos(1, 200), QStringList()) << "no client was changed";
    // Still the 10.00 that Gravar wrote, and not the 99.99 the refused edit tried to store.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CONTARECEBER"), S("VALORCR"), S("NUMERODCTOCR = '20'")).toString(),
              S("10.00"));
}

TEST_F(DbContaReceberTest, InvoiceReceivableIsDeletedOnlyOnceTheInvoiceIsCancelled)
{
    Gravar(1, S("1120"), 100, nullptr, S("1"), 120);
    Gravar(1, S("1121"), 100, nullptr, S("1"), 121); // its invoice is missing: counts as not cancelled
    Gravar(1, S("77"));
    // Only invoice 120 exists, and it is not cancelled. Receivable 1121 points to invoice 121,
    // which is never created.
    Nota("1", 120, "0");
    auto dm = Abrir();
    TnClientDataSet *ds = dm->nClientDataSet();
    for (const char *doc : {"1120", "1121"}) {
        SCOPED_TRACE(doc);
        ASSERT_TRUE(ds->Locate(S("CODIGOESCRIT;NUMERODCTOCR"), {1, S(doc)}));
        try {
            ds->Delete();
            ADD_FAILURE() << "deleted";
        } catch (const EnException &e) {
            EXPECT_EQ(
                e.Message(),
                S("O conta a receber não pode ser excluído pois está associado a uma nota fiscal não cancelada."));
        }
    }
    // All three rows are still in the table after the two refusals.
    EXPECT_EQ(Documentos(1).size(), 3);

    // The invoice is cancelled behind the open entity's back. The delete below passes only because
    // the invoice is looked up again at each deletion.
    Nutildb::ExecutarSQLDireto(S("update SERVICONOTA set CANCELADANS = '1' where NUMERONS = 120"));
    ASSERT_TRUE(ds->Locate(S("CODIGOESCRIT;NUMERODCTOCR"), {1, S("1120")}));
    ds->Delete();
    ASSERT_TRUE(ds->Locate(S("CODIGOESCRIT;NUMERODCTOCR"), {1, S("77")}));
    ds->Delete(); // typed receivables go freely
    // Document 1121 remains, as its invoice was never found and so never counted as cancelled.
    EXPECT_EQ(Documentos(1), QStringList{S("1121")});
}

TEST_F(DbContaReceberTest, NewReceivableStampsAndPlanAccountRequirementFollowTheInvoiceLink)
{
    auto dm = Abrir();
    Novo(*dm);
    EXPECT_EQ(dm->Campo(S("CODIGOESCRIT"))->AsInteger(), 1) << "the active office";
    EXPECT_EQ(dm->Campo(S("STATUSCR"))->AsInteger(), 1);
    EXPECT_TRUE(dm->Campo(S("CODIGOCAIXAPLANO"))->Required());
    // One second of slack allows for a stored time cut to whole seconds. A row written at
    // 10:00:05.7 and kept as 10:00:05 would otherwise seem older than a clock read at 10:00:05.6.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    dm->nClientDataSet()->Post();
    // The table was empty, so numbering gave the document 1.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S("select CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORCR, STATUSCR "
                                                 "from CONTARECEBER where NUMERODCTOCR = '1'"));
    ASSERT_FALSE(r->Eof());
    EXPECT_EQ(r->Fields(0)->AsInteger(), Con().CodigoUsuario());
    EXPECT_GE(r->Fields(1)->AsDateTime(), antes);
    EXPECT_EQ(r->Fields(2)->AsInteger(), 2);
    EXPECT_EQ(r->Fields(3)->AsDecimal(), Decimal::Parse(S("150.25")));
    EXPECT_EQ(r->Fields(4)->AsInteger(), 1);
    {
        // The window's footer tells who wrote it and when.
        dm->SetInterativo(true);
        TnFrmCadastro frm(*dm);
        ASSERT_NE(frm.Texto(S("pnlStatusLancamento")), nullptr);
        const QString texto = frm.Texto(S("pnlStatusLancamento"))->text();
        // The expected text is built from the stored time and not from the clock, so a change of
        // second between the write and the check does no harm.
        EXPECT_EQ(texto, S("Lançado por admin em ") + r->Fields(1)->AsDateTime().toString(S("dd/MM/yyyy HH:mm:ss")))
            << texto.toStdString();
        dm->SetInterativo(false);
    }

    // An invoice's receivable needs no plan account.
    Gravar(1, S("A15"), 100, nullptr, S("A"), 15);
    // Gravar wrote the row past the open dataset, so it has to be read again before Locate can
    // find it.
    dm->Refresh();
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOESCRIT;NUMERODCTOCR"), {1, S("A15")}));
    // The same field was required on the typed receivable above. The requirement follows the
    // current record and is not a fixed property of the field.
    EXPECT_FALSE(dm->Campo(S("CODIGOCAIXAPLANO"))->Required());
    dm->nClientDataSet()->Edit();
    dm->Campo(S("OBSERVCR"))->SetAsString(S("sem plano"));
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
}

TEST_F(DbContaReceberTest, AccountingEntriesAreGeneratedForNewReceivablesInsideTheWrite)
{
    // The financial module's entry module steps aside: a stand-in takes its name below.
    std::optional<TnClassInfo> modulo;
    if (const TnClassInfo *info = nFindClass(S("TnFprDMFPRLCTOCTB"))) {
        // The class information is copied before the class is unregistered, because the copy is
        // needed to register it again at the end.
        modulo = *info;
        nUnRegisterClass(S("TnFprDMFPRLCTOCTB"));
    }
    const auto devolver = qScopeGuard([&] {
        if (modulo && !nFindClass(modulo->name))
            nRegisterClass(*modulo);
    });
    auto dm = Abrir();
    // Without the financial module nothing is generated and the receivable is stored; the user is told
    // when the office posts on the accrual basis, and only then.
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT, CONTABILIZA) values (1, '1'), (2, '0'), (3, '2')");
    Novo(*dm);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Documentos(1).size(), 1);
    EXPECT_EQ(
        Dialogs().Textos(),
        QStringList{S("O escritório contabiliza pelo regime de competência, mas a geração dos lançamentos "
                      "contábeis não está disponível: nenhum lançamento contábil foi feito para o documento 1.")});
    // Offices 2 and 3 have settings other than '1', so their receivables are stored in silence and
    // the count of dialogs stays at one.
    for (int escrit : {2, 3}) {
        Novo(*dm);
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(escrit);
        dm->nClientDataSet()->Post();
    }
    EXPECT_EQ(Dialogs().Textos().size(), 1);
    dm->nClientDataSet()->Edit();
    dm->Campo(S("OBSERVCR"))->SetAsString(S("alterada"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Dialogs().Textos().size(), 1) << "a change makes no entries anyway";
    // Posting goes on without the accounting module, but opening its entries on request cannot, so
    // that call throws.
    EXPECT_THROW(Invocar(*dm, "AbrirIntegracaoContabil"), EnException);
    Sql("delete from CFGESCRITORIO");

    TnRegistrar<FakeLctoCtb> reg(S("TnFprDMFPRLCTOCTB"));
    auto comCtb = Abrir();
    Novo(*comCtb, 100, D(2, 3), D(12, 3), "80.10");
    comCtb->nClientDataSet()->Post();
    ASSERT_EQ(FakeLctoCtb::chamadas.size(), 1);
    const FakeLctoCtb::Chamada c = FakeLctoCtb::chamadas.first();
    EXPECT_EQ(c.metodo, S("Gerar"));
    EXPECT_EQ(c.escrit, S("1"));
    // Office 1 already holds document 1 from the first part. The rows of offices 2 and 3 have no
    // say in its numbering.
    EXPECT_EQ(c.documento, S("2"));
    EXPECT_EQ(c.cliente, S("100"));
    EXPECT_EQ(c.emissao, D(2, 3));
    // Compared as decimals, because the way the parameter writes its digits is of no interest
    // here.
    EXPECT_EQ(Decimal::Parse(c.valor), Decimal::Parse(S("80.10")));
    EXPECT_TRUE(c.emTransacao);
    EXPECT_TRUE(nDMSQLDataSet::PegarTemRegistro(S("CONTARECEBERCTB"), S("NUMERODCTOCR = '2'")));

    // Changes generate nothing.
    comCtb->nClientDataSet()->Edit();
    comCtb->Campo(S("OBSERVCR"))->SetAsString(S("alterada"));
    comCtb->nClientDataSet()->Post();
    EXPECT_EQ(FakeLctoCtb::chamadas.size(), 1);

    // A failure of the accounting module rolls the receivable back and keeps it pending.
    FakeLctoCtb::falhar = true;
    Novo(*comCtb);
    EXPECT_THROW(comCtb->nClientDataSet()->Post(), EnException);
    // Documents 1 and 2 only: the receivable was rolled back together with the refused entries.
    EXPECT_EQ(Documentos(1).size(), 2);
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("CONTARECEBERCTB"), S("NUMERODCTOCR = '3'")));
    // The refused receivable is still waiting in the dataset. CancelUpdates drops it, so that it
    // is not sent again with the later steps.
    EXPECT_EQ(comCtb->nClientDataSet()->ChangeCount(), 1);
    comCtb->nClientDataSet()->CancelUpdates();
    FakeLctoCtb::falhar = false;

    // The button: hand-entered receivables only; it loads their entries.
    Gravar(1, S("A15"), 100, nullptr, S("A"), 15);
    comCtb->Refresh();
    ASSERT_TRUE(comCtb->nClientDataSet()->Locate(S("CODIGOESCRIT;NUMERODCTOCR"), {1, S("A15")}));
    EXPECT_FALSE(Habilitada(*comCtb));
    ASSERT_TRUE(comCtb->nClientDataSet()->Locate(S("CODIGOESCRIT;NUMERODCTOCR"), {1, S("2")}));
    EXPECT_TRUE(Habilitada(*comCtb));
    // Empties the log, so that the one call expected below can only be the loading of the entries.
    FakeLctoCtb::chamadas.clear();
    ASSERT_TRUE(Invocar(*comCtb, "AbrirIntegracaoContabil"));
    ASSERT_EQ(FakeLctoCtb::chamadas.size(), 1);
    EXPECT_EQ(FakeLctoCtb::chamadas.first().metodo, S("Carregar"));
    EXPECT_EQ(FakeLctoCtb::chamadas.first().documento, S("2"));
    comCtb.reset(); // the module goes with the entity, before its class is unregistered
}

TEST_F(DbContaReceberTest, BrowseListsReceivablesWithTheClientsName)
{
    Gravar(1, S("9"), 200);
    Gravar(1, S("10"), 100);
    Gravar(2, S("1"), 100);
    auto dc = Abrir(false, "TKalvoDCContaReceber");
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->TipoObjeto(), 2);
    dc->ConstruirForm();
    TnClientDataSet *ds = dc->nClientDataSet();
    QStringList linhas;
    for (ds->First(); !ds->Eof(); ds->Next())
        linhas << dc->Campo(S("CODIGOESCRIT"))->AsString() + u'/' + dc->Campo(S("NUMERODCTOCR"))->AsString() + u' ' +
                      dc->Campo(S("RAZAOSOCIALCLIENTE"))->AsString();
    // Ordered by office and then by the document as text, which puts 10 before 9.
    EXPECT_EQ(linhas,
              (QStringList{S("1/10 Cliente Cem Ltda"), S("1/9 Cliente Duzentos SA"), S("2/1 Cliente Cem Ltda")}));
    EXPECT_EQ(dc->Campo(S("RAZAOSOCIALCLIENTE"))->DisplayLabel(), S("Razão Social"));
    EXPECT_EQ(dc->Campo(S("STATUSCR"))->DisplayLabel(), S("Situação"));
}

TEST(ContaReceberAcoes, ClassesMakeTheirActionsForHost7Only)
{
    const TnAcaoEsperada casos[] = {
        {"TKalvoDMContaReceber", "02 Movimentos\\03 Financeiro", "Contas a Receber", 20, true, true},
        {"TKalvoDCContaReceber", "02 Movimentos\\03 Financeiro\\00 Consultas", "Contas a Receber", 17, false, true},
    };
    for (const TnAcaoEsperada &c : casos) {
        SCOPED_TRACE(c.classe);
        TnActionList lista;
        // A fatal failure inside the helper ends only the helper. This wrapper ends the test as
        // well, before At(0) is asked of a list that may be empty.
        ASSERT_NO_FATAL_FAILURE(VerificarAcaoDoHost(c, lista));
        EXPECT_EQ(lista.At(0)->VerificaSelecao(), S("DataVctoCR_MAIORIGUAL;DataVctoCR_MENORIGUAL"));
    }
    TnActionList lista;
    nFindClass(S("TKalvoDMContaReceber"))->gerarPrincAction(lista, 7);
    EXPECT_TRUE(lista.At(0)->TemAtalho(S("Shift+Ctrl+E")));
    EXPECT_EQ(lista.At(0)->ImageIndex(), 186);
    EXPECT_TRUE(lista.At(0)->Separador());
}

} // namespace

#include "DbKalvoDMContaReceberTest.moc"
