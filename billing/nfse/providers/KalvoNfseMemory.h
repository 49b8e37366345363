// NFS-e system 102: the integrator's lot-RPS service, RPC SOAP in ISO-8859-1, without certificate or signature.
// Every call carries the provider's CNPJ, a municipality code and the office's validation hash.
// Configuration keys: "Url" (the service's WSDL address; empty: the setting "nfse/memoryUrlWsdl"),
// "hashValidador" (required), "UrlSchemaRps" (the integrator's RPS schema, declared as prefix xs in the lot).
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"

class TnGeradorLoteMemory : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
};

class TnTransmitidorLoteMemory : public TnTransmitidorLote
{
  public:
    TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) override;

  private:
    // The lot of the current call, where the errors about an RPS find its taxation code.
    QString FLote;
};

class TnConsultadorNfseMemory : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;
};

class TnCanceladorNfseMemory : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;
};

namespace NMemory
{
// The service address that the WSDL names for service "loterpswsdl", port "loterpswsdlPort".
QString EnderecoDoWsdl(const QString &wsdl);
// A send error with the taxation code the lot used for the RPS it names, when the service says that code is
// not the registered one.
QString CompletarErroEnvio(const QString &mensagem, const QString &lote);
// The issue date of an NFS-e as the service writes it ("dd/mm/yyyy hh:mm:ss" or ISO). Throws when it is neither.
QDateTime LerDataEmissao(const QString &texto);
} // namespace NMemory
