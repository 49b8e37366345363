// The accounting windows of billing and of the financial module, drawn offscreen at 1024x768 (photos under
// $KALVO_FOTOS when set): their editors and captions.
#include "framework/modules/PowerParam.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/DbAdminTest.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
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

// With the focus in `campo`, "Macros" shows its menu and item `item` is chosen; answers the menu's items (none when
// the button was disabled or showed no menu).
QStringList EscolherMacro(TnFrmCadastro &frm, QPushButton &macros, TnEditorCampo &campo, int item)
{
    // The offscreen platform lets the window go inactive when the record changes.
    QApplication::setActiveWindow(&frm);
    campo.Editor()->setFocus();
    QApplication::processEvents();
    if (!macros.isEnabled())
        return {};
    macros.click();
    // The menu the click just made is the newest of the window's.
    const QList<QMenu *> menus = frm.findChildren<QMenu *>();
    if (menus.isEmpty())
        return {};
    QMenu *menu = menus.last();
    QStringList itens;
    for (QAction *a : menu->actions())
        itens << a->text();
    if (QAction *a = menu->actions().value(item))
        a->trigger();
    menu->close();
    QApplication::processEvents();
    return itens;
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

// "Macros" (F6) works while the complement is typed: its menu appends the chosen macro to the complement.
TEST_F(DbKalvoFormsContabilizacaoTest, TheMacroMenuAppendsToTheComplementWhileItIsTyped)
{
    auto dm = Abrir("TKalvoDMTabelaCtbFin");
    ASSERT_NE(dm, nullptr);
    dm->SetInterativo(true);
    TnFrmCadastro frm(*dm);
    Foto(frm, "tabelactbfin_macros.png");
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(frm.Incluir());
    auto *macros = frm.findChild<QPushButton *>(S("actMacros"));
    ASSERT_NE(macros, nullptr);
    TnEditorCampo *compl_ = frm.Editor(S("COMPLHISTCTB"));
    TnEditorCampo *descr = frm.Editor(S("DESCRTABCTBFIN"));
    ASSERT_TRUE(compl_ && descr);
    descr->Editor()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(macros->isEnabled()) << "another field has the focus";
    dm->Campo(S("COMPLHISTCTB"))->SetAsString(S("NF "));
    for (int item : {0, 2}) {
        const QStringList itens = EscolherMacro(frm, *macros, *compl_, item);
        EXPECT_EQ(itens.size(), 7);
        EXPECT_EQ(itens.value(0), S("[NUMNOT] - Número da Nota Fiscal"));
    }
    EXPECT_EQ(dm->Campo(S("COMPLHISTCTB"))->AsString(), S("NF [NUMNOT][NOMCLI]"));
    QApplication::setActiveWindow(&frm);
    descr->Editor()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(macros->isEnabled());

    // The status bar tells what the history typed says.
    Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (77, 'Honorários recebidos')");
    auto *historico = frm.findChild<QLabel *>(S("DescricaoHistorico"));
    TnEditorCampo *codigo = frm.Editor(S("CODIGOHISTCTB"));
    ASSERT_TRUE(historico && codigo);
    const auto digitar = [&](const char *texto) {
        QApplication::setActiveWindow(&frm);
        codigo->Editor()->setFocus();
        QTest::keyClick(codigo->Editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(codigo->Editor(), Qt::Key_Delete);
        QTest::keyClicks(codigo->Editor(), S(texto));
        descr->Editor()->setFocus();
        QApplication::processEvents();
    };
    digitar("77");
    EXPECT_EQ(dm->Campo(S("CODIGOHISTCTB"))->AsInteger(), 77);
    EXPECT_EQ(historico->text(), S("Honorários recebidos"));
    digitar("");
    EXPECT_EQ(historico->text(), QString());
}

// The office and financial configurations: "Macros" (F6) lists the macros of the complement being typed, each
// complement its own, and appends the chosen one to it.
TEST_F(DbKalvoFormsContabilizacaoTest, TheConfigurationsOfferTheMacrosOfTheComplementBeingTyped)
{
    const struct {
        const char *classe, *campo;
        int itens, escolhido;
        const char *primeiro, *macro;
    } casos[] = {
        {"TKalvoDMCfgEscritorio", "COMPLHISTCRED", 4, 0, "Nome do Cliente [NOMECLIFOR]", "[NOMECLIFOR]"},
        {"TKalvoDMCfgEscritorio", "COMPLHISTCONTCRED", 4, 3, "Nome do Cliente [NOMECLIFOR]", "[OBS]"},
        {"TnFprDMFprCfgFinanceiro", "COMPLHISTDEB", 6, 2, "Nº Documento [NRDOCUMENTO]", "[CODPAGAR]"},
        {"TnFprDMFprCfgFinanceiro", "COMPLHISTCONTDEB", 6, 5, "Nº Documento [NRDOCUMENTO]", "[QTDPARC]"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.classe) + " " + c.campo);
        auto dm = Abrir(c.classe);
        ASSERT_NE(dm, nullptr);
        dm->SetInterativo(true);
        TnFrmCadastro frm(*dm);
        const QByteArray foto = QByteArray(c.classe) + "_macros.png";
        Foto(frm, foto.constData());
        QApplication::setActiveWindow(&frm);
        ASSERT_TRUE(frm.Incluir());
        QApplication::processEvents();
        auto *macros = frm.findChild<QPushButton *>(S("actMacros"));
        TnEditorCampo *complemento = frm.Editor(S(c.campo));
        ASSERT_TRUE(macros && complemento);
        dm->Campo(S(c.campo))->SetAsString(S("Ref. "));
        const QStringList itens = EscolherMacro(frm, *macros, *complemento, c.escolhido);
        ASSERT_EQ(itens.size(), c.itens);
        EXPECT_EQ(itens.first(), S(c.primeiro));
        EXPECT_EQ(dm->Campo(S(c.campo))->AsString(), S("Ref. ") + S(c.macro));
        dm->nClientDataSet()->Cancel();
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
