// The work area and the transaction browse on a database: buttons by edition, the configuration check, tabs, and
// the transactions the user's read rights hide.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "financial/transactions/FprDPAreaTrabalho.h"
#include "framework/core/Hooks.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "framework/users/Rights.h"

#include <QPushButton>
#include <QTabWidget>

namespace
{

// A process that stands for one the work area opens in a tab.
class TTesteProcessoAba : public TnDMPowerParam
{
  public:
    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        npqPowerParam().SetCaption(QStringLiteral("Processo: Teste da Aba"));
    }
};
KALVO_REGISTER_CLASS(TTesteProcessoAba);

class DbFprAreaTrabalhoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        nSetHostModule(51);
        nLiberarSelecao();
        Escritorio(1);
        nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
    }
    void TearDown() override
    {
        nLiberarSelecao();
        nSetHostModule(7);
        KalvoFinanceiroTest::TearDown();
    }
    std::unique_ptr<TnDMPowerParam> Area()
    {
        std::unique_ptr<TnDMPowerParam> a(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPAreaTrabalho")));
        EXPECT_NE(a, nullptr);
        if (a)
            a->Configurar();
        return a;
    }
    static bool Visivel(QObject &a, const char *botao)
    {
        bool ok = false;
        QMetaObject::invokeMethod(&a, "BotaoVisivel", Q_RETURN_ARG(bool, ok), Q_ARG(QString, S(botao)));
        return ok;
    }
    static int Chamar(QObject &a, const char *metodo)
    {
        int r = 0;
        QMetaObject::invokeMethod(&a, metodo, Q_RETURN_ARG(int, r));
        return r;
    }
    static QString Aba(QObject &a, const char *metodo, int i)
    {
        QString r;
        QMetaObject::invokeMethod(&a, metodo, Q_RETURN_ARG(QString, r), Q_ARG(int, i));
        return r;
    }
    // Throws what the work area throws (the call is direct).
    static TnComponent *Abrir_(QObject &a, const char *classe)
    {
        auto *area = dynamic_cast<IKalvoAreaTrabalho *>(&a);
        return area ? area->AbrirProcessoEmAba(S(classe)) : nullptr;
    }
    static bool Pressionar(QObject &a, const char *botao)
    {
        bool ok = false;
        QMetaObject::invokeMethod(&a, "Pressionar", Q_RETURN_ARG(bool, ok), Q_ARG(QString, S(botao)));
        return ok;
    }
};

TEST_F(DbFprAreaTrabalhoTest, ButtonsOfTheBasicEditionAndTheConfigurationCheck)
{
    auto a = Area();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Param(S("pCodigoEscrit")).GetAsInteger(), 1);
    for (const char *b : {"btnExRecebimento", "btnExPagamento", "btnExMovimentacao", "btnExManutencao"})
        EXPECT_TRUE(Visivel(*a, b)) << b;
    for (const char *b : {"btnExTransacao", "btnExNegociacao", "btnExDescBanc"})
        EXPECT_FALSE(Visivel(*a, b)) << b;
    EXPECT_TRUE(Visivel(*a, "BtnExCheque"));

    // Without the office's financial configuration nothing opens.
    EXPECT_EQ(Falha([&] { Pressionar(*a, "btnExManutencao"); }),
              S("Configuração financeira não localizada para a empresa selecionada! Cadastre-a em Configurações > "
                "Configuração Escritório - Novo (janela \"Gerais da Empresa\")."));
    EXPECT_EQ(Chamar(*a, "QuantidadeAbas"), 0);
    // The invisible button does nothing.
    EXPECT_FALSE(Pressionar(*a, "btnExDescBanc"));
}

TEST_F(DbFprAreaTrabalhoTest, AProcessOpensInOneTabAndRunningClosesThemAll)
{
    auto a = Area();
    TnComponent *p = Abrir_(*a, "TTesteProcessoAba");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(Chamar(*a, "QuantidadeAbas"), 1);
    EXPECT_EQ(Aba(*a, "NomeAba", 0), S("tabTesteProcessoAba"));
    EXPECT_EQ(Aba(*a, "CaptionAba", 0), S("Teste da Aba"));
    EXPECT_EQ(p->InstanceName(), TnFprDPAreaTrabalho::NomeInstancia());
    // A caller creating the class with the work area's instance name finds the tab's process.
    TnComponent *mesmo = CriarDM(S("TTesteProcessoAba"), nullptr, TnFprDPAreaTrabalho::NomeInstancia());
    EXPECT_EQ(mesmo, p);
    DestruirDM(mesmo);

    // Pressing again only activates the tab (a process other than the editor is not reused).
    EXPECT_THROW(Abrir_(*a, "TTesteProcessoAba"), EnAbort);
    EXPECT_EQ(Chamar(*a, "QuantidadeAbas"), 1);
    EXPECT_EQ(Chamar(*a, "AbaAtiva"), 0);

    EXPECT_EQ(Falha([&] { Abrir_(*a, "TnFprDPNaoExiste"); }), S("Classe não registrada: TnFprDPNaoExiste"));

    QPointer<TnComponent> guardado(p);
    a->ExecutarExterno();
    EXPECT_EQ(Chamar(*a, "QuantidadeAbas"), 0);
    EXPECT_TRUE(guardado.isNull());
}

// In its window: the bar of buttons (one whose process is not built is disabled and says why), and the editor a
// button opens drawn on a page of its own, gone again when the work area closes its tabs.
TEST_F(DbFprAreaTrabalhoTest, TheWindowDrawsTheButtonsAndTheOpenedProcessesInPages)
{
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILFPR) values (1, ?)", {QDate(2020, 1, 1)});
    std::unique_ptr<TnDMPowerParam> a(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPAreaTrabalho")));
    ASSERT_NE(a, nullptr);
    TnFrmPowerParam frm(*a);
    frm.show();
    QPushButton *receb = frm.BotaoProcesso(S("btnExRecebimento"));
    QPushButton *manut = frm.BotaoProcesso(S("btnExManutencao"));
    ASSERT_TRUE(receb && manut);
    EXPECT_EQ(receb->text(), S("&Recebimentos"));
    EXPECT_FALSE(frm.BotaoProcesso(S("btnExTransacao"))->isVisible());
    EXPECT_TRUE(manut->isEnabled());

    receb->click();
    ASSERT_NE(frm.AbasObjetos(), nullptr);
    ASSERT_EQ(frm.AbasObjetos()->count(), 1);
    EXPECT_EQ(frm.AbasObjetos()->tabText(0), S("Recebimento"));
    auto *editor = qobject_cast<TnFrmPowerParam *>(frm.AbasObjetos()->widget(0));
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->Grade(S("grdOrigem")), nullptr);
    EXPECT_EQ(editor->Processo()->Param(S("pTipoOper")).GetAsInteger(), 1);
    // The search of transactions by title opens on a page of its own.
    manut->click();
    ASSERT_EQ(frm.AbasObjetos()->count(), 2);
    EXPECT_EQ(frm.AbasObjetos()->tabText(1), S("Manutenção de Transações"));
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS")) {
        frm.resize(1024, 768);
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/area-trabalho.png"));
    }

    a->ExecutarExterno();
    EXPECT_EQ(frm.AbasObjetos()->count(), 0);
}

TEST_F(DbFprAreaTrabalhoTest, TheTransactionBrowseHidesWhatTheUserMayNotRead)
{
    for (int f = 1; f <= 3; ++f)
        Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO) "
            "values (1, ?, ?, 1, ?, 10)",
            {f, QDate(2024, 1, f), f});
    // The administrator reads everything.
    EXPECT_EQ(Abrir("TnFprDCFprAcerto")->nClientDataSet()->RecordCount(), 3);

    const int leitor = nUsuarios().CriarUsuario(S("Leitor"), S("leitor"), S("senha-do-leitor"));
    nDMDireitoUsuario().ConcederDireito(leitor, 51, S("dirRecebimentoLeitura"));
    nDMDireitoUsuario().ConcederDireito(leitor, 51, S("TnFprDCFprAcerto"));
    Con().SetUsuario(leitor, S("leitor"));
    auto dc = Abrir("TnFprDCFprAcerto");
    ASSERT_EQ(dc->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(dc->Campo(S("FINALIDADEACERTO"))->AsInteger(), 1);
}

} // namespace
