// The SOAP interface of the NotaControl provider (NFS-e system 3): document style over SOAP 1.2, UTF-8, each
// operation taking the request document as the text "xml" and answering the answer document as text. Its namespace
// (the provider's "/webservice/nfd" URI) is the setting nfse/notacontrol/namespace; the SOAP action is the
// namespace + "/" + the operation's name.
#pragma once

#include "framework/nfse/Soap.h"

#include <QString>

class ServicosSoap
{
  public:
    explicit ServicosSoap(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    static QString Namespace();
    QString RecepcionarLoteRps(const QString &xml);
    QString ConsultaSituacaoLoteRPS(const QString &xml);
    QString ConsultarSituacaoLoteRPS(const QString &xml);
    QString ConsultaNFSePorRPS(const QString &xml);
    QString ConsultarNFSePorRPS(const QString &xml);
    QString ConsultarLoteRps(const QString &xml);
    QString ConsultarNfse(const QString &xml);
    QString CancelarNfse(const QString &xml);

  private:
    QString Chamar(const QString &operacao, const QString &xml);
    TnEnviarMensagemSoapRequest FBase;
};

// The interface at an address (an empty address is a configuration error); `base` gives environment, certificate
// and secrets.
ServicosSoap GetServicosSoap(const QString &addr, TnEnviarMensagemSoapRequest base = {});
