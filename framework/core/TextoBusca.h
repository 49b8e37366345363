// How a text is compared when a person searches for it: what one types without accents or capitals finds it.
#pragma once

#include <QString>

namespace Nutil
{
// The text without accents (LimparAcentuacao), letter case folded and blanks squeezed: "São  Paulo" and
// "sao paulo" give the same key.
QString ChaveBusca(const QString &text);
} // namespace Nutil
