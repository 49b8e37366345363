// The web-service clients of NFS-e system 49 (Erechim RS): the operation element of the city's service namespace
// (setting "nfse/nsErechimRS") carrying an ABRASF header (version 0.01, data 2.01) and the request, each as CDATA;
// posted without a SOAP action, the client certificate presented on the connection; the answer is the text of
// outputXML.
//   TWsdlServicoEnviarRS0148 ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta, .Certificado = c});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // EnviarLoteRpsSincronoResposta ...
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

namespace nErechimRS
{
QString NsServico();
} // namespace nErechimRS

class TWsdlServicoRS0148 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    static QString MontarEnvelope(const QString &xml, const QString &operacao);

  protected:
    QString Operar(const QString &xml, const QString &operacao);
};
using TWsdlServicoEnviarRS0148 = TnWsdlOperacao<TWsdlServicoRS0148, "EnviarLoteRpsSincrono">;
using TWsdlServicoCancelarRS0148 = TnWsdlOperacao<TWsdlServicoRS0148, "CancelarNfse">;
