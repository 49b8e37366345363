// The lot generator of system 15.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRN0089.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/UtilNFSE.h"

void TKalvoDPGerarArqRPSRN0089::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSRN0089"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSRN0089::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoEnviarRN0089>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqRPSRN0089::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

QString TKalvoDPGerarArqRPSRN0089::PegarEmailTomador()
{
    return Nota("EMAILCLIENTE").section(u';', 0, 0).trimmed().left(80);
}

// The lot as UTF-8, its root declaring the XML Schema instance and XML Schema namespaces before the ABRASF one.
void TKalvoDPGerarArqRPSRN0089::GravarLoteEmArquivo()
{
    QString texto = QString::fromUtf8(TextoLote(TnCodificacaoXml::Utf8));
    const QString raiz = L("<EnviarLoteRpsEnvio xmlns=\"%1\">").arg(L(kNsAbrasf10));
    const qsizetype p = texto.indexOf(raiz);
    if (p >= 0)
        texto.replace(p, raiz.size(),
                      L("<EnviarLoteRpsEnvio xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" xmlns=\"%3\">")
                          .arg(KalvoCancelamentoNfse::NsXsi(), KalvoCancelamentoNfse::NsXsd(), L(kNsAbrasf10)));
    TnUtilNFSE::SalvarArquivoComoUTF8(texto, FNomeArquivoLoteRPS);
}

// The invoice's ISS (its own, or the withheld one when it has none of its own: never both added), or the zero
// marker.
QString TKalvoDPGerarArqRPSRN0089::PegarValorIssStr()
{
    const Decimal iss = ValorIssNota();
    return iss > Decimal() ? TKalvoDPGerarArqRPSAbrasfWS::PegarValorIssStr() : L("{sub}");
}

QString TKalvoDPGerarArqRPSRN0089::PegarDiscriminacao()
{
    return Nutil::LimparAcentuacao(TKalvoDPGerarArqRPSAbrasfWS::PegarDiscriminacao());
}

// The rate as a fraction with the schema's four decimals (2.5 % is 0.0250), or the zero marker.
QString TKalvoDPGerarArqRPSRN0089::PegarAliquotaStr()
{
    return PegarAliquota() > Decimal() ? TKalvoDPGerarArqRPSAbrasfWS::PegarAliquotaStr() : L("{sub}");
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSRN0089);
