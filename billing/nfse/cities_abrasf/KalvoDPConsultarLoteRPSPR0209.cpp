// The lot consultation of system 19.
#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRPSPR0209.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlMaringaPR.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "framework/core/Literal.h"
#include "framework/xml/XmlDocument.h"

void TKalvoDPConsultarLoteRPSPR0209::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSPR0209"));
}

QString TKalvoDPConsultarLoteRPSPR0209::MontarXMLConsultaLote()
{
    using namespace KalvoCancelamentoNfse;
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio xmlns=\"%1\" xmlns:xsi=\"%2\" "
             "xsi:schemaLocation=\"%1 nfse_v2.01.xsd\"><Prestador><CpfCnpj><Cnpj>%3</Cnpj></CpfCnpj></Prestador>"
             "<Protocolo>%4</Protocolo></ConsultarLoteRpsEnvio>")
        .arg(e(NsAbrasf2()), e(NsXsi()), e(FCnpjEscrit), e(FProtocolo));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSPR0209::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultarLotePR0209>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

// The file keeps each InfNfse under tcCompNfse/Nfse of an ArrayOfTcCompNfse.
void TKalvoDPConsultarLoteRPSPR0209::GravarNfseGeradas(const TnXMLDocument &, const TnXmlNode &listaNfse,
                                                       const QString &arquivo)
{
    GravarArrayOfTcCompNfse(listaNfse, arquivo);
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSPR0209);
