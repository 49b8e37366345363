// The lot reception web service of NFS-e system 51 (RS0399): the SOAP 1.2 interface NFSEremessaPortType and the
// send service the system's generator posts its signed lot through.
#pragma once

#include "billing/nfse/core/KalvoWsdlGenerico.h"

// Document style, SOAP 1.2, action "urn:" + the operation's name.
class TNFSEremessaPortType
{
  public:
    explicit TNFSEremessaPortType(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    static QString Namespace();
    QString recepcionarLoteRps(const QString &xml);
    QString recepcionarLoteRpsDocumento(const QString &xml, qint64 numeroDocumento);
    QString recepcionarLoteRpsLimitado(const QString &xml);

  private:
    QString Chamar(const QString &operacao, const QList<QPair<QString, QString>> &argumentos);
    TnEnviarMensagemSoapRequest FBase;
};

// The interface at the address; an empty address is a configuration error.
TNFSEremessaPortType GetNFSEremessaPortType(const TnEnviarMensagemSoapRequest &base);

class TWsdlServicoEnviarRS0399 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override
    {
        return GetNFSEremessaPortType(RequisicaoSoap()).recepcionarLoteRps(xml);
    }
};
