// The version-2 web service of NFS-e system 82: the SOAP interface NfseWS (header and data message per operation)
// and the send, lot consultation and cancel services on it.
#pragma once

#include "billing/nfse/core/KalvoWsdlGenerico.h"

class TNfseWS
{
  public:
    explicit TNfseWS(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    static QString Namespace();
    // The SOAP action of an operation ("CancelarNfse" -> "CancelarNfseEnvio"; "ConsultarNfsePorRps" ->
    // "ConsultarNfseRpsEnvio").
    static QString SoapAction(const QString &operacao);
    QString Chamar(const QString &operacao, const QString &nfseCabecMsg, const QString &nfseDadosMsg);
    QString CancelarNfse(const QString &c, const QString &d) { return Chamar(QStringLiteral("CancelarNfse"), c, d); }
    QString ConsultarLoteRps(const QString &c, const QString &d)
    {
        return Chamar(QStringLiteral("ConsultarLoteRps"), c, d);
    }
    QString RecepcionarLoteRps(const QString &c, const QString &d)
    {
        return Chamar(QStringLiteral("RecepcionarLoteRps"), c, d);
    }
    QString RecepcionarLoteRpsSincrono(const QString &c, const QString &d)
    {
        return Chamar(QStringLiteral("RecepcionarLoteRpsSincrono"), c, d);
    }

  private:
    TnEnviarMensagemSoapRequest FBase;
};

// The interface at the address (endpoint); an empty address is a configuration error.
TNfseWS GetNfseWS(bool usarWsdl, const TnEnviarMensagemSoapRequest &base);

class TWsdlServicoBethaVersao2 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    // <cabecalho xmlns="..." versao="2.02"><versaoDados>2.02</versaoDados></cabecalho>
    static QString PegarCabecalho();

  protected:
    // The client certificate, when given, goes on the connection.
    TNfseWS Servico();
};
class TWsdlServicoBethaVersao2Enviar : public TWsdlServicoBethaVersao2
{
  public:
    using TWsdlServicoBethaVersao2::TWsdlServicoBethaVersao2;
    QString Chamar(const QString &xml) override { return Servico().RecepcionarLoteRps(PegarCabecalho(), xml); }
};
class TWsdlServicoBethaVersao2Consultar : public TWsdlServicoBethaVersao2
{
  public:
    using TWsdlServicoBethaVersao2::TWsdlServicoBethaVersao2;
    QString Chamar(const QString &xml) override { return Servico().ConsultarLoteRps(PegarCabecalho(), xml); }
};
class TWsdlServicoBethaVersao2Cancelar : public TWsdlServicoBethaVersao2
{
  public:
    using TWsdlServicoBethaVersao2::TWsdlServicoBethaVersao2;
    QString Chamar(const QString &xml) override { return Servico().CancelarNfse(PegarCabecalho(), xml); }
};
