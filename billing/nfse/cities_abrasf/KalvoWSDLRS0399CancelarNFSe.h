// The cancellation service of NFS-e system 51 (RS0399): the SOAP 1.2 interface NFSEcancelamentoPortType, one
// document-style operation "cancelarNfse" taking the text "xml", in the provider's namespace.
#pragma once

#include "framework/nfse/WsdlServico.h"

class TWsdlServicoCancelarNFSeRS0399 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    // The answer of "cancelarNfse", unchanged; an empty address is a configuration error.
    QString Chamar(const QString &xml) override;
};
