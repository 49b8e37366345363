// What the benchmark programs share: the peak memory of the process, and a process run as a user runs it.
#pragma once

#include "framework/core/Literal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace nBench
{

// Peak resident memory of this process (since the last ZerarPico), in MiB.
inline double PicoMemoriaMiB()
{
    QFile f(L("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The peak starts again from what the process holds now (memory freed by an earlier run given back first, so it
// does not count against the next).
inline void ZerarPico()
{
    malloc_trim(0);
    QFile f(L("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct TnRodada {
    double segundos = 0; // from the program's start to its end, sign-in and modules included
    double picoMiB = 0;  // the program's peak resident memory
    int codigo = -1;     // its exit code (-1: it did not end by itself)
    QString saida;       // the files its standard output and error went to
    QString erros;
};

// Runs `Kalvo --database banco --user usuario --run classe --param ...` (the program beside this one), its
// password in KALVO_PASSWORD, its output in files of `pasta`: the road a scheduled job takes. The program is started
// by /usr/bin/time, which reports its peak memory: a child of this process would carry this process's own peak in
// its figures (Linux keeps the peak of the memory a process had before it replaced its program).
inline TnRodada RodarKalvo(const QString &pasta, const QString &banco, const QString &usuario, const QString &senha,
                           const QString &classe, const QStringList &parametros)
{
    TnRodada r;
    r.saida = pasta + L("/kalvo.out");
    r.erros = pasta + L("/kalvo.err");
    const QString pico = pasta + L("/kalvo.rss");
    QStringList args{L("time"),       L("-f"),    L("%M"),
                     L("-o"),         pico,       QCoreApplication::applicationDirPath() + L("/Kalvo"),
                     L("--database"), banco,      L("--user"),
                     usuario,         L("--run"), classe};
    for (const QString &p : parametros)
        args << L("--param") << p;
    std::vector<QByteArray> texto;
    for (const QString &a : args)
        texto.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &t : texto)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> ambiente;
    for (char **e = environ; *e; ++e)
        if (qstrncmp(*e, "KALVO_PASSWORD=", 15) != 0)
            ambiente.emplace_back(*e);
    ambiente.push_back("KALVO_PASSWORD=" + senha.toUtf8());
    std::vector<char *> envp;
    for (QByteArray &e : ambiente)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray programa = "/usr/bin/time";
    const QByteArray out = r.saida.toLocal8Bit(), err = r.erros.toLocal8Bit();
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&acoes, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, programa.constData(), &acoes, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    if (rc != 0)
        return r;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return r;
    r.segundos = double(t.nsecsElapsed()) / 1e9;
    QFile f(pico);
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> linhas = f.readAll().trimmed().split('\n');
        r.picoMiB = linhas.last().trimmed().toDouble() / 1024.0; // KiB; a line before it may say the exit code
    }
    r.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace nBench
