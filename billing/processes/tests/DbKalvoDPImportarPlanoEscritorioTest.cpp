// The import of a company's specific chart into the empty revenue/expense plan: codes kept below 10000 and taken
// afresh from there, group selections, and the refusals that write nothing.
#include "billing/processes/tests/DbServicoVariavelApoio.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

// Fixture with one company that has a specific chart and one that has none. The chart mixes codes
// below and above 10000, groups with equal and with different masks, and an analytic account at
// the first level, so each rule of the import has a row to act on. Plano reads back what reached
// FPRCONTA.
class DbImportarPlanoEspecTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Sem Plano')");
        // Groups 1, 4 and 5 share the mask 9.9 and may be chosen together. Group 3 has 9.9.99,
        // which is why the selection "1;3" is refused.
        Exec("insert into CFGPLANOESPEC (CODIGOEMPRESA, MASCGRUPO1, MASCGRUPO3, MASCGRUPO4, MASCGRUPO5) "
             "values (1, '9.9', '9.9.99', '9.9', '9.9')");
        // Only the first row names std::tuple; it fixes the element type for the braced rows after
        // it. Account 40 is of type 2 though its classification is a single digit, which the
        // refusal of group 5 depends on.
        for (const auto &[conta, tipo, classif, descr] : {std::tuple{1, 1, "1", "Ativo"},
                                                          {2, 2, "1.1", "Caixa"},
                                                          {15000, 1, "3", "Receitas"},
                                                          {20000, 2, "3.1", "Vendas"},
                                                          {30, 1, "4", "Outros"},
                                                          {40, 2, "5", "Analítica"}})
            Exec("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) "
                 "values (1, ?, ?, ?, ?, -1)",
                 {conta, tipo, S(classif), S(descr)});
    }
    static QStringList Plano()
    {
        QStringList r;
        // Ordered by code, so the accounts that keep their code come first and the renumbered ones
        // follow.
        const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
            S("select CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, NATURSALDO from FPRCONTA order by CODIGOCONTA"));
        for (ds->First(); !ds->Eof(); ds->Next())
            r << S("%1 %2 %3 %4")
                     .arg(ds->FieldByName(S("CODIGOCONTA"))->AsInteger())
                     .arg(ds->FieldByName(S("TIPOCONTA"))->AsInteger())
                     .arg(ds->FieldByName(S("CLASSIFCONTA"))->AsString())
                     .arg(ds->FieldByName(S("NATURSALDO"))->AsInteger());
        return r;
    }
};

TEST_F(DbImportarPlanoEspecTest, TheWholeChartKeepsSmallCodesAndNumbersTheOthersFromTheNextFree)
{
    // Without pClassifConta the whole chart is taken, and the differing mask of group 3 is no
    // obstacle.
    const TnResultadoExecucao r = Executar("TKalvoDPImportarPlanoEspec", {{S("pCodigoEmpresa"), S("1")}});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // 40 is the largest code kept, so numbering goes on from there: 15000 becomes 41 and 20000
    // becomes 42. Classification, type and balance nature are unchanged.
    EXPECT_EQ(Plano(), (QStringList{S("1 1 1 -1"), S("2 2 1.1 -1"), S("30 1 4 -1"), S("40 2 5 -1"), S("41 1 3 -1"),
                                    S("42 2 3.1 -1")}));
    const QStringList m = MensagensFerramenta();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0], S("4:6 Registros Foram Importados."));
    EXPECT_EQ(m[2], S("5:Concluído: 6 gravados."));
    // The line ends in the elapsed time, which differs from run to run, so only its start is
    // compared.
    EXPECT_TRUE(m[1].startsWith(S("1:Operação concluída! Tempo decorrido: ")));
}

TEST_F(DbImportarPlanoEspecTest, ChosenGroupsOnly)
{
    // Quotes and blanks around a group are tolerated: "'1'; 4" means groups 1 and 4.
    const TnResultadoExecucao r =
        Executar("TKalvoDPImportarPlanoEspec", {{S("pCodigoEmpresa"), S("1")}, {S("pClassifConta"), S("'1'; 4")}});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // A group brings its accounts along: 1.1 comes in with 1. Groups 3 and 5 were not asked for
    // and stay out.
    EXPECT_EQ(Plano(), (QStringList{S("1 1 1 -1"), S("2 2 1.1 -1"), S("30 1 4 -1")}));
}

TEST_F(DbImportarPlanoEspecTest, RefusalsWriteNothing)
{
    struct Caso {
        const char *empresa, *grupos;
        const char *mensagem;
        TnStatusExecucao status;
    };
    // The first four are faults in the selection itself and end as Erro. The last two find no
    // account to import, whether the company has no chart or the chart has no group 6; they share
    // one message and end as Concluido.
    const Caso casos[] = {
        {"1", "12", "Informe apenas classificações de primeiro nível (o grupo, um dígito).", TnStatusExecucao::Erro},
        {"1", "1;3", "Os grupos informados têm máscaras diferentes no plano específico da empresa.",
         TnStatusExecucao::Erro},
        {"1", "1;5'", "A classificação informada é uma conta analítica: informe um grupo.", TnStatusExecucao::Erro},
        {"1", "1' or 1=1 --", "Informe apenas classificações de primeiro nível (o grupo, um dígito).",
         TnStatusExecucao::Erro},
        {"2", "", "A empresa '0002 - Sem Plano' não possuí plano de contas específico cadastrado",
         TnStatusExecucao::Concluido},
        {"1", "6", "A empresa '0001 - Empresa' não possuí plano de contas específico cadastrado",
         TnStatusExecucao::Concluido},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.grupos);
        const TnResultadoExecucao r = Executar(
            "TKalvoDPImportarPlanoEspec", {{S("pCodigoEmpresa"), S(c.empresa)}, {S("pClassifConta"), S(c.grupos)}});
        EXPECT_EQ(r.Status, c.status);
        // The text is found in a different place for each status: an Erro carries it in the
        // result, while a Concluido run leaves it in the message list, followed by the line saying
        // nothing was written.
        if (c.status == TnStatusExecucao::Erro)
            EXPECT_EQ(r.Mensagem, S(c.mensagem));
        else
            EXPECT_EQ(MensagensFerramenta(), (QStringList{S("0:") + S(c.mensagem), S("0:Nada foi gravado.")}));
        // Checked after each case, which also proves that the next one starts from an empty plan
        // and is not refused for that reason.
        EXPECT_TRUE(Plano().isEmpty());
    }

    // A plan with one account is never imported into.
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (7, 1, '1', 'Já existe')");
    const TnResultadoExecucao r = Executar("TKalvoDPImportarPlanoEspec", {{S("pCodigoEmpresa"), S("1")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_EQ(r.Mensagem, S("O Plano Despesa / Receita já possui contas: a importação só é feita num plano vazio."));
    // The account that was there is untouched and alone. Its last 1 is the balance nature, which
    // the insert left to the table.
    EXPECT_EQ(Plano(), QStringList{S("7 1 1 1")});
}

} // namespace
