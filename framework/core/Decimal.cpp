// Exact decimal arithmetic on a 128-bit mantissa, with 256-bit intermediates so no step overflows silently.
#include "framework/core/Decimal.h"

#include "framework/core/Exceptions.h"

#include <QMetaType>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{

using u128 = unsigned __int128;
using i128 = __int128;

// Holds a number as a signed 128-bit mantissa and a count of decimals, and computes on magnitudes
// with the sign kept apart. Text and binary floating point go through Scan into digits and then
// through Build, which rounds or refuses. Sums of unlike scales, products and roundings widen to
// U256 and come back through Pack, which drops only zero decimals to make a result fit. FromRaw
// checks the limits of scale and mantissa that the other methods rely on. Results that don't fit
// throw or, in the parsing path, answer an empty optional.
constexpr int kMaxPow = 38;

// Has no overflow check: 10^38 is the largest power of ten that fits in 128 bits, which is why the
// table ends at kMaxPow.
constexpr u128 Pow10(int n)
{
    u128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Built at compile time and indexed directly by exponent, without a range check; callers must keep
// the index between 0 and kMaxPow.
constexpr auto kPow10 = [] {
    struct {
        u128 v[kMaxPow + 1];
    } t{};
    for (int i = 0; i <= kMaxPow; ++i)
        t.v[i] = Pow10(i);
    return t;
}();

// Magnitudes of valid mantissas are below this.
constexpr u128 kLimit = kPow10.v[Decimal::MaxDigits];

// Unsigned 256-bit integer: only what products, aligned sums and long division need.
struct U256 {
    // The value is hi * 2^128 + lo.
    u128 hi = 0;
    u128 lo = 0;
    bool IsZero() const { return hi == 0 && lo == 0; }
    bool FitsMantissa() const { return hi == 0 && lo < kLimit; }
};

// The high halves decide unless they are equal.
bool Less(const U256 &a, const U256 &b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

U256 Add(const U256 &a, const U256 &b)
{
    U256 r;
    r.lo = a.lo + b.lo;
    // Unsigned addition wraps, so a low half smaller than one of its operands means a carry into
    // the high half.
    r.hi = a.hi + b.hi + (r.lo < a.lo ? 1 : 0);
    return r;
}

// a - b with a >= b.
U256 Sub(const U256 &a, const U256 &b)
{
    U256 r;
    r.lo = a.lo - b.lo;
    // Borrows one from the high half when the low half of a is the smaller.
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

U256 Shl1(const U256 &a)
{
    return {(a.hi << 1) | (a.lo >> 127), a.lo << 1};
}

// Schoolbook multiplication on 64-bit halves: each partial product fits in 128 bits. The middle
// column adds three values below 2^64, so it can't overflow, and its upper part carries into hi.
U256 Mul(u128 a, u128 b)
{
    const u128 a0 = static_cast<uint64_t>(a), a1 = a >> 64;
    const u128 b0 = static_cast<uint64_t>(b), b1 = b >> 64;
    const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    U256 r;
    r.lo = (mid << 64) | static_cast<uint64_t>(p00);
    r.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
    return r;
}

// Quotient and remainder; d != 0. Values here stay far below 2^255, so the shifted remainder never overflows.
void DivMod(const U256 &n, const U256 &d, U256 &q, U256 &r)
{
    // When both high halves are zero, native 128-bit division gives the result at once; otherwise
    // the loop below does binary long division, one bit at a time from the top.
    if (n.hi == 0 && d.hi == 0) {
        q = {0, n.lo / d.lo};
        r = {0, n.lo % d.lo};
        return;
    }
    q = {};
    r = {};
    for (int i = 255; i >= 0; --i) {
        r = Shl1(r);
        const bool bit = i >= 128 ? ((n.hi >> (i - 128)) & 1) : ((n.lo >> i) & 1);
        if (bit)
            r.lo |= 1;
        // r stays below d after each step, so at most one subtraction is needed per bit.
        if (!Less(r, d)) {
            r = Sub(r, d);
            if (i >= 128)
                q.hi |= u128(1) << (i - 128);
            else
                q.lo |= u128(1) << i;
        }
    }
}

u128 Magnitude(i128 m)
{
    // Negating is valid because a mantissa stays strictly within kLimit, well away from the lowest
    // 128-bit value, which has no positive counterpart.
    return m < 0 ? u128(-m) : u128(m);
}

[[noreturn]] void ThrowOverflow()
{
    throw EnException(
        QStringLiteral("Valor numérico fora do limite: mais de %1 dígitos significativos.").arg(Decimal::MaxDigits));
}

[[noreturn]] void ThrowScale()
{
    throw EnException(
        QStringLiteral("Valor numérico com mais de %1 casas decimais; arredonde antes.").arg(Decimal::MaxScale));
}

QString DigitsOf(u128 v)
{
    if (v == 0)
        return QStringLiteral("0");
    // A 128-bit value has at most 39 digits, so 48 characters suffice. They are produced last
    // digit first and reversed below.
    char buf[48];
    int n = 0;
    while (v != 0) {
        buf[n++] = char('0' + int(v % 10));
        v /= 10;
    }
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        s[i] = QLatin1Char(buf[n - 1 - i]);
    return s;
}

// Text read as digits and a power of ten: value = digits * 10^-scale (scale may be negative).
struct Scanned {
    bool negative = false;
    std::string digits; // no leading zeros; empty means zero
    int scale = 0;
};

// [+-]digits[.digits], and with allowExponent also [eE][+-]digits. Nothing else, no blanks.
std::optional<Scanned> Scan(QStringView t, bool allowExponent, bool *hadExponent = nullptr)
{
    Scanned s;
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        s.negative = t[i] == u'-';
        ++i;
    }
    auto isDigit = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    std::string all;
    // A digit is required before the point, and another after it: ".5" and "5." are both refused.
    if (!isDigit(i))
        return std::nullopt;
    while (isDigit(i))
        all.push_back(char(t[i++].unicode()));
    int fraction = 0;
    if (i < n && t[i] == u'.') {
        ++i;
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i)) {
            all.push_back(char(t[i++].unicode()));
            ++fraction;
        }
    }
    long exponent = 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        if (!allowExponent)
            return std::nullopt;
        ++i;
        bool negExp = false;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            negExp = t[i] == u'-';
            ++i;
        }
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i)) {
            exponent = exponent * 10 + (t[i++].unicode() - u'0');
            // Stops a long exponent before it can overflow; 1000 is already far beyond what Build
            // can accept for a nonzero number.
            if (exponent > 1000)
                return std::nullopt;
        }
        if (negExp)
            exponent = -exponent;
        if (hadExponent)
            *hadExponent = true;
    }
    if (i != n)
        return std::nullopt;
    // "0.050" yields digits "50" with scale 3, and "1.5e3" yields "15" with scale -2. A zero
    // leaves no digits but keeps its scale.
    const auto firstNonZero = all.find_first_not_of('0');
    s.digits = firstNonZero == std::string::npos ? std::string() : all.substr(firstNonZero);
    s.scale = int(fraction - exponent);
    return s;
}

// Keeps the first `keep` digits (keep >= 0), rounding half away from zero on the magnitude; returns
// how many digits were dropped (the scale falls by as much).
int RoundDigits(std::string &digits, int keep)
{
    const int len = int(digits.size());
    if (keep >= len)
        return 0;
    // The first dropped digit alone decides: 5 or more rounds the magnitude up.
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        // The carry runs left through the nines: "1996" kept to 3 becomes "200". If every kept
        // digit is 9 the text grows by one: "999" kept to 2 becomes "100". The return value is 1
        // in both cases, so with the scale lowered by it 99.9 correctly becomes 100.
        int k = keep - 1;
        while (k >= 0 && digits[k] == '9')
            digits[k--] = '0';
        if (k >= 0)
            ++digits[k];
        else
            digits.insert(digits.begin(), '1');
    }
    return len - keep;
}

// maxSignificant 0 = no limit. roundToMaxScale: decimals beyond MaxScale are rounded instead of refused
// (trailing zeros beyond MaxScale are always dropped: the value stays exact).
std::optional<Decimal> Build(Scanned s, int maxSignificant, bool roundToMaxScale)
{
    if (maxSignificant > 0 && int(s.digits.size()) > maxSignificant)
        s.scale -= RoundDigits(s.digits, maxSignificant);
    while (s.scale > Decimal::MaxScale && !s.digits.empty() && s.digits.back() == '0') {
        s.digits.pop_back();
        --s.scale;
    }
    // Zero loses its sign but keeps its decimals where allowed: "0.00" has scale 2, while "0e5"
    // would have scale -5 and gets 0.
    if (s.digits.empty())
        return Decimal::FromRaw(0, std::clamp(s.scale, 0, Decimal::MaxScale));
    if (s.scale > Decimal::MaxScale) {
        if (!roundToMaxScale)
            return std::nullopt;
        const int drop = s.scale - Decimal::MaxScale;
        const int len = int(s.digits.size());
        // With more places to drop than there are digits, the value is below a tenth of the last
        // allowed unit and rounds to zero.
        if (drop > len)
            return Decimal::FromRaw(0, Decimal::MaxScale);
        s.digits.insert(0, 1, '0'); // room for a carry when every digit is dropped
        // At least one digit is kept thanks to the added zero: "7" with one place to drop becomes
        // "07", which rounds to "1" in the last allowed place.
        RoundDigits(s.digits, len + 1 - drop);
        s.scale = Decimal::MaxScale;
        const auto nz = s.digits.find_first_not_of('0');
        s.digits = nz == std::string::npos ? std::string() : s.digits.substr(nz);
        if (s.digits.empty())
            return Decimal::FromRaw(0, s.scale);
    }
    if (s.scale < 0) {
        // Tested before the zeros are appended, so a huge exponent is refused without building a
        // long string: "15" with scale -2 needs 4 digits.
        if (int(s.digits.size()) - s.scale > Decimal::MaxDigits)
            return std::nullopt;
        s.digits.append(size_t(-s.scale), '0');
        s.scale = 0;
    }
    if (int(s.digits.size()) > Decimal::MaxDigits)
        return std::nullopt;
    // Can't overflow, because at most MaxDigits digits are left here.
    u128 m = 0;
    for (char c : s.digits)
        m = m * 10 + u128(c - '0');
    return Decimal::FromRaw(s.negative ? -i128(m) : i128(m), s.scale);
}

// A double's shortest round-trip digits, limited to 15 significant digits.
std::optional<Decimal> FromBinary(double d, bool isFloat)
{
    // Must come first, since infinity and NaN have no digits for Scan to read.
    if (!std::isfinite(d))
        throw EnException(QStringLiteral("Valor numérico inválido (infinito ou indefinido)."));
    char buf[64];
    // Scientific form: the plain form of a large integral double spells out its exact binary value
    // ("425429573124257480704") instead of the shortest digits that read back to it.
    const auto res = isFloat ? std::to_chars(buf, buf + sizeof buf, float(d), std::chars_format::scientific)
                             : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const QString text = QString::fromLatin1(buf, res.ptr - buf);
    auto scanned = Scan(text, true);
    if (!scanned)
        throw EnException(QStringLiteral("Valor numérico inválido: \"%1\".").arg(text));
    // The limit of 15 digits removes binary noise: 0.1 + 0.2 prints as 3.0000000000000004e-01 and
    // becomes 0.3. A float is printed as a float above for the same reason, since 0.1f widened to
    // double would show 0.10000000149011612.
    auto v = Build(*scanned, 15, true);
    if (!v)
        ThrowOverflow();
    return v->Normalized();
}

// Sign and 256-bit magnitude into a Decimal. Trailing zeros of the fraction are dropped only as far as
// needed to fit; what still does not fit is refused, never rounded.
Decimal Pack(bool negative, U256 mag, int scale)
{
    // Each pass removes one zero decimal. It stops at scale 0, because dropping a zero from the
    // whole part would change the value.
    while ((!mag.FitsMantissa() || scale > Decimal::MaxScale) && scale > 0) {
        U256 q, r;
        DivMod(mag, {0, 10}, q, r);
        // A nonzero digit would be lost here, so mag and scale stay as they are and the checks
        // below refuse the value.
        if (!r.IsZero())
            break;
        mag = q;
        --scale;
    }
    if (!mag.FitsMantissa())
        ThrowOverflow();
    if (scale > Decimal::MaxScale)
        ThrowScale();
    const i128 m = i128(mag.lo);
    return Decimal::FromRaw(negative ? -m : m, scale);
}

// Registered once, when the library loads: the type is then also known by name, and QVariant::toString
// gives the canonical text.
const bool kConvertersRegistered = [] {
    qRegisterMetaType<Decimal>("Decimal");
    QMetaType::registerConverter<Decimal, QString>([](const Decimal &d) { return d.ToString(); });
    return true;
}();

} // namespace

Decimal Decimal::FromRaw(__int128 mantissa, int scale)
{
    // The private fields are set only after both checks, which gives the invariant the arithmetic
    // depends on: scale from 0 to MaxScale and magnitude below kLimit.
    if (scale < 0 || scale > MaxScale)
        ThrowScale();
    if (mantissa >= i128(kLimit) || mantissa <= -i128(kLimit))
        ThrowOverflow();
    Decimal d;
    d.FMant = mantissa;
    d.FScale = scale;
    return d;
}

std::optional<Decimal> Decimal::TryParse(QStringView text)
{
    auto s = Scan(text, false);
    if (!s)
        return std::nullopt;
    // Nothing is rounded: too many digits or too many nonzero decimals answer an empty optional.
    // Exponents were already refused by Scan.
    return Build(*s, 0, false);
}

Decimal Decimal::Parse(QStringView text)
{
    auto d = TryParse(text);
    if (!d)
        throw EnException(QStringLiteral("Valor numérico inválido: \"%1\".").arg(text.toString()));
    return *d;
}

std::optional<Decimal> Decimal::FromVariant(const QVariant &v)
{
    (void)kConvertersRegistered;
    // A null stays distinct from zero: the caller gets an empty optional.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const int type = v.metaType().id();
    if (type == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    switch (type) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        return Decimal(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        // Goes through the 128-bit mantissa because an unsigned 64-bit value may exceed the signed
        // range, as 18446744073709551615 does.
        return FromRaw(i128(v.toULongLong()), 0);
    case QMetaType::Double:
        return FromBinary(v.toDouble(), false);
    case QMetaType::Float:
        // The widening to double is exact, and FromBinary narrows it back before printing.
        return FromBinary(double(v.value<float>()), true);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // More lenient than TryParse: surrounding blanks are trimmed, a blank text counts as null
        // and an exponent is accepted.
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        bool hadExponent = false;
        auto s = Scan(text, true, &hadExponent);
        if (!s)
            throw EnException(QStringLiteral("Valor numérico inválido: \"%1\".").arg(text));
        // Databases round their own results (averages, quotients, REAL columns); more than MaxScale
        // decimals in their text are rounded here rather than refused.
        auto d = Build(*s, 0, true);
        if (!d)
            ThrowOverflow();
        return d;
    }
    // Types not listed are refused instead of converted; a bool, for example, ends here.
    default:
        throw EnException(QStringLiteral("Valor não numérico (tipo %1) onde se esperava um número.")
                              .arg(QString::fromLatin1(v.typeName())));
    }
}

QString Decimal::ToString() const
{
    QString digits = DigitsOf(Magnitude(FMant));
    if (FScale > 0) {
        // Pads so that a digit stands before the point: mantissa 5 with scale 2 becomes "005" and
        // then "0.05". Trailing zeros of the scale are printed, so 1.50 stays "1.50".
        if (digits.size() <= FScale)
            digits.prepend(QString(FScale + 1 - digits.size(), u'0'));
        digits.insert(digits.size() - FScale, u'.');
    }
    if (FMant < 0)
        digits.prepend(u'-');
    return digits;
}

QString Decimal::ToString(int decimals) const
{
    decimals = std::max(decimals, 0);
    // Rounds to no more than MaxScale; further decimals asked for are added as zeros below. 1.5
    // with 3 decimals gives "1.500", and 7 with 2 gives "7.00". A negative count is treated as 0.
    const Decimal r = Round(std::min(decimals, MaxScale));
    QString text = r.ToString();
    if (decimals > r.FScale) {
        if (r.FScale == 0)
            text.append(u'.');
        text.append(QString(decimals - r.FScale, u'0'));
    }
    return text;
}

int Decimal::SignificantDigits() const
{
    // Zero decimals don't count, but zeros of the whole part do: 1.50 has 2, 1500 has 4 and 0.05
    // has 1. Zero itself has 0.
    const Decimal n = Normalized();
    u128 m = Magnitude(n.FMant);
    int count = 0;
    while (m != 0) {
        m /= 10;
        ++count;
    }
    return count;
}

Decimal Decimal::Abs() const
{
    return FMant < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    // Can't overflow, since the allowed range is the same on both sides of zero.
    d.FMant = -FMant;
    return d;
}

Decimal Decimal::operator+(const Decimal &o) const
{
    // Quick path for equal scales. A sum outside the limit isn't refused here but falls through,
    // so that Pack can still make it fit by dropping zero decimals.
    if (FScale == o.FScale) {
        i128 sum;
        if (!__builtin_add_overflow(FMant, o.FMant, &sum) && sum < i128(kLimit) && sum > -i128(kLimit)) {
            Decimal d;
            d.FMant = sum;
            d.FScale = FScale;
            return d;
        }
    }
    // Both magnitudes are brought to the larger scale: 1.5 + 0.25 becomes 150 + 25 = 175 with
    // scale 2, that is 1.75.
    const int scale = std::max(FScale, o.FScale);
    const U256 a = Mul(Magnitude(FMant), kPow10.v[scale - FScale]);
    const U256 b = Mul(Magnitude(o.FMant), kPow10.v[scale - o.FScale]);
    const bool na = FMant < 0, nb = o.FMant < 0;
    if (na == nb)
        return Pack(na, Add(a, b), scale);
    // With unlike signs the smaller magnitude is taken from the larger, as Sub requires, and the
    // result has the sign of the larger.
    if (Less(a, b))
        return Pack(nb, Sub(b, a), scale);
    const U256 diff = Sub(a, b);
    return Pack(na && !diff.IsZero(), diff, scale);
}

Decimal Decimal::operator-(const Decimal &o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal &o) const
{
    const U256 p = Mul(Magnitude(FMant), Magnitude(o.FMant));
    // The scales add up and zeros are kept while they fit: 1.20 * 0.5 is 600 with scale 3, that is
    // 0.600. A product with too many nonzero decimals throws, so round the factors first where
    // that can happen.
    return Pack((FMant < 0) != (o.FMant < 0) && !p.IsZero(), p, FScale + o.FScale);
}

Decimal Decimal::Div(const Decimal &o, int decimals) const
{
    if (o.IsZero())
        throw EnException(QStringLiteral("Divisão por zero."));
    if (decimals < 0 || decimals > MaxScale)
        ThrowScale();
    // this/o = (m1 / m2) * 10^(s2 - s1); scaled to `decimals`: m1 * 10^k / m2 with k = decimals + s2 - s1.
    const int k = decimals + o.FScale - FScale;
    // At least one of the two powers is 10^0. k runs from -MaxScale to 2 * MaxScale, so the table
    // must cover that range if the limits change.
    const U256 n = Mul(Magnitude(FMant), kPow10.v[std::max(k, 0)]);
    const U256 d = Mul(Magnitude(o.FMant), kPow10.v[std::max(-k, 0)]);
    U256 q, r;
    DivMod(n, d, q, r);
    // Rounds half away from zero: 2 / 3 with 2 decimals gives 200 / 3 = 66 remainder 2, and as 4
    // >= 3 the result is 0.67. The comparison doubles the remainder because half of an odd divisor
    // isn't whole.
    if (!Less(Shl1(r), d))
        q = Add(q, {0, 1});
    const bool negative = (FMant < 0) != (o.FMant < 0) && !q.IsZero();
    if (!q.FitsMantissa())
        ThrowOverflow();
    // The result has exactly the decimals asked for, even when exact: 1 / 2 with 4 decimals is
    // 0.5000.
    return FromRaw(negative ? -i128(q.lo) : i128(q.lo), decimals);
}

Decimal Decimal::Round(int decimals) const
{
    // Never adds decimals: 1.5 rounded to 3 places stays 1.5. Use WithScale for a fixed number of
    // places.
    if (decimals >= FScale)
        return *this;
    if (decimals < -(MaxDigits - 1))
        throw EnException(QStringLiteral("Arredondamento para %1 casas decimais não é possível.").arg(decimals));
    const int drop = FScale - decimals;
    const int resultScale = std::max(decimals, 0);
    // The table has no power this large, so this exit must stay ahead of the lookup.
    if (drop > kMaxPow)
        return FromRaw(0, resultScale); // |value| < 10^(38-scale) <= 0.5 * 10^-decimals
    const u128 p = kPow10.v[drop];
    const u128 mag = Magnitude(FMant);
    u128 q = mag / p;
    // Half rounds away from zero, as it works on the magnitude: 2.345 to 2 places gives 2.35, and
    // -2.345 gives -2.35.
    if ((mag % p) * 2 >= p)
        ++q;
    // Negative decimals round the whole part, and the dropped zeros are put back: 1250 with -2
    // gives 12 remainder 50, so 13, then 1300.
    const U256 result = decimals >= 0 ? U256{0, q} : Mul(q, kPow10.v[-decimals]);
    return Pack(FMant < 0 && !result.IsZero(), result, resultScale);
}

Decimal Decimal::Truncate(int decimals) const
{
    if (decimals >= FScale)
        return *this;
    if (decimals < -(MaxDigits - 1))
        throw EnException(QStringLiteral("Truncamento para %1 casas decimais não é possível.").arg(decimals));
    const int drop = FScale - decimals;
    const int resultScale = std::max(decimals, 0);
    if (drop > kMaxPow)
        return FromRaw(0, resultScale);
    // Cuts the magnitude, so the result moves toward zero: -2.349 to 2 places gives -2.34.
    const u128 q = Magnitude(FMant) / kPow10.v[drop];
    const U256 result = decimals >= 0 ? U256{0, q} : Mul(q, kPow10.v[-decimals]);
    return Pack(FMant < 0 && !result.IsZero(), result, resultScale);
}

Decimal Decimal::WithScale(int scale) const
{
    if (scale < 0 || scale > MaxScale)
        ThrowScale();
    if (scale == FScale)
        return *this;
    const u128 mag = Magnitude(FMant);
    if (scale > FScale) {
        const U256 m = Mul(mag, kPow10.v[scale - FScale]);
        // Checked here instead of going through Pack, which would drop the very zeros the caller
        // asked for in order to make the value fit.
        if (!m.FitsMantissa())
            ThrowOverflow();
        return FromRaw(FMant < 0 ? -i128(m.lo) : i128(m.lo), scale);
    }
    const u128 p = kPow10.v[FScale - scale];
    // Only zeros may be dropped: 1.50 to one place gives 1.5, while 1.55 throws instead of being
    // rounded.
    if (mag % p != 0)
        throw EnException(
            QStringLiteral("O valor %1 não cabe em %2 casas decimais sem perda.").arg(ToString()).arg(scale));
    return FromRaw(FMant / i128(p), scale);
}

Decimal Decimal::Normalized() const
{
    Decimal d = *this;
    // Zero is handled apart so that it ends with scale 0 whatever its decimals were.
    if (d.FMant == 0) {
        d.FScale = 0;
        return d;
    }
    // Stops at scale 0, so 1.500 becomes 1.5 but 100 stays 100.
    while (d.FScale > 0 && d.FMant % 10 == 0) {
        d.FMant /= 10;
        --d.FScale;
    }
    return d;
}

long long Decimal::ToInt64() const
{
    // Drops the decimals toward zero, so -2.9 gives -2. The range is checked in 128 bits, before
    // the narrowing cast.
    const i128 whole = FMant / i128(kPow10.v[FScale]);
    if (whole > std::numeric_limits<long long>::max() || whole < std::numeric_limits<long long>::min())
        throw EnException(QStringLiteral("O valor %1 não cabe em um inteiro de 64 bits.").arg(ToString()));
    return static_cast<long long>(whole);
}

double Decimal::ToDouble() const
{
    // QString::toDouble reads the C locale whatever the process locale is.
    return ToString().toDouble();
}

bool Decimal::operator==(const Decimal &o) const
{
    if (FScale == o.FScale)
        return FMant == o.FMant;
    // Equality is numeric: 1.50 equals 1.5 although their mantissas, scales and texts differ.
    // Normalise first wherever the representation matters.
    return (*this <=> o) == std::strong_ordering::equal;
}

std::strong_ordering Decimal::operator<=>(const Decimal &o) const
{
    if (FScale == o.FScale)
        return FMant <=> o.FMant;
    const int sa = Sign(), sb = o.Sign();
    if (sa != sb)
        return sa <=> sb;
    // Same sign but unlike scales: the magnitudes are aligned in 256 bits, where the scaling can't
    // overflow.
    const int scale = std::max(FScale, o.FScale);
    const U256 a = Mul(Magnitude(FMant), kPow10.v[scale - FScale]);
    const U256 b = Mul(Magnitude(o.FMant), kPow10.v[scale - o.FScale]);
    std::strong_ordering mag = Less(a, b)   ? std::strong_ordering::less
                               : Less(b, a) ? std::strong_ordering::greater
                                            : std::strong_ordering::equal;
    // For negatives the larger magnitude is the smaller number: -2.5 against -2.25 compares 250
    // with 225 as greater, and comparing 0 with that ordering reverses it to less.
    if (sa < 0)
        mag = 0 <=> mag;
    return mag;
}
