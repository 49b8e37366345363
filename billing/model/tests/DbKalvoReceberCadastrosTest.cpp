// Integrator identifiers, contract documents, accounting links, client segments and commercial contacts on a database,
// and their actions.
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Registry.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/AcoesTeste.h"
#include "tests/support/DbAdminTest.h"

#include <gtest/gtest.h>

namespace
{

// Takes day, month and year in the order Brazilian dates are written and hands them to QDate as
// year, month, day, so D(1, 6, 2021) is 1 June 2021.
QDate D(int d, int m, int y)
{
    return QDate(y, m, d);
}
// Decodes literals as UTF-8, so accented texts such as "Não" compare equal to what the classes
// show whatever the local encoding.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Opens entities and browses by registered class name and checks them two ways: through the data
// set, with Linhas and Campos, and straight in the tables, with the static SQL helpers.
class DbReceberCadastrosTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override { KalvoDbAdminTest::SetUp(); }
    // Undoes the process-wide state before the base class tears down the rest. The settings and
    // the global data model outlive a test, so a directory or value left here would be seen by the
    // next one.
    void TearDown() override
    {
        TnSettings::Instance().SetConfigDirForTests(QString());
        nDMDBXDataModel().Clear();
        KalvoDbAdminTest::TearDown();
    }
    // Hides the base Abrir to add the optional form. ConstruirForm runs only when the base
    // returned a module; a null result is passed on for the caller to assert.
    std::unique_ptr<TnDMClientDataSet> Abrir(const char *classe, bool form = false)
    {
        std::unique_ptr<TnDMClientDataSet> dm = KalvoDbAdminTest::Abrir(classe);
        if (dm && form)
            dm->ConstruirForm();
        return dm;
    }
    // Gives one string per record in data set order, with trimmed fields joined by a bar, such as
    // "1|A|4|9". It leaves the cursor past the last record, so a caller that needs a current
    // record must position it again.
    static QStringList Linhas(TnDMClientDataSet &dm)
    {
        QStringList out;
        TnClientDataSet *ds = dm.nClientDataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList l;
            for (int i = 0; i < ds->FieldCount(); ++i)
                l << ds->Fields(i)->AsString().trimmed();
            out << l.join(u'|');
        }
        return out;
    }
    // Upper-cases the names so that only the set and order of the fields matter. Hidden fields are
    // listed too, and no record is needed.
    static QStringList Campos(TnDMClientDataSet &dm)
    {
        QStringList out;
        for (int i = 0; i < dm.nClientDataSet()->FieldCount(); ++i)
            out << dm.nClientDataSet()->Fields(i)->FieldName().toUpper();
        return out;
    }
};

TEST_F(DbReceberCadastrosTest, IntegratorIdentifiersKeepTheIntegratorsColumnsAndNeedTheLotTotal)
{
    // Seeded by SQL so that the entity edits a row it did not create; IDCERTIFICADO is left alone
    // from here on.
    Nutildb::ExecutarSQLDireto(
        S("insert into ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID, IDCERTIFICADO) values (1, 55, 'cert-abc')"));
    auto escr = Abrir("TKalvoDMESCRITORIOAPITERCEIROS");
    TnClientDataSet *ds = escr->nClientDataSet();
    ds->First();
    ds->Edit();
    escr->Campo(S("ID"))->SetAsInteger(56);
    escr->Campo(S("CODIGOESCRIT"))->SetAsInteger(2); // the key may be corrected
    ds->Post();
    // Looked up by the corrected key: ID must be the new 56, while the certificate that the edit
    // never touched must still be there.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("ESCRITORIOAPITERCEIROS"), S("ID, IDCERTIFICADO"), S("CODIGOESCRIT = 2"))
                  .toList(),
              (QVariantList{56, S("cert-abc")}));
    // Nothing may remain under the old key, otherwise the edit would have added a second row
    // instead of moving the first.
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("ESCRITORIOAPITERCEIROS"), S("CODIGOESCRIT = 1")));

    auto lote = Abrir("TKalvoDMLOTERPSAPITERCEIROS");
    // Fills a record but does not post it, so the caller can expect either a failure or a success
    // from Post. IDTOTAL is the one field that differs between the two calls.
    auto novo = [&](bool comTotal) {
        lote->nClientDataSet()->Append();
        lote->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        lote->Campo(S("NUMEROLOTERPS"))->SetAsInteger(7);
        lote->Campo(S("SERIENS"))->SetAsString(S("A"));
        lote->Campo(S("NUMERONS"))->SetAsInteger(15);
        lote->Campo(S("ID"))->SetAsInteger(900);
        if (comTotal)
            lote->Campo(S("IDTOTAL"))->SetAsInteger(901);
    };
    novo(false);
    EXPECT_THROW(lote->nClientDataSet()->Post(), EnException);
    // The refused record is still pending after the exception; Cancel drops it so the next Append
    // starts a new one.
    lote->nClientDataSet()->Cancel();
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("LOTERPSAPITERCEIROS"), QString(), QString()), 0);
    novo(true);
    lote->nClientDataSet()->Post();
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("LOTERPSAPITERCEIROS"), S("IDTOTAL"), S("NUMERONS = 15")).toInt(), 901);

    // The browses list the identifiers, not what only the integrator clients use.
    struct Caso {
        const char *classe;
        QStringList campos;
    };
    // The lists are compared in order. IDCERTIFICADO and IDTOTAL, which the entities above store,
    // must not appear in their browses.
    const Caso casos[] = {
        {"TKalvoDCESCRITORIOAPITERCEIROS", {S("CODIGOESCRIT"), S("ID")}},
        {"TKalvoDCCLIENTEAPITERCEIROS", {S("CODIGOCLIENTE"), S("ID")}},
        {"TKalvoDCLOTERPSAPITERCEIROS", {S("CODIGOESCRIT"), S("NUMEROLOTERPS"), S("SERIENS"), S("NUMERONS"), S("ID")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        auto dc = Abrir(c.classe);
        // Asserted before use because the lines below dereference the module; a class that cannot
        // be opened ends the test here, with its name in the trace.
        ASSERT_TRUE(dc);
        EXPECT_EQ(dc->TipoObjeto(), 2);
        EXPECT_EQ(Campos(*dc), c.campos);
    }
    auto dcLote = Abrir("TKalvoDCLOTERPSAPITERCEIROS");
    // The row posted above with ID 900 and IDTOTAL 901 shows only the 900.
    EXPECT_EQ(Linhas(*dcLote), QStringList{S("1|7|A|15|900")});
    // The office is part of the field list checked above, yet it is not displayed: being present
    // and being visible are separate properties.
    EXPECT_FALSE(dcLote->Campo(S("CODIGOESCRIT"))->Visible());
}

TEST_F(DbReceberCadastrosTest, ContractDocumentsAreNumberedPerContractAndTheBrowseLeavesTheContentOut)
{
    // Holds a zero byte and a byte that is not valid UTF-8, so content handled as text would be
    // cut or altered on the way.
    static constexpr char pdf[] = "%PDF-1.4\x00\x01\xff binário";
    // The size is passed explicitly, less the closing terminator; measured as a C string, the
    // content would end after the 8 characters of "%PDF-1.4".
    const QByteArray conteudo(pdf, sizeof pdf - 1);
    auto dm = Abrir("TKalvoDMServicoContratoDoc");
    // Posts the document itself and never sets SEQDOC, so the numbers checked later have to come
    // from the entity.
    auto novo = [&](int escrit, int cliente, const char *nome, const QByteArray &bytes) {
        dm->nClientDataSet()->Append();
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(escrit);
        dm->Campo(S("CODIGOCLIENTE"))->SetAsInteger(cliente);
        dm->Campo(S("NOMEARQUIVOBLOB"))->SetAsString(S(nome));
        // Tests for null, not for empty: a default-constructed QByteArray leaves FOTOGRANDE unset,
        // which is how the refused case below is made.
        if (!bytes.isNull())
            dm->Campo(S("FOTOGRANDE"))->SetValue(bytes);
        dm->nClientDataSet()->Post();
    };
    novo(1, 100, "contrato.pdf", conteudo);
    novo(1, 100, "aditivo.pdf", QByteArray("aditivo"));
    novo(1, 200, "outro.pdf", QByteArray("x"));
    EXPECT_THROW(novo(1, 100, "vazio.pdf", QByteArray()), EnException); // the content is required
    // The exception came out of Post inside novo, so the record without content is still pending
    // and has to be discarded.
    dm->nClientDataSet()->Cancel();

    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S("select CODIGOCLIENTE, SEQDOC, NOMEARQUIVOBLOB, FOTOGRANDE from "
                                                 "SERVICOCONTRATODOC order by CODIGOCLIENTE, SEQDOC"));
    QStringList chaves;
    for (r->First(); !r->Eof(); r->Next())
        chaves << r->Fields(0)->AsString() + u'/' + r->Fields(1)->AsString() + u' ' + r->Fields(2)->AsString();
    // Client 100 gets 1 and 2, and client 200 starts again at 1 although its document was the
    // third one posted: the count runs per contract, not over the table.
    EXPECT_EQ(chaves, (QStringList{S("100/1 contrato.pdf"), S("100/2 aditivo.pdf"), S("200/1 outro.pdf")}));
    // The loop above ended past the last row, so the cursor returns to contrato.pdf before its
    // bytes are compared.
    r->First();
    EXPECT_EQ(r->Fields(3)->Value().toByteArray(), conteudo);

    auto dc = Abrir("TKalvoDCServicoContratoDoc");
    // FOTOGRANDE is absent, so listing documents does not load their content.
    EXPECT_EQ(Campos(*dc), (QStringList{S("CODIGOESCRIT"), S("CODIGOCLIENTE"), S("SEQDOC"), S("NOMEARQUIVOBLOB")}));
    EXPECT_EQ(Linhas(*dc).size(), 3);
}

TEST_F(DbReceberCadastrosTest, AccountingLinksListTheirColumnsAndRowsInKeyOrder)
{
    // Inserted against the key order (B/5, A/5, A/4), so the sorted list expected below cannot
    // come from insertion order.
    for (const auto &[serie, nota, chave] : {std::tuple{"B", 5, 3}, std::tuple{"A", 5, 2}, std::tuple{"A", 4, 9}})
        Nutildb::ExecutarSQLDireto(S("insert into SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, FPRCHAVELCTOCTB) "
                                     "values (1, ?, ?, ?)"),
                                   {S(serie), nota, chave});
    auto nota = Abrir("TKalvoDMSERVICONOTACTB");
    EXPECT_EQ(Campos(*nota), (QStringList{S("CODIGOESCRIT"), S("SERIENS"), S("NUMERONS"), S("FPRCHAVELCTOCTB")}));
    // Sorted by series and then by number: A/4, A/5, B/5. The last column, 9, 2, 3, plays no part
    // in the order.
    EXPECT_EQ(Linhas(*nota), (QStringList{S("1|A|4|9"), S("1|A|5|2"), S("1|B|5|3")}));

    auto cr = Abrir("TKalvoDMCONTARECEBERCTB");
    cr->nClientDataSet()->Append();
    cr->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    cr->Campo(S("NUMERODCTOCR"))->SetAsString(S("A15"));
    cr->Campo(S("FPRCHAVELCTOCTB"))->SetAsInteger(4);
    cr->nClientDataSet()->Post();
    EXPECT_TRUE(
        nDMSQLDataSet::PegarTemRegistro(S("CONTARECEBERCTB"), S("NUMERODCTOCR = 'A15' and FPRCHAVELCTOCTB = 4")));
}

TEST_F(DbReceberCadastrosTest, RetroactiveSegmentAsksAndTheAnswerDecides)
{
    // Client 100 starts with segments from January 2020 and January 2022; the cases below fall
    // between, after or outside them.
    Nutildb::ExecutarSQLDireto(S("insert into PESSOAFINCLIENTESEGMENTO (CODIGOPESSOAFIN, DATAINICIOSEGMENTO, "
                                 "CODIGOSEGMENTO) values (100, ?, 1)"),
                               {D(1, 1, 2020)});
    Nutildb::ExecutarSQLDireto(S("insert into PESSOAFINCLIENTESEGMENTO (CODIGOPESSOAFIN, DATAINICIOSEGMENTO, "
                                 "CODIGOSEGMENTO) values (100, ?, 2)"),
                               {D(1, 1, 2022)});
    const QString pergunta = S("Este lançamento é retroativo, sendo que existem registros de segmentação com data "
                               "posterior a informada, deseja prosseguir?");
    auto dm = Abrir("TKalvoDMPessoaFinClienteSegmento", true);
    // Counts the whole table, all clients together, so a row written under a wrong client would
    // show as well.
    auto segmentos = [] {
        return nDMSQLDataSet::PegarQtdRegistro(S("PESSOAFINCLIENTESEGMENTO"), QString(), QString());
    };
    struct Caso {
        int cliente;
        QDate inicio;
        const char *resposta; // empty: nothing is asked
        bool gravado;
    };
    // For 1 June 2021 the stored segment of 2022 is later, so the question appears; 1 January 2023
    // is later than all of client 100's rows, so it does not. The same date can be used twice
    // because the first attempt, answered "Não", stores nothing.
    const Caso casos[] = {
        {100, D(1, 6, 2021), "Não", false},
        {100, D(1, 6, 2021), "Sim", true},
        {100, D(1, 1, 2023), "", true},
        {200, D(1, 1, 2019), "", true}, // another client's segments do not count
    };
    // Starts at the 2 seeded rows and grows by one for each accepted case, reaching 5 after the
    // loop.
    int esperados = segmentos();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.cliente << " " << c.inicio.toString(Qt::ISODate).toStdString() << " "
                                        << c.resposta);
        // Dialog texts accumulate over the test, so each case compares with the count taken just
        // before it.
        const int mostrados = int(Dialogs().Textos().size());
        // The answer has to be registered before the post, as the question comes up while the
        // record is being saved.
        if (*c.resposta)
            Dialogs().Responder(S(c.resposta));
        dm->nClientDataSet()->Append();
        dm->Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(c.cliente);
        dm->Campo(S("DATAINICIOSEGMENTO"))->SetAsDate(c.inicio);
        dm->Campo(S("CODIGOSEGMENTO"))->SetAsInteger(3);
        if (c.gravado) {
            dm->nClientDataSet()->Post();
            ++esperados;
        } else {
            // Refusing ends the post with EnAbort, the exception that carries no error for the
            // user; the pending record is then cancelled.
            EXPECT_THROW(dm->nClientDataSet()->Post(), EnAbort);
            dm->nClientDataSet()->Cancel();
        }
        EXPECT_EQ(segmentos(), esperados);
        // Fatal on purpose: the next check reads the last text, which must be the one this case
        // produced.
        ASSERT_EQ(int(Dialogs().Textos().size()), mostrados + (*c.resposta ? 1 : 0));
        if (*c.resposta) {
            EXPECT_EQ(Dialogs().Textos().last(), pergunta);
        }
    }

    // Editing an old segment asks nothing.
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOPESSOAFIN;DATAINICIOSEGMENTO"), {100, D(1, 1, 2020)}));
    const int mostrados = int(Dialogs().Textos().size());
    dm->nClientDataSet()->Edit();
    dm->Campo(S("OBSERVACAOSEGMENTO"))->SetAsString(S("revisto"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(int(Dialogs().Textos().size()), mostrados);

    // A client not stored yet has no segments.
    dm->nClientDataSet()->Append();
    dm->Campo(S("DATAINICIOSEGMENTO"))->SetAsDate(D(1, 1, 2024));
    dm->Campo(S("CODIGOSEGMENTO"))->SetAsInteger(3);
    // Tells three outcomes apart: saved, aborted without a message, or refused with one. Handlers
    // are tried in order, so EnAbort comes first to keep a silent abort from being taken for the
    // expected error.
    try {
        dm->nClientDataSet()->Post();
        ADD_FAILURE() << "accepted";
    } catch (const EnAbort &) {
        ADD_FAILURE() << "silent";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(),
                  S("É necessário inserir o cadastro de Cliente antes de realizar a segmentação, verifique!"));
    }
    dm->nClientDataSet()->Cancel();
    EXPECT_EQ(segmentos(), esperados);

    auto dc = Abrir("TKalvoDCPessoaFinClienteSegmento");
    EXPECT_EQ(Campos(*dc), (QStringList{S("CODIGOPESSOAFIN"), S("DATAINICIOSEGMENTO"), S("CODIGOSEGMENTO")}));
    // The browse covers every client, so its size must match the 5 rows of the whole table.
    EXPECT_EQ(Linhas(*dc).size(), esperados);
}

TEST_F(DbReceberCadastrosTest, CommercialContactsAreReadThroughAConnectionOfTheirOwnFromTheSettings)
{
    // Code 2 is inserted before code 1, so the order expected from the browse is not that of
    // insertion.
    Nutildb::ExecutarSQLDireto(
        S("insert into CONTATOCOMERCIAL (CODIGOCONTATOCOM, NOMECONTATOCOM) values (2, 'Beatriz')"));
    Nutildb::ExecutarSQLDireto(
        S("insert into CONTATOCOMERCIAL (CODIGOCONTATOCOM, NOMECONTATOCOM) values (1, 'Artur')"));
    // Writes the parameters of the test database into settings kept in the test's temporary
    // directory. The browse connects from these settings, so it must reach the same database to
    // see the rows above.
    TnSettings &s = TnSettings::Instance();
    s.SetConfigDirForTests(TempPath());
    const TnDMConexao::Params p = TestParams();
    if (p.kind == TnTipoCon::SQLite) {
        s.SetValue(S("database/driver"), S("sqlite"));
        s.SetValue(S("database/file"), p.file);
    } else {
        s.SetValue(S("database/driver"), S("postgresql"));
        s.SetValue(S("database/host"), p.host);
        s.SetValue(S("database/port"), p.port);
        s.SetValue(S("database/name"), p.database);
        s.SetValue(S("database/user"), p.user);
        s.SetValue(S("database/schema"), p.schema);
        // The password goes through SetSecret, apart from the plain values.
        s.SetSecret(S("database/password"), p.password);
    }
    {
        // The enclosing block destroys this browse before the driver is changed; an instance still
        // alive would make the last check of the test fail.
        auto dc = Abrir("TnCatDCContatoComercial");
        ASSERT_TRUE(dc);
        // Compares addresses: the browse must hold a connection object other than the fixture's,
        // and that one must be open.
        EXPECT_NE(&dc->Conexao(), &Con());
        EXPECT_TRUE(dc->Conexao().IsOpen());
        EXPECT_EQ(Linhas(*dc), (QStringList{S("1|Artur"), S("2|Beatriz")}));
        EXPECT_EQ(dc->Campo(S("NOMECONTATOCOM"))->DisplayLabel(), S("Nome "));
    }

    // Settings that name no database: the browse is not made.
    s.SetValue(S("database/driver"), S("desconhecido"));
    // An unknown driver makes creation itself throw, and the next line checks that the failed
    // attempt left no registered instance.
    EXPECT_THROW(CriarDMNovo(S("TnCatDCContatoComercial")), EnException);
    EXPECT_TRUE(nInstancias(S("TnCatDCContatoComercial")).isEmpty());
}

// Uses plain TEST because actions come from the class registry alone and need no database fixture.
TEST(ReceberCadastrosAcoes, ClassesMakeOneActionForHost7WithoutMenuEntry)
{
    struct Caso {
        const char *classe, *categoria, *caption;
        int index;
        bool controlaDireito;
    };
    // An index of -1 and an empty category are expected values here, checked like the others. Only
    // the segment entity has rights control.
    const Caso casos[] = {
        {"TKalvoDMESCRITORIOAPITERCEIROS", "01 Cadastros", "Ids de Escritório - API de Terceiros", 0, false},
        {"TKalvoDCESCRITORIOAPITERCEIROS", "03 Consultas", "Ids de Escritório - API de Terceiros", 0, false},
        {"TKalvoDMCLIENTEAPITERCEIROS", "01 Cadastros", "Ids de Clientes - API de Terceiros", 0, false},
        {"TKalvoDCCLIENTEAPITERCEIROS", "03 Consultas", "Ids de Clientes - API de Terceiros", 0, false},
        {"TKalvoDMLOTERPSAPITERCEIROS", "01 Cadastros", "RPSs de Lotes Emitidos Via API de Terceiros", 0, false},
        {"TKalvoDCLOTERPSAPITERCEIROS", "03 Consultas", "RPSs de Lotes Emitidos Via API de Terceiros", 0, false},
        {"TKalvoDMServicoContratoDoc", "01 Cadastros\\20 Clientes", "Documentos Diversos", 35, false},
        {"TKalvoDCServicoContratoDoc", "01 Cadastros\\20 Clientes / Consultas", "Documentos Diversos", 5, false},
        {"TKalvoDMCONTARECEBERCTB", "02 Movimentos\\", "Prévia Lançamento Contábil", -1, false},
        {"TKalvoDMSERVICONOTACTB", "02 Movimentos\\", "Prévia Lançamento Contábil", -1, false},
        {"TKalvoDMPessoaFinClienteSegmento", "01 Cadastros", "Segmentação de Clientes", 100, true},
        {"TKalvoDCPessoaFinClienteSegmento", "01 Cadastros\\00 Consultas", "Segmentação de Clientes", 1, false},
        {"TnCatDCContatoComercial", "", "Contato Comercial", -1, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        TnActionList lista;
        // Stops at the first class whose check fails fatally. The literal false is the menu flag,
        // the same for every case, so it is not a column of the table.
        ASSERT_NO_FATAL_FAILURE(
            VerificarAcaoDoHost({c.classe, c.categoria, c.caption, c.index, false, c.controlaDireito}, lista));
    }
    // The lot entity names its browse in another spelling, which the registry resolves.
    EXPECT_EQ(nFindClass(S("TKalvoDCLoteRpsApiTerceiros")), nFindClass(S("TKalvoDCLOTERPSAPITERCEIROS")));
}

} // namespace
