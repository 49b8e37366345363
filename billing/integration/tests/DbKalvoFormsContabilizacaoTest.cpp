// The accounting windows of billing and of the financial module, drawn offscreen at 1024x768 (photos under
// $KALVO_FOTOS when set): their editors and captions.
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/DbAdminTest.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

void Foto(QWidget &w, const char *nome)
{
    w.resize(1024, 768);
    w.show();
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        w.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + QLatin1Char('/') + S(nome));
}

using DbKalvoFormsContabilizacaoTest = KalvoDbAdminTest;

TEST_F(DbKalvoFormsContabilizacaoTest, RecordFormsShowTheirFieldsWithCaptions)
{
    const struct {
        const char *classe;
        const char *foto;
        QStringList campos;
        const char *rotulo;
    } casos[] = {
        {"TKalvoDMTabelaCtbFin",
         "tabelactbfin.png",
         {S("CODIGOTABCTBFIN"), S("DESCRTABCTBFIN"), S("CODIGOHISTCTB"), S("COMPLHISTCTB"), S("CONTACTB")},
         "Descrição Contábil"},
        {"TKalvoDMServicoEscritCtb",
         "servicoescritctb.png",
         {S("CODIGOSERVICOESCRIT"), S("CODIGOTABCTBFINVISTA"), S("CODIGOTABCTBFINPRAZO")},
         "Tabela Contábil Vista"},
        {"TKalvoDMTabelaCtbFinCaixaConta",
         "caixacontactb.png",
         {S("CODIGOCAIXACONTA"), S("CODIGOTABCTBFINDEB"), S("CODIGOTABCTBFINCRED")},
         "Tabela Contábil Débito"},
        {"TnFprDMTabelaCtbRegra",
         "regractb.png",
         {S("ORIGEMCONTACTB"), S("NATUREZAREGRA"), S("CONTACTB"), S("COMPLEMENTOHIST"), S("REGRAVALOR")},
         "Origem Conta Contábil"},
    };
    for (const auto &c : casos) {
        auto dm = Abrir(c.classe);
        ASSERT_NE(dm, nullptr) << c.classe;
        dm->SetInterativo(true);
        TnFrmCadastro frm(*dm);
        Foto(frm, c.foto);
        for (const QString &campo : c.campos)
            EXPECT_NE(frm.Editor(campo), nullptr) << c.classe << " " << campo.toStdString();
        bool achou = false;
        for (const QLabel *l : frm.findChildren<QLabel *>())
            achou = achou || l->text().contains(S(c.rotulo));
        EXPECT_TRUE(achou) << c.classe;
    }
}

TEST_F(DbKalvoFormsContabilizacaoTest, TheGenerationPanelsOfferTheirParameters)
{
    for (const auto &[classe, foto] : {std::pair{"TKalvoDPGerarContabilizacao", "gerarctbfat.png"},
                                       std::pair{"TnFprDPGerarContabilizacao", "gerarctbfpr.png"},
                                       std::pair{"TnFprDPGerarIntegracaoContabil", "regerarctb.png"}}) {
        std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S(classe)));
        ASSERT_TRUE(p) << classe;
        TnFrmPowerParam frm(*p);
        Foto(frm, foto);
        EXPECT_NE(frm.Editor(S("pCodigoEscrit")), nullptr) << classe;
        EXPECT_NE(frm.Editor(S("pDataInicial")), nullptr) << classe;
        EXPECT_NE(frm.Editor(S("pGerar")), nullptr) << classe;
    }
}

} // namespace
