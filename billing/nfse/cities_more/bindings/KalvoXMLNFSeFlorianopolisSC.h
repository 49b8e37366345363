// The Florianópolis NFS-e issue request InfRequisicao (one per invoice) as typed views over the framework's XML
// document; elements are created where they are first touched, so a writer touches them in the schema's order.
// The writer creates the document and its root in the city's request namespace.
#pragma once

#include "billing/nfse/cities_more/bindings/VisaoXml.h"

namespace nXmlNfseFlorianopolis
{
// Each view here holds one node handle and no data of its own, so copies of a view write to the
// same document. A writer starts at TXMLTcInfRequisicao and goes down through the structured
// getters, which find their child or append an empty one. Getters therefore change the document:
// looking into an optional block leaves an empty element behind. Service items need the most care
// over order, because they sit directly among the other fields of TXMLTcDadosServico.
struct TXMLTcInformacaoAEDF : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // This element lies inside a block that is also named AEDF, so the call from the request is
    // AEDF().SetAEDF(v).
    KALVO_XML_TEXTO(AEDF)
    KALVO_XML_TEXTO(TipoAedf)
};

struct TXMLTcItemServico : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // Whole numbers pass through int, so leading zeros are lost: SetCST(0) writes "0", not "00".
    // Reading one of these before it is written throws and leaves the empty element in place.
    KALVO_XML_INTEIRO(IdCNAE)
    KALVO_XML_INTEIRO(CodigoAtividade)
    KALVO_XML_TEXTO(DescricaoServico)
    KALVO_XML_INTEIRO(CST)
    KALVO_XML_TEXTO(Aliquota)
    KALVO_XML_TEXTO(ValorUnitario)
    KALVO_XML_TEXTO(Quantidade)
    KALVO_XML_TEXTO(ValorTotal)
};

struct TXMLTcItemServicoList : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // Looks at the children present now and creates none, so it gives 0 before the first Add.
    int Count() const { return FNode.Filhos(QStringLiteral("ItemServico")).size(); }
    TXMLTcItemServico Items(int i) const
    {
        // The index must lie in 0 to Count() - 1; unlike the named getters, this does not create a
        // missing item.
        return TXMLTcItemServico(FNode.Filhos(QStringLiteral("ItemServico")).at(i));
    }
    TXMLTcItemServico Add() const
    {
        // Appends a new item on each call, even if an earlier one is still empty. Keep the
        // returned view to fill that item.
        return TXMLTcItemServico(TnXmlNode(FNode).AdicionarFilho(QStringLiteral("ItemServico")));
    }
};

struct TXMLTcDadosServico : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // The list view wraps this same node, not a child, so calling it creates nothing and its items
    // become siblings of BaseCalculo. Add all the items before touching BaseCalculo: adding one,
    // setting BaseCalculo and adding another gives ItemServico, BaseCalculo, ItemServico.
    TXMLTcItemServicoList ItemServico() const { return TXMLTcItemServicoList(FNode); }
    KALVO_XML_TEXTO(BaseCalculo)
    KALVO_XML_TEXTO(ValorISSQN)
    KALVO_XML_TEXTO(BaseCalculoSubstituicao)
    KALVO_XML_TEXTO(ValorISSQNSubstituicao)
    KALVO_XML_TEXTO(ValorTotalServicos)
    KALVO_XML_TEXTO(DadosAdicionais)
};

struct TXMLTcMunicipio : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_INTEIRO(CodigoMunicipio)
    KALVO_XML_TEXTO(NomeMunicipio)
};

struct TXMLTcCodigoPostal : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(CEP)
    KALVO_XML_TEXTO(PostalCode)
};

struct TXMLTcEndereco : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(Logradouro)
    KALVO_XML_TEXTO(NumeroEndereco)
    KALVO_XML_TEXTO(ComplementoEndereco)
    KALVO_XML_TEXTO(Bairro)
    KALVO_XML_NO(TXMLTcMunicipio, Municipio)
    KALVO_XML_NO(TXMLTcCodigoPostal, CodigoPostal)
    KALVO_XML_TEXTO(UF)
    KALVO_XML_INTEIRO(Pais)
};

struct TXMLTcContato : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(Email)
    // A 64-bit number: the writer puts its digits.
    KALVO_XML_TEXTO(Telefone)
};

struct TXMLTcIdentificacaoPrestador : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_TEXTO(CNPJ)
    KALVO_XML_TEXTO(InscricaoMunicipal)
};

struct TXMLTcDadosPrestador : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLTcIdentificacaoPrestador, IdentificacaoPrestador)
    KALVO_XML_TEXTO(RazaoSocial)
    KALVO_XML_NO(TXMLTcEndereco, Endereco)
    KALVO_XML_NO(TXMLTcContato, Contato)
};

struct TXMLTcCPFCNPJ : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // Touch just the one that applies, since even reading the other adds it as an empty element.
    KALVO_XML_TEXTO(CPF)
    KALVO_XML_TEXTO(CNPJ)
};

struct TXMLTcDocIdTomador : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLTcCPFCNPJ, CPFCNPJ)
    KALVO_XML_TEXTO(Outros)
};

struct TXMLTcIdentificacaoTomador : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLTcDocIdTomador, DocIdTomador)
    KALVO_XML_TEXTO(InscricaoMunicipal)
};

struct TXMLTcDadosTomador : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_NO(TXMLTcIdentificacaoTomador, IdentificacaoTomador)
    KALVO_XML_TEXTO(RazaoSocial)
    KALVO_XML_NO(TXMLTcEndereco, Endereco)
    KALVO_XML_NO(TXMLTcContato, Contato)
};

struct TXMLTcInfRequisicao : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    KALVO_XML_ATRIBUTO(Id)
    KALVO_XML_TEXTO(Versao)
    KALVO_XML_INTEIRO(TipoSistema)
    KALVO_XML_TEXTO(Identificacao)
    KALVO_XML_NO(TXMLTcInformacaoAEDF, AEDF)
    KALVO_XML_TEXTO(CodigoVerificacao)
    KALVO_XML_TEXTO(DataEmissao)
    KALVO_XML_INTEIRO(NumeroSerieRequisicao)
    KALVO_XML_INTEIRO(NumeroSerieSubst)
    KALVO_XML_INTEIRO(CFPS)
    KALVO_XML_INTEIRO(StatusRequisicao)
    KALVO_XML_NO(TXMLTcDadosServico, DadosServico)
    KALVO_XML_NO(TXMLTcDadosPrestador, Prestador)
    KALVO_XML_NO(TXMLTcDadosTomador, Tomador)
};

using IXMLTcInfRequisicao = TXMLTcInfRequisicao;
using IXMLTcDadosServico = TXMLTcDadosServico;
using IXMLTcItemServico = TXMLTcItemServico;
using IXMLTcDadosTomador = TXMLTcDadosTomador;
using IXMLTcEndereco = TXMLTcEndereco;
} // namespace nXmlNfseFlorianopolis
