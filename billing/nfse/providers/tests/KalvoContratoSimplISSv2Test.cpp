// The typed contract of system 148's service: every type a member names is in the contract, every operation's
// messages are, and a value is written member by member in the contract's order and read back.
#include "billing/nfse/providers/KalvoWsdlSimplISSv2.h"
#include "framework/core/Exceptions.h"
#include "framework/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace nContratoSimplISSv2;

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(KalvoContratoSimplISSv2Test, TheInterfaceAndEveryTypeItNamesAreInTheContract)
{
    QStringList nomes;
    for (const TnOperacao &o : Operacoes()) {
        nomes << o.Nome;
        EXPECT_EQ(o.Resultado(), o.Nome + S("Result"));
        if (o.Nome == S("Versao")) {
            EXPECT_TRUE(o.Entrada.isEmpty() && o.Saida.isEmpty()) << "no request part, a text result";
            continue;
        }
        EXPECT_NE(Tipo(o.Entrada), nullptr) << o.Nome.toStdString();
        EXPECT_NE(Tipo(o.Saida), nullptr) << o.Nome.toStdString();
        // Only the lot consultation takes a second part, the pair of texts.
        EXPECT_EQ(o.Parametro, o.Nome == S("ConsultarLoteRps") ? S("ddDuasStrings") : QString())
            << o.Nome.toStdString();
    }
    EXPECT_EQ(nomes, QStringList({S("Versao"), S("RecepcionarLoteRps"), S("GerarNfse"), S("CancelarNfse"),
                                  S("ConsultarLoteRps"), S("ConsultarNfseRps"), S("ConsultarNfseServicoPrestado"),
                                  S("ConsultarNfseFaixa")}));
    for (const TnTipo &t : Tipos())
        for (const TnMembro &m : t.Membros)
            if (m.Valor == TnValor::Tipo) {
                EXPECT_NE(Tipo(m.Tipo), nullptr) << t.Nome.toStdString() << "." << m.Nome.toStdString();
            }
    EXPECT_EQ(SoapAction(S("http://simpliss.test/Sistema.Ws.Nfse/"), S("GerarNfse")),
              S("http://simpliss.test/Sistema.Ws.Nfse/INfseService/GerarNfse"));
    EXPECT_THROW(SoapAction(S("urn:x"), S("EmitirNota")), EnException);
    EXPECT_THROW(TnObjeto(S("tcNaoExiste")), EnException);
}

TEST(KalvoContratoSimplISSv2Test, AValueIsWrittenInTheContractsOrderAndReadBack)
{
    TnObjeto pedido(S("CancelarNfseEnvio"));
    TnObjeto &inf = pedido.Objeto(S("Pedido")).Objeto(S("InfPedidoCancelamento"));
    // Set out of order: written in the type's order, the attribute on the element, the required municipality as 0.
    inf.Definir(S("CodigoCancelamento"), S("1"));
    TnObjeto &id = inf.Objeto(S("IdentificacaoNfse"));
    id.Objeto(S("CpfCnpj")).Definir(S("Cnpj"), S("11222333000181"));
    id.Definir(S("Numero"), S("7001"));
    inf.Definir(S("Id"), S("canc1"));
    TnXMLDocument doc;
    pedido.Escrever(doc.CriarRaiz(S("CancelarNfseEnvio"), NsAbrasf()));
    EXPECT_EQ(doc.Xml(), S("<CancelarNfseEnvio xmlns=\"%1\"><Pedido><InfPedidoCancelamento Id=\"canc1\">"
                           "<IdentificacaoNfse><Numero>7001</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                           "<CodigoMunicipio>0</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1"
                           "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>")
                             .arg(NsAbrasf()));
    const TnObjeto lido = TnObjeto::Ler(doc.Raiz(), S("CancelarNfseEnvio"));
    const TnObjeto *idLido =
        lido.ObjetoDe(S("Pedido"))->ObjetoDe(S("InfPedidoCancelamento"))->ObjetoDe(S("IdentificacaoNfse"));
    ASSERT_NE(idLido, nullptr);
    EXPECT_EQ(idLido->Valor(S("Numero")), S("7001"));
    EXPECT_FALSE(idLido->Presente(S("InscricaoMunicipal")));

    // Each kind of value refuses what it cannot hold; a member the type does not have is refused.
    struct Caso {
        const char *tipo, *membro, *valor;
    } recusados[] = {{"tcIdentificacaoNfse", "Numero", "70O1"},
                     {"tcIdentificacaoNfse", "CodigoMunicipio", "x"},
                     {"tcIdentificacaoRps", "Tipo", "300"},
                     {"tcInfRps", "DataEmissao", "15/03/2024"},
                     {"tcConfirmacaoCancelamento", "DataHoraCancelamento", "amanhã"},
                     {"tcIdentificacaoNfse", "Serie", "A"}};
    for (const Caso &c : recusados) {
        TnObjeto o{S(c.tipo)};
        EXPECT_THROW(o.Definir(S(c.membro), S(c.valor)), EnException) << c.tipo << "." << c.membro;
    }
}

TEST(KalvoContratoSimplISSv2Test, AnAnswerIsReadWithItsListsAndReadOnlyMembersAreNeverWritten)
{
    const auto doc = TnXMLDocument::CarregarTexto(
        S("<GerarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>Aviso"
          "</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>A2</Codigo></MensagemRetorno></ListaMensagemRetorno>"
          "<ListaNfse><CompNfse><Nfse versao=\"2.03\"><InfNfse Id=\"N1\"><Numero>501</Numero><CodigoVerificacao>V5"
          "</CodigoVerificacao><DataEmissao>2024-03-15T10:00:00</DataEmissao><IdentificacaoRps><Numero>1</Numero>"
          "<Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse></GerarNfseResposta>")
            .arg(NsAbrasf()));
    const TnObjeto r = TnObjeto::Ler(doc->Raiz(), S("GerarNfseResposta"));
    const QList<const TnObjeto *> mensagens = r.Itens(S("ListaMensagemRetorno"));
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens[1]->Valor(S("Codigo")), S("A2"));
    const TnObjeto *nfse = r.ObjetoDe(S("ListaNfse"))->ObjetoDe(S("CompNfse"))->ObjetoDe(S("Nfse"));
    EXPECT_EQ(nfse->Valor(S("versao")), S("2.03"));
    const TnObjeto *inf = nfse->ObjetoDe(S("InfNfse"));
    EXPECT_EQ(inf->Valor(S("Numero")), S("501"));
    ASSERT_NE(inf->ObjetoDe(S("IdentificacaoRps")), nullptr) << "read from the answer";

    TnXMLDocument saida;
    inf->Escrever(saida.CriarRaiz(S("InfNfse"), NsAbrasf()));
    EXPECT_FALSE(saida.Xml().contains(S("IdentificacaoRps"))) << saida.Xml().toStdString();
    EXPECT_TRUE(saida.Xml().contains(S("<Numero>501</Numero><CodigoVerificacao>V5</CodigoVerificacao>")))
        << saida.Xml().toStdString();
}

// Raw-XML members (the signature's key, methods and transforms) are written as the markup they are, in the namespace
// of the element they go into, and read back as they were; the pair of texts is written in no namespace.
TEST(KalvoContratoSimplISSv2Test, RawXmlMembersAreWrittenAsTheirMarkupAndThePairOfTextsInNoNamespace)
{
    const QString ds = S("http://www.w3.org/2000/09/xmldsig#");
    TnObjeto assinatura(S("Signature"));
    TnObjeto &info = assinatura.Objeto(S("SignedInfo"));
    info.Definir(S("CanonicalizationMethod"),
                 S("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"));
    TnObjeto &ref = info.Adicionar(S("Reference"));
    ref.Definir(S("URI"), S("#canc1"));
    ref.AdicionarValor(S("Transforms"),
                       S("<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"));
    ref.AdicionarValor(S("Transforms"),
                       S("<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"));
    ref.Definir(S("DigestValue"), S("q1w2e3=="));
    assinatura.Objeto(S("SignatureValue")).Definir(S("Valor"), S("AbCd"));
    assinatura.Definir(S("KeyInfo"),
                       S("<KeyInfo><X509Data><X509Certificate>MIIB</X509Certificate></X509Data></KeyInfo>"));
    TnXMLDocument doc;
    assinatura.Escrever(doc.CriarRaiz(S("Signature"), ds));
    const QString esperado =
        S("<Signature xmlns=\"%1\"><SignedInfo><CanonicalizationMethod "
          "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><Reference URI=\"#canc1\"><Transforms>"
          "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform "
          "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestValue>q1w2e3=="
          "</DigestValue></Reference></SignedInfo><SignatureValue>AbCd</SignatureValue><KeyInfo><X509Data>"
          "<X509Certificate>MIIB</X509Certificate></X509Data></KeyInfo></Signature>")
            .arg(ds);
    EXPECT_EQ(doc.Xml().toStdString(), esperado.toStdString());
    // Every element is in the signature's namespace, also those written from markup.
    for (const char *n : {"KeyInfo", "X509Certificate", "Transform", "CanonicalizationMethod"})
        EXPECT_EQ(nXml::PegarNodePorNome(doc.Raiz(), S(n)).NamespaceURI(), ds) << n;

    // Read back and written again: the same document (a fragment read keeps the declaration of its namespace).
    const TnObjeto lido = TnObjeto::Ler(doc.Raiz(), S("Signature"));
    EXPECT_EQ(lido.ObjetoDe(S("SignedInfo"))->Itens(S("Reference")).value(0)->Valores(S("Transforms")).size(), 2);
    TnXMLDocument denovo;
    lido.Escrever(denovo.CriarRaiz(S("Signature"), ds));
    for (const char *n : {"KeyInfo", "X509Certificate", "Transform", "CanonicalizationMethod"})
        EXPECT_EQ(nXml::PegarNodePorNome(denovo.Raiz(), S(n)).NamespaceURI(), ds) << n;
    const QString declaracao = S(" xmlns=\"%1\"").arg(ds);
    EXPECT_EQ(QString(denovo.Xml()).remove(declaracao).toStdString(),
              QString(esperado).remove(declaracao).toStdString());

    // Markup of another element, or no markup, is refused when set; markup that is not well-formed when written.
    TnObjeto outra(S("Signature"));
    for (const char *v : {"<X509Data/>", "KeyInfo", "", "<KeyInfoExtra/>"})
        EXPECT_THROW(outra.Definir(S("KeyInfo"), S(v)), EnException) << v;
    outra.Definir(S("KeyInfo"), S("<KeyInfo><X509Data></KeyInfo>"));
    TnXMLDocument mal;
    EXPECT_THROW(outra.Escrever(mal.CriarRaiz(S("Signature"), ds)), EnException);

    // The lot consultation's second part: two texts, unqualified even under an element of the service.
    TnObjeto par(S("ddDuasStrings"));
    par.Definir(S("P1"), S("a<b"));
    par.Definir(S("P2"), S("2"));
    TnXMLDocument parte;
    TnXmlNode pParam = parte.CriarRaiz(S("ConsultarLoteRps"), S("http://simpliss.test/Sistema.Ws.Nfse"))
                           .AdicionarFilhoNs(S("pParam"), QString());
    par.Escrever(pParam);
    EXPECT_EQ(nXml::PegarNodePorNome(parte.Raiz(), S("P1")).NamespaceURI(), QString()) << parte.Xml().toStdString();
    EXPECT_EQ(nXml::ValueTagOrEmpty(parte.Raiz(), S("P1")), S("a<b"));
    EXPECT_TRUE(parte.Xml().contains(S("<P1 xmlns=\"\">a&lt;b</P1><P2 xmlns=\"\">2</P2>")))
        << parte.Xml().toStdString();
}
