// The variable-service tools from the command line on a fixture office, and "Gerar Nota Fiscal" billing what they
// wrote.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/modules/LinhaComando.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <tuple>
#include <vector>

namespace
{

using KalvoGerarNotaTeste::D;
using KalvoGerarNotaTeste::S;

// Seeds two offices and two clients, then runs the tools in a fixed order, because later ones work
// on rows that earlier ones wrote. Fixed services become variable ones, these are duplicated,
// interest is added, a share goes to the second office, and two billing runs put invoice numbers
// on what the first office holds. The runs go through TnLinhaComando::Executar inside the test
// process, on one database file. Rows are counted only after the last run, so a wrong count can
// stem from any earlier step.
TEST(LinhaComandoServicoVariavel, EachToolRunsWithoutAWindowAndTheGenerationBillsWhatTheyWrote)
{
    // Stays in force for the conversion and all the runs; the matching call with {} near the end
    // undoes it for later tests.
    nSenha::SetParametrosParaTestes({1, 64, 1});
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    // Takes args by value so that it can put the database in front of them. The password goes in
    // through the environment, set before each call, for the conversion as well as for the runs.
    auto rodar = [&](QStringList args) {
        args = QStringList{S("--database"), banco} + args;
        qputenv("KALVO_PASSWORD", "senha-do-admin");
        QString out, err;
        QTextStream o(&out), e(&err);
        const int rc = TnLinhaComando::Executar(args, o, e, S(KALVO_BIN_DIR));
        return std::make_tuple(rc, out, err);
    };
    auto processo = [&](const char *classe, const std::vector<const char *> &params) {
        QStringList args{S("--user"), S("admin"), S("--run"), S(classe)};
        for (const char *p : params)
            args << S("--param") << S(p);
        return rodar(args);
    };
    ASSERT_EQ(std::get<0>(rodar({S("--convert"), S("--user"), S("admin")})), 0);
    auto abrir = [&](TnDMConexao &con) {
        TnDMConexao::Params p;
        p.kind = TnTipoCon::SQLite;
        p.file = banco;
        con.Open(p);
    };
    {
        TnDMConexao con;
        abrir(con);
        const auto exec = [&con](const char *sql, const QVariantList &p = {}) {
            Nutildb::ExecutarSQLDireto(S(sql), p, &con);
        };
        exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) "
             "values (1, 1, 'Matriz', 'SP', 100)");
        exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1), "
             "(2, 'Dois', 1, 1)");
        exec("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 1, 0), (2, 1, 0)");
        exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Caixa')");
        // Service 10 is the fixed one that gets converted and 11 receives the interest. Neither
        // has a tax flag set, which keeps the expected invoice total a plain sum.
        for (int s : {10, 11})
            exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
                 "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, CODIGOMUNICIPAL) "
                 "values (?, 'Serviço', 0, 1, '0', '0', '0', '0', '0', '0', '0', 1, 'A')",
                 {s});
        // Both clients get the same contract in both offices and the same fixed service of 80 in
        // office 1, valid from 1 January. They differ only in the two inserts after the loop, made
        // for client 100 alone.
        for (int c : {100, 101}) {
            exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (?, 'Cliente', 1)", {c});
            exec(
                "insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
                "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (?, '0', '0', '0', '0', '0', '0', 1, 0, 0)",
                {c});
            for (int e : {1, 2})
                exec("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, "
                     "HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER) "
                     "values (?, ?, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0)",
                     {e, c});
            exec("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, "
                 "VALORSERVICOFIXO, VALORANTERIORSERVICO, PERIODOSERVICOFIXO, PODEDUPLICARSN) "
                 "values (1, ?, 10, ?, 80, 0, '3', '0')",
                 {c, D(1, 1)});
        }
        // The 40 here against 80 in office 1 matches the half expected of the carried rows. Client
        // 101 has no fixed service in office 2, and none of his rows are expected there.
        exec("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, "
             "VALORSERVICOFIXO, VALORANTERIORSERVICO, PERIODOSERVICOFIXO, PODEDUPLICARSN) "
             "values (2, 100, 10, ?, 40, 0, '3', '0')",
             {D(1, 1)});
        // The only receivable, 500 due on 1 March, so the interest run adds one row, for client
        // 100: 2 per cent of 500 is 10.00.
        exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
             "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, '900', 100, ?, ?, 500, 1, 1, ?, 2)",
             {D(1, 2), D(1, 3), QDateTime(D(1, 2), QTime(8, 0))});
        // Closed before the runs open the same file themselves.
        con.Close();
    }
    // The order matters. Duplicating needs the rows dated 10 March that the conversion writes, and
    // turns 2 into 4. Interest comes before the transfer to office 2, or client 100 would have two
    // rows to carry and not three. The presumed run takes invoice number 1 for client 101 before
    // the generation starts at 2. The generation has pGerarValorServicoFixo=0, as the fixed 80 has
    // already become a variable service and is billed as such.
    const std::vector<std::pair<const char *, std::vector<const char *>>> execucoes = {
        {"TKalvoDPGerarFixoVariavel", {"pCodigoEscrit=1", "pDataEmissao=10/03/2024", "pDataAtual=10/03/2024"}},
        {"TKalvoDPDuplicarServicoVariavel",
         {"pCodigoEscrit=1", "pDataInicial=01/03/2024", "pDataFinal=31/03/2024", "pCodigoEscritDestino=1",
          "pDataServicoDestino=11/03/2024", "pDuplicarTodos=1"}},
        {"TKalvoDPGerarJurosNotasAberto",
         {"pCodigoEscrit=1", "pCodigoServicoEscrit=11", "pDataGeracao=31/03/2024", "pTipoCalculo=3", "pValorJuros=2",
          "pDataBaseCalculo=31/03/2024", "pGerarServicos=1"}},
        {"TKalvoDPGerarServVariavel",
         {"pOperacao=1", "pCodigoEscritOrig=1", "pCodigoEscritDest=2", "pDataInicial=01/03/2024",
          "pDataFinal=31/03/2024", "pConsideraServVarFat=0", "pConsClienteBaixado=1"}},
        {"TKalvoDPPreviaCliente",
         {"pCodigoCliente=100", "pCodigoEscrit=1", "pDataInicial=01/03/2024", "pDataFinal=31/03/2024",
          "pDataBase=31/03/2024", "pMostrarEscritorio=0", "pSepararServicos=0", "pMostarOrigem=0"}},
        {"TKalvoDPGerarFatPresumido",
         {"pCodigoEscrit=1", "pCodigoCliente=101", "pDataBase=15/03/2024", "pDataEmissao=31/03/2024", "pSerie=A",
          "pNumeroInicialNota=1", "pFormaPgto=2", "pDesconsidDataVcto=1", "pDataVcto=10/04/2024"}},
        {"TKalvoDPGerarNotaFiscal",
         {"pGerarValorServicoFixo=0", "pGerarValoresServicoVariavel=1", "pHonorarioBalanco=0", "pDataBase=15/03/2024",
          "pDataInicial=01/03/2024", "pDataFinal=31/03/2024", "pCodigoEscrit=1", "pDataEmissao=31/03/2024", "pSerie=A",
          "pNumeroInicialNota=2", "pFormaPgto=2", "pDesconsidDataVcto=1", "pDataVcto=10/04/2024"}},
    };
    // EXPECT lets the remaining tools run after a failure, so read the first failing class first:
    // those after it may fail only for want of its rows.
    for (const auto &[classe, params] : execucoes) {
        const auto [rc, out, err] = processo(classe, params);
        EXPECT_EQ(rc, 0) << classe << "\n" << err.toStdString() << out.toStdString();
    }
    {
        TnDMConexao con;
        abrir(con);
        const auto qtd = [&con](const char *tabela, const char *cond) {
            return nDMSQLDataSet::PegarQtdRegistro(S(tabela), QString(), S(cond), {}, &con);
        };
        // Office 1: 2 converted, 2 duplicated, 1 interest; office 2: client 100's three carried at half.
        EXPECT_EQ(qtd("SERVICOVARIAVEL", "CODIGOESCRIT = 1"), 5);
        // CHAVEORIGEM 'SV' restricts the count to the rows brought over from office 1.
        EXPECT_EQ(qtd("SERVICOVARIAVEL", "CODIGOESCRIT = 2 and CHAVEORIGEM = 'SV'"), 3);
        // Everything of office 1 is billed: client 101 by the presumed run (invoice 1), client 100 by the
        // generation (invoice 2); a presumed run that billed nothing would leave client 101 to the generation.
        EXPECT_EQ(qtd("SERVICOVARIAVEL", "CODIGOESCRIT = 1 and NUMERONS is null"), 0);
        EXPECT_EQ(qtd("SERVICONOTA", "CODIGOESCRIT = 1"), 2);
        EXPECT_EQ(qtd("SERVICONOTA", "CODIGOESCRIT = 1 and NUMERONS = 1 and CODIGOCLIENTE = 101"), 1);
        EXPECT_EQ(qtd("SERVICONOTA", "CODIGOESCRIT = 1 and NUMERONS = 2 and CODIGOCLIENTE = 100"), 1);
        EXPECT_GT(qtd("SERVICOVARIAVEL", "CODIGOESCRIT = 1 and CODIGOCLIENTE = 101 and NUMERONS = 1"), 0);
        // In SQL a null NUMERONS does not satisfy <> 1, so this count alone would miss unbilled
        // rows; the null check above covers them.
        EXPECT_EQ(qtd("SERVICOVARIAVEL", "CODIGOESCRIT = 1 and CODIGOCLIENTE = 101 and NUMERONS <> 1"), 0);
        // Client 100 is billed the converted 80, its duplicate of 80 and the interest of 10:
        // 170.00. Billing the fixed service again would raise the total.
        EXPECT_EQ(nValor::AsDecimal(nDMSQLDataSet::PegarValorCampo(S("SERVICONOTA"), S("VALORBRUTO"),
                                                                   S("CODIGOESCRIT = 1 and NUMERONS = 2"), {}, &con),
                                    QString())
                      .ToString(2),
                  S("170.00"));
        con.Close();
    }
    // The runs loaded modules in this same process, so the data model is emptied and the billing
    // modules are loaded again for the tests that follow.
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
}

} // namespace
