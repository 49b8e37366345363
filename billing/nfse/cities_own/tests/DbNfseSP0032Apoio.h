// The SP0032 city's answer documents as its service carries them (system 30): the lot consulted (an NFSE holding
// each NOTA: its situation, verification code, RPS and date) and the inconsistencies the city found in a lot.
#pragma once

#include <QString>

namespace SP0032Teste
{
inline QString Nfse(const char *rps, const char *sitcod, const char *cod, const char *data)
{
    return QStringLiteral("<NOTA><SITCOD>%2</SITCOD><COD>%3</COD><RPS>%1</RPS><DATA>%4</DATA></NOTA>")
        .arg(QString::fromUtf8(rps), QString::fromUtf8(sitcod), QString::fromUtf8(cod), QString::fromUtf8(data));
}

inline QString Consulta(const QString &corpo)
{
    return QStringLiteral("<NFSE>") + corpo + QStringLiteral("</NFSE>");
}

// One inconsistency per item: the RPS's sequence in the lot and the city's words.
inline QString Inconsistencias(const QList<std::pair<int, QString>> &itens)
{
    QString r;
    for (const auto &[sequencia, erro] : itens)
        r += QStringLiteral("<ITEM><SEQUENCIA>%1</SEQUENCIA><ERRO>%2</ERRO></ITEM>")
                 .arg(sequencia)
                 .arg(erro.toHtmlEscaped());
    return Consulta(QStringLiteral("<INCONSISTENCIA>%1</INCONSISTENCIA>").arg(r));
}
} // namespace SP0032Teste
