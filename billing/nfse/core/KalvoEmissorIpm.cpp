// The IPM desktop sender's exchange folders.
#include "billing/nfse/core/KalvoEmissorIpm.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace nEmissorIpm
{
QString PastaTroca()
{
    const QString padrao = QDir(QCoreApplication::applicationDirPath()).filePath(L("NFSe/IPM/eletron"));
    const QString pasta = TnSettings::Instance().Value(L("nfse/ipm/pastaEletron"), padrao).toString().trimmed();
    return QDir(pasta.isEmpty() ? padrao : pasta).absolutePath() + u'/';
}

QString PastaEntrada()
{
    return PastaTroca() + L("entrada/");
}

QString PastaRetorno()
{
    return PastaTroca() + L("retorno/");
}

QString ArquivoEm(const QString &pasta, const QString &nome)
{
    bool simples = !nome.isEmpty() && nome != L(".") && !nome.contains(L(".."));
    for (const QChar c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            simples = false;
    if (!simples)
        throw EnException(L("O nome de arquivo \"%1\" não pode ser usado na pasta de troca do emissor de NFS-e.")
                              .arg(QString(nome).replace(QRegularExpression(L("[\\x00-\\x1f]")), L("?"))));
    return QDir(pasta).filePath(nome);
}

namespace
{
// A process of the system with the program's name (the kernel keeps the first 15 characters of a name).
bool ProcessoIpmEmExecucao()
{
    static const QString nome = L("ipmNFSeApp.exe");
    QDirIterator it(L("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile f(it.next() + L("/comm"));
        if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).trimmed() == nome.left(15))
            return true;
    }
    return false;
}
} // namespace

bool EmissorEmExecucao()
{
    const QString s = TnSettings::Instance().Value(L("nfse/ipm/emissorEmExecucao")).toString().trimmed();
    if (s == L("1") || s == L("0"))
        return s == L("1");
    return ProcessoIpmEmExecucao();
}

bool EsperarRetornos(const QStringList &arquivos)
{
    const int ms = TnSettings::Instance().Value(L("nfse/ipm/esperaRetornoMs"), 10000).toInt();
    QDeadlineTimer prazo(qMax(0, ms));
    for (;;) {
        bool todos = true;
        for (const QString &a : arquivos)
            if (QFileInfo(a).size() <= 0)
                todos = false;
        if (todos)
            return true;
        if (prazo.hasExpired())
            return false;
        QThread::msleep(qMin<qint64>(100, qMax<qint64>(1, prazo.remainingTime())));
    }
}
} // namespace nEmissorIpm
