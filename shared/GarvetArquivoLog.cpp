// Reading and writing the conversion's log file.
#include "shared/GarvetArquivoLog.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Garvet
{

// A configured path wins only if something is left after trimming; otherwise the file sits in the
// data directory.
QString ArquivoIntegracaoFinFpr()
{
    const QString definido =
        TnSettings::Instance().Value(QStringLiteral("financeiro/arquivointegracao")).toString().trimmed();
    if (!definido.isEmpty())
        return definido;
    return TnSettings::Instance().DataDir() + QStringLiteral("/IntegracaoFinFpr.txt");
}

QString LerArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    // A missing file reads as empty text, while one that exists but cannot be opened throws.
    if (!f.exists())
        return QString();
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo));
    return QString::fromUtf8(f.readAll());
}

void GravarArquivo(const QString &arquivo, const QString &texto)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QSaveFile f(arquivo);
    // QSaveFile replaces the target only at commit, so a failed write leaves the previous contents
    // in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        throw EnException(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
}

QString AcrescentarLinha(const QString &texto, const QString &linha)
{
    if (texto.isEmpty())
        return linha;
    // Adds a break only where the text lacks one: "a" plus "b" gives "a\r\nb", with none after the
    // new line.
    return texto.endsWith(u'\n') ? QString(texto + linha) : QString(texto + QStringLiteral("\r\n") + linha);
}

// Returned by reference so callers can assign the handler; until then AbrirArquivo does nothing.
std::function<void(const QString &)> &FAbrirArquivo()
{
    static std::function<void(const QString &)> f;
    return f;
}

void AbrirArquivo(const QString &arquivo)
{
    if (FAbrirArquivo())
        FAbrirArquivo()(arquivo);
}

} // namespace Garvet
