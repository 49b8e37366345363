// The bank-data dialogs and the association of cash accounts with the chart, driven as their windows drive them.
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "shared/tests/GarvetDbTeste.h"

#include <gtest/gtest.h>

namespace
{

// The grid reports this colour for a row once its office or bank has been accepted; a row still
// waiting for one reports 0.
constexpr int kVerde = 0x008000;

// The dialogs are created by class name and driven through property, method and field names given
// as text. A renamed member therefore shows up as a failing test here, not as a compile error.
class DbGarvetDialogosTest : public GarvetDbTeste
{
  protected:
    void SetUp() override
    {
        GarvetDbTeste::SetUp();
        // A skip raised in the base SetUp only leaves that function, so this override would carry
        // on and touch the database without the check. The tests count on bank 1 being "Banco Um"
        // and its agency 10 "Centro", and none of them inserts these.
        if (IsSkipped())
            return;
        BancoUm();
    }
    // The caller owns the process. EXPECT is used because a gtest ASSERT returns void and cannot
    // stand in a function that returns a value.
    static std::unique_ptr<TnDMPowerParam> Processo(const char *classe)
    {
        std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S(classe)));
        EXPECT_NE(p, nullptr) << classe;
        return p;
    }
    // True means the process ended with an office for each bank account, not that a window was
    // shown: with a single office it is true and no window opens.
    static bool Modal(TnDMPowerParam &p) { return Booleano(&p, "ExibirModal"); }
    // Leaving out the bank arguments gives a cash account without bank data. To give an agency
    // without a bank, pass QVariant() as banco, as the association fixture does.
    static void Caixa(int codigo, const char *descr, QVariant banco = {}, QVariant agencia = {}, QVariant conta = {},
                      QVariant digito = {})
    {
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
            "DIGITOCONTA) values (?, ?, ?, ?, ?, ?)",
            {codigo, S(descr), banco, agencia, conta, digito});
    }
    // Each entry reads "bank;agency;account;digit=office", so "1;10;777;X=1" gives office 1 to
    // account 777-X of bank 1, agency 10.
    static QStringList Mapa(TnDMPowerParam &p)
    {
        QStringList m;
        QMetaObject::invokeMethod(&p, "Mapa", Q_RETURN_ARG(QStringList, m));
        return m;
    }
};

// ---------------------------------------------------------------- office per bank account

TEST_F(DbGarvetDialogosTest, OfficePerBankAccountClosesByItselfWhenThereIsNothingToAsk)
{
    // With two offices the single-office shortcut cannot apply, so the false result comes from the
    // lack of bank accounts alone.
    Escritorio(1);
    Escritorio(2);
    Caixa(1, "Caixa");
    auto semContas = Processo("TnDPDadosBancariosPessoaContaBanc");
    EXPECT_FALSE(Modal(*semContas));
    EXPECT_TRUE(Mapa(*semContas).isEmpty());

    // One office only: every bank account is its, and nobody is asked.
    Sql("delete from ESCRITORIO where CODIGOESCRIT = 2");
    // Cash accounts 2 and 3 share the same bank, agency, account and digit, so they must come out
    // as one map entry. Cash account 1 has no bank data and adds none.
    Caixa(2, "Banco", 1, 10, 555, "1");
    Caixa(3, "Mesmo banco", 1, 10, 555, "1");
    auto umEscritorio = Processo("TnDPDadosBancariosPessoaContaBanc");
    EXPECT_TRUE(Modal(*umEscritorio));
    EXPECT_EQ(Mapa(*umEscritorio), QStringList{S("1;10;555;1=1")});
    EXPECT_EQ(FModais, 0);
}

TEST_F(DbGarvetDialogosTest, EachBankAccountNeedsAValidOffice)
{
    Escritorio(1);
    Escritorio(2);
    Caixa(1, "Banco A", 1, 10, 555, "1");
    Caixa(2, "Banco A bis", 1, 10, 555, "1");
    Caixa(3, "Banco B", 1, 10, 777, "X");
    auto p = Processo("TnDPDadosBancariosPessoaContaBanc");
    QString aoFechar;
    // The callback plays the person at the window and runs while ExibirModal is still executing.
    // It writes to aoFechar by reference, so that string must be declared before the call and is
    // checked after it.
    FApresentar = [&](TnComponent &obj) {
        EXPECT_EQ(Linhas(&obj), 2) << "one row per distinct bank account";
        EXPECT_EQ(Celula(&obj, 0, "NomeBanco").toString(), S("Banco Um"));
        EXPECT_EQ(Celula(&obj, 0, "NomeAgencia").toString(), S("Centro"));
        // Editar returns the refusal message, or an empty string when the value is taken. A
        // refused office must also leave the cell null, so that the row still counts as
        // unanswered.
        EXPECT_EQ(Editar(&obj, 0, "CODIGOESCRIT", 99), S("99 não é um código de escritório válido"));
        EXPECT_TRUE(Celula(&obj, 0, "CODIGOESCRIT").isNull());
        EXPECT_EQ(Editar(&obj, 0, "CODIGOESCRIT", 2), QString());
        EXPECT_EQ(Celula(&obj, 0, "Nome").toString(), S("Escritório 2"));
        EXPECT_EQ(Linhas(&obj), 2);
        EXPECT_EQ(Grade(&obj).Cor(0), kVerde);
        EXPECT_EQ(Grade(&obj).Cor(1), 0);
        // Row 1 has no office yet, so the window must refuse to close. The message is kept here
        // because the next edit completes the row and the window is gone when the text is
        // compared.
        EXPECT_FALSE(Fechar(&obj));
        aoFechar = Grade(&obj).UltimaMensagem();
        EXPECT_EQ(Editar(&obj, 1, "CODIGOESCRIT", 1), QString());
        return true;
    };
    EXPECT_TRUE(Modal(*p));
    // Only 777-X is listed: account 555-1 already had office 2 when the close was tried.
    EXPECT_EQ(aoFechar,
              S("Faltou informar os dados do escritorio para:\r\nBanco = 1\r\nAgência = 10\r\nConta/DV = 777-X\r\n"));
    // The offices are given crosswise, 2 to the first row and 1 to the second, so a map that mixed
    // up rows or fell back to the first office would not match.
    EXPECT_EQ(Mapa(*p), (QStringList{S("1;10;555;1=2"), S("1;10;777;X=1")}));
    EXPECT_TRUE(Booleano(p.get(), "GravouCDS"));
}

TEST_F(DbGarvetDialogosTest, ClosingWithARowWithoutOfficeLeavesTheMapEmpty)
{
    Escritorio(1);
    Escritorio(2);
    Caixa(1, "Banco A", 1, 10, 555, "1");
    auto p = Processo("TnDPDadosBancariosPessoaContaBanc");
    // Returning true accepts the window at once with the office still empty. That alone must not
    // count as success: the rows are checked again afterwards, and the result is false with no
    // map.
    FApresentar = [](TnComponent &) { return true; };
    EXPECT_FALSE(Modal(*p));
    EXPECT_TRUE(Mapa(*p).isEmpty());
    EXPECT_FALSE(Booleano(p.get(), "GravouCDS"));
    // ASSERT stops the test here because last() must not be called on an empty list.
    ASSERT_FALSE(Dialogs().Textos().isEmpty());
    EXPECT_TRUE(Dialogs().Textos().last().startsWith(S("Faltou informar os dados do escritorio para:")));
}

// ---------------------------------------------------------------- bank data of cash accounts

TEST_F(DbGarvetDialogosTest, BankDataOfChequeCashAccountsIsCompletedAndWritten)
{
    // Two conditions select a row: the cash account has an issued cheque and lacks bank data.
    // Account 1 fails the first and account 3 the second, although it has a cheque, which leaves 2
    // and 4.
    Caixa(1, "Sem cheques");
    Caixa(2, "Com cheque");
    Caixa(3, "Completa", 1, 10, 555, "1");
    Caixa(4, "Também com cheque");
    for (int cc : {2, 3, 4})
        Sql("insert into CHEQUEEMITIDOBACKUP (CODIGOESCRIT, CODIGOCAIXACONTA, NUMEROCHEQUEEMITIDO) values (1, ?, '1')",
            {cc});
    auto p = Processo("TnDPDadosBancariosCaixaConta");
    QObject *form = Form(p.get());
    ASSERT_EQ(Linhas(form), 2);
    EXPECT_EQ(Celula(form, 0, "CodigoCaixaConta").toInt(), 2);
    EXPECT_EQ(Celula(form, 1, "CodigoCaixaConta").toInt(), 4);
    EXPECT_EQ(Celula(form, 0, "DescrCaixaConta").toString(), S("Com cheque"));

    // The bank comes from the bank browse, picked by its button.
    FApresentar = [](TnComponent &obj) {
        // This time the object shown is the bank browse. Moving its cursor to bank 1 and returning
        // true counts as the pick; the null check is repeated in the return because EXPECT does
        // not stop the lambda.
        auto *dm = qobject_cast<TnDMClientDataSet *>(&obj);
        EXPECT_NE(dm, nullptr);
        return dm && dm->nClientDataSet()->Locate(S("CODIGOBANCO"), 1);
    };
    EXPECT_EQ(Pressionar(form, "CodigoBanco"), QString());
    EXPECT_EQ(FMostrados, QStringList{S("TDrunvelDCBanco")});
    // The picked key must bring the rest with it: the update mark, the bank name and the green
    // colour, even though agency and account number are still missing.
    EXPECT_EQ(Celula(form, 0, "CodigoBanco").toInt(), 1);
    EXPECT_EQ(Celula(form, 0, "Atualizar").toInt(), 1);
    EXPECT_EQ(Celula(form, 0, "NomeBanco").toString(), S("Banco Um"));
    EXPECT_EQ(Grade(form).Cor(0), kVerde);
    for (const auto &[campo, valor] :
         {std::pair{"NumeroAgencia", QVariant(10)}, std::pair{"NumeroConta", QVariant(9876)},
          std::pair{"DigitoConta", QVariant(S("5"))}})
        EXPECT_EQ(Editar(form, 0, campo, valor), QString()) << campo;

    // The second row has no bank: nothing is written and the form stays open.
    EXPECT_EQ(Pressionar(form, "Gravar"), S("Faltou informar os dados bancários da conta caixa 4"));
    // Account 2 was complete at this point, so finding it still null shows that the missing bank
    // of account 4 is detected before anything is stored. The refusal must not leave a transaction
    // open either.
    EXPECT_TRUE(Valor("CAIXACONTA", "CODIGOBANCO", "CODIGOCAIXACONTA = 2").isNull());
    EXPECT_FALSE(Con().InTransaction());

    // Account 4 gets a bank and nothing else, and that is enough for the save to accept it.
    EXPECT_EQ(Editar(form, 1, "CodigoBanco", 1), QString());
    // Closing without saving writes the rows.
    EXPECT_TRUE(Fechar(form));
    EXPECT_TRUE(Booleano(p.get(), "GravouDB"));
    EXPECT_EQ(Valor("CAIXACONTA", "NUMEROAGENCIA", "CODIGOCAIXACONTA = 2").toInt(), 10);
    EXPECT_EQ(Valor("CAIXACONTA", "NUMEROCONTA", "CODIGOCAIXACONTA = 2").toLongLong(), 9876);
    // The digit is trimmed because a fixed-width text column can come back padded with spaces.
    EXPECT_EQ(Valor("CAIXACONTA", "DIGITOCONTA", "CODIGOCAIXACONTA = 2").toString().trimmed(), S("5"));
    EXPECT_EQ(Valor("CAIXACONTA", "CODIGOBANCO", "CODIGOCAIXACONTA = 4").toInt(), 1);
}

// ---------------------------------------------------------------- cash accounts and the chart

class DbGarvetAssociacaoTest : public DbGarvetDialogosTest
{
  protected:
    // The skip is tested again because the return in the parent's SetUp leaves only the parent's
    // function.
    void SetUp() override
    {
        DbGarvetDialogosTest::SetUp();
        if (IsSkipped())
            return;
        Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO2) values ('1', 1, 2)");
        // As the expected messages show, tipo 1 is an account that is not "analítica" and 2 one
        // that is. Modalidade 1 is "Conta Caixa", 4 "Conta Bancária" and 5 "Conta Moeda". Account
        // 20 falls under group 2, which is not ATIVO.
        struct Conta {
            int codigo, tipo;
            const char *classif;
            int modalidade;
        };
        for (const Conta &c : {Conta{10, 1, "1", 0}, Conta{11, 2, "1.1.01", 1}, Conta{12, 2, "1.1.02", 4},
                               Conta{13, 2, "1.1.03", 5}, Conta{20, 2, "2.1.01", 1}})
            Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, MODALIDADECONTA) "
                "values (?, ?, ?, ?, ?)",
                {c.codigo, c.tipo, S(c.classif), S("Conta %1").arg(c.codigo), c.modalidade});
        Caixa(1, "Caixa");
        // An agency without a bank already counts as bank information: this is the cash account
        // that must refuse "Conta Caixa" and take "Conta Bancária".
        Caixa(2, "Banco", QVariant(), 10);
        Caixa(3, "Associada");
        Sql("update CAIXACONTA set CODIGOCAIXAPLANO = 11 where CODIGOCAIXACONTA = 3");
    }
};

TEST_F(DbGarvetAssociacaoTest, AccountsThatDoNotFitAreRefused)
{
    auto p = Processo("TKalvoDPAssociarContaCaixaPlanoContas");
    QObject *form = Form(p.get());
    ASSERT_EQ(Linhas(form), 2) << "only cash accounts without chart account";
    const QString rodape =
        S("\r\nPara realizar a configuração da modalidade das contas, utilize o botão Plano Receita/Despesa");
    struct Caso {
        int linha, conta;
        QString mensagem;
        bool limpa;
    };
    // Row 0 is cash account 1 and row 1 is cash account 2. Each case breaks one rule: 10 is in
    // ATIVO but not "analítica", 20 is "analítica" but in the wrong group, 12 and 11 clash with
    // the bank data of their row, and 13 has a modality that fits neither.
    const Caso casos[] = {
        {0, 10, S("A conta 10, associada à conta caixa 1, não é analítica"), true},
        {0, 20, S("A conta 20, associada à conta caixa 1, não pertence a um grupo do tipo ATIVO"), true},
        {0, 12,
         S("A conta 12 tem modalidade \"Conta Bancária\" e não pode ser associada a uma conta caixa que não possui "
           "informações bancárias. Utilize uma conta com modalidade \"Conta Caixa\" ou \"Conta Cheque\". ") +
             rodape,
         false},
        {1, 11,
         S("A conta 11 tem modalidade \"Conta Caixa\" e não pode ser associada a uma conta caixa que possui "
           "informações "
           "bancárias. Utilize uma conta com modalidade \"Conta Bancária\". ") +
             rodape,
         false},
        {0, 13,
         S("A conta 13 tem modalidade \"Conta Moeda\".\r\nA modalidade dever ser: Conta Caixa, Conta Cheque "
           "Pré-Datado, Conta Cheque ou Conta Bancária.\r\nUtilize o botão Plano Receita/Despesa para realizar a "
           "configuração da modalidade das contas"),
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.conta);
        EXPECT_EQ(Editar(form, c.linha, "CodigoConta", c.conta), c.mensagem);
        // The refused row stays in edit; the person corrects or clears it.
        EXPECT_EQ(Editar(form, c.linha, "CodigoConta", QVariant()), QString());
    }
    // Accounts 11 and 12 were each refused on the other row, so accepting them here shows that the
    // refusal depended on the pair and not on the chart account.
    EXPECT_EQ(Editar(form, 0, "CodigoConta", 11), QString());
    EXPECT_EQ(Celula(form, 0, "DESCRCONTA").toString(), S("Conta 11"));
    EXPECT_EQ(Editar(form, 1, "CodigoConta", 12), QString());
}

TEST_F(DbGarvetAssociacaoTest, TheSaveAsksOnceAndWritesEveryRowInOneTransaction)
{
    auto p = Processo("TKalvoDPAssociarContaCaixaPlanoContas");
    QObject *form = Form(p.get());
    EXPECT_EQ(Editar(form, 0, "CodigoConta", 11), QString());
    // A row without account stops the save; nothing is written.
    Dialogs().Responder(S("Sim"));
    TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
    EXPECT_EQ(r.Mensagem, S("Você deve informar um plano de conta para a conta caixa 2"));
    // Row 0 was ready to be saved, yet the gap in row 1 must keep it out of the table as well.
    EXPECT_TRUE(Valor("CAIXACONTA", "CODIGOCAIXAPLANO", "CODIGOCAIXACONTA = 1").isNull());

    EXPECT_EQ(Editar(form, 1, "CodigoConta", 12), QString());
    // Closing the form without executing asks and saves; declining keeps everything as it was.
    Dialogs().Responder(S("Não"));
    // Declining the save does not block the close: Fechar still returns true and the typed
    // accounts are dropped.
    EXPECT_TRUE(Fechar(form));
    EXPECT_TRUE(Valor("CAIXACONTA", "CODIGOCAIXAPLANO", "CODIGOCAIXACONTA = 1").isNull());

    // A second process reads the cash accounts again. Both are still listed because neither the
    // stopped save nor the declined one stored a link.
    auto outro = Processo("TKalvoDPAssociarContaCaixaPlanoContas");
    QObject *f2 = Form(outro.get());
    EXPECT_EQ(Editar(f2, 0, "CodigoConta", 11), QString());
    EXPECT_EQ(Editar(f2, 1, "CodigoConta", 12), QString());
    Dialogs().Responder(S("Sim"));
    EXPECT_TRUE(Fechar(f2));
    EXPECT_EQ(Valor("CAIXACONTA", "CODIGOCAIXAPLANO", "CODIGOCAIXACONTA = 1").toInt(), 11);
    EXPECT_EQ(Valor("CAIXACONTA", "CODIGOCAIXAPLANO", "CODIGOCAIXACONTA = 2").toInt(), 12);
    EXPECT_TRUE(Dialogs().Textos().contains(S("Contas Caixa atualizadas com sucesso!")));
    EXPECT_TRUE(Booleano(outro.get(), "Executou"));

    // With every cash account associated the grid is empty.
    auto vazio = Processo("TKalvoDPAssociarContaCaixaPlanoContas");
    // A cash account leaves the list once CODIGOCAIXAPLANO is filled. Accounts 1 and 2 were just
    // saved and 3 was linked by the fixture, so no row is left.
    EXPECT_EQ(Linhas(Form(vazio.get())), 0);
}

} // namespace
