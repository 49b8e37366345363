// The clients of Goiânia GO's service (system 56): the signed document as CDATA of ArquivoXML in the operation
// element of the city's web-service namespace (setting "nfse/nsGoianiaGOServico"), the standard SOAP envelope, SOAP
// action namespace + operation; the answer is the content of the operation's result element.
//   TWsdlServicoEnviarGoianiaGO ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta, .Certificado = c});
//   QString resposta = ws.ChamarAndLog(rpsAssinado);   // <GerarNfseResposta ...
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

namespace nCidadesAbrasf
{
QString NsGoianiaServico(); // the web-service namespace
QString NsGoianiaEsquema(); // the namespace of the city's schema (its path is /xsd/nfse_gyn_v02.xsd)
} // namespace nCidadesAbrasf

class TWsdlServicoGoianiaGO : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;

  protected:
    QString Operar(const QString &xml, const QString &operacao);
};
using TWsdlServicoEnviarGoianiaGO = TnWsdlOperacao<TWsdlServicoGoianiaGO, "GerarNfse">;
using TWsdlServicoConsultarGoianiaGO = TnWsdlOperacao<TWsdlServicoGoianiaGO, "ConsultarNfseRps">;
