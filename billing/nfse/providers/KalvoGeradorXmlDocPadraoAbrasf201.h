// The ABRASF 2.01 documents of the object-model providers: the lot ("EnviarLoteRpsEnvio", every RPS of the record
// set, declarations "InfRps1"...) and the single-RPS "GerarNfseEnvio" (the first row, declaration "rps1"). As with
// the 1.0 builder, callers remove empty elements, serialise, add namespaces and sign by the Id attributes.
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"
#include "framework/xml/XmlDocument.h"

#include <memory>

class TnGeradorXmlDocPadraoAbrasf201
{
  public:
    std::unique_ptr<TnXMLDocument> GerarLote(TnGeradorLoteRequest req) const;
    std::unique_ptr<TnXMLDocument> GerarNfse(TnGeradorLoteRequest req) const;
};

const TnGeradorXmlDocPadraoAbrasf201 &GeradorXmlDocPadraoAbrasf201();
