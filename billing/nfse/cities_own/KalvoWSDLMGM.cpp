// The clients of system 97.
#include "billing/nfse/cities_own/KalvoWSDLMGM.h"

#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/net/Http.h"
#include "framework/nfse/Soap.h"
#include "framework/xml/XmlDocument.h"

#include <QUrl>

namespace
{
QString Escapar(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : nXml::ConverterXMLParaTexto(texto)) {
        if (c.unicode() > 0xFF)
            r += L("&#%1;").arg(c.unicode());
        else
            r += c;
    }
    return r;
}

// "https://host[:port]" of an address.
QString Origem(const QString &url)
{
    const QUrl u(url);
    return u.scheme() + L("://") + u.authority();
}

int TimeoutSegundos()
{
    return TnSettings::Instance().Value(L("nfse/timeoutSegundos"), 120).toInt();
}
} // namespace

namespace nMGM
{
TnOperacaoWsdl LerWsdl(const QString &wsdl, const QString &operacao)
{
    const auto doc = TnXMLDocument::CarregarTexto(wsdl);
    TnOperacaoWsdl r;
    for (const TnXmlNode &s : nXml::PegarNodesPorNome(doc->Raiz(), L("service"))) {
        if (s.Atributo(L("name")) != L("webservice"))
            continue;
        for (const TnXmlNode &p : s.Filhos(L("port")))
            if (p.Atributo(L("name")) == L("webservicePort"))
                r.Endereco = nXml::PegarNodePorNome(p, L("address")).Atributo(L("location")).trimmed();
    }
    if (r.Endereco.isEmpty())
        throw EnException(L("O WSDL do serviço de NFS-e não traz o endereço do serviço \"webservice\", porta "
                            "\"webservicePort\"."));
    for (const TnXmlNode &o : nXml::PegarNodesPorNome(doc->Raiz(), L("operation"))) {
        if (o.Atributo(L("name")) != operacao)
            continue;
        const TnXmlNode soap = o.PrimeiroFilho(L("operation"));
        if (!soap.IsNull() && r.SoapAction.isEmpty())
            r.SoapAction = soap.Atributo(L("soapAction")).trimmed();
        const TnXmlNode corpo = nXml::PegarNodePorNome(o, L("body"));
        if (!corpo.IsNull() && r.Namespace.isEmpty())
            r.Namespace = corpo.Atributo(L("namespace")).trimmed();
    }
    return r;
}

QByteArray Envelope(const QString &operacao, const QString &ns, const QList<QPair<QString, QString>> &parametros)
{
    QString t =
        L("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" "
          "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>"
          "<ns1:%2 xmlns:ns1=\"%3\">")
            .arg(L(nSoap::Ns11), operacao, Escapar(ns));
    for (const auto &[nome, valor] : parametros)
        t += L("<%1 xsi:type=\"xsd:string\">%2</%1>").arg(nome, Escapar(valor));
    t += L("</ns1:%1></SOAP-ENV:Body></SOAP-ENV:Envelope>").arg(operacao);
    return t.toLatin1();
}

// The okk of the first item of the answer's array: an empty array, or a first item without okk, gives an empty
// text whatever the later items hold.
QString LerOkk(const QByteArray &resposta)
{
    const auto doc = TnXMLDocument::Carregar(resposta);
    // Body / the operation's response / its array / the first item / okk.
    const TnXmlNode lista = nXml::PegarNodePorNome(doc->Raiz(), L("Body")).PrimeiroFilho().PrimeiroFilho();
    const TnXmlNode okk = lista.PrimeiroFilho().PrimeiroFilho(L("okk"));
    return okk.IsNull() ? QString() : okk.Texto();
}
} // namespace nMGM

QString TnWsdlServicoMGM::ChamarOperacao(const QString &operacao, const QString &caminhoServico,
                                         const QList<QPair<QString, QString>> &parametros)
{
    TnHttpRequisicao w;
    w.Metodo = L("GET");
    w.Url = FParams.Url.trimmed();
    w.Homologacao = FParams.Homologacao;
    w.TimeoutSegundos = TimeoutSegundos();
    const TnHttpResposta wsdl = nHttp::EnviarOk(w);
    nMGM::TnOperacaoWsdl op;
    try {
        op = nMGM::LerWsdl(QString::fromUtf8(wsdl.Corpo), operacao);
    } catch (const EnException &e) {
        throw EnException(L("Não foi possível ler o WSDL do serviço de NFS-e em %1: %2").arg(w.Url, e.Message()));
    }
    // The hosts of the namespace and of the action are the layout's settings when the WSDL names none.
    const auto host = [&](const char *chave) {
        const QString h = TnSettings::Instance().Value(L(chave)).toString().trimmed();
        return h.isEmpty() ? Origem(op.Endereco) : h;
    };
    if (op.Namespace.isEmpty())
        op.Namespace = host("nfse/mgmHostNamespace") + caminhoServico;
    if (op.SoapAction.isEmpty())
        op.SoapAction = host("nfse/mgmHostSoapAction") + caminhoServico + u'/' + operacao;

    TnHttpRequisicao h;
    h.Url = op.Endereco;
    h.Corpo = nMGM::Envelope(operacao, op.Namespace, parametros);
    h.Cabecalhos = {{L("Content-Type"), L("text/xml; charset=ISO-8859-1")},
                    {L("SOAPAction"), u'"' + op.SoapAction + u'"'}};
    h.Homologacao = FParams.Homologacao;
    h.TimeoutSegundos = TimeoutSegundos();
    const TnHttpResposta a = nHttp::Enviar(h);
    const QString texto = QString::fromLatin1(a.Corpo);
    if (!texto.trimmed().isEmpty() && texto.trimmed().startsWith(u'<'))
        nSoap::VerificarFault(texto);
    if (!a.Sucesso())
        throw EnHttp(L("O serviço respondeu com o erro HTTP %1 (%2).").arg(a.Status).arg(op.Endereco), a.Status,
                     a.Corpo);
    try {
        return nMGM::LerOkk(a.Corpo);
    } catch (const EnException &e) {
        throw EnException(L("A resposta do serviço de NFS-e não é um XML válido: %1").arg(e.Message()));
    }
}

QString TnWsdlServicoMGMEnvio::Chamar(const QString &)
{
    QList<QPair<QString, QString>> p;
    for (const QString &m : nXmlRpsMGM::ParametrosEnvio())
        p.append({m, FObjetoDado.Get(m)});
    return ChamarOperacao(L("EnvNfe"), L("/issqn/wservice/wsnfeenvia.php"), p);
}

QString TnWsdlServicoMGMConsulta::Chamar(const QString &)
{
    QList<QPair<QString, QString>> p;
    for (const QString &m : nXmlRpsMGM::MembrosComuns())
        p.append({m, FObjetoDado.Get(m)});
    p.append({L("tipo"), L("2")});
    return ChamarOperacao(L("ConsultaNfe"), L("/issqn/wservice/wsnfeconsulta.php"), p);
}
