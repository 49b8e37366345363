// The fiscal export as a person runs it: in its window at 1024x768 by keyboard (photo under $KALVO_FOTOS when set),
// and from the program's command line.
#include "billing/integration/tests/ExportFinFiscalApoio.h"
#include "billing/model/tests/ModulosFaturamento.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace KalvoExportFiscalTeste;

namespace
{

using DbKalvoExportFinFiscalJanelaTest = DbExportFiscalBase;

// Fills a field as a person does: the old content is selected so that the typing replaces it, and
// Tab takes the focus away, which makes QLineEdit emit editingFinished. Pending events are
// processed before returning, so the caller can check the effects at once. The ASSERT leaves this
// helper alone, not the test that called it.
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

TEST_F(DbKalvoExportFinFiscalJanelaTest, TheFilesAreWrittenFromTheWindowByKeyboard)
{
    // The list opened with F4 further down is answered with its row 0, so it needs a row to offer.
    Exec("insert into CSTIMPOSTO (TIPOIMPOSTO, CODIGOCST, DESCRCST) values (2, '01', 'Tributada')");
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPExportFinFiscal")));
    ASSERT_TRUE(p);
    // The window works on *p and is declared after it, so it is destroyed first.
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    EXPECT_EQ(frm.windowTitle(), S("Exportação/Integração Financeiro para Fiscal"));
    for (const char *alias :
         {"pSerieNS", "pMovimento", "GerarItensNota", "pCSTISS", "pDetalharPisCofins", "pNaturezaAVista",
          "pNaturezaAPrazo", "pTipo", "pTrocarSerie", "pNovaSerie", "pSomenteRetencao"})
        EXPECT_NE(frm.Editor(S(alias)), nullptr) << alias;
    Digitar(frm, "pCodigoEscrit", S("1"));
    // The dates are typed as bare digits, day first; the separators are left to the field.
    Digitar(frm, "pDataInicial", S("01032024"));
    Digitar(frm, "pDataFinal", S("31032024"));
    Digitar(frm, "pArqDestinoNota", FPasta);
    p->npqPowerParam().AlterarValor(S("pMovimento"), S("2;"));
    auto *itens = qobject_cast<QComboBox *>(frm.Editor(S("GerarItensNota")));
    ASSERT_NE(itens, nullptr);
    itens->setFocus();
    // A letter typed on a closed combo box picks the next entry that starts with it. The parameter
    // must then hold "1", and that choice is what enables the CST field checked after it.
    QTest::keyClick(itens, Qt::Key_S);
    QApplication::processEvents();
    ASSERT_EQ(p->Param(S("GerarItensNota")).GetAsString(), S("1"));
    EXPECT_TRUE(frm.Editor(S("pCSTISS"))->isEnabled());
    // F4 opens the fiscal module's list of ISS situations; the code chosen comes into the field.
    Dialogs().ResponderLista(0);
    // The answer is registered before the key is pressed, so it is already there when the list
    // asks for one.
    QTest::keyClick(&frm, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(p->Param(S("pCSTISS")).GetAsString(), S("01"));
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/exportfinfiscal.png"));

    frm.BotaoExecutar()->setFocus();
    // Space presses the button that has the focus, so the run starts without the mouse.
    QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(frm.LinhasMensagens().contains(S("Arquivos gerados com sucesso!")))
        << frm.LinhasMensagens().join(S("\n")).toStdString();
    // NotaItem.txt is among the files because the items were asked for above.
    for (const char *arquivo : {"Nota.txt", "Cliente.txt", "NotaItem.txt", "Servico.txt"})
        EXPECT_TRUE(QFileInfo::exists(FPasta + S("/") + S(arquivo))) << arquivo;
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/exportfinfiscal_executado.png"));
}

// `Kalvo --run` on the same database: the files, then the integration with its counts on standard output.
TEST_F(DbKalvoExportFinFiscalJanelaTest, BothWaysRunFromTheCommandLine)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run on the test's SQLite file";
    // The integration takes natures of seven digits; these are the two passed to it below, one for
    // cash and one for term.
    Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (1, 1, "
         "9002001, 7), (1, 1, 9002002, 8)");
    // The test lets go of its SQLite file before the program opens it, and connects again at the
    // end to count the records.
    Con().Close();
    const QStringList comum{S("--user"),  S("admin"),
                            S("--run"),   S("TKalvoDPExportFinFiscal"),
                            S("--param"), S("pCodigoEscrit=1"),
                            S("--param"), S("pDataInicial=01/03/2024"),
                            S("--param"), S("pDataFinal=31/03/2024"),
                            S("--param"), S("pMovimento=2;")};
    // With no pTipo given the run writes the files; the next one passes pTipo=2 and integrates
    // instead. The shared parameters give the dates as day/month/year, where the other tests use
    // year-month-day.
    const TnSaidaLinhaComando arquivos = nRodarLinhaComando(
        TestParams().file, comum + QStringList{S("--param"), S("pArqDestinoNota=") + FPasta}, "senha-de-teste");
    EXPECT_EQ(arquivos.rc, 0) << arquivos.err.toStdString() << arquivos.out.toStdString();
    EXPECT_TRUE(arquivos.out.contains(S("5\t0\tArquivos gerados com sucesso!"))) << arquivos.out.toStdString();
    const TnSaidaLinhaComando integracao =
        nRodarLinhaComando(TestParams().file,
                           comum + QStringList{S("--param"), S("pTipo=2"), S("--param"), S("pNaturezaAVista=9002001"),
                                               S("--param"), S("pNaturezaAPrazo=9002002")},
                           "senha-de-teste");
    EXPECT_EQ(integracao.rc, 0) << integracao.err.toStdString() << integracao.out.toStdString();
    EXPECT_TRUE(integracao.out.contains(S("5\t0\tRegistros gerados nas saídas: 5"))) << integracao.out.toStdString();
    // A nature of the wrong length is a refusal before anything runs.
    const TnSaidaLinhaComando recusada =
        nRodarLinhaComando(TestParams().file, comum + QStringList{S("--param"), S("pTipo=2")}, "senha-de-teste");
    // The run is made without the two natures. A refusal must show in both the return code and
    // standard error, so that a script calling the program can notice it.
    EXPECT_NE(recusada.rc, 0);
    EXPECT_TRUE(recusada.err.contains(S("Natureza inválida para este tipo de operação!")))
        << recusada.err.toStdString();

    // The data model is emptied and the modules are loaded again before the connection is
    // reopened, since the checks below go through the test's own connection.
    nDMDBXDataModel().Clear();
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
    Con().Open(TestParams());
    // Counted after the refused run as well, so the 5 also shows that the refusal added no record
    // to those of the integration.
    EXPECT_EQ(Qtd("LCTOFISSAI"), 5);
    EXPECT_TRUE(QFileInfo::exists(FPasta + S("/Nota.txt")));
}

} // namespace
