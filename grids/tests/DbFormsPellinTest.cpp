// The windows of the module as a person uses them: the IBPT import with its file chooser and guidance, and a
// query put together in the builder, run and exported.
#include "framework/core/Registry.h"
#include "framework/query/FrmConsultaPersonalizada.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/DbAdminTest.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

// Operates the two windows through their own widgets, finding them by object name or through the
// form's accessors. The first test switches the import from one file to a folder, writes a small
// table there and runs it. The second builds queries from catalogue entities, ticks links and
// columns, adds a condition, then runs and exports. Where Qt signals only a person's action, the
// test emits the signal itself.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

using DbFormsPellinTest = KalvoDbAdminTest;

void Foto(QWidget &w, const char *nome)
{
    w.resize(1024, 768);
    // The window is shown on every run; only the picture depends on KALVO_FOTOS, which names the
    // folder to save it in.
    w.show();
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        w.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + QLatin1Char('/') + S(nome));
}

TEST_F(DbFormsPellinTest, ImportWindowChoosesFileOrFolderAndShowsGuidance)
{
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPAtualizarIndiceIBPTLeiTransp")));
    ASSERT_TRUE(p);
    // The form works on the process by reference, so p is declared first and is destroyed after
    // it.
    TnFrmPowerParam frm(*p);
    Foto(frm, "ibpt.png");
    ASSERT_NE(frm.findChild<QToolButton *>(S("pCaminhoArquivo_Escolher")), nullptr);
    ASSERT_NE(frm.findChild<QToolButton *>(S("pDiretorio_Escolher")), nullptr);
    // The place starts as a single file, so the folder button is disabled until the choice
    // changes.
    EXPECT_FALSE(frm.findChild<QToolButton *>(S("pDiretorio_Escolher"))->isEnabled());
    ASSERT_NE(frm.findChild<QLabel *>(S("pProcessamento_Separador")), nullptr);
    EXPECT_EQ(frm.findChild<QLabel *>(S("pProcessamento_Separador"))->text(), S("Tipo Processamento"));
    ASSERT_NE(frm.LinkOrientacao(), nullptr);
    EXPECT_TRUE(frm.LinkOrientacao()->text().contains(S("/Site/PassoPasso")));

    // Choosing "Vários Arquivos" switches the fields, as typed in the window.
    auto *tipo = qobject_cast<QComboBox *>(frm.Editor(S("pTipoLocal")));
    ASSERT_NE(tipo, nullptr);
    // The item is found by its stored value, "1" for loVariosArquivos, so the test does not depend
    // on the order of the list.
    tipo->setCurrentIndex(tipo->findData(S("1")));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
    emit tipo->activated(tipo->currentIndex());
    EXPECT_TRUE(frm.findChild<QToolButton *>(S("pDiretorio_Escolher"))->isEnabled());
    EXPECT_FALSE(frm.Editor(S("pCaminhoArquivo"))->isEnabled());

    QDir().mkpath(TempPath() + S("/t"));
    // The name matters: its 13th and 14th characters, "GO", give the state of the table.
    QFile f(TempPath() + S("/t/TabelaIBPTaxGO.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The row has twelve values for thirteen headings: the last one, fonte, is left out and the
    // row is still imported.
    f.write("codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;"
            "chave;versao;fonte\r\n101;;1;Contabilidade;13,45;15,2;0;2,5;01/01/2024;30/06/2024;K;24.1.A\r\n");
    f.close();
    auto *dir = qobject_cast<QLineEdit *>(frm.Editor(S("pDiretorio")));
    dir->setText(TempPath() + S("/t"));
    // setText does not emit editingFinished, so leaving the field is simulated here.
    emit dir->editingFinished();
    const TnResultadoExecucao r = frm.Executar();
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // One row counts as two records because it queues two statements, the new service and its
    // rate.
    EXPECT_TRUE(frm.LinhasMensagens().contains(S("2 registro(s) importado(s)!")))
        << frm.LinhasMensagens().join(S("|")).toStdString();
    Foto(frm, "ibpt-depois.png");
}

TEST_F(DbFormsPellinTest, QueryBuiltInTheWindowRunsAndExports)
{
    Nutildb::ExecutarSQLDireto(S("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values "
                                 "(100, 'Maria', 1), (200, 'José', 1)"));
    std::unique_ptr<TnDPConfiguradorConsultaPersonalizada> p(
        CriarDMNovoAs<TnDPConfiguradorConsultaPersonalizada>(S("TKalvoDPConfiguradorConsultaPersonalizada")));
    ASSERT_TRUE(p);
    TnFrmConsultaPersonalizada frm(*p);
    // The ten catalogue entries fall under three group names, each a top-level item.
    EXPECT_EQ(frm.Entidades()->topLevelItemCount(), 3); // "Contas a Pagar", "Contas a Receber", "Cadastros"

    ASSERT_TRUE(frm.IniciarConsulta(S("TnMobDMPessoa")));
    EXPECT_EQ(frm.Ligacoes()->count(), 0);
    ASSERT_TRUE(frm.IniciarConsulta(S("TKalvoDMContaReceber")));
    ASSERT_EQ(frm.Ligacoes()->count(), 2);
    // Ticking a suggested link brings its entity into the query, which then holds two.
    frm.Ligacoes()->item(1)->setCheckState(Qt::Checked); // the person
    EXPECT_EQ(frm.Ligacoes()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(p->Consulta().Entidades().size(), 2);

    // A person-only query has no link: start again on persons and pick a column and a condition.
    ASSERT_TRUE(frm.IniciarConsulta(S("TnMobDMPessoa")));
    for (int i = 0; i < frm.Colunas()->count(); ++i)
        if (frm.Colunas()->item(i)->text().endsWith(S("Nome / Razão Social")))
            frm.Colunas()->item(i)->setCheckState(Qt::Checked);
    ASSERT_EQ(p->Consulta().Colunas().size(), 1);
    frm.AdicionarCondicao();
    // A condition row holds the field in cell 0, the operator in cell 1 and the value in cell 2.
    auto *campo = qobject_cast<QComboBox *>(frm.Condicoes()->cellWidget(0, 0));
    auto *op = qobject_cast<QComboBox *>(frm.Condicoes()->cellWidget(0, 1));
    campo->setCurrentIndex(campo->findText(S("Pessoa - Nome / Razão Social")));
    op->setCurrentIndex(op->findText(S("começa com")));
    qobject_cast<QLineEdit *>(frm.Condicoes()->cellWidget(0, 2))->setText(S("ma"));
    const TnResultadoExecucao r = frm.Executar();
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    ASSERT_NE(frm.Grade()->model(), nullptr);
    // "ma" finds Maria and not José, so the prefix comparison ignores case.
    EXPECT_EQ(frm.Grade()->model()->rowCount(), 1);
    EXPECT_EQ(frm.Grade()->model()->index(0, 0).data().toString(), S("Maria"));
    Foto(frm, "consulta.png");

    frm.Exportar(TempPath() + S("/saida.csv"));
    QFile f(TempPath() + S("/saida.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The query has a single column, so the name is directly followed by the line end.
    EXPECT_TRUE(f.readAll().contains("Maria\r\n"));
}

} // namespace
