// Main of every test binary: a Qt application (offscreen) and a message
// handler that fails the running test on a Qt warning it did not expect.
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
QMutex gMutex;
QStringList gExpected;
QtMessageHandler gPrevious = nullptr;
QByteArray gPastaDados;

void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    // Noise of the offscreen platform plugin itself, not of our code.
    if (msg.contains(QLatin1String("This plugin does not support propagateSizeHints()")) ||
        msg.contains(QLatin1String("This plugin does not support raise()")) ||
        msg.contains(QLatin1String("This plugin does not support grabbing the")))
        return;
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        QMutexLocker lock(&gMutex);
        for (int i = 0; i < gExpected.size(); ++i) {
            if (msg.contains(gExpected[i])) {
                gExpected.removeAt(i);
                return;
            }
        }
        lock.unlock();
        ADD_FAILURE() << "Unexpected Qt message: " << msg.toStdString();
    }
    if (gPrevious)
        gPrevious(type, ctx, msg);
}
} // namespace

void RestaurarPastaDadosDaExecucao()
{
    qputenv("KALVO_DATA_DIR", gPastaDados);
}

void ExpectQtWarning(const QString &fragment)
{
    QMutexLocker lock(&gMutex);
    gExpected.append(fragment);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; CI machines have none.
        const QString dir = QDir::tempPath() + QStringLiteral("/kalvo-runtime-") + QString::number(getuid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
    }
    // What the program keeps in its data folder (parameter files, logs, certificates) goes to a folder of this
    // run, never to the person's own nor to one the caller's environment names.
    QTemporaryDir dados;
    if (!dados.isValid())
        qFatal("No temporary folder for the run's data.");
    gPastaDados = dados.path().toLocal8Bit();
    qputenv("KALVO_DATA_DIR", gPastaDados);
    // Settings too: test binaries run side by side and must not share (or leave behind) one kalvo.ini, and a
    // test resets what it set, which must never reach the caller's own settings.
    QTemporaryDir configuracao;
    if (!configuracao.isValid())
        qFatal("No temporary folder for the run's settings.");
    qputenv("KALVO_CONFIG_DIR", configuracao.path().toLocal8Bit());
    // Tests do not wait the second the city is given before a lot is consulted (the program does).
    if (qEnvironmentVariableIsEmpty("KALVO_NFSE_ESPERACONSULTALOTEMS"))
        qputenv("KALVO_NFSE_ESPERACONSULTALOTEMS", "0");
    QApplication app(argc, argv);
    gPrevious = qInstallMessageHandler(handler);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
