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
