// The providers of NFS-e system 153.
#include "billing/nfse/providers/KalvoNfseTinus.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Soap.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/AssinaturaXml.h"

using namespace NTrocaSoap;

namespace
{

// Reads one of two configuration keys, chosen by producao, and returns it without surrounding
// spaces or trailing slashes. The result serves both as XML namespace and as the prefix of the
// action strings.
QString Base(const TCfgNfse *cfg, bool producao)
{
    QString b = Configuracao(cfg, producao ? L("NamespaceProducao") : L("NamespaceHomologacao")).trimmed();
    // Callers append paths that begin with "/", so a configured value ending in "//" would
    // otherwise give three slashes in a row. An empty value ends the loop at once and is returned
    // empty.
    while (b.endsWith(u'/'))
        b.chop(1);
    return b;
}
// The base of the configured environment.
QString Base(const TCfgNfse *cfg)
{
    // A null configuration selects the production key; the sandbox one is read only when
    // Homologacao() is true.
    return Base(cfg, !cfg || !cfg->Homologacao());
}

// Signs the RPS one after another, each pass working on the text returned by the previous one.
// XPath positions start at 1, so with quantidade = 2 the passes address InfRps [1] and [2], each
// paired with the Rps of the same position in ListaRps. A quantity of zero returns the XML
// unchanged.
QString AssinarRps(QString xml, int quantidade, const QString &cert)
{
    for (int i = 1; i <= quantidade; ++i)
        xml = Assinar(xml, L("XPath:(//*[local-name()=\"InfRps\"])[%1]").arg(i),
                      L("XPath:(//*[local-name()=\"ListaRps\"]/*[local-name()=\"Rps\"])[%1]").arg(i), cert);
    return xml;
}

// The service's document: the content of the answer's Body.
QString Corpo(const QString &resposta)
{
    // An empty Body becomes an exception here, so callers never hand empty text to the XML parser.
    const QString c = TnSoapUtils::Desenvelopar(resposta, L("Body")).trimmed();
    if (c.isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não traz conteúdo (Body)."));
    return c;
}
} // namespace

// Has two results, chosen by SomenteGeracao. When false, the lot is returned unsigned, because the
// transmitter signs it inside the envelope. When true, the lot gets its namespace and is signed
// here, provided a certificate can be obtained.
TnGeradorLoteResponse TnGeradorLoteTinus::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    resp.Init();
    auto doc = GeradorXmlDocPadraoAbrasf().GerarLote(req);
    // The service's own forms: the base is kept even when zero, the rate is a fraction with four decimals.
    TnClientDataSet &ds = *req.CdsRps;
    // The dataset and the InfRps nodes are walked in step, so the generated order must match the
    // record order: the rate is read from the field while the cursor stands on the matching
    // record.
    ds.First();
    for (TnXmlNode inf : nXml::PegarNodesPorNome(doc->Raiz(), L("InfRps"))) {
        if (ds.Eof())
            break;
        TnXmlNode valores = nXml::PegarNodePorNome(inf, L("Valores"));
        TnXmlNode base = valores.PrimeiroFilho(L("BaseCalculo"));
        base.SetTexto(L("{exc}") + base.Texto() + L("{/exc}"));
        TnField *aliquota = req.MapperRps->ServicoAliquota;
        // A missing or null rate counts as zero. A rate of 2.5 becomes 2.5 / 100 = 0.025, written
        // with four decimals as 0.0250.
        const Decimal a = aliquota && !aliquota->IsNull() ? aliquota->AsDecimal() : Decimal();
        valores.PrimeiroFilho(L("Aliquota")).SetTexto(TnNfseUtils::IntFormatFloat(a.Div(Decimal(100), 8), 4));
        ds.Next();
    }
    QString lote = NValorAbrasf::TextoSemVazios(*doc);
    if (!req.SomenteGeracao) {
        // The service's identifiers are "id": only the lot's and the RPS' attributes are renamed, never a text.
        lote.replace(L("<LoteRps Id="), L("<LoteRps id="));
        lote.replace(L("<InfRps Id="), L("<InfRps id="));
        resp.LoteGerado = lote;
        return resp;
    }
    // Passing true takes the production namespace whatever environment is configured.
    lote.replace(L("<EnviarLoteRpsEnvio"),
                 L("<EnviarLoteRpsEnvio xmlns=\"%1\"").arg(Base(req.CfgNfse, true).toHtmlEscaped()));
    // Stored before the certificate is sought, so the early return below still delivers the
    // unsigned lot along with its warning.
    resp.LoteGerado = lote;
    QString cert;
    try {
        // A failure to obtain the certificate is treated like an empty one: the caller gets a
        // warning, not an exception.
        cert = TnUtilNFSE::PegarCertificado();
    } catch (const EnException &) {
        cert.clear();
    }
    if (cert.trimmed().isEmpty()) {
        resp.AddAviso(L("Para gerar a assinatura do lote RPS, é necessário escolher um certificado digital"));
        return resp;
    }
    // The RPS come first because the lot's signature covers them; adding a signature inside
    // LoteRps afterwards would invalidate the outer one.
    lote = AssinarRps(lote, ds.RecordCount(), cert);
    resp.LoteGerado = Assinar(lote, L("LoteRps"), L("XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]"), cert);
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteTinus::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const TCfgNfse *cfg = req.CfgNfse;
    const QString base = Base(cfg);
    const QString cert = Certificado(req.Certificado);
    resp.CertificadoUtilizado = cert;
    // An XML declaration may stand only at the start of a document, and the lot is about to be
    // placed inside an envelope that has its own.
    QString lote = nXml::RemoverDeclaracao(req.Lote);
    // Arg takes the place of this wrapper. Only an opening tag without attributes matches, so the
    // lot must come in the form generated with SomenteGeracao false, not the one carrying xmlns.
    lote.remove(L("<EnviarLoteRpsEnvio>"));
    lote.remove(L("</EnviarLoteRpsEnvio>"));
    // The whole envelope is signed where it stands, so each signature covers its element with the namespaces the
    // service sees around it.
    QString envelope = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"%1\" "
                         "xmlns:www2=\"%2\" xmlns:xd=\"%3\">   <soapenv:Header/>   <soapenv:Body>      "
                         "<RecepcionarLoteRps xmlns=\"%2\">         <Arg>%4         </Arg>      </RecepcionarLoteRps>"
                         "   </soapenv:Body></soapenv:Envelope>")
                           .arg(L(NsSoap11), base.toHtmlEscaped(), L(nAssinaturaXml::kNsDsig), lote);
    // QtdeRPSGerados must equal the number of RPS in the lot, since any beyond it would stay
    // unsigned. As in the generator, the lot is signed last.
    envelope = AssinarRps(envelope, req.QtdeRPSGerados, cert);
    envelope = Assinar(envelope, L("LoteRps"), L("XPath://*[local-name()=\"Arg\"]"), cert);
    const QString resposta =
        Enviar(Chamada(cfg, L("UrlEnvio"), false, envelope, base + L("/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps"),
                       req.PastaLog, L("Enviar_lote_%1").arg(req.NumeroLote)));
    resp.Conteudo = Corpo(resposta);
    const auto doc = TnXMLDocument::CarregarTexto(resp.Conteudo);
    // Messages and protocol are read independently from the same answer, so a caller should look
    // at Erros as well as at Protocolo.
    resp.Erros = Mensagens(doc->Raiz());
    resp.Protocolo = Texto(doc->Raiz(), L("Protocolo")).trimmed();
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfseTinus::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    const TCfgNfse *cfg = req.CfgNfse;
    const QString base = Base(cfg);
    // This request is sent unsigned. The values are escaped because they go straight into XML
    // text: a "&" in one would otherwise break the document.
    const QString envelope =
        L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:www2=\"%2\">   <soapenv:Header/>   <soapenv:Body>      "
          "<www2:ConsultarLoteRps>         <www2:Arg>            <www2:Prestador>               <www2:Cnpj>%3"
          "</www2:Cnpj>               <www2:InscricaoMunicipal>%4</www2:InscricaoMunicipal>            "
          "</www2:Prestador>            <www2:Protocolo>%5</www2:Protocolo>         </www2:Arg>      "
          "</www2:ConsultarLoteRps>   </soapenv:Body></soapenv:Envelope>")
            .arg(L(NsSoap11), base.toHtmlEscaped(), req.CnpjEscrit.toHtmlEscaped(),
                 req.InscrMunicEscrit.toHtmlEscaped(), req.Protocolo.toHtmlEscaped());
    const QString resposta = Enviar(Chamada(cfg, L("UrlConsultaLote"), false, envelope,
                                            base + L("/WSNFSE.ConsultarLoteRps.ConsultarLoteRps"), req.PastaLogs,
                                            L("Consultar_lote_%1").arg(req.NumeroLoteRPS)));
    resp.XML = Corpo(resposta);
    // Corrected before parsing, so the stored XML and whatever is read from it below agree on the
    // spelling.
    resp.XML.replace(L("Covertido"), L("Convertido"));
    const auto doc = TnXMLDocument::CarregarTexto(resp.XML);
    resp.Erros = Mensagens(doc->Raiz());
    resp.NfseGeradas = LerNfse(doc->Raiz());
    // The series comes from the request and replaces whatever the reading of the answer left in
    // each note.
    for (TnNfseResumo &n : resp.NfseGeradas)
        n.SerieNS = req.SerieRPSOriginal;
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseTinus::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const TCfgNfse *cfg = req.CfgNfse;
    const QString base = Base(cfg);
    const QString cert = Certificado(req.Certificado);
    resp.CertificadoUtilizado = cert;
    // The values are escaped here, so the finished block can enter the envelope below as markup
    // without a second escaping.
    const QString corpo =
        L("         <Arg>            <Pedido>               <InfPedidoCancelamento id=\"canc1\">                  "
          "<IdentificacaoNfse>                     <Numero>%1</Numero>                     <Cnpj>%2</Cnpj>"
          "                     <InscricaoMunicipal>%3</InscricaoMunicipal>                     <CodigoMunicipio>%4"
          "</CodigoMunicipio>                  </IdentificacaoNfse>                  <CodigoCancelamento>0"
          "</CodigoCancelamento>               </InfPedidoCancelamento>            </Pedido>         </Arg>")
            .arg(req.NfseResumo.NfseNumero.toHtmlEscaped(), req.CnpjEscrit.toHtmlEscaped(),
                 req.InscrMunicipalEscrit.toHtmlEscaped(), req.CodigoMunicipioNota.toHtmlEscaped());
    QString envelope = L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:xd=\"%2\">   <soapenv:Header/>   "
                         "<soapenv:Body>      <CancelarNfse xmlns=\"%3\">%4      </CancelarNfse>   </soapenv:Body>"
                         "</soapenv:Envelope>")
                           .arg(L(NsSoap11), L(nAssinaturaXml::kNsDsig), base.toHtmlEscaped(), corpo);
    // Signed only once the block stands in the envelope, so the signature is computed with the
    // namespaces declared around it. Nothing may alter InfPedidoCancelamento after this.
    envelope = Assinar(envelope, L("InfPedidoCancelamento"), L("XPath://*[local-name()=\"Pedido\"]"), cert);
    // Conteudo keeps the whole answer, unlike the transmitter, which stores only the content of
    // Body; the Body is extracted just for parsing.
    resp.Conteudo =
        Enviar(Chamada(cfg, L("UrlCancelarNfse"), false, envelope, base + L("/WSNFSE.CancelarNfse.CancelarNfse"),
                       req.PastaLogs, L("Cancelar_nfse_%1").arg(req.NfseResumo.NfseNumero)));
    const auto doc = TnXMLDocument::CarregarTexto(Corpo(resp.Conteudo));
    LerConfirmacaoCancelamento(doc->Raiz(), resp);
    return resp;
}

namespace
{
// These constants are built during static initialisation, with no explicit call. The text is
// independent of the class name, so renaming a class does not change it.
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteTinus> kGerador(L("TnGeradorLoteTinus"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteTinus> kTransmissor(L("TnTransmitidorLoteTinus"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfseTinus> kConsultor(L("TnConsultadorNfseTinus"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseTinus> kCancelador(L("TnCanceladorNfseTinus"));
} // namespace
