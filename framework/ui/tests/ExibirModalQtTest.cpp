// The desktop's modal presenter: a grid form drawn from what it answers by name, edits and closes routed back to it.
#include "framework/ui/ExibirModalQt.h"

#include "framework/contracts/FormGrade.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/modules/ExibirModal.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A grid form of two rows: the office column is editable, the name is not; a
// row with an office is green; closing with OK is refused while a row lacks its office.
class TUiTesteGrade : public TnComponent, public IKalvoFormGrade
{
  public:
    bool Visivel() const override { return true; }
    QList<QVariantList> linhas{{QVariant(), QStringLiteral("Banco Um")}, {3, QStringLiteral("Banco Dois")}};
    QStringList editados;
    QList<int> fechamentos;
    QStringList pressionados;
    QString mensagem;

    QString Titulo() const override { return QStringLiteral("Escritório por conta"); }
    QStringList Colunas() const override { return {QStringLiteral("CODIGOESCRIT"), QStringLiteral("NOME")}; }
    QString Rotulo(const QString &c) const override
    {
        return c == QLatin1String("NOME") ? QStringLiteral("Conta") : QStringLiteral("Escritório");
    }
    bool Editavel(const QString &c) const override { return c == QLatin1String("CODIGOESCRIT"); }
    int Linhas() const override { return int(linhas.size()); }
    QVariant Valor(int l, const QString &c) const override
    {
        return linhas.value(l).value(c == QLatin1String("NOME") ? 1 : 0);
    }
    int Cor(int l) const override { return linhas.value(l).value(0).isNull() ? 0 : 0x008000; }
    bool Editar(int l, const QString &c, const QVariant &v) override
    {
        editados << QStringLiteral("%1:%2=%3").arg(l).arg(c, v.toString());
        bool ok = false;
        const int escrit = v.toString().toInt(&ok);
        if (!ok) {
            mensagem = QStringLiteral("Escritório inválido.");
            return false;
        }
        linhas[l][0] = escrit;
        return true;
    }
    QStringList NomesBotoes() const override { return {QStringLiteral("Limpar")}; }
    bool Pressionar(const QString &b) override
    {
        pressionados << b;
        for (auto &l : linhas)
            l[0] = QVariant();
        return true;
    }
    bool FecharComo(int r) override
    {
        fechamentos << r;
        for (const auto &l : linhas)
            if (r == 1 && l.value(0).isNull()) {
                mensagem = QStringLiteral("Informe o escritório de todas as contas.");
                return false;
            }
        return true;
    }
    QString UltimaMensagem() const override { return mensagem; }
};

// Runs `passo` on the modal window once it is up.
void QuandoAberta(std::function<void(QDialog &)> passo)
{
    QTimer::singleShot(0, [passo] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        passo(*dlg);
    });
}

QPushButton *Botao(QDialog &dlg, const QString &texto)
{
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        if (b->text().remove(QLatin1Char('&')) == texto)
            return b;
    return nullptr;
}

class ExibirModalQt : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        FAntes = nSetExibirModal(nullptr);
        nInstalarExibirModalQt();
    }
    void TearDown() override { nSetExibirModal(std::move(FAntes)); }
    TnExibirModal FAntes;
};

TEST_F(ExibirModalQt, GridFormIsDrawnFromItsAnswersAndEditsGoBackToIt)
{
    TUiTesteGrade form;
    QString titulo, cabecalho, nome, corLinha1;
    bool nomeEditavel = true;
    QString recusa;
    QuandoAberta([&](QDialog &dlg) {
        titulo = dlg.windowTitle();
        auto *t = dlg.findChild<QTableWidget *>();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->rowCount(), 2);
        cabecalho = t->horizontalHeaderItem(1)->text();
        nome = t->item(0, 1)->text();
        nomeEditavel = t->item(0, 1)->flags().testFlag(Qt::ItemIsEditable);
        corLinha1 = t->item(1, 0)->background().color().name();
        t->item(0, 0)->setText(QStringLiteral("x")); // refused: the message shows, the value stays empty
        recusa = dlg.findChild<QLabel *>()->text();
        Botao(dlg, QStringLiteral("OK"))->click(); // refused: a row has no office
        EXPECT_TRUE(dlg.isVisible());
        t->item(0, 0)->setText(QStringLiteral("7"));
        Botao(dlg, QStringLiteral("OK"))->click();
    });
    EXPECT_TRUE(nExibirModal(form));
    EXPECT_EQ(titulo, QStringLiteral("Escritório por conta"));
    EXPECT_EQ(cabecalho, QStringLiteral("Conta"));
    EXPECT_EQ(nome, QStringLiteral("Banco Um"));
    EXPECT_FALSE(nomeEditavel);
    EXPECT_EQ(corLinha1, QStringLiteral("#008000"));
    EXPECT_EQ(recusa, QStringLiteral("Escritório inválido."));
    EXPECT_EQ(form.editados, (QStringList{QStringLiteral("0:CODIGOESCRIT=x"), QStringLiteral("0:CODIGOESCRIT=7")}));
    EXPECT_EQ(form.fechamentos, (QList<int>{1, 1}));
    EXPECT_EQ(form.linhas[0][0].toInt(), 7);
}

TEST_F(ExibirModalQt, ButtonsAndCancelReachTheForm)
{
    TUiTesteGrade form;
    int linhasVerdes = -1;
    QuandoAberta([&](QDialog &dlg) {
        Botao(dlg, QStringLiteral("Limpar"))->click();
        auto *t = dlg.findChild<QTableWidget *>();
        linhasVerdes = 0;
        for (int l = 0; l < t->rowCount(); ++l)
            linhasVerdes += t->item(l, 0)->background().style() != Qt::NoBrush;
        dlg.reject();
    });
    EXPECT_FALSE(nExibirModal(form));
    EXPECT_EQ(form.pressionados, QStringList{QStringLiteral("Limpar")});
    EXPECT_EQ(linhasVerdes, 0); // redrawn after the button
    EXPECT_EQ(form.fechamentos, QList<int>{2});
}

TEST(ExibirModalSemJanela, AskingWithoutAPresenterIsAnError)
{
    TnExibirModal antes = nSetExibirModal(nullptr);
    TUiTesteGrade form;
    EXPECT_THROW(nExibirModal(form), EnException);
    nSetExibirModal(std::move(antes));
}

} // namespace
