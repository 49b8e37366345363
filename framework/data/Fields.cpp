// Fields of the client dataset: value conversions, typed checks and the definition used by forms.
#include "framework/data/Fields.h"
#include "framework/data/Dicionario.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace
{

// Never returns, which lets the conversions below end in a call to it without a return of their
// own. The three texts go into one arg() call, so a "%2" inside the value is not taken for a
// placeholder.
[[noreturn]] void badValue(const QVariant &v, const QString &what, const QString &kind)
{
    throw EnException(QStringLiteral("O valor \"%1\" de %2 não é %3.").arg(nValor::AsString(v), what, kind));
}

bool isDecimal(const QVariant &v)
{
    return v.data_ptr().type() == QMetaType::fromType<Decimal>();
}

// "YYYY-MM-DD" at the start of `s`.
QDate parseIsoDate(QStringView s, bool *ok)
{
    *ok = false;
    // The length test comes first: the separators and the digits up to index 9 are then read
    // without further bounds checks. Text after the tenth character is ignored here and left to
    // the caller.
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return QDate();
    // Reads `len` ASCII digits, or gives -1 at the first other character, so signs and blanks
    // inside the date are refused.
    const auto num = [&](int from, int len) {
        int r = 0;
        for (int i = from; i < from + len; ++i) {
            const QChar c = s[i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return -1;
            r = r * 10 + (c.unicode() - '0');
        }
        return r;
    };
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
    if (y < 0 || m < 0 || d < 0)
        return QDate();
    // QDate judges the calendar: "2024-02-30" passes the digit checks as 2024, 2 and 30 but is not
    // valid, so `ok` stays false.
    QDate date(y, m, d);
    *ok = date.isValid();
    return date;
}

// "HH:MM[:SS[.zzz...]]"
QTime parseIsoTime(QStringView s, bool *ok)
{
    *ok = false;
    if (s.size() < 5 || s[2] != QLatin1Char(':'))
        return QTime();
    // Gives -1 past the end as well as for a non-digit, so `two` can be asked for seconds that are
    // cut short: "10:30:4" fails at index 7 instead of reading beyond the text.
    const auto digit = [&](int i) { return i < s.size() && s[i].isDigit() ? s[i].unicode() - '0' : -1; };
    const auto two = [&](int i) {
        const int a = digit(i), b = digit(i + 1);
        return a < 0 || b < 0 ? -1 : a * 10 + b;
    };
    const int h = two(0), mi = two(3);
    int sec = 0, ms = 0;
    if (h < 0 || mi < 0)
        return QTime();
    qsizetype i = 5;
    if (i < s.size() && s[i] == QLatin1Char(':')) {
        sec = two(6);
        if (sec < 0)
            return QTime();
        i = 8;
        if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
            // Each digit of the fraction weighs a tenth of the one before: ".25" gives 2*100 +
            // 5*10 = 250 ms. After three digits the scale is 0, so further digits are consumed
            // without effect and ".1239" gives 123 ms.
            int scale = 100;
            ++i;
            while (i < s.size() && s[i].isDigit()) {
                ms += (s[i].unicode() - '0') * scale;
                scale /= 10;
                ++i;
            }
        }
    }
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    if (i != s.size())
        return QTime(); // a zone or other trailing text
    QTime t(h, mi, sec, ms);
    *ok = t.isValid();
    return t;
}

// Accepts a bare date or a date and a time parted by a blank or "T". `ok` ends true only when the
// whole text was understood.
QDateTime parseIsoDateTime(QStringView s, bool *ok)
{
    const QDate d = parseIsoDate(s, ok);
    if (!*ok)
        return QDateTime();
    // A date alone means the first moment of that day, which startOfDay() finds even where a clock
    // change skips midnight.
    if (s.size() == 10)
        return d.startOfDay();
    *ok = false;
    // Index 10 exists here: parseIsoDate refused anything shorter than ten characters, and exactly
    // ten returned above. `ok` was cleared first because the date had already set it to true.
    if (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T'))
        return QDateTime();
    const QTime t = parseIsoTime(s.mid(11), ok);
    if (!*ok)
        return QDateTime();
    return QDateTime(d, t);
}

// Removes only the blanks that pad a fixed-width column; tabs and leading blanks stay.
QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == s.size() ? s : s.left(n);
}

} // namespace

namespace nValor
{

// Brings a value to the one representation its field type is stored in. The first switch returns
// values that already have it; the second converts the rest and throws EnException, naming the
// field, for what can't be converted. Limits, sizes and the 16-bit range are not checked here but
// in the ConverterTipo of the field classes.
QVariant Normalizar(const QVariant &v, const TnFieldDef &def)
{
    if (IsNull(v))
        return QVariant();
    // A value already of the field's kind is kept as it is (no conversion, no copy of its data).
    const int id = TipoId(v);
    switch (def.type) {
    case TnFieldType::Integer:
    case TnFieldType::SmallInt:
        if (id == QMetaType::Int)
            return v;
        break;
    case TnFieldType::LargeInt:
        if (id == QMetaType::LongLong)
            return v;
        break;
    case TnFieldType::Float:
        if (id == QMetaType::Double)
            return v;
        break;
    case TnFieldType::Date:
        // An invalid date counts as null, here and in the conversion below, so it is not stored as
        // a value of its own.
        if (id == QMetaType::QDate)
            return static_cast<const QDate *>(v.constData())->isValid() ? v : QVariant();
        break;
    case TnFieldType::Decimal:
        // A Decimal is kept only when its scale is already the field's. A scale outside
        // 0..MaxScale means the field fixes none, and then any Decimal will do.
        if (isDecimal(v) && (def.scale < 0 || def.scale > Decimal::MaxScale ||
                             static_cast<const Decimal *>(v.constData())->Scale() == def.scale))
            return v;
        break;
    case TnFieldType::DateTime:
        if (id == QMetaType::QDateTime)
            return static_cast<const QDateTime *>(v.constData())->isValid() ? v : QVariant();
        break;
    case TnFieldType::Time:
        if (id == QMetaType::QTime)
            return static_cast<const QTime *>(v.constData())->isValid() ? v : QVariant();
        break;
    case TnFieldType::String:
    case TnFieldType::Memo:
        if (id == QMetaType::QString)
            return v;
        break;
    case TnFieldType::FixedChar:
        // Text with padding at the end falls through to the trimming below: "AB  " becomes "AB".
        if (id == QMetaType::QString && !static_cast<const QString *>(v.constData())->endsWith(QLatin1Char(' ')))
            return v;
        break;
    case TnFieldType::Boolean:
        if (id == QMetaType::Bool)
            return v;
        break;
    default:
        break;
    }
    const QString &what = def.name;
    switch (def.type) {
    case TnFieldType::Integer:
    case TnFieldType::SmallInt:
        // SmallInt is held as a plain int. Blank text that gets this far becomes 0, not null;
        // TnField::Converter turns blank text into null before it calls the conversion.
        return AsInteger(v, what);
    case TnFieldType::LargeInt:
        return AsInt64(v, what);
    case TnFieldType::Decimal: {
        Decimal d = AsDecimal(v, what);
        if (def.scale >= 0 && def.scale <= Decimal::MaxScale) {
            // Only surplus decimals are rounded away; WithScale then settles the number of places.
            // With scale 2, 1.5 skips the rounding and becomes 1.50.
            if (d.Scale() > def.scale)
                d = d.Round(def.scale);
            d = d.WithScale(def.scale);
        }
        return QVariant::fromValue(d);
    }
    case TnFieldType::Float:
        return AsFloat(v, what);
    case TnFieldType::Boolean:
        return AsBoolean(v, what);
    case TnFieldType::Date: {
        const QDate d = AsDate(v, what);
        // Blank text converts to an invalid date, which is stored as null; the date-time and time
        // cases do the same.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TnFieldType::DateTime: {
        const QDateTime dt = AsDateTime(v, what);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TnFieldType::Time: {
        const QTime t = AsTime(v, what);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case TnFieldType::String:
    case TnFieldType::Memo:
        return v.metaType() == QMetaType::fromType<QString>() ? v : QVariant(AsString(v));
    case TnFieldType::FixedChar:
        return trimRight(AsString(v));
    case TnFieldType::Blob:
        if (v.metaType() == QMetaType::fromType<QByteArray>())
            return v;
        // Anything but bytes is stored as the UTF-8 of its text form; AsString decodes bytes the
        // same way.
        return AsString(v).toUtf8();
    case TnFieldType::Unknown:
        break;
    }
    return v;
}

// Gives a text that does not depend on the user's locale. Dates and times come out in the form the
// parsers above read; null gives an empty string.
QString AsString(const QVariant &v)
{
    if (IsNull(v))
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Milliseconds appear only when they are not zero, so whole seconds keep the short form;
        // times follow the same rule.
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::Double:
        // The shortest digits that read back as the same double: 0.1 gives "0.1", without a tail
        // of binary noise.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        break;
    }
    // Decimal is not a built-in type with a constant id, so it can't be a case label and is tested
    // apart.
    if (isDecimal(v))
        return v.value<Decimal>().ToString();
    return v.toString();
}

// Converts without losing anything: a fraction or an overflow is refused, not cut. Null and blank
// text give 0. `what` only names the value in the error message.
qint64 AsInt64(const QVariant &v, const QString &what)
{
    if (IsNull(v))
        return 0;
    switch (TipoId(v)) {
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(v.constData());
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
        return v.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong u = v.toULongLong();
        // A larger unsigned value would turn negative in the cast.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            badValue(v, what, QStringLiteral("um inteiro de 64 bits"));
        return qint64(u);
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double: {
        const double d = v.toDouble();
        // 9.2e18 lies just under 2^63 (about 9.223e18), so the cast below can't overflow. The
        // finite test also keeps out NaN and the infinities.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18)
            badValue(v, what, QStringLiteral("um número inteiro"));
        return qint64(d);
    }
    default:
        break;
    }
    if (isDecimal(v) || v.metaType() == QMetaType::fromType<QString>()) {
        if (v.metaType() == QMetaType::fromType<QString>() && v.toString().trimmed().isEmpty())
            return 0;
        const std::optional<Decimal> d =
            isDecimal(v) ? std::optional<Decimal>(v.value<Decimal>()) : Decimal::TryParse(v.toString().trimmed());
        // Decimals that are all zero are accepted: 12.00 equals its truncation and gives 12, while
        // 12.5 differs from 12 and is refused.
        if (!d || d->Truncate(0) != *d)
            badValue(v, what, QStringLiteral("um número inteiro"));
        try {
            return d->ToInt64();
        } catch (const EnException &) {
            // Replaces the Decimal's own error with one that names the value and the field.
            badValue(v, what, QStringLiteral("um inteiro de 64 bits"));
        }
    }
    badValue(v, what, QStringLiteral("um número inteiro"));
}

int AsInteger(const QVariant &v, const QString &what)
{
    // Converts in 64 bits first and then checks the narrower range: 3000000000 is a good qint64
    // but is refused here.
    const qint64 r = AsInt64(v, what);
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        badValue(v, what, QStringLiteral("um inteiro de 32 bits"));
    return int(r);
}

Decimal AsDecimal(const QVariant &v, const QString &what)
{
    if (IsNull(v))
        return Decimal();
    if (isDecimal(v))
        return v.value<Decimal>();
    // Booleans and text are settled before the general conversion: true is 1, and blank text is 0
    // where other unreadable text is an error.
    if (v.metaType() == QMetaType::fromType<bool>())
        return Decimal(v.toBool() ? 1 : 0);
    if (v.metaType() == QMetaType::fromType<QString>()) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return Decimal();
        if (const auto d = Decimal::TryParse(t))
            return *d;
        badValue(v, what, QStringLiteral("um número"));
    }
    // NaN and the infinities have no decimal form.
    if (v.metaType() == QMetaType::fromType<double>() && !std::isfinite(v.toDouble()))
        badValue(v, what, QStringLiteral("um número"));
    if (const auto d = Decimal::FromVariant(v))
        return *d;
    badValue(v, what, QStringLiteral("um número"));
}

double AsFloat(const QVariant &v, const QString &what)
{
    if (IsNull(v))
        return 0.0;
    if (isDecimal(v))
        return v.value<Decimal>().ToDouble();
    if (v.metaType() == QMetaType::fromType<QString>()) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return 0.0;
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            badValue(v, what, QStringLiteral("um número"));
        return d;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        badValue(v, what, QStringLiteral("um número"));
    return d;
}

QDate AsDate(const QVariant &v, const QString &what)
{
    if (IsNull(v))
        return QDate();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return QDate();
        bool ok = false;
        const QDate d = parseIsoDate(t, &ok);
        // Text longer than ten characters must be a complete date and time, whose time is then
        // dropped: "2024-03-05 14:30" gives 2024-03-05, while "2024-03-05abc" is refused. The
        // comma runs the parser for its `ok` and then tests it.
        if (ok && (t.size() == 10 || (parseIsoDateTime(t, &ok), ok)))
            return d;
        break;
    }
    default:
        break;
    }
    badValue(v, what, QStringLiteral("uma data"));
}

QDateTime AsDateTime(const QVariant &v, const QString &what)
{
    if (IsNull(v))
        return QDateTime();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return QDateTime();
        bool ok = false;
        const QDateTime dt = parseIsoDateTime(t, &ok);
        if (ok)
            return dt;
        break;
    }
    default:
        break;
    }
    badValue(v, what, QStringLiteral("uma data e hora"));
}

// Text must be a time alone; one that starts with a date fails the test for ":" at index 2. A
// QDateTime value, though, gives its time part.
QTime AsTime(const QVariant &v, const QString &what)
{
    if (IsNull(v))
        return QTime();
    switch (v.metaType().id()) {
    case QMetaType::QTime:
        return v.toTime();
    case QMetaType::QDateTime:
        return v.toDateTime().time();
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return QTime();
        bool ok = false;
        const QTime tm = parseIsoTime(t, &ok);
        if (ok)
            return tm;
        break;
    }
    default:
        break;
    }
    badValue(v, what, QStringLiteral("uma hora"));
}

// Text must be one of the listed words in any letter case, so the text "2" is refused. Other types
// go through Decimal, where any number but zero is true. Null and blank text are false.
bool AsBoolean(const QVariant &v, const QString &what)
{
    if (IsNull(v))
        return false;
    if (v.metaType() == QMetaType::fromType<bool>())
        return v.toBool();
    if (v.metaType() == QMetaType::fromType<QString>()) {
        const QString t = v.toString().trimmed().toUpper();
        if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("N") || t == QLatin1String("F") ||
            t == QLatin1String("FALSE"))
            return false;
        if (t == QLatin1String("1") || t == QLatin1String("S") || t == QLatin1String("T") || t == QLatin1String("TRUE"))
            return true;
        badValue(v, what, QStringLiteral("um valor lógico"));
    }
    return AsDecimal(v, what).Sign() != 0;
}

// The type of `a` chooses the comparison and `b` is converted to it; when `a` is text, both are
// compared as text. Null equals only null. `caseInsensitive` matters only for the text comparison
// at the end.
bool Iguais(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool na = IsNull(a), nb = IsNull(b);
    if (na || nb)
        return na && nb;
    try {
        if (isDecimal(a))
            return a.value<Decimal>() == AsDecimal(b, QString());
        switch (a.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            // Compared as decimals, the integer 1 equals 1.00 and differs from 1.5.
            if (isDecimal(b) || b.metaType() == QMetaType::fromType<double>())
                return AsDecimal(a, QString()) == AsDecimal(b, QString());
            return AsInt64(a, QString()) == AsInt64(b, QString());
        case QMetaType::Double:
            return a.toDouble() == AsFloat(b, QString());
        case QMetaType::Bool:
            return a.toBool() == AsBoolean(b, QString());
        case QMetaType::QDate:
            return a.toDate() == AsDate(b, QString());
        case QMetaType::QDateTime:
            return a.toDateTime() == AsDateTime(b, QString());
        case QMetaType::QTime:
            return a.toTime() == AsTime(b, QString());
        case QMetaType::QByteArray:
            return a.toByteArray() == b.toByteArray();
        default:
            break;
        }
    } catch (const EnException &) {
        // A `b` that can't be converted is simply different: 5 against "abc" gives false and no
        // error reaches the caller.
        return false;
    }
    return AsString(a).compare(AsString(b), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace nValor

namespace
{

// The kinds listed all fit a qint64, which lets Comparar read any two of them through toLongLong.
bool isIntegral(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant &v)
{
    const int id = nValor::TipoId(v);
    return isIntegral(id) || id == QMetaType::Double || id == QMetaType::Float || isDecimal(v);
}

// Needs nothing but operator<, so it serves numbers, dates, times and byte arrays alike.
template <class T> int cmp3(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Whether |d| has more than `allowed` digits before the decimal point ("0.5" has none): |d| >= 10^allowed.
bool tooManyIntegerDigits(const Decimal &d, int allowed)
{
    // A negative allowance arises when the scale exceeds the precision; then no value fits, not
    // even zero.
    if (allowed < 0)
        return true;
    if (allowed >= Decimal::MaxDigits)
        return false; // no Decimal has more digits
    // With 3 digits allowed the limit is 1000: 999.99 passes and 1000 does not. With none allowed
    // the limit is 1, so 0.5 passes.
    __int128 limit = 1;
    for (int i = 0; i < allowed; ++i)
        limit *= 10;
    return d.Abs() >= Decimal::FromRaw(limit, 0);
}

} // namespace

namespace nValor
{

// Three-way order, giving -1, 0 or 1. Nulls come before every value and equal each other. Equal
// types are compared directly, mixed numbers by value, and whatever remains by its text.
int Comparar(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool na = IsNull(a), nb = IsNull(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const int ta = TipoId(a), tb = TipoId(b);
    // The common keys first (same results as below, without a conversion per comparison).
    if (ta == tb) {
        // The casts read the stored data without a check, which is sound only because both ids are
        // equal; a new case must cast to exactly the type of its id.
        switch (ta) {
        case QMetaType::Int:
            return cmp3(*static_cast<const int *>(a.constData()), *static_cast<const int *>(b.constData()));
        case QMetaType::LongLong:
            return cmp3(*static_cast<const qlonglong *>(a.constData()), *static_cast<const qlonglong *>(b.constData()));
        case QMetaType::QString: {
            const int r = static_cast<const QString *>(a.constData())
                              ->compare(*static_cast<const QString *>(b.constData()),
                                        caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
            // QString::compare promises only a sign, so the result is brought to -1, 0 or 1.
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        case QMetaType::QDate:
            return cmp3(*static_cast<const QDate *>(a.constData()), *static_cast<const QDate *>(b.constData()));
        case QMetaType::QDateTime:
            return cmp3(*static_cast<const QDateTime *>(a.constData()), *static_cast<const QDateTime *>(b.constData()));
        default:
            if (isDecimal(a)) {
                const std::strong_ordering o =
                    *static_cast<const Decimal *>(a.constData()) <=> *static_cast<const Decimal *>(b.constData());
                return o < 0 ? -1 : (o > 0 ? 1 : 0);
            }
            break;
        }
    }
    if (isNumber(a) && isNumber(b)) {
        if (isIntegral(ta) && isIntegral(tb))
            return cmp3(a.toLongLong(), b.toLongLong());
        if ((ta == QMetaType::Double || ta == QMetaType::Float) && (tb == QMetaType::Double || tb == QMetaType::Float))
            return cmp3(a.toDouble(), b.toDouble());
        try {
            // An integer against a double, or either against a Decimal, is compared in Decimal, so
            // a large integer is not first rounded to a double.
            const Decimal da = AsDecimal(a, QString()), db = AsDecimal(b, QString());
            return da < db ? -1 : (da == db ? 0 : 1);
        } catch (const EnException &) {
            // Reached when a side has no Decimal form, such as an infinite double; both are then
            // compared as doubles.
            return cmp3(AsFloat(a, QString()), AsFloat(b, QString()));
        }
    }
    if (ta == tb) {
        switch (ta) {
        case QMetaType::QDate:
            return cmp3(a.toDate(), b.toDate());
        case QMetaType::QDateTime:
            return cmp3(a.toDateTime(), b.toDateTime());
        case QMetaType::QTime:
            return cmp3(a.toTime(), b.toTime());
        case QMetaType::Bool:
            return cmp3(int(a.toBool()), int(b.toBool()));
        case QMetaType::QByteArray:
            return cmp3(a.toByteArray(), b.toByteArray());
        default:
            break;
        }
    }
    // Mixed types end here. A date against text is compared in its year-month-day form, whose text
    // order is also the order in time for four-digit years.
    const int r = AsString(a).compare(AsString(b), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace nValor

// --- TnDefinicao ---

QList<TnNomeValor> TnDefinicao::ListaNomesValores() const
{
    // An entry may hold several lines, each a "caption=value" pair. Trimming also drops the "\r"
    // of Windows line ends, and blank lines are skipped. Order and duplicates are kept.
    QList<TnNomeValor> out;
    for (const QString &entry : NomesValores) {
        for (const QString &line : entry.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (t.isEmpty())
                continue;
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            // Refuses a line without "=" and one with nothing before it, such as "=1". An empty
            // value after the "=" is accepted.
            if (eq <= 0)
                throw EnException(QStringLiteral("Entrada da lista de valores sem legenda e \"=\": \"%1\".").arg(t));
            // Only the first "=" separates, so "A=B=C" has the caption "A" and the value "B=C".
            out.append({t.left(eq).trimmed(), t.mid(eq + 1).trimmed()});
        }
    }
    return out;
}

// The first match wins, and letter case counts. The list is parsed anew on each call, so a
// malformed entry ahead of or behind the match throws here too.
QString TnDefinicao::CaptionDoValor(const QString &valor) const
{
    for (const TnNomeValor &nv : ListaNomesValores())
        if (nv.valor == valor)
            return nv.caption;
    return QString();
}

bool TnDefinicao::MantemPropriedade(const QString &property) const
{
    return DicListaProperty.contains(property.trimmed(), Qt::CaseInsensitive);
}

// --- TnField ---

TnField::TnField(TnClientDataSet *ds, int index, TnFieldDef def) : FDataSet(ds), FIndex(index), FDef(std::move(def)) {}

// The field holds no value itself: this and the typed readers below ask the dataset for the
// current value at the field's index, so the same TnField object gives other results as the
// dataset moves.
QVariant TnField::Value() const
{
    return FDataSet->CurrentValue(FIndex);
}

bool TnField::IsNull() const
{
    return nValor::IsNull(FDataSet->CurrentValue(FIndex));
}

QString TnField::AsString() const
{
    return nValor::AsString(FDataSet->CurrentValue(FIndex));
}

int TnField::AsInteger() const
{
    // The field's name goes along only to be quoted if the stored value can't be read as the type
    // asked for; the other typed readers do likewise.
    return nValor::AsInteger(FDataSet->CurrentValue(FIndex), FDef.name);
}

qint64 TnField::AsInt64() const
{
    return nValor::AsInt64(FDataSet->CurrentValue(FIndex), FDef.name);
}

Decimal TnField::AsDecimal() const
{
    return nValor::AsDecimal(FDataSet->CurrentValue(FIndex), FDef.name);
}

double TnField::AsFloat() const
{
    return nValor::AsFloat(FDataSet->CurrentValue(FIndex), FDef.name);
}

QDate TnField::AsDate() const
{
    return nValor::AsDate(FDataSet->CurrentValue(FIndex), FDef.name);
}

QDateTime TnField::AsDateTime() const
{
    return nValor::AsDateTime(FDataSet->CurrentValue(FIndex), FDef.name);
}

QTime TnField::AsTime() const
{
    return nValor::AsTime(FDataSet->CurrentValue(FIndex), FDef.name);
}

bool TnField::AsBoolean() const
{
    return nValor::AsBoolean(FDataSet->CurrentValue(FIndex), FDef.name);
}

QVariant TnField::OldValue() const
{
    return FDataSet->OldValueOf(FIndex);
}

void TnField::SetValue(const QVariant &v)
{
    FDataSet->SetFieldValue(this, v);
}

// Checks and converts a value for this field: blanks become null, text is searched for control
// characters, and ConverterTipo applies the rules of the field's type. Failures of the conversion
// leave as EnField, which carries the field's name.
QVariant TnField::Converter(const QVariant &v) const
{
    if (nValor::IsNull(v))
        return QVariant();
    if (v.metaType() == QMetaType::fromType<QString>()) {
        const bool text = FDef.type == TnFieldType::String || FDef.type == TnFieldType::FixedChar ||
                          FDef.type == TnFieldType::Memo || FDef.type == TnFieldType::Unknown;
        const QString s = v.toString();
        // A text field keeps a value made only of blanks at this point; for a number, date or
        // other type the same text means null.
        if (s.isEmpty() || (!text && s.trimmed().isEmpty()))
            return QVariant();
        if (text) {
            const QString problema = nValor::ProblemaControle(s, QStringLiteral("O campo \"%1\"").arg(DisplayLabel()));
            if (!problema.isEmpty())
                throw EnField(FDef.name, problema);
        }
    }
    try {
        return ConverterTipo(v);
    } catch (const EnField &) {
        // An EnField already names the field and passes unchanged; the plain EnException of the
        // nValor conversions is wrapped below.
        throw;
    } catch (const EnException &e) {
        throw EnField(FDef.name, e.Message());
    }
}

// Returns the message for the first unwanted character, or an empty string when there is none.
// `rotulo` opens the sentence, and `umaLinha` refuses line breaks as well.
QString nValor::ProblemaControle(const QString &texto, const QString &rotulo, bool umaLinha)
{
    qsizetype i = Nutil::PosicaoControle(texto);
    // Looks for a line break only ahead of the control character already found, so the earlier of
    // the two is reported. In "ab\ncd" the line feed is at index 2 and is reported as code 10,
    // position 3, since positions are shown from 1.
    if (umaLinha)
        for (qsizetype j = 0; j < (i < 0 ? texto.size() : i); ++j)
            if (Nutil::EhQuebraLinha(texto.at(j))) {
                i = j;
                break;
            }
    if (i < 0)
        return QString();
    return QStringLiteral("%1 tem um caractere de controle (código %2) na posição %3; retire-o do texto.")
        .arg(rotulo)
        .arg(int(texto.at(i).unicode()))
        .arg(i + 1);
}

// The rule for field types without a version of their own: conversion only, with no limits.
QVariant TnField::ConverterTipo(const QVariant &v) const
{
    return nValor::Normalizar(v, FDef);
}

void TnField::Recusar(const QString &message) const
{
    // Always throws. ChecarLimites depends on it: its messages follow one another without else or
    // return.
    throw EnField(FDef.name, message);
}

// Both limits are inclusive, and a null limit doesn't restrict: with 1 and 10 set, 1 and 10 pass
// and 11 is refused. The limits are converted at each check, so one that is not a number throws
// here.
void TnField::ChecarLimites(const Decimal &value) const
{
    const bool hasMin = !nValor::IsNull(FMinValue), hasMax = !nValor::IsNull(FMaxValue);
    if (!hasMin && !hasMax)
        return;
    const Decimal lo = hasMin ? nValor::AsDecimal(FMinValue, FDef.name) : Decimal();
    const Decimal hi = hasMax ? nValor::AsDecimal(FMaxValue, FDef.name) : Decimal();
    if ((hasMin && value < lo) || (hasMax && value > hi)) {
        // The field's own message, when set, replaces all the generated ones.
        if (!FConstraintErrorMessage.isEmpty())
            Recusar(FConstraintErrorMessage);
        if (hasMin && hasMax)
            Recusar(QStringLiteral("O valor %1 do campo \"%2\" deve estar entre %3 e %4.")
                        .arg(value.ToString(), DisplayLabel(), lo.ToString(), hi.ToString()));
        if (hasMin)
            Recusar(QStringLiteral("O valor %1 do campo \"%2\" deve ser no mínimo %3.")
                        .arg(value.ToString(), DisplayLabel(), lo.ToString()));
        Recusar(QStringLiteral("O valor %1 do campo \"%2\" deve ser no máximo %3.")
                    .arg(value.ToString(), DisplayLabel(), hi.ToString()));
    }
}

QVariant TnIntegerField::ConverterTipo(const QVariant &v) const
{
    const int r = nValor::AsInteger(v, FieldName());
    ChecarLimites(Decimal(r));
    return r;
}

QVariant TnSmallIntField::ConverterTipo(const QVariant &v) const
{
    const qint64 r = nValor::AsInt64(v, FieldName());
    // Read in 64 bits so that a value such as 40000 gets this message with the accepted range. The
    // result is returned as int, the form Normalizar keeps for this type.
    if (r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        Recusar(QStringLiteral("O valor %1 não cabe no campo \"%2\" (de %3 a %4).")
                    .arg(r)
                    .arg(DisplayLabel())
                    .arg(std::numeric_limits<qint16>::min())
                    .arg(std::numeric_limits<qint16>::max()));
    ChecarLimites(Decimal(r));
    return int(r);
}

QVariant TnLargeIntField::ConverterTipo(const QVariant &v) const
{
    const qint64 r = nValor::AsInt64(v, FieldName());
    ChecarLimites(Decimal(static_cast<long long>(r)));
    return r;
}

void TnStringField::SetFixedChar(bool v)
{
    TnFieldDef &def = MutableDef();
    // Only these two types switch into each other; a field of another type, such as a memo, is
    // left as it is.
    if (def.type == TnFieldType::String || def.type == TnFieldType::FixedChar)
        def.type = v ? TnFieldType::FixedChar : TnFieldType::String;
}

QVariant TnStringField::ConverterTipo(const QVariant &v) const
{
    QString s = v.metaType() == QMetaType::fromType<QString>() ? v.toString() : nValor::AsString(v);
    // Padding goes before the size check: "AB   " fits a field of size 3 because only "AB" is
    // counted.
    if (FixedChar()) {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
            --n;
        s.truncate(n);
    }
    // The case is changed before the length is measured because it can change the length: "ß"
    // becomes "SS" in upper case.
    switch (Definicao().CharCase) {
    case ecUpperCase:
        s = s.toUpper();
        break;
    case ecLowerCase:
        s = s.toLower();
        break;
    case ecNormal:
        break;
    }
    // A size of 0 means no limit.
    if (Size() > 0 && s.size() > Size())
        Recusar(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres (o valor tem %3).")
                    .arg(DisplayLabel())
                    .arg(Size())
                    .arg(s.size()));
    // Tested last, so a fixed-width value made only of blanks, emptied by the trimming, is stored
    // as null too.
    if (s.isEmpty())
        return QVariant();
    return s;
}

TnFMTBCDField::TnFMTBCDField(TnClientDataSet *ds, int index, TnFieldDef def) : TnField(ds, index, std::move(def))
{
    TnFieldDef &d = MutableDef();
    // Size and scale are two names for the number of decimals here and must agree. A scale already
    // given wins; otherwise a positive size supplies it. SetSize writes both for the same reason.
    if (d.scale >= 0)
        d.size = d.scale;
    else if (d.size > 0)
        d.scale = d.size;
}

void TnFMTBCDField::SetSize(int v)
{
    TnFieldDef &d = MutableDef();
    d.size = v;
    d.scale = v;
}

QVariant TnFMTBCDField::ConverterTipo(const QVariant &v) const
{
    Decimal d = nValor::AsDecimal(v, FieldName());
    const int scale = Scale();
    // Rounding comes before the digit check because it can carry into a new digit: at scale 2,
    // 999.999 can become 1000.00. The limits, too, are tested on the rounded value that will be
    // stored.
    if (scale >= 0 && scale <= Decimal::MaxScale)
        d = Nutil::RoundValor(d, scale).WithScale(scale);
    if (Precision() > 0) {
        // Precision counts all digits, so 5 with scale 2 leaves 3 before the decimal point: 999.99
        // fits and 1000 doesn't. A negative scale is unset and takes no digits away.
        const int allowed = Precision() - std::max(scale, 0);
        if (tooManyIntegerDigits(d, allowed))
            Recusar(QStringLiteral("O valor %1 não cabe no campo \"%2\": no máximo %3 dígito(s) antes da vírgula.")
                        .arg(d.ToString(), DisplayLabel())
                        .arg(allowed));
    }
    ChecarLimites(d);
    return QVariant::fromValue(d);
}

QVariant TnFloatField::ConverterTipo(const QVariant &v) const
{
    const double d = nValor::AsFloat(v, FieldName());
    // AsFloat hands on NaN and infinite doubles unchanged, so they are stopped here.
    if (!std::isfinite(d))
        Recusar(QStringLiteral("O valor do campo \"%1\" não é um número.").arg(DisplayLabel()));
    // The Decimal is made only when there is a limit to compare with; without one, a double is not
    // held to what a Decimal can represent.
    if (!nValor::IsNull(MinValue()) || !nValor::IsNull(MaxValue()))
        ChecarLimites(nValor::AsDecimal(d, FieldName()));
    return d;
}

QString TnField::DisplayLabel() const
{
    // The field's own label comes first, then the dictionary's caption, then the column name, so
    // messages have something to call the field even when no caption was given.
    if (!FDisplayLabel.isEmpty())
        return FDisplayLabel;
    const QString dicionario = nRotuloDicionario(FDefinicao.Dicionario, FDef.name);
    return dicionario.isEmpty() ? FDef.name : dicionario;
}
