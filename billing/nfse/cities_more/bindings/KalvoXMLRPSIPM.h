// The IPM provider's NFS-e document ("nfse", no namespace, no attributes) as typed views over the framework's XML
// document. The root "ListaNfse" only holds the documents in memory: each "nfse" is written as a file of its own.
// Elements are created where they are first touched (appended after the children already there), so a writer
// touches them in the order the document must have.
#pragma once

#include "billing/nfse/cities_more/bindings/VisaoXml.h"

#include <memory>

namespace nXmlRpsIpm
{
// The items named `item` of a node, zero-based; Insert puts a new item before the one at `indice` (at the end when
// there is none there).
template <class TItem> struct TXMLColecao : TnVisaoXml {
    TXMLColecao(const TnXmlNode &node, const char *item) : TnVisaoXml(node), FItem(QString::fromLatin1(item)) {}
    int Count() const { return FNode.Filhos(FItem).size(); }
    TItem Items(int indice) const { return TItem(FNode.Filhos(FItem).at(indice)); }
    TItem Add() const { return TItem(TnXmlNode(FNode).AdicionarFilho(FItem)); }
    TItem Insert(int indice) const
    {
        const QList<TnXmlNode> itens = FNode.Filhos(FItem);
        TnXmlNode novo = TnXmlNode(FNode).AdicionarFilho(FItem);
        if (indice >= 0 && indice < itens.size())
            novo.MoverParaAntes(itens.at(indice));
        return TItem(novo);
    }

  private:
    QString FItem;
};

struct TXMLRpsType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(nro_recibo_provisorio)
    KALVO_XML_TEXTO(serie_recibo_provisorio)
    KALVO_XML_TEXTO(data_emissao_recibo_provisorio)
    KALVO_XML_TEXTO(hora_emissao_recibo_provisorio)
};

struct TXMLNfType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(numero)
    KALVO_XML_TEXTO(situacao)
    KALVO_XML_TEXTO(valor_total)
    KALVO_XML_TEXTO(valor_desconto)
    KALVO_XML_TEXTO(valor_ir)
    KALVO_XML_TEXTO(valor_inss)
    KALVO_XML_TEXTO(valor_contribuicao_social)
    KALVO_XML_TEXTO(valor_rps)
    KALVO_XML_TEXTO(valor_pis)
    KALVO_XML_TEXTO(valor_cofins)
    KALVO_XML_TEXTO(observacao)
};

struct TXMLPrestadorType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(cpfcnpj)
    KALVO_XML_TEXTO(cidade)
};

struct TXMLTomadorType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(tipo)
    KALVO_XML_TEXTO(cpfcnpj)
    KALVO_XML_TEXTO(ie)
    KALVO_XML_TEXTO(nome_razao_social)
    KALVO_XML_TEXTO(sobrenome_nome_fantasia)
    KALVO_XML_TEXTO(logradouro)
    KALVO_XML_TEXTO(email)
    KALVO_XML_TEXTO(numero_residencia)
    KALVO_XML_TEXTO(complemento)
    KALVO_XML_TEXTO(ponto_referencia)
    KALVO_XML_TEXTO(bairro)
    KALVO_XML_TEXTO(cidade)
    KALVO_XML_TEXTO(cep)
    KALVO_XML_TEXTO(ddd_fone_comercial)
    KALVO_XML_TEXTO(fone_comercial)
    KALVO_XML_TEXTO(ddd_fone_residencial)
    KALVO_XML_TEXTO(fone_residencial)
    KALVO_XML_TEXTO(ddd_fax)
    KALVO_XML_TEXTO(fone_fax)
};

struct TXMLListaType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(codigo_local_prestacao_servico)
    KALVO_XML_TEXTO(unidade_codigo)
    KALVO_XML_TEXTO(unidade_quantidade)
    KALVO_XML_TEXTO(unidade_valor_unitario)
    KALVO_XML_TEXTO(codigo_item_lista_servico)
    KALVO_XML_TEXTO(descritivo)
    KALVO_XML_TEXTO(aliquota_item_lista_servico)
    KALVO_XML_TEXTO(situacao_tributaria)
    KALVO_XML_TEXTO(valor_tributavel)
    KALVO_XML_TEXTO(valor_deducao)
    KALVO_XML_TEXTO(valor_issrf)
    KALVO_XML_TEXTO(tributa_municipio_prestador)
};

struct TXMLItensType : TXMLColecao<TXMLListaType> {
    explicit TXMLItensType(const TnXmlNode &node) : TXMLColecao(node, "lista") {}
};

struct TXMLLinhaType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(titulo)
    KALVO_XML_TEXTO(descricao)
};

struct TXMLGenericosType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLLinhaType, linha)
};

struct TXMLProdutosType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(descricao)
    KALVO_XML_TEXTO(valor)
};

struct TXMLNfseType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLRpsType, rps)
    KALVO_XML_NO(TXMLNfType, nf)
    KALVO_XML_NO(TXMLPrestadorType, prestador)
    KALVO_XML_NO(TXMLTomadorType, tomador)
    KALVO_XML_NO(TXMLItensType, itens)
    KALVO_XML_NO(TXMLGenericosType, genericos)
    KALVO_XML_NO(TXMLProdutosType, produtos)
};

struct TXMLListaNfseType : TXMLColecao<TXMLNfseType> {
    explicit TXMLListaNfseType(const TnXmlNode &node) : TXMLColecao(node, "nfse") {}
};

using IXMLListaNfseType = TXMLListaNfseType;
using IXMLNfseType = TXMLNfseType;
using IXMLRpsType = TXMLRpsType;
using IXMLNfType = TXMLNfType;
using IXMLPrestadorType = TXMLPrestadorType;
using IXMLTomadorType = TXMLTomadorType;
using IXMLItensType = TXMLItensType;
using IXMLListaType = TXMLListaType;
using IXMLGenericosType = TXMLGenericosType;
using IXMLLinhaType = TXMLLinhaType;
using IXMLProdutosType = TXMLProdutosType;

// The document (version "1.0") and its root "ListaNfse"; the document lives as long as the holder does.
class TnListaNfseIpm
{
  public:
    TnListaNfseIpm() : FDoc(std::make_unique<TnXMLDocument>()), FRaiz(FDoc->CriarRaiz(QStringLiteral("ListaNfse"))) {}
    IXMLListaNfseType Raiz() const { return FRaiz; }
    TnXMLDocument &Documento() const { return *FDoc; }

  private:
    std::unique_ptr<TnXMLDocument> FDoc;
    IXMLListaNfseType FRaiz;
};

inline std::unique_ptr<TnListaNfseIpm> NewListaNfse()
{
    return std::make_unique<TnListaNfseIpm>();
}
} // namespace nXmlRpsIpm
