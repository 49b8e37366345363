// "Gerar Nota Fiscal" from the command line for an office that accounts on the accrual basis: the invoices and
// their balanced entries.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/modules/LinhaComando.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QTemporaryDir>

namespace
{

using KalvoGerarNotaTeste::D;
using KalvoGerarNotaTeste::S;

// Runs the billing process through the command line on a new SQLite file and checks the invoices
// and accounting entries it leaves there. The database is first created with --convert, then
// seeded over a direct connection, then billed with --run, and finally read back over a second
// connection. The steps share only the file, so each must finish before the next opens it. The
// modules are loaded again at the end because later tests in the binary need them.
TEST(LinhaComandoContabilizacao, AnAccrualOfficeBillsAMonthWithItsEntries)
{
    nSenha::SetParametrosParaTestes({1, 64, 1});
    // Declared before the connections, so it is destroyed after them and the folder is removed
    // once the database file is no longer in use.
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    auto rodar = [&](const QStringList &args) {
        const TnSaidaLinhaComando r = nRodarLinhaComando(banco, args);
        return std::make_tuple(r.rc, r.out, r.err);
    };
    // Creates the tables the inserts below need; without them nothing further can work, hence the
    // ASSERT.
    ASSERT_EQ(std::get<0>(rodar({S("--convert"), S("--user"), S("admin")})), 0);
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = banco;
    {
        // Lives in its own block so that the connection is gone before the command line opens the
        // same file.
        TnDMConexao con;
        con.Open(p);
        const auto exec = [&con](const char *sql, const QVariantList &v = {}) {
            Nutildb::ExecutarSQLDireto(S(sql), v, &con);
        };
        exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) values (1, 1, "
             "'Matriz', 'SP', 100)");
        exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)");
        exec("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE, CONTABILIZA, "
             "CODIGOHISTCTBCLIENTE, COMPLHISTCTBCLIENTE) values (1, 1, 0, '1', 1, 'Cliente [NOMCLI] ')");
        exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
        exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Honorários')");
        exec("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (1, 1000, "
             "1, '1.1', 'Clientes'), (1, 3000, 2, '3.1', 'Receita')");
        exec("insert into CFGPLANOESPEC (CODIGOEMPRESA, CODIGOGRUPESSOA) values (1, 1000)");
        // Entry 1 leads to revenue account 3000. Service 10 reaches it through SERVICOESCRITCTB,
        // which names entry 1 for both the VISTA and the PRAZO column, so the payment form does
        // not change the account.
        exec("insert into TABELACTBFIN (CODIGOESCRIT, CODIGOTABCTBFIN, DESCRTABCTBFIN, CODIGOHISTCTB, COMPLHISTCTB, "
             "CONTACTB) values (1, 1, 'Receita', 1, 'NF [NUMNOT] ', 3000)");
        exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Caixa')");
        // The price is 0 and every tax flag is '0', so the expected totals are just the
        // SERVICOFIXO amounts of each client.
        exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
             "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, CODIGOMUNICIPAL) values (10, "
             "'Honorários', 0, 1, '0', '0', '0', '0', '0', '0', '0', 1, 'A')");
        exec("insert into SERVICOESCRITCTB (CODIGOESCRIT, CODIGOSERVICOESCRIT, CODIGOTABCTBFINVISTA, "
             "CODIGOTABCTBFINPRAZO) values (1, 10, 1, 1)");
        // Each client gets its own person, with the code shifted by 400: client 100 belongs to
        // person 500 and 101 to 501.
        for (int c : {100, 101}) {
            exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, SEQUENCIA) values (?, 'Pessoa', 0)", {c + 400});
            exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, CODIGOPESSOA) values (?, "
                 "'Cliente', 1, ?)",
                 {c, c + 400});
            exec("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
                 "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (?, '0', '0', '0', '0', '0', '0', 1, 0, "
                 "0)",
                 {c});
            exec("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, "
                 "HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (1, ?, '0', "
                 "'0', '0', '0', '0', '0', 1, 10, 0, 0)",
                 {c});
            // Valid from January, before the base date in March. The amounts differ, 500 and 250,
            // so swapped or merged invoices would show in the totals.
            exec("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, "
                 "VALORSERVICOFIXO, VALORANTERIORSERVICO, PERIODOSERVICOFIXO, PODEDUPLICARSN) values (1, ?, 10, ?, "
                 "?, 0, '3', '0')",
                 {c, D(1, 1), c == 100 ? 500 : 250});
        }
    }
    QStringList args{S("--user"), S("admin"), S("--run"), S("TKalvoDPGerarNotaFiscal")};
    // Variable services and the balance fee are switched off, which leaves the fixed service as
    // the source of the amounts. Numbering starts at 1, so two clients give invoices 1 and 2.
    for (const char *a : {"pGerarValorServicoFixo=1", "pGerarValoresServicoVariavel=0", "pHonorarioBalanco=0",
                          "pDataBase=15/03/2024", "pCodigoEscrit=1", "pDataEmissao=15/03/2024", "pSerie=A",
                          "pNumeroInicialNota=1", "pFormaPgto=2", "pDesconsidDataVcto=1", "pDataVcto=25/03/2024"})
        args << S("--param") << S(a);
    const auto [rc, out, err] = rodar(args);
    ASSERT_EQ(rc, 0) << err.toStdString() << out.toStdString();

    TnDMConexao con;
    con.Open(p);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTA"), QString(), QString(), {}, &con), 2);
    // Two rows per invoice, which fits one debit and one credit entry each.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTACTB"), QString(), QString(), {}, &con), 4);
    // Sums each invoice by side. An entry without an account on a side counts as 0 there, so a
    // missing side shows as 0.00 and not as null. The order by keeps the list comparable.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        S("select K.NUMERONS, sum(case when L.CONTACTBDEB is not null then L.VALORLCTOCTB else 0 end), sum(case when "
          "L.CONTACTBCRED is not null then L.VALORLCTOCTB else 0 end) from SERVICONOTACTB K join FPRLCTOCTB L on "
          "L.CODIGOESCRIT = K.CODIGOESCRIT and L.FPRCHAVELCTOCTB = K.FPRCHAVELCTOCTB group by K.NUMERONS order by "
          "K.NUMERONS"),
        {}, &con);
    QStringList totais;
    // The integer fills %1, then the two-string arg fills %2 and %3 in one pass, giving for
    // example "1: 500.00 500.00".
    for (r->First(); !r->Eof(); r->Next())
        totais << S("%1: %2 %3")
                      .arg(r->Fields(0)->AsInteger())
                      .arg(r->Fields(1)->AsDecimal().ToString(2), r->Fields(2)->AsDecimal().ToString(2));
    EXPECT_EQ(totais, (QStringList{S("1: 500.00 500.00"), S("2: 250.00 250.00")}));
    // Closed by hand, before the data model is cleared and the modules are loaded again.
    con.Close();
    // The command line unloads the modules when it ends: the rest of the binary runs with them loaded again.
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
}

} // namespace
