// Prepared statements: on SQLite through its C API, on PostgreSQL through Qt's driver.
#include "framework/data/SQLStatement.h"

#include "framework/core/Exceptions.h"
#include "framework/data/ComandosGuardados.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLText.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <limits>
#include <list>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// Runs SQL texts with bound values and turns the rows into typed values. TnSQLDataSet translates
// its text, obtains a Backend, binds and executes in Run, then reads the result whole through
// OpenInto or row by row through the cursor; nPrimeiraLinha takes a shorter path to one row on
// SQLite. Finished SQLite statements rest in TnGuardados, shared by connection and text, and the
// next user takes one out while using it. nLiberarComandosGuardados drops what is kept for a
// handle and has to run before that handle is closed. Driver failures become exceptions in
// nErroDoDriver.
QString driverText(QString text)
{
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // PostgreSQL's DETAIL and LINE lines repeat values and statement text.
        if (t.isEmpty() || t.startsWith(QLatin1String("DETAIL:")) || t.startsWith(QLatin1String("LINE ")) ||
            t == QLatin1String("^"))
            continue;
        kept.append(t);
    }
    return kept.join(QLatin1Char(' '));
}

// Powers of ten indexed by scale. Each is exact as a double, so dividing a whole number below 2^53
// by one of them rounds a single time.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

QString isoDate(const QDate &d)
{
    int y, m, day;
    d.getDate(&y, &m, &day);
    // The digit code below has room for four year digits. Other years, and an invalid date, whose
    // parts come as zero, go to Qt's own formatting.
    if (y < 1 || y > 9999)
        return d.toString(Qt::ISODate);
    // Each place is cut out by division: for 2024, 2024 / 1000 is 2, 2024 / 100 % 10 is 0, 2024 /
    // 10 % 10 is 2 and 2024 % 10 is 4.
    char16_t buf[10] = {char16_t(u'0' + y / 1000),
                        char16_t(u'0' + y / 100 % 10),
                        char16_t(u'0' + y / 10 % 10),
                        char16_t(u'0' + y % 10),
                        u'-',
                        char16_t(u'0' + m / 10),
                        char16_t(u'0' + m % 10),
                        u'-',
                        char16_t(u'0' + day / 10),
                        char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar *>(buf), 10);
}

// "yyyy-MM-dd HH:mm:ss.zzz", written digit by digit (the format string is read again on every call otherwise).
QString isoDateTime(const QDateTime &dt)
{
    const QDate d = dt.date();
    if (d.year() < 1 || d.year() > 9999)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const QTime t = dt.time();
    QString r = isoDate(d);
    // Ten characters for the date and thirteen for the time part, so the appends below do not grow
    // the string again.
    r.reserve(23);
    // Writes a separator and a number padded with zeros. With three digits the weights are 100, 10
    // and 1, so 7 milliseconds come out as ".007".
    const auto campo = [&r](char16_t antes, int valor, int digitos) {
        r += QChar(antes);
        for (int peso = digitos == 3 ? 100 : 10; peso > 0; peso /= 10)
            r += QChar(char16_t(u'0' + valor / peso % 10));
    };
    campo(u' ', t.hour(), 2);
    campo(u':', t.minute(), 2);
    campo(u':', t.second(), 2);
    campo(u'.', t.msec(), 3);
    return r;
}

// NUMERIC read from SQLite arrives as a double. When it is exactly a value of
// the column's scale (what this layer writes), the mantissa comes straight
// from it; otherwise through its shortest text, rounded to the scale.
QVariant decimalFromDouble(double v, const TnFieldDef &def)
{
    // Takes the short way only for a known scale and a size where the product can stay exact; a
    // scale of -1, meaning none declared, goes to Normalizar.
    if (def.scale >= 0 && def.scale <= 15 && std::fabs(v) < 1e15) {
        const double scaled = v * kPow10[def.scale];
        const double m = std::nearbyint(scaled);
        // Dividing back proves that the value has no digits beyond the scale. With scale 2, 12.34
        // gives 1234 and 1234 / 100 is 12.34 again, so it is taken; 0.125 gives 12.5, rounds to
        // 12, and 0.12 differs, so it goes the longer way. Below 2^53 a double holds whole numbers
        // without gaps.
        if (std::fabs(m) < 9007199254740992.0 && m / kPow10[def.scale] == v)
            return QVariant::fromValue(Decimal::FromRaw(qint64(m), def.scale));
    }
    return nValor::Normalizar(v, def);
}

// Text of one ASCII character (flags such as 'S', '1'): shared copies, no allocation per row.
QString shortText(const char *p, int len)
{
    // A byte from 0x80 up is not a whole UTF-8 character by itself, so it is left to fromUtf8, as
    // is empty text.
    if (len == 1 && static_cast<unsigned char>(p[0]) < 0x80) {
        static const QList<QString> ascii = [] {
            QList<QString> all;
            for (int c = 0; c < 0x80; ++c)
                all.append(QString(QChar(c)));
            return all;
        }();
        return ascii.at(static_cast<unsigned char>(p[0]));
    }
    return QString::fromUtf8(p, len);
}

// A value as the drivers take it: null, qint64/int, double, QString, QByteArray.
QVariant toBindable(const QVariant &v, TnTipoCon kind, int position)
{
    if (nValor::IsNull(v))
        return QVariant();
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        // SQLite has no decimal storage, so a decimal goes in as an integer or a double. Up to 15
        // significant digits survive the way through a double and back; more would change
        // silently, so they are refused. Other databases get the exact text.
        if (kind == TnTipoCon::SQLite) {
            const __int128 m = d.Mantissa();
            constexpr __int128 limit = 1000000000000000LL; // 10^15: fewer digits need no count
            if (m >= limit || m <= -limit) {
                // A long mantissa may still be a short number, since trailing zeros do not count:
                // 12.3 held with 16 decimals has a mantissa of 18 digits but three significant
                // ones. It is brought to its short form first, so that the mantissa fits the exact
                // range of a double.
                if (d.SignificantDigits() > 15)
                    throw EnDatabase(
                        QStringLiteral("O valor %1 tem mais de 15 algarismos significativos e não pode ser "
                                       "gravado com exatidão neste banco de dados (SQLite).")
                            .arg(d.ToString()));
                const Decimal n = d.Normalized();
                if (n.Scale() == 0)
                    return qint64(n.Mantissa());
                return double(qint64(n.Mantissa())) / kPow10[n.Scale()];
            }
            if (d.Scale() == 0)
                return qint64(m);
            // |mantissa| < 10^15 < 2^53 and 10^scale are exact doubles, and the
            // division rounds once: the nearest double to the value, as parsing its text gives.
            return double(qint64(m)) / kPow10[d.Scale()];
        }
        return d.ToString();
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::QByteArray:
        return v;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Beyond this limit the conversion to a signed 64-bit integer would give a negative
        // number.
        if (v.toULongLong() > qulonglong(std::numeric_limits<qint64>::max()))
            throw EnDatabase(
                QStringLiteral("Parâmetro %1: inteiro grande demais para o banco de dados.").arg(position + 1));
        return v.toLongLong();
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        // Infinity and NaN are refused here, before they reach a driver, with the number of the
        // parameter in the message.
        if (!std::isfinite(v.toDouble()))
            throw EnDatabase(QStringLiteral("Parâmetro %1: número inválido (infinito ou NaN).").arg(position + 1));
        return v.toDouble();
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(isoDate(v.toDate())) : QVariant();
    case QMetaType::QDateTime: {
        // Stored as local time without a zone.
        const QDateTime &dado = *static_cast<const QDateTime *>(v.constData());
        const QDateTime dt = dado.timeSpec() == Qt::LocalTime ? dado : dado.toLocalTime();
        return dt.isValid() ? QVariant(isoDateTime(dt)) : QVariant();
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid())
            return QVariant();
        // The fraction is written only when there is one, so 08:30 is stored as "08:30:00".
        return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QString: {
        const QString s = v.toString();
        // NUL is refused because PostgreSQL text cannot hold it, and a surrogate without its
        // partner because it has no UTF-8 form. utf8Into applies the same two rules to texts bound
        // straight to SQLite.
        if (s.contains(QChar(0)))
            throw EnDatabase(QStringLiteral("Parâmetro %1: o texto contém um caractere nulo.").arg(position + 1));
        if (!QStringView(s).isValidUtf16())
            throw EnDatabase(QStringLiteral("Parâmetro %1: o texto contém caracteres inválidos.").arg(position + 1));
        return v;
    }
    default:
        break;
    }
    throw EnDatabase(QStringLiteral("Parâmetro %1: tipo de valor \"%2\" não suportado.")
                         .arg(position + 1)
                         .arg(QString::fromLatin1(v.typeName())));
}

// `s` in UTF-8 into `out`, whose storage is kept from one call to the next (no allocation once it is large
// enough). Text with a NUL character or broken UTF-16 is refused, as for every database.
void utf8Into(QByteArray &out, QStringView s, int position)
{
    // Three bytes per UTF-16 unit is the most that can be needed: a surrogate pair takes four
    // bytes for its two units. The true length is set at the end.
    out.resize(s.size() * 3);
    char *o = out.data();
    const char16_t *p = s.utf16(), *fim = p + s.size();
    while (p < fim) {
        // The value picks the number of bytes. U+00E7 is below 0x800 and gives C3 A7; U+20AC takes
        // three and gives E2 82 AC.
        const char16_t c = *p++;
        if (c < 0x80) {
            if (c == 0)
                throw EnDatabase(QStringLiteral("Parâmetro %1: o texto contém um caractere nulo.").arg(position + 1));
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            // The end is tested before the next unit is read, so a text that stops after the first
            // half of a pair is refused and not read past its end.
            if (!QChar::isHighSurrogate(c) || p == fim || !QChar::isLowSurrogate(*p))
                throw EnDatabase(
                    QStringLiteral("Parâmetro %1: o texto contém caracteres inválidos.").arg(position + 1));
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    out.resize(o - out.constData());
}

// Type of a column from the type it was declared with ("NUMERIC(18,2)", "VARCHAR(60)", ...).
void typeFromDeclared(const QString &declared, TnFieldDef &def)
{
    // Captures the base name and up to two numbers. The name is matched lazily so that spaces
    // before the parenthesis stay out of it, while inner ones, as in "DOUBLE PRECISION", stay in.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(declared);
    // Text of another shape leaves `def` untouched, as does a base name that is not listed below.
    if (!m.hasMatch())
        return;
    const QString base = m.captured(1).toUpper();
    const int a = m.captured(2).toInt();
    const int b = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL")) {
        def.type = TnFieldType::Decimal;
        def.precision = a;
        // "NUMERIC(18,2)" gives scale 2, "NUMERIC(18)" gives 0, and a bare "NUMERIC" gives -1,
        // which tells decimalFromDouble that there is no scale to round to.
        def.scale = m.captured(2).isEmpty() ? -1 : b;
    } else if (base == QLatin1String("INTEGER") || base == QLatin1String("INT")) {
        def.type = TnFieldType::Integer;
    } else if (base == QLatin1String("SMALLINT")) {
        def.type = TnFieldType::SmallInt;
    } else if (base == QLatin1String("BIGINT")) {
        def.type = TnFieldType::LargeInt;
    } else if (base == QLatin1String("VARCHAR") || base == QLatin1String("CHARACTER VARYING")) {
        def.type = TnFieldType::String;
        def.size = a;
    } else if (base == QLatin1String("CHAR") || base == QLatin1String("CHARACTER")) {
        def.type = TnFieldType::FixedChar;
        def.size = a;
    } else if (base == QLatin1String("TEXT") || base == QLatin1String("CLOB")) {
        def.type = TnFieldType::Memo;
    } else if (base == QLatin1String("DATE")) {
        def.type = TnFieldType::Date;
    } else if (base == QLatin1String("TIME")) {
        def.type = TnFieldType::Time;
    } else if (base == QLatin1String("TIMESTAMP") || base == QLatin1String("DATETIME")) {
        def.type = TnFieldType::DateTime;
    } else if (base == QLatin1String("BLOB")) {
        def.type = TnFieldType::Blob;
    } else if (base == QLatin1String("REAL") || base == QLatin1String("DOUBLE") || base == QLatin1String("FLOAT") ||
               base == QLatin1String("DOUBLE PRECISION")) {
        def.type = TnFieldType::Float;
    } else if (base == QLatin1String("BOOLEAN") || base == QLatin1String("BOOL")) {
        def.type = TnFieldType::Boolean;
    }
}

// The same, remembered per declared text: a query reads the declarations of its columns on every run.
void typeFromDeclaredCached(const char *declared, TnFieldDef &def)
{
    struct Tipo {
        TnFieldType type;
        int size, precision, scale;
    };
    // Kept per thread, so no lock is needed. Declarations that are not recognised are remembered
    // too, with the default type.
    thread_local std::unordered_map<std::string, Tipo> conhecidos;
    auto it = conhecidos.find(declared);
    if (it == conhecidos.end()) {
        TnFieldDef d;
        typeFromDeclared(QString::fromUtf8(declared), d);
        if (conhecidos.size() > 1024)
            conhecidos.clear();
        it = conhecidos.emplace(declared, Tipo{d.type, d.size, d.precision, d.scale}).first;
    }
    // Just the parts that come from the declaration are copied; the name, table and column of
    // `def` are the caller's to fill.
    def.type = it->second.type;
    def.size = it->second.size;
    def.precision = it->second.precision;
    def.scale = it->second.scale;
}

// Digits at fixed places of an ISO text, -1 when one is not a digit.
int digits(const char *p, int n)
{
    int r = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        r = r * 10 + (p[i] - '0');
    }
    return r;
}

bool utf8Date(const char *p, int len, QDate *out)
{
    // Checks the dashes and then the digits, so "2024-1-05 " fails already at the second dash.
    if (len < 10 || p[4] != '-' || p[7] != '-')
        return false;
    const int y = digits(p, 4), m = digits(p + 5, 2), d = digits(p + 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return false;
    *out = QDate(y, m, d);
    // QDate itself rejects days that do not exist, such as 2024-02-30. The output may have been
    // written even when the answer is false.
    return out->isValid();
}

// ---------------------------------------------------------------------------

class Backend
{
  public:
    // The order of calls is Prepare once, then for each run Execute, Columns and Fetch with Value
    // or AppendRow, and Finish. Value and AppendRow need a Fetch that answered true.
    virtual ~Backend() = default;
    virtual void Prepare(const TnSQLTexto &sql) = 0;
    virtual int ParamCount() = 0;
    virtual void Execute(const QVariantList &values) = 0; // SQLite's: the caller's values; the others': bindable
    virtual int RowsAffected() = 0;
    virtual QList<TnFieldDef> Columns() = 0;
    virtual bool Fetch() = 0; // the next row, false at the end
    virtual QVariant Value(int column, const TnFieldDef &def) = 0;
    // Appends every value of the current row.
    virtual void AppendRow(const QList<TnFieldDef> &defs, QVector<QVariant> &cells)
    {
        // Cells go in column order, row after row, the layout that TypeFromValues counts on.
        for (int c = 0; c < defs.size(); ++c)
            cells.append(Value(c, defs[c]));
    }
    virtual void Finish() = 0; // releases the result (and SQLite's locks)
};

// Runs straight on the connection's sqlite3 handle: exact control of binding,
// extended error codes, declared column types, and no conversion layer per row.
class SqliteBackend final : public Backend
{
  public:
    // The handle is borrowed, not owned: the connection opens and closes it, and this object must
    // be gone before that.
    SqliteBackend(TnDMConexao &con) : FCon(con), FDb(static_cast<sqlite3 *>(con.SqliteHandle())) {}
    ~SqliteBackend() override
    {
        if (FStmt)
            sqlite3_finalize(FStmt);
    }

    // Compiles the text once. If an exception leaves here with the statement already made, the
    // destructor finalizes it.
    void Prepare(const TnSQLTexto &sql) override
    {
        const QByteArray utf8 = sql.sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(FDb, utf8.constData(), int(utf8.size()), &FStmt, &tail) != SQLITE_OK)
            fail();
        // SQLite reports success but gives no statement for text with nothing to run, such as
        // blanks.
        if (!FStmt)
            throw EnDatabase(QStringLiteral("Comando SQL vazio."));
        // SQLite compiles the first statement and points `tail` at the rest. Blanks and semicolons
        // may follow; anything else is refused, since it would otherwise be ignored without a
        // word.
        for (const char *p = tail; p && *p; ++p)
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';')
                throw EnDatabase(QStringLiteral("O texto traz mais de um comando SQL; execute um por vez."));
    }

    int ParamCount() override { return sqlite3_bind_parameter_count(FStmt); }

    sqlite3 *Db() const { return FDb; }
    TnDMConexao &Con() const { return FCon; }
    // Done with, to be kept prepared for a later statement of the same text: no row held, no value bound.
    void Repousar()
    {
        sqlite3_reset(FStmt);
        sqlite3_clear_bindings(FStmt);
        // Emptied after the bindings are cleared, because bound texts are pointers into this
        // storage.
        FTextos.clear();
        FRepousa = true;
        FHasRow = false;
        FPending = false;
    }

    // The caller's values as they are (not through toBindable first): each is converted as it is bound, texts into
    // storage kept here from one run to the next, so that a run allocates nothing for its values.
    void Execute(const QVariantList &values) override
    {
        // SQLite does not accept new values on a statement that has been stepped and not reset.
        if (!FRepousa)
            sqlite3_reset(FStmt);
        FRepousa = false;
        if (FTextos.size() < size_t(values.size()))
            FTextos.resize(size_t(values.size()));
        for (int i = 0; i < values.size(); ++i)
            if (Ligar(i, values.at(i)) != SQLITE_OK)
                fail();
        // The first step is taken right here, so a change to the data happens and errors show
        // during Execute. The row it reached is marked as pending for the first Fetch.
        FPending = true;
        FHasRow = step();
    }

    // Binds the value at zero-based `i`; SQLite numbers its parameters from one. Answers SQLite's
    // result code and throws for values that cannot be stored.
    int Ligar(int i, const QVariant &v)
    {
        if (nValor::IsNull(v))
            return sqlite3_bind_null(FStmt, i + 1);
        switch (nValor::TipoId(v)) {
        case QMetaType::Int:
            return sqlite3_bind_int(FStmt, i + 1, *static_cast<const int *>(v.constData()));
        case QMetaType::LongLong:
            return sqlite3_bind_int64(FStmt, i + 1, *static_cast<const qlonglong *>(v.constData()));
        case QMetaType::Double: {
            const double d = *static_cast<const double *>(v.constData());
            if (!std::isfinite(d))
                throw EnDatabase(QStringLiteral("Parâmetro %1: número inválido (infinito ou NaN).").arg(i + 1));
            return sqlite3_bind_double(FStmt, i + 1, d);
        }
        case QMetaType::QByteArray: {
            const QByteArray *b = static_cast<const QByteArray *>(v.constData());
            // SQLite copies the bytes at once, because they belong to the caller's value, which
            // may be gone before the statement is stepped again.
            return sqlite3_bind_blob(FStmt, i + 1, b->constData(), int(b->size()), SQLITE_TRANSIENT);
        }
        case QMetaType::QDate: {
            QByteArray &texto = FTextos[size_t(i)];
            const QDate &data = *static_cast<const QDate *>(v.constData());
            if (!data.isValid())
                return sqlite3_bind_null(FStmt, i + 1);
            int ano, mes, dia;
            data.getDate(&ano, &mes, &dia);
            // Writes the ten ASCII bytes directly and skips the detour through a QString; other
            // years use the general path.
            if (ano >= 1 && ano <= 9999) {
                texto.resize(10);
                const char iso[10] = {char('0' + ano / 1000),
                                      char('0' + ano / 100 % 10),
                                      char('0' + ano / 10 % 10),
                                      char('0' + ano % 10),
                                      '-',
                                      char('0' + mes / 10),
                                      char('0' + mes % 10),
                                      '-',
                                      char('0' + dia / 10),
                                      char('0' + dia % 10)};
                std::copy(iso, iso + 10, texto.data());
            } else {
                utf8Into(texto, isoDate(data), i);
            }
            // No copy is made: the bytes stay in FTextos, which is not changed until the next run
            // or until the bindings are cleared.
            return sqlite3_bind_text(FStmt, i + 1, texto.constData(), int(texto.size()), SQLITE_STATIC);
        }
        case QMetaType::QString: {
            // In the database's encoding: bound as UTF-16, SQLite would convert each text itself, slower.
            QByteArray &utf8 = FTextos[size_t(i)];
            utf8Into(utf8, *static_cast<const QString *>(v.constData()), i);
            return sqlite3_bind_text(FStmt, i + 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        }
        default: // Decimal, bool, the other integers, date and time: to one of the kinds above
            // Goes one level deep: toBindable answers null, an int, a 64-bit integer, a double, a
            // text or bytes, and each of these has its own case above. A text made here may vanish
            // on return because its bytes are in FTextos by then.
            return Ligar(i, toBindable(v, TnTipoCon::SQLite, i));
        }
    }

    // SQLite keeps this count per connection, not per statement, so it must be read before another
    // change runs on the same handle.
    int RowsAffected() override { return sqlite3_changes(FDb); }

    // Read once per compiled form of the statement: SQLite compiles it again by itself when the schema changes,
    // and counts it.
    QList<TnFieldDef> Columns() override
    {
        const int compilacao = sqlite3_stmt_status(FStmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        // FCompilacaoColunas starts at -1 and the counter at 0, so the first call reads the
        // columns.
        if (compilacao != FCompilacaoColunas) {
            FColunas = LerColunas();
            FCompilacaoColunas = compilacao;
        }
        return FColunas;
    }

    // For "SELECT NOME AS N FROM cliente" the name is N, the table CLIENTE and the column NOME. An
    // expression has no declared type, table or origin; SQLite answers null for them and the
    // fields keep their defaults, and TypeFromValues may later find a type.
    QList<TnFieldDef> LerColunas()
    {
        QList<TnFieldDef> defs;
        const int n = sqlite3_column_count(FStmt);
        for (int i = 0; i < n; ++i) {
            TnFieldDef def;
            def.name = QString::fromUtf8(sqlite3_column_name(FStmt, i));
            if (const char *decl = sqlite3_column_decltype(FStmt, i))
                typeFromDeclaredCached(decl, def);
            if (const char *t = sqlite3_column_table_name(FStmt, i))
                def.table = QString::fromUtf8(t).toUpper();
            if (const char *c = sqlite3_column_origin_name(FStmt, i))
                def.column = QString::fromUtf8(c).toUpper();
            defs.append(def);
        }
        return defs;
    }

    bool Fetch() override
    {
        // Execute already stood on the first row, or at the end, so the first Fetch reports that
        // without stepping. Stepping here as well would lose the first row.
        if (FPending) {
            FPending = false;
            return FHasRow;
        }
        // After the end no further step is made, since SQLite would start the statement over from
        // its first row.
        if (!FHasRow)
            return false;
        FHasRow = step();
        return FHasRow;
    }

    void AppendRow(const QList<TnFieldDef> &defs, QVector<QVariant> &cells) override
    {
        const int n = int(defs.size());
        // The qualified call skips the virtual dispatch for every cell.
        for (int c = 0; c < n; ++c)
            cells.append(SqliteBackend::Value(c, defs[c]));
    }

    QVariant Value(int c, const TnFieldDef &def) override
    {
        // In SQLite the storage class belongs to the value, not to the column, so the same column
        // can give an integer in one row and text in the next. The class says how to read it and
        // the declared type what to make of it.
        const int type = sqlite3_column_type(FStmt, c);
        switch (type) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(FStmt, c);
            switch (def.type) {
            case TnFieldType::Integer:
            case TnFieldType::SmallInt:
                // A column declared INTEGER may still hold 64-bit values here; one that does not
                // fit an int is handed over whole as a 64-bit integer.
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    return int(v);
                return v;
            case TnFieldType::LargeInt:
            case TnFieldType::Unknown:
                return v;
            default:
                // A whole number in a NUMERIC column arrives here, because SQLite stores 5.00 as
                // the integer 5; Normalizar gives it the type of the column.
                return nValor::Normalizar(v, def);
            }
        }
        case SQLITE_FLOAT:
            if (def.type == TnFieldType::Unknown || def.type == TnFieldType::Float)
                return sqlite3_column_double(FStmt, c);
            if (def.type == TnFieldType::Decimal)
                return decimalFromDouble(sqlite3_column_double(FStmt, c), def);
            return nValor::Normalizar(sqlite3_column_double(FStmt, c), def);
        case SQLITE_TEXT: {
            // The text is asked for before its length, so the length is that of the UTF-8 form.
            // The pointer holds until the next step or reset, which is why the results are copies.
            const char *p = reinterpret_cast<const char *>(sqlite3_column_text(FStmt, c));
            const int len = sqlite3_column_bytes(FStmt, c);
            if (def.type == TnFieldType::Date) {
                QDate d;
                // Ten bytes are the plain date. Longer text, such as a date with a time, and dates
                // that do not parse go on to Normalizar.
                if (len == 10 && utf8Date(p, len, &d))
                    return d;
            }
            if (def.type == TnFieldType::FixedChar) {
                // CHAR values may be padded to their declared width; the blanks at the end are
                // dropped, so "AB   " reads as "AB".
                int n = len;
                while (n > 0 && p[n - 1] == ' ')
                    --n;
                return shortText(p, n);
            }
            const QString s = shortText(p, len);
            switch (def.type) {
            case TnFieldType::Unknown:
            case TnFieldType::String:
            case TnFieldType::Memo:
                return s;
            case TnFieldType::Decimal:
                if (const auto d = Decimal::TryParse(s))
                    return nValor::Normalizar(QVariant::fromValue(*d), def);
                return s; // not a number: kept as stored
            default:
                return nValor::Normalizar(s, def);
            }
        }
        case SQLITE_BLOB:
        default:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(FStmt, c)), sqlite3_column_bytes(FStmt, c));
        }
    }

    void Finish() override
    {
        // The reset ends the read and lets go of its locks. Bindings stay until the next Execute
        // or Repousar, and FRepousa spares the next run a second reset.
        if (FStmt)
            sqlite3_reset(FStmt);
        FRepousa = FStmt != nullptr;
        FHasRow = false;
        FPending = false;
    }

  private:
    std::vector<QByteArray> FTextos; // the bound texts, by parameter
    // True on a row, false at the end. Any other result goes to fail(), which does not return.
    bool step()
    {
        const int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail();
    }

    [[noreturn]] void fail()
    {
        // Code and message are read before the reset, which can replace them on the connection.
        const int code = sqlite3_extended_errcode(FDb);
        const QString text = QString::fromUtf8(sqlite3_errmsg(FDb));
        if (FStmt)
            sqlite3_reset(FStmt);
        FHasRow = false;
        FPending = false;
        // The low eight bits hold the primary code, so the extended forms are caught as well: 517
        // & 0xff is 5, which is SQLITE_BUSY.
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
            throw EnDatabase(QStringLiteral("O banco de dados está ocupado por outro usuário e não respondeu a tempo; "
                                            "tente novamente (%1).")
                                 .arg(text));
        nErroDoDriver(FCon.Dialect(), QString::number(code), text);
    }

    TnDMConexao &FCon;
    sqlite3 *FDb;
    sqlite3_stmt *FStmt = nullptr;
    // True while the statement stands on a row that can be read.
    bool FHasRow = false;
    // True between Execute and the first Fetch: the outcome of the first step has not been handed
    // out yet.
    bool FPending = false;
    bool FRepousa = false; // reset since its last run
    QList<TnFieldDef> FColunas;
    int FCompilacaoColunas = -1; // the compiled form FColunas were read from
};

// The prepared statements of the SQLite connections whose TnSQLDataSet is gone, by connection and text, the
// least recently kept finalized first. Code that runs one query per call (a value looked up, a row updated, once
// per line of a file) finds its statement prepared on the next call instead of compiling it again.
class TnGuardados
{
  public:
    static TnGuardados &Instancia()
    {
        // Never destroyed: a connection closed at the program's exit still hands its statements back.
        static TnGuardados *g = new TnGuardados;
        return *g;
    }

    // Takes the statement out of the store and gives it to the caller, so two users cannot step
    // the same one. Null means that none is kept and the caller has to compile the text itself.
    std::unique_ptr<SqliteBackend> Tomar(sqlite3 *db, const QString &sql)
    {
        const std::lock_guard<std::mutex> trava(FTrava);
        const auto it = FPorChave.find(Chave{db, sql});
        if (it == FPorChave.end())
            return nullptr;
        // Several statements of one text can be kept at once, for instance when two datasets with
        // the same SQL were alive together. The one kept last is taken first.
        std::vector<Lista::iterator> &lugares = it->second;
        const Lista::iterator lugar = lugares.back();
        lugares.pop_back();
        if (lugares.empty())
            FPorChave.erase(it);
        std::unique_ptr<SqliteBackend> b = std::move(lugar->backend);
        FLista.erase(lugar);
        return b;
    }

    void Guardar(const QString &sql, std::unique_ptr<SqliteBackend> b)
    {
        b->Repousar();
        std::unique_ptr<SqliteBackend> velho; // finalized outside the lock
        {
            const std::lock_guard<std::mutex> trava(FTrava);
            // The key is built before the backend is moved into the list, while its handle can
            // still be asked for.
            Chave chave{b->Db(), sql};
            FLista.push_front(Guardado{chave, std::move(b)});
            FPorChave[chave].push_back(FLista.begin());
            // At most 256 rest here: the next one pushes out the entry at the back of the list,
            // which has lain there longest.
            if (FLista.size() > kLimite) {
                const Lista::iterator ultimo = std::prev(FLista.end());
                velho = std::move(ultimo->backend);
                Esquecer(ultimo);
            }
        }
    }

    void Liberar(sqlite3 *db)
    {
        // Declared outside the lock's block, so the statements are finalized after the lock is
        // released.
        std::vector<std::unique_ptr<SqliteBackend>> fora;
        {
            const std::lock_guard<std::mutex> trava(FTrava);
            for (auto it = FLista.begin(); it != FLista.end();) {
                // The next place is taken first because Esquecer erases the current one from the
                // list.
                const auto proximo = std::next(it);
                if (it->chave.db == db) {
                    fora.push_back(std::move(it->backend));
                    Esquecer(it);
                }
                it = proximo;
            }
        }
    }

  private:
    static constexpr size_t kLimite = 256;
    // The handle is compared by address. A later connection may get the same address, so its
    // entries must be gone by the time the handle is closed.
    struct Chave {
        sqlite3 *db;
        QString sql;
        bool operator==(const Chave &o) const { return db == o.db && sql == o.sql; }
    };
    struct Hash {
        size_t operator()(const Chave &c) const { return qHash(c.sql, size_t(quintptr(c.db))); }
    };
    struct Guardado {
        Chave chave;
        std::unique_ptr<SqliteBackend> backend;
    };
    using Lista = std::list<Guardado>;

    // The caller holds the lock. The index entry goes first, since its key is read from the list
    // element. The backend may already have been moved away; it is not touched here. List
    // iterators stay valid while other elements come and go, which is what lets the index store
    // them.
    void Esquecer(Lista::iterator lugar)
    {
        const auto it = FPorChave.find(lugar->chave);
        if (it != FPorChave.end()) {
            std::erase(it->second, lugar);
            if (it->second.empty())
                FPorChave.erase(it);
        }
        FLista.erase(lugar);
    }

    std::mutex FTrava;
    Lista FLista; // the most recently kept first
    std::unordered_map<Chave, std::vector<Lista::iterator>, Hash> FPorChave;
};

// The translated form of the texts run lately, by dialect: the text is read once, not on every statement.
TnSQLTexto traduzirGuardado(const QString &text, const TnDialect &dialect)
{
    static std::mutex trava;
    static QHash<QString, TnSQLTexto> guardados[2];
    // The two dialect groups have separate tables because the same source text may translate
    // differently.
    const int qual = dialect.Kind() == TnTipoCon::SQLite ? 0 : 1;
    {
        const std::lock_guard<std::mutex> t(trava);
        const auto it = guardados[qual].constFind(text);
        if (it != guardados[qual].constEnd())
            return *it;
    }
    // Translated outside the lock, so a long text does not hold up other threads. Two threads may
    // do the same text at once; the second insert then replaces an equal result.
    TnSQLTexto sql = nTraduzirSQL(text, dialect);
    const std::lock_guard<std::mutex> t(trava);
    if (guardados[qual].size() >= 1024)
        guardados[qual].clear();
    guardados[qual].insert(text, sql);
    return sql;
}

class QtBackend final : public Backend
{
  public:
    explicit QtBackend(TnDMConexao &con) : FCon(con), FQuery(con.Database()) {}
    ~QtBackend() override
    {
        // PostgreSQL refuses further commands in a failed transaction until it is rolled back. The
        // query is therefore handed to the connection to be released later, not destroyed here.
        if (FCon.ServerTransactionSpoilt())
            FCon.KeepUntilRollback(std::move(FQuery));
    }

    void Prepare(const TnSQLTexto &sql) override
    {
        // Rows are read once and in order, so Qt need not keep the ones already passed. High
        // precision makes NUMERIC values arrive as text and not as a double, which keeps all their
        // digits.
        FQuery.setForwardOnly(true);
        FQuery.setNumericalPrecisionPolicy(QSql::HighPrecision);
        FCount = sql.count;
        // The server prepares only selects and data changes; a statement
        // without values (DDL, SET ...) runs as it is each time.
        if (FCount == 0) {
            FDirect = sql.sql;
            return;
        }
        if (!FQuery.prepare(sql.sql))
            fail();
    }

    int ParamCount() override { return FCount; }

    void Execute(const QVariantList &values) override
    {
        // A non-empty FDirect marks a statement without placeholders, which was not prepared.
        if (!FDirect.isEmpty()) {
            if (!FQuery.exec(FDirect))
                fail();
            return;
        }
        for (int i = 0; i < values.size(); ++i)
            FQuery.bindValue(i, values.at(i));
        if (!FQuery.exec())
            fail();
    }

    int RowsAffected() override { return FQuery.numRowsAffected(); }

    QList<TnFieldDef> Columns() override
    {
        QList<TnFieldDef> defs;
        const QSqlRecord rec = FQuery.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            TnFieldDef def;
            def.name = f.name();
            def.table = f.tableName().toUpper();
            switch (f.typeID()) { // PostgreSQL type oids
            case 16:
                def.type = TnFieldType::Boolean;
                break;
            case 17:
                def.type = TnFieldType::Blob;
                break;
            case 20:
            case 26:
                def.type = TnFieldType::LargeInt;
                break;
            case 21:
                def.type = TnFieldType::SmallInt;
                break;
            case 23:
                def.type = TnFieldType::Integer;
                break;
            case 25:
                def.type = TnFieldType::Memo;
                break;
            case 18:
            case 19:
            case 1043:
                def.type = TnFieldType::String;
                def.size = f.length() > 0 ? f.length() : 0;
                break;
            case 1042:
                def.type = TnFieldType::FixedChar;
                def.size = f.length() > 0 ? f.length() : 0;
                break;
            case 700:
            case 701:
                def.type = TnFieldType::Float;
                break;
            case 1700:
                def.type = TnFieldType::Decimal;
                def.precision = f.length() > 0 ? f.length() : 0;
                // Without a length the column was declared as a plain NUMERIC, and the scale is -1
                // as in typeFromDeclared.
                def.scale = f.length() > 0 ? f.precision() : -1;
                break;
            case 1082:
                def.type = TnFieldType::Date;
                break;
            case 1083:
                def.type = TnFieldType::Time;
                break;
            case 1114:
            case 1184:
                def.type = TnFieldType::DateTime;
                break;
            default:
                break;
            }
            defs.append(def);
        }
        return defs;
    }

    bool Fetch() override { return FQuery.next(); }

    QVariant Value(int c, const TnFieldDef &def) override { return nValor::Normalizar(FQuery.value(c), def); }

    void Finish() override { FQuery.finish(); }

  private:
    [[noreturn]] void fail()
    {
        const QSqlError e = FQuery.lastError();
        // The server's own message is preferred; the driver's text serves when there is none, as
        // for errors raised before the server answered.
        QString text = e.databaseText();
        if (text.isEmpty())
            text = e.driverText();
        nErroDoDriver(FCon.Dialect(), e.nativeErrorCode(), text);
    }

    TnDMConexao &FCon;
    QSqlQuery FQuery;
    int FCount = 0;
    QString FDirect;
};

} // namespace

// ---------------------------------------------------------------------------

struct TnSQLDataSet::Impl {
    // Not owned. Detach sets it to null when the connection goes away, and the methods that need
    // one then throw.
    TnDMConexao *con = nullptr;
    QString text;
    bool parsed = false;
    TnSQLTexto sql;
    QVariantList values; // one per '?', or one per distinct name
    QVariantList bound;  // the values of the last run, as bound
    std::unique_ptr<Backend> backend;
    bool cursorOpen = false;
    QList<TnFieldDef> cursorDefs;
    QVector<QVariant> cursorRow;

    // Translates the text on first use and makes one slot per value. Slots that were not set hold
    // null, so a parameter left out is bound as null.
    void EnsureParsed()
    {
        if (!con)
            throw EnDatabase(QStringLiteral("A conexão deste comando foi encerrada."));
        if (parsed)
            return;
        if (text.trimmed().isEmpty())
            throw EnDatabase(QStringLiteral("Comando SQL vazio."));
        sql = traduzirGuardado(text, con->Dialect());
        parsed = true;
        const int nSlots = sql.ValueCount();
        while (values.size() < nSlots)
            values.append(QVariant());
    }

    // `backend` is set only after every check has passed, so a failed attempt leaves the dataset
    // unprepared and the next call starts again.
    void EnsurePrepared()
    {
        EnsureParsed();
        con->CheckCanExecute();
        if (backend)
            return;
        std::unique_ptr<Backend> b;
        if (con->PegarTipoCon() == TnTipoCon::SQLite) {
            std::unique_ptr<SqliteBackend> guardado =
                TnGuardados::Instancia().Tomar(static_cast<sqlite3 *>(con->SqliteHandle()), sql.sql);
            // The backend holds a reference to its connection object, so an equal handle is not
            // enough. One that belongs to another object is finalized here and the text is
            // compiled anew.
            if (guardado && &guardado->Con() == con) {
                backend = std::move(guardado);
                return;
            }
            b = std::make_unique<SqliteBackend>(*con);
        } else {
            b = std::make_unique<QtBackend>(*con);
        }
        try {
            b->Prepare(sql);
        } catch (const EnException &) {
            con->NoteStatementFailed();
            throw;
        }
        // Guards against a translation and a database that count placeholders differently, which
        // would bind values to the wrong places.
        if (b->ParamCount() != sql.count)
            throw EnDatabase(QStringLiteral("O banco de dados reconheceu %1 parâmetro(s) no comando; esperavam-se %2.")
                                 .arg(b->ParamCount())
                                 .arg(sql.count));
        backend = std::move(b);
    }

    void Run()
    {
        EnsurePrepared();
        con->CheckCanExecute();
        // A cursor still open from the last run is ended first, so its rows and locks do not
        // linger.
        if (cursorOpen) {
            backend->Finish();
            cursorOpen = false;
        }
        // `values` has one entry per distinct name, the backend needs one per placeholder: a name
        // used twice with the value 7 becomes 7, 7.
        const QVariantList expanded = sql.Expand(values);
        const TnTipoCon kind = con->PegarTipoCon();
        try {
            if (kind == TnTipoCon::SQLite) {
                backend->Execute(expanded); // converts each value as it binds it
            } else {
                bound.resize(expanded.size()); // kept between runs: the bound texts live here
                for (int i = 0; i < expanded.size(); ++i)
                    bound[i] = toBindable(expanded.at(i), kind, i);
                backend->Execute(bound);
            }
        } catch (const EnException &) {
            con->NoteStatementFailed();
            throw;
        }
    }

    // The prepared statement is no longer needed here: an SQLite one is kept for the next statement of its text.
    void Devolver()
    {
        cursorOpen = false;
        // Moved out first, so that `backend` is empty whichever way this ends. For a closed
        // connection or another database the statement is simply destroyed on return.
        std::unique_ptr<Backend> b = std::move(backend);
        if (!b || !con || !con->IsOpen() || con->PegarTipoCon() != TnTipoCon::SQLite)
            return;
        if (auto *lite = dynamic_cast<SqliteBackend *>(b.get())) {
            // Ownership passes from the base pointer to one of the derived type, which the store
            // requires. It is released only once the cast has succeeded.
            b.release();
            TnGuardados::Instancia().Guardar(sql.sql, std::unique_ptr<SqliteBackend>(lite));
        }
    }

    // Result types: columns the database could not type take the kind of their first value.
    static void TypeFromValues(QList<TnFieldDef> &defs, const QVector<QVariant> &cells)
    {
        const qsizetype n = defs.size();
        for (int c = 0; c < n; ++c) {
            if (defs[c].type != TnFieldType::Unknown)
                continue;
            // Cells lie row after row, so a column is walked in steps of n: with three columns,
            // column 1 looks at cells 1, 4, 7 and so on. The first value that is not null decides,
            // and a column of nulls stays Unknown.
            for (qsizetype i = c; i < cells.size(); i += n) {
                const QVariant &v = cells.at(i);
                if (!v.isValid())
                    continue;
                switch (v.metaType().id()) {
                case QMetaType::LongLong:
                    defs[c].type = TnFieldType::LargeInt;
                    break;
                case QMetaType::Int:
                    defs[c].type = TnFieldType::Integer;
                    break;
                case QMetaType::Double:
                    defs[c].type = TnFieldType::Float;
                    break;
                case QMetaType::QString:
                    defs[c].type = TnFieldType::String;
                    break;
                case QMetaType::QByteArray:
                    defs[c].type = TnFieldType::Blob;
                    break;
                default:
                    break;
                }
                break;
            }
        }
    }
};

// Registers with the connection so that it can call Detach on this statement when it closes or
// goes away.
TnSQLDataSet::TnSQLDataSet(TnDMConexao *con) : d(std::make_unique<Impl>())
{
    d->con = con ? con : &nDMConexao();
    d->con->RegisterStatement(this);
}

TnSQLDataSet::TnSQLDataSet(const QString &sql, TnDMConexao *con) : TnSQLDataSet(con)
{
    d->text = sql;
}

TnSQLDataSet::~TnSQLDataSet()
{
    // The statement is given back while the connection is still known, since Devolver needs it to
    // decide whether to keep it.
    d->Devolver();
    if (d->con)
        d->con->UnregisterStatement(this);
}

void TnSQLDataSet::SetCommandText(const QString &sql)
{
    // The old statement has to go before the new text is used: EnsurePrepared does not compile
    // again while a backend is set.
    d->Devolver();
    d->text = sql;
    d->parsed = false;
    d->values.clear();
}

const QString &TnSQLDataSet::CommandText() const
{
    return d->text;
}

void TnSQLDataSet::Prepare()
{
    d->EnsurePrepared();
}

bool TnSQLDataSet::Prepared() const
{
    return d->backend != nullptr;
}

void TnSQLDataSet::Unprepare()
{
    d->Devolver();
}

// Needs the translated text but compiles nothing. A name that appears several times counts once.
int TnSQLDataSet::ParamCount()
{
    d->EnsureParsed();
    return d->sql.ValueCount();
}

QStringList TnSQLDataSet::ParamNames()
{
    d->EnsureParsed();
    return d->sql.DistinctNames();
}

void TnSQLDataSet::SetParam(int index, const QVariant &value)
{
    d->EnsureParsed();
    if (index < 0 || index >= d->values.size())
        throw EnDatabase(
            QStringLiteral("Parâmetro %1 inexistente no comando (há %2).").arg(index + 1).arg(ParamCount()));
    d->values[index] = value;
}

void TnSQLDataSet::SetParams(const QVariantList &values)
{
    d->EnsureParsed();
    if (values.size() != ParamCount())
        throw EnDatabase(
            QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(ParamCount()).arg(values.size()));
    d->values = values;
}

void TnSQLDataSet::ParamByName(const QString &name, const QVariant &value)
{
    d->EnsureParsed();
    // Names are compared in capitals and without the colon, so " :codigo" finds CODIGO.
    QString n = name.trimmed().toUpper();
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    // The position in the list of distinct names is also the position in `values`.
    const int i = int(d->sql.DistinctNames().indexOf(n));
    if (i < 0)
        throw EnDatabase(QStringLiteral("Parâmetro \"%1\" inexistente no comando.").arg(name));
    d->values[i] = value;
}

// Sets the values to null but keeps their number, so the text need not be translated again.
void TnSQLDataSet::ClearParams()
{
    for (QVariant &v : d->values)
        v = QVariant();
}

int TnSQLDataSet::ExecSQL()
{
    d->Run();
    // Read before Finish, while the count still belongs to this run.
    const int rows = d->backend->RowsAffected();
    d->backend->Finish();
    return rows;
}

int TnSQLDataSet::ExecSQL(const QVariantList &values)
{
    SetParams(values);
    return ExecSQL();
}

// The whole result is read and the statement finished before the dataset is loaded, so no lock
// outlasts this call. If a row fails, nothing is loaded and `ds` is not touched.
void TnSQLDataSet::OpenInto(TnClientDataSet &ds)
{
    d->Run();
    // Needed before the first row, because the types steer how each value is converted.
    QList<TnFieldDef> defs = d->backend->Columns();
    QVector<QVariant> cells;
    cells.reserve(64 * defs.size());
    try {
        while (d->backend->Fetch())
            d->backend->AppendRow(defs, cells);
    } catch (const EnDatabase &) {
        d->con->NoteStatementFailed();
        d->backend->Finish();
        throw;
    } catch (...) {
        d->backend->Finish();
        throw;
    }
    d->backend->Finish();
    // Has to wait for the rows, since it takes missing types from the values themselves.
    Impl::TypeFromValues(defs, cells);
    ds.Load(defs, std::move(cells));
}

TnClientDataSet *TnSQLDataSet::Open()
{
    // Held by a unique_ptr so that it is freed if the query throws; on success the caller becomes
    // its owner.
    auto ds = std::make_unique<TnClientDataSet>();
    OpenInto(*ds);
    // Gives the dataset the connection, text and values it was read with.
    ds->SetSource(d->con, d->text, d->values);
    return ds.release();
}

TnClientDataSet *TnSQLDataSet::Open(const QVariantList &values)
{
    SetParams(values);
    return Open();
}

// Runs the statement but hands out no row: Next must be called before Value has anything to
// answer. Column types are those the database gave, without the guess from values that OpenInto
// makes.
void TnSQLDataSet::OpenCursor()
{
    d->Run();
    d->cursorDefs = d->backend->Columns();
    d->cursorRow.clear();
    d->cursorOpen = true;
}

bool TnSQLDataSet::Next()
{
    if (!d->cursorOpen)
        return false;
    bool more;
    try {
        more = d->backend->Fetch();
        if (more) {
            // The row is copied out, so Value can be called repeatedly without going back to the
            // driver.
            d->cursorRow.resize(d->cursorDefs.size());
            for (int c = 0; c < d->cursorDefs.size(); ++c)
                d->cursorRow[c] = d->backend->Value(c, d->cursorDefs[c]);
        }
    } catch (const EnDatabase &) {
        d->con->NoteStatementFailed();
        CloseCursor();
        throw;
    }
    // Passing the last row closes the cursor and releases the result without a call to
    // CloseCursor.
    if (!more)
        CloseCursor();
    return more;
}

int TnSQLDataSet::FieldCount() const
{
    return int(d->cursorDefs.size());
}

const TnFieldDef &TnSQLDataSet::FieldDef(int index) const
{
    return d->cursorDefs.at(index);
}

QVariant TnSQLDataSet::Value(int index) const
{
    // Answers an invalid QVariant when the index is out of range or there is no current row.
    return d->cursorRow.value(index);
}

// May be called more than once. The column definitions stay, so FieldCount and FieldDef still
// answer afterwards.
void TnSQLDataSet::CloseCursor()
{
    if (d->cursorOpen && d->backend)
        d->backend->Finish();
    d->cursorOpen = false;
    d->cursorRow.clear();
}

TnDMConexao &TnSQLDataSet::Connection() const
{
    if (!d->con)
        throw EnDatabase(QStringLiteral("A conexão deste comando foi encerrada."));
    return *d->con;
}

void TnSQLDataSet::Detach(bool gone)
{
    // Destroyed and not given back to the store, since the statement must not outlive the handle.
    // Text and values stay; when the connection object itself remains, the next run prepares
    // again.
    d->backend.reset();
    d->cursorOpen = false;
    if (gone)
        d->con = nullptr;
}

namespace
{

QVariant linhaDoCursor(TnSQLDataSet &q)
{
    if (!q.Next())
        return QVariant();
    QVariant r;
    // One column gives the bare value, several give a list. The values are taken before
    // CloseCursor clears the row.
    if (q.FieldCount() == 1) {
        r = q.Value(0);
    } else {
        QVariantList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values.append(q.Value(i));
        r = values;
    }
    q.CloseCursor();
    return r;
}

} // namespace

// On SQLite this skips the dataset object, its registration and its cursor, and works with the
// kept statement directly. The other databases go through TnSQLDataSet. Both ways answer a null
// QVariant when there is no row.
QVariant nPrimeiraLinha(TnDMConexao &con, const QString &text, const QVariantList &params)
{
    if (con.PegarTipoCon() != TnTipoCon::SQLite) {
        TnSQLDataSet q(text, &con);
        q.SetParams(params);
        q.OpenCursor();
        return linhaDoCursor(q);
    }
    if (text.trimmed().isEmpty())
        throw EnDatabase(QStringLiteral("Comando SQL vazio."));
    const TnSQLTexto sql = traduzirGuardado(text, con.Dialect());
    if (params.size() != sql.ValueCount())
        throw EnDatabase(
            QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(sql.ValueCount()).arg(params.size()));
    con.CheckCanExecute();
    std::unique_ptr<SqliteBackend> b =
        TnGuardados::Instancia().Tomar(static_cast<sqlite3 *>(con.SqliteHandle()), sql.sql);
    // The same test as in EnsurePrepared: a statement made for another connection object is
    // finalized and replaced.
    if (b && &b->Con() != &con)
        b.reset();
    try {
        if (!b) {
            b = std::make_unique<SqliteBackend>(con);
            b->Prepare(sql);
            if (b->ParamCount() != sql.count)
                throw EnDatabase(
                    QStringLiteral("O banco de dados reconheceu %1 parâmetro(s) no comando; esperavam-se %2.")
                        .arg(b->ParamCount())
                        .arg(sql.count));
        }
        // With '?' placeholders the caller's list already has one value per place and is passed as
        // it is.
        b->Execute(sql.Named() ? sql.Expand(params) : params);
    } catch (const EnException &) {
        con.NoteStatementFailed();
        // On any throw from here on, `b` is destroyed with its statement; only one that ran to the
        // end goes back to the store.
        throw;
    }
    QVariant r;
    try {
        const QList<TnFieldDef> defs = b->Columns();
        // A single row is fetched whatever the query could yield; Finish then abandons the rest.
        if (b->Fetch()) {
            if (defs.size() == 1) {
                r = b->Value(0, defs[0]);
            } else {
                QVariantList values;
                values.reserve(defs.size());
                for (int c = 0; c < defs.size(); ++c)
                    values.append(b->Value(c, defs[c]));
                r = values;
            }
        }
    } catch (const EnDatabase &) {
        con.NoteStatementFailed();
        throw;
    }
    b->Finish();
    TnGuardados::Instancia().Guardar(sql.sql, std::move(b));
    return r;
}

[[noreturn]] void nErroDoDriver(const TnDialect &dialect, const QString &nativeCode, const QString &text)
{
    const QString clean = driverText(text);
    // The dialect gets the raw text, because driverText has dropped lines that it may need. A
    // duplicate key has its own exception type so that callers can tell it apart;
    // nProximoCodigoSeguro tries again on it.
    if (dialect.IsUniqueViolation(nativeCode, text))
        throw EnKeyClash(
            QStringLiteral("Registro duplicado: já existe um registro com a mesma chave (%1).").arg(clean));
    if (dialect.IsLockWait(nativeCode, text))
        throw EnDatabase(QStringLiteral("Outro usuário está gravando os mesmos dados e a espera passou do limite: "
                                        "esta operação não foi concluída. Tente novamente em instantes."));
    throw EnDatabase(QStringLiteral("Erro no banco de dados: %1").arg(clean));
}

namespace
{

struct TnColunas {
    std::mutex trava;
    struct Tabela {
        int versao;
        QStringList colunas;
    };
    // By connection handle, then by table name in capitals.
    std::unordered_map<void *, QHash<QString, Tabela>> porConexao;
    static TnColunas &Instancia()
    {
        static TnColunas *c = new TnColunas; // never destroyed, as the statements kept
        return *c;
    }
};

} // namespace

// Answers the columns of a table from memory as long as the schema version is the one they were
// read under. If they were stored under version 5 and the caller passes 6, they are read again and
// replaced.
QStringList nColunasGuardadas(void *sqlite, const QString &table, int versaoEsquema,
                              const std::function<QStringList()> &ler)
{
    TnColunas &c = TnColunas::Instancia();
    const QString chave = table.toUpper();
    {
        const std::lock_guard<std::mutex> t(c.trava);
        const auto conexao = c.porConexao.find(sqlite);
        if (conexao != c.porConexao.end()) {
            const auto it = conexao->second.constFind(chave);
            if (it != conexao->second.constEnd() && it->versao == versaoEsquema)
                return it->colunas;
        }
    }
    // Called without the lock, so other threads are not held up while the caller's function does
    // its work, and that function may itself use this store.
    QStringList colunas = ler();
    const std::lock_guard<std::mutex> t(c.trava);
    QHash<QString, TnColunas::Tabela> &tabelas = c.porConexao[sqlite];
    // The limit counts the tables of one connection; the other connections keep theirs.
    if (tabelas.size() > 4096)
        tabelas.clear();
    tabelas.insert(chave, {versaoEsquema, colunas});
    return colunas;
}

// Has to run before the handle is closed: SQLite wants its statements finalized first, and a new
// connection at the same address would otherwise find the old one's columns.
void nLiberarComandosGuardados(void *sqlite)
{
    if (!sqlite)
        return;
    TnGuardados::Instancia().Liberar(static_cast<sqlite3 *>(sqlite));
    TnColunas &c = TnColunas::Instancia();
    const std::lock_guard<std::mutex> t(c.trava);
    c.porConexao.erase(sqlite);
}
