// Values as SQL literals.
#include "framework/data/ValorParaSQL.h"

#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLText.h"

#include <QLocale>
#include <cmath>

namespace
{

// Builds the text of an SQL literal from a QVariant, so that a statement can be written whole. The
// overloads taking a connection only find its dialect, a null connection standing for the one
// nDMConexao() gives, and pass on to those taking a dialect. Of these, one goes by the type the
// value already has and the other converts it to a column type first. Text and decimals are
// written by local helpers, while dates, times and blobs are left to the dialect. A value that
// cannot be written is refused with EnException, so no partial text comes back.
const TnDialect &dialectOf(TnDMConexao *con)
{
    TnDMConexao &c = con ? *con : nDMConexao();
    return c.Dialect();
}

QString textLiteral(const QString &s)
{
    if (s.contains(QChar(0)))
        throw EnException(QStringLiteral("Texto com caractere nulo não pode ir para um comando SQL."));
    // A surrogate without its pair, such as U+D800 alone, has no UTF-8 form and would be altered
    // on its way to the database.
    if (!QStringView(s).isValidUtf16())
        throw EnException(QStringLiteral("Texto com caracteres inválidos não pode ir para um comando SQL."));
    QString r;
    r.reserve(s.size() + 2);
    r.append(QLatin1Char('\''));
    // Doubling each quote keeps it inside the literal: O'Brien becomes 'O''Brien'.
    for (const QChar c : s) {
        r.append(c);
        if (c == QLatin1Char('\''))
            r.append(QLatin1Char('\''));
    }
    r.append(QLatin1Char('\''));
    return r;
}

QString decimalLiteral(const Decimal &d, const TnDialect &dialect)
{
    // SQLite keeps a fractional number as a double, which holds 15 decimal digits for certain. So
    // 1234567890123.456, with 16 digits, is refused there and written in full for another
    // database.
    if (dialect.Kind() == TnTipoCon::SQLite && d.SignificantDigits() > 15)
        throw EnException(QStringLiteral("O valor %1 tem mais de 15 algarismos significativos e não pode ser gravado "
                                         "com exatidão neste banco de dados (SQLite).")
                              .arg(d.ToString()));
    return d.ToString();
}

} // namespace

namespace Nutil
{

QString ValorParaSQL(const QVariant &value, const TnDialect &dialect)
{
    if (nValor::IsNull(value))
        return QStringLiteral("NULL");
    // Decimal is a class of the program, whose metatype id is given at run time, so it cannot be a
    // case label and is tested before the switch.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return decimalLiteral(value.value<Decimal>(), dialect);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            throw EnException(QStringLiteral("Número inválido (infinito ou NaN) não pode ir para um comando SQL."));
        // Takes the fewest digits that read back as the same double, so 0.1 stays 0.1. A float was
        // widened first, so 0.1f gives 0.10000000149011612.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        return dialect.DateLiteral(value.toDate());
    case QMetaType::QDateTime:
        return dialect.TimestampLiteral(value.toDateTime());
    case QMetaType::QTime:
        return dialect.TimeLiteral(value.toTime());
    case QMetaType::QString:
        return textLiteral(value.toString());
    case QMetaType::QByteArray:
        return dialect.BlobLiteral(value.toByteArray());
    default:
        break;
    }
    throw EnException(QStringLiteral("Valor do tipo \"%1\" não pode ir para um comando SQL.")
                          .arg(QString::fromLatin1(value.typeName())));
}

QString ValorParaSQL(const QVariant &value, TnColType type, const TnDialect &dialect)
{
    if (nValor::IsNull(value))
        return QStringLiteral("NULL");
    const QString what = QStringLiteral("um valor para SQL");
    switch (type) {
    case TnColType::Integer:
    case TnColType::SmallInt:
    case TnColType::BigInt:
        return QString::number(nValor::AsInt64(value, what));
    case TnColType::Numeric:
        // The result can differ from the untyped overload: the double 0.1 + 0.2 becomes the
        // decimal 0.3 here, but 0.30000000000000004 there. The digit limit of SQLite applies after
        // the conversion.
        return decimalLiteral(nValor::AsDecimal(value, what), dialect);
    case TnColType::Date:
        return dialect.DateLiteral(nValor::AsDate(value, what));
    case TnColType::DateTime:
        return dialect.TimestampLiteral(nValor::AsDateTime(value, what));
    case TnColType::Time:
        return dialect.TimeLiteral(nValor::AsTime(value, what));
    case TnColType::String:
    case TnColType::Char:
    case TnColType::Memo:
        return textLiteral(nValor::AsString(value));
    case TnColType::Blob:
        // Bytes go through unchanged; another value is written as text and stored as its UTF-8
        // bytes, so "é" gives C3 A9.
        return dialect.BlobLiteral(value.metaType() == QMetaType::fromType<QByteArray>()
                                       ? value.toByteArray()
                                       : nValor::AsString(value).toUtf8());
    }
    // Reached only for a column type without a case above; the value's own type then decides.
    return ValorParaSQL(value, dialect);
}

QString ValorParaSQL(const QVariant &value, TnDMConexao *con)
{
    return ValorParaSQL(value, dialectOf(con));
}

QString ValorParaSQL(const QVariant &value, TnColType type, TnDMConexao *con)
{
    return ValorParaSQL(value, type, dialectOf(con));
}

QString ValorParaSQL(const QString &field, const QString &op, const QVariant &value, TnDMConexao *con)
{
    // The name goes into the text without quotes, so it must be a plain identifier. The trimmed
    // form checked here is also the one written below.
    nValidarIdentificador(field.trimmed(), QStringLiteral("campo"));
    const QString o = op.trimmed().toUpper();
    static const QStringList ops{QStringLiteral("="),  QStringLiteral("<>"),  QStringLiteral("!="),
                                 QStringLiteral("<"),  QStringLiteral("<="),  QStringLiteral(">"),
                                 QStringLiteral(">="), QStringLiteral("LIKE")};
    if (!ops.contains(o))
        throw EnException(QStringLiteral("Operador SQL inválido: \"%1\".").arg(op));
    // In SQL a comparison with NULL is never true, so equality and inequality become IS tests. The
    // other operators go on to the last line, where the null is written as NULL.
    if (nValor::IsNull(value) && (o == QLatin1String("=") || o == QLatin1String("<>") || o == QLatin1String("!=")))
        return field.trimmed() +
               (o == QLatin1String("=") ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
    return field.trimmed() + QLatin1Char(' ') + o + QLatin1Char(' ') + ValorParaSQL(value, dialectOf(con));
}

} // namespace Nutil
