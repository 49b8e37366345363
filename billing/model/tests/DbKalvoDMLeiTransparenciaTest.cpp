// Tax-transparency templates and IBPT rates on a database: template kinds, macro insertion, numbering, the
// period check of the rates and the browses.
#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// Checks the tax-transparency templates and the rates kept per service code and state, through
// their entities and browses on a database. Templates are sorted into plain text and text with
// macros, and a button appends macro tokens to the text being typed, with scripted answers
// standing in for the user's choice. Rates are posted case by case into one dataset, so later
// cases depend on the rows stored by earlier ones. Stored results are read back from the tables
// where the dataset alone would not prove them.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
// Takes the day first: D(30, 6) is 30 June 2024.
QDate D(int d, int m, int y = 2024)
{
    return QDate(y, m, d);
}

// Seeds nothing of its own, so each test adds the rows it needs. The expected counts and the first
// template number of 1 rely on the tables starting empty.
class DbLeiTransparenciaTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override { KalvoDbAdminTest::SetUp(); }
    // Writes straight to the table, so the test chooses the code and the text reaches the browse
    // exactly as given.
    static void Modelo(int codigo, const QString &texto)
    {
        Nutildb::ExecutarSQLDireto(S("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (?, ?)"),
                                   {codigo, texto});
    }
    // A new rate of the service code in the state for the period; not posted.
    static void NovaAliquota(TnDMClientDataSet &dm, int servico, const char *uf, const QDate &inicio, const QDate &fim)
    {
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOSERVICOIBPT"))->SetAsInteger(servico);
        dm.Campo(S("SIGLAESTADO"))->SetAsString(S(uf));
        dm.Campo(S("DATAINICIALALIQUOTA"))->SetAsDate(inicio);
        dm.Campo(S("DATAFINALALIQUOTA"))->SetAsDate(fim);
        // The cases vary code, state and period, so one value serves the four percentages. The
        // later edit to 0.65 therefore stands out from 13.45.
        for (const char *p : {"PERCENTFEDERALALIQUOTA", "PERCENTEXPORTIMPORTALIQUOTA", "PERCENTESTADUALALIQUOTA",
                              "PERCENTMUNICIPALALIQUOTA"})
            dm.Campo(S(p))->SetAsDecimal(Decimal::Parse(u"13.45"));
        dm.Campo(S("FONTEALIQUOTA"))->SetAsString(S("IBPT"));
    }
};

TEST_F(DbLeiTransparenciaTest, TemplateKindTellsPlainTextFromTextWithMacros)
{
    // Kind 1 is plain text and kind 0 is text with macros. A single square bracket of either sort
    // is enough for kind 0, even without its partner.
    struct Caso {
        const char *texto;
        int tipo;
    };
    const Caso casos[] = {
        {"Tributos aproximados conforme a lei", 1},
        {"Val Aprox. Tributos R$ [ValorFederal] Fonte: [Fonte]", 0},
        {"Só um ] no meio", 0},
        {"Só um [ no meio", 0},
        {"50% dos tributos_federais", 1}, // LIKE's own wildcards in the text are plain characters
        {"Atenção! sem macros", 1},       // nor is the escape character
        {"![", 0},
    };
    // Each template's code is its position in the table of cases, counted from 1. The second loop
    // counts the same way, so both must walk the cases in the same order.
    int codigo = 0;
    for (const Caso &c : casos)
        Modelo(++codigo, S(c.texto));

    auto dc = Abrir("TKalvoDCLeiTransparenciaTipo");
    ASSERT_TRUE(dc);
    // After the insert loop the counter equals the number of cases, 7.
    ASSERT_EQ(dc->nClientDataSet()->RecordCount(), codigo);
    // The kind is fetched with the row but hidden from the user.
    EXPECT_FALSE(dc->Campo(S("TIPO"))->Visible());
    codigo = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        ++codigo;
        // Found by code, so the order in which the browse returns its rows does not matter.
        ASSERT_TRUE(dc->nClientDataSet()->Locate(S("CODIGOLEITRANSP"), codigo));
        EXPECT_EQ(dc->Campo(S("TIPO"))->AsInteger(), c.tipo);
    }

    // The plain browse lists every template, without the kind.
    auto todos = Abrir("TKalvoDCLeiTransparencia");
    ASSERT_TRUE(todos);
    EXPECT_EQ(todos->nClientDataSet()->RecordCount(), codigo);
    EXPECT_EQ(todos->nClientDataSet()->FindField(S("TIPO")), nullptr);
}

// Goes through the button in order: no template, a new one, a stored one, a cancelled choice and a
// text that is too long. The answer is scripted before each press because the dialog is answered
// during the call.
TEST_F(DbLeiTransparenciaTest, MacroButtonAppendsTheChosenTokenToTheTextBeingTyped)
{
    auto dm = Abrir("TKalvoDMLeiTransparencia");
    ASSERT_TRUE(dm);

    // No template and none being made: nothing is offered.
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "nClientDataSetDESCRLEITRANSPDefIntButtonClick"));
    EXPECT_TRUE(Dialogs().Chamadas().isEmpty());

    dm->nClientDataSet()->Append();
    dm->Campo(S("DESCRLEITRANSP"))->SetAsString(S("Tributos "));
    Dialogs().ResponderLista(S("UF [SiglaEstado]"));
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "nClientDataSetDESCRLEITRANSPDefIntButtonClick"));
    // Of the chosen option only the bracketed token enters the text; the caption "UF" stays out.
    // It lands at the end, after the space already typed.
    EXPECT_EQ(dm->Campo(S("DESCRLEITRANSP"))->AsString(), S("Tributos [SiglaEstado]"));
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Dicionários"));
    // A copy is sorted and compared with the list as offered, which proves the options are
    // presented in sorted order.
    QStringList ordenadas = Dialogs().Chamadas().last().opcoes;
    EXPECT_EQ(ordenadas.size(), 11);
    EXPECT_TRUE(ordenadas.contains(S("Valor R$ Exp/Imp [ValorExpImp]")));
    std::sort(ordenadas.begin(), ordenadas.end());
    EXPECT_EQ(Dialogs().Chamadas().last().opcoes, ordenadas);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(dm->Campo(S("CODIGOLEITRANSP"))->AsInteger(), 1);

    // On a stored template the button puts the row in edit; a cancelled list changes nothing.
    Dialogs().ResponderLista(TnScriptedDialogs::Cancelar);
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "nClientDataSetDESCRLEITRANSPDefIntButtonClick"));
    // The row goes into edit only once a token has been chosen, so a cancelled list leaves nothing
    // to post or cancel.
    EXPECT_EQ(dm->nClientDataSet()->State(), dsBrowse);
    Dialogs().ResponderLista(S("Valor R$ Federal [ValorFederal]"));
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "nClientDataSetDESCRLEITRANSPDefIntButtonClick"));
    EXPECT_EQ(dm->nClientDataSet()->State(), dsEdit);
    dm->nClientDataSet()->Post();
    // The second token follows the first directly; the button inserts no space between them.
    EXPECT_EQ(
        nDMSQLDataSet::PegarValorCampo(S("LEITRANSPARENCIA"), S("DESCRLEITRANSP"), S("CODIGOLEITRANSP = 1")).toString(),
        S("Tributos [SiglaEstado][ValorFederal]"));

    // A token that does not fit the text is refused, the text stays.
    dm->nClientDataSet()->Edit();
    // 295 characters plus the 7 of "[Chave]" make 302, more than the field takes.
    dm->Campo(S("DESCRLEITRANSP"))->SetAsString(QString(295, u'x'));
    Dialogs().ResponderLista(S("Chave [Chave]"));
    EXPECT_THROW(dm->ExecutarManipulador(S("nClientDataSetDESCRLEITRANSPDefIntButtonClick")), EnField);
    // The full comparison also rules out a token cut to fit.
    EXPECT_EQ(dm->Campo(S("DESCRLEITRANSP"))->AsString(), QString(295, u'x'));
    dm->nClientDataSet()->Cancel();
}

// Two rates clash when service code, state, start and end are all equal; sharing days is not
// enough.
TEST_F(DbLeiTransparenciaTest, RatesAreNumberedPerServiceAndStateAndRefuseAnIdenticalPeriod)
{
    Nutildb::ExecutarSQLDireto(S("insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) "
                                 "values (101, 'Contabilidade', 1)"));
    auto dm = Abrir("TKalvoDMLEITRANSPSERVICOALIQUOTA");
    ASSERT_TRUE(dm);
    struct Caso {
        const char *nome;
        int servico;
        const char *uf;
        QDate inicio, fim;
        bool aceita;
        int seq; // the number taken when accepted
    };
    // Numbers run separately within each pair of code and state, and a refused row uses none up:
    // after the refusal the overlapping period takes 2, not 3. Another state or another code
    // starts again at 1.
    const Caso casos[] = {
        {"first", 101, "SC", D(1, 1), D(30, 6), true, 1},
        {"same period", 101, "SC", D(1, 1), D(30, 6), false, 0},
        {"overlapping period", 101, "SC", D(1, 3), D(31, 12), true, 2},
        {"same start, other end", 101, "SC", D(1, 1), D(31, 12), true, 3},
        {"same period in another state", 101, "PR", D(1, 1), D(30, 6), true, 1},
        {"same period of another code", 102, "SC", D(1, 1), D(30, 6), true, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        NovaAliquota(*dm, c.servico, c.uf, c.inicio, c.fim);
        if (c.aceita) {
            ASSERT_NO_THROW(dm->nClientDataSet()->Post());
            EXPECT_EQ(dm->Campo(S("SEQALIQUOTA"))->AsInteger(), c.seq);
        } else {
            try {
                dm->nClientDataSet()->Post();
                ADD_FAILURE() << "accepted";
            } catch (const EnField &) {
                // A refusal tied to a field is told apart from the general one expected here,
                // because the clash concerns the period as a whole.
                ADD_FAILURE() << "refused as a field rule";
            } catch (const EnException &e) {
                EXPECT_EQ(e.Message(), S("Já existe um índice cadastrado para o mesmo estado e período!"));
            }
            // The refused row stays in insert with what was typed, so it must be cancelled before
            // the next case appends.
            EXPECT_EQ(dm->nClientDataSet()->State(), dsInsert);
            dm->nClientDataSet()->Cancel();
        }
    }
    // Five of the six cases were accepted.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("LEITRANSPSERVICOALIQUOTA"), QString(), QString()), 5);

    // Editing only the rates is not checked; moving a row onto another's period is.
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOSERVICOIBPT;SIGLAESTADO;SEQALIQUOTA"), {101, S("SC"), 1}));
    dm->nClientDataSet()->Edit();
    dm->Campo(S("PERCENTFEDERALALIQUOTA"))->SetAsDecimal(Decimal::Parse(u"0.65"));
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
    dm->nClientDataSet()->Edit();
    // Moves rate 1 of SC onto 1 March to 31 December, the exact period that rate 2 of the same
    // code and state already holds.
    dm->Campo(S("DATAINICIALALIQUOTA"))->SetAsDate(D(1, 3));
    dm->Campo(S("DATAFINALALIQUOTA"))->SetAsDate(D(31, 12));
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnException);
    dm->nClientDataSet()->Cancel();
    // Read from the table: the earlier edit was stored, and the refused one did not disturb it.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("LEITRANSPSERVICOALIQUOTA"), S("PERCENTFEDERALALIQUOTA"),
                                             S("CODIGOSERVICOIBPT = 101 and SIGLAESTADO = 'SC' and SEQALIQUOTA = 1"))
                  .value<Decimal>(),
              Decimal::Parse(u"0.65"));

    // The browse shows them in key order.
    auto dc = Abrir("TKalvoDCLEITRANSPSERVICOALIQUOTA");
    ASSERT_TRUE(dc);
    ASSERT_EQ(dc->nClientDataSet()->RecordCount(), 5);
    dc->nClientDataSet()->First();
    // The PR rate was posted after the SC ones, yet comes first because the state is part of the
    // key order within code 101.
    EXPECT_EQ(dc->Campo(S("SIGLAESTADO"))->AsString(), S("PR"));
    EXPECT_EQ(dc->Campo(S("FONTEALIQUOTA"))->AsString(), S("IBPT"));
}

// Checks how the service form is joined to its rates, then that a service can be stored without
// having a rate.
TEST_F(DbLeiTransparenciaTest, ServiceCodeFormShowsItsRatesPage)
{
    auto dm = Abrir("TKalvoDMLEITRANSPSERVICO");
    ASSERT_TRUE(dm);
    const TnFormModel &form = dm->ConstruirForm();
    ASSERT_EQ(form.Detalhes().size(), 1);
    // The page refers to its class through the registry, so the lookup also proves that the class
    // is registered.
    EXPECT_EQ(nFindClass(form.Detalhes()[0].classe)->name, S("TKalvoDMLEITRANSPSERVICOALIQUOTA"));
    // The one field that links a rate to its service. The comparison is case-sensitive, so the
    // spelling counts.
    EXPECT_EQ(form.Detalhes()[0].chaves, QStringList{S("CodigoServicoIbpt")});

    dm->nClientDataSet()->Append();
    dm->Campo(S("CODIGOSERVICOIBPT"))->SetAsInteger(7);
    dm->Campo(S("DESCRSERVICOIBPT"))->SetAsString(S("Assessoria"));
    dm->Campo(S("TIPOSERVICOIBPT"))->SetAsInteger(1);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("LEITRANSPSERVICO"), S("DESCRSERVICOIBPT"), S("CODIGOSERVICOIBPT = 7"))
                  .toString(),
              S("Assessoria"));
}

} // namespace
