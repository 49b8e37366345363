// The providers of NFS-e system 36.
#include "billing/nfse/providers/KalvoNfseADM.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf201.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/xml/XmlConversores.h"

using namespace NTrocaSoap;

namespace
{
// The ABRASF web-service namespace.
const char *kNsServico = "http://www.abrasf.org.br";
const char *kNsWsse = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const char *kNsWsu = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const char *kPasswordText =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText";

// The UsernameToken travels in clear text inside the envelope: only over TLS.
QString UrlSegura(const TCfgNfse *cfg)
{
    const QString url = cfg ? cfg->ExtrairURLDaCfgNfse(L("Url")) : QString();
    if (!url.isEmpty() && !url.startsWith(L("https://"), Qt::CaseInsensitive))
        throw EnException(L("O endereço \"Url\" do sistema de NFS-e deve usar HTTPS: o usuário e a senha do serviço "
                            "seguem na mensagem."));
    return url;
}

QString Seguranca(const TCfgNfse *cfg, const QString &prefixo, const QString &idToken = QString())
{
    const QString cpf = Configuracao(cfg, L("CPF"));
    return L("<wsse:Security %1:mustUnderstand=\"1\" xmlns:wsse=\"%2\" xmlns:wsu=\"%3\"><wsse:UsernameToken%4>"
             "<wsse:Username>%5</wsse:Username><wsse:Password Type=\"%6\">%7</wsse:Password></wsse:UsernameToken>"
             "</wsse:Security>")
        .arg(prefixo, L(kNsWsse), L(kNsWsu), idToken.isEmpty() ? QString() : L(" wsu:Id=\"%1\"").arg(idToken),
             cpf.toHtmlEscaped(), L(kPasswordText), cfg->Senha.toHtmlEscaped());
}

QString Cabecalho()
{
    return L("<cabecalho xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" xmlns=\"%3\" versao=\"2.01\"><versaoDados>2.01"
             "</versaoDados></cabecalho>")
        .arg(L(NsXsi), L(NsXsd), L(NsAbrasf));
}

TnChamada ChamadaAdm(const TCfgNfse *cfg, const QString &envelope, const QString &operacao, const QString &pasta,
                     const QString &nomeLog)
{
    UrlSegura(cfg);
    TnChamada c = Chamada(cfg, L("Url"), false, envelope, L(kNsServico) + L("/Infse/") + operacao, pasta, nomeLog);
    c.FaultComoResposta = true; // the fault is read here, with its hint at the configuration
    return c;
}

// The service's own XML: the text of "outputXML".
std::unique_ptr<TnXMLDocument> Saida(const QString &resposta)
{
    const QString t = TnXmlUtils::GetTextTag(resposta, L("outputXML")).trimmed();
    if (t.isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não traz o resultado esperado (outputXML)."));
    return TnXMLDocument::CarregarTexto(nXml::RemoverDeclaracao(t));
}
} // namespace

QStringList TnNfseADMUtils::GetErrorsFault(const QString &xml)
{
    // A fault is a Fault element of the envelope, not a text that merely mentions one.
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(xml);
    } catch (const EnException &) {
        return {};
    }
    const TnXmlNode fault = nXml::PegarNodePorNome(doc->Raiz(), L("Fault"));
    if (fault.IsNull() || (fault.NamespaceURI() != L(NsSoap11) && fault.NamespaceURI() != L(NsSoap12)))
        return {};
    if (fault.Texto().toLower().contains(L("autenticação inválida")))
        return {L("Autenticação inválida. O CPF ou a senha do usuário estão incorretos. Verifique a configuração "
                  "\"CPF\" e o campo \"Senha Web Service\" no menu \"Cadastros \\ NFSe \\ Configuração de Sistema "
                  "NFSe\"")};
    QString texto = nXml::ValueTagOrEmpty(fault, L("faultstring")).trimmed();
    if (texto.isEmpty())
        texto = nXml::ValueTagOrEmpty(fault, L("Text")).trimmed(); // SOAP 1.2: Reason/Text
    return {texto.isEmpty() ? L("Erro desconhecido") : texto};
}

TnGeradorLoteResponse TnGeradorLoteADM::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    auto doc = GeradorXmlDocPadraoAbrasf201().GerarLote(req);
    QString t = NValorAbrasf::TextoSemVazios(*doc);
    t = TrocarPrimeira(
        t, L("<EnviarLoteRpsEnvio"),
        L("<EnviarLoteRpsEnvio xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" xmlns=\"%3\"").arg(L(NsXsi), L(NsXsd), L(NsAbrasf)));
    t = TrocarPrimeira(t, L("<LoteRps "), L("<LoteRps versao=\"2.01\" "));
    t = TrocarPrimeira(t, L("<EnviarLoteRpsEnvio"), L("<EnviarLoteRpsSincronoEnvio"));
    t = TrocarPrimeira(t, L("</EnviarLoteRpsEnvio"), L("</EnviarLoteRpsSincronoEnvio"));
    resp.LoteGerado = t;
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteADM::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const QString envelope =
        L("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" xmlns:xsd=\"%2\" xmlns:xsi=\"%3\">"
          "<SOAP-ENV:Header>%4</SOAP-ENV:Header><SOAP-ENV:Body><RecepcionarLoteRpsSincronoRequest xmlns=\"%5\">"
          "<nfseCabecMsg xmlns=\"\">%6</nfseCabecMsg><nfseDadosMsg xmlns=\"\">%7</nfseDadosMsg>"
          "</RecepcionarLoteRpsSincronoRequest></SOAP-ENV:Body></SOAP-ENV:Envelope>")
            .arg(L(NsSoap11), L(NsXsd), L(NsXsi), Seguranca(req.CfgNfse, L("SOAP-ENV")), L(kNsServico),
                 EscaparMarcacao(Cabecalho()), CData(nXml::RemoverDeclaracao(req.Lote)));
    resp.Conteudo = Enviar(ChamadaAdm(req.CfgNfse, envelope, L("RecepcionarLoteRpsSincrono"), req.PastaLog,
                                      L("Enviar_lote_%1").arg(req.NumeroLote)));
    resp.CertificadoUtilizado = req.Certificado;
    resp.Erros = TnNfseADMUtils::GetErrorsFault(resp.Conteudo);
    if (!resp.Erros.isEmpty())
        return resp;
    const auto doc = Saida(resp.Conteudo);
    resp.Erros = Mensagens(doc->Raiz());
    resp.NfseGeradas = LerNfse(doc->Raiz());
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseADM::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    // The request is identified by the office's own CNPJ.
    const QString cnpj = Nutil::LimparStrToInteger(req.CnpjEscrit);
    const QString pedido =
        L("<CancelarNfseEnvio xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" xmlns=\"%3\"><Pedido><InfPedidoCancelamento "
          "Id=\"Cancelamento_%4\"><IdentificacaoNfse><Numero>%5</Numero><CpfCnpj><Cnpj>%6</Cnpj></CpfCnpj>"
          "<InscricaoMunicipal>%7</InscricaoMunicipal><CodigoMunicipio>%8</CodigoMunicipio></IdentificacaoNfse>"
          "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>")
            .arg(L(NsXsi), L(NsXsd), L(NsAbrasf), cnpj.toHtmlEscaped(), req.NfseResumo.NfseNumero.toHtmlEscaped(),
                 req.CnpjEscrit.toHtmlEscaped(), req.InscrMunicipalEscrit.toHtmlEscaped(),
                 req.CodigoMunicipioEscrit.toHtmlEscaped());
    const QString envelope =
        L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:nfse=\"%2\"><soapenv:Header>%3</soapenv:Header>"
          "<soapenv:Body><nfse:CancelarNfseRequest><nfseCabecMsg>%4</nfseCabecMsg><nfseDadosMsg>%5</nfseDadosMsg>"
          "</nfse:CancelarNfseRequest></soapenv:Body></soapenv:Envelope>")
            .arg(L(NsSoap11), L(kNsServico), Seguranca(req.CfgNfse, L("soapenv"), L("UsernameToken-18")),
                 CData(Cabecalho()), CData(pedido));
    resp.Conteudo = Enviar(ChamadaAdm(req.CfgNfse, envelope, L("CancelarNfse"), req.PastaLogs,
                                      L("Cancelar_Nfse_%1").arg(req.NfseResumo.NfseNumero)));
    resp.Erros = TnNfseADMUtils::GetErrorsFault(resp.Conteudo);
    if (!resp.Erros.isEmpty()) {
        resp.Sucesso = false;
        return resp;
    }
    const auto doc = Saida(resp.Conteudo);
    resp.Sucesso = !Texto(doc->Raiz(), L("Numero")).trimmed().isEmpty();
    if (resp.Sucesso) {
        const QString data = Texto(doc->Raiz(), L("DataHora")).trimmed();
        resp.DataCancelamento = data.isEmpty() ? Nutil::Now() : TnXmlConversores::DateAbrasf(data);
    }
    resp.Erros = Mensagens(doc->Raiz());
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteADM> kGerador(L("TnGeradorLoteADM"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteADM> kTransmissor(L("TnTransmitidorLoteADM"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseADM> kCancelador(L("TnCanceladorNfseADM"));
} // namespace
