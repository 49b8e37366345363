// The web services of the Pronim provider (NFS-e systems 29, 34, 95 and 96): .NET services whose operations take
// the request as the string xmlEnvio and answer a string, on the interfaces INFSEGeracao and INFSEConsultas of the
// service namespace (setting nfse/nsPronim, the .NET default namespace unless set). SOAP action: the namespace,
// the interface, "/" and the operation.
//
// The first version is called as a typed document/literal operation; the second carries the request as a CDATA
// section of xmlEnvio behind a header `cabecalho` with the data version (202 / 2.02 or 203 / 2.03).
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

namespace nPronim
{
QString Namespace();
QString SoapAction(const QString &interface, const QString &operacao);
// The document an operation's string result carries (escaped text or CDATA), cleaned of byte-order marks, CR
// references, line feeds and XML declarations; an answer that does not read throws "Erro na leitura do XML de
// retorno, contém caracteres inválidos.".
QString DocumentoRetorno(const QString &envelope);
} // namespace nPronim

// ---- first version (systems 29 and 34) ---------------------------------------------------------------------------

class TWsdlServicoPronim : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;

  protected:
    QString Operar(const QString &xml, const QString &operacao, const QString &interface);
};
using TWsdlServicoEnviarPronim = TnWsdlOperacao<TWsdlServicoPronim, "RecepcionarLoteRps", "INFSEGeracao">;
using TWsdlServicoConsultaSituacaoPronim =
    TnWsdlOperacao<TWsdlServicoPronim, "ConsultarSituacaoLoteRps", "INFSEConsultas">;
using TWsdlServicoConsultaLotePronim = TnWsdlOperacao<TWsdlServicoPronim, "ConsultarLoteRps", "INFSEConsultas">;

// The cancellation of systems 29 and 34: the request (the whole body content, built by the cancellation) in a SOAP
// 1.1 envelope posted with the action of INFSEGeracao/CancelarNfse; the envelope is also kept as
// "requisicao_soap_cancelamento.xml" in the log folder. Answers the inner answer document (the text of the
// operation's result); a blank address, a blank request, a failed post and a blank answer raise in words.
class TWsdlServicoPronimCancelamento : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;

  protected:
    QString Operar(const QString &xml, const QString &operacao, const QString &interface);
};
using TWsdlServicoCancelarNFSePronim = TnWsdlOperacao<TWsdlServicoPronimCancelamento, "CancelarNfse", "INFSEGeracao">;

// ---- second version (systems 95 and 96) --------------------------------------------------------------------------

class TWsdlServicoPronimVersao2 : public TWsdlServico
{
  public:
    // versaoCab: 3 for system 96, 2 for system 95.
    TWsdlServicoPronimVersao2(TnWsdlServicoParams params, int versaoCab);
    // <soapenv:Envelope ...><soapenv:Header><tem:cabecalho versao="202"><tem:versaoDados>2.02</tem:versaoDados>
    // </tem:cabecalho></soapenv:Header><soapenv:Body><tem:OP><tem:xmlEnvio><![CDATA[<?xml ...?>message]]>
    // </tem:xmlEnvio></tem:OP></soapenv:Body></soapenv:Envelope>
    QString MontarEnvelope(const QString &mensagem, const QString &operacao) const;

  protected:
    // Posts one operation (its envelope also kept as "requisicao_soap_<operation>.xml" in the log folder) and
    // answers the document of its result.
    QString Operar(const QString &mensagem, const QString &operacao, const QString &interface);
    int FVersaoCab = 2;
};
using TWsdlServicoEnviarPronimVersao2 = TnWsdlOperacao<TWsdlServicoPronimVersao2, "RecepcionarLoteRps", "INFSEGeracao">;
using TWsdlServicoConsultarPronimVersao2 =
    TnWsdlOperacao<TWsdlServicoPronimVersao2, "ConsultarLoteRps", "INFSEConsultas">;
using TWsdlServicoCancelarPronimVersao2 = TnWsdlOperacao<TWsdlServicoPronimVersao2, "CancelarNfse", "INFSEGeracao">;
