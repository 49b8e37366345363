// The cancellation web service of NFS-e system 51 (RS0399): the SOAP 1.2 interface NFSEcancelamentoPortType and the
// client the invoice cancellation sends its request through.
#pragma once

#include "billing/nfse/core/KalvoWSDLRS0399ConsultarNFSe.h"

// Document style, SOAP 1.2, action "urn:cancelarNfse"; one operation taking the text "xml".
class TNFSEcancelamentoPortType
{
  public:
    explicit TNFSEcancelamentoPortType(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    QString Chamar(const QString &operacao, const QString &xml);
    QString cancelarNfse(const QString &xml) { return Chamar(QStringLiteral("cancelarNfse"), xml); }

  private:
    TnEnviarMensagemSoapRequest FBase;
};

// The interface at the address (endpoint); an empty address is a configuration error.
TNFSEcancelamentoPortType GetNFSEcancelamentoPortType(const TnEnviarMensagemSoapRequest &base);

// The answer of "cancelarNfse", unchanged.
using TWsdlServicoCancelarNFSeRS0399 = TnWsdlOperacao<TWsdlServicoRS0399<&GetNFSEcancelamentoPortType>, "cancelarNfse">;
