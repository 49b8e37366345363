// The clients of Erechim RS.
#include "billing/nfse/cities_abrasf/KalvoWsdlErechimRS.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/nfse/Soap.h"
#include "framework/xml/XmlDocument.h"

namespace nErechimRS
{
QString NsServico()
{
    return KalvoCancelamentoNfse::NsProvedor(L("ErechimRS"), L("http://nfse.abrasf.org.br"));
}
} // namespace nErechimRS

namespace
{
// A CDATA section cannot hold its own end: split it there.
QString CData(const QString &texto)
{
    return L("<![CDATA[") + QString(texto).replace(L("]]>"), L("]]]]><![CDATA[>")) + L("]]>");
}
} // namespace

QString TWsdlServicoRS0148::MontarEnvelope(const QString &xml, const QString &operacao)
{
    const auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    const QString soap = e(KalvoCancelamentoNfse::NsSoap11());
    const QString cabecalho = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cabecalho xmlns=\"%1\" versao=\"0.01\">"
                                "<versaoDados>2.01</versaoDados></cabecalho>")
                                  .arg(e(nCidadesAbrasf::NsAbrasfCurto()));
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><S:Envelope xmlns:S=\"%1\" xmlns:SOAP-ENV=\"%1\">"
             "<SOAP-ENV:Header/><S:Body><ns2:%2 xmlns:ns2=\"%3\"><nfseCabecMsg>%4</nfseCabecMsg><nfseDadosMsg>%5"
             "</nfseDadosMsg></ns2:%2></S:Body></S:Envelope>")
        .arg(soap, operacao, e(nErechimRS::NsServico()), CData(cabecalho), CData(xml));
}

QString TWsdlServicoRS0148::Operar(const QString &xml, const QString &operacao)
{
    if (Url().trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e de Erechim (sistema 49) não está configurado."));
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = MontarEnvelope(xml, operacao);
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    return TWsdlServicoJoaoPessoaPB::ExtrairOutputXML(EnviarMensagemSoap(r).Resposta);
}
