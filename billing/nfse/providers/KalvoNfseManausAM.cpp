// The providers of NFS-e system 137.
#include "billing/nfse/providers/KalvoNfseManausAM.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/CfgNfse.h"

using namespace NTrocaSoap;

namespace
{
QString Ns(const TCfgNfse *cfg)
{
    return Configuracao(cfg, L("NamespaceServico")).trimmed();
}

QString Acao(const TCfgNfse *cfg, const QString &operacao)
{
    return Ns(cfg) + L("action/A") + operacao + L(".Execute");
}

QString Cabecalho(const TCfgNfse *cfg)
{
    return EscaparMarcacao(L("<cabecalho versao=\"201001\" xmlns=\"%1\"><versaoDados>V2010</versaoDados></cabecalho>")
                               .arg(Ns(cfg).toHtmlEscaped()));
}

// The envelope of the consultations and the cancellation: "e:<operacao>.Execute" with the header and the data.
QString EnvelopeE(const TCfgNfse *cfg, const QString &operacao, const QString &dados)
{
    return L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:e=\"%2\"><soapenv:Header/><soapenv:Body>"
             "<e:%3.Execute><e:Nfsecabecmsg>%4</e:Nfsecabecmsg><e:Nfsedadosmsg>%5</e:Nfsedadosmsg></e:%3.Execute>"
             "</soapenv:Body></soapenv:Envelope>")
        .arg(L(NsSoap11), Ns(cfg).toHtmlEscaped(), operacao, Cabecalho(cfg), nXml::ConverterXMLParaTexto(dados));
}

// The service's document: the text of the answer's "Outputxml".
std::unique_ptr<TnXMLDocument> Saida(const QString &resposta)
{
    const QString t = TnXmlUtils::GetTextTag(resposta, L("Outputxml")).trimmed();
    if (t.isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não traz o resultado esperado (Outputxml)."));
    return TnXMLDocument::CarregarTexto(nXml::RemoverDeclaracao(t));
}

// The provider and the protocol of a lot query ("ConsultarSituacaoLoteRpsEnvio" or "ConsultarLoteRpsEnvio").
QString ConsultaLote(const QString &raiz, const TnConsultadorNfseRequest &req)
{
    TnXMLDocument d;
    TnXmlNode r = d.CriarRaiz(raiz);
    TnXmlNode p = r.Filho(L("Prestador"));
    p.Filho(L("Cnpj")).SetTexto(req.CnpjEscrit);
    p.Filho(L("InscricaoMunicipal")).SetTexto(req.InscrMunicEscrit);
    r.Filho(L("Protocolo")).SetTexto(req.Protocolo);
    return d.Xml();
}
} // namespace

TnGeradorLoteResponse TnGeradorLoteManausAM::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    auto doc = GeradorXmlDocPadraoAbrasf().GerarLote(req);
    for (TnXmlNode n : nXml::PegarNodesPorNome(doc->Raiz(), L("ItemListaServico")))
        n.SetTexto(Nutil::LimparStrToInteger(n.Texto(), QString()));
    QString t = NValorAbrasf::TextoSemVazios(*doc);
    // The service's identifiers are "id": only the attributes of the lot and of its RPS are renamed, never a text.
    t.replace(L("<LoteRps Id="), L("<LoteRps id="));
    t.replace(L("<InfRps Id="), L("<InfRps id="));
    resp.LoteGerado = t;
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteManausAM::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const TCfgNfse *cfg = req.CfgNfse;
    const QString ns = Ns(cfg);
    const QString cert = Certificado(req.Certificado);
    QString lote = req.Lote;
    for (int i = 1; i <= req.QtdeRPSGerados; ++i)
        lote = Assinar(lote, L("XPath:(//*[local-name()=\"InfRps\"])[%1]").arg(i),
                       L("XPath:(//*[local-name()=\"ListaRps\"]/*[local-name()=\"Rps\"])[%1]").arg(i), cert);
    lote = Assinar(lote, L("LoteRps"), L("XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]"), cert);
    const QString envelope =
        L("<S:Envelope xmlns:S=\"%1\"><S:Body><RecepcionarLoteRPS.Execute xmlns=\"%2\"><Nfsecabecmsg>%3"
          "</Nfsecabecmsg><Nfsedadosmsg>%4</Nfsedadosmsg></RecepcionarLoteRPS.Execute></S:Body></S:Envelope>")
            .arg(L(NsSoap11), ns.toHtmlEscaped(), Cabecalho(cfg), TnRuvUtils::ConverterXMLParaTexto(lote));
    TnChamada c = Chamada(cfg, L("UrlEnvio"), false, envelope, Acao(cfg, L("RECEPCIONARLOTERPS")), req.PastaLog,
                          L("Enviar_lote_%1").arg(req.NumeroLote));
    c.Certificado = cert;
    resp.Conteudo = Enviar(c);
    resp.CertificadoUtilizado = cert;
    const auto doc = Saida(resp.Conteudo);
    resp.Erros = Mensagens(doc->Raiz());
    resp.Protocolo = Texto(doc->Raiz(), L("Protocolo")).trimmed();
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfseManausAM::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    const TCfgNfse *cfg = req.CfgNfse;
    const QString log = L("Consulta_lote_%1").arg(req.NumeroLoteRPS);
    resp.XML = Enviar(
        Chamada(cfg, L("UrlConsultaSituacao"), true,
                EnvelopeE(cfg, L("ConsultarSituacaoLoteRps"), ConsultaLote(L("ConsultarSituacaoLoteRpsEnvio"), req)),
                Acao(cfg, L("CONSULTARSITUACAOLOTERPS")), req.PastaLogs, log));
    const auto situacao = Saida(resp.XML);
    resp.Erros = Mensagens(situacao->Raiz());
    if (Texto(situacao->Raiz(), L("Situacao")).trimmed() != L("4"))
        return resp;
    const QString lote =
        Enviar(Chamada(cfg, L("UrlConsultaLote"), true,
                       EnvelopeE(cfg, L("ConsultarLoteRps"), ConsultaLote(L("ConsultarLoteRpsEnvio"), req)),
                       Acao(cfg, L("CONSULTARLOTERPS")), req.PastaLogs, log));
    resp.XML += lote;
    const auto doc = Saida(lote);
    resp.Erros = Mensagens(doc->Raiz());
    resp.NfseGeradas = LerNfse(doc->Raiz());
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseManausAM::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const TCfgNfse *cfg = req.CfgNfse;
    TnXMLDocument pedido;
    TnXmlNode inf = pedido.CriarRaiz(L("CancelarNfseEnvio")).Filho(L("Pedido")).Filho(L("InfPedidoCancelamento"));
    inf.SetAtributo(L("id"), L("canc1"));
    TnXmlNode id = inf.Filho(L("IdentificacaoNfse"));
    id.Filho(L("Numero")).SetTexto(req.NfseResumo.NfseNumero);
    id.Filho(L("Cnpj")).SetTexto(req.CnpjEscrit);
    id.Filho(L("InscricaoMunicipal")).SetTexto(req.InscrMunicipalEscrit);
    id.Filho(L("CodigoMunicipio")).SetTexto(req.CodigoMunicipioNota);
    inf.Filho(L("CodigoCancelamento")).SetTexto(L("1"));
    resp.Conteudo = Enviar(Chamada(cfg, L("UrlCancelarNfse"), false, EnvelopeE(cfg, L("CancelarNfse"), pedido.Xml()),
                                   QString(), req.PastaLogs, L("Cancelar_nfse_%1").arg(req.NfseResumo.NfseNumero)));
    const auto doc = Saida(resp.Conteudo);
    LerConfirmacaoCancelamento(doc->Raiz(), resp);
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteManausAM> kGerador(L("TnGeradorLoteManausAM"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteManausAM>
    kTransmissor(L("TnTransmitidorLoteManausAM"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfseManausAM> kConsultor(L("TnConsultadorNfseManausAM"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseManausAM> kCancelador(L("TnCanceladorNfseManausAM"));
} // namespace
