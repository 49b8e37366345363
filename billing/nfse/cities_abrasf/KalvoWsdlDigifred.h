// The clients of the Digifred provider's ABRASF 2.00 service (system 25): each operation of the interface "nfse"
// takes its request element (nfseCabecMsg with the version 2.00 header, nfseDadosMsg with the request, both as
// text) and answers outputXML; SOAP action namespace + "/" + operation, the namespace a setting
// ("nfse/nsDigifred"). The provider binds no client certificate.
//   TWsdlServicoEnviarDigifred ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // <EnviarLoteRpsResposta ...
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

namespace nCidadesAbrasf
{
QString NsDigifred(); // the provider's service namespace
} // namespace nCidadesAbrasf

class TWsdlServicoDigifred : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    // The header every call carries.
    static QString Cabecalho();

  protected:
    QString Operar(const QString &xml, const QString &operacao);
};
using TWsdlServicoEnviarDigifred = TnWsdlOperacao<TWsdlServicoDigifred, "RecepcionarLoteRps">;
using TWsdlServicoConsultarDigifred = TnWsdlOperacao<TWsdlServicoDigifred, "ConsultarLoteRps">;
using TWsdlServicoCancelarDigifred = TnWsdlOperacao<TWsdlServicoDigifred, "CancelarNfse">;
