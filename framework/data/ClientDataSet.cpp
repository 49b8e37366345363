// Client dataset: rows in memory, cursor and typed fields.
#include "framework/data/ClientDataSet.h"

#include "framework/core/Exceptions.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace
{

[[noreturn]] void badValue(const QVariant &v, const QString &what, const QString &kind)
{
    throw EnException(QStringLiteral("O valor \"%1\" de %2 não é %3.").arg(nValor::AsString(v), what, kind));
}

bool isDecimal(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}

// "YYYY-MM-DD" at the start of `s`.
QDate parseIsoDate(QStringView s, bool *ok)
{
    *ok = false;
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return QDate();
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

QDateTime parseIsoDateTime(QStringView s, bool *ok)
{
    const QDate d = parseIsoDate(s, ok);
    if (!*ok)
        return QDateTime();
    if (s.size() == 10)
        return d.startOfDay();
    *ok = false;
    if (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T'))
        return QDateTime();
    const QTime t = parseIsoTime(s.mid(11), ok);
    if (!*ok)
        return QDateTime();
    return QDateTime(d, t);
}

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

bool IsNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QVariant Normalizar(const QVariant &v, const TnFieldDef &def)
{
    if (IsNull(v))
        return QVariant();
    const QString &what = def.name;
    switch (def.type) {
    case TnFieldType::Integer:
    case TnFieldType::SmallInt:
        return AsInteger(v, what);
    case TnFieldType::LargeInt:
        return AsInt64(v, what);
    case TnFieldType::Decimal: {
        Decimal d = AsDecimal(v, what);
        if (def.scale >= 0 && def.scale <= Decimal::MaxScale) {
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
        return AsString(v).toUtf8();
    case TnFieldType::Unknown:
        break;
    }
    return v;
}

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
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        break;
    }
    if (isDecimal(v))
        return v.value<Decimal>().ToString();
    return v.toString();
}

qint64 AsInt64(const QVariant &v, const QString &what)
{
    if (IsNull(v))
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return v.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            badValue(v, what, QStringLiteral("um inteiro de 64 bits"));
        return qint64(u);
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double: {
        const double d = v.toDouble();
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
        if (!d || d->Truncate(0) != *d)
            badValue(v, what, QStringLiteral("um número inteiro"));
        try {
            return d->ToInt64();
        } catch (const EnException &) {
            badValue(v, what, QStringLiteral("um inteiro de 64 bits"));
        }
    }
    badValue(v, what, QStringLiteral("um número inteiro"));
}

int AsInteger(const QVariant &v, const QString &what)
{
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
        return false;
    }
    return AsString(a).compare(AsString(b), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace nValor

// --- TnField ---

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

// --- TnClientDataSet ---

TnClientDataSet::TnClientDataSet() = default;
TnClientDataSet::~TnClientDataSet() = default;

TnField *TnClientDataSet::MakeField(int index, const TnFieldDef &def)
{
    return new TnField(this, index, def);
}

TnField *TnClientDataSet::AddField(const TnFieldDef &def)
{
    if (!FRows.isEmpty())
        throw EnException(
            QStringLiteral("Não é possível incluir o campo \"%1\" num conjunto de dados com registros.").arg(def.name));
    if (def.name.trimmed().isEmpty())
        throw EnException(QStringLiteral("Campo sem nome."));
    if (FindField(def.name))
        throw EnException(QStringLiteral("O campo \"%1\" já existe.").arg(def.name));
    FFields.emplace_back(MakeField(int(FFields.size()), def));
    return FFields.back().get();
}

TnField *TnClientDataSet::AddField(const QString &name, TnFieldType type, int size, int precision, int scale)
{
    TnFieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.precision = precision;
    def.scale = scale;
    return AddField(def);
}

void TnClientDataSet::ClearFields()
{
    Close();
    FFields.clear();
}

void TnClientDataSet::CopyStructure(const TnClientDataSet &other)
{
    ClearFields();
    for (const auto &f : other.FFields)
        AddField(f->Def());
    CreateDataSet();
}

TnField *TnClientDataSet::Fields(int index) const
{
    if (index < 0 || index >= int(FFields.size()))
        throw EnException(QStringLiteral("Campo de índice %1 inexistente.").arg(index));
    return FFields[size_t(index)].get();
}

int TnClientDataSet::FieldIndex(const QString &name) const
{
    const QString n = name.trimmed();
    for (size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i]->FieldName().compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TnField *TnClientDataSet::FindField(const QString &name) const
{
    const int i = FieldIndex(name);
    return i < 0 ? nullptr : FFields[size_t(i)].get();
}

TnField *TnClientDataSet::FieldByName(const QString &name) const
{
    TnField *f = FindField(name);
    if (!f)
        throw EnException(QStringLiteral("Campo \"%1\" não encontrado.").arg(name));
    return f;
}

QStringList TnClientDataSet::FieldNames() const
{
    QStringList out;
    for (const auto &f : FFields)
        out.append(f->FieldName());
    return out;
}

void TnClientDataSet::CreateDataSet()
{
    FRows.clear();
    FCells.clear();
    FActive = true;
    First();
}

void TnClientDataSet::EmptyDataSet()
{
    FRows.clear();
    FCells.clear();
    First();
}

void TnClientDataSet::Close()
{
    FRows.clear();
    FCells.clear();
    FActive = false;
    First();
}

void TnClientDataSet::AppendRow(const QVariantList &values)
{
    if (values.size() > int(FFields.size()))
        throw EnException(
            QStringLiteral("Registro com %1 valores para %2 campos.").arg(values.size()).arg(FFields.size()));
    QVector<QVariant> row(qsizetype(FFields.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        row[i] = nValor::Normalizar(values.at(i), FFields[size_t(i)]->Def());
    TnRow r;
    r.cell = FCells.size();
    r.status = TnRowStatus::Unchanged;
    FCells.append(std::move(row));
    FRows.append(r);
    FActive = true;
    FCurrent = int(FRows.size()) - 1;
    FEof = FBof = false;
}

void TnClientDataSet::AppendRecord(const QVariantMap &values)
{
    QVariantList list(qsizetype(FFields.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        list[FieldByName(it.key())->Index()] = it.value();
    AppendRow(list);
}

void TnClientDataSet::First()
{
    FCurrent = 0;
    FBof = true;
    FEof = FRows.isEmpty();
}

void TnClientDataSet::Next()
{
    if (FCurrent + 1 < FRows.size()) {
        ++FCurrent;
        FBof = false;
        FEof = false;
    } else {
        FEof = true;
        if (FRows.isEmpty())
            FBof = true;
    }
}

void TnClientDataSet::Prior()
{
    if (FCurrent > 0) {
        --FCurrent;
        FBof = false;
        FEof = false;
    } else {
        FBof = true;
        if (FRows.isEmpty())
            FEof = true;
    }
}

void TnClientDataSet::Last()
{
    FCurrent = FRows.isEmpty() ? 0 : int(FRows.size()) - 1;
    FEof = true;
    FBof = FRows.isEmpty();
}

void TnClientDataSet::SetRecNo(int recNo)
{
    if (recNo < 1 || recNo > FRows.size())
        throw EnException(QStringLiteral("Registro %1 inexistente.").arg(recNo));
    FCurrent = recNo - 1;
    FEof = FBof = false;
}

bool TnClientDataSet::Locate(const QString &fields, const QVariantList &values, bool caseInsensitive)
{
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw EnException(
            QStringLiteral("Localizar: %1 campo(s) e %2 valor(es).").arg(names.size()).arg(values.size()));
    QList<int> cols;
    QVariantList wanted;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const TnField *f = FieldByName(names[i]);
        cols.append(f->Index());
        QVariant w = values[i];
        try {
            w = nValor::Normalizar(values[i], f->Def());
        } catch (const EnException &) {
            return false; // a value the field cannot hold matches no row
        }
        wanted.append(w);
    }
    for (int r = 0; r < FRows.size(); ++r) {
        bool all = true;
        for (qsizetype i = 0; i < cols.size() && all; ++i)
            all = nValor::Iguais(FCells[FRows[r].cell + cols[i]], wanted[i], caseInsensitive);
        if (all) {
            FCurrent = r;
            FEof = FBof = false;
            return true;
        }
    }
    return false;
}

bool TnClientDataSet::Locate(const QString &field, const QVariant &value, bool caseInsensitive)
{
    return Locate(field, QVariantList{value}, caseInsensitive);
}

const QVariant &TnClientDataSet::CurrentValue(int column) const
{
    static const QVariant null;
    if (FRows.isEmpty() || column < 0 || column >= int(FFields.size()))
        return null;
    return FCells[FRows[FCurrent].cell + column];
}

QVariant TnClientDataSet::ValueAt(int row, int column) const
{
    if (row < 0 || row >= FRows.size())
        throw EnException(QStringLiteral("Registro %1 inexistente.").arg(row + 1));
    if (column < 0 || column >= int(FFields.size()))
        return QVariant();
    return FCells[FRows[row].cell + column];
}

void TnClientDataSet::SetSource(TnDMConexao *con, const QString &sql, const QVariantList &params)
{
    FSourceCon = con;
    FSourceSql = sql;
    FSourceParams = params;
}

void TnClientDataSet::Load(const QList<TnFieldDef> &defs, QVector<QVariant> &&cells)
{
    FFields.clear();
    for (const TnFieldDef &def : defs)
        FFields.emplace_back(MakeField(int(FFields.size()), def));
    FCells = std::move(cells);
    FRows.clear();
    const qsizetype n = defs.isEmpty() ? 0 : FCells.size() / defs.size();
    FRows.resize(n);
    for (qsizetype r = 0; r < n; ++r)
        FRows[r].cell = r * defs.size();
    FActive = true;
    First();
}
