// The two request documents of NFS-e system 97 (MGM): EnvNfeRequest (send) and ConsultaNfeRequest (consult). Both
// are flat, without namespace: every member is a text element right under the root. They only hold the values of
// one exchange; the SOAP clients read each member back as one parameter of the provider's operation, and the
// root's markup is what goes into the request log.
//
//   auto envio = nXmlRpsMGM::NewEnvNfeRequest();
//   envio->Raiz().Set("cnpj", "12345678000195");      // created at the end the first time it is touched
//   QString v = envio->Raiz().Get("f2n");              // reading creates it too (empty)
#pragma once

#include "billing/nfse/cities_more/bindings/VisaoXml.h"

#include <QStringList>
#include <memory>

namespace nXmlRpsMGM
{
// The members common to both requests, in order.
inline const QStringList &MembrosComuns()
{
    static const QStringList m{QStringLiteral("usuario"), QStringLiteral("pass"), QStringLiteral("prf"),
                               QStringLiteral("usr"), QStringLiteral("ctr")};
    return m;
}

// The members of the send request after the common ones, in the order of the provider's send parameters; the last
// three (Simples Nacional revenue, annex and start of activity) travel only in the document.
inline const QStringList &MembrosEnvio()
{
    static const QStringList m = [] {
        QStringList r = QStringLiteral("cnpj cnpjn ie im lgr num cpl bai cid est cep fon mail dat").split(u' ');
        for (int i = 1; i <= 6; ++i)
            for (const char *s : {"n", "d", "v"})
                r << QStringLiteral("f%1%2").arg(i).arg(QLatin1String(s));
        for (const char *g : {"item", "aliq", "val"})
            for (int i = 1; i <= 3; ++i)
                r << QLatin1String(g) + QString::number(i);
        r << QStringLiteral("loc ret txt val valtrib iss issret desci desco binss birrf bcsll bpis bcofins ainss airrf "
                            "acsll apis acofins inss irrf csll pis cofins")
                 .split(u' ');
        for (const char *g : {"item", "aliq", "val"})
            for (int i = 4; i <= 8; ++i)
                r << QLatin1String(g) + QString::number(i);
        for (const char *g : {"iteser", "alqser", "valser"})
            for (int i = 1; i <= 8; ++i)
                r << QLatin1String(g) + QString::number(i);
        r << QStringLiteral("paisest") << QStringLiteral("ssrecbr") << QStringLiteral("ssanexo")
          << QStringLiteral("ssdtini");
        return r;
    }();
    return m;
}

// The members the provider's send operation takes, in order: the common ones, then the send members up to
// "paisest".
inline QStringList ParametrosEnvio()
{
    QStringList r = MembrosComuns() + MembrosEnvio();
    r.removeLast();
    r.removeLast();
    r.removeLast();
    return r;
}

// A request: one text member per child element of the root.
struct TXMLNfseMGM : TnVisaoXml {
    using TnVisaoXml::TnVisaoXml;
    // The member's text; an absent member is created (appended, empty).
    QString Get(const QString &membro) const { return TnXmlNode(FNode).Filho(membro).Texto(); }
    // Writes in place, or appends the member when it is absent.
    void Set(const QString &membro, const QString &valor) const { TnXmlNode(FNode).Filho(membro).SetTexto(valor); }
    // The root with its children, without declaration.
    QString Xml() const { return FNode.OuterXml(); }
};
using IXMLNfseMGM = TXMLNfseMGM;
using IXMLNfseEnvio = TXMLNfseMGM;
using IXMLNfseConsulta = TXMLNfseMGM;

// The document and its root: the document lives as long as the holder does.
class TnRequisicaoMGM
{
  public:
    explicit TnRequisicaoMGM(const QString &raiz)
        : FDoc(std::make_unique<TnXMLDocument>()), FRaiz(FDoc->CriarRaiz(raiz))
    {
    }
    IXMLNfseMGM Raiz() const { return FRaiz; }

  private:
    std::unique_ptr<TnXMLDocument> FDoc;
    IXMLNfseMGM FRaiz;
};

inline std::unique_ptr<TnRequisicaoMGM> NewEnvNfeRequest()
{
    return std::make_unique<TnRequisicaoMGM>(QStringLiteral("EnvNfeRequest"));
}
inline std::unique_ptr<TnRequisicaoMGM> NewConsultaNfeRequest()
{
    return std::make_unique<TnRequisicaoMGM>(QStringLiteral("ConsultaNfeRequest"));
}
} // namespace nXmlRpsMGM
