// The providers of NFS-e system 122.
#include "billing/nfse/providers/KalvoNfseAracajuSEv2.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf201.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

using namespace NTrocaSoap;

namespace
{
// The ABRASF 2 service namespace: ABRASF's host alone.
const char *kNsServico = "http://www.abrasf.org.br";
} // namespace

TnGeradorLoteResponse TnGeradorLoteAracajuSE2::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    auto doc = GeradorXmlDocPadraoAbrasf201().GerarLote(req);
    QString t = NValorAbrasf::TextoSemVazios(*doc);
    t = TrocarPrimeira(
        t, L("<EnviarLoteRpsEnvio>"),
        L("<GerarNfseEnvio xmlns:xsd=\"%1\" xmlns:xsi=\"%2\" xmlns=\"%3\">").arg(L(NsXsd), L(NsXsi), L(NsAbrasf)));
    t = TrocarPrimeira(t, L("</EnviarLoteRpsEnvio>"), L("</GerarNfseEnvio>"));
    // The declaration with the new start tag, then the RPS of the lot: the lot's header and wrappers go.
    const QString inicio = Nutil::RecortarEntre(t, L("<?xml "), L("xsd\">"));
    const QString rps = Nutil::RecortarEntre(t, L("<Rps>"), L("</ListaRps>"));
    resp.LoteGerado = TrocarPrimeira(inicio + rps, L("</ListaRps>"), L("</GerarNfseEnvio>"));
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteAracajuSE2::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const QString cert = Certificado(req.Certificado);
    const QString assinado = Assinar(req.Lote, L("XPath:(//*[local-name()=\"InfDeclaracaoPrestacaoServico\"])[1]"),
                                     L("XPath:(//*[local-name()=\"Rps\"])[1]"), cert, L("TransformEnvelopedSignature"));
    TnChamada c;
    c.Cfg = req.CfgNfse;
    c.ChaveUrl = L("URLEnvio");
    c.UrlObrigatoria = true;
    c.Envelope = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"%1\" xmlns:nfse=\"%2\">"
                   "<soap:Body><nfse:GerarNfseRequest><nfseCabecMsg>%3</nfseCabecMsg><nfseDadosMsg>%4</nfseDadosMsg>"
                   "</nfse:GerarNfseRequest></soap:Body></soap:Envelope>")
                     .arg(L(NsSoap12), L(kNsServico), CabecalhoEscapado(L("2.02"), L(NsAbrasf), true), CData(assinado));
    c.SoapAction = L(kNsServico) + L("/GerarNfse");
    c.PastaLog = req.PastaLog;
    c.NomeLog = L("Enviar_lote_%1").arg(req.NumeroLote);
    c.Certificado = cert;
    c.Soap12 = true;
    const QString resposta = Enviar(c);
    resp.CertificadoUtilizado = cert;
    // The answer carries GerarNfseResposta as markup or as escaped text; read through the envelope when it is XML
    // (its texts come out unescaped, quotes included), else unescape "<" and ">" by hand.
    QString texto;
    try {
        const auto envelope = TnXMLDocument::CarregarTexto(resposta);
        const TnXmlNode n = nXml::PegarNodePorNome(envelope->Raiz(), L("GerarNfseResposta"));
        texto = n.IsNull() ? envelope->Raiz().Texto() : n.OuterXml();
    } catch (const EnException &) {
        texto = resposta;
        texto.replace(L("&lt;"), L("<"));
        texto.replace(L("&gt;"), L(">"));
    }
    texto.remove(L("\r\n"));
    resp.Conteudo = Nutil::RecortarEntre(texto, L("<GerarNfseResposta"), L("GerarNfseResposta>"));
    if (resp.Conteudo.isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não traz o resultado da emissão (GerarNfseResposta)."));
    const auto doc = TnXMLDocument::CarregarTexto(resp.Conteudo);
    resp.Erros = Mensagens(doc->Raiz());
    resp.NfseGeradas = LerNfse(doc->Raiz());
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteAracajuSE2> kGerador(L("TnGeradorLoteAracajuSE2"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteAracajuSE2>
    kTransmissor(L("TnTransmitidorLoteAracajuSE2"));
} // namespace
