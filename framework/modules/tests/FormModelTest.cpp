// Form model: editors from the fields' definitions, Ed* state changes and detail pages.
#include "framework/modules/FormModel.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"

#include <gtest/gtest.h>

namespace
{

// Builds a form model from an in-memory dataset's field definitions and checks the editors, state
// changes and detail pages that come out. The fixture declares five fields, each set up to lead to
// a different kind of editor, and no rows are added because only the definitions matter. The first
// two tests pass that dataset to Construir before asking for any control; the detail-page test
// builds its pages without it.
class FormModelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        auto *cod = ds.AddField<TnIntegerField>(QStringLiteral("CODIGO"));
        cod->SetRequired(true);
        auto *local = ds.AddField<TnStringField>(QStringLiteral("LOCAL"), 1);
        local->SetDisplayLabel(QStringLiteral("Local da Prestação"));
        // The blanks around the second entry are deliberate: " Cliente = C " must come out as the
        // name "Cliente" and the value "C".
        local->Definicao().NomesValores = {QStringLiteral("Escritório=E"), QStringLiteral(" Cliente = C ")};
        auto *cfps = ds.AddField<TnStringField>(QStringLiteral("CFPS"), 10);
        // Only the lookup side of the link is named here, so the form's own key field has to come
        // from the field itself, "CFPS".
        cfps->Definicao().LinkLookupDataSetNome = QStringLiteral("DrunvelDCServicoMunicipal");
        cfps->Definicao().LinkLookupKeyFields = QStringLiteral("codigo");
        ds.AddField<TnDateField>(QStringLiteral("DATAINICIO"));
        auto *det = ds.AddField<TnMemoField>(QStringLiteral("DETALHE"));
        det->Definicao().TipoControle = ntcDBRichEditJedi;
        det->SetVisible(false);
        ds.CreateDataSet();
    }
    TnClientDataSet ds;
};

TEST_F(FormModelTest, EditorsFollowTheFieldsAndTheirDefinitions)
{
    TnFormModel f;
    f.Construir(ds);
    // The hidden DETALHE counts too: an invisible field still gets a control, with its visible
    // flag off.
    ASSERT_EQ(f.Controles().size(), 5u);
    struct Caso {
        const char *campo;
        TnTipoControle tipo;
    } casos[] = {{"CODIGO", ntcEdit},
                 {"LOCAL", ntcComboBox},
                 {"CFPS", ntcLink},
                 {"DATAINICIO", ntcActData},
                 {"DETALHE", ntcDBRichEditJedi}};
    for (const auto &c : casos) {
        // The lower-cased name checks that the search ignores case.
        const TnControleCampo *ctl = f.EdFindFieldControl(QString::fromLatin1(c.campo).toLower());
        ASSERT_NE(ctl, nullptr) << c.campo;
        EXPECT_EQ(ctl->tipo, c.tipo) << c.campo;
    }
    const TnControleCampo *local = f.EdFindFieldControl(QStringLiteral("LOCAL"));
    EXPECT_EQ(local->label, QStringLiteral("Local da Prestação"));
    EXPECT_EQ(local->maxLength, 1);
    ASSERT_EQ(local->valores.size(), 2);
    EXPECT_EQ(local->valores.at(1), (TnNomeValor{QStringLiteral("Cliente"), QStringLiteral("C")}));
    EXPECT_TRUE(f.EdFindFieldControl(QStringLiteral("CODIGO"))->required);
    EXPECT_FALSE(f.EdFindFieldControl(QStringLiteral("DETALHE"))->visible);
    EXPECT_EQ(f.EdFindFieldControl(QStringLiteral("CFPS"))->linkKeyFields, QStringLiteral("CFPS"));
    EXPECT_EQ(f.EdFindFieldControl(QStringLiteral("NADA")), nullptr);
}

TEST_F(FormModelTest, EdChangesAreKeptInOrderAndAnUnknownFieldIsRefused)
{
    TnFormModel f;
    f.Construir(ds);
    f.EdEnabledField(QStringLiteral("cfps"), false);
    f.EdRequiredField(QStringLiteral("CFPS"), true);
    f.EdVisibleField(QStringLiteral("LOCAL"), false);
    f.EdReadOnlyField(QStringLiteral("CODIGO"), true);
    // Reading the state adds no entry, so the list checked below holds just the four changes made
    // above.
    EXPECT_FALSE(f.EdEnabledField(QStringLiteral("CFPS")));
    const TnControleCampo *cfps = f.EdFindFieldControl(QStringLiteral("CFPS"));
    EXPECT_TRUE(cfps->required);
    EXPECT_TRUE(f.EdFindFieldControl(QStringLiteral("CODIGO"))->readOnly);
    ASSERT_EQ(f.Mudancas().size(), 4);
    EXPECT_EQ(f.Mudancas().at(0).tipo, TnMudancaCampo::Enabled);
    // The change was asked for as "cfps" but is recorded under the field's own spelling.
    EXPECT_EQ(f.Mudancas().at(0).campo, QStringLiteral("CFPS"));
    EXPECT_FALSE(f.Mudancas().at(0).valor);

    // The message must name the refused field, hence a catch block instead of EXPECT_THROW; FAIL
    // leaves the test if nothing is thrown.
    try {
        f.EdEnabledField(QStringLiteral("CFPSX"), true);
        FAIL();
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("CFPSX")));
    }

    f.SetIgnorarLookup(true);
    // Reads through the pointer taken earlier, so the switch has to update the existing control in
    // place.
    EXPECT_FALSE(cfps->lookupAtivo);
}

TEST_F(FormModelTest, DetailPagesGoOnTheirPageControl)
{
    TnFormModel f;
    const int pc = f.CriarPageControl();
    f.CriarDetalhe(QStringLiteral("KalvoDMExcecaoISS"), QStringLiteral("CODIGOESCRIT; CODIGOCLIENTE"),
                   QStringLiteral("Exceções ISS"), pc);
    f.CriarDetalhe(QStringLiteral("KalvoDMExcecaoIRRF"), QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE"),
                   QStringLiteral("Exceções IRRF"), pc, true);
    // With no page control given, the detail gets a new one: pc is 0, so this one is 1 and the
    // total becomes 2.
    const int solta = f.CriarDetalhe(QStringLiteral("KalvoDMOutro"), QStringLiteral("A"), QStringLiteral("Outro"));
    ASSERT_EQ(f.PageControls().size(), 2);
    // The pages are indexes into Detalhes, in order of creation.
    EXPECT_EQ(f.PageControls().at(pc).paginas, (QList<int>{0, 1}));
    EXPECT_EQ(f.Detalhes().at(0).chaves,
              (QStringList{QStringLiteral("CODIGOESCRIT"), QStringLiteral("CODIGOCLIENTE")}));
    EXPECT_TRUE(f.Detalhes().at(1).opcao);
    EXPECT_EQ(f.Detalhes().at(solta).pageControl, 1);
    // Only page controls 0 and 1 exist, so 7 is refused.
    EXPECT_THROW(f.CriarDetalhe(QStringLiteral("X"), QStringLiteral("A"), QString(), 7), EnException);
}

} // namespace
