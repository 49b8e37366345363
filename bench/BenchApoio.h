// What the benchmark programs share: the peak memory of the process.
#pragma once

#include "framework/core/Literal.h"

#include <QFile>
#include <malloc.h>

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

} // namespace nBench
