// The typed contract of system 148's service: every type a member names is in the contract, every operation's
// messages are, and a value is written member by member in the contract's order and read back.
#include "billing/nfse/providers/KalvoWsdlSimplISSv2.h"
#include "framework/core/Exceptions.h"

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
    ASSERT_EQ(Operacoes().size(), 8);
    for (const TnOperacao &o : Operacoes()) {
        EXPECT_NE(Tipo(o.Entrada), nullptr) << o.Nome.toStdString();
        EXPECT_NE(Tipo(o.Saida), nullptr) << o.Nome.toStdString();
    }
    for (const TnTipo &t : Tipos())
        for (const TnMembro &m : t.Membros)
            if (m.Valor == TnValor::Tipo)
                EXPECT_NE(Tipo(m.Tipo), nullptr) << t.Nome.toStdString() << "." << m.Nome.toStdString();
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
