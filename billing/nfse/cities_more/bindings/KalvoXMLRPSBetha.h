// The RPS lot message EnviarLoteRpsEnvio of the Betha layout (ABRASF 1.0 with the payment condition block), with
// the signature nodes under the lot and under each RPS, as typed views over the framework's XML document. The
// generators fill it by name; the document order is the order in which they first touch each element.
//   auto doc = nXmlRpsBetha::NewEnviarLoteRpsEnvio(ns);
//   IXMLLoteRpsType lote = doc.Raiz().LoteRps();
//   lote.SetNumeroLote("7");
//   IXMLRpsType rps = lote.ListaRps().Add();
#pragma once

#include "billing/nfse/cities_more/bindings/VisaoXml.h"

#include <memory>

namespace nXmlRpsBetha
{
// These views build the lot from the root down: TnLoteRpsBetha owns the document, its Raiz() leads
// to the lot, and the lot's ListaRps() hands out one TXMLRpsType per Add. The views store nothing
// but a node handle, so they are cheap to copy and all write into the holder's document. Values
// are kept as the text the caller gives; no amount, count, digest or signature is worked out here.
// Because getters create what they do not find, a caller should enter an optional block only when
// it has something to write there.
struct TXMLIdentificacaoRpsType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(Numero)
    KALVO_XML_TEXTO(Serie)
    KALVO_XML_TEXTO(Tipo)
};
using TXMLRpsSubstituidoType = TXMLIdentificacaoRpsType;

struct TXMLValoresType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // Amounts, rates and flags are plain text, so number format and decimal separator are up to
    // the caller. The order of these lines does not order the output; the order of the first calls
    // does.
    KALVO_XML_TEXTO(ValorServicos)
    KALVO_XML_TEXTO(ValorDeducoes)
    KALVO_XML_TEXTO(ValorPis)
    KALVO_XML_TEXTO(ValorCofins)
    KALVO_XML_TEXTO(ValorInss)
    KALVO_XML_TEXTO(ValorIr)
    KALVO_XML_TEXTO(ValorCsll)
    KALVO_XML_TEXTO(IssRetido)
    KALVO_XML_TEXTO(ValorIss)
    KALVO_XML_TEXTO(OutrasRetencoes)
    KALVO_XML_TEXTO(BaseCalculo)
    KALVO_XML_TEXTO(Aliquota)
    KALVO_XML_TEXTO(ValorLiquidoNfse)
    KALVO_XML_TEXTO(ValorIssRetido)
    KALVO_XML_TEXTO(DescontoCondicionado)
    KALVO_XML_TEXTO(DescontoIncondicionado)
};

struct TXMLServicoType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLValoresType, Valores)
    KALVO_XML_TEXTO(ItemListaServico)
    KALVO_XML_TEXTO(CodigoCnae)
    KALVO_XML_TEXTO(CodigoTributacaoMunicipio)
    KALVO_XML_TEXTO(Discriminacao)
    KALVO_XML_TEXTO(CodigoMunicipio)
};

struct TXMLPrestadorType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(Cnpj)
    KALVO_XML_TEXTO(InscricaoMunicipal)
};

struct TXMLCpfCnpjType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(Cpf)
    KALVO_XML_TEXTO(Cnpj)
};

struct TXMLIdentificacaoTomadorType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLCpfCnpjType, CpfCnpj)
    KALVO_XML_TEXTO(InscricaoMunicipal)
};

struct TXMLEnderecoType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // Within the customer block the street line is an Endereco inside an Endereco, reached as
    // Tomador().Endereco().SetEndereco(v).
    KALVO_XML_TEXTO(Endereco)
    KALVO_XML_TEXTO(Numero)
    KALVO_XML_TEXTO(Complemento)
    KALVO_XML_TEXTO(Bairro)
    KALVO_XML_TEXTO(CodigoMunicipio)
    KALVO_XML_TEXTO(Uf)
    KALVO_XML_TEXTO(Cep)
};

struct TXMLContatoType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(Telefone)
    KALVO_XML_TEXTO(Email)
};

struct TXMLTomadorType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLIdentificacaoTomadorType, IdentificacaoTomador)
    KALVO_XML_TEXTO(RazaoSocial)
    KALVO_XML_NO(TXMLEnderecoType, Endereco)
    KALVO_XML_NO(TXMLContatoType, Contato)
};

struct TXMLIntermediarioServicoType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(RazaoSocial)
    KALVO_XML_NO(TXMLCpfCnpjType, CpfCnpj)
    KALVO_XML_TEXTO(InscricaoMunicipal)
};

struct TXMLConstrucaoCivilType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(CodigoObra)
    KALVO_XML_TEXTO(Art)
};

struct TXMLParcelaType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(Parcela)
    KALVO_XML_TEXTO(DataVencimento)
    KALVO_XML_TEXTO(Valor)
};

struct TXMLCondicaoPagamentoType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // QtdParcela is text set by the caller and is not tied to the Parcelas children. With three
    // instalments the caller must write "3" itself; QtdParcelas() below is the one that counts the
    // elements.
    KALVO_XML_TEXTO(Condicao)
    KALVO_XML_TEXTO(QtdParcela)
    // The first Parcelas child (created when there is none).
    KALVO_XML_NO(TXMLParcelaType, Parcelas)
    // A further Parcelas child, appended after the last.
    TXMLParcelaType AdicionarParcelas() const
    {
        // Works on an empty block too, where it makes the first child. Three instalments can be
        // one Parcelas() and two calls here, or three calls here; calling Parcelas() each time
        // would overwrite the first one.
        return TXMLParcelaType(TnXmlNode(FNode).AdicionarFilho(QStringLiteral("Parcelas")));
    }
    // Creates nothing, but an earlier call to Parcelas() on an empty block has already made one
    // child, so the result is then 1.
    int QtdParcelas() const { return FNode.Filhos(QStringLiteral("Parcelas")).size(); }
    TXMLParcelaType ParcelasItem(int i) const
    {
        // Zero-based, with i below QtdParcelas(); a missing instalment is not created.
        return TXMLParcelaType(FNode.Filhos(QStringLiteral("Parcelas")).at(i));
    }
};

struct TXMLAlgoritmoType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // Reading the attribute does not add it, but the getter that led to this view has already
    // created the element.
    KALVO_XML_ATRIBUTO(Algorithm)
};
using TXMLCanonicalizationMethodType = TXMLAlgoritmoType;
using TXMLSignatureMethodType = TXMLAlgoritmoType;
using TXMLTransformType = TXMLAlgoritmoType;
using TXMLDigestMethodType = TXMLAlgoritmoType;

struct TXMLTransformsType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // Reaches the first Transform only, so a second one cannot be added through this view.
    KALVO_XML_NO(TXMLTransformType, Transform)
};

struct TXMLReferenceType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // In XML Signature a URI of "#" plus an Id points to the element carrying that Id, so it must
    // match the Id set on the signed block.
    KALVO_XML_ATRIBUTO(URI)
    KALVO_XML_NO(TXMLTransformsType, Transforms)
    KALVO_XML_NO(TXMLDigestMethodType, DigestMethod)
    KALVO_XML_TEXTO(DigestValue)
};

struct TXMLSignedInfoType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // XML Signature fixes this order of the three children, so touch them as listed.
    KALVO_XML_NO(TXMLCanonicalizationMethodType, CanonicalizationMethod)
    KALVO_XML_NO(TXMLSignatureMethodType, SignatureMethod)
    KALVO_XML_NO(TXMLReferenceType, Reference)
};

struct TXMLX509DataType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(X509Certificate)
};

struct TXMLKeyInfoType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLX509DataType, X509Data)
};

struct TXMLSignatureType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // The macro joins Set to the name as it stands, so the writer is Setxmlns, with a lower-case
    // x.
    KALVO_XML_ATRIBUTO(xmlns)
    KALVO_XML_NO(TXMLSignedInfoType, SignedInfo)
    KALVO_XML_TEXTO(SignatureValue)
    KALVO_XML_NO(TXMLKeyInfoType, KeyInfo)
};

struct TXMLInfRpsType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // An attribute, so it may be set at any time without moving the child elements.
    KALVO_XML_ATRIBUTO(Id)
    KALVO_XML_NO(TXMLIdentificacaoRpsType, IdentificacaoRps)
    KALVO_XML_TEXTO(DataEmissao)
    KALVO_XML_TEXTO(NaturezaOperacao)
    KALVO_XML_TEXTO(RegimeEspecialTributacao)
    KALVO_XML_TEXTO(OptanteSimplesNacional)
    KALVO_XML_TEXTO(IncentivadorCultural)
    KALVO_XML_TEXTO(Status)
    KALVO_XML_NO(TXMLRpsSubstituidoType, RpsSubstituido)
    KALVO_XML_NO(TXMLServicoType, Servico)
    KALVO_XML_NO(TXMLPrestadorType, Prestador)
    KALVO_XML_NO(TXMLTomadorType, Tomador)
    KALVO_XML_NO(TXMLCondicaoPagamentoType, CondicaoPagamento)
    KALVO_XML_NO(TXMLIntermediarioServicoType, IntermediarioServico)
    KALVO_XML_NO(TXMLConstrucaoCivilType, ConstrucaoCivil)
};

struct TXMLRpsType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // Touch InfRps before Signature; the other way round, the signature would stand ahead of the
    // data.
    KALVO_XML_NO(TXMLInfRpsType, InfRps)
    KALVO_XML_NO(TXMLSignatureType, Signature)
};

// The RPS of the lot: item tag "Rps", zero-based.
struct TXMLListaRpsType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // Counts the existing Rps elements and creates none, so a new list gives 0.
    int Count() const { return FNode.Filhos(QStringLiteral("Rps")).size(); }
    // Needs i from 0 to Count() - 1. The children are listed again on each call, so a long loop
    // does better to keep the list's views.
    TXMLRpsType Items(int i) const { return TXMLRpsType(FNode.Filhos(QStringLiteral("Rps")).at(i)); }
    // Each call appends another Rps, and views of earlier ones still point to their own elements.
    TXMLRpsType Add() const { return TXMLRpsType(TnXmlNode(FNode).AdicionarFilho(QStringLiteral("Rps"))); }
};

struct TXMLLoteRpsType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // QuantidadeRps below is not derived from ListaRps: after two Add calls the caller must still
    // write "2". ListaRps() makes an element of its own, so RPS added later stay inside it and do
    // not disturb the order of the lot's fields.
    KALVO_XML_ATRIBUTO(Id)
    KALVO_XML_ATRIBUTO(xmlns)
    KALVO_XML_TEXTO(NumeroLote)
    KALVO_XML_TEXTO(Cnpj)
    KALVO_XML_TEXTO(InscricaoMunicipal)
    KALVO_XML_TEXTO(QuantidadeRps)
    KALVO_XML_NO(TXMLListaRpsType, ListaRps)
};

struct TXMLEnviarLoteRpsEnvioType : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // This Signature is a child of the root, beside LoteRps, and is separate from the one inside
    // each Rps. Touch it after LoteRps so that it comes last.
    KALVO_XML_NO(TXMLLoteRpsType, LoteRps)
    KALVO_XML_NO(TXMLSignatureType, Signature)
};

using IXMLEnviarLoteRpsEnvioType = TXMLEnviarLoteRpsEnvioType;
using IXMLLoteRpsType = TXMLLoteRpsType;
using IXMLListaRpsType = TXMLListaRpsType;
using IXMLRpsType = TXMLRpsType;
using IXMLInfRpsType = TXMLInfRpsType;
using IXMLServicoType = TXMLServicoType;
using IXMLValoresType = TXMLValoresType;
using IXMLTomadorType = TXMLTomadorType;
using IXMLIntermediarioServicoType = TXMLIntermediarioServicoType;
using IXMLCondicaoPagamentoType = TXMLCondicaoPagamentoType;
using IXMLParcelaType = TXMLParcelaType;
using IXMLSignatureType = TXMLSignatureType;

// The document and its root: the document lives as long as the holder does.
class TnLoteRpsBetha
{
  public:
    // The root is created at once, so Raiz() has an element to work on from the start.
    explicit TnLoteRpsBetha(const QString &namespaceUri)
        : FDoc(std::make_unique<TnXMLDocument>()),
          FRaiz(FDoc->CriarRaiz(QStringLiteral("EnviarLoteRpsEnvio"), namespaceUri))
    {
    }
    // Returns a copy of the view; writes through it reach the same root element.
    IXMLEnviarLoteRpsEnvioType Raiz() const { return FRaiz; }
    // The reference is valid only while this holder lives, and it allows changes although the
    // method is const.
    TnXMLDocument &Documento() const { return *FDoc; }

  private:
    // Must stay declared before FRaiz: members are initialised in declaration order, and FRaiz is
    // made by calling CriarRaiz on this document.
    std::unique_ptr<TnXMLDocument> FDoc;
    IXMLEnviarLoteRpsEnvioType FRaiz;
};

// A new document "1.0" without encoding whose element EnviarLoteRpsEnvio declares `namespaceUri` as its default
// namespace (none when empty); every element made through the views takes it.
inline std::unique_ptr<TnLoteRpsBetha> NewEnviarLoteRpsEnvio(const QString &namespaceUri)
{
    // The caller owns the holder and must keep it in a variable while using the views. Chaining
    // Raiz() onto this call and keeping only the view would destroy the document at the end of the
    // statement.
    return std::make_unique<TnLoteRpsBetha>(namespaceUri);
}
} // namespace nXmlRpsBetha
