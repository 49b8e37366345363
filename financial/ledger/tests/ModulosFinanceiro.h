// The libraries every test of the financial binary runs with, as the program loads them: both financial libraries,
// and the billing and shared libraries whose tables they read (office configuration).
#pragma once

#include <QString>
#include <QStringList>

inline QStringList ModulosFinanceiro()
{
    return {QStringLiteral("Tandril"), QStringLiteral("Lusend"), QStringLiteral("Moreba"), QStringLiteral("Garvet")};
}
