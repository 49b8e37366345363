// The finance conversion on an office database: every step's data, the dialogs it opens, the progress kept for a
// resume, and the old tables retired only after a complete conversion.
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"
#include "shared/tests/GarvetDbTeste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

class DbGarvetConversaoTest : public GarvetDbTeste
{
  protected:
    void SetUp() override
    {
        GarvetDbTeste::SetUp();
        if (IsSkipped())
            return;
        BancoUm();
        for (int e : {1, 2, 5}) {
            Escritorio(e);
            Sql("insert into CFGESCRITORIO (CODIGOESCRIT) values (?)", {e});
        }
        // Office 5's code is held by a client; 3 and 4 are taken too.
        Pessoa(3);
        Pessoa(4);
        Pessoa(5, "Cliente Cinco");
        Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO2) values ('1', 1, 2)");
        struct Conta {
            int codigo, tipo;
            const char *classif;
        };
        for (const Conta &c : {Conta{10, 1, "1"}, Conta{11, 2, "1.1.01"}, Conta{12, 2, "1.1.02"},
                               Conta{13, 2, "1.1.03"}, Conta{14, 2, "1.1.04"}})
            Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, MODALIDADECONTA) "
                "values (?, ?, ?, ?, 0)",
                {c.codigo, c.tipo, S(c.classif), S("Conta %1").arg(c.codigo)});
        Sql("update FPRCONTA set MODALIDADECONTA = 1 where CODIGOCONTA = 13");
        Caixa(1, "Caixa", 11);
        Caixa(2, "Banco", 12, 1, 10, 555, "1");
        Caixa(3, "Banco outra vez", 14, 1, 10, 555, "1");
        Caixa(4, "Sem plano", QVariant());
        Sql("insert into CAIXAPLANESCRIT (CODIGOESCRIT, CODIGOCAIXAPLANO, DATASALDO, DESPESARECEITA, SALDOINICIAL) "
            "values (1, 11, ?, 1, 150.00)",
            {QDate(2023, 12, 31)});
    }
    static void Caixa(int codigo, const char *descr, QVariant plano, QVariant banco = {}, QVariant agencia = {},
                      QVariant conta = {}, QVariant digito = {})
    {
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO, CODIGOBANCO, NUMEROAGENCIA, "
            "NUMEROCONTA, DIGITOCONTA) values (?, ?, ?, ?, ?, ?, ?)",
            {codigo, S(descr), plano, banco, agencia, conta, digito});
    }
    static void Emitido(int escrit, int caixa, const char *numero, int situacao)
    {
        Sql("insert into CHEQUEEMITIDOBACKUP (CODIGOESCRIT, CODIGOCAIXACONTA, NUMEROCHEQUEEMITIDO, VALORCHEQUEEMITIDO, "
            "SITUACAOCHEMIT) values (?, ?, ?, 10, ?)",
            {escrit, caixa, S(numero), situacao});
    }
    static void Recebido(int escrit, int seq, int situacao)
    {
        Sql("insert into CHEQUERECEBIDOBACKUP (CODIGOESCRIT, SEQCHEQUERECEBIDO, CODIGOBANCO, NUMEROAGENCIA, "
            "NUMEROCONTA, "
            "NUMEROCHEQUERECEBIDO, VALORCHEQUERECEBIDO, SITUACAOCHREC) values (?, ?, 1, 10, '321', ?, 20, ?)",
            {escrit, seq, S("R%1").arg(seq), situacao});
    }
    static std::unique_ptr<TnDMPowerParam> Conversao()
    {
        std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConverterFinanceiro")));
        EXPECT_NE(p, nullptr);
        return p;
    }
    static int Progresso() { return Valor("VERSAO", "DADO", "CHAVE = 'V'").toString().toInt(); }
    bool Existe(const char *tabela) { return Con().Dialect().TableExists(Con(), S(tabela)); }
    // The dialogs of a run: each bank account to office 1, the cash account without chart to account 13, the
    // missing bank data of cash account 4.
    void ResponderDialogos()
    {
        FApresentar = [this](TnComponent &obj) {
            const QString c = obj.ClassName();
            if (c == S("TnFrmDPDadosBancariosPessoaContaBanc")) {
                for (int r = 0; r < Linhas(&obj); ++r)
                    EXPECT_EQ(Editar(&obj, r, "CODIGOESCRIT", 1), QString());
            } else if (c == S("TnFrmAssociarContaCaixaPlanoConta")) {
                EXPECT_EQ(Valor("VERSAO", "DADO", "CHAVE = 'J'").toString(), S("1"));
                EXPECT_EQ(Editar(&obj, 0, "CodigoConta", 13), QString());
                Dialogs().Responder(S("Sim"));
            } else if (c == S("TnFrmDPDadosBancariosCaixaConta")) {
                EXPECT_EQ(Editar(&obj, 0, "CodigoBanco", 1), QString());
                EXPECT_EQ(Editar(&obj, 0, "NumeroAgencia", 10), QString());
                EXPECT_EQ(Editar(&obj, 0, "NumeroConta", 888), QString());
                EXPECT_EQ(Editar(&obj, 0, "DigitoConta", S("2")), QString());
            } else {
                ADD_FAILURE() << "diálogo inesperado " << c.toStdString();
            }
            return true;
        };
    }
};

TEST_F(DbGarvetConversaoTest, ACompleteRunConvertsEveryStepAndRetiresTheOldTables)
{
    Emitido(1, 2, "100", 5);
    Emitido(2, 2, "200", 1);
    Emitido(1, 4, "300", 6);
    Recebido(1, 1, 7);
    Recebido(1, 2, 6);
    ResponderDialogos();
    auto p = Conversao();
    const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << p->GetMsgTreeLista()->Texto().toStdString();
    EXPECT_EQ(Progresso(), 11);
    EXPECT_EQ(Texto(p.get(), "Marcados"), S("1;2;3;4;5;6;7;8;9;10;11;12;13"));
    EXPECT_EQ(FMostrados, (QStringList{S("TnFrmDPDadosBancariosPessoaContaBanc"),
                                       S("TnFrmAssociarContaCaixaPlanoConta"), S("TnFrmDPDadosBancariosCaixaConta")}));

    // Offices are persons; office 5, whose code a client holds, took the first code free as person and office.
    EXPECT_EQ(Valor("PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = 1").toString(), S("Escritório 1"));
    EXPECT_EQ(Valor("PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = 5").toString(), S("Cliente Cinco"));
    EXPECT_EQ(Valor("ESCRITORIO", "NOMEESCRIT", "CODIGOESCRIT = 6").toString(), S("Escritório 5"));
    EXPECT_EQ(Contar("ESCRITORIO", "CODIGOESCRIT = 5"), 0);
    EXPECT_EQ(Contar("CFGESCRITORIO", "CODIGOESCRIT = 6"), 1);

    // Two cash accounts on one bank account of office 1: a default account and a further one.
    EXPECT_EQ(Valor("PESSOACONTABANC", "PADRAO", "CODIGOPESSOAFIN = 1 and CODIGOCONTABANC = 1").toInt(), 1);
    EXPECT_EQ(Valor("PESSOACONTABANC", "PADRAO", "CODIGOPESSOAFIN = 1 and CODIGOCONTABANC = 2").toInt(), 0);
    EXPECT_EQ(Valor("PESSOACONTABANC", "NRCONTABANC", "CODIGOPESSOAFIN = 1 and CODIGOCONTABANC = 1").toString(),
              S("555"));
    // Chart accounts: a cash account without bank data is a cash modality; a bank one points to the bank account.
    EXPECT_EQ(Valor("FPRCONTA", "MODALIDADECONTA", "CODIGOCONTA = 11").toInt(), 1);
    EXPECT_TRUE(Valor("FPRCONTA", "CODIGOPESSOACONTA", "CODIGOCONTA = 11").isNull());
    EXPECT_EQ(Valor("FPRCONTA", "MODALIDADECONTA", "CODIGOCONTA = 12").toInt(), 4);
    EXPECT_EQ(Valor("FPRCONTA", "CODIGOPESSOACONTA", "CODIGOCONTA = 12").toInt(), 1);
    EXPECT_EQ(Valor("FPRCONTA", "CODIGOCONTABANC", "CODIGOCONTA = 12").toInt(), 1);
    EXPECT_EQ(Valor("CAIXACONTA", "CODIGOCAIXAPLANO", "CODIGOCAIXACONTA = 4").toInt(), 13);
    EXPECT_EQ(Contar("VERSAO", "CHAVE = 'J'"), 0);

    // The financial configuration of each office, with the first analytic account as default.
    EXPECT_EQ(Contar("FPRCFGFINANCEIRO"), 3);
    EXPECT_EQ(Valor("FPRCFGFINANCEIRO", "CONTAMULTACRED", "CODIGOESCRIT = 6").toInt(), 11);

    // Cheques: mapped statuses, one number per cheque, the office's own copy of another office's bank account.
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOESCRIT = 1 and NUMEROCHEQUE = '100'").toInt(), 6);
    EXPECT_EQ(Valor("FPRCHEQUE", "CODIGOCONTABANC", "CODIGOESCRIT = 1 and NUMEROCHEQUE = '100'").toInt(), 1);
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "CODIGOESCRIT = 1 and NUMEROCHEQUE = '300'").toInt(), 3);
    EXPECT_TRUE(Valor("FPRCHEQUE", "CODIGOCONTABANC", "CODIGOESCRIT = 1 and NUMEROCHEQUE = '300'").isNull());
    EXPECT_EQ(Valor("FPRCHEQUE", "CODIGOCONTABANC", "CODIGOESCRIT = 2 and NUMEROCHEQUE = '200'").toInt(), 1);
    EXPECT_EQ(Valor("PESSOACONTABANC", "NRCONTABANC", "CODIGOPESSOAFIN = 2 and CODIGOCONTABANC = 1").toString(),
              S("555"));
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "NUMEROCHEQUE = 'R1'").toInt(), 5);
    EXPECT_EQ(Valor("FPRCHEQUE", "STATUSCHEQUE", "NUMEROCHEQUE = 'R2'").toInt(), 3);
    EXPECT_EQ(Valor("FPRCHEQUE", "TIPOCHEQUE", "NUMEROCHEQUE = 'R2'").toInt(), 2);
    EXPECT_EQ(Contar("FPRCHEQUE", "CODIGOESCRIT = 1"), 4);
    EXPECT_EQ(Valor("FPRCHEQUE", "count(distinct CODIGOCHEQUE)", "CODIGOESCRIT = 1").toInt(), 4);

    // The opening balance is a cash entry of origin 2 with the sign turned round.
    EXPECT_EQ(Valor("FPRCAIXA", "TIPOMOVCAIXA", "CODIGOESCRIT = 1").toInt(), -1);
    EXPECT_EQ(Valor("FPRCAIXA", "ORIGEMLCTOCAIXA", "CODIGOESCRIT = 1").toInt(), 2);
    EXPECT_EQ(Valor("FPRCAIXA", "VALORCAIXA", "CODIGOESCRIT = 1").toString(), S("150.00"));
    EXPECT_EQ(Valor("FPRCAIXA", "CODIGOUSUARIO", "CODIGOESCRIT = 1").toInt(), FAdmin);

    for (const char *t : {"CONTAPAGA", "CONTAPAGAR", "CAIXA", "CAIXAPLANESCRIT"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(Existe(t));
        EXPECT_TRUE(Existe((std::string(t) + "BACKUP").c_str()));
    }
    EXPECT_EQ(Contar("CAIXAPLANESCRITBACKUP"), 1);

    QFile log(TempPath() + S("/IntegracaoFinFpr.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              S("Escritório 5 renumerado para 6.\r\nUtilizado uma conta padrão para as configurações gerais do "
                "escritório, verifique e corrija em: Configurações/Gerais do Escritório - Novo"));

    // Again, in the same instance and in a new one: only the message.
    for (TnDMPowerParam *de : {p.get(), Conversao().release()}) {
        std::unique_ptr<TnDMPowerParam> dono(de == p.get() ? nullptr : de);
        Dialogs().Responder(S("Ok"));
        ASSERT_TRUE(nExecutarProcesso(*de, {.Interativo = false}).Ok());
        EXPECT_EQ(Dialogs().Textos().last(), S("O processo de conversão já foi executado com sucesso."));
    }
    EXPECT_EQ(Contar("FPRCHEQUE"), 5);
}

TEST_F(DbGarvetConversaoTest, AFailedStepKeepsEarlierStepsAndTheOldTablesAndResumesThere)
{
    Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
    Recebido(1, 1, 5);
    // A payable the migration cannot bring over (it names no expense account): the step stops and writes nothing.
    Sql("insert into CONTAPAGAR (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, VALORCP) values (1, 3, 'D1', 30)");
    Sql("insert into CONTAPAGAR (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, VALORCP, CODIGOCAIXAPLANO) values "
        "(1, 3, 'A0', 20, 14)");
    ResponderDialogos();
    auto p = Conversao();
    const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_EQ(r.Mensagem, S("Contas a pagar: o documento D1 do fornecedor 3 no escritório 1 não tem plano de despesa "
                            "no plano de contas."));
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 0) << "the document migrated before it is rolled back with the step";
    EXPECT_EQ(Progresso(), 8);
    EXPECT_EQ(Texto(p.get(), "Marcados"), S("1;2;3;4;5;6;7;8;9"));
    EXPECT_EQ(Contar("FPRCFGFINANCEIRO"), 1) << "a configuration already there is kept as it is";
    EXPECT_EQ(Contar("FPRCHEQUE"), 1);
    EXPECT_TRUE(Existe("CAIXAPLANESCRIT"));
    EXPECT_FALSE(Existe("CAIXAPLANESCRITBACKUP"));
    EXPECT_EQ(Contar("FPRCAIXA"), 0);
    QFile log(TempPath() + S("/IntegracaoFinFpr.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(log.readAll()).contains(S("conta padrão")));

    // Once the document has its account the next run starts at the failed step: nothing earlier is asked or done
    // again, and both documents come over.
    Sql("update CONTAPAGAR set CODIGOCAIXAPLANO = 14 where NUMERODCTOCP = 'D1'");
    FMostrados.clear();
    auto de_novo = Conversao();
    const TnResultadoExecucao r2 = nExecutarProcesso(*de_novo, {.Interativo = false});
    ASSERT_TRUE(r2.Ok()) << r2.Mensagem.toStdString();
    EXPECT_TRUE(FMostrados.isEmpty());
    EXPECT_EQ(Contar("FPRCHEQUE"), 1);
    EXPECT_EQ(Contar("FPRCAIXA"), 1);
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 2);
    EXPECT_EQ(Contar("FPRCONTAPAGAR", "SALDOPAG = 30 and SITUACAOPAG = 1 and CODIGOCONTA = 14"), 1);
    EXPECT_TRUE(Existe("CAIXAPLANESCRITBACKUP"));
}

// Old payables with their payments and the old cash book: each document a payable of one instalment, settled by
// its payments; each cash entry a transaction between its plan and its cash account, a payment when a payable's
// payment was booked from it.
TEST_F(DbGarvetConversaoTest, OldPayablesAndCashEntriesAreMigrated)
{
    Sql("insert into CONTAPAGAR (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, VALORCP, DATAVCTOCP, CODIGOCAIXAPLANO) "
        "values (1, 3, 'D1', 100.00, ?, 14)",
        {QDate(2024, 1, 20)});
    Sql("insert into CONTAPAGA (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, SEQCP, DATAPGTOCP, VALORPGTOCP, "
        "JUROPGTOCP, CODIGOCAIXACONTA, CODIGOCAIXAPLANOCP, CHAVERELACCAIXA) values (1, 3, 'D1', 1, ?, 60.00, 1.00, 1, "
        "14, 'CX0001000007')",
        {QDate(2024, 1, 25)});
    Sql("insert into CAIXA (CODIGOESCRIT, SEQLCTO, DATALCTO, CODIGOCAIXACONTA, CODIGOCAIXAPLANO, VALORLCTO) values "
        "(1, 7, ?, 1, 14, 61.00)",
        {QDate(2024, 1, 25)});
    Sql("insert into CAIXA (CODIGOESCRIT, SEQLCTO, DATALCTO, CODIGOCLIENTE, CODIGOCAIXACONTA, CODIGOCAIXAPLANO, "
        "VALORLCTO) values (1, 8, ?, 5, 1, 13, 40.00)",
        {QDate(2024, 1, 26)});
    ResponderDialogos();
    auto p = Conversao();
    const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << p->GetMsgTreeLista()->Texto().toStdString();

    EXPECT_EQ(Valor("FPRCONTAPAGARCAB", "DESCRTIPODOCCAB").toString(), S("D1"));
    EXPECT_EQ(Valor("FPRCONTAPAGARCAB", "CODIGOPESSOAFIN").toInt(), 3);
    EXPECT_EQ(Valor("FPRCONTAPAGARCAB", "SITUACAOPAG").toInt(), 2);
    EXPECT_EQ(Valor("FPRCONTAPAGAR", "SALDOPAG").toString(), S("40.00"));
    EXPECT_EQ(Valor("FPRCONTAPAGAR", "DATAVENCIMENTOPAG").toDate(), QDate(2024, 1, 20));
    EXPECT_EQ(Valor("FPRCONTAPAGARBAIXA", "VALORJUROBAIXA").toString(), S("1.00"));

    EXPECT_EQ(Contar("FPRACERTO", "CODIGOESCRIT = 1 and ORIGEMDADO = 3"), 2);
    EXPECT_EQ(Valor("FPRACERTO", "FINALIDADEACERTO", "DATAACERTO = ?", {QDate(2024, 1, 25)}).toInt(), 2);
    EXPECT_EQ(Valor("FPRACERTO", "FINALIDADEACERTO", "DATAACERTO = ?", {QDate(2024, 1, 26)}).toInt(), 1);
    // The cash account's day totals: the payment leaves it, the receipt comes into it.
    EXPECT_EQ(
        Valor("FPRCONTASALDO", "VALORCRED", "CODIGOCONTA = 11 and DATACAIXA = ?", {QDate(2024, 1, 25)}).toString(),
        S("61.00"));
    EXPECT_EQ(Valor("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 11 and DATACAIXA = ?", {QDate(2024, 1, 26)}).toString(),
              S("40.00"));
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOESCRIT = 1"), 5); // the opening balance and two entries per transaction
}

TEST_F(DbGarvetConversaoTest, AResumedRunAsksTheOfficeOfEachBankAccountAgain)
{
    Emitido(1, 2, "100", 2);
    Sql("insert into VERSAO (CHAVE, DADO) values ('V', '4')");
    ResponderDialogos();
    auto p = Conversao();
    const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // Steps 2 to 5 were done: no office became a person here and no bank account was made.
    EXPECT_EQ(Contar("PESSOAFINANCEIRO", "CODIGOPESSOAFIN = 1"), 0);
    EXPECT_EQ(Contar("PESSOACONTABANC"), 0);
    ASSERT_FALSE(FMostrados.isEmpty());
    EXPECT_EQ(FMostrados.first(), S("TnFrmDPDadosBancariosPessoaContaBanc"));
    // The chart accounts still learn their office from the map asked again, and the cheque has no bank account.
    EXPECT_EQ(Valor("FPRCONTA", "MODALIDADECONTA", "CODIGOCONTA = 11").toInt(), 1);
    EXPECT_TRUE(Valor("FPRCHEQUE", "CODIGOCONTABANC", "NUMEROCHEQUE = '100'").isNull());
    EXPECT_EQ(Progresso(), 11);
}

} // namespace
