// System 51 end to end against a loopback HTTPS server: invoices made by "Gerar Nota Fiscal" become a signed lot
// that the official ABRASF 1.00 schema accepts, the lot is sent, its protocol recorded and the consultation stores
// the NFS-e on the invoices' RPS complements; refusals and failed exchanges leave no protocol.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"
#include "billing/nfse/core/tests/ConsultaLoteNfseTeste.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/data/Fields.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/LinhaComando.h"
#include "framework/modules/Selecao.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "framework/xml/XmlDocument.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/CelulaTeste.h"
#include "tests/support/ServidorNfseTeste.h"
#include "tests/support/VerificarAssinaturaXml.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace KalvoGerarNotaTeste;

namespace
{
// Used on both sides: the answers built below declare it, and the signature checks use it to find
// the signed elements.
const char *kNs = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

QByteArray Ler(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    // A file that cannot be opened gives an empty array, so a lot that was not written shows up in
    // the caller's checks on the content.
    return f.readAll();
}

// xmllint against the copy of the official schema kept with the tests; answers its output ("... validates").
QString ValidarEsquema(const QByteArray &xml)
{
    QTemporaryDir d;
    QFile f(d.filePath(S("doc.xml")));
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    // The file is closed before xmllint starts, so the text is on disk when it is read.
    f.close();
    QProcess p;
    // xmllint writes its verdict to the error channel, so the channels are merged to have it in
    // one text. If the program does not start, the result lacks the word "validates" and the
    // caller's check fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(S("xmllint"), {S("--nonet"), S("--noout"), S("--schema"),
                           S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd"), f.fileName()});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAll());
}

// A SOAP 1.2 answer of the city whose result carries `conteudo` as text.
QByteArray Resposta(const char *operacao, const QString &conteudo)
{
    // Escaped, the content is the text of the return element. The signature, operation and
    // content, is also the one ResponderConsulta expects of an envelope maker, where this function
    // is the default.
    return S("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><ns:%1Response "
             "xmlns:ns=\"urn:nfse.rs0399\"><return>%2</return></ns:%1Response></soap:Body></soap:Envelope>")
        .arg(S(operacao), nXml::ConverterXMLParaTexto(conteudo))
        .toUtf8();
}

QString Aceite(int lote, const char *protocolo)
{
    // The chained arg calls fill the lowest marker left: %1 is the namespace, %2 the lot and %3
    // the protocol. One test passes lot 0 here, to two lots with other numbers.
    return S("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>%2</NumeroLote><DataRecebimento>2024-03-15T10:00:00"
             "</DataRecebimento><Protocolo>%3</Protocolo></EnviarLoteRpsResposta>")
        .arg(S(kNs))
        .arg(lote)
        .arg(S(protocolo));
}

QString Nfse(int numero, int rps, const char *emissao)
{
    // The number also makes the id and the verification code: 502 gives N502 and V502X. The
    // emission date is taken as text so that a test can hand in one that is no valid date. The
    // series is fixed at A, like that of the invoices.
    return S("<CompNfse><Nfse><InfNfse id=\"N%1\"><Numero>%1</Numero><CodigoVerificacao>V%1X</CodigoVerificacao>"
             "<DataEmissao>%3</DataEmissao><IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie><Tipo>1</Tipo>"
             "</IdentificacaoRps></InfNfse></Nfse></CompNfse>")
        .arg(numero)
        .arg(rps)
        .arg(S(emissao));
}

using ConsultaLoteNfseTeste::TnConsultaTeste;

// The city's two consultation answers: the lot's situation, then the lot with its NFS-e.
TnConsultaTeste Consulta(const QString &nfse, int situacao = 4)
{
    // The two answers belong together: the generator asks for the situation first, and the default
    // 4 is the one after which the tests expect the lot to be read and its NFS-e stored.
    return ConsultaLoteNfseTeste::Consulta(S(kNs), nfse, situacao);
}

// The lot received and not processed yet.
TnConsultaTeste EmProcessamento()
{
    return ConsultaLoteNfseTeste::EmProcessamento(S(kNs));
}

// The configured generator in its synchronous form, as a city would set it up.
class TKalvoGeradorSincronoTeste : public TKalvoDPGerarArqRPSAbrasfWSGenerico
{
    Q_OBJECT
  public:
    // Set in the constructor, so it already holds when Gerador calls Configurar and Executar. The
    // rest of the class is the configured generator as it stands.
    TKalvoGeradorSincronoTeste() { FEhSincrono = true; }
};

// A SOAP 1.1 answer carrying `conteudo` as XML inside `elemento`, as configured services answer.
QByteArray RespostaConfigurada(const QString &conteudo)
{
    // The content is escaped and becomes the text of outputXML, the element that the tests name in
    // ElementoRespostaEnvio. Without that entry matching this name the generator would not know
    // where the answer is.
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><RecepcionarResponse "
             "xmlns=\"urn:cidade\"><outputXML>%1</outputXML></RecepcionarResponse></soap:Body></soap:Envelope>")
        .arg(nXml::ConverterXMLParaTexto(conteudo))
        .toUtf8();
}

using KalvoAbrasf2Teste::Digitar;

// The record form of an entity, shown at 1024x768.
std::unique_ptr<QWidget> AbrirCadastro(std::unique_ptr<TnDMClientDataSet> &dm, const char *classe)
{
    // The module is handed back through the reference because the form works on it: the caller
    // must keep it alive longer than the window, which means declaring it first. If the form is of
    // another class it is returned without being shown, and the caller's own cast reports it.
    dm = CriarDMNovoAs<TnDMClientDataSet>(S(classe));
    dm->nClientDataSetOpen();
    std::unique_ptr<QWidget> janela(nCriarFormulario(dm.get(), nullptr));
    if (auto *frm = qobject_cast<TnFrmCadastro *>(janela.get()))
        KalvoTeste::Mostrar(*frm);
    return janela;
}

// Each test starts with two invoices made by the real billing process, an office configured for
// system 51 with last lot 6, a loopback city and one installed certificate. Responder decides what
// the city says; Gerar goes through the front end as a person would, while Gerador runs a
// generator class directly with the lot given. Both return or keep the messages that the tests
// search.
class DbKalvoNfseRS0399Test : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        // The base's fatal failures and skips do not stop this function by themselves; the rows
        // below need the database that it opened.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(FPasta.isValid());
        // The loopback server's certificate comes from the tests' own authority, so the exchange
        // over TLS works only if that authority is the configured one.
        TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem);
        // Made before the configuration rows, because the addresses stored in CFGNFSE are asked
        // from it.
        FServidor = std::make_unique<TnServidorNfseTeste>(FCerts, true);
        Exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
        // The federal and municipal numbers are stored with punctuation on purpose: the lot has to
        // carry bare digits, and '12.345-6' is expected there as 123456.
        Exec("update ESTAB set CODIGOTIPOLOGRAD = 1, INSCRFEDERAL = '11.222.333/0001-81', INSCRMUNIC = '12.345-6', "
             "CODIGOATIVFEDERAL = '6920601' where CODIGOEMPRESA = 1");
        Exec("update MUNICIPIO set CODIGORAIS = 3550308 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
        Exec("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Cidade', ?)",
             {S("URLEnvio=%1\r\nURLConsulta=%2").arg(FServidor->Url(S("/envio")), FServidor->Url(S("/consulta")))});
        // NUMEROLOTE is the last lot used, so 6 makes the front end propose 7, the number found in
        // the file names and protocol rows of most tests here.
        Exec("update CFGESCRITORIO set SISTEMANFSE = 51, CODIGOCFGNFSE = 1, NUMEROLOTE = 6, NATUREZAOPERACAO = 1, "
             "OPTANTESIMPLESNACIONAL = '2', INCENTIVADORCULTURAL = '2', ALIQUOTAISSPADRAO = 2.5 "
             "where CODIGOESCRIT = 1");
        Exec("update SERVICOESCRIT set CODIGOMUNICIPAL = '1401' where CODIGOSERVICOESCRIT = 10");
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco')");
        Exec("insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Avenida')");
        Exec("insert into LOGRADORO (CODIGOLOGRADORO, CODIGOTIPOLOGRADORO, NOMELOGRADORO) values (1, 1, 'Paulista')");
        Exec("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Bela Vista')");
        // The address row needs the municipality's own key, which is looked up by state and code
        // instead of being assumed.
        const QVariant municipio = nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNICIPIO"),
                                                                  S("SIGLAESTADO = 'SP' and CODIGOMUNIC = 100"));
        Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, CODIGOMUNICIPIO, SIGLAESTADO, CEP, "
             "COMPLEMENTO) values (1, 1, 1, ?, 'SP', '01310-100', 'Conjunto 5')",
             {municipio});
        // The clients come before the rows that tie them to the address, and both before the
        // billing run: client 100 is a company with a CNPJ and client 101 a person with a CPF, so
        // the two invoices cover both kinds of customer document.
        Cliente(100, "Padaria Pão & Cia", true, "12345678000195", 2);
        Cliente(101, "José da Silva", true, "11144477735", 1);
        Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values "
             "(100, 1, 1, 1000), (101, 1, 1, 0)");
        Fixo(100, 10, "1500.00");
        Fixo(101, 10, "800.00");
        // Turns the two fixed charges into invoices 1 (1500.00) and 2 (800.00). The count of
        // complements matters as much as that of the invoices, since an invoice without one is
        // left out of the lot and the NFS-e data is stored there.
        const TnResultadoExecucao r = Rodar();
        ASSERT_EQ(Qtd("SERVICONOTA"), 2) << r.Mensagem.toStdString() << Mensagens().join(u'\n').toStdString();
        ASSERT_EQ(Qtd("SERVICONOTACOMPLEM"), 2);
        // The first invoice's ISS is withheld in full: it counts once.
        Exec("update SERVICONOTA set VALORISS = 37.50, VALORISSRETIDO = 37.50 where NUMERONS = 1");
        FDialogos = std::make_unique<TnScriptedDialogs>();
        // Ownership passes to the global dialog service, so FDialogos is null from here on and
        // Dialogos() fetches the object back through the service. The service that was in place is
        // kept for TearDown.
        FDialogosAnteriores = nSetDialogService(std::unique_ptr<TnDialogService>(FDialogos.release()));
        FCert = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    }
    void TearDown() override
    {
        // The front end's data module is destroyed while the base's set-up still stands, before
        // its TearDown runs. The dialog service is put back only if SetUp got far enough to
        // replace it.
        FFrente.reset();
        if (FDialogosAnteriores)
            nSetDialogService(std::move(FDialogosAnteriores));
        // The settings object is shared by the whole test program; without this a timeout of 4 or
        // 120 seconds would carry over into later tests.
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());
        DbGerarNotaBase::TearDown();
    }
    // The cast is valid between SetUp and TearDown, while the scripted dialogs are the installed
    // service.
    TnScriptedDialogs &Dialogos() { return static_cast<TnScriptedDialogs &>(nDialogService()); }
    void Responder(const QString &envio, const TnConsultaTeste &consulta = EmProcessamento(), int status = 200,
                   int atrasoMs = 0)
    {
        // The status and the delay apply to the sending alone. The consultation answers with 200
        // and without delay, so a failure in these tests comes from the step they mean to break.
        FServidor->Responder(S("/envio"), {status, S("application/soap+xml"), envio.toUtf8(), atrasoMs});
        ResponderConsulta(consulta);
    }
    // Each consultation step gets its own answer, told apart by the operation the request calls (`situacao`,
    // `lote`) and put in the envelope `envelope` makes for that operation.
    void ResponderConsulta(const TnConsultaTeste &consulta, const char *situacao = "consultarSituacaoLoteRps",
                           const char *lote = "consultarLoteRps",
                           const std::function<QByteArray(const char *, const QString &)> &envelope = Resposta)
    {
        FServidor->ResponderAcao(QString(), {200, S("application/soap+xml"), envelope(situacao, consulta.Situacao)},
                                 QByteArray(situacao));
        FServidor->ResponderAcao(QString(), {200, S("application/soap+xml"), envelope(lote, consulta.Lote)},
                                 QByteArray(lote));
    }
    // "Gerar RPS NFSe" as a person fills it: the office typed and left (the lot is proposed), then the range.
    QString Gerar(int inicio = 1, int fim = 2)
    {
        // A new front end for each run; the one before is destroyed by the assignment. It stays in
        // the fixture so that its message list can still be read after the run.
        FFrente = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
        FFrente->Configurar();
        FFrente->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        // Leaving the office field is what proposes the lot number, from NUMEROLOTE. Setting the
        // value by code does not do it, so the exit is called by hand.
        FFrente->npqPowerParam().OnParamExit(FFrente->npqPowerParam(), FFrente->Param(S("pCodigoEscrit")));
        FFrente->Param(S("pSerieNF")).SetAsString(S("A"));
        FFrente->Param(S("pNumNotaInicio")).SetAsInteger(inicio);
        FFrente->Param(S("pNumNotaFinal")).SetAsInteger(fim);
        FFrente->Param(S("pPath")).SetAsString(FPasta.path());
        // Queues the choice of the first certificate for the list that the signing brings up. It
        // has to be queued before the process runs, because the question comes in the middle of
        // it.
        Dialogos().ResponderLista(0);
        const TnResultadoExecucao r = nExecutarProcesso(*FFrente, {.Interativo = false});
        // Some texts come as the result of the process and others in its message tree; joining the
        // two lets a test look for a text without knowing which way it took.
        return r.Mensagem + FFrente->GetMsgTreeLista()->Texto();
    }
    // A generator run directly (not through the front end) on invoices 1..fim, the certificate picked once.
    std::unique_ptr<TKalvoGerarArqRPS> Gerador(const char *classe, int fim, int lote)
    {
        auto g = CriarDMNovoAs<TKalvoGerarArqRPS>(S(classe));
        g->Configurar();
        // Without the front end nobody proposes a lot number, so pLote is given here together with
        // the range, which starts at invoice 1.
        for (auto [a, v] :
             {std::pair{"pCodigoEscrit", 1}, {"pNumNotaInicio", 1}, {"pNumNotaFinal", fim}, {"pLote", lote}})
            g->Param(S(a)).SetAsInteger(v);
        g->Param(S("pSerieNF")).SetAsString(S("A"));
        g->Param(S("pPath")).SetAsString(FPasta.path());
        Dialogos().ResponderLista(0);
        g->Executar();
        return g;
    }
    static QVariant Valor(const char *tabela, const char *campo, const char *cond)
    {
        return nDMSQLDataSet::PegarValorCampo(S(tabela), S(campo), S(cond));
    }
    // The signed lot as the city received it (the text argument of recepcionarLoteRps).
    QString LoteEnviado() const
    {
        // Reads the first request the server received, so it fits a test whose first exchange is
        // the sending. The text of the xml element comes out unescaped, with its declaration.
        const auto doc = TnXMLDocument::Carregar(FServidor->Requisicoes().first().Corpo);
        return nXml::PegarNodePorNome(doc->Raiz(), S("xml")).Texto();
    }

    TnAmbienteNfseTeste FAmbiente;
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    std::unique_ptr<TnServidorNfseTeste> FServidor;
    QTemporaryDir FPasta;
    // The identifier under which the store keeps the certificate; tests use it to tie the
    // certificate to the office or to remove it.
    QString FCert;
    std::unique_ptr<TnDMPowerParam> FFrente;
    std::unique_ptr<TnScriptedDialogs> FDialogos;
    // Null until SetUp has replaced the service, which is how TearDown knows whether there is
    // something to put back.
    std::unique_ptr<TnDialogService> FDialogosAnteriores;
};
} // namespace

TEST_F(DbKalvoNfseRS0399Test, InvoicesBecomeASignedSchemaValidLotThatIsSentConsultedAndStored)
{
    // NFS-e 501 and 502 answer to RPS 1 and 2. The third names RPS 99, which the office does not
    // have, so it must be reported and the other two still stored.
    Responder(Resposta("recepcionarLoteRps", Aceite(7, "PROT-2024-7")),
              Consulta(Nfse(501, 1, "2024-03-15T10:05:00") + Nfse(502, 2, "2024-03-15T10:05:01") +
                       Nfse(503, 99, "2024-03-15T10:05:02")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                                "recebimento é PROT-2024-7.")))
        << msgs.toStdString();

    // The lot file: ISO-8859-1, accepted by the official schema, with the values the schema checks.
    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"))
        << arquivo.left(80).toStdString();
    EXPECT_TRUE(ValidarEsquema(arquivo).contains(S("validates"))) << ValidarEsquema(arquivo).toStdString();
    const auto lote = TnXMLDocument::Carregar(arquivo);
    const QList<TnXmlNode> rps = nXml::PegarNodesPorNome(lote->Raiz(), S("InfRps"));
    ASSERT_EQ(rps.size(), 2);
    EXPECT_EQ(rps[1].Atributo(S("id")), S("InfRps2"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("QuantidadeRps")), S("2"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("InscricaoMunicipal")), S("123456"));
    // Invoice 1 is 1500.00 at 2.5 percent: ISS 37.50 and rate 0.0250. SetUp stored 37.50 both as
    // ISS and as withheld ISS, so a plain sum would say 75.00; counted once, the net value is
    // 1500.00 - 37.50 = 1462.50.
    const TnXmlNode valores = nXml::PegarNodePorNome(rps[0], S("Valores"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(valores, S("ValorIss")), S("37.50"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(valores, S("IssRetido")), S("1"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(valores, S("ValorLiquidoNfse")), S("1462.50"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(valores, S("Aliquota")), S("0.0250"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(nXml::PegarNodePorNome(rps[0], S("Tomador")), S("Cnpj")), S("12345678000195"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[1], S("Cpf")), S("11144477735"));
    EXPECT_EQ(nXml::ValueTagOrEmpty(rps[1], S("Numero")), S("2"));
    // The lot carries the name without its accent: "José" is written as "Jose".
    EXPECT_TRUE(QString::fromLatin1(arquivo).contains(S("<RazaoSocial>Jose da Silva</RazaoSocial>")));

    // What the city received: the declaration, then the lot with every InfRps and the LoteRps signed.
    const QString enviado = LoteEnviado();
    EXPECT_TRUE(enviado.startsWith(S("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EnviarLoteRpsEnvio")));
    // The declaration says ISO-8859-1 while toUtf8 makes UTF-8 bytes, so it is taken off before
    // the text is validated and verified.
    const QString semDeclaracao = nXml::RemoverDeclaracao(enviado);
    EXPECT_TRUE(ValidarEsquema(semDeclaracao.toUtf8()).contains(S("validates")));
    // The index is the signature's place in the document: first one for each InfRps, then that of
    // LoteRps. LoteRps contains the two RPS, so a change to either of them after the signing would
    // break the third check as well.
    for (auto [indice, elemento] : {std::pair{1, "InfRps"}, {2, "InfRps"}, {3, "LoteRps"}}) {
        const TnVerificacaoXmlsec1 v =
            VerificarComXmlsec1(semDeclaracao, S(elemento), FCerts.CaPem, indice, S(kNs), S("id"));
        EXPECT_TRUE(v.Ok) << elemento << indice << ": " << v.Saida.toStdString();
    }
    EXPECT_EQ(FServidor->Requisicoes().first().TitularCertificadoCliente, FCerts.TitularCliente);

    // The accepted lot, the lot number, the exchange logs.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "CODIGOESCRIT = 1 and NUMEROLOTERPS = 7").toString(),
              S("PROT-2024-7"));
    // Status 2 marks a lot that has its protocol; the next test inserts a row with status 1 and no
    // protocol for a lot that was just reserved.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "STATUS", "NUMEROLOTERPS = 7").toString(), S("2"));
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);
    for (const char *log : {"Envio_Lote_7_request.xml", "Envio_Lote_7_response.xml",
                            "Consulta_Situacao_Lote_7_response.xml", "Consulta_Lote_7_response.xml"})
        EXPECT_TRUE(QFile::exists(FPasta.path() + S("/") + S(log))) << log;

    // The consultation: situation, then lot; two NFS-e stored, the third has no RPS of the office.
    ASSERT_EQ(FServidor->Requisicoes().size(), 3);
    // The order of the requests is part of the check: 0 is the sending, 1 the situation and 2 the
    // lot, the last one asked for by the protocol that the city had just given.
    EXPECT_TRUE(FServidor->Requisicoes()[1].Corpo.contains("consultarSituacaoLoteRps"));
    EXPECT_TRUE(FServidor->Requisicoes()[2].Corpo.contains("&lt;Protocolo&gt;PROT-2024-7&lt;/Protocolo&gt;"));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado.")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("NFS-e nº 502 (RPS 2 série A)")));
    EXPECT_TRUE(msgs.contains(S("NFS-e nº 503 (RPS 99 série A): o RPS não possui complemento cadastrado")));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("V502X"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("1"));
    // Compared to the second: RPS 2 has its own time, 10:05:01, so a mix-up with the first NFS-e's
    // 10:05:00 would show.
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 2"), S("d")),
              QDateTime(QDate(2024, 3, 15), QTime(10, 5, 1)));
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/NFSe_geradas_Lote_7.xml")));
}

TEST_F(DbKalvoNfseRS0399Test, ABadDateOnTheThirdNfseLeavesNoneStoredAndAReservedLotIsNotConsulted)
{
    Responder(Resposta("recepcionarLoteRps", Aceite(7, "PROT-7")),
              Consulta(Nfse(501, 1, "2024-03-15T10:05:00") + Nfse(502, 2, "2024-03-15T10:05:00") +
                       Nfse(503, 2, "15.03.2024 10.05.00")));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("A data \"15.03.2024 10.05.00\" da NFS-e nº 503"))) << msgs.toStdString();
    // The first two NFS-e are good, yet they are not kept either: the NFS-e of one answer are
    // stored together or not at all.
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);

    // The menu consultation of a lot that holds only a reservation reports it and consults nothing.
    Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, STATUS, DATAEMISSAO) values "
         "(1, 9, '', '1', '2024-03-15')");
    auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
    c->Configurar();
    c->Param(S("pCodigoEscrit")).SetAsString(S("1"));
    // The range covers three different lots: 7 has the protocol from the run above, 8 has no row,
    // and 9 is the reservation just inserted.
    c->Param(S("pNumeroLoteRPS")).SetAsString(S("7-9"));
    c->Param(S("pPastaDestino")).SetAsString(FPasta.path());
    // The bad date is gone from the answer now, so this time lot 7 can be stored. The check of 501
    // at the end also shows that the reservation of lot 9 does not stop the others in the range.
    ResponderConsulta(Consulta(Nfse(501, 1, "2024-03-15T10:05:00")));
    // The consultation signs nothing: it asks for no certificate and connects with the office's own.
    nCertificados::DefinirCertificadoEscritorio(1, FCert);
    const TnResultadoExecucao r = nExecutarProcesso(*c, {.Interativo = false});
    const QString texto = r.Mensagem + c->GetMsgTreeLista()->Texto();
    EXPECT_TRUE(texto.contains(S("O lote RPS nº 9 foi reservado em 15/03/2024 00:00 para um envio que não terminou")))
        << texto.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501")) << texto.toStdString();
}

TEST_F(DbKalvoNfseRS0399Test, InvoicesWithoutComplementOrItemsAreLeftOutAndALotOfNoneIsNotWritten)
{
    // No consultation is given, so the default applies: the city says that the lot is still being
    // processed, and no NFS-e gets in the way of the checks.
    Responder(Resposta("recepcionarLoteRps", Aceite(7, "P-7")));
    Exec("delete from SERVICONOTACOMPLEM where NUMERONS = 2");
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("RPS \"A 2\": RPS não foi incluído no lote pois não possui complemento cadastrado.")))
        << msgs.toStdString();
    const auto lote = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_EQ(nXml::ValueTagOrEmpty(lote->Raiz(), S("QuantidadeRps")), S("1"));
    EXPECT_EQ(nXml::PegarNodesPorNome(lote->Raiz(), S("InfRps")).size(), 1);
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é P-7.")));

    // One invoice cancelled, the other without its complement: the last line says both, never "all cancelled".
    Exec("delete from SERVICONOTAITEM where NUMERONS = 1");
    msgs = Gerar();
    for (const char *m : {"RPS \"A 1\": Não foi possível incluir o RPS no lote pois já está cancelado.",
                          "Nenhum RPS entrou no lote: 1 nota(s) cancelada(s) e 1 sem complemento do RPS (informe-o em "
                          "Movimentos > Faturamento > Complemento Nota Fiscal - RPS",
                          "Lote RPS não gerado."})
        EXPECT_TRUE(msgs.contains(S(m))) << m << "\n" << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("já foram cancelados"))) << msgs.toStdString();
    EXPECT_FALSE(QFile::exists(FPasta.path() + S("/Lote_RPS_8.xml")));
    // The second run would have been lot 8, but a lot without any RPS uses no number and adds no
    // protocol row, so what remains is from the first run.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1);
}

// A range whose invoices are all left out is not said to hold no invoice: that line is kept for an empty range.
TEST_F(DbKalvoNfseRS0399Test, ARangeWhoseInvoicesAreLeftOutIsNotCalledEmpty)
{
    struct Caso {
        // Empty when the case needs no change to the data. The cases share one database, so what
        // the first deletes is still gone in the second, which looks at a range without invoices
        // and does not depend on it.
        const char *sql;
        int inicio, fim;
        const char *dito;
        // The line that belongs to the other situation: each case requires its own text and
        // refuses that of its counterpart.
        const char *naoDito;
    };
    const Caso casos[] = {
        {"delete from SERVICOCONTRATO", 1, 2,
         "As 2 nota(s) fiscal(is) da faixa informada ficaram fora do lote pelos motivos acima.",
         "Não existem notas fiscais com o número dentro da faixa informada."},
        {"", 50, 60, "Não existem notas fiscais com o número dentro da faixa informada.", "ficaram fora do lote"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dito);
        if (*c.sql)
            Exec(c.sql);
        const QString msgs = Gerar(c.inicio, c.fim);
        EXPECT_TRUE(msgs.contains(S(c.dito))) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S(c.naoDito))) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    }
}

TEST_F(DbKalvoNfseRS0399Test, ALotStillWaitingIsConsultedAgainFromTheConsultationWindow)
{
    // Accepted, but the city has not made its NFS-e yet: what the lot answer says is shown and nothing is stored.
    // The city says so in its message list; an answer with neither messages nor NFS-e is read as "try later".
    const struct {
        TnConsultaTeste consulta;
        QString dito;
    } casos[] = {
        {EmProcessamento(), S("%1 - %2").arg(S(ConsultaLoteNfseTeste::kCodigoEmProcessamento),
                                             S(ConsultaLoteNfseTeste::kMensagemEmProcessamento))},
        {{Consulta(QString(), 2).Situacao, S("<ConsultarLoteRpsResposta xmlns=\"%1\"/>").arg(S(kNs))},
         S("A consulta não conseguiu obter no momento informações")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dito.toStdString());
        // Undoes the sending of the case before, so that lot 7 is proposed and accepted again and
        // exactly one row with W-7 is found. The last pass leaves that row in place for the
        // consultation window further down.
        Exec("delete from LOTERPSPROTOCOLO");
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
        Responder(Resposta("recepcionarLoteRps", Aceite(7, "W-7")), c.consulta);
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(c.dito)) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("confirmou a geração"))) << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "PROTOCOLORECEB = 'W-7'"), 1);
    }

    // Later, from "Consultar Lote de RPS", typed in its window: while the city is still at it the run stores
    // nothing and says so (exit 1); once it has made the NFS-e, they are stored.
    auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
    // Declared after the process it shows, so it is destroyed first and does not outlive it.
    TnFrmPowerParam frm(*c);
    frm.resize(1024, 768);
    frm.show();
    for (const auto &[alias, texto] :
         {std::pair{"pCodigoEscrit", S("1")}, {"pNumeroLoteRPS", S("7")}, {"pPastaDestino", FPasta.path()}}) {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ed->setText(texto);
        // setText does not emit editingFinished, which a person causes by leaving the field, so it
        // is emitted here for the form to take the value.
        emit ed->editingFinished();
    }
    nCertificados::DefinirCertificadoEscritorio(1, FCert); // no question: the office's own certificate
    // Both answers of the lot in processing are the ABRASF 1.00 schema's.
    for (const auto &[operacao, resposta] : {std::pair{"consultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta"},
                                             {"consultarLoteRps", "ConsultarLoteRpsResposta"}})
        FServidor->Operacao({.Caminho = S("/consulta"),
                             .Soap = 12,
                             .Operacao = S(operacao),
                             .DocumentoResposta = S(resposta),
                             .EsquemaResposta = S(KALVO_NFSE_TEST_DATA_DIR "/abrasf-1.00/nfse.xsd")});
    ResponderConsulta(EmProcessamento());
    TnResultadoExecucao r = frm.Executar();
    EXPECT_EQ(r.CodigoSaida(), 1) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_TRUE(frm.LinhasMensagens().join(S("|")).contains(S(ConsultaLoteNfseTeste::kMensagemEmProcessamento)))
        << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);

    // The processed lot: its NFS-e whole, each signed by the city, as the 1.00 schema demands.
    TnConsultaTeste processado = Consulta(ConsultaLoteNfseTeste::CompNfse100(901, 1, S("2024-03-16T09:00:00")) +
                                          ConsultaLoteNfseTeste::CompNfse100(902, 2, S("2024-03-16T09:00:00")));
    // Signed after the answer is complete, because a signature covers the content as it stands.
    // The situation part is left alone; the NFS-e are in the lot part.
    processado.Lote = ConsultaLoteNfseTeste::AssinadasPelaCidade(processado.Lote, FCerts.ClientePfx, FCerts.Senha);
    ResponderConsulta(processado);
    // The same window runs a second time with the fields as they were typed; nothing but the
    // city's answer has changed since the run that ended with exit code 1.
    r = frm.Executar();
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << frm.LinhasMensagens().join(S("|")).toStdString();
    // The picture is taken only when KALVO_FOTOS names a folder; the test's result does not depend
    // on it.
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/consultar-lote.png"));
    EXPECT_TRUE(frm.LinhasMensagens().join(S("|")).contains(S("A consulta do lote confirmou a geração de 2 NFSe")))
        << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("902"));
}

TEST_F(DbKalvoNfseRS0399Test, RefusalsAndFailedExchangesAreClearErrorsWithoutAProtocol)
{
    // Two messages in one refusal: the count in the summary line has to be 2 and both must be
    // listed.
    const QString erros =
        S("<EnviarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>"
          "RPS já informado</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ do "
          "prestador inválido</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>")
            .arg(S(kNs));
    const QString fault = S("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                            "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
                            "<soap:Text>Servico indisponivel</soap:Text></soap:Reason></soap:Fault></soap:Body>"
                            "</soap:Envelope>");
    // From a refusal by the city down to no usable answer: a list of errors, an acceptance without
    // a protocol, a SOAP fault, a text that is no XML, an HTTP error without SOAP, and an answer
    // that takes 6 seconds against a limit of 4.
    struct Caso {
        QString resposta;
        int status, atrasoMs;
        QStringList mensagens;
    } casos[] = {
        {Resposta("recepcionarLoteRps", erros),
         200,
         0,
         {S("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."), S("E10 - RPS já informado"),
          S("E160 - CNPJ do prestador inválido")}},
        {Resposta("recepcionarLoteRps", S("<EnviarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno/>"
                                          "</EnviarLoteRpsResposta>")
                                            .arg(S(kNs))),
         200,
         0,
         {S("não traz o protocolo de recebimento do lote")}},
        {fault, 500, 0, {S("falha SOAP: Servico indisponivel (soap:Receiver)")}},
        {S("servico em manutencao"), 200, 0, {S("não é um XML válido")}},
        {S("<html>erro</html>"), 500, 0, {S("erro HTTP 500")}},
        {Resposta("recepcionarLoteRps", Aceite(7, "P")), 200, 6000, {S("tempo limite")}},
    };
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4); // room for the loopback city to examine the request
    const int lote = 7;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        Responder(c.resposta, EmProcessamento(), c.status, c.atrasoMs);
        const QString msgs = Gerar();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        // The city received nothing it kept: NUMEROLOTE stays, and the next run proposes the same lot again.
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), lote - 1);
        // What the city answered is kept even when the sending fails. All cases use lot 7 and so
        // the same file name; removing the file makes the next case prove that it wrote its own.
        EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Envio_Lote_%1_response.xml").arg(lote)));
        QFile::remove(FPasta.path() + S("/Envio_Lote_%1_response.xml").arg(lote));
    }
    EXPECT_EQ(FServidor->Requisicoes().size(), 6); // no consultation after any of them

    // An answer past the size limit is refused while it arrives, not after it was read whole: nothing is recorded
    // and the lot number stays.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 120);
    // One MiB above the limit of 64 MiB. The timeout was raised to 120 seconds just before, so
    // that it is the size and not the time that ends this exchange.
    Responder(QString(65 * 1024 * 1024, u'x'), EmProcessamento(), 200, 0);
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("passa de 64 MiB"))) << msgs.left(2000).toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), lote - 1);
    EXPECT_EQ(FServidor->Requisicoes().size(), 7);
}

TEST_F(DbKalvoNfseRS0399Test, ACertificateTheServerRefusesAndNoCertificateChosenSendNothing)
{
    QTemporaryDir outra;
    const TnCertificadosTeste estranhos = TnCertificadosTeste::Criar(outra.path());
    // Gerar picks the first certificate of the list, so this store decides what is offered to the
    // server: a certificate that can sign the lot but that the server's authority did not issue.
    TnAmbienteNfseTeste ambiente; // a store holding only a certificate of another authority
    ambiente.Importar(estranhos.ClientePfx, estranhos.Senha);
    TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem);
    Responder(Resposta("recepcionarLoteRps", Aceite(7, "P")));
    QString msgs = Gerar();
    // The lot is signed and written before the connection is tried, so the file exists although
    // the sending fails.
    EXPECT_TRUE(msgs.contains(S("Arquivo gerado com sucesso em"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Falha na comunicação com o serviço"))) << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("recebido com sucesso")));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    // The connection is refused during the TLS handshake, before any request could be read, so the
    // city counts none.
    EXPECT_EQ(FServidor->Requisicoes().size(), 0);

    // The certificate list cancelled: nothing is written, the lot is not used.
    FFrente.reset();
    // Filled by hand and not through Gerar, which would queue the choice of the first certificate.
    // Lot 8 is typed because the run above has already written the file of lot 7, and the check
    // that no file was made needs a name of its own.
    FFrente = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
    FFrente->Configurar();
    for (auto [a, v] : {std::pair{"pCodigoEscrit", "1"},
                        {"pSerieNF", "A"},
                        {"pNumNotaInicio", "1"},
                        {"pNumNotaFinal", "2"},
                        {"pLote", "8"}})
        FFrente->Param(S(a)).SetAsString(S(v));
    FFrente->Param(S("pPath")).SetAsString(FPasta.path());
    Dialogos().ResponderLista(TnScriptedDialogs::Cancelar);
    nExecutarProcesso(*FFrente, {.Interativo = false});
    msgs = FFrente->GetMsgTreeLista()->Texto();
    EXPECT_TRUE(msgs.contains(S("Nenhum certificado digital foi escolhido"))) << msgs.toStdString();
    EXPECT_FALSE(QFile::exists(FPasta.path() + S("/Lote_RPS_8.xml")));
    // Neither lot reached the city: the number proposed next is still 7.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
}

TEST_F(DbKalvoNfseRS0399Test, System16SendsTheLotAsXmlContentAndConsultsThroughItsOwnOperations)
{
    Exec("update CFGESCRITORIO set SISTEMANFSE = 16");
    // Unlike Resposta, this puts the content in as it is, so the answer is made of child elements
    // and not of escaped text. It has the same parameters as Resposta, which lets it be handed to
    // ResponderConsulta as the envelope maker.
    auto foz = [](const char *operacao, const QString &conteudo) {
        return S("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><%1Response "
                 "xmlns=\"urn:nfse.pr0119\"><%1Result>%2</%1Result></%1Response></soap:Body></soap:Envelope>")
            .arg(S(operacao), conteudo)
            .toUtf8();
    };
    FServidor->Responder(S("/envio"), {200, S("application/soap+xml"), foz("RecebeLoteRPS", Aceite(7, "F-7"))});
    ResponderConsulta(Consulta(Nfse(601, 1, "2024-03-15T11:00:00")), "ConsultarSituacaoLoteRPS", "ConsultarLoteRPS",
                      foz);
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é F-7."))) << msgs.toStdString();
    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_TRUE(ValidarEsquema(arquivo).contains(S("validates"))) << ValidarEsquema(arquivo).toStdString();
    // The signed lot travels as the content of <xml>, without a declaration of its own.
    const auto pedido = TnXMLDocument::Carregar(FServidor->Requisicoes().first().Corpo);
    const TnXmlNode xml = nXml::PegarNodePorNome(pedido->Raiz(), S("xml"));
    ASSERT_FALSE(xml.IsNull());
    EXPECT_EQ(xml.PrimeiroFilho().LocalName(), S("EnviarLoteRpsEnvio"));
    // Three signatures: one for each of the two InfRps and one for LoteRps, as in system 51, whose
    // lot file has the same name and schema.
    EXPECT_EQ(nXml::PegarNodesPorNome(xml, S("Signature")).size(), 3);
    // SOAP 1.2 carries the action as a parameter of Content-Type. The expected value is the
    // namespace and the operation name joined with nothing in between.
    EXPECT_TRUE(FServidor->Requisicoes()
                    .first()
                    .Cabecalhos.value(S("content-type"))
                    .contains(S("action=\"urn:nfse.pr0119RecebeLoteRPS\"")));
    EXPECT_TRUE(FServidor->Requisicoes()[1].Corpo.contains("<ConsultarSituacaoLoteRPS"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("601"));
}

TEST_F(DbKalvoNfseRS0399Test, BlocksTakeOneLotNumberEachAndTheCertificateIsAskedOnce)
{
    // Blocks of three invoice numbers in the municipality 4314902; invoices 1 and 5 only.
    Exec("update MUNICIPIO set CODIGORAIS = 4314902 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    // The invoice number is repeated in these five tables. Leaving one out would cut invoice 5 off
    // from its items or its complement, and it would then be left out of the lot for that reason.
    for (const char *t : {"SERVICONOTAITEM", "SERVICONOTACOMPLEM", "CONTARECEBER", "SERVICONOTAIMPOSTO", "SERVICONOTA"})
        Nutildb::ExecutarSQLDireto(S("update %1 set NUMERONS = 5 where NUMERONS = 2").arg(S(t)));
    Exec("update CFGNFSE set CONFIGURACOES = ?",
         {S("URLEnvio=%1\r\nSoapActionEnvio=urn:Recepcionar\r\nElementoRespostaEnvio=outputXML\r\nURLConsulta=%2")
              .arg(FServidor->Url(S("/envio")), FServidor->Url(S("/consulta")))});
    // Both lots get this one answer, which names lot 0. The rows are still expected under 10 and
    // 11, so the number recorded is the one that was sent and not the one in the answer.
    FServidor->Responder(S("/envio"), {200, S("text/xml"), RespostaConfigurada(Aceite(0, "B-1"))});
    ResponderConsulta(EmProcessamento());
    // Range 1 to 7 starting at lot 10. With blocks of three that is 1-3 in lot 10, 4-6 in lot 11
    // and 7 in lot 12.
    auto g = Gerador("TKalvoDPGerarArqRPSAbrasfWSGenerico", 7, 10);
    const QString msgs = g->GetMsgTreeLista()->Texto();
    // Gerador queued a single choice of certificate and two lots were signed, so none may be left
    // over and none may have been missing.
    EXPECT_EQ(Dialogos().Pendentes(), 0);
    EXPECT_NO_THROW(Dialogos().VerificarTudoRespondido()) << msgs.toStdString();
    // Lots 10 (1-3) and 11 (4-6) sent, 12 (7) had no invoice; the office keeps 12.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "PROTOCOLORECEB = 'B-1'"), 2) << msgs.toStdString();
    // The row keeps the end of the block, 6, and not the number of the last invoice found in it,
    // 5.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "NUMERONSFIM", "NUMEROLOTERPS = 11").toInt(), 6);
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Lote_RPS_10.xml")));
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Lote_RPS_11.xml")));
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 12);
    // The configured generator puts the lot straight into the SOAP body, with no element for the
    // operation around it.
    EXPECT_TRUE(FServidor->Requisicoes().first().Corpo.contains("<soap:Body><EnviarLoteRpsEnvio"));
}

TEST_F(DbKalvoNfseRS0399Test, ASynchronousAnswerStoresItsNfseAndTheProtocolWithoutAConsultation)
{
    // Gerador creates its object by class name, so the test's class has to be registered under
    // that name before it is called.
    TnRegistrar<TKalvoGeradorSincronoTeste> registro(S("TKalvoGeradorSincronoTeste"));
    // There is no URLConsulta: the NFS-e must come out of the answer to the sending, and the
    // single request counted at the end confirms it.
    Exec("update CFGNFSE set CONFIGURACOES = ?",
         {S("URLEnvio=%1\r\nElementoRespostaEnvio=outputXML").arg(FServidor->Url(S("/envio")))});
    FServidor->Responder(
        S("/envio"), {200, S("text/xml"),
                      RespostaConfigurada(S("<EnviarLoteRpsSincronoResposta><NumeroLote>7</NumeroLote>"
                                            "<Protocolo>S-7</Protocolo><ListaNfse>") +
                                          Nfse(701, 1, "2024-03-15T12:00:00") + Nfse(702, 2, "2024-03-15T12:00:00") +
                                          S("</ListaNfse></EnviarLoteRpsSincronoResposta>"))});
    auto g = Gerador("TKalvoGeradorSincronoTeste", 2, 7);
    const QString msgs = g->GetMsgTreeLista()->Texto();
    EXPECT_TRUE(
        msgs.contains(S("O lote RPS nº 7 (NFS-e nº 701 (RPS 1 série A)) foi recebido e processado com sucesso")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("702"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("S-7"));
    EXPECT_EQ(FServidor->Requisicoes().size(), 1);
}

TEST_F(DbKalvoNfseRS0399Test, TheCommandLineSendsWithTheConfiguredCertificateAndStoresTheNfse)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    // The certificate is named by its holder here, so the run has no list to show and can go
    // through with nobody at the screen.
    Exec("update CFGNFSE set CONFIGURACOES = ?",
         {S("URLEnvio=%1\r\nURLConsulta=%2\r\nCertificadoEnvio=%3")
              .arg(FServidor->Url(S("/envio")), FServidor->Url(S("/consulta")), FCerts.TitularCliente)});
    Responder(Resposta("recepcionarLoteRps", Aceite(7, "CLI-7")), Consulta(Nfse(801, 1, "2024-03-15T13:00:00")));
    // The program itself, as a script runs it: its own process, the same database, store and settings.
    const TnSaidaLinhaComando r = KalvoAbrasf2Teste::RodarKalvo(TestParams().file, FAmbiente.Pasta(),
                                                                KalvoAbrasf2Teste::ArgumentosGerarRps(FPasta.path()));
    EXPECT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("O protocolo de recebimento é CLI-7."))) << r.out.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("801"));
    EXPECT_EQ(Dialogos().Chamadas().size(), 0);
}

// The whole NFS-e set-up of an office, as a clerk does it in the windows at 1024x768 and by keyboard: the office
// configuration finds system 51 by its name, the NFS-e configuration gets the addresses, the certificates window
// installs the office's certificate from its file (a wrong password refused in words first), and "Gerar RPS NFSe"
// sends the lot signed and over TLS with that certificate, asking nobody which one.
TEST_F(DbKalvoNfseRS0399Test, AClerkSetsUpTheOfficeAndItsCertificateInTheWindowsAndSendsALotWithIt)
{
    Exec("update CFGESCRITORIO set SISTEMANFSE = 0, CODIGOCFGNFSE = null");
    // Undoes what SetUp had configured, so that whatever the sending uses at the end was entered
    // in the windows. The certificate is taken out of the store below for the same reason.
    Exec("delete from CFGNFSE");
    // What the office configuration requires besides its NFS-e fields.
    Exec("update CFGESCRITORIO set CODIGOHISTCRED = 1, CODIGOHISTCONTCRED = 1");
    nCertificados::Remover(FCert);
    TnParams &sel = nSelecaoAtual().GetParams();
    // The selection is shared by the program and may already have the parameter, so it is created
    // only when missing. It tells the record form which office to open.
    if (!sel.FindParam(S("CodigoEscrit")))
        sel.CreateParam(TnFieldType::Integer, S("CodigoEscrit"));
    sel.ParamByName(S("CodigoEscrit")).SetValue(1);
    // Keys go where the keyboard is: an open list of matches takes them first.
    const auto tab = [](QWidget *w) {
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : w, Qt::Key_Tab);
    };

    // The office configuration: the system typed by its layout's name.
    std::unique_ptr<TnDMClientDataSet> cfgEscrit, cfgNfse;
    // The two modules are declared before their windows, so they are destroyed after them.
    const std::unique_ptr<QWidget> janelaEscrit = AbrirCadastro(cfgEscrit, "TKalvoDMCfgEscritorio");
    auto *frmEscrit = qobject_cast<TnFrmCadastro *>(janelaEscrit.get());
    ASSERT_TRUE(frmEscrit);
    ASSERT_TRUE(frmEscrit->Alterar());
    auto *sistema = qobject_cast<QComboBox *>(frmEscrit->Editor(S("SISTEMANFSE"))->Editor());
    ASSERT_TRUE(sistema && sistema->isEditable());
    sistema->setFocus();
    sistema->lineEdit()->selectAll();
    // A city that two systems serve takes neither; a unique part of a name is taken when the field is left.
    for (const auto &[digitado, esperado] :
         {std::pair{S("Caxias"), S("Nenhum")}, {S("Itaja"), S("12 - SC0126 - Itajaí SC")}}) {
        sistema->lineEdit()->selectAll();
        QTest::keyClicks(sistema->lineEdit(), digitado);
        tab(sistema->lineEdit());
        EXPECT_EQ(sistema->currentText(), esperado) << digitado.toStdString();
        // Tab has moved the focus away, so it is brought back for the next name. "Caxias" fits two
        // systems and gives "Nenhum"; "Itaja" fits one and is completed to it.
        sistema->setFocus();
    }
    sistema->lineEdit()->selectAll();
    // No Tab this time: the list of matches has to stay open, because the entry is chosen from it
    // with the keys.
    QTest::keyClicks(sistema->lineEdit(), S("RS0399"));
    // The list offers the entries holding what was typed; Down and Enter take the first.
    ASSERT_TRUE(sistema->completer()->popup()->isVisible());
    EXPECT_EQ(sistema->completer()->completionCount(), 1);
    QTest::keyClick(sistema->completer()->popup(), Qt::Key_Down);
    QTest::keyClick(sistema->completer()->popup(), Qt::Key_Return);
    EXPECT_EQ(sistema->currentText(), S("51 - RS0399"));

    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS")) {
        frmEscrit->Editor(S("SISTEMANFSE"))->Editor()->setFocus();
        frmEscrit->grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/configuracao-escritorio-nfse.png"));
    }

    // The NFS-e configuration, registered from there: the addresses of the city's services.
    const std::unique_ptr<QWidget> janelaNfse = AbrirCadastro(cfgNfse, "TKalvoDMCFGNFSE");
    auto *frmNfse = qobject_cast<TnFrmCadastro *>(janelaNfse.get());
    ASSERT_TRUE(frmNfse);
    ASSERT_TRUE(frmNfse->Incluir());
    auto *descricao = qobject_cast<QLineEdit *>(frmNfse->Editor(S("DESCRICAO"))->Editor());
    ASSERT_TRUE(descricao);
    descricao->setFocus();
    QTest::keyClicks(descricao, S("RS0399"));
    tab(descricao);
    auto *memo = qobject_cast<QPlainTextEdit *>(frmNfse->Editor(S("CONFIGURACOES"))->Editor());
    ASSERT_TRUE(memo);
    memo->setFocus();
    QTest::keyClicks(memo, S("URLEnvio=%1").arg(FServidor->Url(S("/envio"))));
    // Return starts a new line, since each name=value entry of the configuration needs one of its
    // own.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, S("URLConsulta=%1").arg(FServidor->Url(S("/consulta"))));
    ASSERT_TRUE(frmNfse->Gravar()) << frmNfse->TextoStatus().toStdString()
                                   << Dialogos().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(Qtd("CFGNFSE"), 1);

    auto *cfg = qobject_cast<QLineEdit *>(frmEscrit->Editor(S("CODIGOCFGNFSE"))->Editor());
    ASSERT_TRUE(cfg);
    // The window of the NFS-e configuration was opened after this one, so this one is made active
    // again; otherwise the focus and the keys meant for the field might not reach it.
    QApplication::setActiveWindow(frmEscrit);
    cfg->setFocus();
    cfg->selectAll();
    // The configuration had to be saved first: the code typed here refers to the record that now
    // exists in CFGNFSE.
    QTest::keyClicks(cfg, S("1"));
    tab(cfg);
    ASSERT_TRUE(frmEscrit->Gravar()) << frmEscrit->TextoStatus().toStdString()
                                     << Dialogos().Textos().join(S(" | ")).toStdString();
    EXPECT_EQ(Valor("CFGESCRITORIO", "SISTEMANFSE", "CODIGOESCRIT = 1").toInt(), 51);
    EXPECT_EQ(Valor("CFGESCRITORIO", "CODIGOCFGNFSE", "CODIGOESCRIT = 1").toInt(), 1);

    // The certificates window: the file and its password typed; a wrong one is refused in words.
    auto certificados = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPCertificadosDigitais"));
    TnFrmPowerParam frm(*certificados);
    KalvoTeste::Mostrar(frm);
    Digitar(frm, "pCodigoEscrit", S("1"));
    Digitar(frm, "pArquivo", FCerts.ClientePfx);
    auto *senha = qobject_cast<QLineEdit *>(frm.Editor(S("pSenha")));
    ASSERT_TRUE(senha);
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    Digitar(frm, "pSenha", S("errada"));
    TnResultadoExecucao r = frm.Executar();
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Mensagem.contains(S("A senha do certificado digital está incorreta."))) << r.Mensagem.toStdString();
    // Just the password is typed again; the office and the file are still in the window after the
    // refused attempt.
    Digitar(frm, "pSenha", FCerts.Senha);
    r = frm.Executar();
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << frm.LinhasMensagens().join(S("|")).toStdString();
    TnGradeProcesso *grade = frm.Grade(S("grdCertificados"));
    ASSERT_TRUE(grade && grade->Tabela());
    ASSERT_EQ(grade->Modelo()->rowCount(), 1);
    // Joins the cells of the only row into one text, so the checks below do not depend on the
    // order of the columns.
    const QString linha = [&] {
        QStringList t;
        for (int c = 0; c < grade->Modelo()->columnCount(); ++c)
            t << grade->Modelo()->index(0, c).data().toString();
        return t.join(u'|');
    }();
    EXPECT_TRUE(linha.contains(FCerts.TitularCliente)) << linha.toStdString();
    EXPECT_TRUE(linha.contains(S("12.345.678/0001-95"))) << linha.toStdString();
    EXPECT_TRUE(linha.contains(S("válido"))) << linha.toStdString();
    EXPECT_TRUE(grade->Rodape()->text().contains(S("1 certificado instalado")));
    EXPECT_TRUE(senha->text().isEmpty()) << "the password does not stay on screen";
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/certificados-digitais.png"));
    // The office keeps the identifier of the certificate and not its file. It is what lets the
    // sending further down find the certificate without asking.
    const QString id = Valor("CFGESCRITORIO", "CERTIFICADONFSE", "CODIGOESCRIT = 1").toString();
    EXPECT_EQ(id.size(), 40);
    frm.close();

    // The lot: sent with the office's certificate; no question is asked.
    Responder(Resposta("recepcionarLoteRps", Aceite(7, "JAN-7")), Consulta(Nfse(701, 1, "2024-03-15T11:00:00")));
    auto gerar = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
    TnFrmPowerParam frmGerar(*gerar);
    KalvoTeste::Mostrar(frmGerar);
    Digitar(frmGerar, "pCodigoEscrit", S("1"));
    Digitar(frmGerar, "pSerieNF", S("A"));
    Digitar(frmGerar, "pNumNotaInicio", S("1"));
    Digitar(frmGerar, "pNumNotaFinal", S("2"));
    Digitar(frmGerar, "pPath", FPasta.path());
    // The windows before may have asked something, so the questions are counted from here; the
    // sending must add none.
    const int perguntas = Dialogos().Chamadas().size();
    r = frmGerar.Executar();
    const QString msgs = frmGerar.LinhasMensagens().join(S("|"));
    EXPECT_TRUE(msgs.contains(S("O protocolo de recebimento é JAN-7.")))
        << r.Mensagem.toStdString() << msgs.toStdString();
    EXPECT_EQ(Dialogos().Chamadas().size(), perguntas) << Dialogos().Textos().join(S(" | ")).toStdString();
    ASSERT_FALSE(FServidor->Requisicoes().isEmpty());
    // Covers the consultation as well as the sending: the office's certificate has to be presented
    // on each connection.
    for (const TnRequisicaoTeste &q : FServidor->Requisicoes())
        EXPECT_EQ(q.TitularCertificadoCliente, FCerts.TitularCliente) << q.Caminho.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("701"));
}

// The same set-up scripted: the certificate installed for the office with its password from the environment (an
// argument is refused), and the store listed.
TEST_F(DbKalvoNfseRS0399Test, TheCommandLineInstallsTheOfficesCertificateAndListsTheStore)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    // SetUp had installed a certificate. The store must be empty for the checks that a refused
    // attempt leaves nothing behind.
    nCertificados::Remover(FCert);
    const auto rodar = [this](const QStringList &args, const QString &senha) {
        QList<QPair<QString, QString>> ambiente;
        // The variable is set only when there is a password to pass, so the first and the last run
        // go without it.
        if (!senha.isEmpty())
            ambiente << qMakePair(S("KALVO_CERTIFICADO_SENHA"), senha);
        const TnSaidaLinhaComando r =
            KalvoAbrasf2Teste::RodarKalvo(TestParams().file, FAmbiente.Pasta(), args, ambiente);
        return std::pair{r.rc, QString(r.out + r.err)};
    };
    const QStringList instalar{S("TKalvoDPCertificadosDigitais"), S("--param"), S("pCodigoEscrit=1"), S("--param"),
                               S("pArquivo=") + FCerts.ClienteLegadoPfx};
    // The password is the right one, and the run must still fail because it came as an argument.
    // The message has to name the variable to use instead.
    auto [rc, saida] = rodar(instalar + QStringList{S("--param"), S("pSenha=") + FCerts.Senha}, QString());
    EXPECT_NE(rc, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(S("KALVO_CERTIFICADO_SENHA"))) << saida.toStdString();
    EXPECT_TRUE(nCertificados::Listar().isEmpty());

    // rc and saida were declared by the structured binding above; tie assigns the new results to
    // the same two.
    std::tie(rc, saida) = rodar(instalar, S("errada"));
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(saida.contains(S("A senha do certificado digital está incorreta."))) << saida.toStdString();
    // The output must not repeat the password that was tried, be it the wrong one here or the
    // right one in the run that succeeds.
    EXPECT_FALSE(saida.contains(S("errada")));

    std::tie(rc, saida) = rodar(instalar, FCerts.Senha);
    EXPECT_EQ(rc, 0) << saida.toStdString();
    ASSERT_EQ(nCertificados::Listar().size(), 1);
    EXPECT_EQ(Valor("CFGESCRITORIO", "CERTIFICADONFSE", "CODIGOESCRIT = 1").toString(), nCertificados::Listar()[0].Id);
    EXPECT_FALSE(saida.contains(FCerts.Senha));

    // A new process lists what the one before installed, so this also shows that the store and the
    // link to office 1 outlast the run that made them.
    std::tie(rc, saida) = rodar({S("TKalvoDPListarCertificados")}, QString());
    EXPECT_EQ(rc, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(FCerts.TitularCliente + S(" - CNPJ 12.345.678/0001-95 - válido de ")))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(S("(válido) - escritório 1 - impressão digital ") + nCertificados::Listar()[0].Id))
        << saida.toStdString();
}

#include "DbKalvoNfseRS0399Test.moc"
