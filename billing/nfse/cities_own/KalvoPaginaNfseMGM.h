// The NFS-e page of system 97 (MGM) as the provider's site shows it: four labelled values read from its HTML lines.
#pragma once

#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace nPaginaMGM
{
// Only A to Z are lowered: accented letters must match as they are.
inline QString MinusculasAscii(QString t)
{
    for (QChar &c : t)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return t;
}

// The page text: by its byte-order mark, else UTF-8 when it reads as such, else the single-byte Latin text.
inline QString Texto(const QByteArray &b)
{
    if (b.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(b.mid(3));
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16);
        return d(b);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString t = utf8(b);
    return utf8.hasError() ? QString::fromLatin1(b) : t;
}

// The value after a label of a page line (the label at `posicao`): up to the first "</span>", after the last ">".
inline QString ExtrairValorCampoPagina(const QString &linha, qsizetype posicao)
{
    QString parte = linha.mid(posicao);
    const qsizetype fim = parte.indexOf(L("</span>"));
    if (fim >= 0)
        parte = parte.left(fim);
    const qsizetype ultimo = parte.lastIndexOf(u'>');
    return (ultimo >= 0 ? parte.mid(ultimo + 1) : parte).trimmed();
}

// Reads the four values of a downloaded page; answers whether number, control and date were all found. A later line
// with a label replaces what an earlier one gave; the status "emitida" (any case) is "1".
inline bool LerPagina(const QByteArray &pagina, QString &numero, QString &controle, QString &data, QString &status)
{
    numero.clear();
    controle.clear();
    data.clear();
    status.clear();
    const QStringList linhas = Texto(pagina).split(u'\n');
    const struct {
        const char *rotulo;
        QString *valor;
    } campos[] = {{"Número da NFS-e", &numero},
                  {"Número do Controle", &controle},
                  {"Data de Emissão NFS-e", &data},
                  {"Status da NFS-e", &status}};
    for (QString linha : linhas) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        const QString minuscula = MinusculasAscii(linha);
        for (const auto &c : campos) {
            const QString rotulo = QString::fromUtf8(c.rotulo);
            const qsizetype p = minuscula.indexOf(MinusculasAscii(rotulo));
            if (p >= 0)
                *c.valor = ExtrairValorCampoPagina(linha, p);
        }
    }
    if (!status.isEmpty()) {
        status = Nutil::LimparString(status, true, true, false);
        if (status.toLower() == L("emitida"))
            status = L("1");
    }
    return !numero.isEmpty() && !controle.isEmpty() && !data.isEmpty();
}
} // namespace nPaginaMGM
