// Files that hold clients' data (NFS-e lots and answers, RPS text files, exchange logs) are written readable and
// writable by their owner only, from the moment they exist: never a moment in which another user of the machine can
// read them. The file appears whole or not at all (written beside it, then put in its place).
#pragma once

#include <QByteArray>
#include <QString>

namespace Narquivo
{
// Writes `conteudo` to `caminho` (mode 600, replacing a file there). Throws EnException naming the file and why it
// could not be written (a full disk in words).
void GravarArquivoPrivado(const QString &caminho, const QByteArray &conteudo);
} // namespace Narquivo
