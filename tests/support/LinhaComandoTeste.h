// Runs the program's command line against an SQLite file, the password coming from KALVO_PASSWORD as a script
// would pass it; the modules are loaded from the build's program folder.
#pragma once

#include "framework/modules/LinhaComando.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct TnSaidaLinhaComando {
    int rc = 0;
    QString out, err;
};

inline TnSaidaLinhaComando nRodarLinhaComando(const QString &banco, const QStringList &args,
                                              const QByteArray &senha = "senha-do-admin")
{
    qputenv("KALVO_PASSWORD", senha);
    TnSaidaLinhaComando r;
    QTextStream o(&r.out), e(&r.err);
    r.rc = TnLinhaComando::Executar(QStringList{QStringLiteral("--database"), banco} + args, o, e,
                                    QStringLiteral(KALVO_BIN_DIR));
    return r;
}
