// The processes' own rules from the command line, as their windows apply them: what a choice makes required is
// required, a field the window keeps disabled cannot be typed, a value given twice is a usage error, text in a
// numeric field and an unknown office are refused like the window's field, and nothing is written.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/data/Nutildb.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QTemporaryDir>

namespace
{
using KalvoGerarNotaTeste::S;

class LinhaComandoUmaEstrada : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        nSenha::SetParametrosParaTestes({1, 64, 1});
        banco = dir.path() + S("/kalvo.sqlite");
        ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
        for (const char *sql :
             {"insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')",
              "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC, INSCRFEDERAL, "
              "INSCRMUNIC) values (1, 1, 'Matriz', 'SP', 100, '12.345.678/0001-95', '1234')",
              "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)",
              "insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF) values (1, 1)",
              "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
              "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORBRUTO) values (1, "
              "'A', 7, 100, '2024-03-04', '2024-03-04', 2, '0', '0', 1, '2024-03-04 08:00:00', 1, 250)"})
            executar(sql);
    }
    void TearDown() override { nSenha::SetParametrosParaTestes({}); }

    void executar(const char *sql) const
    {
        TnDMConexao con;
        con.Open(parametros());
        Nutildb::ExecutarSQLDireto(S(sql), {}, &con);
    }
    QString valor(const char *sql) const
    {
        TnDMConexao con;
        con.Open(parametros());
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S(sql), {}, &con);
        return r->IsEmpty() ? QString() : r->Fields(0)->AsString();
    }
    TnDMConexao::Params parametros() const
    {
        TnDMConexao::Params p;
        p.kind = TnTipoCon::SQLite;
        p.file = banco;
        return p;
    }
    TnSaidaLinhaComando rodar(const char *classe, const QStringList &params, const QStringList &outros = {})
    {
        QStringList args{S("--user"), S("admin"), S("--run"), S(classe)};
        for (const QString &p : params)
            args << S("--param") << p;
        return nRodarLinhaComando(banco, args + outros);
    }

    QTemporaryDir dir;
    QString banco;
};

TEST_F(LinhaComandoUmaEstrada, EachProcessRefusesWhatItsWindowRefusesAndWritesNothing)
{
    const QString pasta = dir.path();
    struct Caso {
        const char *nome;
        const char *classe;
        QStringList params;
        int rc;
        const char *err; // what standard error names
    };
    const Caso casos[] = {
        // "Cancelar NFSe/RPS" needs the folder of its exchange files, as in the window.
        {"cancel operation 3 without its folder",
         "TKalvoDPCancelarExcluirNotaFiscal",
         {"pCodigoEscrit=1", "pDataInicial=01/03/2024", "pDataFinal=31/03/2024", "pSerieNS=A", "pOperacao=3"},
         2,
         "Pasta Destino XML Cancelamento NFSe"},
        // The last value no longer wins silently.
        {"an operation given twice",
         "TKalvoDPCancelarExcluirNotaFiscal",
         {"pCodigoEscrit=1", "pDataInicial=01/03/2024", "pDataFinal=31/03/2024", "pSerieNS=A", "pOperacao=2",
          "pOperacao=1"},
         2,
         "duas vezes"},
        // The folder is typed only once operation 3 enabled it.
        {"the folder before the operation that enables it",
         "TKalvoDPCancelarExcluirNotaFiscal",
         {"pCodigoEscrit=1", "pDataInicial=01/03/2024", "pDataFinal=31/03/2024", "pSerieNS=A", "pPathRetornoNFSe=/tmp",
          "pOperacao=3"},
         2,
         "pPathRetornoNFSe"},
        {"an office that does not exist",
         "TKalvoDPCancelarExcluirNotaFiscal",
         {"pCodigoEscrit=2", "pDataInicial=01/03/2024", "pDataFinal=31/03/2024", "pSerieNS=A", "pOperacao=1"},
         2,
         "O escritório \"2\" não está cadastrado."},
        {"an office that is not a number",
         "TKalvoDPCancelarExcluirNotaFiscal",
         {"pCodigoEscrit=1' or '1'='1"},
         2,
         "deve ser um número inteiro"},
        // Rounding up or down needs its rounding value.
        {"rounding without its value",
         "TKalvoDPReajusteServicoFixo",
         {"DataIniReajuste=01/01/2024", "DataFimReajuste=31/12/2024", "Percentual=10", "pArredondar=2"},
         2,
         "Valor Arredondamento"},
        {"a percentage that is not a number",
         "TKalvoDPReajusteServicoFixo",
         {"DataIniReajuste=01/01/2024", "DataFimReajuste=31/12/2024", "Percentual=dez"},
         2,
         "Percentual Reajuste"},
        {"a date that does not exist",
         "TKalvoDPReajusteServicoFixo",
         {"DataIniReajuste=31/02/2024"},
         2,
         "Data Inicial Reajuste"},
        // "Inserir" needs the code it inserts.
        {"insert without a code",
         "TKalvoDPGerarCodigoTributMunicRps",
         {"pCodigoEscrit=1", "pDataIni=01/03/2024", "pDataFim=31/03/2024", "pSerieNS=A", "pOperacao=Inserir"},
         2,
         "Código Tributação Município"},
        // The balance-sheet fee needs its service and percentage.
        {"the balance-sheet fee without its service",
         "TKalvoDPGerarNotaFiscal",
         {"pGerarValorServicoFixo=1", "pGerarValoresServicoVariavel=0", "pHonorarioBalanco=1"},
         2,
         "Serviço Honorário Balanço"},
        // A lot range that is not a number never reaches the lot.
        {"an invoice number that is not a number",
         "TKalvoDPGerarArqRPSBase",
         {"pCodigoEscrit=1", "pSerieNF=A", "pNumNotaInicio=1' or '1'='1"},
         2,
         "Número NF-RPS Inicial"},
        // The lot is proposed when the office is left: what is missing then is the folder, not the lot.
        {"the lot proposed for the office typed",
         "TKalvoDPGerarArqRPSBase",
         {"pCodigoEscrit=1", "pSerieNF=A", "pNumNotaInicio=1", "pNumNotaFinal=2"},
         2,
         "\"Pasta Destino\" é obrigatório"},
        {"a remittance wallet that is not a number", "TKalvoDPGerarRemessa", {"pCarteira=abc"}, 2, "Carteira"},
        {"the audit of an office that does not exist",
         "TKalvoDPAuditoriaDados",
         {"pAuditoria=1", "pDataIni=01/01/2024", "pDataFim=31/12/2024", "pCodigoEscrit=9"},
         2,
         "O escritório \"9\" não está cadastrado."},
        {"the lot consultation of an office that does not exist",
         "TKalvoDPConsultarLoteRPSBase",
         {"pCodigoEscrit=9", "pNumeroLoteRPS=1", QStringLiteral("pPastaDestino=") + pasta},
         2,
         "O escritório \"9\" não está cadastrado."},
        // A lot with no protocol row is said so, and the run fails.
        {"the lot consultation of a lot never sent",
         "TKalvoDPConsultarLoteRPSBase",
         {"pCodigoEscrit=1", "pNumeroLoteRPS=5", QStringLiteral("pPastaDestino=") + pasta},
         1,
         ""},
    };
    for (const Caso &c : casos) {
        const TnSaidaLinhaComando r = rodar(c.classe, c.params);
        EXPECT_EQ(r.rc, c.rc) << c.nome << "\n" << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(S(c.err))) << c.nome << ": " << r.err.toStdString();
        EXPECT_EQ(valor("select CANCELADANS from SERVICONOTA where NUMERONS = 7"), S("0")) << c.nome;
        EXPECT_EQ(valor("select count(*) from SERVICONOTA"), S("1")) << c.nome;
    }
    const TnSaidaLinhaComando lote =
        rodar("TKalvoDPConsultarLoteRPSBase", {"pCodigoEscrit=1", "pNumeroLoteRPS=5", S("pPastaDestino=") + pasta});
    EXPECT_TRUE(lote.out.contains(S("0\t0\tNão existe protocolo de recebimento para o número de lote RPS informado.")))
        << lote.out.toStdString();
}

// The remittance panel follows the layout typed, as in the window: the date proposed, a self-naming layout asks for
// its folder and not for a file, Banrisul's document types are its value list.
TEST_F(LinhaComandoUmaEstrada, TheRemittancePanelFollowsTheLayoutTyped)
{
    const QStringList base{S("pCodigoEscrit=1"), S("pContaCaixa=1")};
    TnSaidaLinhaComando r = rodar("TKalvoDPGerarRemessa", base + QStringList{S("pLayout=7")});
    EXPECT_EQ(r.rc, 2) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(S("\"Pasta Destino\" é obrigatório"))) << r.err.toStdString();
    r = rodar("TKalvoDPGerarRemessa", base + QStringList{S("pLayout=7"), S("pCaminhoArquivo=/tmp/remessa.txt")});
    EXPECT_EQ(r.rc, 2);
    EXPECT_TRUE(r.err.contains(S("pCaminhoArquivo"))) << r.err.toStdString(); // no dummy file is asked for
    for (const char *tipo : {"04", "06", "08", "09"}) {
        r = rodar("TKalvoDPGerarRemessa", base + QStringList{S("pLayout=23"), S("pEmissaoBoleto=") + S(tipo)});
        EXPECT_FALSE(r.err.contains(S("não é uma opção"))) << tipo << ": " << r.err.toStdString();
    }
    r = rodar("TKalvoDPGerarRemessa", base + QStringList{S("pLayout=23"), S("pEmissaoBoleto=2")});
    EXPECT_EQ(r.rc, 2);
    EXPECT_TRUE(r.err.contains(S("não é uma opção"))) << r.err.toStdString();
}

// "Enviar Lote Automaticamente" is offered for the systems that may keep a lot unsent (11, 153), as in the window,
// so the command line can keep it unsent too; other systems always send and do not offer it.
TEST_F(LinhaComandoUmaEstrada, TheLotIsKeptUnsentOnlyWhereTheSystemOffersIt)
{
    const QStringList lote{S("pCodigoEscrit=1"), S("pSerieNF=A"), S("pNumNotaInicio=1"), S("pNumNotaFinal=2"),
                           S("pEnviarLoteWebService=0")};
    const QStringList ativo{S("--set"), S("gCodigoEscrit=1")};
    TnSaidaLinhaComando r = rodar("TKalvoDPGerarArqRPSBase", lote, ativo);
    EXPECT_EQ(r.rc, 2);
    EXPECT_TRUE(r.err.contains(S("pEnviarLoteWebService"))) << r.err.toStdString();
    for (const char *sistema : {"11", "153"}) {
        executar(QStringLiteral("update CFGESCRITORIO set SISTEMANFSE = %1").arg(S(sistema)).toUtf8().constData());
        r = rodar("TKalvoDPGerarArqRPSBase", lote, ativo);
        EXPECT_EQ(r.rc, 2) << sistema;
        EXPECT_TRUE(r.err.contains(S("\"Pasta Destino\" é obrigatório"))) << sistema << ": " << r.err.toStdString();
    }
}

// The transaction editor run by name checks its office as its work area does: no record, no financial
// configuration, no transaction.
TEST_F(LinhaComandoUmaEstrada, TheTransactionEditorRefusesAnOfficeWithoutItsRecordOrConfiguration)
{
    for (const char *escrit : {"2", "1"}) {
        const TnSaidaLinhaComando r =
            rodar("TnFprDPTransacao", {S("pCodigoEscrit=") + S(escrit), S("pTipoOper=1"), S("pDataOper=04/03/2024")});
        EXPECT_EQ(r.rc, 2) << escrit << "\n" << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(escrit == S("2") ? S("O escritório \"2\" não está cadastrado.")
                                                    : S("Configuração financeira não localizada")))
            << r.err.toStdString();
    }
    EXPECT_EQ(valor("select count(*) from FPRACERTO"), S("0"));
}

} // namespace
