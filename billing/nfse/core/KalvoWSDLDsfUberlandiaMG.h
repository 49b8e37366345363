// The lot web service of the DSF systems: the SOAP interface LoteRps, each operation taking the text "mensagemXml".
#pragma once

#include "billing/nfse/core/KalvoWsdlGenerico.h"

class TLoteRps
{
  public:
    explicit TLoteRps(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    static QString Namespace();
    // Empty SOAP action.
    QString Chamar(const QString &operacao, const QString &mensagemXml);
    QString consultarSequencialRps(const QString &m) { return Chamar(QStringLiteral("consultarSequencialRps"), m); }
    QString enviarSincrono(const QString &m) { return Chamar(QStringLiteral("enviarSincrono"), m); }
    QString testeEnviar(const QString &m) { return Chamar(QStringLiteral("testeEnviar"), m); }
    QString enviar(const QString &m) { return Chamar(QStringLiteral("enviar"), m); }
    QString consultarLote(const QString &m) { return Chamar(QStringLiteral("consultarLote"), m); }
    QString consultarNota(const QString &m) { return Chamar(QStringLiteral("consultarNota"), m); }
    QString cancelar(const QString &m) { return Chamar(QStringLiteral("cancelar"), m); }
    QString consultarNFSeRps(const QString &m) { return Chamar(QStringLiteral("consultarNFSeRps"), m); }

  private:
    TnEnviarMensagemSoapRequest FBase;
};

// The interface at the address; an empty address is a configuration error.
TLoteRps GetLoteRps(bool usarWsdl, const TnEnviarMensagemSoapRequest &base);
