// The libraries every test of the billing binary runs with, as the program loads them: billing, and the
// shared finance and financial libraries whose tables it reads (clients, office services, financial
// configuration, chart of accounts, cost centres, financial receivables).
#pragma once

#include <QString>
#include <QStringList>

inline QStringList ModulosFaturamento()
{
    return {QStringLiteral("Moreba"), QStringLiteral("Garvet"), QStringLiteral("Tandril"), QStringLiteral("Lusend")};
}
