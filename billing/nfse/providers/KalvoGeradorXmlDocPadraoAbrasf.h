// The ABRASF 1.0 lot document ("EnviarLoteRpsEnvio") of the object-model providers, built from the RPS record set
// of one lot. The builder only assembles the tree: the calling provider removes the empty elements, serialises,
// adds its namespaces, and its transmitter signs by the Id attributes written here (LoteRps "lote1", InfRps1...).
//   auto doc = GeradorXmlDocPadraoAbrasf().GerarLote(req);
//   TnXmlUtils::LimparXmlNodeVazio(doc->Raiz());
//   QString lote = QString::fromUtf8(doc->Salvar());
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"
#include "framework/xml/XmlDocument.h"

#include <memory>

class TnField;

// The value forms the ABRASF builders write.
namespace NValorAbrasf
{
QString Texto(TnField *f);   // as stored
QString Inteiro(TnField *f); // decimal digits; null or not a number: "0"
QString Valor(TnField *f);   // two decimals with "."; null: "0.00"
// A rate: two decimals, or up to four when the rate has them (2.5 -> "2.50", 2.125 -> "2.125"); null: "0.00".
QString Aliquota(TnField *f);
QString Flag(TnField *f);     // "1" true, "2" false or null
QString DataHora(TnField *f); // yyyy-MM-ddTHH:mm:ss; null: empty
QString Data(TnField *f);     // yyyy-MM-dd; null: empty
// The parts both ABRASF versions write alike, under the node given: IdentificacaoRps; the withheld amounts of
// Valores (ValorServicos to ValorCsll); the service's code, CNAE, municipal code, description and municipality;
// the whole Tomador (identification as CpfCnpj/Cnpj for federal registration type 2, else CpfCnpj/Cpf).
void IdentificacaoRps(TnXmlNode pai, const TnMapperRps &m);
void ValoresRetidos(TnXmlNode valores, const TnMapperRps &m);
void DescricaoServico(TnXmlNode servico, const TnMapperRps &m);
// Some services also take the taker's municipal registration, its country code and a telephone when it has none.
struct TnOpcoesTomador {
    bool InscricaoMunicipal = false;
    bool CodigoPais = false;
    QString TelefoneVazio;
    QString Elemento = QStringLiteral("Tomador"); // the element's name (some layouts say TomadorServico)
};
void Tomador(TnXmlNode pai, const TnMapperRps &m, const TnOpcoesTomador &opcoes = {});
// RpsSubstituido, only when the RPS replaces another whose number, series and type are all known.
void RpsSubstituido(TnXmlNode rps, const TnMapperRps &m);
// A builder's document as the providers send it: empty elements removed, serialised, declared UTF-8.
QString TextoSemVazios(TnXMLDocument &doc);
} // namespace NValorAbrasf

class TnGeradorXmlDocPadraoAbrasf
{
  public:
    // The lot of every row of req.CdsRps (the cursor ends after the last row). Root without namespace.
    std::unique_ptr<TnXMLDocument> GerarLote(TnGeradorLoteRequest req) const;
};

// The shared builder (it keeps no state).
const TnGeradorXmlDocPadraoAbrasf &GeradorXmlDocPadraoAbrasf();
