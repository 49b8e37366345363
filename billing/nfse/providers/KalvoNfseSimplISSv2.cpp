// The providers of NFS-e system 148.
#include "billing/nfse/providers/KalvoNfseSimplISSv2.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "billing/nfse/providers/KalvoWsdlSimplISSv2.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/xml/AssinaturaXml.h"

using namespace NTrocaSoap;
using namespace NValorAbrasf;

namespace
{

QString NsServico(const TCfgNfse *cfg)
{
    QString n = Configuracao(cfg, L("NamespaceServico")).trimmed();
    while (n.endsWith(u'/'))
        n.chop(1);
    return n;
}

// The envelope's start tag with the four prefixes of the service.
QString InicioEnvelope(const TCfgNfse *cfg)
{
    return L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:sis=\"%2\" xmlns:nfse=\"%3\" xmlns:xd=\"%4\">")
        .arg(L(NsSoap11), NsServico(cfg).toHtmlEscaped(), L(NsAbrasf), L(nAssinaturaXml::kNsDsig));
}

QString OuZero(TnField *f, const QString &zero)
{
    const QString t = Texto(f);
    return t.isEmpty() ? zero : t;
}
} // namespace

TnGeradorLoteResponse TnGeradorSimplISSv2::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    const TnMapperRps &m = *req.MapperRps;
    const int posicao = req.CdsRps->RecNo() > 0 ? req.CdsRps->RecNo() : 1;
    TnXMLDocument doc;
    TnXmlNode inf = doc.CriarRaiz(L("GerarNfseEnvio")).Filho(L("Rps")).Filho(L("InfDeclaracaoPrestacaoServico"));
    inf.SetAtributo(L("Id"), L("InfRps%1").arg(posicao));
    TnXmlNode rps = inf.Filho(L("Rps"));
    rps.SetAtributo(L("Id"), L("Rps%1").arg(posicao));
    IdentificacaoRps(rps, m);
    rps.Filho(L("DataEmissao")).SetTexto(Data(m.DataEmissao));
    rps.Filho(L("Status")).SetTexto(Flag(m.Status));
    RpsSubstituido(rps, m);
    inf.Filho(L("Competencia")).SetTexto(Data(m.DataEmissao));
    TnXmlNode servico = inf.Filho(L("Servico"));
    TnXmlNode valores = servico.Filho(L("Valores"));
    valores.Filho(L("ValorServicos")).SetTexto(Valor(m.ServicoValorServicos));
    valores.Filho(L("ValorDeducoes")).SetTexto(L("0.00"));
    valores.Filho(L("ValorPis")).SetTexto(Valor(m.ServicoValorPis));
    valores.Filho(L("ValorCofins")).SetTexto(Valor(m.ServicoValorCofins));
    valores.Filho(L("ValorInss")).SetTexto(Valor(m.ServicoValorInss));
    valores.Filho(L("ValorIr")).SetTexto(Valor(m.ServicoValorIr));
    valores.Filho(L("ValorCsll")).SetTexto(Valor(m.ServicoValorCsll));
    valores.Filho(L("OutrasRetencoes")).SetTexto(L("0.00"));
    valores.Filho(L("ValTotTributos")).SetTexto(L("0.00"));
    valores.Filho(L("ValorIss")).SetTexto(Valor(m.ServicoValorIss));
    valores.Filho(L("Aliquota")).SetTexto(Aliquota(m.ServicoAliquota));
    valores.Filho(L("DescontoIncondicionado")).SetTexto(L("0.00"));
    valores.Filho(L("DescontoCondicionado")).SetTexto(L("0.00"));
    const bool retido = Flag(m.ServicoIssRetido) == L("1");
    servico.Filho(L("IssRetido")).SetTexto(Flag(m.ServicoIssRetido));
    if (retido)
        servico.Filho(L("ResponsavelRetencao")).SetTexto(L("1"));
    servico.Filho(L("ItemListaServico")).SetTexto(Texto(m.ServicoItemListaServico));
    servico.Filho(L("CodigoCnae")).SetTexto(Texto(m.ServicoCodigoCnae));
    servico.Filho(L("CodigoTributacaoMunicipio")).SetTexto(OuZero(m.ServicoCodigoTributacaoMunicipio, L("0")));
    servico.Filho(L("Discriminacao")).SetTexto(Texto(m.ServicoDiscriminacao));
    servico.Filho(L("CodigoMunicipio")).SetTexto(Texto(m.ServicoCodigoMunicipio));
    servico.Filho(L("CodigoPais")).SetTexto(L("1058"));
    servico.Filho(L("ExigibilidadeISS")).SetTexto(Texto(m.NaturezaOperacao));
    servico.Filho(L("MunicipioIncidencia")).SetTexto(Texto(m.ServicoCodigoMunicipio));
    servico.Filho(L("NumeroProcesso")).SetTexto(OuZero(m.NumeroProcesso, L("0")));
    TnXmlNode prestador = inf.Filho(L("Prestador"));
    prestador.Filho(L("CpfCnpj")).Filho(L("Cnpj")).SetTexto(Texto(m.PrestadorCnpj));
    prestador.Filho(L("InscricaoMunicipal")).SetTexto(Texto(m.PrestadorInscricaoMunicipal));
    TnOpcoesTomador tomador;
    tomador.InscricaoMunicipal = true;
    tomador.CodigoPais = true;
    tomador.TelefoneVazio = L("000000000");
    Tomador(inf, m, tomador);
    TnXmlNode orgao = inf.Filho(L("OrgaoGerador"));
    orgao.Filho(L("CodigoMunicipio")).SetTexto(Texto(m.ServicoCodigoMunicipio));
    orgao.Filho(L("UF")).SetTexto(Texto(m.ServicoUF));
    inf.Filho(L("RegimeEspecialTributacao")).SetTexto(OuZero(m.RegimeEspecialTributacao, L("0")));
    inf.Filho(L("OptanteSimplesNacional")).SetTexto(Flag(m.OptanteSimplesNacional));
    inf.Filho(L("IncentivoFiscal")).SetTexto(Flag(m.IncentivadorCultural));

    // Every element takes the schema's prefix, the root the service's; texts are escaped, so only markup changes.
    QString t = doc.Xml();
    t.replace(u'<', L("<nfse:"));
    t.replace(L("<nfse:/"), L("</nfse:"));
    t.replace(L("<nfse:GerarNfseEnvio>"), L("<sis:GerarNfseEnvio>"));
    t.replace(L("</nfse:GerarNfseEnvio>"), L("</sis:GerarNfseEnvio>"));
    resp.LoteGerado = t;
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorSimplISSv2::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const TCfgNfse *cfg = req.CfgNfse;
    const QString cert = Certificado(req.Certificado);
    resp.CertificadoUtilizado = cert;
    QString envelope = InicioEnvelope(cfg) + L("<soapenv:Header/> <soapenv:Body>  <sis:GerarNfse> ") +
                       nXml::RemoverDeclaracao(req.Lote) +
                       L(" </sis:GerarNfse>  </soapenv:Body>  </soapenv:Envelope> ");
    envelope = Assinar(envelope, L("InfDeclaracaoPrestacaoServico"), L("XPath:(//*[local-name()=\"Rps\"])[1]"), cert);
    envelope.replace(L("<soapenv:Header />"), L("<soapenv:Header/>"));
    resp.Conteudo = Enviar(Chamada(cfg, L("UrlServico"), true, envelope,
                                   nContratoSimplISSv2::SoapAction(NsServico(cfg), L("GerarNfse")), req.PastaLog,
                                   L("Enviar_lote_%1").arg(req.NumeroLote)));
    const auto doc = TnXMLDocument::CarregarTexto(resp.Conteudo);
    resp.Erros = Mensagens(doc->Raiz());
    // The issued NFS-e, read as the contract's GerarNfseResposta: ListaNfse / CompNfse / Nfse / InfNfse.
    const TnXmlNode resposta = nXml::PegarNodePorNome(doc->Raiz(), L("GerarNfseResposta"));
    if (!resposta.IsNull()) {
        const auto gerada = nContratoSimplISSv2::TnObjeto::Ler(resposta, L("GerarNfseResposta"));
        const auto *lista = gerada.ObjetoDe(L("ListaNfse"));
        const auto *comp = lista ? lista->ObjetoDe(L("CompNfse")) : nullptr;
        const auto *nfse = comp ? comp->ObjetoDe(L("Nfse")) : nullptr;
        const auto *inf = nfse ? nfse->ObjetoDe(L("InfNfse")) : nullptr;
        if (inf && !inf->Valor(L("Numero")).isEmpty()) {
            TnNfseResumo r;
            r.NfseNumero = inf->Valor(L("Numero"));
            r.NumeroNS = req.NumeroNsInicial;
            r.SerieNS = req.Serie;
            r.CodigoVerif = inf->Valor(L("CodigoVerificacao"));
            r.DataEmissao = Nutil::Now();
            resp.NfseGeradas << r;
        }
    }
    const TnXmlNode resultado = nXml::PegarNodePorNome(doc->Raiz(), L("GerarNfseResult"));
    if (!resp.NfseGeradas.isEmpty() && !resultado.IsNull())
        resp.Conteudo = resultado.OuterXml();
    return resp;
}

TnCanceladorNfseResponse TnCanceladorSimplISSV2::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const TCfgNfse *cfg = req.CfgNfse;
    QString envelope =
        InicioEnvelope(cfg) +
        L("  <soapenv:Header/>  <soapenv:Body>    <sis:CancelarNfse>       <sis:CancelarNfseEnvio>          "
          "<nfse:Pedido>             <nfse:InfPedidoCancelamento Id=\"canc1\">                "
          "<nfse:IdentificacaoNfse>                   <nfse:Numero> %1 </nfse:Numero>                   "
          "<nfse:CpfCnpj>                      <nfse:Cnpj> %2 </nfse:Cnpj>                   </nfse:CpfCnpj>"
          "                   <nfse:InscricaoMunicipal> %3 </nfse:InscricaoMunicipal>                   "
          "<nfse:CodigoMunicipio> %4 </nfse:CodigoMunicipio>                </nfse:IdentificacaoNfse>"
          "                <nfse:CodigoCancelamento>1</nfse:CodigoCancelamento>             "
          "</nfse:InfPedidoCancelamento>         </nfse:Pedido>       </sis:CancelarNfseEnvio>    "
          "</sis:CancelarNfse>  </soapenv:Body>  </soapenv:Envelope>")
            .arg(req.NfseResumo.NfseNumero.toHtmlEscaped(), req.CnpjEscrit.toHtmlEscaped(),
                 req.InscrMunicipalEscrit.toHtmlEscaped(), req.CodigoMunicipioNota.toHtmlEscaped());
    const QString cert = Certificado(req.Certificado);
    resp.CertificadoUtilizado = cert;
    envelope = Assinar(envelope, L("XPath://*[local-name()=\"InfPedidoCancelamento\"]"),
                       L("XPath://*[local-name()=\"Pedido\"]"), cert);
    resp.Conteudo = Enviar(Chamada(cfg, L("URLCancelamento"), false, envelope,
                                   nContratoSimplISSv2::SoapAction(NsServico(cfg), L("CancelarNfse")), req.PastaLogs,
                                   L("cancelamento")));
    const auto doc = TnXMLDocument::CarregarTexto(resp.Conteudo);
    LerConfirmacaoCancelamento(doc->Raiz(), resp);
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorSimplISSv2> kGerador(L("TnGeradorSimplISSv2"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorSimplISSv2> kTransmissor(L("TnTransmitidorSimplISSv2"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorSimplISSV2> kCancelador(L("TnCanceladorSimplISSV2"));
} // namespace
