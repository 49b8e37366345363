// The providers of NFS-e system 76.
#include "billing/nfse/providers/KalvoNfseAbase.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf201.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlConversores.h"

using namespace NTrocaSoap;

namespace
{
QString Host(const TCfgNfse *cfg)
{
    QString h = Configuracao(cfg, L("HostNamespaces")).trimmed();
    while (h.endsWith(u'/'))
        h.chop(1);
    return h;
}
QString NsSchema(const TCfgNfse *cfg)
{
    return Host(cfg) + L("/nfse.xsd");
}
QString NsServico(const TCfgNfse *cfg)
{
    return Host(cfg) + L("/NFSeWS");
}

// The envelope of every call: the operation in the service namespace with the ABRASF 2.01 header and the data.
QString Envelope(const TCfgNfse *cfg, const QString &operacao, const QString &dados)
{
    return L("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" xmlns:xsd=\"%2\" xmlns:xsi=\"%3\">"
             "<SOAP-ENV:Body><%4 xmlns=\"%5\"><nfseCabecMsg>%6</nfseCabecMsg><nfseDadosMsg>%7</nfseDadosMsg></%4>"
             "</SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(L(NsSoap11), L(NsXsd), L(NsXsi), operacao, NsServico(cfg).toHtmlEscaped(),
             CabecalhoEscapado(L("2.01"), L(NsAbrasf)), CData(dados));
}

TnChamada ChamadaAbase(const TCfgNfse *cfg, const QString &operacao, const QString &dados, const QString &pasta,
                       const QString &nomeLog, bool urlObrigatoria = true)
{
    return Chamada(cfg, L("Url"), urlObrigatoria, Envelope(cfg, operacao, dados), NsServico(cfg) + L("/") + operacao,
                   pasta, nomeLog);
}

// A query document as text, with the declaration; its values escaped by the document.
QString ComDeclaracao(const TnXMLDocument &doc)
{
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + doc.Xml();
}

QString SiteLogin(const TCfgNfse *cfg)
{
    QString site = cfg->ExtrairURLDaCfgNfse(cfg->Homologacao() ? L("UrlSiteHomologacao") : L("UrlSite"));
    if (site.isEmpty())
        site = Host(cfg);
    while (site.endsWith(u'/'))
        site.chop(1);
    return site + L("/Login");
}
} // namespace

TnGeradorLoteResponse TnGeradorLoteAbase::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    const QString ns = NsSchema(req.CfgNfse);
    auto doc = GeradorXmlDocPadraoAbrasf201().GerarLote(req);
    QString lote = NValorAbrasf::TextoSemVazios(*doc);
    lote = TrocarPrimeira(lote, L("<EnviarLoteRpsEnvio>"),
                          L("<EnviarLoteRpsEnvio xmlns=\"%1\" xmlns:xsi=\"%2\">").arg(ns.toHtmlEscaped(), L(NsXsi)));
    lote = TrocarPrimeira(lote, L("<LoteRps "), L("<LoteRps versao=\"2.01\" "));
    resp.LoteGerado = lote;
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteAbase::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const QString cert = Certificado(req.Certificado);
    QString lote = req.Lote;
    for (int i = 1; i <= req.QtdeRPSGerados; ++i)
        lote = Assinar(lote, L("XPath:(//*[local-name()=\"InfDeclaracaoPrestacaoServico\"])[%1]").arg(i),
                       L("XPath:(//*[local-name()=\"ListaRps\"]/*[local-name()=\"Rps\"])[%1]").arg(i), cert);
    lote = Assinar(lote, L("LoteRps"), L("XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]"), cert);

    TnChamada c =
        ChamadaAbase(req.CfgNfse, L("RecepcionarLoteRps"), lote, req.PastaLog, L("Enviar_lote_%1").arg(req.NumeroLote));
    c.Certificado = cert;
    resp.Conteudo = Enviar(c);
    resp.CertificadoUtilizado = cert;
    const auto doc = CarregarResposta(resp.Conteudo, L("RecepcionarLoteRpsResult"));
    resp.Erros = Mensagens(doc->Raiz());
    // The service lists the RPS that had already become NFS-e.
    for (const TnXmlNode &n : TnXmlUtils::SelectNodes(doc->Raiz(), TnXmlUtils::X({L("Nfse")})))
        resp.Erros << L("RPS já enviado (nº %1, série %2)")
                          .arg(TnXmlUtils::GetText(n, TnXmlUtils::X({L("IdentificacaoRps"), L("Numero")})).trimmed(),
                               Texto(n, L("Serie")).trimmed());
    resp.Protocolo = Texto(doc->Raiz(), L("Protocolo")).trimmed();
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfseAbase::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    const TCfgNfse *cfg = req.CfgNfse;
    const QString ns = NsSchema(cfg);

    TnXMLDocument consulta;
    TnXmlNode raiz = consulta.CriarRaiz(L("ConsultarLoteRpsEnvio"), ns);
    TnXmlNode prestador = raiz.Filho(L("Prestador"));
    prestador.Filho(L("CpfCnpj")).Filho(L("Cnpj")).SetTexto(req.CnpjEscrit);
    prestador.Filho(L("InscricaoMunicipal")).SetTexto(req.InscrMunicEscrit);
    raiz.Filho(L("Protocolo")).SetTexto(req.Protocolo);
    TnXmlUtils::LimparXmlNodeVazio(raiz);

    resp.XML = Enviar(ChamadaAbase(cfg, L("ConsultaLoteRps"), ComDeclaracao(consulta), req.PastaLogs,
                                   L("Consultar_lote_%1").arg(req.NumeroLoteRPS)));
    const auto doc = CarregarResposta(resp.XML, L("ConsultaLoteRpsResult"));
    resp.Erros = Mensagens(doc->Raiz());
    const QString situacao = Texto(doc->Raiz(), L("Situacao")).trimmed();
    if (situacao.isEmpty()) {
        if (resp.Erros.isEmpty())
            resp.AddErro(L("Erro Desconhecido"));
        return resp;
    }
    if (situacao == L("1") || situacao == L("2")) {
        resp.AddErro(TnUtilNFSE::GetDescricaoSituacaoLote(situacao));
        return resp;
    }
    if (situacao == L("3")) {
        if (resp.Erros.isEmpty())
            resp.AddErro(L("Para verificar os erros de processamento, por favor efetue o login no site %1 e acesse o "
                           "menu Nota Fiscal / Lotes de RPS")
                             .arg(SiteLogin(cfg)));
        return resp;
    }
    // Processed: the NFS-e of each RPS of the lot. The messages and answers of every RPS are kept.
    resp.XML.clear();
    resp.Erros.clear();
    for (int n = req.NumeroNSInicio; n <= req.NumeroNSFim; ++n) {
        TnXMLDocument rps;
        TnXmlNode r = rps.CriarRaiz(L("ConsultarNfseRpsEnvio"), ns);
        TnXmlNode id = r.Filho(L("IdentificacaoRps"));
        id.Filho(L("Numero")).SetTexto(QString::number(n));
        id.Filho(L("Serie")).SetTexto(req.SerieRPSOriginal);
        id.Filho(L("Tipo")).SetTexto(L("1"));
        TnXmlNode p = r.Filho(L("Prestador"));
        p.Filho(L("CpfCnpj")).Filho(L("Cnpj")).SetTexto(req.CnpjEscrit);
        p.Filho(L("InscricaoMunicipal")).SetTexto(req.InscrMunicEscrit);
        TnXmlUtils::LimparXmlNodeVazio(r);
        const QString resposta = Enviar(
            ChamadaAbase(cfg, L("ConsultaNfseRps"), ComDeclaracao(rps), req.PastaLogs, L("Consultar_rps_%1").arg(n)));
        const QString conteudo = TnSoapUtils::Desenvelopar(resposta, L("ConsultaNfseRpsResult"));
        if (conteudo.trimmed().isEmpty())
            throw EnException(
                L("A consulta do RPS nº %1 não trouxe o resultado esperado (ConsultaNfseRpsResult).").arg(n));
        const auto d = TnXMLDocument::CarregarTexto(nXml::RemoverDeclaracao(conteudo.trimmed()));
        resp.Erros << Mensagens(d->Raiz());
        resp.XML += conteudo + L("\r\n\r\n");
        resp.NfseGeradas << LerNfse(d->Raiz());
    }
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseAbase::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const TCfgNfse *cfg = req.CfgNfse;
    const QString cert = Certificado(req.Certificado);
    const QString assinado = Assinar(PedidoCancelamentoAbrasf2(NsSchema(cfg), req), L("InfPedidoCancelamento"),
                                     L("XPath://*[local-name()=\"Pedido\"]"), cert);
    resp.Conteudo = Enviar(ChamadaAbase(cfg, L("CancelaNfse"), assinado, req.PastaLogs,
                                        L("Cancelar_nfse_%1").arg(req.NfseResumo.NfseNumero), false));
    resp.CertificadoUtilizado = cert;
    const auto doc = CarregarResposta(resp.Conteudo, L("CancelaNfseResult"));
    resp.Sucesso = !Texto(doc->Raiz(), L("Numero")).trimmed().isEmpty();
    if (resp.Sucesso) {
        const QDateTime d = TnXmlConversores::DateAbrasf(Texto(doc->Raiz(), L("DataHoraCancelamento")));
        resp.DataCancelamento = d.isValid() ? d : Nutil::Now();
    }
    resp.Erros = Mensagens(doc->Raiz());
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteAbase> kGerador(L("TnGeradorLoteAbase"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteAbase> kTransmissor(L("TnTransmitidorLoteAbase"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfseAbase> kConsultor(L("TnConsultadorNfseAbase"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseAbase> kCancelador(L("TnCanceladorNfseAbase"));
} // namespace
