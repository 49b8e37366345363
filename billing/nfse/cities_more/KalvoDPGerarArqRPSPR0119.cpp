// The lot generator and the lot consultation of system 16.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSPR0119.h"

#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/cities_more/KalvoWsdlFozIguacu.h"
#include "framework/core/Literal.h"

void TKalvoDPGerarArqRPSPR0119::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSPR0119"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSPR0119::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoFozIguacuPREnvio>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqRPSPR0119::GravarLoteEmArquivo()
{
    GravarLoteIso88591(*this, TextoLote(TnCodificacaoXml::Iso88591));
}

void TKalvoConsultarLoteRPSPR0119::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoConsultarLoteRPSPR0119"));
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSPR0119::PegarWsdlServicoConsultarSituacaoLote()
{
    return std::make_unique<TWsdlServicoFozIguacuPRConsultaSituacao>(
        ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)));
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSPR0119::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoFozIguacuPRConsultaLote>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSPR0119);
KALVO_REGISTER_CLASS(TKalvoConsultarLoteRPSPR0119);
