// The consultation web service of NFS-e system 51 (RS0399): the SOAP 1.2 interface NFSEconsultaPortType and the lot
// situation and lot services the ABRASF consultation sends its requests through.
#pragma once

#include "billing/nfse/core/KalvoWsdlGenerico.h"

// Document style, SOAP 1.2, action "urn:" + the operation's name; each operation takes the text "xml".
class TNFSEconsultaPortType
{
  public:
    explicit TNFSEconsultaPortType(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    static QString Namespace();
    QString Chamar(const QString &operacao, const QString &xml);
    QString consultarLoteRps(const QString &xml) { return Chamar(QStringLiteral("consultarLoteRps"), xml); }
    QString consultarNfsePorRps(const QString &xml) { return Chamar(QStringLiteral("consultarNfsePorRps"), xml); }
    QString consultarSituacaoLoteRps(const QString &xml)
    {
        return Chamar(QStringLiteral("consultarSituacaoLoteRps"), xml);
    }
    QString consultarNfse(const QString &xml) { return Chamar(QStringLiteral("consultarNfse"), xml); }

  private:
    TnEnviarMensagemSoapRequest FBase;
};

// The interface at the address; an empty address is a configuration error.
TNFSEconsultaPortType GetNFSEconsultaPortType(const TnEnviarMensagemSoapRequest &base);

class TWsdlServicoConsultarSituacaoLoteRS0399 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override
    {
        return GetNFSEconsultaPortType(RequisicaoSoap()).consultarSituacaoLoteRps(xml);
    }
};
class TWsdlServicoConsultarLoteRS0399 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override
    {
        return GetNFSEconsultaPortType(RequisicaoSoap()).consultarLoteRps(xml);
    }
};
