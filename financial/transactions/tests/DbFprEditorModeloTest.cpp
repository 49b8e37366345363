// Who holds the transaction model: every editor holds a share of it, so none ever works on a freed one, and it
// goes with the last editor; the work area's tabs go with the area, none left open under the area's name.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "financial/transactions/FprDPAreaTrabalho.h"
#include "framework/contracts/AreaTrabalho.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/PowerParam.h"

#include <QMetaObject>

namespace
{

class DbFprEditorModeloTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kCaixa, kReceita, kDespesa}});
        TTransacao::Destruir();
    }
    void TearDown() override
    {
        TTransacao::Destruir();
        KalvoFinanceiroTest::TearDown();
    }
    static std::unique_ptr<TnDMPowerParam> Editor()
    {
        auto e = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPTransacao"));
        e->Configurar();
        return e;
    }
    // A new movement of office 1 opened in the editor, as another class opens it.
    static void AbrirMovimentacao(TnDMPowerParam &e)
    {
        e.Param(S("pCodigoEscrit")).SetAsInteger(1);
        e.Param(S("pTipoOper")).SetAsInteger(3);
        e.Param(S("pDataOper")).SetAsDate(QDate(2026, 3, 10));
        e.ExecutarExterno();
    }
};

TEST_F(DbFprEditorModeloTest, TheModelLivesWhileAnEditorHoldsItAndGoesWithTheLast)
{
    auto primeiro = Editor();
    auto segundo = Editor();
    ASSERT_TRUE(TTransacao::ExisteObjeto());
    TTransacao *modelo = &TTransacao::GetInstance();

    // One editor closing leaves the other its model, still the process's.
    primeiro.reset();
    ASSERT_TRUE(TTransacao::ExisteObjeto());
    EXPECT_EQ(&TTransacao::GetInstance(), modelo);
    AbrirMovimentacao(*segundo);
    EXPECT_EQ(&TTransacao::GetInstance(), modelo);
    EXPECT_EQ(modelo->CodigoEscrit, 1);
    EXPECT_EQ(modelo->FinalidadeAcerto, 3);

    // The process letting go of its model leaves the editor its own (a run on it reaches nothing freed); its next
    // run takes the process's new one.
    TTransacao::Destruir();
    AbrirMovimentacao(*segundo);
    ASSERT_TRUE(TTransacao::ExisteObjeto());
    EXPECT_EQ(TTransacao::GetInstance().CodigoEscrit, 1);
    EXPECT_EQ(TTransacao::GetInstance().FinalidadeAcerto, 3);

    segundo.reset();
    EXPECT_FALSE(TTransacao::ExisteObjeto());
}

// The dialogs the editor opens on a line (cheques, detail, cost centres, titles) hold a share of the model while they
// are open: the process letting go of it in the meantime leaves them the one they work on.
TEST_F(DbFprEditorModeloTest, TheLinesDialogsHoldTheModelWhileTheyAreOpen)
{
    // The dialog and the kind of line it is opened on (2, a destination; 0, one it has no such parameter).
    const struct {
        const char *classe;
        int chamada;
    } dialogos[] = {{"TnFprDPTransacaoCheque", 2},
                    {"TnFprDPTransacaoDetalhamento", 2},
                    {"TnFprDPTransacaoRateioCentroCusto", 2},
                    {"TnFprDPTransacaoTitulo", 0}};
    for (const auto &[classe, chamada] : dialogos) {
        SCOPED_TRACE(classe);
        TTransacao &t = TTransacao::GetInstance();
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = 1;
        t.DataTransacao = QDate(2026, 3, 10);
        TConta &linha = t.AddContaDestino();
        t.SetCodigoConta(linha, kCaixa.Codigo);
        t.ContaCurrent = t.DestinoCurrent = &linha;
        const std::weak_ptr<TTransacao> modelo = TTransacao::Compartilhar();

        auto dialogo = CriarDMNovoAs<TnDMPowerParam>(S(classe));
        ASSERT_NE(dialogo, nullptr);
        if (chamada)
            dialogo->Param(S("pTipoChamada")).SetAsInteger(chamada);
        dialogo->SetContexto(S("pConta"), &linha);
        dialogo->Configurar();
        TTransacao::Destruir();
        EXPECT_FALSE(modelo.expired()) << "the open dialog keeps its model";
        dialogo.reset();
        EXPECT_TRUE(modelo.expired()) << "and lets go of it when it closes";
    }
}

TEST_F(DbFprEditorModeloTest, TheWorkAreasTabsGoWithIt)
{
    const QString editor = S("TnFprDPTransacao");
    auto area = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPAreaTrabalho"));
    area->Configurar();
    auto *contrato = dynamic_cast<IKalvoAreaTrabalho *>(area.get());
    ASSERT_NE(contrato, nullptr);
    TnComponent *aba = contrato->AbrirProcessoEmAba(editor, QString());
    ASSERT_NE(aba, nullptr);
    ASSERT_EQ(nInstancias(editor).size(), 1);
    EXPECT_EQ(nInstancias(editor).first()->InstanceName(), TnFprDPAreaTrabalho::NomeInstancia());

    area.reset();
    EXPECT_TRUE(nInstancias(editor).isEmpty());
    EXPECT_FALSE(TTransacao::ExisteObjeto()) << "the model went with its only editor";
    // A caller looking for the area's editor now gets a new one, of its own.
    TnComponent *e = CriarDM(editor, nullptr, TnFprDPAreaTrabalho::NomeInstancia());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(nInstancias(editor).size(), 1);
    DestruirDM(e);
    EXPECT_TRUE(nInstancias(editor).isEmpty());
}

} // namespace
