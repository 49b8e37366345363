// The clients of Goiânia GO.
#include "billing/nfse/cities_abrasf/KalvoWsdlGoianiaGO.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/xml/XmlDocument.h"

using namespace KalvoCancelamentoNfse;

QString nCidadesAbrasf::NsGoianiaServico()
{
    return NsProvedor(L("GoianiaGOServico"), L("http://nfse.goiania.go.gov.br/ws/"));
}

QString nCidadesAbrasf::NsGoianiaEsquema()
{
    return NsProvedor(L("GoianiaGO"), L("http://nfse.goiania.go.gov.br/xsd/nfse_gyn_v02.xsd"));
}

QString TWsdlServicoGoianiaGO::Operar(const QString &xml, const QString &operacao)
{
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = nSoap::EnveloparParaSoapPadrao(
        L("<%1 xmlns=\"%2\"><ArquivoXML>%3</ArquivoXML></%1>")
            .arg(operacao, nXml::ConverterXMLParaTexto(nCidadesAbrasf::NsGoianiaServico()),
                 nCidadesAbrasf::CData(xml)));
    r.SoapAction = nCidadesAbrasf::NsGoianiaServico() + operacao;
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    const QString resposta = EnviarMensagemSoap(r).Resposta;
    const QString resultado = TnSoapUtils::Desenvelopar(resposta, operacao + L("Result"));
    if (resultado.trimmed().isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não traz o elemento %1Result.").arg(operacao));
    return resultado;
}
