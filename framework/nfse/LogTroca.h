// Exchange logs of web-service calls: the request and the answer of each call as files in a log folder, every
// password, login, token and certificate masked. Nothing of an exchange goes to the program's own log.
//
// Names: <folder>/<log name>_request.xml and <folder>/<log name>_response.xml. An empty folder means the
// installation's folder <data folder>/logs/nfse. Files are readable by their owner only.
#pragma once

#include <QString>
#include <QStringList>

namespace nLogTroca
{
inline constexpr const char *Mascara = "****";

// The text with the values of credential elements, attributes, JSON members and form fields masked, and every
// known secret (of four characters or more) replaced wherever it appears.
QString Mascarar(const QString &texto, const QStringList &segredos = {});

QString PastaPadrao();
QString NomeArquivoRequisicao(const QString &pasta, const QString &nomeLog);
QString NomeArquivoResposta(const QString &pasta, const QString &nomeLog);
// Write the masked text; answer the file's full name. Throw EnException when the file cannot be written.
QString GravarRequisicao(const QString &pasta, const QString &nomeLog, const QString &conteudo,
                         const QStringList &segredos = {});
QString GravarResposta(const QString &pasta, const QString &nomeLog, const QString &conteudo,
                       const QStringList &segredos = {});
} // namespace nLogTroca
