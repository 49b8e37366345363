// Entity base: resource and fields, context defaults and import mode, validation, numbering, stamps, enciphered fields,
// apply.
#include "framework/modules/DMClientDataSet.h"
#include "framework/core/Crypto.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "tests/support/DbTest.h"

#include <gtest/gtest.h>

namespace
{

// These eight columns are the eight fields the first test counts, and `true` marks a column as
// required. The key joins office and client, so the same client number may appear in two offices.
// The tests never set CODIGOUSUARIO, DATAHORALCTO or ORIGEMDADO themselves; they read them back as
// stamps.
TnTableDeclarer gContrato([] {
    return TnTableDef(QStringLiteral("TESTECONTRATO"))
        .Integer(QStringLiteral("CODIGOESCRIT"), true)
        .Integer(QStringLiteral("CODIGOCLIENTE"), true)
        .SmallInt(QStringLiteral("DIAVCTO"))
        .String(QStringLiteral("LOCALPRESTACAO"), 1)
        .Memo(QStringLiteral("SENHAPORTAL"))
        .Integer(QStringLiteral("CODIGOUSUARIO"))
        .DateTime(QStringLiteral("DATAHORALCTO"))
        .SmallInt(QStringLiteral("ORIGEMDADO"))
        .Key({QStringLiteral("CODIGOESCRIT"), QStringLiteral("CODIGOCLIENTE")});
});

// Holds one dependent row per inserted contract, under the same key. Counting its rows shows
// whether the dependent write was undone along with the contract.
TnTableDeclarer gContratoLog([] {
    return TnTableDef(QStringLiteral("TESTECONTRATOLOG"))
        .Integer(QStringLiteral("CODIGOESCRIT"), true)
        .Integer(QStringLiteral("CODIGOCLIENTE"), true)
        .Key({QStringLiteral("CODIGOESCRIT"), QStringLiteral("CODIGOCLIENTE")});
});

// Runs once a record is numbered and before it is applied (another user, in a test).
std::function<void(TnDMClientDataSet &)> gDepoisDeNumerar;

// The shape of the contract entity, as a module would declare it.
class TTesteDMContrato : public TnDM<TTesteDMContrato>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = QStringLiteral("TESTECONTRATO");
        r.Caption = QStringLiteral("Contratos Clientes");
        r.CadCons = QStringLiteral("TesteDCContrato");
        r.Relatorios = {QStringLiteral("TesteRRContrato")};
        r.DefAdic.Ordem = QStringLiteral("CodigoEscrit, CodigoCliente");
        // The list holds the hosts whose menus get the entry: GerarPrincAction makes an action for
        // host 99 and none for host 7.
        r.Menu({99}, QStringLiteral("01 Cadastros"), QStringLiteral("Contratos"), 10);
        r.Campo(QStringLiteral("CODIGOESCRIT")).Label(QStringLiteral("Escritório"));
        // A record posted without a client number receives the next one within its office; the
        // numbering tests depend on this.
        r.Campo(QStringLiteral("CODIGOCLIENTE")).Label(QStringLiteral("Cliente")).AutoIncrementar();
        r.Campo(QStringLiteral("DIAVCTO")).Label(QStringLiteral("Dia Vcto"));
        // Each item is the text shown, then "=", then the value stored, so the one-character
        // column holds "E" or "C".
        r.Campo(QStringLiteral("LOCALPRESTACAO")).Combo({QStringLiteral("Escritório=E"), QStringLiteral("Cliente=C")});
        r.Campo(QStringLiteral("SENHAPORTAL")).Criptografar();
        return r;
    }
    // The same columns as the table's key, separated by semicolons. DepoisConfigurar also hands
    // them to the detail it creates.
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE"); }

    // Takes the office from the global value gCodigoEscrit, which SetUp makes 7. In import mode a
    // new record does not get this default, and the caller must fill the office.
    void PadroesContexto() override
    {
        Campo(QStringLiteral("CODIGOESCRIT"))
            ->SetAsInteger(nDMDBXDataModel().Values.Value(QStringLiteral("gCodigoEscrit")).toInt());
    }
    // The default is given only in the call that names no field, and only while LOCALPRESTACAO is
    // null, so a value already there is kept. Unlike the context defaults, it also applies in
    // import mode.
    void ConfigurarAutoValor(TnField *sender) override
    {
        TnDMClientDataSet::ConfigurarAutoValor(sender);
        if (!sender && Campo(QStringLiteral("LOCALPRESTACAO"))->IsNull())
            Campo(QStringLiteral("LOCALPRESTACAO"))->SetAsString(QStringLiteral("E"));
    }
    // The base's rules run first. An empty day is accepted and a filled one must lie in 1 to 31,
    // so 13 passes and 40 throws. EnField carries the column name, which lets the caller point at
    // the field.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const TnField *dia = Campo(QStringLiteral("DIAVCTO"));
        if (!dia->IsNull() && (dia->AsInteger() < 1 || dia->AsInteger() > 31))
            throw EnField(QStringLiteral("DIAVCTO"), QStringLiteral("Dia de vencimento inválido."));
    }
    void DepoisConfigurar(TnFormModel &form) override
    {
        TnDMClientDataSet::DepoisConfigurar(form);
        // The page control has to exist before the detail, because its number tells CriarDetalhe
        // where to put the page.
        const int pc = CriarPageControl();
        CriarDetalhe(QStringLiteral("TesteDMExcecaoISS"), ChavePrimaria(), QStringLiteral("Exceções ISS"), pc);
    }
    void nClientDataSetBeforePost() override
    {
        // The base goes first because the hook reads CODIGOCLIENTE, which must already hold the
        // number given to this record. The hook runs again for each new number tried after a
        // clash.
        TnDMClientDataSet::nClientDataSetBeforePost();
        if (gDepoisDeNumerar)
            gDepoisDeNumerar(*this);
    }
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *p, TnClientDataSet *src, TnDelta &d,
                                           TnUpdateKind k) override
    {
        TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(p, src, d, k);
        // Only inserts write a log row; updates and deletes end here after the base's handling.
        if (k != ukInsert)
            return;
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into TESTECONTRATOLOG (CODIGOESCRIT, CODIGOCLIENTE) values (?, ?)"),
            {PegarValorDelta(d, QStringLiteral("CODIGOESCRIT")), PegarValorDelta(d, QStringLiteral("CODIGOCLIENTE"))});
        // The failure comes after the log row is written, so at that moment both the contract and
        // its dependent row exist in the transaction and both have to be undone. An empty day
        // reads as 0 and passes.
        if (PegarValorDelta(d, QStringLiteral("DIAVCTO")).toInt() == 13)
            throw EnException(QStringLiteral("falha depois da linha"));
    }
};
// Registration lets CriarDMNovo and CriarDMNovoAs make the class from its name, which Abrir relies
// on.
KALVO_REGISTER_CLASS(TTesteDMContrato);

// A class that belongs to no menu of any host.
class TTesteDMSemMenu : public TnDM<TTesteDMSemMenu>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = QStringLiteral("TESTECONTRATOLOG");
        return r;
    }
};
KALVO_REGISTER_CLASS(TTesteDMSemMenu);

// Gives each test a cipher key, office 7 as the context, user 42 and administrator rights. The
// expected office and user numbers in the tests come from here.
class DbDMClientDataSetTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        // The variable belongs to the whole process, so its earlier value is kept for TearDown to
        // put back.
        FEnv = qgetenv("KALVO_CRYPTO_KEY");
        qputenv("KALVO_CRYPTO_KEY", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
        nDMDBXDataModel().Values.SetValue(QStringLiteral("gCodigoEscrit"), 7);
        Con().SetUsuario(42, QStringLiteral("teste"));
        UsuarioAdministrador();
    }
    void TearDown() override
    {
        // qgetenv answers an empty array for a variable that is not set, so an empty saved value
        // means removing the variable instead of setting it.
        if (FEnv.isEmpty())
            qunsetenv("KALVO_CRYPTO_KEY");
        else
            qputenv("KALVO_CRYPTO_KEY", FEnv);
        KalvoDbTest::TearDown();
    }
    // Each call makes a separate, opened entity owned by the caller. A second one therefore reads
    // from the database what the first has stored, not the first one's memory.
    std::unique_ptr<TTesteDMContrato> Abrir()
    {
        std::unique_ptr<TTesteDMContrato> dm(CriarDMNovoAs<TTesteDMContrato>(QStringLiteral("TTesteDMContrato")));
        EXPECT_TRUE(dm);
        dm->nClientDataSetOpen();
        return dm;
    }
    QByteArray FEnv;
};

TEST_F(DbDMClientDataSetTest, FieldsSelectAndClassOperationsComeFromTheResource)
{
    auto dm = Abrir();
    TnClientDataSet *ds = dm->nClientDataSet();
    EXPECT_EQ(ds->FieldNames().first(), QStringLiteral("CODIGOESCRIT"));
    EXPECT_EQ(ds->FieldCount(), 8);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("CODIGOCLIENTE"))->Required());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CODIGOESCRIT"))->DisplayLabel(), QStringLiteral("Escritório"));
    // A SmallInt column must produce the matching field class, which the cast checks at run time.
    EXPECT_NE(dynamic_cast<TnSmallIntField *>(ds->FieldByName(QStringLiteral("DIAVCTO"))), nullptr);
    EXPECT_TRUE(dm->SelectPadrao().startsWith(QStringLiteral("select t_t.CODIGOESCRIT, t_t.CODIGOCLIENTE")));
    // The order comes from DefAdic.Ordem, "CodigoEscrit, CodigoCliente", with each column put in
    // upper case and qualified by the table alias t_t.
    EXPECT_TRUE(dm->SelectPadrao().endsWith(
        QStringLiteral("from TESTECONTRATO t_t order by t_t.CODIGOESCRIT, t_t.CODIGOCLIENTE")));
    EXPECT_EQ(TTesteDMContrato::PegarTipoObjeto(), 1);

    TnActionList host99, host7;
    TTesteDMContrato::GerarPrincAction(host99, 99);
    TTesteDMContrato::GerarPrincAction(host7, 7);
    // ASSERT ends the test on a wrong count, so At(0) below is not reached with an empty list.
    ASSERT_EQ(host99.Count(), 1);
    EXPECT_EQ(host99.At(0)->Name(), QStringLiteral("actTTesteDMContrato"));
    EXPECT_EQ(host7.Count(), 0);

    EXPECT_TRUE(host99.At(0)->ControlaDireito());

    // Entries declared before SemControleDireito make actions anyone may run; later ones stay under rights.
    TnRecursoDM r;
    r.Menu({99}, QStringLiteral("01 Cadastros"), QStringLiteral("Livre")).SemControleDireito();
    r.Menu({99}, QStringLiteral("01 Cadastros"), QStringLiteral("Controlada"));
    TnActionList acoes;
    ASSERT_EQ(nGerarActionsRecurso(acoes, 99, QStringLiteral("TTesteDMContrato"), r.DefAdic, QString()), 2);
    EXPECT_FALSE(acoes.At(0)->ControlaDireito());
    EXPECT_TRUE(acoes.At(1)->ControlaDireito());

    // No menu entry for any host: no action, but it can be created by name.
    TnActionList semMenu;
    TTesteDMSemMenu::GerarPrincAction(semMenu, 99);
    EXPECT_EQ(semMenu.Count(), 0);
    // The name is given in lower case on purpose: classes are found without regard to case.
    std::unique_ptr<TnComponent> sem(CriarDMNovo(QStringLiteral("ttestedmsemmenu")));
    EXPECT_NE(dynamic_cast<TTesteDMSemMenu *>(sem.get()), nullptr);
}

TEST_F(DbDMClientDataSetTest, ContextDefaultsOnlyOutsideImportModeAndStamps)
{
    // The normal pass stores its row under office 7 and the import pass under office 8, so the
    // queries below each read the row of their own pass.
    for (bool importacao : {false, true}) {
        auto dm = Abrir();
        dm->SetImportacao(importacao);
        TnClientDataSet *ds = dm->nClientDataSet();
        ds->Append();
        // The field is null exactly when import mode is on, so the flag itself is the expected
        // answer.
        EXPECT_EQ(dm->Campo(QStringLiteral("CODIGOESCRIT"))->IsNull(), importacao);
        // The office is required and part of the key, so the import pass must supply it before
        // Post.
        dm->Campo(QStringLiteral("CODIGOESCRIT"))->SetAsInteger(importacao ? 8 : 7);
        ds->Post();
        EXPECT_EQ(ds->ChangeCount(), 0) << "posted rows are applied";
        const QVariant origem =
            nDMSQLDataSet::PegarValorCampo(QStringLiteral("TESTECONTRATO"), QStringLiteral("ORIGEMDADO"),
                                           QStringLiteral("CODIGOESCRIT = ?"), {importacao ? 8 : 7});
        // The stamp tells the two ways of entry apart: 3 for a record posted in import mode, 2
        // otherwise. It is read from the table, which shows that it was stored.
        EXPECT_EQ(origem.toInt(), importacao ? 3 : 2);
        EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("TESTECONTRATO"), QStringLiteral("CODIGOUSUARIO"),
                                                 QStringLiteral("CODIGOESCRIT = ?"), {importacao ? 8 : 7})
                      .toInt(),
                  42);
        EXPECT_EQ(dm->Campo(QStringLiteral("LOCALPRESTACAO"))->AsString(), QStringLiteral("E"));
        EXPECT_FALSE(dm->Campo(QStringLiteral("DATAHORALCTO"))->IsNull());
    }
}

TEST_F(DbDMClientDataSetTest, BrokenRuleKeepsTheRecordInEditNamingTheField)
{
    auto dm = Abrir();
    TnClientDataSet *ds = dm->nClientDataSet();
    ds->Append();
    dm->Campo(QStringLiteral("DIAVCTO"))->SetAsInteger(40);
    // The test uses try and catch because it must look inside the exception for the field name.
    try {
        ds->Post();
        FAIL() << "posted an invalid day";
    } catch (const EnField &e) {
        EXPECT_EQ(e.FieldName(), QStringLiteral("DIAVCTO"));
    }
    EXPECT_EQ(ds->State(), dsInsert);
    // The delete answers how many rows it removed; 0 proves that the refused record never reached
    // the table.
    EXPECT_EQ(Nutildb::ExecutarSQLDireto(QStringLiteral("delete from TESTECONTRATO")), 0);
}

TEST_F(DbDMClientDataSetTest, NumbersWithinTheRestOfTheKey)
{
    // Office 7 already has client 5 and office 8 has client 20. Numbering over the whole table
    // would give 21; within office 7 the next numbers are 6 and 7.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into TESTECONTRATO (CODIGOESCRIT, CODIGOCLIENTE) values (7, 5), (8, 20)"));
    auto dm = Abrir();
    TnClientDataSet *ds = dm->nClientDataSet();
    for (int esperado : {6, 7}) {
        ds->Append();
        ds->Post();
        EXPECT_EQ(dm->Campo(QStringLiteral("CODIGOCLIENTE"))->AsInteger(), esperado);
    }
    ds->Append();
    // The office changes from 7 to 9 after Append, and the number follows the office held at Post.
    // Office 9 has no rows, so it starts at 1.
    dm->Campo(QStringLiteral("CODIGOESCRIT"))->SetAsInteger(9);
    ds->Post();
    EXPECT_EQ(dm->Campo(QStringLiteral("CODIGOCLIENTE"))->AsInteger(), 1);
}

TEST_F(DbDMClientDataSetTest, ANumberAnotherUserStoredFirstIsTakenAgain)
{
    // The rival rows come from a second connection, so they are stored outside the transaction of
    // the entity's own apply.
    TnDMConexao &outro = OpenSecondConnection();
    auto dm = Abrir();
    int tomados = 0;
    // Another user stores the very number this record was given, before it is applied.
    gDepoisDeNumerar = [&](TnDMClientDataSet &e) {
        // The first two numbers are taken just before the apply: 1 clashes, 2 clashes, and the
        // third try finds 3 free. The counter stops the hook there, or every try would clash.
        if (tomados++ < 2)
            outro.ExecuteDirect(QStringLiteral("insert into TESTECONTRATO (CODIGOESCRIT, CODIGOCLIENTE) values (?, ?)"),
                                {7, e.Campo(QStringLiteral("CODIGOCLIENTE"))->AsInteger()});
    };
    // The hook is global and captures this test's locals by reference. Clearing it in a destructor
    // keeps it from outliving them, even when an ASSERT or an exception ends the test early.
    struct Limpar {
        ~Limpar() { gDepoisDeNumerar = nullptr; }
    } limpar;
    TnClientDataSet *ds = dm->nClientDataSet();
    ds->Append();
    ds->Post();
    EXPECT_EQ(dm->Campo(QStringLiteral("CODIGOCLIENTE"))->AsInteger(), 3);
    EXPECT_EQ(ds->ChangeCount(), 0);
    // The three rows are 1 and 2 from the other connection and 3 from this entity.
    EXPECT_EQ(
        nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("TESTECONTRATO"), QString(), QStringLiteral("CODIGOESCRIT = 7")),
        3);

    // Inside a caller's transaction the clash is the caller's: nothing is retried there.
    gDepoisDeNumerar = [&](TnDMClientDataSet &e) {
        // Uses the entity's own connection, so the clashing row with number 4 is written inside
        // the caller's transaction.
        Con().ExecuteDirect(QStringLiteral("insert into TESTECONTRATO (CODIGOESCRIT, CODIGOCLIENTE) values (?, ?)"),
                            {7, e.Campo(QStringLiteral("CODIGOCLIENTE"))->AsInteger()});
    };
    Con().StartTransaction();
    ds->Append();
    // The clash reaches the caller as EnKeyClash instead of leading to another number, since only
    // the caller can decide what becomes of its transaction.
    EXPECT_THROW(ds->Post(), EnKeyClash);
    Con().RollBack();

    // The row that failed to save keeps its number: the next one gets a number above it, and both are stored.
    gDepoisDeNumerar = nullptr;
    // The rollback removed the clashing row 4 from the table, but the entity still holds its own
    // unsaved record with that number.
    EXPECT_EQ(ds->ChangeCount(), 1);
    ds->Append();
    ds->Post();
    // The highest stored number is 3, but the pending record holds 4, so the new one gets 5. This
    // Post applies the pending record too, which is why no change is left.
    EXPECT_EQ(dm->Campo(QStringLiteral("CODIGOCLIENTE"))->AsInteger(), 5);
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("TESTECONTRATO"), QString(),
                                              QStringLiteral("CODIGOESCRIT = 7 and CODIGOCLIENTE in (4, 5)")),
              2);
}

TEST_F(DbDMClientDataSetTest, EncipheredFieldIsNotReadableInTheTableAndReadsBackClear)
{
    auto dm = Abrir();
    TnClientDataSet *ds = dm->nClientDataSet();
    ds->Append();
    dm->Campo(QStringLiteral("SENHAPORTAL"))->SetAsString(QStringLiteral("segredo-do-portal"));
    ds->Post();
    EXPECT_EQ(dm->Campo(QStringLiteral("SENHAPORTAL"))->AsString(), QStringLiteral("segredo-do-portal"));

    // Reads the column directly from the table, past the entity, so the value comes back as
    // stored, with the "enc1:" mark in front.
    const QString bruto =
        nDMSQLDataSet::PegarValorCampo(QStringLiteral("TESTECONTRATO"), QStringLiteral("SENHAPORTAL"), QString())
            .toString();
    EXPECT_TRUE(bruto.startsWith(QStringLiteral("enc1:")));
    EXPECT_FALSE(bruto.contains(QStringLiteral("segredo")));

    // A second entity has to decipher the stored value, while the first could still be answering
    // from the text typed into it.
    auto outro = Abrir();
    EXPECT_EQ(outro->Campo(QStringLiteral("SENHAPORTAL"))->AsString(), QStringLiteral("segredo-do-portal"));
}

TEST_F(DbDMClientDataSetTest, DependentRowsRollBackWithTheRowAndProcessTransactionDecides)
{
    auto dm = Abrir();
    TnClientDataSet *ds = dm->nClientDataSet();
    ds->Append();
    dm->Campo(QStringLiteral("DIAVCTO"))->SetAsInteger(13); // the handler fails after writing its row
    EXPECT_THROW(ds->Post(), EnException);
    EXPECT_EQ(ds->ChangeCount(), 1) << "the change stays pending";
    // Both counts are 0: the error undid the contract as well as the log row its handler had
    // written.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("TESTECONTRATO"), QString(), QString()), 0);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("TESTECONTRATOLOG"), QString(), QString()), 0);
    // Without this the failed record with day 13 would be applied again by the next Post and fail
    // once more.
    ds->CancelUpdates();

    // Inside a process's open transaction the entity's apply commits only with it.
    Con().StartTransaction();
    ds->Append();
    ds->Post();
    // Post applied the rows without ending the caller's transaction, so the rollback that follows
    // can still remove both the contract and its log row.
    EXPECT_TRUE(Con().InTransaction());
    Con().RollBack();
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("TESTECONTRATO"), QString(), QString()), 0);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("TESTECONTRATOLOG"), QString(), QString()), 0);
}

// An entity works without a form until ConstruirForm is called; only then do the caption, the
// detail page and the controls exist.
TEST_F(DbDMClientDataSetTest, FormIsBuiltAroundTheClassConfiguration)
{
    auto dm = Abrir();
    EXPECT_EQ(dm->Form(), nullptr);
    dm->EdEnabledField(QStringLiteral("DIAVCTO"), false); // without a form: nothing to change
    TnFormModel &f = dm->ConstruirForm();
    EXPECT_TRUE(dm->Interativo());
    EXPECT_EQ(f.Caption, QStringLiteral("Contratos Clientes"));
    // The single detail is the one DepoisConfigurar adds while the form is being built.
    ASSERT_EQ(f.Detalhes().size(), 1);
    EXPECT_EQ(f.Detalhes().first().caption, QStringLiteral("Exceções ISS"));
    // The control type follows from the Combo list declared for the field in Recurso.
    EXPECT_EQ(f.EdFindFieldControl(QStringLiteral("LOCALPRESTACAO"))->tipo, ntcComboBox);
}

} // namespace
