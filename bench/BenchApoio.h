// What the benchmark programs share: the peak memory of the process.
#pragma once

#include "framework/core/Literal.h"

#include <QFile>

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

// The peak starts again from what the process holds now.
inline void ZerarPico()
{
    QFile f(L("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace nBench
