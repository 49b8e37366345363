// Typed views over the framework's XML nodes for the lot bindings: a view holds one node handle and reads or
// writes its children by name. A child element is created, empty, the first time it is read or written (appended
// after the children already there, in the parent's default namespace); attributes are read without creating.
#pragma once

#include "framework/core/Exceptions.h"
#include "framework/xml/XmlDocument.h"

#include <QString>

class TnVisaoXml
{
  public:
    TnVisaoXml() = default;
    explicit TnVisaoXml(const TnXmlNode &node) : FNode(node) {}
    TnXmlNode Node() const { return FNode; }
    bool IsNull() const { return FNode.IsNull(); }

  protected:
    QString Ler(const char *nome) const { return TnXmlNode(FNode).Filho(QString::fromLatin1(nome)).Texto(); }
    void Gravar(const char *nome, const QString &valor) const
    {
        TnXmlNode(FNode).Filho(QString::fromLatin1(nome)).SetTexto(valor);
    }
    QString LerAtributo(const char *nome) const { return FNode.Atributo(QString::fromLatin1(nome)); }
    void GravarAtributo(const char *nome, const QString &valor) const
    {
        TnXmlNode(FNode).SetAtributo(QString::fromLatin1(nome), valor);
    }
    int LerInteiro(const char *nome) const
    {
        bool ok = false;
        const QString t = Ler(nome);
        const int v = t.trimmed().toInt(&ok);
        if (!ok)
            throw EnException(
                QStringLiteral("'%1' não é um valor inteiro válido (%2).").arg(t, QString::fromLatin1(nome)));
        return v;
    }
    template <class T> T No(const char *nome) const { return T(TnXmlNode(FNode).Filho(QString::fromLatin1(nome))); }

    TnXmlNode FNode;
};

// A text element: Nome() reads, SetNome(v) writes; both create the element when it is missing.
#define KALVO_XML_TEXTO(Nome)                                                                                          \
    QString Nome() const                                                                                               \
    {                                                                                                                  \
        return Ler(#Nome);                                                                                             \
    }                                                                                                                  \
    void Set##Nome(const QString &v) const                                                                             \
    {                                                                                                                  \
        Gravar(#Nome, v);                                                                                              \
    }
// An attribute: Nome() reads, SetNome(v) writes.
#define KALVO_XML_ATRIBUTO(Nome)                                                                                       \
    QString Nome() const                                                                                               \
    {                                                                                                                  \
        return LerAtributo(#Nome);                                                                                     \
    }                                                                                                                  \
    void Set##Nome(const QString &v) const                                                                             \
    {                                                                                                                  \
        GravarAtributo(#Nome, v);                                                                                      \
    }
// A whole-number element: Nome() reads it (an absent, empty or other text throws EnException after the element is
// created), SetNome(n) writes it in plain decimal.
#define KALVO_XML_INTEIRO(Nome)                                                                                        \
    int Nome() const                                                                                                   \
    {                                                                                                                  \
        return LerInteiro(#Nome);                                                                                      \
    }                                                                                                                  \
    void Set##Nome(int v) const                                                                                        \
    {                                                                                                                  \
        Gravar(#Nome, QString::number(v));                                                                             \
    }
// A structured child seen as its own view (always the first child of that name).
#define KALVO_XML_NO(Tipo, Nome)                                                                                       \
    Tipo Nome() const                                                                                                  \
    {                                                                                                                  \
        return No<Tipo>(#Nome);                                                                                        \
    }
