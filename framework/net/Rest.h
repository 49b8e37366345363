// REST calls with JSON bodies, and the OAuth2 resource-owner password grant, on the HTTP layer.
//
//   TnOAuth2Senha t;  t.UrlToken = ...;  t.ClientId = ...;  t.ClientSecret = ...;  t.Usuario = ...;  t.Senha = ...;
//   QString token = nRest::ObterTokenOAuth2Senha(t);
//   TnApiRequest r;  r.Url = ...;  r.Tipo = TnApiRequest::ComCorpo;  r.Corpo = json;
//   r.AddHeader("Authorization", "Bearer " + token);
//   QString resposta = nRest::Executar(r).Texto;
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TnApiRequest {
    enum Tipo { SemCorpo = 0, ComCorpo = 1 };
    QString Metodo; // empty: GET without body, POST with one
    QString Url;
    int TipoCorpo = SemCorpo;
    QByteArray Corpo;
    QString ContentType = QStringLiteral("application/json; charset=utf-8");
    QList<QPair<QString, QString>> Cabecalhos;
    QString Certificado;
    bool Homologacao = false;
    QString PastaLog, NomeLog; // logs when both are set
    QStringList Segredos;
    int TimeoutSegundos = 120;
    void AddHeader(const QString &nome, const QString &valor) { Cabecalhos.append({nome, valor}); }
    void Init() { *this = TnApiRequest(); }
};

struct TnApiResponse {
    long Status = 0;
    QString Texto;
};

struct TnOAuth2Senha {
    QString UrlToken;
    QString ClientId;
    QString ClientSecret; // sent as HTTP Basic authorization, never logged
    QString Usuario;
    QString Senha;
    bool Homologacao = false;
    QString PastaLog, NomeLog;
};

namespace nRest
{
// Any status comes back; a transport failure raises EnHttp.
TnApiResponse Executar(const TnApiRequest &requisicao);
// The access token; any failure raises EnException "Erro ao solicitar o token de autenticação ...".
QString ObterTokenOAuth2Senha(const TnOAuth2Senha &pedido);
} // namespace nRest

namespace TnUtilJson
{
// The member at a path of names joined by "/" (array elements by index); empty when absent. Objects and arrays
// come as compact JSON text.
QString GetValorJson(const QString &json, const QString &caminho);
QStringList GetArrayJson(const QString &json, const QString &caminho);
// Throws EnException when the text is not JSON.
QJsonValue Parse(const QString &json);
} // namespace TnUtilJson
