// The accounting entries of a payable and of a transaction: generated from the rules of the tables linked to
// their accounts, shown by "Integração Contábil" (Ctrl+I), regenerated and adjusted.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/contracts/AjusteHistoricos.h"
#include "framework/data/ClientDataSet.h"
#include "framework/finance/ContabilizacaoFpr.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"

namespace
{

class DbFprContabilizacaoDocumentosTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kCaixa, kReceita, kDespesa, {22, "4.2", 2, 0, "Sem tabela"}},
                  .Escritorios = {{1, "Um"}},
                  .Pessoas = {{5, "Fornecedor Cinco"}},
                  .Contabiliza = true});
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, CONTABILIZA) values (1, '1')");
        Sql("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (1, 'Despesas', 52), (2, "
            "'Receitas', 52), (3, 'Caixa', 52)");
        Sql("insert into TABELACTBREGRA (CODIGOTABELACTB, CODIGOREGRA, ORIGEMCONTACTB, NATUREZAREGRA, CONTACTB, "
            "CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR) values (1, 1, 0, 1, 2100, 0, 'Despesa [HistFin]', "
            "'VALOR'), (1, 2, 0, -1, 1100, 0, 'Fornecedor [HistFin]', 'VALOR'), (2, 1, 0, -1, 3100, 0, 'Receita "
            "[HistFin]', 'VALOR'), (3, 1, 0, 1, 1100, 0, 'Caixa [HistFin]', 'VALOR')");
        Sql("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (21, 1, 1), (20, 1, 2), "
            "(10, 1, 3)");
    }
    // The rows of the accounting-entry window `acao` shows, through a stand-in presenter.
    static QStringList Janela(const std::function<void()> &acao)
    {
        QStringList linhas;
        const TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int, int) {
            auto *g = qobject_cast<TnDMPowerParam *>(&obj);
            if (g && !g->GradesDeclaradas().empty()) {
                TnClientDataSet &ds = *g->GradesDeclaradas()[0].DataSet;
                for (int i = 0; i < ds.RecordCount(); ++i)
                    linhas << ds.ValueAt(i, ds.FieldIndex(S("VALORLCTOCTB"))).toString();
            }
            return true;
        });
        acao();
        nSetExibirModal(antes);
        return linhas;
    }
    // Presses a process's declared button as its window does.
    static void Pressionar(TnDMPowerParam &p, const char *botao)
    {
        for (const TnpqBotaoDef &b : p.BotoesDeclarados())
            if (b.Nome == S(botao)) {
                EXPECT_TRUE(b.Habilitado) << botao;
                const TnResultadoExecucao r = p.ExecutarAcao(b.OnClick, {.Interativo = false});
                EXPECT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
                return;
            }
        ADD_FAILURE() << "no button " << botao;
    }
    // A receipt of 150,00 from the revenue 20 into the cash 10 on 12/01/2026, saved through the editor as the command
    // line saves it; answers the transaction's code (0, the failure reported, when it was not saved).
    static int Receber150()
    {
        QString msgs;
        const TnResultadoExecucao r =
            nExecutarProcessoPorNome(S("TnFprDPTransacao"),
                                     {S("pCodigoEscrit=1"), S("pTipoOper=1"), S("pDataOper=2026-01-12"),
                                      S("pContasOrigem=20=150,00"), S("pContasDestino=10=150,00")},
                                     &msgs);
        EXPECT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString() << msgs.toStdString();
        return r.Status == TnStatusExecucao::Concluido ? Valor("FPRACERTO", "max(CODIGOACERTO)").toInt() : 0;
    }
    static int Divergentes(int tipo)
    {
        return FprQtdDocumentosDivergentes(tipo, 1, QDate(2026, 1, 1), QDate(2026, 1, 31));
    }
};

TEST_F(DbFprContabilizacaoDocumentosTest, APayableIsAccountedWhenWrittenShownAndRegenerated)
{
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    const auto novo = [&](int conta) {
        dm->nClientDataSet()->Append();
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm->Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(5);
        dm->Campo(S("DATALANCAMENTOPAGCAB"))->SetAsDate(QDate(2026, 1, 10));
        dm->Campo(S("CODIGOCONTA"))->SetAsInteger(conta);
        dm->Campo(S("HISTORICOCAIXACAB"))->SetAsString(S("NF 9"));
        dm->Campo(S("TIPOVENCTOCAB"))->SetAsInteger(0);
        dm->Campo(S("PARCELASCAB"))->SetAsInteger(2);
        dm->Campo(S("DATAVENCTOPAGCAB"))->SetAsDate(QDate(2026, 1, 31));
        dm->Campo(S("VALORPAGCAB"))->SetAsDecimal(Decimal::Parse(S("100.00")));
        dm->nClientDataSet()->Post();
        return dm->Campo(S("CODIGOPAGARCAB"))->AsInteger();
    };
    const int cab = novo(21);
    const QStringList esperadas{S("C 1100 100.00 Fornecedor NF 9"), S("D 2100 100.00 Despesa NF 9")};
    EXPECT_EQ(Partidas("FPRCONTAPAGARCABCTB", "CODIGOPAGARCAB", cab), esperadas);
    EXPECT_EQ(Divergentes(1), 0);
    // An expense account without a table: the payable is written, without entries.
    const int semTabela = novo(22);
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 2);
    EXPECT_TRUE(Partidas("FPRCONTAPAGARCABCTB", "CODIGOPAGARCAB", semTabela).isEmpty());

    // Ctrl+I shows the current payable's entries.
    dm->nClientDataSet()->First();
    ASSERT_EQ(dm->Campo(S("CODIGOPAGARCAB"))->AsInteger(), cab);
    EXPECT_EQ(Janela([&] { ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "AbrirIntegracaoContabil")); }).size(), 2);

    // "Conta Pagar" regenerated with replacement: the same entries, made again; the other payable once more
    // refused with its reason.
    Sql("update FPRLCTOCTB set COMPLHISTCTB = 'anterior'");
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPGerarIntegracaoContabil"));
    p->Configurar();
    p->Param(S("pCodigoEscrit")).SetAsInteger(1);
    p->Param(S("pDataInicial")).SetAsDate(QDate(2026, 1, 1));
    p->Param(S("pDataFinal")).SetAsDate(QDate(2026, 1, 31));
    p->Param(S("pGerar")).SetAsString(S("1"));
    p->Param(S("pDeletar")).SetAsString(S("1"));
    const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(r.CodigoSaida(), 3);
    EXPECT_EQ(r.Conclusao, S("Concluído: 1 gravado, 1 recusado."));
    EXPECT_EQ(Partidas("FPRCONTAPAGARCABCTB", "CODIGOPAGARCAB", cab), esperadas);
    EXPECT_EQ(Contar("FPRLCTOCTB"), 2);
    QStringList arvore;
    for (const TnMsgTreeNode *n : p->GetMsgTreeLista()->Nos())
        arvore << n->Texto();
    EXPECT_TRUE(arvore.contains(S("Conta a pagar %1 não foi contabilizada:").arg(semTabela)))
        << arvore.join(S("|")).toStdString();
}

TEST_F(DbFprContabilizacaoDocumentosTest, ATransactionShowsItsEntriesAndTakesAHistoryAdjustment)
{
    const int acerto = Receber150();
    ASSERT_GT(acerto, 0);

    auto e = CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao"));
    ASSERT_TRUE(e);
    e->Configurar();
    // A new entry has nothing to show yet.
    for (const TnpqBotaoDef &b : e->BotoesDeclarados())
        if (b.Nome == S("btnIntegracaoContabil")) {
            EXPECT_FALSE(b.Habilitado);
        }
    e->Param(S("pCodigoEscrit")).SetAsInteger(1);
    e->Param(S("pCodigoAcerto")).SetAsInteger(acerto);
    e->ExecutarExterno();
    // The stored transaction had no entries: they are made when first shown.
    EXPECT_EQ(Janela([&] { Pressionar(*e, "btnIntegracaoContabil"); }).size(), 2);
    const QStringList esperadas{S("C 3100 150.00 Receita"), S("D 1100 150.00 Caixa")};
    EXPECT_EQ(Partidas("FPRACERTOCTB", "CODIGOACERTO", acerto), esperadas);
    EXPECT_EQ(Divergentes(2), 0);

    // A history adjustment through the editor: one complement for every entry, or a refusal.
    auto *ajuste = dynamic_cast<IKalvoAjusteHistoricos *>(e.get());
    ASSERT_NE(ajuste, nullptr);
    EXPECT_TRUE(ajuste->RecriarContabilizacoes(acerto, true, true, S("Caixa")));
    EXPECT_EQ(Partidas("FPRACERTOCTB", "CODIGOACERTO", acerto),
              (QStringList{S("C 3100 150.00 Caixa"), S("D 1100 150.00 Caixa")}));
    try {
        ajuste->RecriarContabilizacoes(acerto, false, true, S("Nada"));
        ADD_FAILURE() << "an unknown complement was taken";
    } catch (const EnException &ex) {
        EXPECT_EQ(ex.Message(), S("Falha ao tentar ajustar os complementos"));
    }
    EXPECT_EQ(Contar("FPRLCTOCTB"), 2);
}

// The editor's "Integração Contábil" keeps the management split of an entry ("Gerencial") with the transaction
// being edited: written when the transaction is saved, dropped when its editing is cancelled.
TEST_F(DbFprContabilizacaoDocumentosTest, TheEditorWritesAnEntrysSplitWithTheTransaction)
{
    EstruturaCentros();
    Centro(1, "1.1", 2);
    Sql("update FPRCFGFINANCEIRO set UTILCENTROCUSTO = '1'");
    const int acerto = Receber150();
    ASSERT_GT(acerto, 0);
    auto e = CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao"));
    ASSERT_TRUE(e);
    e->Configurar();
    const auto abrir = [&] {
        e->Param(S("pCodigoEscrit")).SetAsInteger(1);
        e->Param(S("pCodigoAcerto")).SetAsInteger(acerto);
        e->ExecutarExterno();
    };
    // Ctrl+I, then "Gerencial" on the first entry, where a split of `valor` is typed for cost centre 1.
    const auto dividir = [&](const char *valor) {
        const TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int, int) {
            if (qobject_cast<TnDMPowerParam *>(&obj)) {
                EXPECT_TRUE(QMetaObject::invokeMethod(&obj, "AbrirGerencial"));
                return true;
            }
            auto &ger = dynamic_cast<TnDMClientDataSet &>(obj);
            ger.nClientDataSet()->Append();
            ger.Campo(S("CODIGOCENTROCUSTO"))->SetAsInteger(1);
            ger.Campo(S("VALORLCTOGER"))->SetAsDecimal(Decimal::Parse(S(valor)));
            EXPECT_EQ(Falha([&] { ger.nClientDataSet()->Post(); }), QString());
            return true;
        });
        Pressionar(*e, "btnIntegracaoContabil");
        nSetExibirModal(antes);
    };
    abrir();
    dividir("150.00");
    EXPECT_EQ(Contar("FPRLCTOGER"), 0) << "nothing written while the transaction is edited";
    EXPECT_EQ(e->Cancelar().Status, TnStatusExecucao::Concluido);
    abrir();
    dividir("100.00");
    EXPECT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Contar("FPRLCTOGER"), 1) << "the split cancelled is gone, the one saved is written";
    EXPECT_EQ(Contar("FPRLCTOGER", "VALORLCTOGER = 100"), 1);
}

// A history adjustment asking for nothing leaves the transaction as it is stored: the editor cancels, the entries
// and the transaction's row keep what they held.
TEST_F(DbFprContabilizacaoDocumentosTest, AHistoryAdjustmentThatChangesNothingLeavesTheTransactionAlone)
{
    const int acerto = Receber150();
    ASSERT_GT(acerto, 0);
    Sql("update FPRACERTO set DATAHORAALTERACAO = ? where CODIGOACERTO = ?",
        {QDateTime(QDate(2026, 1, 12), QTime(8, 0)), acerto});
    auto e = CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao"));
    ASSERT_TRUE(e);
    e->Configurar();
    e->Param(S("pCodigoEscrit")).SetAsInteger(1);
    e->Param(S("pCodigoAcerto")).SetAsInteger(acerto);
    e->ExecutarExterno();
    EXPECT_EQ(Janela([&] { Pressionar(*e, "btnIntegracaoContabil"); }).size(), 2);
    const QStringList antes = Partidas("FPRACERTOCTB", "CODIGOACERTO", acerto);

    auto *ajuste = dynamic_cast<IKalvoAjusteHistoricos *>(e.get());
    ASSERT_NE(ajuste, nullptr);
    EXPECT_FALSE(ajuste->RecriarContabilizacoes(acerto, false, false, QString()));
    EXPECT_EQ(Partidas("FPRACERTOCTB", "CODIGOACERTO", acerto), antes);
    EXPECT_EQ(Valor("FPRACERTO", "DATAHORAALTERACAO", "CODIGOACERTO = ?", {acerto}).toDateTime(),
              QDateTime(QDate(2026, 1, 12), QTime(8, 0)));
    EXPECT_FALSE(TTransacao::GetInstance().TemAlteracao);
}

} // namespace
