// The integrator clients' JSON builder, answer reader and HTTP point.
#include "billing/nfse/providers/KalvoNfseIntegrador.h"

#include "billing/nfse/core/KalvoNfseClasses.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/net/Http.h"
#include "framework/nfse/LogTroca.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>

namespace nIntegradorNfse
{

// Pairs are read by position, so a missing item in the middle of the list shifts every name and
// value after it.
TnHeaders MontarHeaders(const QStringList &args)
{
    TnHeaders h;
    for (qsizetype i = 0; i < args.size(); i += 2)
        h.append({args[i], i + 1 < args.size() ? args[i + 1] : QString()});
    return h;
}

// ---- builder

struct TnJsonIntegrador::Membro {
    QString Nome;
    // Says which of the fields below holds the value; Texto reads only that one. It starts as
    // Valor, which is why SetValor doesn't set it.
    enum Tipo { Valor, Numero, Objeto, Objetos } Tipo = Valor;
    QJsonValue Json;                                 // Valor (a QJsonArray too)
    // Kept as text so that the digits go out as they came: "12.50" would become 12.5 if it passed
    // through a double.
    QString TextoNum;                                // Numero
    // Held by pointer, so a copy of a member shares its child object instead of duplicating it.
    std::shared_ptr<TnJsonIntegrador::Objeto> Filho; // Objeto
    QList<TnJsonIntegrador> Lista;                   // Objetos
};

// A list and not a map: order of insertion and repeated names both have to survive until Texto
// writes them.
struct TnJsonIntegrador::Objeto {
    QList<Membro> Membros;
};

namespace
{
// QJsonDocument takes only an array or an object as its root, so the value is wrapped in a
// one-item array and the outer brackets are cut off again. The text a"b gives ["a\"b"] and then
// "a\"b", quotes and escapes included; an array value [1,2] passes through [[1,2]] the same way.
QString Escalar(const QJsonValue &v)
{
    QString t = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    return t.mid(1, t.size() - 2);
}

QString NomeJson(const QString &nome)
{
    return Escalar(QJsonValue(nome));
}
} // namespace

// The root exists from the start, so Caminhar and Texto dereference it without a check, and a
// builder with nothing set writes {}. Copying a builder copies this pointer: both copies then
// write into the same object.
TnJsonIntegrador::TnJsonIntegrador() : FRaiz(std::make_shared<Objeto>()) {}

// Walks from the root, making the objects that are missing, and hands back the object that takes
// the value, with the last segment in nome. For "endereco/cep" it finds or makes "endereco",
// returns it and sets nome to "cep". The caller appends the member itself.
TnJsonIntegrador::Objeto &TnJsonIntegrador::Caminhar(const QString &caminho, QString &nome)
{
    const QStringList partes = caminho.split(u'/');
    Objeto *o = FRaiz.get();
    for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
        Membro *achado = nullptr;
        // Only members of type Objeto match: a plain value of the same name is passed over and a
        // second member with that name is made. With several matches the last one wins, as the
        // loop doesn't stop early.
        for (Membro &m : o->Membros)
            if (m.Nome == partes[i] && m.Tipo == Membro::Objeto)
                achado = &m;
        if (!achado) {
            Membro m;
            m.Nome = partes[i];
            m.Tipo = Membro::Objeto;
            m.Filho = std::make_shared<Objeto>();
            o->Membros.append(m);
            // The pointer is taken after the append, which may move the list's storage, and must
            // lead to the stored copy, not to the local m.
            achado = &o->Membros.last();
        }
        o = achado->Filho.get();
    }
    nome = partes.last();
    return *o;
}

TnJsonIntegrador &TnJsonIntegrador::SetString(const QString &caminho, const QString &valor, int tamMax)
{
    // Leaving before Caminhar means that a blank text doesn't create its parent objects either: a
    // blank "endereco/cep" alone leaves no "endereco". Blankness is judged on the trimmed text,
    // but the text is stored untrimmed, so outer spaces count towards tamMax.
    if (valor.trimmed().isEmpty())
        return *this;
    return SetValor(caminho, tamMax > 0 ? valor.left(tamMax) : valor);
}

TnJsonIntegrador &TnJsonIntegrador::SetValor(const QString &caminho, const QJsonValue &valor)
{
    Membro m;
    // Caminhar fills m.Nome, so it has to run before the append.
    Objeto &o = Caminhar(caminho, m.Nome);
    m.Json = valor;
    o.Membros.append(m);
    return *this;
}

TnJsonIntegrador &TnJsonIntegrador::SetNumero(const QString &caminho, const QString &numero)
{
    // The text is later written into the JSON without quotes or escapes, so this pattern is its
    // only filter. "-3" and "12.50" pass; "1.234,56", ".5" and "1e3" throw.
    static const QRegularExpression re(L("^-?\\d+(\\.\\d+)?$"));
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return SetValor(caminho, QJsonValue::Null);
    // Checked before Caminhar, so a refused number leaves the builder as it was.
    if (!re.match(n).hasMatch())
        throw EnException(L("O valor \"%1\" de %2 não é um número.").arg(n, caminho));
    Membro m;
    Objeto &o = Caminhar(caminho, m.Nome);
    m.Tipo = Membro::Numero;
    m.TextoNum = n;
    o.Membros.append(m);
    return *this;
}

TnJsonIntegrador &TnJsonIntegrador::SetTextoOuNulo(const QString &caminho, const QString &valor)
{
    // The test doesn't trim, unlike the one in SetString: a text of spaces is sent as it is, not
    // as null.
    return SetValor(caminho, valor.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(valor));
}

TnJsonIntegrador &TnJsonIntegrador::SetSubjson(const QString &caminho, const QJsonArray &array)
{
    return SetValor(caminho, array);
}

TnJsonIntegrador &TnJsonIntegrador::SetSubjson(const QString &caminho, const QList<TnJsonIntegrador> &objetos)
{
    Membro m;
    Objeto &o = Caminhar(caminho, m.Nome);
    m.Tipo = Membro::Objetos;
    // The list holds copies of the builders, which share their roots with the originals, so a
    // change made to one of them after this call still shows in the output. An empty list is
    // written as [].
    m.Lista = objetos;
    o.Membros.append(m);
    return *this;
}

QString TnJsonIntegrador::Texto(bool escaparNaoAscii) const
{
    // Rendered by hand: the members keep their order and a repeated name stays repeated.
    struct R {
        static void Objeto(const TnJsonIntegrador::Objeto &o, QString &s)
        {
            s += u'{';
            bool primeiro = true;
            for (const Membro &m : o.Membros) {
                if (!primeiro)
                    s += u',';
                primeiro = false;
                s += NomeJson(m.Nome) + u':';
                switch (m.Tipo) {
                case Membro::Valor:
                    s += Escalar(m.Json);
                    break;
                case Membro::Numero:
                    s += m.TextoNum;
                    break;
                case Membro::Objeto:
                    // Recursion follows the nesting of the paths; the local struct is there so
                    // that the function can call itself.
                    Objeto(*m.Filho, s);
                    break;
                case Membro::Objetos: {
                    s += u'[';
                    for (qsizetype i = 0; i < m.Lista.size(); ++i) {
                        if (i > 0)
                            s += u',';
                        Objeto(*m.Lista[i].FRaiz, s);
                    }
                    s += u']';
                    break;
                }
                }
            }
            s += u'}';
        }
    };
    QString s;
    R::Objeto(*FRaiz, s);
    if (!escaparNaoAscii)
        return s;
    QString e;
    e.reserve(s.size());
    for (const QChar c : s) {
        if (c.unicode() < 0x80)
            e += c;
        else
            e += L("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return e;
}

// ---- answers

TnRespostaJson::TnRespostaJson(const QString &texto)
{
    QJsonParseError erro;
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    // An array at the top is accepted too, and is read with paths such as "0/id". With any other
    // text FRaiz stays null, so lookups find nothing and don't fail.
    FValido = erro.error == QJsonParseError::NoError && (d.isObject() || d.isArray());
    if (FValido)
        FRaiz = d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array());
}

QJsonValue TnRespostaJson::ValorJson(const QString &caminho) const
{
    QJsonValue v = FRaiz;
    // Empty segments are dropped, so "/data//id" reads like "data/id" and an empty path gives the
    // root itself. In "erros/0/texto" the "0" is an index if "erros" is an array, and a member
    // name if it is an object.
    for (const QString &p : caminho.split(u'/', Qt::SkipEmptyParts)) {
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            if (!o.contains(p))
                return QJsonValue(QJsonValue::Undefined);
            v = o.value(p);
        } else if (v.isArray()) {
            bool ok = false;
            const int i = p.toInt(&ok);
            const QJsonArray a = v.toArray();
            // A segment that isn't a number, or an index out of range, counts as absent.
            if (!ok || i < 0 || i >= a.size())
                return QJsonValue(QJsonValue::Undefined);
            v = a.at(i);
        } else {
            return QJsonValue(QJsonValue::Undefined);
        }
    }
    return v;
}

QString TnRespostaJson::Valor(const QString &caminho) const
{
    const QJsonValue v = ValorJson(caminho);
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? L("true") : L("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers are written through an integer so that a long id or note number doesn't
        // come out with an exponent; other numbers take up to 17 significant digits, enough to
        // give back the same double (37.5 reads "37.5").
        if (d == double(qint64(d)) && qAbs(d) < 9e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // Null and absent values both read as an empty text; a caller that must tell them apart uses
    // ValorJson.
    default:
        return QString();
    }
}

QJsonArray TnRespostaJson::Array(const QString &caminho) const
{
    // A value that is absent or of another type gives an empty array, so callers can loop over it
    // without a check.
    return ValorJson(caminho).toArray();
}

QString DetalheFields(const QString &resposta)
{
    const qsizetype i = resposta.indexOf(L("fields"));
    if (i < 0)
        return QString();
    // The 10 characters cover the word, its closing quote, the colon, the brace and the first
    // quote inside, as in compact JSON. From "fields":{"cep":"invalid"} the cut is cep":"invalid",
    // and without quotes cep:invalid. The search is on plain text, so it doesn't need the answer
    // to parse.
    const qsizetype inicio = i + 10;
    const qsizetype fim = resposta.indexOf(u'}', inicio);
    if (inicio > resposta.size() || fim < 0)
        return QString();
    QString d = resposta.mid(inicio, fim - inicio);
    d.remove(u'"');
    return d.trimmed();
}

QDateTime LerData(const QString &texto, const QString &oque)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDateTime();
    // The full ISO form is tried first because it keeps the time of day; the two attempts below
    // look at the first 10 characters only and give the start of that day.
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        const QDate dia = QDate::fromString(t.left(10), L("yyyy-MM-dd"));
        if (dia.isValid())
            d = dia.startOfDay();
    }
    if (!d.isValid()) {
        // Day before month: "05/03/2024 10:20" is 5 March 2024 at the start of the day.
        const QDate dia = QDate::fromString(t.left(10), L("dd/MM/yyyy"));
        if (dia.isValid())
            d = dia.startOfDay();
    }
    if (!d.isValid())
        throw EnException(L("A API de integração informou %1 numa forma que não é uma data: \"%2\".").arg(oque, t));
    return d;
}

// ---- transport

TnHttpPointIntegrador::TnHttpPointIntegrador(QString pastaLog, QStringList segredos)
    : FPastaLog(std::move(pastaLog)), FSegredos(std::move(segredos))
{
}

// The one way out for every verb. textoLog goes into the log in place of corpo, so a caller can
// keep parts of the body out of it.
TnResponseJson TnHttpPointIntegrador::Enviar(const QString &metodo, const QString &url, const QByteArray &corpo,
                                             const QString &contentType, const TnHeaders &headers,
                                             const QString &nomeLog, const QString &textoLog)
{
    TnHttpRequisicao r;
    r.Metodo = metodo;
    r.Url = url;
    r.Corpo = corpo;
    r.TimeoutSegundos = TnSettings::Instance().Value(L("nfse/timeoutSegundos"), 120).toInt();
    r.Cabecalhos.append({L("Accept"), L("application/json")});
    if (!contentType.isEmpty())
        r.Cabecalhos.append({L("Content-Type"), contentType});
    // A copy, so the secrets found in this request's headers don't pile up in the point.
    QStringList segredos = FSegredos;
    for (const TnHeader &h : headers) {
        r.Cabecalhos.append({h.Nome, h.Valor});
        // Header names don't depend on case, so they are compared in lower case. A new header that
        // carries a credential has to be added to this test, or its value is logged unless it is
        // among FSegredos.
        const QString n = h.Nome.toLower();
        if (n == L("x-api-key") || n == L("authorization") || n == L("secret-key"))
            segredos << h.Valor << h.Valor.section(u' ', -1);
    }
    const bool logar = !FPastaLog.isEmpty() && !nomeLog.isEmpty();
    if (logar) {
        QString cab;
        for (const TnHeader &h : headers)
            cab += L("header: ") + h.Nome + u'=' + h.Valor + L("\r\n");
        // Written before the request is sent, so the log has it even when the transport fails.
        nLogTroca::GravarRequisicao(FPastaLog, nomeLog,
                                    L("metodo: ") + metodo.toLower() + L("\r\nurl: ") + url + L("\r\n") + cab +
                                        L("body: ") + textoLog,
                                    segredos);
    }
    TnHttpResposta a;
    try {
        a = nHttp::Enviar(r);
    } catch (const EnException &e) {
        if (logar)
            nLogTroca::GravarResposta(FPastaLog, nomeLog, e.Message(), segredos);
        // A bare rethrow keeps the exception's own type for the caller; the catch is there only to
        // log the message.
        throw;
    }
    TnResponseJson resp{a.Status, QString::fromUtf8(a.Corpo)};
    if (logar)
        nLogTroca::GravarResposta(FPastaLog, nomeLog, L("status: %1\r\n").arg(a.Status) + resp.JsonResponse, segredos);
    return resp;
}

namespace
{
const QString kJson = QStringLiteral("application/json; charset=utf-8");
}

TnResponseJson TnHttpPointIntegrador::Get(const QString &url, const TnHeaders &headers, const QString &nomeLog)
{
    const int espera = TnSettings::Instance().Value(L("nfse/integradorEsperaRetentativaMs"), 5000).toInt();
    TnResponseJson r;
    // Only a 502 repeats; any other status returns at once and a transport exception ends the
    // loop. With the default wait, 11 answers of 502 hold the calling thread for 55 seconds plus
    // the requests, and the last 502 is returned.
    for (int tentativa = 0; tentativa < kTentativasGet; ++tentativa) {
        r = Enviar(L("GET"), url, QByteArray(), QString(), headers, nomeLog, QString());
        if (r.CodeResponse != 502)
            return r;
        if (espera > 0)
            QThread::msleep(espera);
    }
    return r;
}

TnResponseJson TnHttpPointIntegrador::Post(const QString &url, const QString &json, const TnHeaders &headers,
                                           const QString &nomeLog)
{
    // Sent once: a 502 goes back to the caller, since the repetition is in Get alone. Put and
    // Patch work the same way.
    return Enviar(L("POST"), url, json.toUtf8(), kJson, headers, nomeLog, json);
}

TnResponseJson TnHttpPointIntegrador::Put(const QString &url, const QString &json, const TnHeaders &headers,
                                          const QString &nomeLog)
{
    return Enviar(L("PUT"), url, json.toUtf8(), kJson, headers, nomeLog, json);
}

TnResponseJson TnHttpPointIntegrador::Patch(const QString &url, const QString &json, const TnHeaders &headers,
                                            const QString &nomeLog)
{
    return Enviar(L("PATCH"), url, json.toUtf8(), kJson, headers, nomeLog, json);
}

TnResponseJson TnHttpPointIntegrador::PostMultipart(const QString &url, const TnParteArquivo &arquivo,
                                                    const QList<QPair<QString, QString>> &campos,
                                                    const TnHeaders &headers, const QString &nomeLog)
{
    // Random for each request, so that the file's bytes don't contain it by chance. In the body
    // each use takes two more dashes in front, while the Content-Type header names it without
    // them.
    const QByteArray limite = "----kalvo" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray corpo;
    // A quote or a line break in a name would end the quoted value or the header line early, so
    // they are removed.
    auto aspas = [](const QString &s) { return QString(s).remove(u'"').remove(u'\r').remove(u'\n').toUtf8(); };
    corpo += "--" + limite + "\r\nContent-Disposition: form-data; name=\"" + aspas(arquivo.Campo) + "\"; filename=\"" +
             aspas(arquivo.NomeArquivo) + "\"\r\nContent-Type: " + arquivo.ContentType.toUtf8() + "\r\n\r\n" +
             arquivo.Conteudo + "\r\n";
    for (const auto &[nome, valor] : campos)
        corpo += "--" + limite + "\r\nContent-Disposition: form-data; name=\"" + aspas(nome) + "\"\r\n\r\n" +
                 valor.toUtf8() + "\r\n";
    // The two dashes after the boundary mark the end of the form.
    corpo += "--" + limite + "--\r\n";
    QString textoLog = L("Envio de arquivo");
    // The log gets the names of the fields with their values masked, and none of the file's
    // content.
    for (const auto &[nome, valor] : campos)
        textoLog += L("\r\n") + nome + L("=****");
    return Enviar(L("POST"), url, corpo, L("multipart/form-data; boundary=") + QString::fromLatin1(limite), headers,
                  nomeLog, textoLog);
}

QString EnderecoBase(const QString &chaveSetting, const QString &descricao)
{
    QString u = TnSettings::Instance().Value(chaveSetting).toString().trimmed();
    if (u.isEmpty())
        throw EnException(L("O endereço da %1 não está configurado nesta instalação (configuração \"%2\").")
                              .arg(descricao, chaveSetting));
    if (!u.endsWith(u'/'))
        u += u'/';
    return u;
}

QString FalhaSemMensagem(const QString &codigo)
{
    // A code that isn't a number converts to 0, passes both tests and is quoted as it stands in
    // the last message.
    const int c = codigo.toInt();
    if (c == 401 || c == 403)
        return L("A API de integração recusou o acesso (HTTP %1): verifique o token ou a conta de integração.")
            .arg(codigo);
    if (c == 502)
        return L("A API de integração não respondeu (HTTP 502) depois de %1 tentativas.")
            .arg(TnHttpPointIntegrador::kTentativasGet);
    if (codigo.isEmpty())
        return L("A API de integração não confirmou a operação.");
    return L("A API de integração recusou a operação (código %1).").arg(codigo);
}

QStringList MensagensFalha(const TnResponseComum &r)
{
    return r.Mensagem.isEmpty() ? QStringList{FalhaSemMensagem(r.Codigo)} : r.Mensagem;
}

QString Texto(const TnMapField &f)
{
    TnField *c = f.Field();
    // A field missing from the record set reads like a null one.
    if (!c || c->IsNull())
        return QString();
    if (c->DataType() == TnFieldType::Decimal || c->DataType() == TnFieldType::Float) {
        // The record set keeps more decimals than the values have: zeros beyond the second are left out.
        QString t = c->AsDecimal().ToString();
        const qsizetype ponto = t.indexOf(u'.');
        // The limit keeps the point and two decimals: "37.5000" stops at "37.50" and "0.0250" at
        // "0.025". Zeros are only removed, never added, and a number without a point stays whole,
        // so "100" keeps its zeros.
        if (ponto >= 0)
            while (t.size() > ponto + 3 && t.endsWith(u'0'))
                t.chop(1);
        return t;
    }
    return c->AsString().trimmed();
}

// Leading zeros stay, as the result is text: "01.234-5" gives "012345".
QString Digitos(const QString &s)
{
    QString d;
    for (const QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

QString ValidarRps(const TnGeradorLoteRequest &req)
{
    // The request must carry a MapperRps; it is dereferenced without a check. The tests on the
    // record set come first, so the database is queried only once they pass.
    const TnMapperRps &m = *req.MapperRps;
    const QString nome = Texto(m.TomadorRazaoSocial);
    if (Texto(m.TomadorContatoDDD).isEmpty() || Texto(m.TomadorContatoTelefone).isEmpty())
        return L("DDD e Telefone do cliente %1 são obrigatórios. Por favor acesse o Módulo Drunvel, no menu "
                 "Cadastros/Empresa e informe esses dados.")
            .arg(nome);
    if (Texto(m.TomadorEnderecoCodigoMunicipio).isEmpty())
        return L("É obrigatório informar o município do cliente %1. Por favor acesse o Módulo Drunvel, no menu "
                 "Cadastros/Empresa e informe esses dados.")
            .arg(nome);
    const int lote = m.NumeroLote->AsInteger();
    const QVariant maior = nDMSQLDataSet::PegarValorCampo(L("LOTERPSAPITERCEIROS"), L("max(NUMEROLOTERPS)"),
                                                          L("CODIGOESCRIT = ?"), {req.CodigoEscrit});
    // With no lots on record the maximum is null and converts to 0, so the first lot must be at
    // least 1. If the last one is 41, then 41 is refused and 42 passes.
    if (lote <= maior.toInt())
        return L("O LoteRps: %1 já foi utilizado. Por favor tente com um numeração superior a essa.").arg(lote);
    const QVariant email = nDMSQLDataSet::PegarValorCampo(
        L("ESCRITORIO E join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB"),
        L("ES.EMAIL"), L("E.CODIGOESCRIT = ?"), {req.CodigoEscrit});
    if (email.toString().trimmed().isEmpty())
        return L("É obrigatório informar o e-mail da empresa %1. Por favor acesse o Módulo Drunvel, no menu "
                 "Cadastros/Empresa e informe esses dados.")
            .arg(req.CodigoEscrit);
    return QString();
}

void GravarArquivo(const QString &pasta, const QString &nome, const QString &texto)
{
    if (pasta.trimmed().isEmpty())
        return;
    // The folder, with any missing parents, has to exist before the file is saved into it.
    QDir().mkpath(pasta);
    TnUtilNFSE::SalvarArquivoComoUTF8(texto, QDir(pasta).filePath(nome));
}

QString RespostaNaoJson(const QString &operacao)
{
    return L("A API de integração respondeu %1 com um texto que não é JSON.").arg(operacao);
}

} // namespace nIntegradorNfse
