// Files of clients' data written by their owner only.
#include "framework/files/ArquivoPrivado.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

namespace Narquivo
{

void GravarArquivoPrivado(const QString &caminho, const QByteArray &conteudo)
{
    const auto falhou = [&](const QString &erroQt, int erro) {
        throw EnException(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(caminho, Nutil::MotivoFalhaGravacao(caminho, erroQt, erro)));
    };
    const QFileInfo destino(caminho);
    // Made in the same folder (so that putting it in place is one rename), with mode 600 from its creation.
    QTemporaryFile f(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!f.open())
        falhou(f.errorString(), errno);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    errno = 0;
    if (f.write(conteudo) != conteudo.size() || !f.flush())
        falhou(f.errorString(), errno);
    f.close();
    errno = 0;
    if (std::rename(QFile::encodeName(f.fileName()).constData(),
                    QFile::encodeName(destino.absoluteFilePath()).constData()) != 0)
        falhou(QString(), errno);
    f.setAutoRemove(false);
}

} // namespace Narquivo
