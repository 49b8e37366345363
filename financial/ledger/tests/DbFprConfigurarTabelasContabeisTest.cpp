// The bulk configuration of the accounts' accounting tables: passing down from synthetic accounts, the module's
// tables only, and a save that replaces the kind's links of every account.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/contracts/FormGrade.h"
#include "framework/core/Hooks.h"
#include "framework/modules/PowerParam.h"

namespace
{

class DbFprConfigurarTabelasContabeisTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        EstruturaContas();
        Conta(1, "1", 1);
        Conta(2, "1.1", 2);
        Conta(3, "1.2", 2);
        Conta(4, "2", 1);
        Conta(5, "3", 1);
        Conta(6, "3.1", 2);
        Sql("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (1, 'Deste', ?), (2, "
            "'Outro', ?)",
            {nHostModule() + 1, nHostModule() + 50});
        Sql("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (6, 1, 1), (6, 2, 1)");
    }
    std::unique_ptr<TnDMPowerParam> Processo()
    {
        std::unique_ptr<TnDMPowerParam> p = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPConfigurarTabelasContabeis"));
        p->Configurar();
        p->Executar();
        return p;
    }
    static IKalvoFormGrade &Grade(TnDMPowerParam &p) { return dynamic_cast<IKalvoFormGrade &>(p); }
    static QList<int> Tabelas(TnDMPowerParam &p)
    {
        QList<int> t;
        for (int i = 0; i < Grade(p).Linhas(); ++i)
            t << Grade(p).Valor(i, S("CODIGOTABELACTB")).toInt();
        return t;
    }
    static void Tecla(TnDMPowerParam &p, const char *acao, int linha)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&p, acao, Qt::DirectConnection, Q_ARG(int, linha))) << acao;
    }
};

TEST_F(DbFprConfigurarTabelasContabeisTest, SyntheticAccountsPassTheirTableDownAndTheSaveReplacesTheKind)
{
    auto p = Processo();
    IKalvoFormGrade &g = Grade(*p);
    ASSERT_EQ(g.Linhas(), 6);
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 0, 0, 0, 0, 1}));
    // A table of another module is refused at the row.
    EXPECT_FALSE(g.Editar(1, S("CODIGOTABELACTB"), 2));
    EXPECT_EQ(g.UltimaMensagem(), S("Tabela não cadastrada ou inválida para o módulo atual."));
    // On a synthetic account: its accounts get it, the synthetic row none.
    EXPECT_TRUE(g.Editar(0, S("CODIGOTABELACTB"), 1));
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 1, 1, 0, 0, 1}));
    // A synthetic account followed by another changes no analytic row.
    EXPECT_TRUE(g.Editar(3, S("CODIGOTABELACTB"), 1));
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 1, 1, 0, 0, 1}));
    EXPECT_NE(g.Cor(1), 0) << "changed rows are green";
    // Delete, copy and paste.
    Tecla(*p, "Limpar", 5);
    Tecla(*p, "Copiar", 1);
    Tecla(*p, "Colar", 5);
    Tecla(*p, "Limpar", 2);
    EXPECT_EQ(Tabelas(*p), (QList<int>{0, 1, 0, 0, 0, 1}));

    Dialogs().Responder(S("Não"));
    EXPECT_TRUE(g.Pressionar(S("Gravar")));
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 1"), 1);
    Dialogs().Responder(S("Sim"));
    EXPECT_TRUE(g.Pressionar(S("Gravar")));
    EXPECT_EQ(Grade(*p).Cor(1), 0) << "saved rows are no longer changed";
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 1"), 2);
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 1 and CODIGOCONTA in (2, 6)"), 2);
    EXPECT_EQ(Contar("FPRCONTATABELACTB", "TIPOCONTACTB = 2"), 1) << "other kinds stay";
}

} // namespace
