/*
 * Builds the key in three passes: accents off, blanks squeezed, case folded.
 */
#include "framework/core/TextoBusca.h"

#include "framework/core/Nutil.h"

namespace Nutil
{
QString ChaveBusca(const QString &text)
{
    // simplified() also trims both ends and turns tabs and line breaks into spaces.
    return LimparAcentuacao(text).simplified().toCaseFolded();
}
} // namespace Nutil
