// The web-service clients of NFS-e system 19 (Maringá PR): SOAP 1.1 RPC calls of the city's interface
// NfseServicesPort, the request travelling as the escaped string parameter "xml". The operation's namespace is the
// service address itself and its SOAP action that address, "#" and the operation's name. The client certificate
// given is presented on the TLS connection.
//   TWsdlServicoEnviarPR0209 ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta, .Certificado = c});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // EnviarLoteRpsSincronoResposta ...
#pragma once

#include "framework/nfse/WsdlServico.h"

class TWsdlServicoPR0209 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;

  protected:
    QString ChamarOperacao(const QString &operacao, const QString &xml);
};

class TWsdlServicoEnviarPR0209 : public TWsdlServicoPR0209
{
  public:
    using TWsdlServicoPR0209::TWsdlServicoPR0209;
    QString Chamar(const QString &xml) override { return ChamarOperacao(QStringLiteral("EnviarLoteRpsSincrono"), xml); }
};

class TWsdlServicoConsultarLotePR0209 : public TWsdlServicoPR0209
{
  public:
    using TWsdlServicoPR0209::TWsdlServicoPR0209;
    QString Chamar(const QString &xml) override { return ChamarOperacao(QStringLiteral("ConsultarLoteRps"), xml); }
};

class TWsdlServicoCancelarNFSePR0209 : public TWsdlServicoPR0209
{
  public:
    using TWsdlServicoPR0209::TWsdlServicoPR0209;
    QString Chamar(const QString &xml) override { return ChamarOperacao(QStringLiteral("CancelarNfse"), xml); }
};
