// Tax-base exception editors on a database: loading every service with its setting, keys and bulk marks, and the save
// that writes back exactly the rows changed, in one transaction.
#include "framework/core/Exceptions.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"

#include <QMap>
#include <gtest/gtest.h>

namespace
{

// Literals are decoded as UTF-8, so accented text such as "Serviço 1" compares equal to what the
// database and the captions hold.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

using TnEditor = TnDMPowerParamTab;

// The editor's grid operations, reached by name as the grid's window reaches them.
void Chamar(TnEditor &p, const char *metodo)
{
    // The method name is resolved at run time, so a renamed grid operation fails here and not at
    // compile time. A fatal assertion only leaves this helper; the calling test goes on.
    ASSERT_TRUE(QMetaObject::invokeMethod(&p, metodo, Qt::DirectConnection));
}
// The values -1, 0 and 1 put that base in every row; -2 is the code that empties them all.
void MarcarTodas(TnEditor &p, int valor)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&p, "ConfigurarMarcarTodas", Qt::DirectConnection, Q_ARG(int, valor)));
}
bool Tecla(TnEditor &p, int key, Qt::KeyboardModifiers mods)
{
    bool usada = false;
    // The modifiers travel as a plain int because the invoked method takes one. If the call cannot
    // be made, usada keeps its false.
    EXPECT_TRUE(QMetaObject::invokeMethod(&p, "nDBGridKeyDown", Qt::DirectConnection, Q_RETURN_ARG(bool, usada),
                                          Q_ARG(int, key), Q_ARG(int, int(mods))));
    return usada;
}
// EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function that
// returns void.
bool Pergunta(TnEditor &p, const char *metodo)
{
    bool r = false;
    EXPECT_TRUE(QMetaObject::invokeMethod(&p, metodo, Qt::DirectConnection, Q_RETURN_ARG(bool, r)));
    return r;
}
bool TemAlteracao(TnEditor &p)
{
    return Pergunta(p, "TemAlteracao");
}
QString Base(const TnEditor &p)
{
    // The part of the class name after the common prefix is the tax:
    // "TKalvoDPConfigurarExcecaoISS" gives "ISS", hence the column BASEISS. This is what lets one
    // set of helpers serve all three editors.
    return S("BASE") + p.ClassName().mid(QStringLiteral("TKalvoDPConfigurarExcecao").size());
}

// The helpers give each test two views to compare: Gravadas reads the rows in the table, Grade
// reads the editor's dataset. Abrir loads an editor, Definir changes one cell through the dataset,
// and Gravar writes to the table behind the editor's back.
class DbConfigurarExcecaoTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        // Services 1 to 5 are in the register, but exception 7 stores nothing for 1 and 5, so
        // those two show an empty base.
        for (int s = 1; s <= 5; ++s)
            Nutildb::ExecutarSQLDireto(
                S("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, IRRF, "
                  "PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO) values (?, ?, 0, '0', '0', '0', '0', '0', '0', "
                  "'0')"),
                {s, S("Serviço %1").arg(s)});
        // The ISS table has columns the other two families lack, so it gets its own statement. The
        // IRRF and INSS tables have the same shape and share one, with the tax put into every %1.
        Nutildb::ExecutarSQLDireto(S("insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, "
                                     "CODIGOMUNIC, CODIGOIMPOSTO, VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, "
                                     "CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO) "
                                     "values (7, 'Sete', 'SC', 88, 1, 0, 2, '1', 0, 0)"));
        for (const char *sigla : {"IRRF", "INSS"})
            Nutildb::ExecutarSQLDireto(S("insert into EXCECAO%1 (CODIGOEXCECAO%1, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
                                         "DESCREXCECAO%1, ALIQ%1) values (7, 1, 0, 'Sete', 1)")
                                           .arg(S(sigla)));
        // Exception 7 of each family: service 2 ignored, 3 added, 4 added; 9 is a service no longer in the register.
        for (const char *sigla : {"ISS", "IRRF", "INSS"})
            for (const auto &[servico, base] : {std::pair{2, 0}, {3, 1}, {4, 1}, {9, -1}})
                Gravar(S(sigla), 7, servico, base);
    }
    void TearDown() override { KalvoDbAdminTest::TearDown(); }
    // The tax goes into the text because table and column names cannot be bound; the values are
    // bound. Tests pass a second connection to write as another user would.
    static void Gravar(const QString &sigla, int excecao, int servico, int base, TnDMConexao *con = nullptr)
    {
        Nutildb::ExecutarSQLDireto(S("insert into EXCECAO%1SERVICOESCRIT (CODIGOEXCECAO%1, CODIGOSERVICOESCRIT, "
                                     "BASE%1) values (?, ?, ?)")
                                       .arg(sigla),
                                   {excecao, servico, base}, con);
    }
    // Service -> stored base of exception 7.
    static QMap<int, int> Gravadas(const QString &sigla = S("ISS"))
    {
        // A QMap keeps its keys sorted, so a comparison does not depend on the order in which the
        // select returns rows.
        QMap<int, int> out;
        Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
            S("select CODIGOSERVICOESCRIT, BASE%1 from EXCECAO%1SERVICOESCRIT where CODIGOEXCECAO%1 = 7").arg(sigla));
        for (ds->First(); !ds->Eof(); ds->Next())
            out.insert(ds->Fields(0)->AsInteger(), ds->Fields(1)->AsInteger());
        return out;
    }
    std::unique_ptr<TnEditor> Abrir(const QString &sigla = S("ISS"), const char *codigo = "7")
    {
        // Null comes back when the class cannot be created, so callers assert on the pointer
        // before using it. A load that fails is reported, but the editor is still returned.
        std::unique_ptr<TnEditor> p(CriarDMNovoAs<TnEditor>(S("TKalvoDPConfigurarExcecao") + sigla));
        EXPECT_NE(p, nullptr);
        if (!p)
            return p;
        // The order matters: the editor is configured, then given its exception code, and only
        // then run, which fills the grid.
        p->Configurar();
        p->Param(S("pCodigoExcecao") + sigla).SetAsString(S(codigo));
        const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        return p;
    }
    // The grid as service -> base (empty base: absent).
    static QMap<int, QVariant> Grade(TnEditor &p)
    {
        // The walk leaves the cursor past the last row. A test that needs the current row
        // afterwards must move again with Ir.
        QMap<int, QVariant> out;
        TnClientDataSet &ds = p.nClientDataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            out.insert(ds.FieldByName(S("CODIGOSERVICOESCRIT"))->AsInteger(), ds.FieldByName(Base(p))->Value());
        return out;
    }
    static void Ir(TnEditor &p, int servico)
    {
        ASSERT_TRUE(p.nClientDataSet().Locate(S("CODIGOSERVICOESCRIT"), servico));
    }
    // An invalid QVariant empties the cell. On save an emptied base means that the stored row is
    // deleted, while a base of 0 is a stored value like any other.
    static void Definir(TnEditor &p, int servico, const QVariant &base)
    {
        Ir(p, servico);
        p.nClientDataSet().Edit();
        p.nClientDataSet().FieldByName(Base(p))->SetValue(base);
        p.nClientDataSet().Post();
    }
};

TEST_F(DbConfigurarExcecaoTest, GridListsEveryServiceWithItsStoredSettingInServiceOrder)
{
    auto p = Abrir();
    ASSERT_TRUE(p);
    // The grid joins the register with the stored rows: 1 and 5 come from the register alone, 9
    // from its stored row alone.
    const QMap<int, QVariant> esperado = {{1, QVariant()}, {2, 0}, {3, 1}, {4, 1}, {5, QVariant()}, {9, -1}};
    const QMap<int, QVariant> grade = Grade(*p);
    // The sets of services are compared first and fatally, so a missing row is not mistaken for an
    // empty base in the loop below.
    ASSERT_EQ(grade.keys(), esperado.keys());
    for (int s : esperado.keys())
        EXPECT_EQ(nValor::Comparar(grade.value(s), esperado.value(s)), 0) << s;
    TnClientDataSet &ds = p->nClientDataSet();
    ds.First();
    EXPECT_EQ(ds.FieldByName(S("DESCRSERVICOESCRIT"))->AsString(), S("Serviço 1"));
    EXPECT_TRUE(ds.FieldByName(S("CODIGOSERVICOESCRIT"))->ReadOnly());
    EXPECT_TRUE(ds.FieldByName(S("DESCRSERVICOESCRIT"))->ReadOnly());
    // Loading must not count as a change, or opening an editor and saving at once would have
    // something to write.
    EXPECT_FALSE(TemAlteracao(*p));
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST_F(DbConfigurarExcecaoTest, UnknownOrNonNumericExceptionCodeIsRefusedOnTheParameter)
{
    // Text that is not a number is refused as it is typed, as any code parameter refuses it.
    {
        std::unique_ptr<TnEditor> p(CriarDMNovoAs<TnEditor>(S("TKalvoDPConfigurarExcecaoIRRF")));
        ASSERT_TRUE(p);
        p->Configurar();
        try {
            p->Param(S("pCodigoExcecaoIRRF")).SetAsString(S("abc"));
            // Reached only when the assignment does not throw; the refusal has to come before the
            // process is ever run.
            ADD_FAILURE() << "abc taken as a code";
        } catch (const EnField &e) {
            EXPECT_EQ(e.FieldName(), S("pCodigoExcecaoIRRF"));
        }
    }
    // Both texts are numbers, so they pass the assignment and are refused at run time, because
    // only exception 7 exists. The result names the parameter and the grid stays empty.
    for (const char *codigo : {"8", "-3"}) {
        SCOPED_TRACE(codigo);
        std::unique_ptr<TnEditor> p(CriarDMNovoAs<TnEditor>(S("TKalvoDPConfigurarExcecaoIRRF")));
        ASSERT_TRUE(p);
        p->Configurar();
        p->Param(S("pCodigoExcecaoIRRF")).SetAsString(S(codigo));
        const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
        EXPECT_EQ(r.Status, TnStatusExecucao::Recusado);
        EXPECT_EQ(r.Campo, S("pCodigoExcecaoIRRF"));
        EXPECT_EQ(r.Mensagem, S("Código da Exceção IRRF inválido!"));
        EXPECT_TRUE(p->nClientDataSet().IsEmpty());
    }
}

TEST_F(DbConfigurarExcecaoTest, SaveDeletesUpdatesAndInsertsExactlyTheRowsChanged)
{
    auto p = Abrir();
    ASSERT_TRUE(p);
    // Together these edits ask for one insert, one update and one delete, and leave service 4
    // posted twice with its loaded value. The save has to compare with what was loaded, not with
    // which rows were posted.
    Definir(*p, 1, 1);          // empty -> Soma: insert
    Definir(*p, 2, -1);         // Ignora -> Diminui: update
    Definir(*p, 3, QVariant()); // Soma -> empty: delete
    Definir(*p, 4, 0);          // changed and changed back: nothing written
    Definir(*p, 4, 1);
    EXPECT_TRUE(TemAlteracao(*p));
    // Another user changes service 4 meanwhile: the grid did not change it, so it must not write it.
    Nutildb::ExecutarSQLDireto(S("update EXCECAOISSSERVICOESCRIT set BASEISS = -1 where CODIGOEXCECAOISS = 7 and "
                                 "CODIGOSERVICOESCRIT = 4"),
                               {}, &OpenSecondConnection());

    const TnResultadoExecucao r = p->Gravar({.Interativo = false});
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // From {2: 0, 3: 1, 4: 1, 9: -1}: 1 is inserted, 2 becomes -1, 3 goes, 4 keeps the other
    // user's -1 and 9 is not touched.
    EXPECT_EQ(Gravadas(), (QMap<int, int>{{1, 1}, {2, -1}, {4, -1}, {9, -1}}));
    EXPECT_EQ(p->GetMsgTreeLista()->Quantidade(tmSucesso), 1);
    // Reloaded from the database, unchanged.
    EXPECT_FALSE(TemAlteracao(*p));
    EXPECT_EQ(p->nClientDataSet().ChangeCount(), 0);
    // This -1 was never typed into the grid, so it can only come from reading the table again
    // after the save.
    EXPECT_EQ(Grade(*p).value(4).toInt(), -1);
    // The other families are untouched.
    EXPECT_EQ(Gravadas(S("IRRF")), (QMap<int, int>{{2, 0}, {3, 1}, {4, 1}, {9, -1}}));
}

TEST_F(DbConfigurarExcecaoTest, DatabaseErrorRollsBackTheWholeSaveAndReloads)
{
    auto p = Abrir(S("INSS"));
    ASSERT_TRUE(p);
    Definir(*p, 2, QVariant()); // delete (runs first)
    Definir(*p, 5, 1);          // insert: another user stores service 5 first
    // This must come after Abrir. The editor loaded service 5 without a row, so it will insert one
    // and collide with this one; had the row been there on loading, the save would be an update
    // and succeed.
    Gravar(S("INSS"), 7, 5, 0, &OpenSecondConnection());

    const TnResultadoExecucao r = p->Gravar({.Interativo = false});
    EXPECT_EQ(p->GetMsgTreeLista()->Quantidade(tmErro), 1);
    EXPECT_EQ(p->GetMsgTreeLista()->Quantidade(tmSucesso), 0);
    EXPECT_FALSE(r.Ok());
    // Service 2 still has its 0, so the delete that had already run was undone, and 5 keeps the
    // other user's 0.
    EXPECT_EQ(Gravadas(S("INSS")), (QMap<int, int>{{2, 0}, {3, 1}, {4, 1}, {5, 0}, {9, -1}}));
    EXPECT_FALSE(Con().InTransaction());
    // The emptied base of service 2 shows 0 again: after a failed save the grid holds the table's
    // values and not the user's edits.
    EXPECT_EQ(Grade(*p).value(2).toInt(), 0);
    EXPECT_EQ(p->nClientDataSet().ChangeCount(), 0);
}

TEST_F(DbConfigurarExcecaoTest, BulkMarksKeysAndClearingSetTheGridAsTheUserAsked)
{
    auto p = Abrir();
    ASSERT_TRUE(p);
    TnClientDataSet &ds = p->nClientDataSet();
    // The field reads whichever row is current, so this one pointer serves every case in the loop
    // below.
    TnField *base = ds.FieldByName(Base(*p));

    // Keys on the current row; keys the grid does not use leave it as it is.
    struct CasoTecla {
        int key;
        Qt::KeyboardModifiers mods;
        int servico;
        QVariant esperado;
    };
    // The cases run in order on one grid and build on each other: service 1 goes from empty to -1,
    // 0 and 1. The keys tried on service 2 must leave its loaded 0. Control with S must not act as
    // S alone does, so service 5 stays empty.
    const CasoTecla teclas[] = {
        {Qt::Key_D, Qt::NoModifier, 1, -1},
        {Qt::Key_I, Qt::ShiftModifier, 1, 0},
        {Qt::Key_S, Qt::NoModifier, 1, 1},
        {Qt::Key_F5, Qt::NoModifier, 2, 0},
        {Qt::Key_1, Qt::KeypadModifier, 2, 0},
        {Qt::Key_Minus, Qt::KeypadModifier, 2, 0},
        {Qt::Key_Delete, Qt::NoModifier, 2, 0},
        {Qt::Key_Delete, Qt::ControlModifier, 3, QVariant()},
        {Qt::Key_S, Qt::ControlModifier, 5, QVariant()},
    };
    for (const CasoTecla &t : teclas) {
        SCOPED_TRACE(testing::Message() << "key " << t.key << " service " << t.servico);
        Ir(*p, t.servico);
        Tecla(*p, t.key, t.mods);
        EXPECT_EQ(nValor::Comparar(base->Value(), t.esperado), 0);
    }
    // The Delete key alone, or a delete through the dataset, removes no row.
    const int linhas = ds.RecordCount();
    Ir(*p, 2);
    // A row stands for a service, not for a stored setting, so the dataset refuses to delete it. A
    // setting is removed by emptying its base.
    EXPECT_THROW(ds.Delete(), EnAbort);
    EXPECT_EQ(ds.RecordCount(), linhas);
    // Changed cells are the ones that differ from what was loaded.
    Ir(*p, 1);
    // Service 1 was loaded empty and now holds 1; service 2 went through four keys and still holds
    // its loaded 0.
    EXPECT_TRUE(Pergunta(*p, "BaseAlterada"));
    Ir(*p, 2);
    EXPECT_FALSE(Pergunta(*p, "BaseAlterada"));

    for (const auto &[valor, esperado] :
         {std::pair{0, QVariant(0)}, {1, QVariant(1)}, {-1, QVariant(-1)}, {-2, QVariant()}}) {
        SCOPED_TRACE(valor);
        MarcarTodas(*p, valor);
        // Checked before Grade is called, because that walk moves the cursor to the end.
        EXPECT_EQ(ds.RecNo(), 1); // back on the first row
        for (const QVariant &v : Grade(*p))
            EXPECT_EQ(nValor::Comparar(v, esperado), 0);
    }
    // After clearing everything a save deletes every stored row of the exception.
    EXPECT_TRUE(p->Gravar({.Interativo = false}).Ok());
    // The row of service 9 goes too, although that service is not in the register.
    EXPECT_TRUE(Gravadas().isEmpty());
    EXPECT_EQ(Gravadas(S("IRRF")).size(), 4);
}

TEST_F(DbConfigurarExcecaoTest, ClearingAnEmptyBaseLeavesTheChangedMarkAndCancelDropsEdits)
{
    auto p = Abrir();
    ASSERT_TRUE(p);
    Ir(*p, 1);
    // Service 1 is already empty, so clearing it changes nothing; on service 2 the same action
    // turns 0 into empty and counts as a change.
    Chamar(*p, "actLimparConfiguracoes");
    EXPECT_FALSE(TemAlteracao(*p));
    Ir(*p, 2);
    Chamar(*p, "actLimparConfiguracoes");
    EXPECT_TRUE(TemAlteracao(*p));
    EXPECT_TRUE(p->nClientDataSet().FieldByName(S("BASEISS"))->IsNull());

    EXPECT_TRUE(p->Cancelar({.Interativo = false}).Ok());
    EXPECT_FALSE(TemAlteracao(*p));
    EXPECT_EQ(Grade(*p).value(2).toInt(), 0);
    // A save with nothing pending still succeeds and leaves the four stored rows as they were.
    EXPECT_TRUE(p->Gravar({.Interativo = false}).Ok());
    EXPECT_EQ(Gravadas().size(), 4);
}

TEST_F(DbConfigurarExcecaoTest, SaveRefreshesOpenWindowsOfTheExceptionsServiceSettings)
{
    // The window is opened before the save and never reopened, so the -1 at the end can only reach
    // it through the refresh that the save triggers.
    std::unique_ptr<TnDMClientDataSet> janela(CriarDMNovoAs<TnDMClientDataSet>(S("TKalvoDMExcecaoIRRFServicoEscrit")));
    ASSERT_TRUE(janela);
    janela->nClientDataSetOpen();
    ASSERT_TRUE(janela->nClientDataSet()->Locate(S("CODIGOEXCECAOIRRF;CODIGOSERVICOESCRIT"), {7, 3}));
    EXPECT_EQ(janela->Campo(S("BASEIRRF"))->AsInteger(), 1);

    auto p = Abrir(S("IRRF"));
    ASSERT_TRUE(p);
    Definir(*p, 3, -1);
    ASSERT_TRUE(p->Gravar({.Interativo = false}).Ok());
    // The row is looked up again because a refresh need not leave the cursor where it was.
    ASSERT_TRUE(janela->nClientDataSet()->Locate(S("CODIGOEXCECAOIRRF;CODIGOSERVICOESCRIT"), {7, 3}));
    EXPECT_EQ(janela->Campo(S("BASEIRRF"))->AsInteger(), -1);
}

TEST_F(DbConfigurarExcecaoTest, EachEditorNamesItsOwnTableParameterAndPickList)
{
    struct Caso {
        const char *classe, *parametro, *base, *caption, *lista;
    };
    // The lists pin the order of the choices as well as their values: ISS starts with Diminui, the
    // other two with Soma.
    const Caso casos[] = {
        {"TKalvoDPConfigurarExcecaoISS", "pCodigoExcecaoISS", "BASEISS", "Configurar Exceções ISS",
         "Diminui=-1|Ignora=0|Soma=1"},
        {"TKalvoDPConfigurarExcecaoIRRF", "pCodigoExcecaoIRRF", "BASEIRRF", "Configurar Exceções IRRF",
         "Soma=1|Diminui=-1|Ignora=0"},
        {"TKalvoDPConfigurarExcecaoINSS", "pCodigoExcecaoINSS", "BASEINSS", "Configurar Exceções INSS",
         "Soma=1|Diminui=-1|Ignora=0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        std::unique_ptr<TnEditor> p(CriarDMNovoAs<TnEditor>(S(c.classe)));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->npqPowerParam().Caption(), S(c.caption));
        EXPECT_TRUE(p->Param(S(c.parametro)).Requerid());
        EXPECT_TRUE(p->ActionGravar());
        EXPECT_TRUE(p->ActionCancelar());
        const TnField *base = p->nClientDataSet().FieldByName(S(c.base));
        EXPECT_EQ(base->Definicao().NomesValores.join(u'|'), S(c.lista));
        // The first four letters, "BASE", are cut off: BASEISS gives the label "Base ISS".
        EXPECT_EQ(base->DisplayLabel(), S("Base ") + S(c.base).mid(4));
        EXPECT_EQ(p->nClientDataSet().FieldByName(S("CODIGOSERVICOESCRIT"))->DisplayLabel(), S("Serviço"));
    }
}

} // namespace
