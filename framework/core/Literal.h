// L("texto"): a UTF-8 literal as a QString, for code that writes its texts and names as plain literals.
#pragma once

#include <QString>

inline QString L(const char *s)
{
    return QString::fromUtf8(s);
}
