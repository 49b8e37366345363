// The web-service clients of NFS-e system 19 (Maringá PR): SOAP 1.1 RPC calls of the city's interface
// NfseServicesPort, the request travelling as the escaped string parameter "xml". The operation's namespace is the
// service address itself and its SOAP action that address, "#" and the operation's name. The client certificate
// given is presented on the TLS connection.
//   TWsdlServicoEnviarPR0209 ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta, .Certificado = c});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // EnviarLoteRpsSincronoResposta ...
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

class TWsdlServicoPR0209 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;

  protected:
    QString Operar(const QString &xml, const QString &operacao);
};
using TWsdlServicoEnviarPR0209 = TnWsdlOperacao<TWsdlServicoPR0209, "EnviarLoteRpsSincrono">;
using TWsdlServicoConsultarLotePR0209 = TnWsdlOperacao<TWsdlServicoPR0209, "ConsultarLoteRps">;
using TWsdlServicoCancelarNFSePR0209 = TnWsdlOperacao<TWsdlServicoPR0209, "CancelarNfse">;
