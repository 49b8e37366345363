// The export of invoices and the DARF listing from their windows, by keyboard: the destination password typed
// masked, the copy run with the Execute button; the DARF grid filled and marked with the space key.
#include "billing/integration/tests/ExportFinFiscalApoio.h"
#include "billing/model/tests/ModulosFaturamento.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Progress.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace KalvoExportFiscalTeste;

namespace
{

using DbKalvoExportNFJanelaTest = DbExportFiscalBase;

void Digitar(TnFrmPowerParam &frm, const char *alias, const QString &texto)
{
    auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
    ASSERT_NE(ed, nullptr) << alias;
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, texto);
    QTest::keyClick(ed, Qt::Key_Tab);
    QApplication::processEvents();
}
// A second SQLite database of the same schema, to copy into.
void CriarDestino(const QString &arquivo, const TnDMConexao::Params &base)
{
    TnDMConexao con;
    TnDMConexao::Params p = base;
    p.file = arquivo;
    con.Open(p);
    nConverterBanco(con);
}
void Foto(QWidget &w, const char *nome)
{
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        w.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/") + S(nome));
}

TEST_F(DbKalvoExportNFJanelaTest, TheInvoicesAreExportedFromTheWindowWithThePasswordMasked)
{
    if (Kind() != TnTipoCon::SQLite)
        GTEST_SKIP() << "the window copies into an SQLite file";
    const QString destino = TempPath() + S("/destino.sqlite");
    CriarDestino(destino, TestParams());
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPExportNF")));
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    auto *senha = qobject_cast<QLineEdit *>(frm.Editor(S("pSenha")));
    ASSERT_NE(senha, nullptr);
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    Digitar(frm, "pCodigoEscrit", S("1"));
    Digitar(frm, "pDataInicial", S("01032024"));
    Digitar(frm, "pDataFinal", S("31032024"));
    Digitar(frm, "pArquivo", destino);
    Digitar(frm, "pSenha", S("segredo"));
    EXPECT_EQ(senha->displayText(),
              S("*******").replace(u'*', QChar(senha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter))));
    Foto(frm, "exportnf.png");
    frm.BotaoExecutar()->setFocus();
    QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
    QApplication::processEvents();
    const QStringList linhas = frm.LinhasMensagens();
    EXPECT_TRUE(linhas.join(u'\n').contains(S("Concluído"))) << linhas.join(S("\n")).toStdString();
    EXPECT_FALSE(linhas.join(u'\n').contains(S("segredo")));
}

// "Cancelar" under the bars stops the copy half-way: the destination keeps nothing of it (the tables copied before
// the click included) and the window says so. The password goes to the process as typed, blanks and all.
TEST_F(DbKalvoExportNFJanelaTest, TheExportIsCancelledFromItsWindowAndTheDestinationKeepsNothing)
{
    if (Kind() != TnTipoCon::SQLite)
        GTEST_SKIP() << "the window copies into an SQLite file";
    const QString destino = TempPath() + S("/destino.sqlite");
    const auto contar = [&](const char *tabela) {
        TnDMConexao con;
        TnDMConexao::Params p = TestParams();
        p.file = destino;
        con.Open(p);
        return Nutildb::AbrirSQL(S("select count(*) from %1").arg(S(tabela)), {}, &con)->Fields(0)->AsInteger();
    };
    CriarDestino(destino, TestParams());
    const int escritoriosAntes = contar("ESCRITORIO");
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPExportNF")));
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    Digitar(frm, "pCodigoEscrit", S("1"));
    Digitar(frm, "pDataInicial", S("01032024"));
    Digitar(frm, "pDataFinal", S("31032024"));
    Digitar(frm, "pArquivo", destino);
    Digitar(frm, "pSenha", S("  seg redo "));
    EXPECT_EQ(p->Param(S("pSenha")).GetAsString(), S("  seg redo "));

    QPushButton *cancelar = frm.BotaoCancelarProgresso();
    ASSERT_NE(cancelar, nullptr);
    EXPECT_FALSE(cancelar->isVisible()) << "no run, no cancel";
    bool clicado = false, viuBotao = false;
    QObject::connect(&p->Progresso(), &TnFraProgresso::Alterado, &frm, [&] {
        // Once the invoices' table is reached (the offices were copied before it), the clerk clicks "Cancelar".
        if (clicado || p->Progresso().TextoTotal() != S("SERVICONOTA"))
            return;
        viuBotao = cancelar->isVisible() && cancelar->isEnabled();
        clicado = true;
        Foto(frm, "exportnf-cancelar.png");
        QTest::mouseClick(cancelar, Qt::LeftButton);
    });
    frm.BotaoExecutar()->setFocus();
    QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_TRUE(clicado);
    EXPECT_TRUE(viuBotao) << "the button shows and takes the click during the run";
    const QString linhas = frm.LinhasMensagens().join(u'\n');
    EXPECT_TRUE(linhas.contains(S("Abortado pelo usuário!"))) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(S("Nada foi gravado no banco de destino."))) << linhas.toStdString();
    EXPECT_FALSE(linhas.contains(S("Concluído"))) << linhas.toStdString();
    EXPECT_EQ(contar("ESCRITORIO"), escritoriosAntes) << "the offices copied before the click were rolled back";
    EXPECT_EQ(contar("SERVICONOTA"), 0);
    EXPECT_FALSE(cancelar->isVisible()) << "the run is over";
    Foto(frm, "exportnf-cancelada.png");

    // A second run, left alone, copies the period.
    QObject::disconnect(&p->Progresso(), nullptr, &frm, nullptr);
    QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(frm.LinhasMensagens().join(u'\n').contains(S("Concluído")));
    EXPECT_GT(contar("SERVICONOTA"), 0);
}

TEST_F(DbKalvoExportNFJanelaTest, TheDarfGridIsFilledAndMarkedByKeyboard)
{
    Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (1, 'Escritório Um')");
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPEmitirDarfCodigoBarras")));
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    Digitar(frm, "pDataInicial", S("01032024"));
    Digitar(frm, "pDataFinal", S("31032024"));
    p->npqPowerParam().AlterarValor(S("pTipoImposto"), S("0;1;"));
    frm.BotaoExecutar()->setFocus();
    QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
    QApplication::processEvents();
    QWidget *def = frm.findChild<QWidget *>(S("grdDarf"));
    ASSERT_NE(def, nullptr);
    auto *grade = def->findChild<QAbstractItemView *>(S("nGrid"));
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 3); // the office's heading, invoice 2's IRRF and its PIS/COFINS/CSLL
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(0, 0));
    QTest::keyClick(grade, Qt::Key_Space);
    QApplication::processEvents();
    TnClientDataSet &ds = static_cast<TnDMPowerParamGrid &>(*p).nClientDataSet();
    int marcados = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        marcados += ds.FieldByName(S("Preencher"))->AsString() == S("1");
    EXPECT_EQ(marcados, 3);
    Foto(frm, "darf.png");
}

} // namespace
