// The web-service clients of NFS-e system 49 (Erechim RS): the operation element of the city's service namespace
// (setting "nfse/nsErechimRS") carrying an ABRASF header (version 0.01, data 2.01) and the request, each as CDATA;
// posted without a SOAP action, the client certificate presented on the connection; the answer is the text of
// outputXML.
//   TWsdlServicoEnviarRS0148 ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta, .Certificado = c});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // EnviarLoteRpsSincronoResposta ...
#pragma once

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
    QString ChamarOperacao(const QString &xml, const QString &operacao);
};

class TWsdlServicoEnviarRS0148 : public TWsdlServicoRS0148
{
  public:
    using TWsdlServicoRS0148::TWsdlServicoRS0148;
    QString Chamar(const QString &xml) override { return ChamarOperacao(xml, QStringLiteral("EnviarLoteRpsSincrono")); }
};

class TWsdlServicoCancelarRS0148 : public TWsdlServicoRS0148
{
  public:
    using TWsdlServicoRS0148::TWsdlServicoRS0148;
    QString Chamar(const QString &xml) override { return ChamarOperacao(xml, QStringLiteral("CancelarNfse")); }
};
