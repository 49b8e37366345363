// What the tests of the systems whose lot is a file the office uploads share: two invoices made by "Gerar Nota
// Fiscal" for an office on a given NFS-e system, "Gerar RPS NFSe" run as a person fills it or from the program's
// command line, and the schema check of a written file.
#pragma once

#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Literal.h"
#include "framework/modules/LinhaComando.h"
#include "framework/xml/XmlDocument.h"
#include "tests/support/LinhaComandoTeste.h"
#include "tests/support/ValidarSchemaXml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace KalvoLoteArquivoTeste
{
using namespace KalvoGerarNotaTeste;

inline QByteArray Ler(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// xmllint against a schema kept with the tests; answers its output ("... validates" when accepted).
inline QString ValidarEsquema(const QByteArray &xml, const QString &esquema)
{
    const TnValidacaoSchema v = ValidarComSchema(QString::fromUtf8(xml), esquema);
    return v.Ok ? v.Saida + S(" validates") : v.Saida;
}

// The SOAP 1.1 answer of one operation of a city whose services share one address (Curitiba): the response in the
// service's namespace (the one its actions are built on), the operation's result element holding the answer's
// document.
inline QByteArray RespostaOperacao(const char *operacao, const QString &conteudo)
{
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><%1Response "
             "xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/\"><%1Result>%2</%1Result></%1Response></soap:Body>"
             "</soap:Envelope>")
        .arg(S(operacao), conteudo)
        .toUtf8();
}

// The local names of the nodes, in order.
inline QStringList Nomes(const QList<TnXmlNode> &nos)
{
    QStringList r;
    for (const TnXmlNode &n : nos)
        r << n.LocalName();
    return r;
}

class DbNfseLoteArquivoBase : public DbGerarNotaBase
{
  protected:
    // Office 1 on `sistema`; clients 100 (company) and 101 (person) with a fixed service each, invoiced as 1 and 2
    // of series A. The first invoice's ISS is withheld.
    void Preparar(int sistema, const char *codigoMunicipal = "1401")
    {
        ASSERT_TRUE(FPasta.isValid());
        Exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
        Exec("update ESTAB set CODIGOTIPOLOGRAD = 1, INSCRFEDERAL = '11.222.333/0001-81', INSCRMUNIC = '12.345-6', "
             "CODIGOATIVFEDERAL = '6920601' where CODIGOEMPRESA = 1");
        Exec("update MUNICIPIO set CODIGORAIS = 3550308 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
        Exec("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Cidade', '')");
        Exec("update CFGESCRITORIO set SISTEMANFSE = ?, CODIGOCFGNFSE = 1, NUMEROLOTE = 6, NATUREZAOPERACAO = 1, "
             "OPTANTESIMPLESNACIONAL = '2', INCENTIVADORCULTURAL = '2', ALIQUOTAISSPADRAO = 2.5 "
             "where CODIGOESCRIT = 1",
             {sistema});
        Exec("update SERVICOESCRIT set CODIGOMUNICIPAL = ? where CODIGOSERVICOESCRIT = 10", {S(codigoMunicipal)});
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco')");
        Exec("insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Avenida')");
        Exec("insert into LOGRADORO (CODIGOLOGRADORO, CODIGOTIPOLOGRADORO, NOMELOGRADORO) values (1, 1, 'Paulista')");
        Exec("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Bela Vista')");
        const QVariant municipio = nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNICIPIO"),
                                                                  S("SIGLAESTADO = 'SP' and CODIGOMUNIC = 100"));
        Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, CODIGOMUNICIPIO, SIGLAESTADO, CEP, "
             "COMPLEMENTO) values (1, 1, 1, ?, 'SP', '01310-100', 'Conjunto 5')",
             {municipio});
        Cliente(100, "Padaria Pão & Cia", true, "12345678000195", 2);
        Cliente(101, "José da Silva", true, "11144477735", 1);
        Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values "
             "(100, 1, 1, 1000), (101, 1, 1, 0)");
        Fixo(100, 10, "1500.00");
        Fixo(101, 10, "800.00");
        const TnResultadoExecucao r = Rodar();
        ASSERT_EQ(Qtd("SERVICONOTA"), 2) << r.Mensagem.toStdString() << Mensagens().join(u'\n').toStdString();
        ASSERT_EQ(Qtd("SERVICONOTACOMPLEM"), 2);
        Exec("update SERVICONOTA set VALORISS = 37.50, VALORISSRETIDO = 37.50 where NUMERONS = 1");
    }
    void TearDown() override
    {
        FFrente.reset();
        DbGerarNotaBase::TearDown();
    }
    // "Gerar RPS NFSe" as a person fills it: the office typed and left (the lot is proposed), then the range.
    // Answers the messages of the run.
    QString Gerar(int inicio = 1, int fim = 2) { return GerarCom({}, inicio, fim); }
    // The same with more answers typed ("alias=value").
    QString GerarCom(const QStringList &mais, int inicio = 1, int fim = 2)
    {
        FFrente = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
        FFrente->Configurar();
        FFrente->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        FFrente->npqPowerParam().OnParamExit(FFrente->npqPowerParam(), FFrente->Param(S("pCodigoEscrit")));
        FFrente->Param(S("pSerieNF")).SetAsString(S("A"));
        FFrente->Param(S("pNumNotaInicio")).SetAsInteger(inicio);
        FFrente->Param(S("pNumNotaFinal")).SetAsInteger(fim);
        FFrente->Param(S("pPath")).SetAsString(FPasta.path());
        for (const QString &m : mais)
            FFrente->Param(m.section(u'=', 0, 0)).SetAsString(m.section(u'=', 1));
        const TnResultadoExecucao r = nExecutarProcesso(*FFrente, {.Interativo = false});
        return r.Mensagem + FFrente->GetMsgTreeLista()->Texto();
    }
    // The same run from the program's command line on a copy of the database, lot 7; the modules are loaded
    // again afterwards for the rest of the test.
    TnSaidaLinhaComando GerarLinhaComando(const QString &lote = S("7"), const QStringList &mais = {},
                                          const QString &classe = S("TKalvoDPGerarArqRPSBase"))
    {
        // Objects of the modules go before the command line unloads them.
        FProcesso.reset();
        FFrente.reset();
        const QString banco = TempPath() + S("/cli.sqlite");
        QFile::remove(banco);
        Exec("vacuum into ?", {banco});
        QStringList args{S("--user"),  S("admin"),
                         S("--run"),   classe,
                         S("--param"), S("pCodigoEscrit=1"),
                         S("--param"), S("pSerieNF=A"),
                         S("--param"), S("pNumNotaInicio=1"),
                         S("--param"), S("pNumNotaFinal=2"),
                         S("--param"), S("pLote=") + lote,
                         S("--param"), S("pPath=") + FPasta.path()};
        for (const QString &m : mais)
            args << S("--param") << m;
        const TnSaidaLinhaComando r = nRodarLinhaComando(banco, args, "senha-de-teste");
        Con().Open(TestParams());
        Con().SetUsuario(FAdmin, S("admin"));
        EXPECT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
        return r;
    }
    // The files the runs wrote in the destination folder.
    QStringList Arquivos() const { return QDir(FPasta.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir FPasta;
    std::unique_ptr<TnDMPowerParam> FFrente;
};
} // namespace KalvoLoteArquivoTeste
