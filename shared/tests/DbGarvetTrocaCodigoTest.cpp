// Change of a person's code and the transfer of client codes above 9999, on a database.
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"
#include "shared/tests/GarvetDbTeste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Runs the two processes that renumber persons against rows laid down with plain SQL, then reads
// the tables, messages and dialogs back. A test seeds offices, persons and clients first, gives
// the answer to the confirmation with Dialogs().Responder, and only then starts the process.
// Processo creates a process by class name, Trocar fills in its two codes and runs it, and
// Mensagens collects what it reported. The tests of the transfer above 9999 work through the
// process's grid form instead, with the form helpers of the base fixture, and run the same process
// object after each round of edits.
class DbGarvetTrocaCodigoTest : public GarvetDbTeste
{
  protected:
    // The caller owns the process. EXPECT does not stop the test, so a class that cannot be
    // created is reported here by name and null is still returned.
    static std::unique_ptr<TnDMPowerParam> Processo(const char *classe)
    {
        std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S(classe)));
        EXPECT_NE(p, nullptr) << classe;
        return p;
    }
    // Without p the process lives for this call alone, which is enough when only the result
    // matters. Pass one to read its messages or counters afterwards, or to run the same object
    // again.
    TnResultadoExecucao Trocar(int origem, int destino, TnDMPowerParam *p = nullptr)
    {
        // Declared outside the if so that a process made here is still alive when it is run below.
        std::unique_ptr<TnDMPowerParam> proprio;
        if (!p) {
            proprio = Processo("TKalvoDPTrocarCliente");
            p = proprio.get();
        }
        p->Param(S("pCodigoCliente")).SetAsInteger(origem);
        p->Param(S("pCodigoClienteDest")).SetAsInteger(destino);
        return nExecutarProcesso(*p, {.Interativo = false});
    }
    // The texts come in the order of Nos(), so comparing the whole list also checks the order and
    // that nothing extra was reported.
    static QStringList Mensagens(TnDMPowerParam &p)
    {
        QStringList out;
        for (const TnMsgTreeNode *n : p.GetMsgTreeLista()->Nos())
            out << n->Texto();
        return out;
    }
    // Persons 1 to n.
    static void Pessoas(int n)
    {
        // The recursion starts at 1 and adds rows while c < n: n = 3 gives codes 1, 2 and 3. Every
        // row gets the name 'P', which the transfer test later expects in the grid.
        Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) with recursive n(c) as "
            "(select 1 union all select c + 1 from n where c < ?) select c, 'P', 0 from n",
            {n});
    }
    // A client is two rows under one code, the person and its PESSOAFINCLIENTE row, so a
    // renumbering has to move both.
    static void Cliente(int codigo)
    {
        Pessoa(codigo, "Cliente");
        Sql("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, PRODUTRURAL, IRRF, PIS, COFINS, CSLL, INSS, "
            "HONORARIOBALANCO, "
            "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (?, '0', '0', '0', '0', '0', '0', '0', 1, 1, "
            "0)",
            {codigo});
    }
};

// Person 100 is named through three different columns: CODIGOPESSOAFIN, CODIGOPESSOATITULAR and
// CODIGOCLIENTE. One process object goes through a declined run, 100 to 250, and 250 to 300.
TEST_F(DbGarvetTrocaCodigoTest, APersonIsRenumberedInEveryTableThatNamesIt)
{
    Escritorio(1);
    Cliente(100);
    Pessoa(7, "Titular");
    Sql("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values (100, 1, 7, "
        "'a@b.c')");
    // Person 7 owns the account and 100 is only its holder, so one column of this row must change
    // and the other must stay.
    Sql("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR) values (7, 1, 100)");
    Sql("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE) values (1, 100)");

    auto p = Processo("TKalvoDPTrocarCliente");
    Dialogs().Responder(S("Não"));
    // A declined run still ends Ok, so the status alone does not tell whether anything moved; the
    // count below does.
    ASSERT_TRUE(Trocar(100, 250, p.get()).Ok());
    EXPECT_EQ(Contar("PESSOAFINANCEIRO", "CODIGOPESSOAFIN = 100"), 1) << "declined: nothing changes";

    Dialogs().Responder(S("Sim"));
    const TnResultadoExecucao r = Trocar(100, 250, p.get());
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // Exactly one text: 100 is no office, so there is no line about one, and the declined run left
    // nothing in the list.
    EXPECT_EQ(Mensagens(*p), QStringList{S("Concluído!")});
    // Each table is paired with the column through which it names the person. The placeholder
    // takes the old code, which must find no row, then the new one, which must find exactly one.
    for (const auto &[tabela, cond] :
         {std::pair{"PESSOAFINANCEIRO", "CODIGOPESSOAFIN = ?"}, std::pair{"PESSOAFINCLIENTE", "CODIGOPESSOAFIN = ?"},
          std::pair{"PESSOACONTATO", "CODIGOPESSOAFIN = ?"}, std::pair{"PESSOACONTABANC", "CODIGOPESSOATITULAR = ?"},
          std::pair{"SERVICOCONTRATO", "CODIGOCLIENTE = ?"}}) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(Contar(tabela, cond, {100}), 0);
        EXPECT_EQ(Contar(tabela, cond, {250}), 1);
    }
    EXPECT_EQ(Valor("PESSOACONTABANC", "CODIGOPESSOAFIN").toInt(), 7) << "the account's owner is another person";

    // A second run of the same process reuses its renumbering object.
    Dialogs().Responder(S("Sim"));
    ASSERT_TRUE(Trocar(250, 300, p.get()).Ok());
    // Trocar was called three times on this object, yet the counter is 2: the declined run is not
    // counted.
    EXPECT_EQ(Inteiro(p.get(), "Execucoes"), 2);
    EXPECT_EQ(Contar("SERVICOCONTRATO", "CODIGOCLIENTE = 300"), 1);
}

TEST_F(DbGarvetTrocaCodigoTest, RefusalsChangeNothing)
{
    Escritorio(5);
    Pessoa(5, "Escritório 5");
    Cliente(100);
    Cliente(101);
    struct Caso {
        int origem, destino;
        const char *mensagem;
    };
    // In the first case code 5 also exists as a destination, so its message shows that equal codes
    // are refused ahead of an existing destination. The others try an office's code and a plain
    // client's code as origin.
    const Caso casos[] = {
        {5, 5, "Códigos de origem e destino devem ser diferentes!"},
        {5, 100, "Código de destino já existente. Favor escolher outro código!"},
        {100, 101, "Código de destino já existente. Favor escolher outro código!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.origem << " -> " << c.destino);
        // Consent is given in advance, so a refusal cannot be mistaken for a declined
        // confirmation.
        Dialogs().Responder(S("Sim"));
        const TnResultadoExecucao r = Trocar(c.origem, c.destino);
        EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
        EXPECT_EQ(r.Mensagem, S(c.mensagem));
        // Persons 5, 100 and 101. Counting the whole table catches an added copy as well as a lost
        // row.
        EXPECT_EQ(Contar("PESSOAFINANCEIRO"), 3);
        EXPECT_EQ(Contar("ESCRITORIO"), 1);
        // A refusal must not leave a transaction open on the connection that the next case uses.
        EXPECT_FALSE(Con().InTransaction());
    }
}

TEST_F(DbGarvetTrocaCodigoTest, AnOfficeMovesWithItsPersonAccountsChequesAndRows)
{
    Escritorio(5, "Contábil Cinco");
    Pessoa(5, "Pessoa do escritório");
    Sql("update PESSOAFINANCEIRO set INSCFEDERAL = '11.222.333/0001-81', TIPOINSCFEDERAL = 2 where CODIGOPESSOAFIN = "
        "5");
    // Here person 5 is both owner and holder of the account, so both columns have to become 12.
    Sql("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR, PADRAO) values (5, 1, 5, "
        "1)");
    Sql("insert into FPRCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, TIPOCHEQUE, NUMEROCHEQUE) values (5, 1, 1, '000123')");
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT) values (5)");
    Cliente(100);
    Sql("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE) values (5, 100)");

    auto p = Processo("TKalvoDPTrocarCliente");
    Dialogs().Responder(S("Sim"));
    const TnResultadoExecucao r = Trocar(5, 12, p.get());
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // The office's line comes before the closing one, and the list comparison depends on that
    // order.
    EXPECT_EQ(Mensagens(*p), (QStringList{S("Escritório 5 renumerado para 12."), S("Concluído!")}));
    EXPECT_EQ(Valor("ESCRITORIO", "NOMEESCRIT", "CODIGOESCRIT = 12").toString(), S("Contábil Cinco"));
    // The person at 12 carries the office's name, not 'Pessoa do escritório', while the
    // registration number checked next is the one the old person had.
    EXPECT_EQ(Valor("PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = 12").toString(), S("Contábil Cinco"));
    EXPECT_EQ(Valor("PESSOAFINANCEIRO", "INSCFEDERAL", "CODIGOPESSOAFIN = 12").toString(), S("11.222.333/0001-81"));
    EXPECT_EQ(Valor("PESSOACONTABANC", "CODIGOPESSOATITULAR", "CODIGOPESSOAFIN = 12").toInt(), 12);
    for (const char *tabela : {"FPRCHEQUE", "CFGESCRITORIO", "SERVICOCONTRATO"}) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(Contar(tabela, "CODIGOESCRIT = 5"), 0);
        EXPECT_EQ(Contar(tabela, "CODIGOESCRIT = 12"), 1);
    }
    EXPECT_EQ(Contar("ESCRITORIO", "CODIGOESCRIT = 5"), 0);
    EXPECT_EQ(Contar("PESSOAFINANCEIRO", "CODIGOPESSOAFIN = 5"), 0);
    // Still a single account in the whole table: it was moved, not copied.
    EXPECT_EQ(Contar("PESSOACONTABANC"), 1);
}

TEST_F(DbGarvetTrocaCodigoTest, ClientsAreAskedOnlyWhenOfficeCodesLackRoom)
{
    // 9997 persons up to 9999 leave 2 free codes for 3 offices: one client must move.
    for (int e : {1, 2, 3})
        Escritorio(e);
    Pessoas(9997);
    auto p = Processo("TKalvoDPEscritorioCliente");
    QObject *form = Form(p.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Linhas(form), 1);
    EXPECT_TRUE(Grade(form).Visivel());
    // Creating the form is what shows the message; the process has not been run yet.
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_EQ(Dialogs().Chamadas().at(0).texto,
              S("Informe 1 cliente(s) com código menor ou igual a 9999 para ser(em) utilizado(s) na conversão de "
                "escritório(s).\r\nO cadastro deste(s) cliente(s) será(ão) transferido(s) para código(s) maior(es) "
                "que 9999."));

    // Room enough: no rows, no message, the grid hidden, closing changes nothing.
    Sql("delete from PESSOAFINANCEIRO where CODIGOPESSOAFIN > 9000");
    // With codes up to 9000 taken, 999 are free for 3 offices.
    auto outro = Processo("TKalvoDPEscritorioCliente");
    QObject *vazio = Form(outro.get());
    EXPECT_EQ(Linhas(vazio), 0);
    EXPECT_FALSE(Grade(vazio).Visivel());
    EXPECT_TRUE(Fechar(vazio));
    // Executou is true although no client was moved: closing a form that has nothing to ask counts
    // as done.
    EXPECT_TRUE(Booleano(outro.get(), "Executou"));
    // The one call is the message of the first form, so the second added none.
    EXPECT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_EQ(Contar("PESSOAFINANCEIRO"), 9000);
}

TEST_F(DbGarvetTrocaCodigoTest, TransferMovesEachClientAbove9999AndLogsIt)
{
    for (int e : {1, 2, 3, 4})
        Escritorio(e);
    Pessoas(9997);
    // The highest code in use is now 10000, so the first transferred client is expected at 10001.
    Pessoa(10000, "Já acima");
    Sql("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE) values (1, 200)");
    auto p = Processo("TKalvoDPEscritorioCliente");
    QObject *form = Form(p.get());
    // 9999 - 9997 leaves 2 free codes for 4 offices, so two clients are asked for.
    ASSERT_EQ(Linhas(form), 2);
    Dialogs().VerificarTudoRespondido();

    // Person 10000 exists, so the refusal is about the limit and not about an unknown code. The
    // cell stays null afterwards.
    EXPECT_EQ(Editar(form, 0, "CodigoCliente", 10000), S("O código do cliente deve ser menor ou igual a 9999."));
    EXPECT_TRUE(Celula(form, 0, "CodigoCliente").isNull());
    EXPECT_EQ(Editar(form, 0, "CodigoCliente", 100), QString());
    EXPECT_EQ(Celula(form, 0, "RAZAOSOCIALCLIENTE").toString(), S("P"));

    // A row left empty, then the same client twice: refused before anything is written.
    TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
    EXPECT_EQ(r.Mensagem, S("Será necessário informar 2 cliente(s). Verifique"));
    // The grid takes the repeated client without complaint; only the run compares the rows with
    // each other.
    EXPECT_EQ(Editar(form, 1, "CodigoCliente", 100), QString());
    r = nExecutarProcesso(*p, {.Interativo = false});
    EXPECT_EQ(r.Mensagem, S("O cliente só pode ser informado uma única vez. Verifique!"));

    EXPECT_EQ(Editar(form, 1, "CodigoCliente", 200), QString());
    Dialogs().Responder(S("Sim"));
    r = nExecutarProcesso(*p, {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(Contar("PESSOAFINANCEIRO", "CODIGOPESSOAFIN in (100, 200)"), 0);
    // Client 100 takes 10001 and client 200 takes 10002, and the contract of 200 has to follow to
    // 10002.
    EXPECT_EQ(Contar("PESSOAFINANCEIRO", "CODIGOPESSOAFIN in (10001, 10002)"), 2);
    EXPECT_EQ(Contar("SERVICOCONTRATO", "CODIGOCLIENTE = 10002"), 1);
    EXPECT_TRUE(Dialogs().Textos().contains(S("Cliente(s) transferido(s) com sucesso!")));
    EXPECT_TRUE(Booleano(p.get(), "Executou"));
    // The fixture points KALVO_DATA_DIR at TempPath(), and the log is looked for there.
    QFile log(TempPath() + S("/IntegracaoFinFpr.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The comparison is exact: CR LF between the two lines and none after the last.
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              S("Cliente 100 renumerado para 10001.\r\nCliente 200 renumerado para 10002."));
}

} // namespace
