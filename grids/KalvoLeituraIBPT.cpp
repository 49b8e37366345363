// Locale-free reading of the IBPT table values.
#include "grids/KalvoLeituraIBPT.h"

#include "framework/suite/SuiteDados.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace nLeituraIBPT
{

namespace
{

// Turns raw CSV text into typed values with fixed separators and date order, reporting unreadable
// input as nullopt or an empty string. The readers work independently of one another. Only the
// file-name reader uses the set of state codes, built once from the municipality list.
const QSet<QString> &Siglas()
{
    static const QSet<QString> siglas = [] {
        QSet<QString> s;
        for (const nSuiteDados::TnMunicipioIBGE &m : nSuiteDados::MunicipiosIBGE())
            s.insert(m.siglaUF.toUpper());
        return s;
    }();
    return siglas;
}

} // namespace

QString SiglaEstadoDoArquivo(const QString &caminho)
{
    const QString sigla = QFileInfo(caminho).fileName().mid(12, 2).toUpper();
    return Siglas().contains(sigla) ? sigla : QString();
}

std::optional<Decimal> LerAliquota(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return Decimal();
    // "1,234" therefore reads as 1.234, never as a thousand.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::TryParse(t);
}

std::optional<QDate> LerData(const QString &texto)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // 31/02/2024 passes the pattern and is refused here.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<int> LerInteiro(const QString &texto)
{
    const QString t = texto.trimmed();
    const qsizetype inicio = (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) ? 1 : 0;
    // Empty text, or a sign with no digit after it, ends here.
    if (t.size() == inicio)
        return std::nullopt;
    for (qsizetype i = inicio; i < t.size(); ++i)
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    // Digits alone can still overflow: 2147483648 passes the loop but not toInt.
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace nLeituraIBPT
