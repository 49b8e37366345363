// The typed contract of the SimplISS version 2 NFS-e web service: the service interface INfseService (its eight
// operations and their SOAP actions) and the message and data types the service carries (the ABRASF NFS-e schema
// as this service serves it and the XML Signature types), each type with its members in the order they are
// written, a raw-XML member (the signature's key, methods and transforms) kept and written as the markup it is.
// System 148 assembles its envelopes itself; it takes the operations' actions from here and reads the service's
// answers through these types.
//
//   nContratoSimplISSv2::TnObjeto pedido(QStringLiteral("CancelarNfseEnvio"));
//   auto &inf = pedido.Objeto("Pedido").Objeto("InfPedidoCancelamento");
//   inf.Definir("Id", "canc1");
//   inf.Objeto("IdentificacaoNfse").Definir("Numero", "7001");   // a decimal: refused unless digits
//   pedido.Escrever(raiz);                                          // members in order, only those set
//   auto resposta = nContratoSimplISSv2::TnObjeto::Ler(no, QStringLiteral("GerarNfseResposta"));
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

#include "framework/xml/XmlDocument.h"

namespace nContratoSimplISSv2
{
// The kinds of value a member holds.
enum class TnValor { Texto, Int32, Int64, Byte, Decimal, Data, DataHora, Fragmento, Bytes, Tipo };
// How a member is written: optional (only when set), required (always; a number never set as 0), an attribute, a
// repeated element, a wrapper holding one item element per value, the XML Signature element, the element's text.
enum class TnForma { Opcional, Obrigatorio, Atributo, Repetido, Lista, Assinatura, TextoProprio };
// Nenhum: a type registered in no namespace (its elements unqualified).
enum class TnNamespace { Abrasf, Dsig, Xsd, Nenhum };

struct TnMembro {
    QString Nome;
    TnForma Forma = TnForma::Opcional;
    TnValor Valor = TnValor::Texto;
    QString Tipo;                // the member's type when Valor is Tipo (and of a Lista's items)
    QString Item;                // the item element of a Lista
    bool SomenteLeitura = false; // filled when an answer is read; never written
};

struct TnTipo {
    QString Nome;    // the binding's name
    QString NomeXml; // the XML type name
    TnNamespace Namespace = TnNamespace::Abrasf;
    QList<TnMembro> Membros;
    const TnMembro *Membro(const QString &nome) const;
};

struct TnOperacao {
    QString Nome;
    QString Entrada;   // the request part's element and type (empty: the operation takes none)
    QString Saida;     // the result's type (empty: a text)
    QString Parametro; // the type of the second request part, pParam (empty: none)
    QString Resultado() const { return Nome + QStringLiteral("Result"); } // the result element
};

QString NsAbrasf();
QString NsXsd();
QString Namespace(TnNamespace ns);

const QList<TnTipo> &Tipos();
const TnTipo *Tipo(const QString &nome);
const QList<TnOperacao> &Operacoes();
// The SOAP action of an operation of INfseService in the service namespace `nsServico` (its stem); throws
// EnException for an operation the interface does not have.
QString SoapAction(const QString &nsServico, const QString &operacao);

// A value of one of the contract's types: its members, each with its presence flag.
class TnObjeto
{
  public:
    explicit TnObjeto(const QString &tipo); // throws EnException for a type the contract does not have
    const TnTipo &Tipo() const { return *FTipo; }

    // A plain member (optional, required, attribute, text); the value is checked against the member's kind (a raw-XML
    // member takes the markup of its element, "<KeyInfo>...</KeyInfo>").
    void Definir(const QString &membro, const QString &valor);
    // One more value of a repeated plain member.
    void AdicionarValor(const QString &membro, const QString &valor);
    // A member of a type of the contract, created (and marked present) on first use.
    TnObjeto &Objeto(const QString &membro);
    // One more item of a repeated or list member of a type of the contract.
    TnObjeto &Adicionar(const QString &membro);

    bool Presente(const QString &membro) const;
    QString Valor(const QString &membro) const; // the first value; empty when absent
    QStringList Valores(const QString &membro) const;
    const TnObjeto *ObjetoDe(const QString &membro) const; // nullptr when absent
    QList<const TnObjeto *> Itens(const QString &membro) const;

    // Writes the members into `elemento` (the type's own element, already created).
    void Escrever(TnXmlNode elemento) const;
    // Reads `elemento` as a value of type `tipo` (members by local name; unknown elements are left aside).
    static TnObjeto Ler(const TnXmlNode &elemento, const QString &tipo);

  private:
    struct TnEntrada {
        bool Presente = false;
        QStringList Valores;
        QList<std::shared_ptr<TnObjeto>> Objetos;
    };
    const TnMembro &MembroOuErro(const QString &nome) const;
    void Conferir(const TnMembro &m, const QString &valor) const;
    TnEntrada &Entrada(const TnMembro &m);

    const TnTipo *FTipo = nullptr;
    QMap<QString, TnEntrada> FMembros;
};
} // namespace nContratoSimplISSv2
