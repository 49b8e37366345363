// The REST service of NFS-e system 108 (Florianópolis-SC): every call first asks the token endpoint for an OAuth2
// access token (password grant: the municipal login and the upper-case MD5 of the municipal password, with the
// installation's client credentials), then posts the XML document with "Bearer <token>". An HTTP 400 carries the
// service's own error document and is read as the answer; any other HTTP or transport error is raised.
#pragma once

#include "framework/nfse/WsdlServico.h"

class TCfgNfse;

class TRestServicoSoftplan : public TWsdlServico
{
  public:
    TRestServicoSoftplan(TnWsdlServicoParams params, QString login, QString senha, QString urlToken);
    QString Chamar(const QString &xml) override;
    QString PegarTokenAutenticacao() const;
    QString PegarSenhaMD5() const;
    // The answer without its UTF-8 declaration and line feeds. Entities such as "&quot;" are kept: the parser
    // reads them, and taking them out would change the text the city wrote.
    static QString LimparRetorno(const QString &texto);
    // The client identifier and secret of the installation (settings nfse/softplanClientId, default
    // "varnesk-sistemas-client", and the secret nfse/softplanClientSecret).
    static QString ClientId();
    static QString ClientSecret();

  private:
    QString FLogin, FSenha, FUrlToken;
};

// The AEDF to send: the office's value trimmed, else the configuration key "AEDF"; its last character dropped in
// the homologation environment; 6 or 7 characters, else EnException.
QString ValidarAEDFSoftplan(const QString &aedf, const TCfgNfse &cfg);
