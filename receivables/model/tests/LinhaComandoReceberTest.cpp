// Receivables from the command line, the road a scheduled job takes: a receipt of chosen instalments through the
// transaction editor, a negotiation of the rest saved in the same run, and its undoing.
#include "framework/core/GlobalValues.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

TEST(LinhaComandoReceber, AReceiptANegotiationAndItsUndoRunWithoutAWindow)
{
    nSenha::SetParametrosParaTestes({1, 64, 1});
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
    TnDMConexao con;
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = banco;
    con.Open(p);
    const auto exec = [&con](const char *sql, const QVariantList &v = {}) {
        Nutildb::ExecutarSQLDireto(S(sql), v, &con);
    };
    const auto situacoes = [&con] {
        QStringList out;
        auto ds = Nutildb::AbrirSQL(S("select SITUACAOREC from FPRCONTARECEBER where CODIGORECEBERCAB = 1 order by "
                                      "PARCELAREC"),
                                    {}, &con);
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->Fields(0)->AsString();
        return out.join(u' ');
    };
    exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um')");
    exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
    exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (5, 'Cliente Cinco', 0)");
    exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, MASCGRUPO2) values ('1', '9.9', '9.9')");
    exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
         "BALANCOFINANCEIRO) values (10, 2, '1.1', 'Caixa', 1, 1, '0'), (20, 2, '3.1', 'Receita', 1, 0, '0')");
    exec("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
         "CODIGOCONTA, ORIGEMREC, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, 1, 5, ?, 20, "
         "1, 0, 3, ?, 90)",
         {QDate(2026, 1, 10), QDate(2026, 1, 31)});
    for (int i = 1; i <= 3; ++i)
        exec("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC, "
             "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA, SITUACAOREC, "
             "ORIGEMREC) values (1, 1, ?, 5, ?, ?, ?, 30, 30, 30, 20, 1, 1)",
             {i, i, QDate(2026, 1, 10), QDate(2026, 1, 31).addMonths(i - 1)});
    const auto rodar = [&](const char *classe, const QStringList &params) {
        QStringList args{S("--user"), S("admin"), S("--run"), S(classe)};
        for (const QString &x : params)
            args << S("--param") << x;
        return nRodarLinhaComando(banco, args);
    };

    TnSaidaLinhaComando r =
        rodar("TnFprDPTransacao", {S("pCodigoEscrit=1"), S("pTipoOper=1"), S("pDataOper=2026-02-05"),
                                   S("pListaTitulosBaixar=1|1|1|"), S("pContasDestino=10=")});
    EXPECT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(situacoes(), S("3 1 1"));
    r = rodar("TnFprDPNegociacao", {S("pCodigoEscrit=1"), S("pDataOper=2026-03-02"), S("pCodigoPessoaFin=5"),
                                    S("pParcela=2"), S("pDataVencto=2026-03-20"), S("pGravar=1")});
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("gravada: 2 parcela(s)"))) << r.out.toStdString();
    const int acerto = nValor::AsInteger(
        nDMSQLDataSet::PegarValorCampo(S("FPRACERTONEGOCIACAO"), S("CODIGOACERTO"), QString(), {}, &con), S("C"));
    EXPECT_EQ(situacoes(), S("3 4 4"));

    // A settled title asked for is refused (exit 1) with nothing written.
    r = rodar("TnFprDPNegociacao", {S("pCodigoEscrit=1"), S("pDataOper=2026-03-02"), S("pCodigoPessoaFin=5"),
                                    S("pTitulos=1"), S("pGravar=1")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTONEGOCIACAO"), QString(), QString(), {}, &con), 1);

    r = rodar("TnFprDPNegociacao",
              {S("pCodigoEscrit=1"), S("pDataOper=2026-03-02"), S("pCodigoAcerto=%1").arg(acerto), S("pExcluir=1")});
    EXPECT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(situacoes(), S("3 1 1"));
    con.Close();
    // The command line unloads the modules when it ends: the rest of the binary runs with them loaded again.
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    ASSERT_TRUE(
        TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), {S("Tandril"), S("Lusend"), S("Moreba"), S("Garvet")}));
}

// A title settled in part and with charges from the command line: each entry of the list carries the value,
// interest, fine and discount after its title, checked as its detail checks them typed. A value above the title's
// balance is refused with the detail's message and nothing written; the part and the charges are booked to the cent.
TEST(LinhaComandoReceber, ATitleIsSettledInPartAndWithChargesWithoutAWindow)
{
    nSenha::SetParametrosParaTestes({1, 64, 1});
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
    TnDMConexao con;
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = banco;
    con.Open(p);
    const auto exec = [&con](const char *sql, const QVariantList &v = {}) {
        Nutildb::ExecutarSQLDireto(S(sql), v, &con);
    };
    const auto valor = [&con](const char *tabela, const char *coluna, const char *onde) {
        const QVariant v = nDMSQLDataSet::PegarValorCampo(S(tabela), S(coluna), S(onde), {}, &con);
        return nValor::IsNull(v) ? QString() : nValor::AsDecimal(v, S(coluna)).ToString(2);
    };
    exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um')");
    exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTAJUROSCRED, CONTAMULTACRED, CONTADESCONTOCRED) values "
         "(1, 30, 31, 32)");
    exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (5, 'Cliente Cinco', 0)");
    exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (3, 'Recebimento parcial')");
    exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, MASCGRUPO2) values ('1', '9.9', '9.9')");
    exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
         "BALANCOFINANCEIRO) values (10, 2, '1.1', 'Caixa', 1, 1, '0'), (20, 2, '3.1', 'Receita', 1, 0, '0'), "
         "(30, 2, '3.2', 'Juros', 1, 0, '0'), (31, 2, '3.3', 'Multas', 1, 0, '0'), "
         "(32, 2, '4.1', 'Descontos', 1, 0, '0')");
    exec("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
         "CODIGOCONTA, ORIGEMREC, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, 1, 5, ?, 20, "
         "1, 0, 2, ?, 60)",
         {QDate(2026, 1, 10), QDate(2026, 1, 31)});
    for (int i = 1; i <= 2; ++i)
        exec("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC, "
             "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA, SITUACAOREC, "
             "ORIGEMREC) values (1, 1, ?, 5, ?, ?, ?, 30, 30, 30, 20, 1, 1)",
             {i, i, QDate(2026, 1, 10), QDate(2026, 1, 31).addMonths(i - 1)});
    const auto receber = [&](const char *lista) {
        return nRodarLinhaComando(banco, {S("--user"), S("admin"), S("--run"), S("TnFprDPTransacao"), S("--param"),
                                          S("pCodigoEscrit=1"), S("--param"), S("pTipoOper=1"), S("--param"),
                                          S("pDataOper=2026-02-05"), S("--param"),
                                          S("pListaTitulosBaixar=") + S(lista), S("--param"),
                                          S("pContasDestino=10=")});
    };

    TnSaidaLinhaComando r = receber("1|1|1|40,00|,");
    EXPECT_EQ(r.rc, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("Título 1")) || r.err.contains(S("Título 1"))) << r.out.toStdString();
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString(), {}, &con), 0);

    // One transaction per title asked for with a second destination line: refused, nothing written.
    r = nRodarLinhaComando(banco, {S("--user"), S("admin"), S("--run"), S("TnFprDPTransacao"), S("--param"),
                                   S("pCodigoEscrit=1"), S("--param"), S("pTipoOper=1"), S("--param"),
                                   S("pGerarUmaTransacaoPorTitulo=1"), S("--param"), S("pDataOper=2026-02-05"),
                                   S("--param"), S("pListaTitulosBaixar=1|1|1|,1|1|2|"), S("--param"),
                                   S("pContasDestino=10=50;10=")});
    EXPECT_EQ(r.rc, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(QString(r.out + r.err).contains(S("Apenas uma Conta no Destino"))) << r.out.toStdString();
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString(), {}, &con), 0);

    r = receber("1|1|1|20,00|1,50|0,60|0,10|3|,1|1|2|");
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    // Into the cash: 20.00 + 1.50 + 0.60 - 0.10 of the first, the whole 30.00 of the second.
    EXPECT_EQ(valor("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 10"), S("52.00"));
    EXPECT_EQ(valor("FPRCONTASALDO", "VALORCRED", "CODIGOCONTA = 30"), S("1.50"));
    EXPECT_EQ(valor("FPRCONTASALDO", "VALORCRED", "CODIGOCONTA = 31"), S("0.60"));
    EXPECT_EQ(valor("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 32"), S("0.10"));
    EXPECT_EQ(valor("FPRCONTARECEBER", "SITUACAOREC", "CODIGORECEBER = 1"), S("2.00"));
    EXPECT_EQ(valor("FPRCONTARECEBER", "SITUACAOREC", "CODIGORECEBER = 2"), S("3.00"));
    // The value is what is settled of the title; the charges and the discount are the client's payment's.
    EXPECT_EQ(valor("FPRCONTARECEBER", "SALDOREC", "CODIGORECEBER = 1"), S("10.00"));
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString(), {}, &con), 1);
    con.Close();
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    ASSERT_TRUE(
        TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), {S("Tandril"), S("Lusend"), S("Moreba"), S("Garvet")}));
}

// "Gerar Transação por título" answered "Sim" for a receipt of two titles: two transactions, one per title, each
// of its title's value into the one destination account.
TEST(LinhaComandoReceber, OneTransactionPerTitleWhenAskedFor)
{
    nSenha::SetParametrosParaTestes({1, 64, 1});
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
    TnDMConexao con;
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = banco;
    con.Open(p);
    const auto exec = [&con](const char *sql, const QVariantList &v = {}) {
        Nutildb::ExecutarSQLDireto(S(sql), v, &con);
    };
    exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um')");
    exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
    exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (5, 'Cliente Cinco', 0)");
    exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, MASCGRUPO2) values ('1', '9.9', '9.9')");
    exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
         "BALANCOFINANCEIRO) values (10, 2, '1.1', 'Caixa', 1, 1, '0'), (20, 2, '3.1', 'Receita', 1, 0, '0')");
    exec("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
         "CODIGOCONTA, ORIGEMREC, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, 1, 5, ?, 20, "
         "1, 0, 2, ?, 70)",
         {QDate(2026, 1, 10), QDate(2026, 1, 31)});
    for (int i = 1; i <= 2; ++i)
        exec("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC, "
             "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA, SITUACAOREC, "
             "ORIGEMREC) values (1, 1, ?, 5, ?, ?, ?, ?, ?, ?, 20, 1, 1)",
             {i, i, QDate(2026, 1, 10), QDate(2026, 1, 31).addMonths(i - 1), 30 + 10 * (i - 1), 30 + 10 * (i - 1),
              30 + 10 * (i - 1)});
    const TnSaidaLinhaComando r = nRodarLinhaComando(
        banco, {S("--user"), S("admin"), S("--run"), S("TnFprDPTransacao"), S("--param"), S("pCodigoEscrit=1"),
                S("--param"), S("pTipoOper=1"), S("--param"), S("pGerarUmaTransacaoPorTitulo=1"), S("--param"),
                S("pDataOper=2026-02-05"), S("--param"), S("pListaTitulosBaixar=1|1|1|,1|1|2|"), S("--param"),
                S("pContasDestino=10=")});
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    QStringList acertos;
    auto ds = Nutildb::AbrirSQL(S("select CODIGOACERTO, VALORACERTO from FPRACERTO order by CODIGOACERTO"), {}, &con);
    for (ds->First(); !ds->Eof(); ds->Next())
        acertos << S("%1 %2").arg(ds->Fields(0)->AsInteger()).arg(ds->Fields(1)->AsDecimal().ToString(2));
    EXPECT_EQ(acertos, (QStringList{S("1 30.00"), S("2 40.00")}));
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTOCX"), QString(), S("CODIGORECEBER is not null"), {}, &con),
              2);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRCONTARECEBER"), QString(), S("SITUACAOREC = 3"), {}, &con), 2);
    EXPECT_TRUE(r.out.contains(S("1")) && r.out.contains(S("2"))) << r.out.toStdString();
    con.Close();
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    ASSERT_TRUE(
        TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), {S("Tandril"), S("Lusend"), S("Moreba"), S("Garvet")}));
}

} // namespace
