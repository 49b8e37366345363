// The clients of Belo Horizonte MG's ABRASF 1.00 service (system 62, also used by 66): the request travels as CDATA
// of nfseDadosMsg behind a version 1.00 header, in the operation element of the service's namespace (setting
// "nfse/nsBeloHorizonteMG"); the answer is the text of outputXML.
//   TWsdlServicoEnviarMG0066 ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta, .Certificado = c});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // <GerarNfseResposta ...
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

namespace nCidadesAbrasf
{
QString NsBeloHorizonte(); // the city service's namespace
} // namespace nCidadesAbrasf

class TWsdlServicoMG0066 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    // <?xml ..?><S:Envelope xmlns:S=".."><S:Body><ns2:ELEMENTO xmlns:ns2=".."><nfseCabecMsg><![CDATA[<?xml ..?>
    // <cabecalho xmlns=".." versao="1.00"><versaoDados>1.00</versaoDados></cabecalho>]]></nfseCabecMsg>
    // <nfseDadosMsg><![CDATA[request]]></nfseDadosMsg></ns2:ELEMENTO></S:Body></S:Envelope>
    static QString MontarEnvelope(const QString &xml, const QString &elemento);

  protected:
    QString Operar(const QString &xml, const QString &elemento);
};
using TWsdlServicoEnviarMG0066 = TnWsdlOperacao<TWsdlServicoMG0066, "GerarNfseRequest">;
using TWsdlServicoConsultarMG0066 = TnWsdlOperacao<TWsdlServicoMG0066, "ConsultarLoteRpsRequest">;
using TWsdlServicoCancelarMG0066 = TnWsdlOperacao<TWsdlServicoMG0066, "CancelarNfseRequest">;
