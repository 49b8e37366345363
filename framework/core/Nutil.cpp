// Text, number and date helpers of the framework.
#include "framework/core/Nutil.h"

#include "framework/core/Exceptions.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace Nutil
{

namespace
{

// Narrower than QChar::isDigit, which also accepts the digits of other scripts. ReadDigits and
// Mod11Digit subtract '0' from the character code, so a digit outside ASCII would give a wrong
// value there.
bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsCombiningAccent(char32_t c)
{
    return c >= 0x0300 && c <= 0x036F;
}

// Latin letters whose mark is part of the glyph, so canonical decomposition leaves them whole.
char32_t StrokeLetterBase(char32_t c)
{
    // The answer 0 means "not one of these letters", which lets LimparAcentuacao test and use the
    // result in one condition.
    switch (c) {
    case 0x0142:
        return U'l'; // ł
    case 0x0141:
        return U'L'; // Ł
    case 0x00F8:
        return U'o'; // ø
    case 0x00D8:
        return U'O'; // Ø
    case 0x0111:
        return U'd'; // đ
    case 0x0110:
        return U'D'; // Đ
    default:
        return 0;
    }
}

// Calls f(codePoint, isLoneSurrogate) for each code point of text.
template <typename F> void ForEachCodePoint(const QString &text, F f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A proper pair is passed on as one code point and its second half is skipped. A half
        // without its partner falls to the other branch, where isSurrogate() can only mean an
        // unpaired one.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text[i + 1]), false);
            ++i;
        } else {
            f(char32_t(c.unicode()), c.isSurrogate());
        }
    }
}

void AppendCodePoint(QString &out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

// Instant answered by Now(), in milliseconds since the epoch. The lowest qint64 marks "not fixed,
// use the clock"; 0 could not serve, since it is a real instant (1970). Atomic, so that a thread
// reading the time while another fixes it sees a whole value.
std::atomic<qint64> gFixedNowMs{std::numeric_limits<qint64>::min()};

// "NN" of exactly `count` ASCII digits at `pos`; -1 when not digits.
int ReadDigits(QStringView t, qsizetype pos, int count)
{
    // The bounds test lives here, so callers may ask for any position without measuring the text
    // first. A number read is never negative, which keeps -1 free as the failure answer.
    if (pos + count > t.size())
        return -1;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = t[pos + i];
        if (!IsAsciiDigit(c))
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// CPF / CNPJ body: mask characters removed, letters upper-cased.
QString InscrSemMascara(const QString &text)
{
    // Only mask characters are dropped. Any other stray character stays in the result, so that it
    // makes the length or digit checks of the callers fail instead of vanishing unnoticed.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'.' || c == u'/' || c == u'-' || c.isSpace())
            continue;
        out.append(c.toUpper());
    }
    return out;
}

bool AllSame(const QString &s)
{
    // Needed because repeated digits can pass the arithmetic: for 111111111 the weighted sum is
    // 54, remainder 10, digit 1, and the second digit is 1 again.
    return !s.isEmpty() && s.count(s[0]) == s.size();
}

// Modulo-11 check digit over characters valued by their code minus '0' with weights 2..maxWeight from the right.
int Mod11Digit(QStringView body, int maxWeight)
{
    // Worked example for the CPF base 123456789 with weights 2 to 10 from the right: the sum is
    // 210, 210 % 11 is 1, so the digit is 0. With that 0 appended the sum is 255, the remainder 2
    // and the second digit 9.
    int sum = 0;
    int weight = 2;
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        sum += (body[i].unicode() - u'0') * weight;
        // With maxWeight 9 the 12 characters of a CNPJ base take 2 to 9 and then 2 to 5. With 11
        // the weights of a CPF never wrap, as its longest body has 10 digits.
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int r = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return r < 2 ? 0 : 11 - r;
}

bool IsCnpjBaseChar(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'A' && c <= u'Z');
}

} // namespace

QString PreencherEsquerda(const QString &text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.right(width);
    return QString(width - text.size(), fill) + text;
}

QString PreencherDireita(const QString &text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), fill);
}

QString LimparStrToInteger(const QString &text, const QString &def)
{
    QString out;
    for (QChar c : text)
        if (IsAsciiDigit(c))
            out.append(c);
    return out.isEmpty() ? def : out;
}

QString LimparStrToAlphaNumeric(const QString &text, const QString &def, bool somenteLetras)
{
    QString out;
    for (QChar c : text)
        if (IsAsciiLetter(c) || (!somenteLetras && IsAsciiDigit(c)))
            out.append(c);
    return out.isEmpty() ? def : out;
}

QString LimparAcentuacao(const QString &text)
{
    QString out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c, bool lone) {
        // ASCII needs no decomposition, and an unpaired surrogate has none; both are copied as
        // they came. Removing bad surrogates is left to LimparString.
        if (c < 0x80 || lone) {
            AppendCodePoint(out, c);
            return;
        }
        if (IsCombiningAccent(c))
            return; // an accent typed as its own character
        if (char32_t base = StrokeLetterBase(c)) {
            out.append(QChar(char16_t(base)));
            return;
        }
        QString one;
        AppendCodePoint(one, c);
        // Canonical decomposition splits a letter from its marks: U+00E7 becomes "c" and U+0327,
        // and only the "c" goes into `kept`.
        const QString decomposed = one.normalized(QString::NormalizationForm_D);
        QString kept;
        bool dropped = false;
        ForEachCodePoint(decomposed, [&](char32_t d, bool) {
            if (IsCombiningAccent(d))
                dropped = true;
            else
                AppendCodePoint(kept, d);
        });
        // Recomposed only when an accent was really removed. A character that decomposes without
        // one, such as a Hangul syllable, goes out in its original form.
        out.append(dropped ? kept.normalized(QString::NormalizationForm_C) : one);
    });
    return out;
}

QString LimparString(const QString &text, bool removerAcentos, bool removerEspacosExtras, bool removerQuebrasLinha)
{
    QString out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c, bool lone) {
        if (lone || QChar::isNonCharacter(c))
            return;
        // Must come before the category test below: TAB, CR and LF are control characters too and
        // would be removed there.
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            out.append(removerQuebrasLinha ? QChar(u' ') : QChar(char16_t(c)));
            return;
        }
        const auto category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return;
        AppendCodePoint(out, c);
    });
    if (removerAcentos)
        out = LimparAcentuacao(out);
    // Runs after the line breaks were turned into blanks, so with both options "a\r\n b" first
    // becomes "a", three blanks and "b", then "a b". No-break spaces count as blanks and come out
    // as ordinary ones. A TAB or line break kept by the caller is not collapsed, though trimmed()
    // still removes it at the ends.
    if (removerEspacosExtras) {
        QString collapsed;
        collapsed.reserve(out.size());
        bool lastBlank = false;
        for (QChar c : out) {
            const bool blank = c == u' ' || c == QChar(0x00A0);
            if (blank && lastBlank)
                continue;
            collapsed.append(blank ? QChar(u' ') : c);
            lastBlank = blank;
        }
        out = collapsed.trimmed();
    }
    return out;
}

void Add(QString &text, const QString &piece, const QString &separator, bool ignoreEmpty)
{
    if (ignoreEmpty && piece.isEmpty())
        return;
    // The test is on the text, not on the number of pieces added: an empty first piece with
    // ignoreEmpty off leaves the text empty, so the next piece gets no separator before it.
    if (!text.isEmpty())
        text += separator;
    text += piece;
}

QString PegarProximoToken(QString &text, const QString &separator)
{
    // indexOf finds an empty separator at 0, which would return empty tokens without consuming
    // anything, and a loop over the text would not end. Hence it is treated as not found.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString token = text.left(at);
    // "a;b;c" answers "a" and leaves "b;c". Both "a" and "a;" leave an empty text, so a caller
    // looping until the text is empty does not see a last empty token.
    text.remove(0, at + separator.size());
    return token;
}

QStringList StrToStrArray(const QString &text, const QString &separator, Qt::SplitBehavior behavior)
{
    // QString::split would answer a list holding one empty text here.
    if (text.isEmpty())
        return {};
    if (separator.isEmpty())
        return {text};
    return text.split(separator, behavior);
}

QString StrArrayToStr(const QStringList &texts, const QString &separator)
{
    return texts.join(separator);
}

bool InStrArray(const QString &text, const QStringList &texts, Qt::CaseSensitivity cs)
{
    return texts.contains(text, cs);
}

bool TemDados(const QString &text)
{
    return !text.trimmed().isEmpty();
}

QString RecortarEntre(const QString &text, const QString &inicio, const QString &fim)
{
    if (inicio.isEmpty() || fim.isEmpty())
        return QString();
    const qsizetype start = text.indexOf(inicio);
    if (start < 0)
        return QString();
    // The search starts after `inicio`, so that equal or overlapping marks are not matched against
    // the same characters: with "|" for both, "a|b|c" gives "|b|".
    const qsizetype end = text.indexOf(fim, start + inicio.size());
    if (end < 0)
        return QString();
    return text.mid(start, end + fim.size() - start);
}

Decimal RoundValor(const Decimal &value, int decimals)
{
    return value.Round(decimals);
}

Decimal Dividir(const Decimal &a, const Decimal &b, int decimals)
{
    // Answered before Div is reached. The scale is clamped because negative `decimals` are a valid
    // request for rounding but not a scale; they give a 0 without decimals.
    if (b.IsZero())
        return Decimal::FromRaw(0, std::clamp(decimals, 0, Decimal::MaxScale));
    return a.Div(b, decimals);
}

int VarToIntDef(const QVariant &value, int def)
{
    if (!value.isValid() || value.isNull())
        return def;
    // Last step of the signed, Decimal, floating and text paths: a value outside int gives the
    // default and is never cut down to 32 bits.
    auto fromWide = [def](long long v) {
        return v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max() ? def : int(v);
    };
    const int type = value.metaType().id();
    // The id of a custom type is only known at run time, so it cannot be a case label and is
    // compared ahead of the switch.
    if (type == qMetaTypeId<Decimal>()) {
        const Decimal d = value.value<Decimal>().Normalized();
        // A remaining scale means a fractional value. The limit of 18 digits keeps the number
        // inside 64 bits before ToInt64 is called.
        if (d.Scale() != 0 || d.SignificantDigits() > 18)
            return def;
        return fromWide(d.ToInt64());
    }
    switch (type) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        return fromWide(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: {
        // Compared while still unsigned. Passed through fromWide, the largest 64-bit value would
        // turn into -1 and be accepted as an int.
        const qulonglong v = value.toULongLong();
        return v > qulonglong(std::numeric_limits<int>::max()) ? def : int(v);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // These tests must precede the cast: converting a NaN, an infinity or a double beyond the
        // range of long long is undefined behaviour. A fraction is refused, not truncated, so 2.5
        // gives the default.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 1e18)
            return def;
        return fromWide(static_cast<long long>(d));
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString t = value.toString().trimmed();
        qsizetype i = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
        // Refuses an empty text, a lone sign and more than 18 digits (leading zeros counted), so
        // toLongLong below cannot overflow.
        if (i == t.size() || t.size() - i > 18)
            return def;
        for (qsizetype k = i; k < t.size(); ++k)
            if (!IsAsciiDigit(t[k]))
                return def;
        return fromWide(t.toLongLong());
    }
    // Types not listed end here, bool among them: a variant holding true gives the default, not 1.
    default:
        return def;
    }
}

QDate Date()
{
    return Now().date();
}

QDateTime Now()
{
    // Loaded once, so the value tested is the value used even if another thread changes it in
    // between.
    const qint64 fixed = gFixedNowMs.load();
    if (fixed != std::numeric_limits<qint64>::min())
        return QDateTime::fromMSecsSinceEpoch(fixed).toLocalTime();
    return QDateTime::currentDateTime();
}

void FixarAgoraParaTestes(const QDateTime &instant)
{
    gFixedNowMs.store(instant.isValid() ? instant.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
}

QString DataXML(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

// Writes the date and time as the QDateTime holds them, without converting to another zone.
// Milliseconds are cut, not rounded: 23:59:59.999 gives 23:59:59 and stays on the same day.
QString DataHoraXML(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    const QTime t = dateTime.time();
    return DataXML(dateTime.date()) + QStringLiteral("T%1:%2:%3")
                                          .arg(t.hour(), 2, 10, QChar(u'0'))
                                          .arg(t.minute(), 2, 10, QChar(u'0'))
                                          .arg(t.second(), 2, 10, QChar(u'0'));
}

std::optional<QDate> LerDataXML(QStringView text)
{
    // The length is tested first, which makes the fixed positions read after it valid.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int y = ReadDigits(text, 0, 4), m = ReadDigits(text, 5, 2), d = ReadDigits(text, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    // ReadDigits only proves there are digits; QDate refuses those that name no day, such as
    // 2023-02-30.
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> LerDataHoraXML(QStringView text)
{
    if (text.size() < 19 || text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const auto date = LerDataXML(text.left(10));
    const int h = ReadDigits(text, 11, 2), mi = ReadDigits(text, 14, 2), s = ReadDigits(text, 17, 2);
    if (!date || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    qsizetype pos = 19;
    int ms = 0;
    if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && IsAsciiDigit(text[pos])) {
            // Digits past the third are checked and counted but not added, so ".1239" gives 123
            // milliseconds, without rounding.
            if (digits < 3)
                ms = ms * 10 + (text[pos].unicode() - u'0');
            ++digits;
            ++pos;
        }
        if (digits == 0 || digits > 9)
            return std::nullopt;
        // Scales a short fraction up to milliseconds: ".5" is read as 5 and becomes 500, ".05"
        // becomes 50.
        for (int k = digits; k < 3; ++k)
            ms *= 10;
    }
    // Refuses 24:00:00 and a leap second (":60"), since QTime takes hours up to 23 and seconds up
    // to 59.
    const QTime time(h, mi, s, ms);
    if (!time.isValid())
        return std::nullopt;
    if (pos == text.size()) {
        QDateTime local(*date, time);
        if (!local.isValid())
            return std::nullopt;
        return local;
    }
    int offset = 0;
    if (text[pos] == u'Z' && pos + 1 == text.size()) {
        offset = 0;
    } else if ((text[pos] == u'+' || text[pos] == u'-') && pos + 6 == text.size() && text[pos + 3] == u':') {
        // The condition above requires exactly six characters from the sign to the end, so nothing
        // may follow the offset.
        const int oh = ReadDigits(text, pos + 1, 2), om = ReadDigits(text, pos + 4, 2);
        if (oh < 0 || om < 0 || oh > 14 || om > 59)
            return std::nullopt;
        // The sign applies to hours and minutes together: "-03:30" gives -(10800 + 1800) = -12600
        // seconds.
        offset = (oh * 3600 + om * 60) * (text[pos] == u'-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    QDateTime withOffset(*date, time, QTimeZone(offset));
    if (!withOffset.isValid())
        return std::nullopt;
    return withOffset;
}

QString ValorXML(const Decimal &value, int decimals)
{
    return value.ToString(decimals);
}

QString TirarMascaraCEP(const QString &cep)
{
    return LimparStrToInteger(cep);
}

bool ValidarCEP(const QString &cep)
{
    return TirarMascaraCEP(cep).size() != 8;
}

QString DigitoCPF(const QString &base)
{
    if (base.size() != 9 || !std::all_of(base.begin(), base.end(), IsAsciiDigit))
        return QString();
    QString body = base;
    const int d1 = Mod11Digit(body, 11);
    // The second digit is computed over the base with the first digit appended, so the order of
    // these steps matters.
    body.append(QChar(u'0' + d1));
    const int d2 = Mod11Digit(body, 11);
    return QString(QChar(u'0' + d1)) + QChar(u'0' + d2);
}

QString DigitoCNPJ(const QString &base)
{
    const QString upper = base.toUpper();
    // Tested on the upper-cased text, which is also what gets weighed. Letters count by code minus
    // '0', so "A" weighs in as 17.
    if (upper.size() != 12 || !std::all_of(upper.begin(), upper.end(), IsCnpjBaseChar))
        return QString();
    QString body = upper;
    const int d1 = Mod11Digit(body, 9);
    body.append(QChar(u'0' + d1));
    const int d2 = Mod11Digit(body, 9);
    return QString(QChar(u'0' + d1)) + QChar(u'0' + d2);
}

bool ValidarCPF(const QString &cpf)
{
    const QString s = InscrSemMascara(cpf);
    if (s.size() != 11 || AllSame(s))
        return false;
    // A letter among the first nine characters makes DigitoCPF answer an empty text, which never
    // equals the last two characters, so it needs no test of its own.
    return DigitoCPF(s.left(9)) == s.right(2);
}

bool ValidarCNPJ(const QString &cnpj)
{
    const QString s = InscrSemMascara(cnpj);
    // Letters are allowed only in the first 12 characters; the two check digits must be numeric.
    if (s.size() != 14 || AllSame(s) || !IsAsciiDigit(s[12]) || !IsAsciiDigit(s[13]))
        return false;
    const QString digits = DigitoCNPJ(s.left(12));
    return !digits.isEmpty() && digits == s.right(2);
}

bool ValidarInscrFederal(const QString &inscricao)
{
    // The length only chooses the rule. The original text is passed on, and the chosen validator
    // strips the mask again.
    const qsizetype n = InscrSemMascara(inscricao).size();
    if (n == 11)
        return ValidarCPF(inscricao);
    if (n == 14)
        return ValidarCNPJ(inscricao);
    return false;
}

bool ValidarInscrFederal(const QString &inscricao, TipoInscrFederal tipo)
{
    return tipo == TipoInscrFederal::CPF ? ValidarCPF(inscricao) : ValidarCNPJ(inscricao);
}

QString FormatarCPF(const QString &cpf)
{
    const QString s = InscrSemMascara(cpf);
    // Only the length decides whether the mask is applied; check digits are not verified here.
    if (s.size() != 11)
        return cpf;
    return s.left(3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3) + u'-' + s.right(2);
}

QString FormatarCNPJ(const QString &cnpj)
{
    const QString s = InscrSemMascara(cnpj);
    if (s.size() != 14)
        return cnpj;
    return s.left(2) + u'.' + s.mid(2, 3) + u'.' + s.mid(5, 3) + u'/' + s.mid(8, 4) + u'-' + s.right(2);
}

QString FormatarClassificacao(const QString &mascara, const QString &classificacao)
{
    const QStringList maskLevels = mascara.split(u'.');
    // Always throws. The QString return type exists so that each refusal can be written as a
    // return statement.
    auto refuse = [&]() -> QString {
        throw EnException(
            QStringLiteral("A classificação \"%1\" não se ajusta à máscara \"%2\".").arg(classificacao, mascara));
    };
    // The mask is checked before the classification, so an empty or malformed mask throws even
    // when there is nothing to lay out. Only the width of each level is used, not the characters
    // in it.
    for (const QString &level : maskLevels)
        if (level.isEmpty())
            throw EnException(QStringLiteral("Máscara de classificação inválida: \"%1\".").arg(mascara));
    const QString typed = classificacao.trimmed();
    if (typed.isEmpty())
        return QString();
    for (QChar c : typed)
        if (!IsAsciiDigit(c) && c != u'.')
            return refuse();
    QStringList out;
    if (typed.contains(u'.')) {
        const QStringList levels = typed.split(u'.');
        if (levels.size() > maskLevels.size())
            return refuse();
        for (qsizetype i = 0; i < levels.size(); ++i) {
            QString level = levels[i];
            if (level.isEmpty())
                return refuse();
            const int width = int(maskLevels[i].size());
            // Surplus zeros on the left do not change a level's number, so they are dropped until
            // it fits: "001" at width 2 becomes "01", while "123" is still too wide and is
            // refused.
            while (level.size() > width && level.startsWith(u'0'))
                level.remove(0, 1);
            if (level.size() > width)
                return refuse();
            out.append(PreencherEsquerda(level, width, u'0'));
        }
    } else {
        qsizetype pos = 0;
        for (qsizetype i = 0; i < maskLevels.size() && pos < typed.size(); ++i) {
            out.append(typed.mid(pos, maskLevels[i].size()));
            pos += maskLevels[i].size();
        }
        if (pos < typed.size())
            return refuse();
    }
    return out.join(u'.');
}

QString GetMD5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool EhControle(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F);
}

qsizetype PosicaoControle(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (EhControle(text.at(i)))
            return i;
    return -1;
}

QString SemControles(const QString &text)
{
    // The usual text without controls is returned as it is, sharing its data; the loop below would
    // detach a copy.
    if (PosicaoControle(text) < 0)
        return text;
    QString r = text;
    for (QChar &c : r)
        if (EhControle(c))
            c = u' ';
    return r;
}

bool EhQuebraLinha(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

QString UmaLinha(const QString &text)
{
    QString r = text;
    // One space per character keeps the length, so a CR LF pair becomes two spaces.
    for (QChar &c : r)
        if (EhControle(c) || EhQuebraLinha(c) || c == u'\t')
            c = u' ';
    return r;
}

QString MotivoFalhaGravacao(const QString &caminho, const QString &erroQt, int erroSistema)
{
    // The folder is asked, not the file, because a failed write may have left no file at
    // `caminho`.
    const QStorageInfo disco(QFileInfo(caminho).absolutePath());
    // The disk also counts as full when less than 64 KiB is free, whatever the error code. That
    // covers calls whose errno is unknown (0). A negative bytesAvailable() means the space could
    // not be read and proves nothing.
    const bool cheio = erroSistema == ENOSPC || erroSistema == EDQUOT ||
                       (disco.isValid() && disco.bytesAvailable() >= 0 && disco.bytesAvailable() < 64 * 1024);
    if (cheio)
        return QStringLiteral("não há espaço livre no disco (%1 KiB livres em %2); libere espaço e repita")
            .arg(disco.isValid() ? disco.bytesAvailable() / 1024 : 0)
            .arg(disco.isValid() ? disco.rootPath() : QFileInfo(caminho).absolutePath());
    // Qt's own message is preferred; the system's text replaces it only when Qt gave none or the
    // generic one. With code 0 strerror would describe a success, so that case goes on to the
    // fallback below.
    if (erroSistema != 0 && (erroQt.isEmpty() || erroQt == QStringLiteral("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(erroSistema));
    return erroQt.isEmpty() || erroQt == QStringLiteral("Unknown error")
               ? QStringLiteral("erro desconhecido do sistema")
               : erroQt;
}

} // namespace Nutil
