// The process window: editors follow the panel, edits reach the change handlers, Execute shows the message tree.
#include "framework/ui/FrmProcesso.h"

#include "framework/core/Registry.h"
#include "tests/support/DbTest.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

class TUiTesteProcesso : public TnDMPowerParam
{
  public:
    int execucoes = 0;
    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        TnpqPowerParam &p = npqPowerParam();
        p.SetCaption(QStringLiteral("Gerar Títulos"));
        p.Add({.Alias = "pOperacao",
               .Caption = "Operação",
               .CtrlType = ntcComboBox,
               .CtrlNameValues = "Gerar=1;Excluir=2;",
               .Position = 1,
               .Requerid = true,
               .Value = "1"});
        p.Add({.Alias = "pDataBase", .Caption = "Data Base", .CtrlType = ntcActData, .Position = 2, .Requerid = true});
        p.Add({.Alias = "pMotivo", .Caption = "Motivo", .Position = 3, .Enabled = false});
        p.Add({.Alias = "pInterno", .ParType = npqptHidden});
        p.Add({.Alias = "pArquivo",
               .Caption = "Arquivo",
               .Position = 4,
               .Dicionario = "DICARQUIVOSALVAR",
               .Propriedades = "Filter=*.pdf;DefaultExt=pdf"});
        p.Add({.Alias = "pLido", .Caption = "Lido", .Position = 5, .Dicionario = "DicArquivoAbrir"});
        // Excluding asks for a reason.
        p.OnParamChange = [](TnpqPowerParam &panel, TnpqParamItem &item) {
            if (item.Alias() == QLatin1String("pOperacao")) {
                const bool excluir = item.GetAsString() == QLatin1String("2");
                panel.EdEnabledField(QStringLiteral("pMotivo"), excluir);
                panel.EdRequiredField(QStringLiteral("pMotivo"), excluir);
            }
        };
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        ++execucoes;
        TnMsgTreeNode *g = MsgTree(tmGrupo, QStringLiteral("Títulos de %1").arg(Param("pDataBase").GetText()));
        MsgTree(tmSucesso, QStringLiteral("Título 1 gerado"), g);
        MsgTree(tmAviso, QStringLiteral("Título 2 sem vencimento"), g);
        ConfigurarProgressoTotal(0, 4, QStringLiteral("Gerando"));
        IncProgressoTotal(4);
    }
};

// Tallies two items written and one refused; with pFalhar it fails after telling of its work.
class TUiTesteApuracao : public TnDMPowerParam
{
  public:
    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        npqPowerParam().Add({.Alias = "pFalhar", .Caption = "Falhar", .Position = 1, .Value = "0"});
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        PedirItens();
        ItemGravado(2);
        ItemRecusado(QStringLiteral("Título 3 recusado"));
        MsgTree(tmSucesso, QStringLiteral("Títulos gerados"));
        if (Param(QStringLiteral("pFalhar")).GetAsString() == QLatin1String("1"))
            throw EnException(QStringLiteral("Disco cheio."));
    }
};

// Refuses to be set up (its line is not there any more, as a line's dialog says).
class TUiTesteRecusa : public TnDMPowerParam
{
  public:
    void AntesConfigurar(QObject *form) override
    {
        TnDMPowerParam::AntesConfigurar(form);
        throw EnException(QStringLiteral("Selecione a conta."));
    }
};

class DbFrmProcessoTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        UsuarioAdministrador();
        nRegisterClass(nMakeClassInfo<TUiTesteProcesso>(QStringLiteral("TUiTesteProcesso")));
        processo = CriarDMNovoAs<TUiTesteProcesso>(QStringLiteral("TUiTesteProcesso"));
        ASSERT_NE(processo, nullptr);
        frm = std::make_unique<TnFrmPowerParam>(*processo);
    }
    void TearDown() override
    {
        frm.reset();
        processo.reset();
        nUnRegisterClass(QStringLiteral("TUiTesteProcesso"));
        KalvoDbTest::TearDown();
    }
    QLineEdit *linha(const char *alias) { return qobject_cast<QLineEdit *>(frm->Editor(QString::fromUtf8(alias))); }

    std::unique_ptr<TUiTesteProcesso> processo;
    std::unique_ptr<TnFrmPowerParam> frm;
};

TEST_F(DbFrmProcessoTest, BuildsOneEditorPerShownParameterWithRequiredMarks)
{
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Gerar Títulos"));
    auto *combo = qobject_cast<QComboBox *>(frm->Editor(QStringLiteral("pOperacao")));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Gerar"));
    ASSERT_NE(linha("pDataBase"), nullptr);
    EXPECT_EQ(frm->Rotulo(QStringLiteral("pDataBase"))->text(), QStringLiteral("Data Base *"));
    EXPECT_FALSE(frm->Editor(QStringLiteral("pMotivo"))->isEnabled());
    EXPECT_EQ(frm->Editor(QStringLiteral("pInterno")), nullptr); // hidden parameters get no editor
}

// A process that refuses its set-up gets no window: the refusal reaches the caller and nothing of the window is left
// (neither a window nor, under the leak checker, any part of it).
TEST_F(DbFrmProcessoTest, AProcessThatRefusesItsSetUpLeavesNoWindow)
{
    TUiTesteRecusa recusa;
    const qsizetype janelas = QApplication::topLevelWidgets().size();
    try {
        TnFrmPowerParam janela(recusa);
        ADD_FAILURE() << "the window was made";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Selecione a conta."));
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), janelas);
}

TEST_F(DbFrmProcessoTest, AnEditRunsTheChangeHandlerAndTheWindowFollowsThePanel)
{
    auto *combo = qobject_cast<QComboBox *>(frm->Editor(QStringLiteral("pOperacao")));
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(processo->Param("pOperacao").GetAsString(), QStringLiteral("2"));
    EXPECT_TRUE(frm->Editor(QStringLiteral("pMotivo"))->isEnabled());
    EXPECT_EQ(frm->Rotulo(QStringLiteral("pMotivo"))->text(), QStringLiteral("Motivo *"));

    // A value set by the process shows in its editor, a date in the typed form.
    processo->Param("pDataBase").SetAsString(QStringLiteral("2026-03-31"));
    EXPECT_EQ(linha("pDataBase")->text(), QStringLiteral("31/03/2026"));
}

TEST_F(DbFrmProcessoTest, ARefusedDateIsSaidAndKeptAsTypedToBeMended)
{
    frm->show();
    QApplication::setActiveWindow(frm.get());
    linha("pDataBase")->setText(QStringLiteral("31/02/2026"));
    emit linha("pDataBase")->editingFinished();
    EXPECT_TRUE(processo->Param("pDataBase").IsEmpty());
    EXPECT_EQ(linha("pDataBase")->text(), QStringLiteral("31/02/2026"));
    EXPECT_EQ(QApplication::focusWidget(), linha("pDataBase"));
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_TRUE(Dialogs().Chamadas()[0].texto.contains(QStringLiteral("Data Base")))
        << Dialogs().Chamadas()[0].texto.toStdString();
    // Typed without slashes, the date is taken.
    linha("pDataBase")->setText(QStringLiteral("01032026"));
    emit linha("pDataBase")->editingFinished();
    EXPECT_EQ(processo->Param("pDataBase").GetText(), QStringLiteral("01/03/2026"));
}

// Enter goes to the next parameter instead of running; Esc asks before dropping what was typed.
TEST_F(DbFrmProcessoTest, EnterMovesOnAndEscAsksBeforeDroppingTheParameters)
{
    frm->show();
    QApplication::setActiveWindow(frm.get());
    linha("pDataBase")->setFocus();
    QTest::keyClicks(linha("pDataBase"), QStringLiteral("01/03/2026"));
    QTest::keyClick(linha("pDataBase"), Qt::Key_Return);
    EXPECT_EQ(processo->execucoes, 0);
    EXPECT_NE(QApplication::focusWidget(), linha("pDataBase"));
    EXPECT_EQ(processo->Param("pDataBase").GetText(), QStringLiteral("01/03/2026"));

    Dialogs().Responder(QStringLiteral("Não"));
    QTest::keyClick(frm.get(), Qt::Key_Escape);
    EXPECT_TRUE(frm->isVisible());
    Dialogs().Responder(QStringLiteral("Sim"));
    QTest::keyClick(frm.get(), Qt::Key_Escape);
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(Dialogs().Pendentes(), 0);
}

TEST_F(DbFrmProcessoTest, FileFieldsOpenTheirChooserByKeyboardAndTakeTheChosenFile)
{
    frm->show();
    QApplication::setActiveWindow(frm.get());
    // What a person does in the chooser: the dialog's mode and suffix seen, a name typed, Enter.
    QFileDialog::AcceptMode modo{};
    QString sufixo;
    // An empty name: the person closes the chooser with Esc.
    const auto escolher = [&](const QString &nome) {
        auto *timer = new QTimer(frm.get());
        QObject::connect(timer, &QTimer::timeout, [&, nome, timer] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dlg = qobject_cast<QFileDialog *>(w); dlg && dlg->isVisible()) {
                    modo = dlg->acceptMode();
                    sufixo = dlg->defaultSuffix();
                    timer->stop(); // one chooser each
                    timer->deleteLater();
                    if (nome.isEmpty()) {
                        dlg->reject();
                        return;
                    }
                    if (auto *nomeArquivo = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        nomeArquivo->setText(nome);
                    static_cast<QDialog *>(dlg)->accept(); // QFileDialog::accept, as Enter would
                    return;
                }
        });
        timer->start(20);
    };
    const QString destino = TempPath() + QStringLiteral("/relatorio");
    linha("pArquivo")->setFocus();
    escolher(destino);
    QTest::keyClick(linha("pArquivo"), Qt::Key_F2);
    EXPECT_EQ(modo, QFileDialog::AcceptSave);
    EXPECT_EQ(sufixo, QStringLiteral("pdf"));
    EXPECT_EQ(processo->Param("pArquivo").GetAsString(), destino + QStringLiteral(".pdf"));

    // A file to read opens the chooser of existing files; closing it keeps the field as it was.
    processo->Param("pLido").SetAsString(QStringLiteral("/tmp/anterior.txt"));
    linha("pLido")->setFocus();
    escolher(QString());
    QTest::keyClick(linha("pLido"), Qt::Key_F3);
    EXPECT_EQ(modo, QFileDialog::AcceptOpen);
    EXPECT_EQ(processo->Param("pLido").GetAsString(), QStringLiteral("/tmp/anterior.txt"));
    // The button beside the field is on the Tab path.
    QApplication::setActiveWindow(frm.get());
    linha("pLido")->setFocus();
    QTest::keyClick(linha("pLido"), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("pLido_Escolher"));
}

TEST_F(DbFrmProcessoTest, ExecuteRunsTheProcessAndShowsItsMessageLines)
{
    // The typed date is taken at Execute even without leaving the editor.
    linha("pDataBase")->setText(QStringLiteral("01/03/2026"));
    const TnResultadoExecucao r = frm->Executar();
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(processo->execucoes, 1);
    EXPECT_EQ(frm->LinhasMensagens(),
              (QStringList{QStringLiteral("Títulos de 01/03/2026"), QStringLiteral("  Título 1 gerado"),
                           QStringLiteral("  Título 2 sem vencimento")}));
    QTreeWidgetItem *aviso = frm->ArvoreMensagens()->topLevelItem(0)->child(1);
    EXPECT_EQ(aviso->text(1), QStringLiteral("Aviso"));
    EXPECT_EQ(frm->ProgressoTotal()->maximum(), 4);
    EXPECT_TRUE(frm->ExecutouComSucesso());

    // A second run starts with a clean tree.
    frm->Executar();
    EXPECT_EQ(frm->LinhasMensagens().size(), 3);
}

// The window's tree ends with the run's tally, and a line that told of work later undone is shown undone.
TEST_F(DbFrmProcessoTest, TheTreeEndsWithTheTallyAndUndoneWorkShowsAsUndone)
{
    nRegisterClass(nMakeClassInfo<TUiTesteApuracao>(QStringLiteral("TUiTesteApuracao")));
    auto apuracao = CriarDMNovoAs<TUiTesteApuracao>(QStringLiteral("TUiTesteApuracao"));
    ASSERT_NE(apuracao, nullptr);
    {
        TnFrmPowerParam janela(*apuracao);
        const TnResultadoExecucao r = janela.Executar();
        EXPECT_EQ(r.CodigoSaida(), 3);
        EXPECT_EQ(janela.LinhasMensagens(),
                  (QStringList{QStringLiteral("Título 3 recusado"), QStringLiteral("Títulos gerados"),
                               QStringLiteral("Concluído: 2 gravados, 1 recusado.")}));
        EXPECT_EQ(janela.ArvoreMensagens()->topLevelItem(2)->text(1), QStringLiteral("Aviso"));

        apuracao->Param(QStringLiteral("pFalhar")).SetAsString(QStringLiteral("1"));
        Dialogs().Responder(0); // the error's message box
        const TnResultadoExecucao f = janela.Executar();
        EXPECT_EQ(f.CodigoSaida(), 1);
        EXPECT_EQ(janela.LinhasMensagens(),
                  (QStringList{QStringLiteral("Título 3 recusado"), QStringLiteral("Desfeito: Títulos gerados"),
                               QStringLiteral("Nada foi gravado.")}));
        EXPECT_EQ(janela.ArvoreMensagens()->topLevelItem(1)->text(1), QStringLiteral("Aviso"));
        EXPECT_EQ(janela.ArvoreMensagens()->topLevelItem(2)->text(1), QStringLiteral("Erro"));
    }
    apuracao.reset();
    nUnRegisterClass(QStringLiteral("TUiTesteApuracao"));
}

TEST_F(DbFrmProcessoTest, AMissingRequiredValueRefusesTheRunAndFocusesItsEditor)
{
    frm->show();
    Dialogs().Responder(0);
    const TnResultadoExecucao r = frm->Executar();
    EXPECT_EQ(r.Status, TnStatusExecucao::Recusado);
    EXPECT_EQ(processo->execucoes, 0);
    EXPECT_EQ(r.Campo.compare(QStringLiteral("pDataBase"), Qt::CaseInsensitive), 0);
    EXPECT_TRUE(frm->LinhasMensagens().isEmpty());
    EXPECT_FALSE(frm->ExecutouComSucesso());
}

// A dialog process closes its window, confirmed, after a run without error; a refused run keeps it open.
TEST_F(DbFrmProcessoTest, ADialogProcessClosesAfterARunWithoutError)
{
    processo->SetFecharAposExecutar(true);
    frm->show();
    Dialogs().Responder(0);
    EXPECT_EQ(frm->Executar().Status, TnStatusExecucao::Recusado);
    EXPECT_TRUE(frm->isVisible());
    linha("pDataBase")->setText(QStringLiteral("01/03/2026"));
    EXPECT_TRUE(frm->Executar().Ok());
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(frm->result(), QDialog::Accepted);
}

} // namespace
