// Set-up of the ABRASF 2.0x layout tests: an office in Sao Paulo with two clients (a company and a person), their
// invoices made by "Gerar Nota Fiscal", the test certificate in the store, and a loopback HTTPS server that stands
// in for the city (paths /envio and /consulta). A test chooses the office's NFS-e system and configuration.
#pragma once

#include <QProcess>

#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Settings.h"
#include "framework/nfse/Certificados.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/xml/XmlDocument.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/LinhaComandoTeste.h"
#include "tests/support/ServidorNfseTeste.h"
#include "tests/support/ValidarSchemaXml.h"
#include "tests/support/VerificarAssinaturaXml.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace KalvoAbrasf2Teste
{
using namespace KalvoGerarNotaTeste;

inline QByteArray Ler(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// xmllint against a schema copied into this folder's test data ("betha-v2/nfse_v202.xsd" ...).
inline TnValidacaoSchema Esquema(const QString &xml, const char *xsd)
{
    return ValidarComSchema(xml, S(KALVO_NFSE_ABRASF_TEST_DATA_DIR "/") + S(xsd));
}

// A SOAP 1.1 answer whose response element `operacao` + "Response", in the service's namespace `ns`, carries
// `conteudo` in `resultado`, as escaped text (the way string results travel) or as markup.
inline QByteArray RespostaSoap(const QString &operacao, const QString &resultado, const QString &conteudo,
                               bool escapado = true, const QString &ns = S("urn:cidade"))
{
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><%1Response "
             "xmlns=\"%4\"><%2>%3</%2></%1Response></soap:Body></soap:Envelope>")
        .arg(operacao, resultado, escapado ? nXml::ConverterXMLParaTexto(conteudo) : conteudo,
             nXml::ConverterXMLParaTexto(ns))
        .toUtf8();
}

// The SOAP 1.1 fault of a city whose service is down.
inline QByteArray FalhaServico()
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>"
           "soap:Server</faultcode><faultstring>Servico indisponivel</faultstring></soap:Fault></soap:Body>"
           "</soap:Envelope>";
}

// An ABRASF acceptance of a lot.
inline QString Aceite(int lote, const QString &protocolo, const QString &ns = S("http://www.abrasf.org.br/nfse.xsd"))
{
    return S("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>%2</NumeroLote><DataRecebimento>2024-03-15T10:00:00"
             "</DataRecebimento><Protocolo>%3</Protocolo></EnviarLoteRpsResposta>")
        .arg(ns)
        .arg(lote)
        .arg(protocolo);
}

// A refusal with two messages under `lista` (ListaMensagemRetorno or ListaMensagemRetornoLote).
inline QString Recusa(const QString &raiz, const QString &lista = S("ListaMensagemRetorno"),
                      const QString &ns = S("http://www.abrasf.org.br/nfse.xsd"))
{
    return S("<%1 xmlns=\"%3\"><%2><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS "
             "já informado</Mensagem><Correcao>Verifique</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E160"
             "</Codigo><Mensagem>CNPJ do prestador inválido</Mensagem></MensagemRetorno></%2></%1>")
        .arg(raiz, lista, ns);
}

// An issued NFS-e of the ABRASF 2.0x answers, for RPS `rps` of series A, whole as the 2.01 and 2.02 schemas demand
// it (the provider's values, the issuing body, the declaration the NFS-e was issued from); its verification code is
// `verificacao` with %1 the number ("V%1X" when none is given).
inline QString CompNfse201(int numero, int rps, const char *emissao = "2024-03-15T10:05:00",
                           const char *verificacao = "V%1X")
{
    return S("<CompNfse><Nfse versao=\"2.01\"><InfNfse Id=\"n%1\"><Numero>%1</Numero><CodigoVerificacao>%4"
             "</CodigoVerificacao><DataEmissao>%3</DataEmissao><ValoresNfse><BaseCalculo>1500.00</BaseCalculo>"
             "<Aliquota>2.50</Aliquota><ValorIss>37.50</ValorIss><ValorLiquidoNfse>1500.00</ValorLiquidoNfse>"
             "</ValoresNfse><PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
             "<InscricaoMunicipal>123456</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>Escritorio Modelo"
             "</RazaoSocial><Endereco><Endereco>Rua das Flores</Endereco><Numero>100</Numero><Bairro>Centro</Bairro>"
             "<CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf><Cep>01310100</Cep></Endereco></PrestadorServico>"
             "<OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>"
             "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>%2</Numero>"
             "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-15</DataEmissao><Status>1"
             "</Status></Rps><Competencia>2024-03-15</Competencia><Servico><Valores><ValorServicos>1500.00"
             "</ValorServicos></Valores><IssRetido>2</IssRetido><ItemListaServico>1.05</ItemListaServico>"
             "<Discriminacao>Servicos</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1"
             "</ExigibilidadeISS></Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
             "<InscricaoMunicipal>123456</InscricaoMunicipal></Prestador><OptanteSimplesNacional>2"
             "</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal></InfDeclaracaoPrestacaoServico>"
             "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>")
        .arg(numero)
        .arg(rps)
        .arg(S(emissao))
        .arg(S(verificacao).arg(numero));
}

// A parameter of a process window typed and left with Tab, as a person does; false when it has no text field.
inline bool Digitar(TnFrmPowerParam &frm, const char *alias, const QString &texto)
{
    auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
    EXPECT_NE(ed, nullptr) << alias;
    if (!ed)
        return false;
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, texto);
    QTest::keyClick(ed, Qt::Key_Tab);
    return true;
}

// Several parameters typed in turn, stopping at the first that has no text field.
inline bool Digitar(TnFrmPowerParam &frm, std::initializer_list<std::pair<const char *, QString>> campos)
{
    for (const auto &[alias, texto] : campos)
        if (!Digitar(frm, alias, texto))
            return false;
    return true;
}

// The program itself, as a script runs it: its own process on the SQLite file `banco` as admin, with the
// installation's settings of the test (in `pastaAmbiente`) and the environment given; `args` follow "--run". A run
// that does not finish in two minutes, or that crashes, answers -1.
inline TnSaidaLinhaComando RodarKalvo(const QString &banco, const QString &pastaAmbiente, const QStringList &args,
                                      const QList<QPair<QString, QString>> &ambiente = {})
{
    QProcess kalvo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("KALVO_PASSWORD"), S("senha-de-teste"));
    env.insert(S("KALVO_CONFIG_DIR"), pastaAmbiente + S("/config"));
    env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
    for (const auto &[nome, valor] : ambiente)
        env.insert(nome, valor);
    kalvo.setProcessEnvironment(env);
    kalvo.start(S(KALVO_BIN_DIR "/Kalvo"),
                QStringList{S("--database"), banco, S("--user"), S("admin"), S("--run")} + args);
    const bool terminou = kalvo.waitForFinished(120000);
    EXPECT_TRUE(terminou) << "the program did not finish: " << args.join(u' ').toStdString();
    TnSaidaLinhaComando r;
    r.rc = terminou && kalvo.exitStatus() == QProcess::NormalExit ? kalvo.exitCode() : -1;
    r.out = QString::fromUtf8(kalvo.readAllStandardOutput());
    r.err = QString::fromUtf8(kalvo.readAllStandardError());
    return r;
}

// "Gerar RPS NFSe" of invoices 1 to `fim` of series A, lot 7, into `pasta`; `parametros` ("alias=value") are typed
// after the lot.
inline QStringList ArgumentosGerarRps(const QString &pasta, const QStringList &parametros = {}, int fim = 2)
{
    QStringList args{S("TKalvoDPGerarArqRPSBase"),
                     S("--param"),
                     S("pCodigoEscrit=1"),
                     S("--param"),
                     S("pSerieNF=A"),
                     S("--param"),
                     S("pNumNotaInicio=1"),
                     S("--param"),
                     S("pNumNotaFinal=%1").arg(fim),
                     S("--param"),
                     S("pLote=7")};
    for (const QString &p : parametros)
        args << S("--param") << p;
    return args << S("--param") << S("pPath=") + pasta;
}

// The cancellation of invoice A 1 with its provider (answers kept in `pastaRetorno`), the question answered "Sim"
// and, for a signed request, the first certificate of the store chosen.
inline QStringList ArgumentosCancelarNfse(const QString &pastaRetorno, bool escolherCertificado = true)
{
    QStringList args{S("TKalvoDPCancelarExcluirNotaFiscal"),
                     S("--param"),
                     S("pCodigoEscrit=1"),
                     S("--param"),
                     S("pSerieNS=A"),
                     S("--param"),
                     S("pOperacao=3"),
                     S("--param"),
                     S("pNumeroNS=1"),
                     S("--param"),
                     S("pDataInicial=01/03/2024"),
                     S("--param"),
                     S("pDataFinal=31/03/2024"),
                     S("--param"),
                     S("pPathRetornoNFSe=") + pastaRetorno,
                     S("--answer"),
                     S("Sim")};
    if (escolherCertificado)
        args << S("--choose") << nCertificados::Listar().first().Descricao();
    return args;
}

class DbNfseAbrasf2Base : public DbGerarNotaBase
{
  protected:
    // The office's NFS-e system when its invoices are made (their RPS complements come with it).
    // `exigirCertificado`: the city's server asks for the client certificate (providers that authenticate by
    // login and password do not).
    explicit DbNfseAbrasf2Base(int sistema, bool exigirCertificado = true)
        : FSistema(sistema), FExigirCertificado(exigirCertificado)
    {
    }
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(FPasta.isValid());
        TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem);
        FServidor = std::make_unique<TnServidorNfseTeste>(FCerts, FExigirCertificado);
        Exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
        Exec("update ESTAB set CODIGOTIPOLOGRAD = 1, INSCRFEDERAL = '11.222.333/0001-81', INSCRMUNIC = '12.345-6', "
             "TIPOINSCR = 2, CODIGOATIVFEDERAL = '6920-6/01' where CODIGOEMPRESA = 1");
        Exec("update MUNICIPIO set CODIGORAIS = 3550308 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
        Exec("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Cidade', ?)",
             {S("URLEnvio=%1\r\nURLConsulta=%2").arg(FServidor->Url(S("/envio")), FServidor->Url(S("/consulta")))});
        Exec("update CFGESCRITORIO set SISTEMANFSE = ?, CODIGOCFGNFSE = 1, NUMEROLOTE = 6, NATUREZAOPERACAO = 1, "
             "OPTANTESIMPLESNACIONAL = '0', INCENTIVADORCULTURAL = '0', ALIQUOTAISSPADRAO = 2.5 "
             "where CODIGOESCRIT = 1",
             {FSistema});
        Exec("update SERVICOESCRIT set CODIGOMUNICIPAL = '1.05' where CODIGOSERVICOESCRIT = 10");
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
             "(100, 1, 1, 1000), (101, 1, 1, 12)");
        Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
             "(100, 1, 7, ' fiscal@padaria.com.br;dono@padaria.com.br')");
        Fixo(100, 10, "1500.00");
        Fixo(101, 10, "800.00");
        const TnResultadoExecucao r = Rodar();
        ASSERT_EQ(Qtd("SERVICONOTA"), 2) << r.Mensagem.toStdString() << Mensagens().join(u'\n').toStdString();
        ASSERT_EQ(Qtd("SERVICONOTACOMPLEM"), 2);
        // The first invoice's ISS is withheld in full.
        Exec("update SERVICONOTA set VALORISS = 37.50, VALORISSRETIDO = 37.50 where NUMERONS = 1");
        FDialogosAnteriores = nSetDialogService(std::make_unique<TnScriptedDialogs>());
        FCert = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
    }
    void TearDown() override
    {
        // A test's own bound on provider calls ends with it.
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());
        FFrente.reset();
        if (FDialogosAnteriores)
            nSetDialogService(std::move(FDialogosAnteriores));
        DbGerarNotaBase::TearDown();
    }

    TnScriptedDialogs &Dialogos() { return static_cast<TnScriptedDialogs &>(nDialogService()); }
    // The office on an NFS-e system, with its configuration lines added to the addresses of the loopback server.
    void Sistema(int sistema, const QString &configuracoes = QString())
    {
        Exec("update CFGESCRITORIO set SISTEMANFSE = ? where CODIGOESCRIT = 1", {sistema});
        QString cfg =
            S("URLEnvio=%1\r\nURLConsulta=%2").arg(FServidor->Url(S("/envio")), FServidor->Url(S("/consulta")));
        if (!configuracoes.isEmpty())
            cfg += S("\r\n") + configuracoes;
        Exec("update CFGNFSE set CONFIGURACOES = ?", {cfg});
    }
    void Responder(const QString &caminho, const QByteArray &corpo, int status = 200)
    {
        FServidor->Responder(caminho, {status, S("text/xml; charset=utf-8"), corpo});
    }
    // "Gerar RPS NFSe" as a person fills it: the office typed and left (the lot is proposed), then the range and
    // any more answers ("alias=value"); the certificate picked from the list. Answers the messages of the run.
    QString Gerar(int inicio = 1, int fim = 2, const QStringList &mais = {})
    {
        FFrente = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
        FFrente->Configurar();
        FFrente->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        FFrente->npqPowerParam().OnParamExit(FFrente->npqPowerParam(), FFrente->Param(S("pCodigoEscrit")));
        FFrente->Param(S("pSerieNF")).SetAsString(S("A"));
        FFrente->Param(S("pNumNotaInicio")).SetAsInteger(inicio);
        FFrente->Param(S("pNumNotaFinal")).SetAsInteger(fim);
        for (const QString &m : mais)
            FFrente->Param(m.section(u'=', 0, 0)).SetAsString(m.section(u'=', 1));
        FFrente->Param(S("pPath")).SetAsString(FPasta.path());
        Dialogos().ResponderLista(0);
        const TnResultadoExecucao r = nExecutarProcesso(*FFrente, {.Interativo = false});
        FCodigoSaida = r.CodigoSaida();
        return r.Mensagem + FFrente->GetMsgTreeLista()->Texto();
    }
    int FCodigoSaida = 0; // of the last Gerar, as the command line would exit
    // "Consultar Lote de RPS" of one lot (or a list such as "7-9"), the certificate picked from the list unless the
    // office has its own.
    QString Consultar(const QString &lotes, bool escolherCertificado = true)
    {
        auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
        c->Configurar();
        c->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        c->Param(S("pNumeroLoteRPS")).SetAsString(lotes);
        c->Param(S("pPastaDestino")).SetAsString(FPasta.path());
        if (escolherCertificado)
            Dialogos().ResponderLista(0);
        const TnResultadoExecucao r = nExecutarProcesso(*c, {.Interativo = false});
        return r.Mensagem + c->GetMsgTreeLista()->Texto();
    }
    // An accepted lot as the generators record it, for consultations run on their own.
    static void LoteAceito(int lote, const char *protocolo, int inicio = 1, int fim = 2)
    {
        Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, STATUS, DATAEMISSAO, "
             "SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) values (1, ?, ?, '2', '2024-03-15', 'A', ?, ?)",
             {lote, S(protocolo), inicio, fim});
    }
    static QVariant Valor(const char *tabela, const char *campo, const char *cond)
    {
        return nDMSQLDataSet::PegarValorCampo(S(tabela), S(campo), S(cond));
    }
    QList<TnRequisicaoTeste> Requisicoes() const { return FServidor->Requisicoes(); }
    // The text of the first element `elemento` of a request's body (a parameter of a SOAP call).
    QString Parametro(int requisicao, const char *elemento) const
    {
        const auto doc = TnXMLDocument::Carregar(Requisicoes().at(requisicao).Corpo);
        return nXml::PegarNodePorNome(doc->Raiz(), S(elemento)).Texto();
    }
    // Checks the signature `indice` of a document whose signed elements `elemento` (in namespace `ns`) carry the
    // identifier attribute `atributo`.
    void Assinada(const QString &xml, const char *elemento, int indice, const QString &ns = QString(),
                  const char *atributo = "Id") const
    {
        const TnVerificacaoXmlsec1 v = VerificarComXmlsec1(xml, S(elemento), FCerts.CaPem, indice, ns, S(atributo));
        EXPECT_TRUE(v.Ok) << elemento << " " << indice << ": " << v.Saida.toStdString();
    }

    // The program's command line on the test's own database, with the installation's settings of this test.
    TnSaidaLinhaComando RodarPrograma(const QStringList &args,
                                      const QList<QPair<QString, QString>> &ambiente = {}) const
    {
        return RodarKalvo(TestParams().file, FAmbiente.Pasta(), args, ambiente);
    }
    // "Gerar RPS NFSe" of invoices 1 to `fim`, lot 7, run by the program's command line with the environment given.
    TnSaidaLinhaComando GerarPelaLinhaComando(const QList<QPair<QString, QString>> &ambiente = {},
                                              const QStringList &parametros = {}, int fim = 2) const
    {
        return RodarPrograma(ArgumentosGerarRps(FPasta.path(), parametros, fim), ambiente);
    }
    // The cancellation of invoice A 1 by the program's command line.
    TnSaidaLinhaComando CancelarPelaLinhaComando(bool escolherCertificado = true) const
    {
        return RodarPrograma(ArgumentosCancelarNfse(FAmbiente.Pasta(), escolherCertificado));
    }

    int FSistema;
    bool FExigirCertificado;
    TnAmbienteNfseTeste FAmbiente;
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    std::unique_ptr<TnServidorNfseTeste> FServidor;
    QTemporaryDir FPasta;
    QString FCert;
    std::unique_ptr<TnDMPowerParam> FFrente;
    std::unique_ptr<TnDialogService> FDialogosAnteriores;
};
} // namespace KalvoAbrasf2Teste
