// The Joinville RPS lot ("lote", schema rps_1.0.xsd, lower-case names) as typed views over the framework's XML
// document; elements are created where they are first touched, so a writer touches them in the schema's order.
#pragma once

#include "billing/nfse/cities_more/bindings/VisaoXml.h"

#include <memory>

namespace nXmlRpsJoinville
{
struct TXMLPrestadorType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(documento)
    KALVO_XML_TEXTO(razao_social)
};

struct TXMLTomadorType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(documento)
    KALVO_XML_TEXTO(nome)
    KALVO_XML_INTEIRO(inscricao_municipal)
    KALVO_XML_TEXTO(email)
    KALVO_XML_INTEIRO(situacao_especial)
    KALVO_XML_TEXTO(cep)
    KALVO_XML_TEXTO(endereco)
    KALVO_XML_INTEIRO(numero)
    KALVO_XML_TEXTO(complemento)
    KALVO_XML_TEXTO(bairro)
    KALVO_XML_TEXTO(cidade)
    KALVO_XML_TEXTO(estado)
};

struct TXMLRpsType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(serie)
    KALVO_XML_TEXTO(data)
    KALVO_XML_INTEIRO(numero)
    KALVO_XML_TEXTO(operacao)
    KALVO_XML_INTEIRO(tipo)
    KALVO_XML_NO(TXMLTomadorType, tomador)
    KALVO_XML_TEXTO(descricao_servicos)
    KALVO_XML_TEXTO(valor_total)
    KALVO_XML_TEXTO(valor_deducao)
    KALVO_XML_TEXTO(servico)
    KALVO_XML_TEXTO(aliquota_iss)
    KALVO_XML_TEXTO(valor_iss)
    KALVO_XML_INTEIRO(iss_retido)
    KALVO_XML_TEXTO(valor_irrf)
    KALVO_XML_TEXTO(valor_inss)
    KALVO_XML_TEXTO(valor_pis)
    KALVO_XML_TEXTO(valor_cofins)
    KALVO_XML_TEXTO(valor_csll)
    KALVO_XML_TEXTO(local_servico)
};

// The lot's "rps" children, zero-based.
struct TXMLRpsTypeList : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    int Count() const { return FNode.Filhos(QStringLiteral("rps")).size(); }
    TXMLRpsType Items(int i) const { return TXMLRpsType(FNode.Filhos(QStringLiteral("rps")).at(i)); }
    TXMLRpsType Add() const { return TXMLRpsType(TnXmlNode(FNode).AdicionarFilho(QStringLiteral("rps"))); }
};

struct TXMLLoteType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(versao)
    KALVO_XML_INTEIRO(numero)
    KALVO_XML_INTEIRO(tipo)
    KALVO_XML_NO(TXMLPrestadorType, prestador)
    TXMLRpsTypeList rps() const { return TXMLRpsTypeList(FNode); }
};

using IXMLLoteType = TXMLLoteType;
using IXMLPrestadorType = TXMLPrestadorType;
using IXMLRpsType = TXMLRpsType;
using IXMLTomadorType = TXMLTomadorType;
using IXMLRpsTypeList = TXMLRpsTypeList;

// The document and its root "lote" (no namespace); the document lives as long as the holder does.
class TnLoteRpsJoinville
{
  public:
    TnLoteRpsJoinville() : FDoc(std::make_unique<TnXMLDocument>()), FRaiz(FDoc->CriarRaiz(QStringLiteral("lote"))) {}
    IXMLLoteType Raiz() const { return FRaiz; }
    TnXMLDocument &Documento() const { return *FDoc; }

  private:
    std::unique_ptr<TnXMLDocument> FDoc;
    IXMLLoteType FRaiz;
};

inline std::unique_ptr<TnLoteRpsJoinville> NewLote()
{
    return std::make_unique<TnLoteRpsJoinville>();
}
} // namespace nXmlRpsJoinville
