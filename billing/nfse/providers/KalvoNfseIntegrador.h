// What the REST clients of the NFS-e integrators share: the path-based JSON builder of their request bodies, header
// lists, the common result record, the reading of answers and the HTTP point (libcurl, TLS verified) with the retry
// of a GET answered 502.
//
//   TnJsonIntegrador j;
//   j.SetString("endereco/cep", cep).SetValor("nfse/config/producao", true);
//   QString corpo = j.Texto();                      // members in call order
//   TnHttpPointIntegrador http(pastaLog, segredos);
//   TnResponseJson r = http.Post(url, corpo, MontarHeaders({"x-api-key", token}), "Enviar_nfse_1");
//   QString id = TnRespostaJson(r.JsonResponse).Valor("data/id");
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "framework/core/Exceptions.h"

class TnMapField;
struct TnGeradorLoteRequest;

namespace nIntegradorNfse
{
struct TnHeader {
    QString Nome;
    QString Valor;
};
using TnHeaders = QList<TnHeader>;

// Items taken two by two (name, value); an odd last item gives a header with an empty value.
TnHeaders MontarHeaders(const QStringList &args);

// The outcome of one operation of an integrator: success, the HTTP status of a failure (or a code the operation
// sets) and the messages for the user.
struct TnResponseComum {
    bool Sucesso = false;
    QString Codigo;
    QStringList Mensagem;
    void AddMensagem(const QString &m)
    {
        if (!m.isEmpty())
            Mensagem << m;
    }
    void Init() { Mensagem.clear(); }
};

// A JSON object built by paths ("a/b/c"): every segment but the last names an object (made when missing), the value
// goes under the last. Members keep the order of the calls; a name set twice in one object is sent twice.
class TnJsonIntegrador
{
  public:
    TnJsonIntegrador();
    // A text; empty or blank texts add nothing. `tamMax` > 0 cuts the text to that many characters.
    TnJsonIntegrador &SetString(const QString &caminho, const QString &valor, int tamMax = 0);
    // A ready value (text, number, Boolean or null), added even when empty.
    TnJsonIntegrador &SetValor(const QString &caminho, const QJsonValue &valor);
    // A number written as the text gives it ("12.50"); an empty text is null.
    TnJsonIntegrador &SetNumero(const QString &caminho, const QString &numero);
    // A text, or null when it is empty.
    TnJsonIntegrador &SetTextoOuNulo(const QString &caminho, const QString &valor);
    // An array of values.
    TnJsonIntegrador &SetSubjson(const QString &caminho, const QJsonArray &array);
    // An array of objects built with builders.
    TnJsonIntegrador &SetSubjson(const QString &caminho, const QList<TnJsonIntegrador> &objetos);
    // The compact JSON text; with `escaparNaoAscii` every character beyond ASCII as \uXXXX.
    QString Texto(bool escaparNaoAscii = false) const;

  private:
    struct Membro;
    struct Objeto;
    Objeto &Caminhar(const QString &caminho, QString &nome);
    std::shared_ptr<Objeto> FRaiz;
};

// An answer read by "/"-separated paths. An answer that is not a JSON object reads empty everywhere (Valido() says
// which).
class TnRespostaJson
{
  public:
    explicit TnRespostaJson(const QString &texto);
    bool Valido() const { return FValido; }
    // The text of the value at the path (array elements by index); empty when absent. Booleans read "true"/"false",
    // objects and arrays as compact JSON.
    QString Valor(const QString &caminho) const;
    QJsonValue ValorJson(const QString &caminho) const;
    QJsonArray Array(const QString &caminho) const;

  private:
    QJsonValue FRaiz;
    bool FValido = false;
};

// The "fields" detail of a refused answer: the text from 10 characters after "fields" up to the next "}", without
// double quotes; empty when there is none.
QString DetalheFields(const QString &resposta);

// A date of an answer: "YYYY-MM-DD" or an ISO date-time at its start, or "DD/MM/YYYY". Null when the text is empty;
// throws EnException naming `oque` when it is neither.
QDateTime LerData(const QString &texto, const QString &oque);

struct TnResponseJson {
    long CodeResponse = 0;
    QString JsonResponse;
};

// The HTTP point of the integrator clients. Every request takes "Accept: application/json"; JSON bodies go as UTF-8
// with "application/json; charset=utf-8". The exchange (request and answer, every secret masked) is logged in
// `pastaLog` under the name given when the point has a folder. Transport failures raise EnHttp; any HTTP status
// comes back.
class TnHttpPointIntegrador
{
  public:
    explicit TnHttpPointIntegrador(QString pastaLog = QString(), QStringList segredos = {});
    // Tried again after a 502, at most 11 tries, each followed by the wait of the setting
    // "nfse/integradorEsperaRetentativaMs" (5000).
    TnResponseJson Get(const QString &url, const TnHeaders &headers, const QString &nomeLog = QString());
    TnResponseJson Post(const QString &url, const QString &json, const TnHeaders &headers,
                        const QString &nomeLog = QString());
    TnResponseJson Put(const QString &url, const QString &json, const TnHeaders &headers,
                       const QString &nomeLog = QString());
    TnResponseJson Patch(const QString &url, const QString &json, const TnHeaders &headers,
                         const QString &nomeLog = QString());
    // A multipart form: one file part and plain fields, in that order.
    struct TnParteArquivo {
        QString Campo, NomeArquivo, ContentType;
        QByteArray Conteudo;
    };
    TnResponseJson PostMultipart(const QString &url, const TnParteArquivo &arquivo,
                                 const QList<QPair<QString, QString>> &campos, const TnHeaders &headers,
                                 const QString &nomeLog = QString());
    static constexpr int kTentativasGet = 11;

  private:
    TnResponseJson Enviar(const QString &metodo, const QString &url, const QByteArray &corpo,
                          const QString &contentType, const TnHeaders &headers, const QString &nomeLog,
                          const QString &textoLog);
    QString FPastaLog;
    QStringList FSegredos;
};

// A base address of the settings ("nfse/<integrador>/url..."), ending in "/"; throws EnException naming the setting
// when it is not set.
QString EnderecoBase(const QString &chaveSetting, const QString &descricao);

// The words of a failed operation that has no message of its own (a 401, a 502 after every retry).
QString FalhaSemMensagem(const QString &codigo);
// The messages of a failed operation, or the words of its code when it brought none.
QStringList MensagensFalha(const TnResponseComum &r);

// A field of the RPS record set as text: empty when null; a decimal with "." and no zeros beyond the second decimal
// ("37.50", "0.025").
QString Texto(const TnMapField &f);
// The digits of a text.
QString Digitos(const QString &s);
// The checks every RPS sent to an integrator passes first (client's phone and city, a lot number above the office's
// last integrator lot, the office's e-mail): the message of the first that fails, empty when all pass.
QString ValidarRps(const TnGeradorLoteRequest &req);
// A text file written as UTF-8 (a request or answer kept beside the lot files); nothing when `pasta` is empty.
void GravarArquivo(const QString &pasta, const QString &nome, const QString &texto);
// The answer that is not JSON, in words.
QString RespostaNaoJson(const QString &operacao);
} // namespace nIntegradorNfse
