// Selection: typed parameters, copy and restore, the dialog's life, the published global values, the host's object.
#include "framework/modules/Selecao.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/core/ModuleContext.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace
{

// Drives the selection dialog without a user: the fixture installs a handler that hands every
// opened form to a scripted Roteiro, whose steps fill the fields and ask to close. A confirmed
// closing has to pass FormCloseQuery before the parameters are written, the global values
// published and the subclass's counters moved; a refused one leaves the form open for the next
// step. Other tests work on the parameters alone or on the selection object made for the current
// host. The handler, the global values, the host module and the current selection belong to the
// process, so the fixture resets them around each test.
const QString Modulo = QStringLiteral("SelecaoTeste");

// A host's selection as the hosts write them: office and period shown, further date pairs kept.
class TSelecaoTeste : public TnDMSelecao
{
  public:
    // The order of creation matters. It gives the field positions in the dialog: 0 is the office,
    // 1 the start and 2 the end of the period, which FormCloseQuery and the texts given to
    // preencher rely on.
    TSelecaoTeste()
    {
        TnParams &p = GetParams();
        p.CreateParam(TnFieldType::Integer, L("CodigoEscrit")).SetCaption(L("Escritório"));
        p.CreateParam(TnFieldType::Date, L("DataMovFin_MAIORIGUAL")).SetCaption(L("Data inicial"));
        p.CreateParam(TnFieldType::Date, L("DataMovFin_MENORIGUAL")).SetCaption(L("Data final"));
        p.CreateParam(TnFieldType::Date, L("DataVctoCR_MAIORIGUAL"));
        p.CreateParam(TnFieldType::Date, L("DataVctoCR_MENORIGUAL"));
    }
    void DataModuleCreate() override { criado = true; }
    // Counts from the front of the creation order, so the two DataVctoCR dates stay out of the
    // dialog unless a caller requires them.
    int QuantidadeDeParametrosMostrar() override { return 3; }
    // The base goes first and may already refuse, for instance on an unreadable date. The period
    // is compared only for an accepted OK, so a cancel gets through even with the dates the wrong
    // way round. Throwing is how the subclass refuses: the message reaches the form and the dialog
    // stays open.
    void FormCloseQuery(TnSelecaoForm *frm, bool &canClose) override
    {
        TnDMSelecao::FormCloseQuery(frm, canClose);
        if (!canClose || frm->ModalResult() != TnSelecaoForm::mrOk)
            return;
        bool ok = false;
        const QDate ini = TnParam::LerTexto(frm->Campo(1).texto, TnFieldType::Date, &ok).toDate();
        const QDate fim = TnParam::LerTexto(frm->Campo(2).texto, TnFieldType::Date, &ok).toDate();
        // A blank date gives an invalid QDate, so a period open at either end passes. Equal dates
        // pass too, as only a start later than the end is refused.
        if (ini.isValid() && fim.isValid() && ini > fim) {
            // The focus must be set before the throw, which leaves the method at once.
            frm->SetFocus(1);
            throw EnException(L("Período inválido."));
        }
    }
    // Keeps the names exactly as the framework passed them, one entry per call, then lets the base
    // do the refresh. One joined entry therefore means one refresh for all the names.
    bool Atualizar(TnSelecaoForm *frm, const QString &nomes) override
    {
        atualizacoes.append(nomes);
        return TnDMSelecao::Atualizar(frm, nomes);
    }
    void DepoisConfirmacao(TnSelecaoForm *frm) override
    {
        ++confirmacoes;
        TnDMSelecao::DepoisConfirmacao(frm);
    }

    bool criado = false;
    QStringList atualizacoes;
    int confirmacoes = 0;
};

// A global counter, because the object is made and destroyed inside the call under test and no
// pointer to it ever reaches the test.
int gNaoSelecaoDestruidos = 0;
class TNaoSelecao : public TnComponent
{
  public:
    ~TNaoSelecao() override { ++gNaoSelecaoDestruidos; }
};

// The user, scripted: each step acts on the open dialog until one closes it.
struct Roteiro {
    // Used up from the front. Steps left over when a dialog closes would serve the next one, so
    // tests assign the whole list anew before each showing.
    QList<std::function<void(TnSelecaoForm &)>> passos;
    int mostrado = 0;
    QStringList campos; // names of the fields of the last dialog
    QList<bool> obrigatorios;
    QStringList recusas; // message of each refused closing
    QList<int> focos;    // focused field after each refused closing

    // Field names and required marks start over at each showing, while refusals and focus
    // positions pile up over all of them. A form still open after a step means its closing was
    // refused, so the message and focus are noted then. When the steps run out the handler returns
    // with the form open, which the selection takes as a cancel.
    void operator()(TnSelecaoForm &f)
    {
        ++mostrado;
        campos.clear();
        obrigatorios.clear();
        for (const auto &c : f.Campos()) {
            campos.append(c.nome);
            obrigatorios.append(c.obrigatorio);
        }
        while (!passos.isEmpty() && !f.Fechado()) {
            passos.takeFirst()(f);
            if (!f.Fechado()) {
                recusas.append(f.Mensagem());
                focos.append(f.CampoFocado());
            }
        }
    }
};

// Makes one step that fills fields by position and then asks to close with the given result.
// Filling stops at the shorter of the two lists, so fields beyond the texts keep what they showed.
// The lambda holds its own copies, since it runs long after this call has returned.
auto preencher(QStringList textos, int resultado = TnSelecaoForm::mrOk)
{
    return [textos, resultado](TnSelecaoForm &f) {
        for (int i = 0; i < textos.size() && i < f.CampoCount(); ++i)
            f.Campo(i).texto = textos[i];
        f.Fechar(resultado);
    };
}

class SelecaoTest : public ::testing::Test
{
  protected:
    // The handler refers to FRoteiro through the fixture, so a test can set the steps after this
    // point and still have them used. The handler it replaces is kept for TearDown.
    void SetUp() override
    {
        nDMDBXDataModel().Clear();
        nLiberarSelecao();
        FAnterior = nSetSelecaoDialogo([this](TnSelecaoForm &f) { FRoteiro(f); });
    }
    // The installed handler captures this fixture and must be gone before the fixture is
    // destroyed. The selection is released before the hook entries of Modulo are cleared, and the
    // host returns to 7 because one test switches to 51.
    void TearDown() override
    {
        nLiberarSelecao();
        nSetSelecaoDialogo(FAnterior);
        FnDMSelecaoClass().ClearModule(Modulo);
        nSetHostModule(7);
        nDMDBXDataModel().Clear();
    }
    static QString global(const QString &name) { return nDMDBXDataModel().Values.Text(name); }

    Roteiro FRoteiro;
    TnSelecaoDialogo FAnterior;
};

TEST_F(SelecaoTest, ParametersAreTypedUniqueAndFoundWithoutRegardToCase)
{
    TnParams p;
    p.CreateParam(TnFieldType::Integer, L("CodigoEscrit"));
    p.CreateParam(TnFieldType::String, L("NumeroDctoCR"));
    // A name differing only in case counts as a duplicate, and a name of blanks counts as none.
    EXPECT_THROW(p.CreateParam(TnFieldType::Integer, L("CODIGOESCRIT")), EnException);
    EXPECT_THROW(p.CreateParam(TnFieldType::Integer, L(" ")), EnException);

    ASSERT_NE(p.FindParam(L("codigoescrit")), nullptr);
    EXPECT_EQ(p.FindParam(L("codigoescrit"))->Name(), L("CodigoEscrit"));
    EXPECT_EQ(p.FindParam(L("Outro")), nullptr);
    EXPECT_THROW(p.ParamByName(L("Outro")), EnException);
    // Declared but without a value: being found and being set are separate questions.
    EXPECT_FALSE(p.Definido(L("CODIGOESCRIT")));

    p.SetValue(L("CODIGOESCRIT"), L("12")); // text from a caller is read in the type
    EXPECT_EQ(p.Value(L("codigoEscrit")).metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(p.ParamByName(L("CodigoEscrit")).AsInteger(), 12);
    EXPECT_TRUE(p.Definido(L("codigoescrit")));
    EXPECT_THROW(p.SetValue(L("CodigoEscrit"), L("doze")), EnException);
    EXPECT_EQ(p.ParamByName(L("CodigoEscrit")).AsInteger(), 12); // a refused value changes nothing
    EXPECT_THROW(p.SetValue(L("Outro"), 1), EnException);

    p.SetValue(L("NumeroDctoCR"), L(""));
    EXPECT_FALSE(p.Definido(L("NumeroDctoCR"))); // empty text is unset

    TnSelecao s;
    s.GetParams() = p;
    // CODIGOESCRIT holds 12 and drops out; numerodctocr was set to empty text and stays; the
    // double semicolon adds nothing; NUMERODCTOCP was never declared and counts as unset. The
    // answer keeps the caller's order and spelling.
    EXPECT_EQ(s.NaoDefinidos(L("CODIGOESCRIT;numerodctocr;;NUMERODCTOCP")),
              QStringList({L("numerodctocr"), L("NUMERODCTOCP")}));
}

TEST_F(SelecaoTest, TextFormIsReadAndWrittenPerType)
{
    // Text as typed, whether it is readable, and the text written back. With a comma present, dots
    // group thousands, so 1.234,50 is read but 12.34,5 is refused for its group of two digits;
    // without a comma the dot is the decimal mark. 3000000000 is beyond a 32-bit integer (at most
    // 2147483647) but fits LargeInt. Blank text is readable and means no value.
    struct Case {
        TnFieldType type;
        const char *in;
        bool ok;
        const char *out;
    } cases[] = {
        {TnFieldType::Date, "28/02/2024", true, "28/02/2024"},
        {TnFieldType::Date, "1/3/2024", true, "01/03/2024"},
        {TnFieldType::Date, "2024-02-28", true, "28/02/2024"},
        {TnFieldType::Date, "30/02/2024", false, ""},
        {TnFieldType::Date, "28/02/24", false, ""},
        {TnFieldType::DateTime, "28/02/2024 13:45", true, "28/02/2024 13:45:00"},
        {TnFieldType::DateTime, "28/02/2024 25:00", false, ""},
        {TnFieldType::Integer, " 12 ", true, "12"},
        {TnFieldType::Integer, "-7", true, "-7"},
        {TnFieldType::Integer, "12a", false, ""},
        {TnFieldType::Integer, "3000000000", false, ""},
        {TnFieldType::LargeInt, "3000000000", true, "3000000000"},
        {TnFieldType::Decimal, "1.234,50", true, "1234,50"},
        {TnFieldType::Decimal, "1234,5", true, "1234,5"},
        {TnFieldType::Decimal, "1234.50", true, "1234,50"},
        {TnFieldType::Decimal, "1,2,3", false, ""},
        {TnFieldType::Decimal, "12.34,5", false, ""},
        {TnFieldType::Boolean, "Sim", true, "1"},
        {TnFieldType::Boolean, "n", true, "0"},
        {TnFieldType::Boolean, "talvez", false, ""},
        {TnFieldType::String, " A b ", true, " A b "},
        {TnFieldType::Date, "   ", true, ""},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if LerTexto leaves it
        // unwritten.
        bool ok = !c.ok;
        const QVariant v = TnParam::LerTexto(L(c.in), c.type, &ok);
        EXPECT_EQ(ok, c.ok) << c.in;
        EXPECT_EQ(TnParam::Texto(v, c.type), L(c.out)) << c.in;

        // The same text through the parameter's setter, where an unreadable one throws and leaves
        // the new parameter null.
        TnParam p(L("P"), c.type);
        if (c.ok) {
            p.SetAsString(L(c.in));
            EXPECT_EQ(p.AsString(), L(c.out)) << c.in;
        } else {
            EXPECT_THROW(p.SetAsString(L(c.in)), EnException) << c.in;
            EXPECT_TRUE(p.IsNull());
        }
    }
    TnParam d(L("D"), TnFieldType::Decimal);
    d.SetAsString(L("0,10"));
    EXPECT_EQ(d.AsDecimal(), Decimal::Parse(u"0.1")); // exact, never through a double
}

TEST_F(SelecaoTest, ACopyRestoresTheParametersExactly)
{
    TSelecaoTeste sel;
    TnParams &p = sel.GetParams();
    p.SetValue(L("CodigoEscrit"), 3);
    p.SetValue(L("DataMovFin_MAIORIGUAL"), QDate(2024, 2, 1));
    p.ParamByName(L("DataVctoCR_MENORIGUAL")).SetVisible(false);
    const TnParams saved = sel.nSelecao.Copiar();

    p.SetValue(L("CodigoEscrit"), 9);
    // Two dates go and a new parameter comes, so restoring has to bring back the removed ones,
    // drop the added one and rebuild the order, not just reset values.
    p.Delete(p.Count() - 1);
    p.Delete(p.Count() - 1);
    p.CreateParam(TnFieldType::Integer, L("CodigoEscritorio"));
    EXPECT_EQ(saved.ParamByName(L("CodigoEscrit")).AsInteger(), 3); // the copy stands apart

    sel.nSelecao.Restaurar(saved);
    // p is still the reference taken at the start: restoring changes the selection's own
    // parameters in place.
    EXPECT_EQ(p.Names(), QStringList({L("CodigoEscrit"), L("DataMovFin_MAIORIGUAL"), L("DataMovFin_MENORIGUAL"),
                                      L("DataVctoCR_MAIORIGUAL"), L("DataVctoCR_MENORIGUAL")}));
    EXPECT_EQ(p.Value(L("CodigoEscrit")), QVariant(3));
    EXPECT_EQ(p.Value(L("DataMovFin_MAIORIGUAL")), QVariant(QDate(2024, 2, 1)));
    EXPECT_TRUE(p.ParamByName(L("DataMovFin_MENORIGUAL")).IsNull());
    EXPECT_FALSE(p.ParamByName(L("DataVctoCR_MENORIGUAL")).Visible());
    EXPECT_EQ(p.ParamByName(L("DataMovFin_MAIORIGUAL")).Caption(), L("Data inicial"));
}

TEST_F(SelecaoTest, NamesGiveTheColumnAndComparisonOfTheirFilter)
{
    // The suffix picks the comparison in either case and is cut from the column name; without a
    // suffix it is equality. The ISNULL form also matches rows with no value, yet still binds a
    // single one.
    struct Case {
        const char *name;
        const char *column;
        const char *condition;
    } cases[] = {
        {"DataVctoCR_MAIORIGUAL", "DataVctoCR", "DataVctoCR >= ?"},
        {"DataVctoCR_menorigual", "DataVctoCR", "DataVctoCR <= ?"},
        {"CodigoEscritorio_ISNULL", "CodigoEscritorio", "(CodigoEscritorio = ? or CodigoEscritorio is null)"},
        {"CodigoEscrit", "CodigoEscrit", "CodigoEscrit = ?"},
    };
    for (const Case &c : cases) {
        TnParam p(L(c.name), TnFieldType::Integer);
        EXPECT_EQ(p.Coluna(), L(c.column));
        QVariantList binds;
        EXPECT_TRUE(p.CondicaoSQL(binds).isEmpty()) << c.name; // unset: no condition
        EXPECT_TRUE(binds.isEmpty());
        p.SetValue(5);
        EXPECT_EQ(p.CondicaoSQL(binds), L(c.condition));
        EXPECT_EQ(binds, QVariantList({5}));
    }
    TnParam p(L("CodigoEscrit"), TnFieldType::Integer);
    p.SetValue(1);
    QVariantList binds;
    // A column given by the caller replaces the one from the name and becomes part of the SQL
    // text, so text that is not a column name throws. The value itself travels in binds.
    EXPECT_EQ(p.CondicaoSQL(binds, L("t_t.CODIGOESCRIT")), L("t_t.CODIGOESCRIT = ?"));
    EXPECT_THROW(p.CondicaoSQL(binds, L("1=1 or X")), EnException);
}

TEST_F(SelecaoTest, ConfirmingWritesTheParametersAndPublishesFourGlobalValuesEach)
{
    TSelecaoTeste sel;
    QList<QStringList> sinais;
    QObject::connect(&sel, &TnDMSelecao::SelecaoAtualizada, [&](const QStringList &n) { sinais.append(n); });
    FRoteiro.passos = {preencher({L("3"), L("01/02/2024"), L("28/02/2024")})};

    ASSERT_TRUE(sel.ShowSelecionar(QString()));
    // Only the first three are shown; the office has the focus first.
    EXPECT_EQ(FRoteiro.campos,
              QStringList({L("CodigoEscrit"), L("DataMovFin_MAIORIGUAL"), L("DataMovFin_MENORIGUAL")}));
    TnParams &p = sel.GetParams();
    EXPECT_EQ(p.Value(L("CodigoEscrit")), QVariant(3));
    EXPECT_EQ(p.Value(L("DataMovFin_MENORIGUAL")), QVariant(QDate(2024, 2, 28)));
    EXPECT_EQ(sel.atualizacoes, QStringList({L("CodigoEscrit;DataMovFin_MAIORIGUAL;DataMovFin_MENORIGUAL")}));
    ASSERT_EQ(sinais.size(), 1);
    EXPECT_EQ(sinais[0].size(), 3);
    EXPECT_EQ(sel.confirmacoes, 1);

    // One value, four names: with prefix g, with prefix p, with p and _Pad, and with g and Ativa.
    for (const char *n : {"gCodigoEscrit", "pCodigoEscrit", "pCodigoEscrit_Pad", "gCodigoEscritAtiva"})
        EXPECT_EQ(global(L(n)), L("3")) << n;
    EXPECT_EQ(global(L("pDataMovFin_MENORIGUAL_Pad")), L("28/02/2024"));
    // Global values are found without regard to case as well.
    EXPECT_EQ(global(L("GDATAMOVFIN_MAIORIGUAL")), L("01/02/2024"));
    // An unset parameter publishes empty texts, all four of them.
    for (const char *n : {"gDataVctoCR_MAIORIGUAL", "pDataVctoCR_MAIORIGUAL", "pDataVctoCR_MAIORIGUAL_Pad",
                          "gDataVctoCR_MAIORIGUALAtiva"}) {
        EXPECT_TRUE(nDMDBXDataModel().Values.Contains(L(n))) << n;
        EXPECT_EQ(global(L(n)), QString()) << n;
    }
    // Five parameters with four names each make 20: the two dates not shown are published too.
    EXPECT_EQ(nDMDBXDataModel().Values.Count(), 5 * 4);
}

TEST_F(SelecaoTest, CancellingLeavesSelectionAndGlobalValuesAsTheyWere)
{
    TSelecaoTeste sel;
    sel.GetParams().SetValue(L("CodigoEscrit"), 7);
    // The texts are filled in before the cancel, so the 7 that must survive is really up against a
    // typed 3.
    FRoteiro.passos = {preencher({L("3"), L("01/02/2024"), L("28/02/2024")}, TnSelecaoForm::mrCancel)};

    EXPECT_FALSE(sel.ShowSelecionar(QString()));
    EXPECT_EQ(FRoteiro.mostrado, 1);
    EXPECT_EQ(sel.GetParams().Value(L("CodigoEscrit")), QVariant(7));
    EXPECT_TRUE(sel.GetParams().ParamByName(L("DataMovFin_MAIORIGUAL")).IsNull());
    EXPECT_TRUE(sel.atualizacoes.isEmpty());
    EXPECT_EQ(sel.confirmacoes, 0);
    EXPECT_EQ(nDMDBXDataModel().Values.Count(), 0);

    // A dialog that returns without closing counts as a cancel too.
    FRoteiro.passos.clear();
    EXPECT_FALSE(sel.ShowSelecionar(QString()));
    EXPECT_EQ(sel.confirmacoes, 0);
}

TEST_F(SelecaoTest, ARefusedClosingKeepsTheDialogOpenWithTheFocusOnTheFault)
{
    TSelecaoTeste sel;
    FRoteiro.passos = {
        preencher({L("3"), L("10/03/2024"), L("09/03/2024")}), // start after end: the subclass refuses
        preencher({L("3"), L("01/03/2024"), L("31/02/2024")}), // unreadable end: the base refuses
        preencher({L("3"), L("01/03/2024"), L("31/03/2024")}),
    };
    ASSERT_TRUE(sel.ShowSelecionar(QString()));
    // Not fatal when it fails, which is why the entries below are read with value(): a missing one
    // gives a default and not an index error.
    EXPECT_EQ(FRoteiro.recusas.size(), 2);
    EXPECT_EQ(FRoteiro.recusas.value(0), L("Período inválido."));
    EXPECT_TRUE(FRoteiro.recusas.value(1).contains(L("31/02/2024")));
    // Position 1 was set by the subclass before its throw, position 2 by the base for the date it
    // could not read.
    EXPECT_EQ(FRoteiro.focos, QList<int>({1, 2}));
    EXPECT_EQ(sel.confirmacoes, 1);
    EXPECT_EQ(sel.GetParams().Value(L("DataMovFin_MENORIGUAL")), QVariant(QDate(2024, 3, 31)));
    EXPECT_EQ(global(L("gDataMovFin_MENORIGUAL")), L("31/03/2024"));
}

TEST_F(SelecaoTest, RequiredParametersAreShownAndMustBeFilled)
{
    TSelecaoTeste sel;
    // The first step leaves the required date blank and is refused; the empty period fields are no
    // obstacle, as nobody required them.
    FRoteiro.passos = {
        preencher({L("3"), L(""), L(""), L("")}),
        preencher({L("3"), L(""), L(""), L("15/03/2024")}),
    };
    ASSERT_TRUE(sel.ShowSelecionar(L("dataVctoCR_MENORIGUAL")));
    // Beyond the three shown, but required: it is shown too, and marked.
    EXPECT_EQ(FRoteiro.campos.size(), 4);
    EXPECT_EQ(FRoteiro.campos.value(3), L("DataVctoCR_MENORIGUAL"));
    // The name was passed with a small d and still marks the right field.
    EXPECT_EQ(FRoteiro.obrigatorios, QList<bool>({false, false, false, true}));
    ASSERT_EQ(FRoteiro.recusas.size(), 1);
    EXPECT_EQ(FRoteiro.focos, QList<int>({3}));
    EXPECT_EQ(sel.GetParams().Value(L("DataVctoCR_MENORIGUAL")), QVariant(QDate(2024, 3, 15)));
}

TEST_F(SelecaoTest, VerifyingAsksOnlyForWhatIsUnsetAndRefusesWhatStaysUnset)
{
    TSelecaoTeste sel;
    sel.GetParams().SetValue(L("CodigoEscrit"), 3);
    // The office already holds 3, so nothing is unset and the answer comes without a dialog.
    EXPECT_TRUE(sel.VerificarSelecao(L("CODIGOESCRIT")));
    EXPECT_EQ(FRoteiro.mostrado, 0);

    FRoteiro.passos = {preencher({L("3"), L(""), L("")}, TnSelecaoForm::mrCancel)};
    EXPECT_FALSE(sel.VerificarSelecao(L("CodigoEscrit;DataMovFin_MAIORIGUAL")));
    EXPECT_EQ(FRoteiro.mostrado, 1);

    FRoteiro.passos = {preencher({L("3"), L("01/02/2024"), L("")})};
    EXPECT_TRUE(sel.VerificarSelecao(L("CodigoEscrit;DataMovFin_MAIORIGUAL")));
    EXPECT_EQ(FRoteiro.mostrado, 2);

    // A name the selection does not hold cannot be set by the dialog.
    FRoteiro.passos = {preencher({L("3"), L("01/02/2024"), L("")})};
    // Caught by hand because the message must name the missing parameter, which EXPECT_THROW
    // cannot look at.
    try {
        sel.VerificarSelecao(L("CodigoEscrit;NUMERODCTOCR"));
        ADD_FAILURE() << "no exception";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(L("NUMERODCTOCR"))) << e.what();
    }
}

TEST_F(SelecaoTest, RefreshWithoutNamesDoesNothing)
{
    TSelecaoTeste sel;
    int sinais = 0;
    QObject::connect(&sel, &TnDMSelecao::SelecaoAtualizada, [&](const QStringList &) { ++sinais; });
    // Only a separator and blanks, so no name remains: the answer is false and no signal goes out.
    // Below, the same name twice gives a single signal, and no form is needed.
    EXPECT_FALSE(sel.Atualizar(nullptr, L(" ; ")));
    EXPECT_EQ(sinais, 0);
    EXPECT_TRUE(sel.Atualizar(nullptr, L("CodigoEscrit;codigoescrit")));
    EXPECT_EQ(sinais, 1);
}

TEST_F(SelecaoTest, WithoutADialogShowingFailsInsteadOfWaiting)
{
    // Takes the fixture's handler away. TearDown puts the earlier one back whatever is installed
    // by then.
    nSetSelecaoDialogo(nullptr);
    TSelecaoTeste sel;
    EXPECT_THROW(sel.ShowSelecionar(QString()), EnException);
}

TEST_F(SelecaoTest, ActivePeriodDateComesFromADateOrItsText)
{
    TnDMSelecao sel;
    sel.CarregarDataPeridoAtivo(L("01/02/2024"));
    EXPECT_EQ(sel.DataPeriodoAtivo(), QDate(2024, 2, 1));
    sel.CarregarDataPeridoAtivo(QDate(2024, 3, 1));
    EXPECT_EQ(sel.DataPeriodoAtivo(), QDate(2024, 3, 1));
    // Unreadable text clears the date: the 1 March set just before does not linger.
    sel.CarregarDataPeridoAtivo(L("não é data"));
    EXPECT_FALSE(sel.DataPeriodoAtivo().isValid());
}

TEST_F(SelecaoTest, TheHostsSelectionObjectComesFromItsHookEntry)
{
    // No entry: a bare selection, kept for the run.
    TnDMSelecao *bare = &nDMSelecao();
    // typeid asks for the exact class; a dynamic_cast would also accept a subclass such as
    // TSelecaoTeste.
    EXPECT_EQ(typeid(*bare), typeid(TnDMSelecao));
    EXPECT_EQ(&nDMSelecao(), bare);
    EXPECT_EQ(nSelecaoAtual().GetParams().Count(), 0);
    nLiberarSelecao();

    {
        // Entries made inside the scope belong to Modulo. ClearModule in TearDown and
        // nLiberarSelecaoDoModulo further down go by that name.
        TnModuleScope scope(Modulo);
        nSetSelecaoClass<TSelecaoTeste>(7);
    }
    auto *sel = dynamic_cast<TSelecaoTeste *>(&nDMSelecao());
    ASSERT_NE(sel, nullptr);
    // A base constructor cannot reach this override, so the flag shows that DataModuleCreate was
    // called on the finished object.
    EXPECT_TRUE(sel->criado);
    EXPECT_EQ(&nSelecaoAtual(), &sel->nSelecao);
    EXPECT_NE(nSelecaoAtual().GetParams().FindParam(L("codigoescrit")), nullptr);
    // A QPointer turns null when its object is destroyed, so the deletion can be seen without
    // touching the freed object.
    QPointer<TnDMSelecao> antes(sel);

    // Another host, another object; the first one goes.
    nSetHostModule(51);
    TnDMSelecao &outro = nDMSelecao();
    EXPECT_EQ(typeid(outro), typeid(TnDMSelecao));
    EXPECT_TRUE(antes.isNull());
    nSetHostModule(7);
    // Host 7 gets a new object from the same entry. Releasing for another module leaves it alone;
    // releasing for its own, in any case, destroys it.
    antes = &nDMSelecao();
    nLiberarSelecaoDoModulo(L("Outro"));
    EXPECT_FALSE(antes.isNull());
    nLiberarSelecaoDoModulo(L("SELECAOTESTE")); // before that module's code goes away
    EXPECT_TRUE(antes.isNull());

    // An entry that makes something else is refused, and what it made is not leaked.
    {
        TnModuleScope scope(Modulo);
        // Same host and module as before, so this entry takes the place of the earlier one.
        nSetSelecaoClass<TNaoSelecao>(7);
    }
    // Zeroed right before the call, so the 1 expected below is the object this call made and
    // destroyed.
    gNaoSelecaoDestruidos = 0;
    EXPECT_THROW(nDMSelecao(), EnException);
    EXPECT_EQ(gNaoSelecaoDestruidos, 1);
}

} // namespace
