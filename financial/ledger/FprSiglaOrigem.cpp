/*
 * Shortens an origin code to at most two characters; positive codes without letters of their own
 * keep their first two digits, so 123 gives "12", and zero or less gives an empty string.
 */
#include "financial/ledger/FprSiglaOrigem.h"

QString nFprSiglaOrigemLctoCaixa(int origem)
{
    switch (origem) {
    case 1:
        return QStringLiteral("TR"); // transaction
    case 5:
        return QStringLiteral("NF"); // service invoice
    case 8:
        return QStringLiteral("ZE"); // zeroing
    case 9:
        return QStringLiteral("IS"); // opening balance
    default:
        return origem > 0 ? QString::number(origem).left(2) : QString();
    }
}
