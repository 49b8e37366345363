// Exact decimal numbers for money and rates.
//
// Rounding policy: arithmetic never rounds silently. Addition, subtraction and
// multiplication are exact (the scale of a product is the sum of the scales);
// a result that does not fit 38 significant digits throws EnException.
// Division takes the number of decimals of its result and rounds half away
// from zero. Nutil::RoundValor is the one place where amounts are rounded
// (half away from zero). Formatting with thousands separators and a decimal
// comma belongs to the user interface, not here: ToString is canonical
// ("-1234.50"), with '.' as the decimal separator.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Decimal
{
  public:
    static constexpr int MaxDigits = 38; // significant digits a value may hold
    static constexpr int MaxScale = 18;  // decimals a value may hold

    Decimal() = default;                    // 0
    Decimal(int v) : FMant(v), FScale(0) {} // NOLINT(google-explicit-constructor)
    Decimal(long v) : FMant(v), FScale(0) {}
    Decimal(long long v) : FMant(v), FScale(0) {}

    // mantissa * 10^-scale; scale in [0, MaxScale].
    static Decimal FromRaw(__int128 mantissa, int scale);

    // Canonical text: optional sign, digits, optional '.' and decimals
    // ("12", "-0.05", "+3.10"); also exponent-free text from databases.
    // Anything else (empty, "1,5", "1e3", letters, too many digits) fails.
    static std::optional<Decimal> TryParse(QStringView text);
    static Decimal Parse(QStringView text); // throws EnException on bad text

    // Converts what a database driver or a caller hands over: Decimal, integer
    // types, numeric text. A double is taken through its shortest round-trip
    // text (15 significant digits at most), never through its binary value.
    // A null or empty QVariant gives std::nullopt.
    static std::optional<Decimal> FromVariant(const QVariant &v);

    QString ToString() const;             // canonical, keeps the scale: "10.50"
    QString ToString(int decimals) const; // rounded half away from zero to exactly `decimals`

    __int128 Mantissa() const { return FMant; }
    int Scale() const { return FScale; }
    int SignificantDigits() const; // digits of |mantissa| without trailing zeros of the fraction
    int Sign() const { return FMant > 0 ? 1 : (FMant < 0 ? -1 : 0); }
    bool IsZero() const { return FMant == 0; }

    Decimal Abs() const;
    Decimal operator-() const;
    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const;
    Decimal operator*(const Decimal &o) const;
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    Decimal &operator-=(const Decimal &o) { return *this = *this - o; }
    Decimal &operator*=(const Decimal &o) { return *this = *this * o; }

    // this / o with `decimals` decimals, half away from zero; throws on o == 0
    // (Nutil::Dividir answers 0 instead).
    Decimal Div(const Decimal &o, int decimals) const;

    // Rounded to `decimals` decimals, half away from zero (scale becomes `decimals`
    // when it was larger; a smaller scale is kept).
    Decimal Round(int decimals) const;
    // Cut (toward zero) to `decimals`.
    Decimal Truncate(int decimals) const;
    // Same value with exactly `scale` decimals; throws EnException when digits would be lost.
    Decimal WithScale(int scale) const;
    // Trailing zeros of the fraction removed ("10.500" -> "10.5").
    Decimal Normalized() const;

    long long ToInt64() const; // truncated toward zero; throws when out of range
    double ToDouble() const;   // for display and charts only

    bool operator==(const Decimal &o) const; // by value: 1.50 == 1.5
    std::strong_ordering operator<=>(const Decimal &o) const;

    QVariant ToVariant() const { return QVariant::fromValue(*this); }

  private:
    // The mantissa held at 8-byte alignment: a Decimal is 24 bytes and a QVariant keeps it in place instead of in
    // a block of its own (record sets hold a variant per cell).
    typedef __int128 TnMantissa __attribute__((aligned(8)));
    TnMantissa FMant = 0;
    int FScale = 0;
};

Q_DECLARE_TYPEINFO(Decimal, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Decimal)
static_assert(QVariant::Private::CanUseInternalSpace<Decimal>, "a QVariant keeps a Decimal in its own space");
