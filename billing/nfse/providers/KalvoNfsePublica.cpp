// The providers of NFS-e system 35.
#include "billing/nfse/providers/KalvoNfsePublica.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Soap.h"

#include <QHash>

using namespace NTrocaSoap;

namespace
{
QString Ns(const TCfgNfse *cfg)
{
    return Configuracao(cfg, L("NamespaceSchema")).trimmed();
}

// Every call: "ser:<operacao>" with the document in "XML".
QString Chamar(const TCfgNfse *cfg, const QString &operacao, const QString &documento, const QString &pasta,
               const QString &nomeLog)
{
    const QString envelope =
        L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:ser=\"%2\"><soapenv:Header/><soapenv:Body>"
          "<ser:%3><XML>%4</XML></ser:%3></soapenv:Body></soapenv:Envelope>")
            .arg(L(NsSoap11), Configuracao(cfg, L("NamespaceServico")).toHtmlEscaped(), operacao, CData(documento));
    return Enviar(Chamada(cfg, L("Url"), false, envelope, QString(), pasta, nomeLog));
}

// The service's document: the content of "return".
QString Retorno(const QString &resposta)
{
    const QString c = TnSoapUtils::Desenvelopar(resposta, L("return")).trimmed();
    if (c.isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não traz o retorno esperado (return)."));
    return nXml::RemoverDeclaracao(c);
}

// A lot query ("ConsultarSituacaoLoteRpsEnvio" or "ConsultarLoteRpsEnvio"): the provider with id "ass1", signed.
QString Consulta(const TnConsultadorNfseRequest &req, const QString &raiz, bool protocoloAssinado, const QString &cert)
{
    TnXMLDocument d;
    TnXmlNode r = d.CriarRaiz(raiz, Ns(req.CfgNfse));
    TnXmlNode p = r.Filho(L("Prestador"));
    p.SetAtributo(L("id"), L("ass1"));
    p.Filho(L("Cnpj")).SetTexto(req.CnpjEscrit);
    p.Filho(L("InscricaoMunicipal")).SetTexto(req.InscrMunicEscrit);
    if (protocoloAssinado)
        r.Filho(L("Protocolo")).SetTexto(req.Protocolo);
    TnXmlUtils::LimparXmlNodeVazio(r);
    QString t = Assinar(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + d.Xml(), L("Prestador"), QString(), cert);
    if (!protocoloAssinado)
        t = TrocarPrimeira(t, L("</%1>").arg(raiz),
                           L("<Protocolo>%1</Protocolo></%2>").arg(req.Protocolo.toHtmlEscaped(), raiz));
    return t;
}
} // namespace

TnGeradorLoteResponse TnGeradorLotePublica::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    const bool homologacao = req.CfgNfse && req.CfgNfse->Homologacao();
    // The nature codes the test service knows.
    static const QHash<int, int> kNaturezas{{101, 1},   {102, 2},   {103, 3},   {104, 9},   {106, 121}, {107, 501},
                                            {108, 511}, {109, 301}, {904, 701}, {905, 201}, {906, 601}};
    TnClientDataSet &ds = *req.CdsRps;
    const TnMapperRps &m = *req.MapperRps;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        m.ServicoCodigoCnae->SetAsString(QString());
        if (homologacao) {
            bool ok = false;
            const int n = m.NaturezaOperacao->AsString().trimmed().toInt(&ok);
            if (ok && kNaturezas.contains(n))
                m.NaturezaOperacao->SetAsString(QString::number(kNaturezas.value(n)));
        }
        ds.Post();
    }
    auto doc = GeradorXmlDocPadraoAbrasf().GerarLote(req);
    QString t = NValorAbrasf::TextoSemVazios(*doc);
    t = TrocarPrimeira(t, L("<EnviarLoteRpsEnvio>"),
                       L("<EnviarLoteRpsEnvio xmlns=\"%1\">").arg(Ns(req.CfgNfse).toHtmlEscaped()));
    t.replace(L("<LoteRps "), L("<LoteRps  versao=\"1.00\" "));
    t.replace(L("<LoteRps  versao=\"1.00\" Id="), L("<LoteRps  versao=\"1.00\" id="));
    t.replace(L("<InfRps Id="), L("<InfRps id="));
    resp.LoteGerado = t;
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLotePublica::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const QString cert = Certificado(req.Certificado);
    resp.CertificadoUtilizado = cert;
    const QString lote = Assinar(req.Lote, L("LoteRps"), L("XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]"), cert);
    resp.Conteudo = Retorno(Chamar(req.CfgNfse, L("RecepcionarLoteRps"), nXml::RemoverDeclaracao(lote), req.PastaLog,
                                   L("Enviar_lote_%1").arg(req.NumeroLote)));
    const auto doc = TnXMLDocument::CarregarTexto(resp.Conteudo);
    resp.Erros = Mensagens(doc->Raiz());
    resp.Protocolo = Texto(doc->Raiz(), L("Protocolo")).trimmed();
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfsePublica::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    const TCfgNfse *cfg = req.CfgNfse;
    const QString cert = NTrocaSoap::Certificado(req.Certificado);
    resp.XML = Retorno(Chamar(cfg, L("ConsultarSituacaoLoteRps"),
                              Consulta(req, L("ConsultarSituacaoLoteRpsEnvio"), false, cert), req.PastaLogs,
                              L("Consultar_Situacao_lote_%1").arg(req.NumeroLoteRPS)));
    const auto situacao = TnXMLDocument::CarregarTexto(resp.XML);
    resp.Erros = Mensagens(situacao->Raiz());
    const QString s = Texto(situacao->Raiz(), L("Situacao")).trimmed();
    if (s == L("1"))
        resp.AddErro(L("Lote não recebido"));
    else if (s == L("2"))
        resp.AddErro(L("Lote ainda não processado"));
    if (s != L("3") && s != L("4"))
        return resp;
    resp.XML = Retorno(Chamar(cfg, L("ConsultarLoteRps"), Consulta(req, L("ConsultarLoteRpsEnvio"), true, cert),
                              req.PastaLogs, L("Consultar_lote_%1").arg(req.NumeroLoteRPS)));
    const auto doc = TnXMLDocument::CarregarTexto(resp.XML);
    resp.Erros = Mensagens(doc->Raiz());
    resp.NfseGeradas = LerNfse(doc->Raiz());
    for (TnNfseResumo &n : resp.NfseGeradas)
        n.SerieNS = req.SerieRPSOriginal;
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfsePublica::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    TnXMLDocument pedido;
    TnXmlNode inf =
        pedido.CriarRaiz(L("CancelarNfseEnvio"), Ns(req.CfgNfse)).Filho(L("Pedido")).Filho(L("InfPedidoCancelamento"));
    inf.SetAtributo(L("id"), L("assinar"));
    TnXmlNode id = inf.Filho(L("IdentificacaoNfse"));
    id.Filho(L("Numero")).SetTexto(req.NfseResumo.NfseNumero);
    id.Filho(L("Cnpj")).SetTexto(req.CnpjEscrit);
    id.Filho(L("InscricaoMunicipal")).SetTexto(req.InscrMunicipalEscrit);
    id.Filho(L("CodigoMunicipio")).SetTexto(req.CodigoMunicipioNota);
    inf.Filho(L("CodigoCancelamento")).SetTexto(L("C001"));
    const QString cert = Certificado(req.Certificado);
    resp.CertificadoUtilizado = cert;
    const QString assinado = Assinar(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + pedido.Xml(),
                                     L("InfPedidoCancelamento"), L("XPath://*[local-name()=\"Pedido\"]"), cert);
    resp.Conteudo = Chamar(req.CfgNfse, L("CancelarNfse"), nXml::RemoverDeclaracao(assinado), req.PastaLogs,
                           L("Cancelar_nfse_%1").arg(req.NfseResumo.NfseNumero));
    const auto doc = TnXMLDocument::CarregarTexto(Retorno(resp.Conteudo));
    LerConfirmacaoCancelamento(doc->Raiz(), resp);
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLotePublica> kGerador(L("TnGeradorLotePublica"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLotePublica>
    kTransmissor(L("TnTransmitidorLotePublica"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfsePublica> kConsultor(L("TnConsultadorNfsePublica"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfsePublica> kCancelador(L("TnCanceladorNfsePublica"));
} // namespace
