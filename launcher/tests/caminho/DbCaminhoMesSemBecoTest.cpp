// A clerk's month at 1024x768 by keyboard, through the windows only: an address picked from its list for a person,
// the bank accounts that bank reconciliation needs, and the keys that must not trap the clerk.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/data/Nutildb.h"
#include "framework/ui/FrmGrid.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoMesSemBecoTest : public DbCaminhoTest
{
  protected:
    void Preparar() override
    {
        Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (1, 'Padaria Pão Quente', 2)");
        Sql("insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (7, 'Rua das Flores')");
        Sql("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, SIGLAESTADO, CEP) values (3, 7, 'SP', "
            "'01001000')");
    }
    static QString Celula(TnFrmGrid &g, int linha, const char *campo)
    {
        TnModeloDataSet *m = g.Modelo();
        return m->data(m->index(linha, m->ColunaDoCampo(S(campo)))).toString();
    }
};

// Pessoas > Endereços > Incluir, F2 on the address's cell, and the list's row taken by Enter or by "Selecionar": the
// address comes into the row being typed, which is then saved.
TEST_F(DbCaminhoMesSemBecoTest, AnAddressPickedFromItsListComesIntoThePersonsNewRow)
{
    struct Caso {
        const char *nome;
        std::function<void(QDialog &)> escolher;
    };
    const Caso casos[] = {
        {"Enter na pesquisa",
         [](QDialog &d) {
             auto *grade = d.findChild<TnFrmGrid *>();
             ASSERT_TRUE(grade && grade->Pesquisa());
             Escriturario::Teclar(grade->Pesquisa(), S("Flores"));
             QTest::keyClick(grade->Pesquisa(), Qt::Key_Return);
         }},
        {"Selecionar",
         [](QDialog &d) {
             auto *botoes = d.findChild<QDialogButtonBox *>();
             ASSERT_TRUE(botoes);
             QPushButton *ok = botoes->button(QDialogButtonBox::Ok);
             ASSERT_EQ(ok->text(), S("Selecionar"));
             ok->setFocus(Qt::TabFocusReason);
             QTest::keyClick(ok, Qt::Key_Space);
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Sql("delete from PESSOAENDERECO");
        Escriturario clerk(AbrirMenuDoEscritorio());
        auto *pessoas = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Cadastros"), S("Pessoas"), S("Pessoas")}));
        ASSERT_TRUE(pessoas);
        TnFrmGrid *enderecos = Escriturario::Pagina(*pessoas, "TnMobDMPessoaEndereco");
        ASSERT_TRUE(enderecos);
        QApplication::setActiveWindow(pessoas);
        enderecos->Incluir();
        TnModeloDataSet *m = enderecos->Modelo();
        const int linha = m->rowCount() - 1;
        const QModelIndex celula = m->index(linha, m->ColunaDoCampo(S("CODIGOENDERECO")));
        enderecos->Tabela()->setCurrentIndex(celula);
        enderecos->Tabela()->edit(celula);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && enderecos->Tabela()->isAncestorOf(editor));

        Escriturario::QuandoModal<QDialog>(caso.escolher);
        QTest::keyClick(editor, Qt::Key_F2);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_EQ(m->rowCount(), linha + 1) << "a linha em digitação se perdeu";
        EXPECT_EQ(Celula(*enderecos, linha, "CODIGOENDERECO"), S("3"));
        // Back in the form, the clerk is still in the grid and saves with F10.
        QApplication::setActiveWindow(pessoas);
        QWidget *foco = QApplication::focusWidget();
        ASSERT_TRUE(foco && enderecos->isAncestorOf(foco)) << (foco ? foco->metaObject()->className() : "sem foco");
        QTest::keyClick(foco, Qt::Key_F10);
        QApplication::processEvents();
        EXPECT_EQ(Valor("select CODIGOENDERECO from PESSOAENDERECO where CODIGOPESSOAFIN = 1").toInt(), 3)
            << Dialogs().Textos().join(S(" | ")).toStdString();
        menu.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
