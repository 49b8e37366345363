// The lot consultation of system 37.
#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRPSRO0017.h"

#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSRO0017.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlPortoVelhoRO.h"
#include "framework/core/Literal.h"
#include "framework/xml/XmlDocument.h"

void TKalvoDPConsultarLoteRPSRO0017::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSRO0017"));
}

QString TKalvoDPConsultarLoteRPSRO0017::MontarXMLConsultaLote()
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio xmlns=\"%1\">  <Prestador>    "
             "<CpfCnpj>       <Cnpj>%2</Cnpj>    </CpfCnpj>     <InscricaoMunicipal>%3</InscricaoMunicipal>  "
             "</Prestador>  <Protocolo>%4</Protocolo></ConsultarLoteRpsEnvio>")
        .arg(e(nCidadesAbrasf::NsAbrasfCurto()), e(FCnpjEscrit),
             TKalvoDPGerarArqRPSRO0017::InscricaoComoNumero(FInscrMunicEscrit), e(FProtocolo));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSRO0017::PegarWsdlServicoConsultarLote()
{
    TnWsdlServicoParams p = ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS), false);
    p.MostrarExceptionPadrao = false;
    p.Certificado.clear(); // the city's service takes no client certificate
    return std::make_unique<TWsdlServicoConsultaLoteRO0017>(p);
}

// The file keeps each InfNfse under tcCompNfse/Nfse of an ArrayOfTcCompNfse.
void TKalvoDPConsultarLoteRPSRO0017::GravarNfseGeradas(const TnXMLDocument &, const TnXmlNode &listaNfse,
                                                       const QString &arquivo)
{
    GravarArrayOfTcCompNfse(listaNfse, arquivo);
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSRO0017);
