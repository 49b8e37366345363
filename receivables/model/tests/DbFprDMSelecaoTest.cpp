// The financial host's office selection: temporaries kept out of the dialog and in step with the office, the
// refresh widened by them, the published global values and the office's heading values.
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/modules/Selecao.h"
#include "tests/support/DbAdminTest.h"

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Puts the office selection under one host module for the length of a test and takes it down
// again. The selection and the dialog callback are reached through free functions, so whatever a
// test leaves there would outlive the fixture object.
class DbFprDMSelecaoTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        // A fatal failure or a skip in the base only returns from the base SetUp, so it has to be
        // asked for here before going on.
        if (HasFatalFailure() || IsSkipped())
            return;
        nSetHostModule(51);
        nLiberarSelecao();
    }
    // GoogleTest runs this even when SetUp stopped early. The callback goes first, as it may hold
    // references to locals of a test body that has ended.
    void TearDown() override
    {
        nSetSelecaoDialogo(nullptr);
        nLiberarSelecao();
        nSetHostModule(7);
        KalvoDbAdminTest::TearDown();
    }
};

TEST_F(DbFprDMSelecaoTest, TheDialogNeverShowsTheTemporariesAndTheRefreshCarriesThem)
{
    TnDMSelecao &sel = nDMSelecao();
    ASSERT_NE(sel.metaObject()->className(), QByteArray("TnDMSelecao"));
    Escritorio(12, "Escritório Doze");
    // The person shares code 12 with the office, and the heading takes its name: "Doze Ltda" is
    // expected below, not "Escritório Doze". "Centro" is reached by person 12, address 1, district
    // 1.
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (12, 'Doze Ltda', 0)");
    Sql("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro')");
    Sql("insert into ENDERECO (CODIGOENDERECO, CODIGOBAIRRO) values (1, 1)");
    Sql("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (12, 1, 1)");

    QStringList mostrados, atualizados;
    QObject::connect(&sel, &TnDMSelecao::SelecaoAtualizada, &sel,
                     [&](const QStringList &nomes) { atualizados = nomes; });
    // Stands in for the user: notes which fields the dialog offers, types 12 and confirms.
    nSetSelecaoDialogo([&](TnSelecaoForm &frm) {
        for (const auto &c : frm.Campos())
            mostrados << c.nome;
        frm.SetTexto(S("CodigoEscrit"), S("12"));
        frm.Fechar(TnSelecaoForm::mrOk);
    });
    ASSERT_TRUE(sel.ShowSelecionar(S("CodigoEscrit;CODIGOESCRITORIO")));
    EXPECT_EQ(mostrados, QStringList({S("CodigoEscrit")}));
    // The typed 12 must reach both temporaries. The _ISNULL one carries the office number too, not
    // a yes or no.
    for (const char *n : {"CodigoEscrit", "CodigoEscritorio", "CodigoEscritorio_ISNULL"})
        EXPECT_EQ(sel.GetParams().Value(S(n)).toInt(), 12) << n;
    EXPECT_TRUE(atualizados.contains(S("CODIGOESCRITORIO"), Qt::CaseInsensitive));
    EXPECT_TRUE(atualizados.contains(S("CODIGOESCRITORIO_ISNULL"), Qt::CaseInsensitive));
    for (const char *g : {"gCodigoEscrit", "pCodigoEscrit", "pCodigoEscrit_Pad", "gCodigoEscritAtiva"})
        EXPECT_EQ(nDMDBXDataModel().Values.Text(S(g)), S("12")) << g;
    EXPECT_EQ(nDMDBXDataModel().ExternalVar(S("pNOMEEMPRESA_Pad")).toString(), S("Doze Ltda"));
    EXPECT_EQ(nDMDBXDataModel().ExternalVar(S("pBAIRROEMPRE_Pad")).toString(), S("Centro"));
    EXPECT_EQ(nDMDBXDataModel().ExternalVar(S("pLOGRADEMPRE_Pad")).toString(), QString()); // no street row

    // A refresh of another name goes on unchanged.
    sel.Atualizar(nullptr, S("OutraCoisa"));
    EXPECT_EQ(atualizados, QStringList({S("OutraCoisa")}));

    // A cancelled dialog puts the temporaries back.
    nSetSelecaoDialogo([](TnSelecaoForm &frm) { frm.Fechar(TnSelecaoForm::mrCancel); });
    // Only a temporary is asked for here, so these checks cannot pass thanks to the visible field.
    EXPECT_FALSE(sel.ShowSelecionar(S("CODIGOESCRITORIO")));
    EXPECT_NE(sel.GetParams().FindParam(S("CodigoEscritorio")), nullptr);
    EXPECT_NE(sel.GetParams().FindParam(S("CodigoEscritorio_ISNULL")), nullptr);
    // The published values sit in the shared data model, so they are cleared before another test
    // reads them.
    nDMDBXDataModel().Clear();
}

} // namespace
