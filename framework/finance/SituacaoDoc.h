// The text of a document situation of the financial titles (TSituacaoDoc: 0 open rental, 1 open, 2 partly
// settled, 3 settled, 4 negotiated, 5 cancelled), as the lists of settled titles show it.
#pragma once

#include <QString>

namespace TFprListDescricao
{

inline QString PegarSituacaoDoc(int situacao)
{
    switch (situacao) {
    case 0:
        return QStringLiteral("Aberto Locação");
    case 1:
        return QStringLiteral("Aberto");
    case 2:
        return QStringLiteral("Parcial");
    case 3:
        return QStringLiteral("Quitado");
    case 4:
        return QStringLiteral("Negociado");
    case 5:
        return QStringLiteral("Cancelado");
    default:
        return QString::number(situacao);
    }
}

} // namespace TFprListDescricao
