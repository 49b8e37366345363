// The providers of NFS-e system 136 and the lot consultation of systems 136 and 47.
#include "billing/nfse/providers/KalvoNfseIntersol.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Soap.h"
#include "framework/xml/AssinaturaXml.h"

using namespace NTrocaSoap;

namespace
{
// The ABRASF 1.0 namespace of the service.
const char *kNsAbrasf10 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

QString Host(const TCfgNfse *cfg)
{
    QString h = Configuracao(cfg, L("HostNamespaces")).trimmed();
    while (h.endsWith(u'/'))
        h.chop(1);
    return h;
}

// The declarations of a vendor root element whose schema file is `xsd`: "ds", "p", "p1", "xsi" and schemaLocation.
QString Declaracoes(const TCfgNfse *cfg, const QString &xsd, const QString &separador = L(" "))
{
    const QString h = Host(cfg).toHtmlEscaped();
    const QString uri = h + L("/") + xsd;
    return L("xmlns:ds=\"%1\" xmlns:p=\"%2\"%5xmlns:p1=\"%3/tipos_v1.xsd\" xmlns:xsi=\"%4\"%5xsi:schemaLocation=\"%2 "
             "%6 \"")
        .arg(L(nAssinaturaXml::kNsDsig), uri, h, L(NsXsi), separador, xsd);
}

QString Cabecalho(const TCfgNfse *cfg, const QString &separador = L(" "))
{
    return L("<p:cabecalho versao=\"1\" %1><versaoDados>1</versaoDados></p:cabecalho>")
        .arg(Declaracoes(cfg, L("cabecalho_v1.xsd"), separador));
}

// The municipal registration the city accepts: its test one in homologation.
QString Inscricao(const TCfgNfse *cfg, const QString &doEscritorio)
{
    return cfg && cfg->Homologacao() ? L("555") : doEscritorio;
}

// The service takes no SOAP action; its addresses are not required keys.
TnChamada ChamadaSemAcao(const TCfgNfse *cfg, const QString &chave, const QString &envelope, const QString &pasta,
                         const QString &nomeLog)
{
    return Chamada(cfg, chave, false, envelope, QString(), pasta, nomeLog);
}

// The document the service answers in "return".
std::unique_ptr<TnXMLDocument> Retorno(const QString &resposta, QString &conteudo)
{
    conteudo = TnSoapUtils::Desenvelopar(resposta, L("return"));
    if (conteudo.trimmed().isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não traz o retorno esperado (return)."));
    return TnXMLDocument::CarregarTexto(nXml::RemoverDeclaracao(conteudo.trimmed()));
}
} // namespace

TnGeradorLoteResponse TnGeradorLoteIntersol::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    auto doc = GeradorXmlDocPadraoAbrasf().GerarLote(req);
    QString t = NValorAbrasf::TextoSemVazios(*doc);
    t = TrocarPrimeira(t, L("<EnviarLoteRpsEnvio>"),
                       L("<EnviarLoteRpsEnvio %1>").arg(Declaracoes(req.CfgNfse, L("enviar_lote_rps_envio_v1.xsd"))));
    // Every element takes the types' prefix but the root and the lot; texts are escaped, so only markup changes.
    t.replace(u'<', L("<p1:"));
    t.replace(L("<p1:?"), L("<?"));
    t.replace(L("<p1:/"), L("</p1:"));
    t.replace(L("<p1:EnviarLoteRpsEnvio"), L("<p:EnviarLoteRpsEnvio"));
    t.replace(L("<p1:LoteRps"), L("<p:LoteRps"));
    t.replace(L("</p1:LoteRps>"), L("</p:LoteRps>"));
    t.replace(L("</p1:EnviarLoteRpsEnvio>"), L("</p:EnviarLoteRpsEnvio>"));
    resp.LoteGerado = t;
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteIntersol::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const QString envelope =
        L("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" xmlns:xsd=\"%2\" xmlns:xsi=\"%3\">"
          "<SOAP-ENV:Body><RecepcionarLoteRps xmlns=\"%4\"><header xmlns=\"\">%5</header><parameters xmlns=\"\">%6"
          "</parameters></RecepcionarLoteRps></SOAP-ENV:Body></SOAP-ENV:Envelope>")
            .arg(L(NsSoap11), L(NsXsd), L(NsXsi), L(kNsAbrasf10), CData(Cabecalho(req.CfgNfse)), CData(req.Lote));
    const QString resposta = Enviar(
        ChamadaSemAcao(req.CfgNfse, L("UrlEnvio"), envelope, req.PastaLog, L("Enviar_lote_%1").arg(req.NumeroLote)));
    const auto doc = Retorno(resposta, resp.Conteudo);
    resp.Erros = Mensagens(doc->Raiz());
    resp.Protocolo = Texto(doc->Raiz(), L("Protocolo")).trimmed();
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfseConam::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    const TCfgNfse *cfg = req.CfgNfse;
    const QString consulta = TnXmlUtils::LimparXmlNodeVazioText(
        L("<p:ConsultarLoteRpsEnvio Id=\"\" %1><p:Prestador><p1:Cnpj>%2</p1:Cnpj><p1:InscricaoMunicipal>%3"
          "</p1:InscricaoMunicipal></p:Prestador><p:Protocolo>%4</p:Protocolo></p:ConsultarLoteRpsEnvio>")
            .arg(Declaracoes(cfg, L("consultar_lote_rps_envio_v1.xsd")), req.CnpjEscrit.toHtmlEscaped(),
                 Inscricao(cfg, req.InscrMunicEscrit).toHtmlEscaped(), req.Protocolo.toHtmlEscaped()));
    const QString envelope =
        L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:nfse=\"%2\"><soapenv:Header/><soapenv:Body>"
          "<nfse:ConsultarLoteRps><!--Optional:--><header>%3</header><!--Optional:--><parameters>%4</parameters>"
          "</nfse:ConsultarLoteRps></soapenv:Body></soapenv:Envelope>")
            .arg(L(NsSoap11), L(kNsAbrasf10), CData(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + Cabecalho(cfg)),
                 CData(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + consulta));
    const QString resposta = Enviar(
        ChamadaSemAcao(cfg, L("UrlEnvio"), envelope, req.PastaLogs, L("Consultar_lote_%1").arg(req.NumeroLoteRPS)));
    const auto doc = Retorno(resposta, resp.XML);
    resp.Erros = Mensagens(doc->Raiz());
    resp.NfseGeradas = LerNfse(doc->Raiz());
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseIntersol::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const TCfgNfse *cfg = req.CfgNfse;
    const QString pedido =
        L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:CancelarNfseEnvio %1><Pedido><p1:InfPedidoCancelamento "
          "Id=\"\"><p1:IdentificacaoNfse><p1:Numero>%2</p1:Numero><p1:Cnpj>%3</p1:Cnpj><p1:InscricaoMunicipal>%4"
          "</p1:InscricaoMunicipal><p1:CodigoMunicipio>%5</p1:CodigoMunicipio></p1:IdentificacaoNfse>"
          "<p1:CodigoCancelamento>E12</p1:CodigoCancelamento></p1:InfPedidoCancelamento></Pedido>"
          "</p:CancelarNfseEnvio>")
            .arg(Declaracoes(cfg, L("cancelar_nfse_envio_v1.xsd")), req.NfseResumo.NfseNumero.toHtmlEscaped(),
                 req.CnpjEscrit.toHtmlEscaped(), Inscricao(cfg, req.InscrMunicipalEscrit).toHtmlEscaped(),
                 req.CodigoMunicipioNota.toHtmlEscaped());
    const QString envelope =
        L("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" xmlns:xsd=\"%2\" xmlns:xsi=\"%3\">"
          "\t<SOAP-ENV:Body>\t\t<CancelarNfse xmlns=\"%4\">\t\t\t<header xmlns=\"\">%5</header>\t\t\t<parameters "
          "xmlns=\"\">%6</parameters>\t\t</CancelarNfse>\t</SOAP-ENV:Body></SOAP-ENV:Envelope>")
            .arg(L(NsSoap11), L(NsXsd), L(NsXsi), L(kNsAbrasf10),
                 EscaparMarcacao(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + Cabecalho(cfg, L("  "))),
                 CData(pedido));
    resp.Conteudo = Enviar(ChamadaSemAcao(cfg, L("UrlCancelamento"), envelope, req.PastaLogs,
                                          L("Cancelar_nfse_%1").arg(req.NfseResumo.NfseNumero)));
    QString conteudo;
    const auto doc = Retorno(resp.Conteudo, conteudo);
    resp.Sucesso = Texto(doc->Raiz(), L("Sucesso")).trimmed() == L("true");
    if (resp.Sucesso)
        resp.DataCancelamento = Nutil::Now();
    resp.Erros = Mensagens(doc->Raiz());
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteIntersol> kGerador(L("TnGeradorLoteIntersol"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteIntersol>
    kTransmissor(L("TnTransmitidorLoteIntersol"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfseConam> kConsultor(L("TnConsultadorNfseConam"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseIntersol> kCancelador(L("TnCanceladorNfseIntersol"));
} // namespace
