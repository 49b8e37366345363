// The web-service clients of NFS-e system 37 (Porto Velho RO): SOAP 1.1 document/literal requests of the ABRASF
// service namespace (RecepcionarLoteRpsRequest, ConsultarLoteRpsRequest) whose nfseCabecMsg (an ABRASF header of
// version 2.00) and nfseDadosMsg travel as escaped text; the action is the namespace, "/" and the operation; the
// answer is the text of outputXML. The configured address may be the service's WSDL ("...?wsdl"): the service
// is posted at the address without its query.
//   TWsdlServicoEnviarRO0017 ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // EnviarLoteRpsResposta ...
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

class TWsdlServicoRO0017 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    static QString Cabecalho();

  protected:
    QString Operar(const QString &xml, const QString &operacao);
};
using TWsdlServicoEnviarRO0017 = TnWsdlOperacao<TWsdlServicoRO0017, "RecepcionarLoteRps">;
using TWsdlServicoConsultaLoteRO0017 = TnWsdlOperacao<TWsdlServicoRO0017, "ConsultarLoteRps">;
