// A process parameter taking several codes is ticked in its register's list, by keyboard: the boleto's clients; the
// list holds the rows of the office and companies the run will use.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/core/Settings.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/EscolhaVarios.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoVariosCodigosTest : public DbCaminhoTest
{
  protected:
    void Preparar() override
    {
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco do Brasil')");
        for (const auto &[codigo, nome] : {std::pair{100, "Padaria Sol"}, std::pair{101, "Farmácia Lua"},
                                           std::pair{102, "Mercado Estrela"}, std::pair{103, "Padaria Norte"}})
            Cliente(codigo, nome);
        // The list a person sees, instead of the text prompt of test mode.
        FAnterior = nEditores::SetSeletorVarios(&nEditores::EscolherVariosPorGrade);
    }
    void TearDown() override
    {
        nEditores::SetSeletorVarios(FAnterior);
        DbCaminhoTest::TearDown();
    }

    // The boleto window, open at its client field.
    QLineEdit *AbrirBoletos(Escriturario &clerk)
    {
        FJanela = qobject_cast<TnFrmPowerParam *>(clerk.AbrirClasse("TKalvoDPGerarBoletoGrafico"));
        return FJanela ? FJanela->findChild<QLineEdit *>(S("pCodigoCliente")) : nullptr;
    }
    // F2 in the field; `fn` works the list while it is up.
    static void Marcar(QLineEdit *campo, std::function<void(QDialog &)> fn)
    {
        Escriturario::QuandoModal<QDialog>(std::move(fn));
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(campo, Qt::Key_F2);
    }
    static QStringList Marcados(const QTableWidget &t)
    {
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.item(r, 0)->checkState() == Qt::Checked)
                out << t.item(r, 1)->text();
        return out;
    }

    TnFrmPowerParam *FJanela = nullptr;
    nEditores::TnSeletorVarios FAnterior;
};

// The clerk types one code, opens the list with F2 (that code is ticked), narrows it by a name, goes down to the
// row, ticks it with Space, and confirms with Enter: the field holds both codes, and so does the process.
TEST_F(DbCaminhoVariosCodigosTest, TheClerkTicksSeveralClientsByKeyboard)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    QLineEdit *campo = AbrirBoletos(clerk);
    ASSERT_TRUE(campo);
    EXPECT_TRUE(FJanela->findChild<QToolButton *>(S("pCodigoCliente_Consultar")));
    campo->setFocus(Qt::TabFocusReason);
    Escriturario::Teclar(campo, S("101"));

    QStringList aoAbrir, visiveis;
    QString contagem;
    Marcar(campo, [&](QDialog &d) {
        auto *lista = d.findChild<QTableWidget *>(S("Lista"));
        auto *pesquisa = d.findChild<QLineEdit *>(S("Pesquisa"));
        if (!lista || !pesquisa) {
            d.reject();
            return;
        }
        aoAbrir = Marcados(*lista);
        Escriturario::Teclar(pesquisa, S("padaria n"));
        for (int r = 0; r < lista->rowCount(); ++r)
            if (!lista->isRowHidden(r))
                visiveis << lista->item(r, 1)->text();
        QTest::keyClick(pesquisa, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Space);
        contagem = d.findChild<QLabel *>(S("Marcados"))->text();
        d.grab().save(QStringLiteral("/tmp/h39-marcar-clientes.png"));
        QTest::keyClick(lista, Qt::Key_Return);
    });
    EXPECT_EQ(aoAbrir, QStringList{S("101")});
    EXPECT_EQ(visiveis, QStringList{S("103")});
    EXPECT_EQ(contagem, S("2 marcados"));
    EXPECT_EQ(campo->text(), S("101,103"));
    TnpqParamItem *item = FJanela->Processo()->npqPowerParam().ParamUnCheck(S("pCodigoCliente"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetAsString(), S("101,103"));
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(S(" | ")).toStdString();
}

// A range typed before shows its codes ticked; "Marcar todos" acts on the rows the search shows; Esc leaves the
// field as it was; unticking every row empties it.
TEST_F(DbCaminhoVariosCodigosTest, TheListStartsFromTheCodesTypedAndEscKeepsThem)
{
    Escriturario clerk(AbrirMenuDoEscritorio());
    QLineEdit *campo = AbrirBoletos(clerk);
    ASSERT_TRUE(campo);
    campo->setText(S("101-102"));

    QStringList aoAbrir;
    Marcar(campo, [&](QDialog &d) {
        auto *lista = d.findChild<QTableWidget *>(S("Lista"));
        aoAbrir = lista ? Marcados(*lista) : QStringList();
        Escriturario::Teclar(d.findChild<QLineEdit *>(S("Pesquisa")), S("padaria"));
        d.findChild<QPushButton *>(S("MarcarTodos"))->click();
        QTest::keyClick(lista, Qt::Key_Escape);
    });
    EXPECT_EQ(aoAbrir, (QStringList{S("101"), S("102")}));
    EXPECT_EQ(campo->text(), S("101-102"));

    Marcar(campo, [&](QDialog &d) {
        auto *pesquisa = d.findChild<QLineEdit *>(S("Pesquisa"));
        Escriturario::Teclar(pesquisa, S("padaria"));
        d.findChild<QPushButton *>(S("MarcarTodos"))->click();
        QTest::keyClick(pesquisa, Qt::Key_Return);
    });
    EXPECT_EQ(campo->text(), S("100,101,102,103"));

    Marcar(campo, [&](QDialog &d) {
        d.findChild<QPushButton *>(S("DesmarcarTodos"))->click();
        QTest::keyClick(d.findChild<QLineEdit *>(S("Pesquisa")), Qt::Key_Return);
    });
    EXPECT_EQ(campo->text(), QString());
    EXPECT_TRUE(FJanela->Processo()->npqPowerParam().ParamUnCheck(S("pCodigoCliente"))->IsEmpty());
}

// A list of codes follows what the run will use: in an edition that does not show the removal's office, the
// transactions of the office selected; the establishments of the companies typed beside them, one or several.
TEST_F(DbCaminhoVariosCodigosTest, AListOffersTheRowsOfTheOfficeAndCompaniesTheRunWillUse)
{
    Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'Filial')");
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1), (2)");
    Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO) "
        "values (1, 5, '2026-03-10', 1, 1, 10), (1, 6, '2026-03-11', 1, 1, 20), (2, 7, '2026-03-12', 1, 1, 30)");
    Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (5, 'Cinco'), (6, 'Seis'), (7, 'Sete')");
    Sql("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) values (5, 1, "
        "'Cinco Matriz', 'SP', 100), (5, 3, 'Cinco Filial', 'SP', 100), (6, 1, 'Seis Matriz', 'SP', 100), (7, 2, "
        "'Sete Filial', 'SP', 100)");
    TnSettings::Instance().SetValue(S("financeiro/produto"), 1);
    struct Edicao {
        ~Edicao() { TnSettings::Instance().SetValue(QStringLiteral("financeiro/produto"), QVariant()); }
    } edicao;
    Escriturario clerk(AbrirMenuDoEscritorio());
    const struct {
        const char *classe;
        const char *empresas; // typed into "Empresa" first, when the process has it
        const char *alias;
        int linhas;
        const char *nome; // a name the list must hold
    } casos[] = {
        {"TnFprDPExcluirTransacao", "", "pCodigoAcerto", 2, ""}, // office 1's 5 and 6, not office 2's 7
        {"TKalvoDPBuscarDadosFat", "5;6", "pCodigoEstab", 3, "Seis Matriz"},
        {"TKalvoDPBuscarDadosFat", "7", "pCodigoEstab", 1, "Sete Filial"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.classe) + " " + c.empresas);
        auto *janela = qobject_cast<TnFrmPowerParam *>(clerk.AbrirClasse(c.classe));
        ASSERT_TRUE(janela) << Dialogs().Textos().join(S(" | ")).toStdString();
        if (*c.empresas)
            Escriturario::Parametro(*janela, "pCodigoEmpresa", S(c.empresas));
        else // no office field: the office is the selection's
            EXPECT_TRUE(!janela->Editor(S("pCodigoEscrit")) &&
                        janela->Processo()->npqPowerParam().Param(S("pCodigoEscrit")).GetAsString() == S("1"));
        auto *campo = qobject_cast<QLineEdit *>(janela->Editor(S(c.alias)));
        ASSERT_TRUE(campo);
        int linhas = -1;
        QString textos;
        Marcar(campo, [&](QDialog &d) {
            auto *lista = d.findChild<QTableWidget *>(S("Lista"));
            if (lista) {
                linhas = lista->rowCount();
                for (int r = 0; r < lista->rowCount(); ++r)
                    for (int k = 1; k < lista->columnCount(); ++k)
                        textos += lista->item(r, k)->text() + S("|");
            }
            QTest::keyClick(lista ? static_cast<QWidget *>(lista) : &d, Qt::Key_Escape);
        });
        EXPECT_EQ(linhas, c.linhas) << textos.toStdString();
        EXPECT_TRUE(textos.contains(S(c.nome))) << textos.toStdString();
        if (*c.empresas)
            Dialogs().Responder(S("Sim")); // closed without running what was typed
        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(CodigosDaSelecao, TakesTheCodesOfTheTypedCodesAndRanges)
{
    const QStringList codigos{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("8"),
                              QStringLiteral("12")};
    const struct {
        const char *texto;
        QStringList esperado;
    } casos[] = {
        {"", {}},
        {"3", {QStringLiteral("3")}},
        {"1, 5-8", {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("8")}},
        {"4-11;12", {QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("12")}},
        {"2;4", {}},
        {"1,x", {}},  // unreadable: nothing ticked rather than a part of it
        {"1,,3", {}}, // an empty piece is not read either
        {"8-5", {}},  // an inverted range takes nothing
    };
    for (const auto &c : casos)
        EXPECT_EQ(nEditores::CodigosDaSelecao(QString::fromUtf8(c.texto), codigos), c.esperado) << c.texto;
}

} // namespace
