// The lot reception web service of NFS-e system 51 (RS0399): the SOAP 1.2 interface NFSEremessaPortType and the
// send service the system's generator posts its signed lot through.
#pragma once

#include "billing/nfse/core/KalvoWSDLRS0399ConsultarNFSe.h"

// Document style, SOAP 1.2, action "urn:" + the operation's name.
class TNFSEremessaPortType
{
  public:
    explicit TNFSEremessaPortType(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    static QString Namespace();
    // An operation taking the one text "xml".
    QString Chamar(const QString &operacao, const QString &xml);
    QString recepcionarLoteRps(const QString &xml) { return Chamar(QStringLiteral("recepcionarLoteRps"), xml); }
    QString recepcionarLoteRpsDocumento(const QString &xml, qint64 numeroDocumento);
    QString recepcionarLoteRpsLimitado(const QString &xml)
    {
        return Chamar(QStringLiteral("recepcionarLoteRpsLimitado"), xml);
    }

  private:
    TnEnviarMensagemSoapRequest FBase;
};

// The interface at the address; an empty address is a configuration error.
TNFSEremessaPortType GetNFSEremessaPortType(const TnEnviarMensagemSoapRequest &base);

using TWsdlServicoEnviarRS0399 = TnWsdlOperacao<TWsdlServicoRS0399<&GetNFSEremessaPortType>, "recepcionarLoteRps">;
