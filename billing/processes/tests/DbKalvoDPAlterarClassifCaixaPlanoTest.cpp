// The change of the plan's masks: a widening rewrites the group, a change that would lose a level refuses the whole
// change naming every account that does not fit, and the refusals before anything is read.
#include "billing/processes/tests/DbServicoVariavelApoio.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

// Changes the masks of a small account plan through the tool and checks that classifications and
// masks change together or not at all. SetUp creates accounts in groups 1 and 3 with a mask for
// each. The tests queue the dialog answers before a run that will ask for them, then reread the
// tables through Classificacoes and Mascara. FOriginais is the untouched state that a refused or
// declined run must leave behind.
class DbAlterarClassifCaixaPlanoTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Groups 1 and 3 alone receive a mask and accounts, which leaves group 5 free for the case
        // of a group with no accounts.
        Exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, MASCGRUPO3) values ('1', '9.9.99', '9.9.99.999')");
        int codigo = 0;
        // Codes run from 1 to 8 in list order. Two or more dots give type 2: "1.1" is type 1,
        // "1.1.01" is type 2.
        for (const char *c : {"1", "1.1", "1.1.01", "1.1.02", "3", "3.1", "3.1.01", "3.1.01.001"})
            Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (?, ?, ?, 'Conta')",
                 {++codigo, QString::fromUtf8(c).count(u'.') >= 2 ? 2 : 1, S(c)});
    }
    static QStringList Classificacoes()
    {
        QStringList r;
        // Ordering by code, which the change doesn't touch, keeps each account at the same
        // position before and after its classification is rewritten.
        const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(S("select CLASSIFCONTA from FPRCONTA order by CODIGOCONTA"));
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(S("CLASSIFCONTA"))->AsString();
        return r;
    }
    static QString Mascara(int n)
    {
        return nDMSQLDataSet::PegarValorCampo(S("FPRCFGCONTA"), S("MASCGRUPO%1").arg(n), QString()).toString();
    }
    // Must list the same classifications in the same order as the inserts in SetUp, or the
    // comparisons for unchanged data fail.
    const QStringList FOriginais = {S("1"), S("1.1"), S("1.1.01"), S("1.1.02"),
                                    S("3"), S("3.1"), S("3.1.01"), S("3.1.01.001")};
};

TEST_F(DbAlterarClassifCaixaPlanoTest, AWiderMaskRewritesItsGroupOnly)
{
    // The answers are queued in the order the run asks for them: "Ok" first, then "Sim" to the
    // confirmation.
    Dialogs().Responder(S("Ok"));
    Dialogs().Responder(S("Sim"));
    const TnResultadoExecucao r = Executar("TKalvoDPAlterarClassifCaixaPlano", {{S("pNewMasc1"), S(" 9.99.999 ")}});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // Each level is padded with zeros to its new width: under 9.99.999, "1.1.02" becomes
    // "1.01.002". "1" stays as it is, hence 3 accounts changed and not 4. The mask is stored
    // without the spaces typed around it.
    EXPECT_EQ(Classificacoes(), (QStringList{S("1"), S("1.01"), S("1.01.001"), S("1.01.002"), S("3"), S("3.1"),
                                             S("3.1.01"), S("3.1.01.001")}));
    EXPECT_EQ(Mascara(1), S("9.99.999"));
    EXPECT_EQ(Mascara(3), S("9.9.99.999"));
    const QStringList m = MensagensFerramenta();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0], S("4:3 contas alteradas."));
    EXPECT_TRUE(m[1].startsWith(S("1:Tempo decorrido: ")));
    EXPECT_EQ(m[2], S("5:Operação concluída!"));
}

TEST_F(DbAlterarClassifCaixaPlanoTest, AnAccountThatWouldLoseALevelRefusesTheWholeChangeAndIsNamed)
{
    // A second account with four levels, so that the test can tell naming every misfit from
    // stopping at the first.
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (9, 2, '3.1.01.002', 'C')");
    Dialogs().Responder(S("Ok"));
    Dialogs().Responder(S("Sim"));
    const TnResultadoExecucao r =
        Executar("TKalvoDPAlterarClassifCaixaPlano", {{S("pNewMasc1"), S("9.99.999")}, {S("pNewMasc3"), S("9.9.999")}});
    EXPECT_EQ(r.Erros, 3); // the refusal and the two accounts below it
    // The new mask for group 3, 9.9.999, has three levels and can't hold 3.1.01.001. Group 1's
    // mask would fit its accounts, yet it is refused too, because the change is applied whole. The
    // added account has code 9 and so comes last.
    EXPECT_EQ(Classificacoes(), FOriginais + QStringList{S("3.1.01.002")});
    EXPECT_EQ(Mascara(1), S("9.9.99"));
    EXPECT_EQ(Mascara(3), S("9.9.99.999"));
    const QStringList m = MensagensFerramenta();
    ASSERT_EQ(m.size(), 3) << m.join(u'\n').toStdString();
    EXPECT_EQ(m[0], S("0:A estrutura do Plano Despesa / Receita não foi alterada. 2 contas não cabem na nova máscara; "
                      "nada foi alterado."));
    EXPECT_TRUE(m[1].startsWith(S("0:A classificação 3.1.01.001 não cabe na nova máscara"))) << m[1].toStdString();
    EXPECT_TRUE(m[2].startsWith(S("0:A classificação 3.1.01.002 não cabe na nova máscara"))) << m[2].toStdString();
}

TEST_F(DbAlterarClassifCaixaPlanoTest, RefusalsBeforeAnythingIsWritten)
{
    struct Caso {
        std::map<QString, QString> valores;
        QStringList mensagens;
        bool semEstrutura = false;
    };
    // A mask equal to the current one is dropped with a warning, so when both are equal none is
    // left to apply. The mask for group 4 has 2 + 29 = 31 characters, one above the limit. The
    // case without a structure must stay last, because it clears group 1's mask and the loop
    // doesn't restore it.
    const Caso casos[] = {
        {{{S("pNewMasc1"), S("9.9.99")}, {S("pNewMasc3"), S("9.9.99.999")}},
         {S("1:A nova máscara do grupo 1 é igual à atual e será desconsiderada."),
          S("1:A nova máscara do grupo 3 é igual à atual e será desconsiderada."),
          S("0:Nenhuma nova máscara foi informada.")}},
        {{}, {S("0:Nenhuma nova máscara foi informada.")}},
        {{{S("pNewMasc2"), S("9-99")}},
         {S("0:A nova máscara do grupo 2 não tem um formato válido (ex.: 9.9.99.999).")}},
        {{{S("pNewMasc4"), S("9.") + QString(29, u'9')}},
         {S("0:A nova máscara do grupo 4 tem mais de 30 caracteres.")}},
        {{{S("pNewMasc5"), S("9.99")}}, {S("0:Não há contas no Plano Despesa / Receita nos grupos informados.")}},
        {{{S("pNewMasc1"), S("9.99")}}, {S("0:A estrutura do Plano Despesa / Receita não está cadastrada.")}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.last().toStdString());
        if (c.semEstrutura)
            Exec("update FPRCFGCONTA set MASCGRUPO1 = null");
        const TnResultadoExecucao r = Executar("TKalvoDPAlterarClassifCaixaPlano", c.valores);
        // These refusals are reported through messages, while the run itself still ends as
        // completed.
        EXPECT_EQ(r.Status, TnStatusExecucao::Concluido);
        EXPECT_EQ(MensagensFerramenta(), c.mensagens);
    }
    EXPECT_EQ(Classificacoes(), FOriginais);
    // No dialog was opened, so these refusals come before any question to the user. This has to be
    // checked before the declined run below, which does ask.
    EXPECT_TRUE(Dialogs().Chamadas().isEmpty());

    // Declining the confirmation ends the run without changes or messages.
    Exec("update FPRCFGCONTA set MASCGRUPO1 = '9.9.99'");
    Dialogs().Responder(S("Ok"));
    Dialogs().Responder(S("Não"));
    // Declining counts as a successful run, so the empty message list and the unchanged data are
    // what tell it from a real change.
    EXPECT_TRUE(Executar("TKalvoDPAlterarClassifCaixaPlano", {{S("pNewMasc1"), S("9.99.999")}}).Ok());
    EXPECT_TRUE(MensagensFerramenta().isEmpty());
    EXPECT_EQ(Classificacoes(), FOriginais);
    EXPECT_EQ(Mascara(1), S("9.9.99"));
}

} // namespace
