// The lot consultation of system 15.
#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsRN0089.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "framework/core/Literal.h"

void TKalvoDPConsultarLoteRpsRN0089::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRpsRN0089"));
}

void TKalvoDPConsultarLoteRpsRN0089::Consultar()
{
    FConsultarLoteSomenteQuandoProcessado = true;
    TKalvoDPConsultarLoteRPSAbrasf::Consultar();
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRpsRN0089::PegarWsdlServicoConsultarSituacaoLote()
{
    return std::make_unique<TWsdlServicoConsultaSituacaoRN0089>(
        ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRpsRN0089::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultaLoteRN0089>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRpsRN0089);
