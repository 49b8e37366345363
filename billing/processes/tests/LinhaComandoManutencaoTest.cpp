// The data maintenance utilities and the data audit from the command line, on a fixture database.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{

using KalvoGerarNotaTeste::D;
using KalvoGerarNotaTeste::S;

// Converts a new SQLite database, fills it over a direct connection, then runs one process after
// another on that same file through --run. Each run must exit with 0 and print the expected
// result. The runs build on each other: the chart of accounts imported first supplies the accounts
// used later, and the audit at the end reads the client, invoice and receivable as the earlier
// runs left them. A fresh connection then reads two values back, to prove they were stored and not
// just reported.
TEST(LinhaComandoManutencao, TheUtilitiesAndTheAuditRunWithoutAWindow)
{
    // This setting outlives the test, so the last statement passes {} to undo it.
    nSenha::SetParametrosParaTestes({1, 64, 1});
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
    {
        // The braces end this connection before the first run opens the same file.
        TnDMConexao con;
        TnDMConexao::Params p;
        p.kind = TnTipoCon::SQLite;
        p.file = banco;
        con.Open(p);
        auto exec = [&con](const char *sql, const QVariantList &v = {}) {
            Nutildb::ExecutarSQLDireto(S(sql), v, &con);
        };
        exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um')");
        // Client 100 gets neither an address nor a client or supplier record, which is what the
        // audit has to report for the invoice and the receivable seeded below.
        exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (100, 'Sem Vínculo')");
        // D takes the day first: D(10, 1) is 10 January, inside the January range given to the tax
        // code run and the audit.
        exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
             "CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'A', 1, 100, ?, ?, 1, ?, 1)",
             {D(10, 1), D(10, 1), QDateTime(D(10, 1), QTime(8, 0))});
        exec("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) values (1, 'A', 1)");
        // Inserts only when office 1 has no configuration row yet, so an existing row cannot cause
        // a duplicate.
        exec("insert into CFGESCRITORIO (CODIGOESCRIT) select 1 where not exists (select 1 from CFGESCRITORIO where "
             "CODIGOESCRIT = 1)");
        exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1) values ('1', '9.9')");
        exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        exec("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values "
             "(1, 1, 1, '1', 'Ativo'), (1, 2, 2, '1.1', 'Caixa')");
        exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
        exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTIPOLOGRAD, ENDERECOESTAB) values "
             "(1, 1, 'Matriz', 1, 'Central')");
        exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (5, 'Fornecedor')");
        exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, "
             "VALORCR, NOSSONUMERO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'D1', 100, ?, ?, 10, 7, 1, ?, "
             "1)",
             {D(10, 1), D(10, 2), QDateTime(D(10, 1), QTime(8, 0))});
    }
    // Logs in as admin and runs one class. Both lists keep their order on the command line;
    // respostas stand in for what a user would answer in dialogs.
    auto rodar = [&](const char *classe, const QStringList &params, const QStringList &respostas = {}) {
        QStringList args{S("--user"), S("admin"), S("--run"), S(classe)};
        for (const QString &p : params)
            args << S("--param") << p;
        for (const QString &r : respostas)
            args << S("--answer") << r;
        return nRodarLinhaComando(banco, args);
    };

    // The first line of a run's output.
    auto primeira = [](const TnSaidaLinhaComando &saida) { return saida.out.split(u'\n').value(0); };
    // Has to come before the receivables adjustment, which names account 2, and before the mask
    // change, which rewrites the classification of the imported accounts.
    TnSaidaLinhaComando r = rodar("TKalvoDPImportarPlanoEspec", {S("pCodigoEmpresa=1")});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(primeira(r), S("4\t0\t2 Registros Foram Importados."));
    r = rodar("TKalvoDPImportarFornecedorCliente", {S("pCodigoPessoa=5")});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(primeira(r), S("5\t0\t1 Registro Foi Importado."));
    r = rodar("TKalvoDPImportarEstab", {S("pCodigoCaixaConta=1"), S("pDiaVcto=10")});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(primeira(r), S("5\t0\tConcluído!"));
    r = rodar("TKalvoDPGerarImpostoNFImportadas", {S("pDataInicial=01/01/2024"), S("pDataFinal=31/01/2024")});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(primeira(r), S("4\t0\tGeração de Impostos Concluído!"));
    // Removes the slip of D1 but not the receivable itself: the audit below still lists D1.
    r = rodar("TKalvoDPExcluirBoletos", {S("pCodigoEscrit=1"), S("pNumeroDcto=D1"), S("pExcluirListados=1")});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(primeira(r), S("5\t0\t1 boleto excluído."));
    // No receipt was seeded, so this covers the empty case: a message and exit code 0, not an
    // error.
    r = rodar("TKalvoDPAjustarDadosContaReceber",
              {S("pCodigoEscrit=1"), S("pCodigoContaOrigemPadrao=2"), S("pDataInicial=01/01/2024")});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(primeira(r), S("1\t0\tNão existem recebimentos não integrados realizados a partir da data informada."));
    r = rodar("TKalvoDPAjustarDadosContaPagarConv", {});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("5\t0\tConcluído."))) << r.out.toStdString();

    // The whole output is compared here, so an extra line would fail. The fixture has a single
    // January invoice of series A, hence one updated and one saved.
    r = rodar("TKalvoDPGerarCodigoTributMunicRps",
              {S("pCodigoEscrit=1"), S("pDataIni=01/01/2024"), S("pDataFim=31/01/2024"), S("pSerieNS=A"),
               S("pOperacao=1"), S("pCodigoTribMunic=0107")});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), S("5\t0\t1 nota atualizada!\n5\t0\tConcluído: 1 gravado."));

    r = rodar("TKalvoDPAlterarClassifCaixaPlano", {S("pNewMasc1=9.99")}, {S("Ok"), S("Sim")});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("5\t0\tOperação concluída!"))) << r.out.toStdString();

    r = rodar("TKalvoDPAuditoriaDados",
              {S("pAuditoria=1;3"), S("pDataIni=01/01/2024"), S("pDataFim=31/01/2024"), S("pCodigoEscrit=1")});
    // Findings do not fail a run: the code stays 0 although three are listed.
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    // (Audits over tables this installation does not hold yet are named on lines of their own.)
    EXPECT_EQ(r.out.trimmed().split(u'\n').filter(QRegularExpression(S("^(?!1\t0\tA auditoria)"))),
              (QStringList{S("2\t0\tCadastros - Pessoas"),
                           S("1\t1\tPessoa Financeiro: Cliente 100 (Sem Vínculo), associado à nota fiscal \"A-1\", "
                             "não possui endereço padrão"),
                           S("1\t1\tPessoa Financeiro: Pessoa 100 (Sem Vínculo), associada à conta a receber \"D1\", "
                             "não está associado a um cliente/fornecedor"),
                           S("1\t1\tPessoa Financeiro: Pessoa 100 (Sem Vínculo), associada à nota fiscal \"A-1\", "
                             "não está associado a um cliente/fornecedor")}))
        << r.out.toStdString();

    TnDMConexao con;
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = banco;
    con.Open(p);
    // The empty condition is enough because the fixture puts a single row in this table.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("SERVICONOTACOMPLEM"), S("CODIGOTRIBMUNICSERVICO"), QString(), {}, &con)
                  .toString(),
              S("0107"));
    // Going from mask 9.9 to 9.99 widens the second group to two digits, so the imported '1.1' is
    // now '1.01'.
    EXPECT_EQ(
        nDMSQLDataSet::PegarValorCampo(S("FPRCONTA"), S("CLASSIFCONTA"), S("CODIGOCONTA = 2"), {}, &con).toString(),
        S("1.01"));
    nSenha::SetParametrosParaTestes({});
}

} // namespace
