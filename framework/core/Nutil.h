// Text, number and date helpers the modules share: fixed-width fields, cleaning, Brazilian registrations, XML dates.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace Nutil
{

// ---- fixed-width fields: both always give exactly `width` characters (none for width <= 0)

// Right-aligned, filled on the left. A longer text keeps its LAST `width` characters
// ("2026" at width 2 gives "26"), which is what number fields of bank files expect.
QString PreencherEsquerda(const QString &text, int width, QChar fill = u' ');
// Left-aligned, filled on the right. A longer text keeps its FIRST `width` characters.
QString PreencherDireita(const QString &text, int width, QChar fill = u' ');

// ---- cleaning

// The ASCII digits of `text`, in order (leading zeros kept); `def` when there is none.
QString LimparStrToInteger(const QString &text, const QString &def = QString());
// The ASCII letters and digits of `text` (letters only with `somenteLetras`); `def` when none is left.
// Accented letters are not letters here: pass the text through LimparAcentuacao first to keep them.
QString LimparStrToAlphaNumeric(const QString &text, const QString &def = QString(), bool somenteLetras = false);
// Accents and other diacritics removed from Latin letters (á -> a, Ç -> C, ñ -> n, ł -> l, ø -> o);
// every other character stays as it is.
QString LimparAcentuacao(const QString &text);
// Control characters are never part of a text the system keeps or writes: every C0 character except TAB, LF and
// CR, DEL and the C1 range (U+0080 to U+009F). PosicaoControle answers the first one's index (-1: none);
// SemControles puts a space in place of each, so fixed widths hold.
bool EhControle(QChar c);
qsizetype PosicaoControle(const QString &text);
QString SemControles(const QString &text);
// What ends a line where a text is shown or written: CR, LF and the Unicode line and paragraph separators
// (U+2028, U+2029). A text of one line (a description, a history, a code) holds none of them nor TAB: UmaLinha
// answers it with a space in place of each and of each control character.
bool EhQuebraLinha(QChar c);
QString UmaLinha(const QString &text);
// Why writing `caminho` failed, in words: a full disk says so (with the space left) instead of the system's "Unknown
// error". `erroSistema` is errno taken right after the failed call (0 when not known).
QString MotivoFalhaGravacao(const QString &caminho, const QString &erroQt, int erroSistema);
// Removes what no file or XML document should carry: control characters other than TAB, CR and LF,
// invisible format characters (zero-width space, byte-order mark ...), unpaired surrogates and
// non-characters. The options add: removing accents; collapsing runs of blanks into one and trimming;
// turning TAB, CR and LF into blanks (applied before blanks are collapsed).
QString LimparString(const QString &text, bool removerAcentos = false, bool removerEspacosExtras = false,
                     bool removerQuebrasLinha = false);

// ---- lists in text

// Appends `piece` to `text`, with `separator` in between only when `text` is not empty. With `ignoreEmpty`
// an empty piece adds nothing. Meant for lists whose empty pieces carry no meaning (conditions, message
// lines); fields whose position matters are joined with QStringList::join instead.
void Add(QString &text, const QString &piece, const QString &separator, bool ignoreEmpty = true);
// The part of `text` before the first `separator`; `text` keeps what follows that separator. Without
// the separator (or with an empty one) the whole text is returned and `text` becomes empty.
QString PegarProximoToken(QString &text, const QString &separator);
// Splits at `separator`; an empty text gives an empty list.
QStringList StrToStrArray(const QString &text, const QString &separator = QStringLiteral(";"),
                          Qt::SplitBehavior behavior = Qt::KeepEmptyParts);
QString StrArrayToStr(const QStringList &texts, const QString &separator = QStringLiteral(";"));
bool InStrArray(const QString &text, const QStringList &texts, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// True when `text` holds something other than blanks and line breaks.
bool TemDados(const QString &text);
// From the first occurrence of `inicio` through the first following occurrence of `fim`, both included;
// empty when either is missing.
QString RecortarEntre(const QString &text, const QString &inicio, const QString &fim);

// ---- numbers

// Rounded half away from zero; negative `decimals` round to tens, hundreds ...
Decimal RoundValor(const Decimal &value, int decimals);
// a / b with `decimals` decimals, half away from zero; 0 (with `decimals` decimals) when b is 0.
Decimal Dividir(const Decimal &a, const Decimal &b, int decimals = 10);
// An integer read from a variant: integer types, integral doubles and Decimals, and text made only of an
// optional sign and digits (blanks around allowed). Anything else, null, or a value outside int gives `def`.
int VarToIntDef(const QVariant &value, int def);

// ---- dates and times (local time of the machine)

QDate Date();
QDateTime Now();
// Tests only: makes Date() and Now() answer `instant` (an invalid QDateTime goes back to the clock).
void FixarAgoraParaTestes(const QDateTime &instant);

// Fixed XML forms, never the locale: "YYYY-MM-DD" and "YYYY-MM-DDTHH:MM:SS" (no offset written).
QString DataXML(const QDate &date);
QString DataHoraXML(const QDateTime &dateTime);
// Strict readers: exactly "YYYY-MM-DD" naming a real date, else nullopt.
std::optional<QDate> LerDataXML(QStringView text);
// "YYYY-MM-DDTHH:MM:SS", optionally followed by a fraction of a second (".f" to ".fffffffff", milliseconds
// kept) and by "Z" or "+HH:MM"/"-HH:MM". Without an offset the result is local time; with one it carries that
// offset. Anything else (blanks, a date alone, a space for "T", an invalid date or time) gives nullopt.
std::optional<QDateTime> LerDataHoraXML(QStringView text);
// The value with '.' and exactly `decimals` decimals, rounded half away from zero ("1234.50").
QString ValorXML(const Decimal &value, int decimals);

// ---- CEP (postal code)

// The digits of a CEP ("89.010-100" -> "89010100").
QString TirarMascaraCEP(const QString &cep);
// Reports an INCOMPLETE CEP: true when the CEP does not hold exactly 8 digits (an empty CEP included).
// The name comes from the callers, who ask "is this CEP to be flagged?"; a complete CEP gives false.
bool ValidarCEP(const QString &cep);

// ---- CPF / CNPJ (federal registrations)
// Masks (".", "/", "-" and blanks) are ignored. A registration made of one repeated character is invalid.
// A CNPJ may be alphanumeric (12 characters 0-9/A-Z, case ignored, then two check digits): the check
// digits weigh each character by its ASCII code minus 48, so a numeric CNPJ is checked as always.

enum class TipoInscrFederal { CPF, CNPJ };

// The two check digits of the first 9 digits of a CPF / the first 12 characters of a CNPJ; empty when
// the base is not of that form.
QString DigitoCPF(const QString &base);
QString DigitoCNPJ(const QString &base);
bool ValidarCPF(const QString &cpf);
bool ValidarCNPJ(const QString &cnpj);
// CPF when 11 characters are left after the mask, CNPJ when 14; anything else is invalid.
bool ValidarInscrFederal(const QString &inscricao);
bool ValidarInscrFederal(const QString &inscricao, TipoInscrFederal tipo);
// "000.000.000-00" and "00.000.000/0000-00"; a text that is not 11 (14) characters without the mask is
// returned unchanged.
QString FormatarCPF(const QString &cpf);
QString FormatarCNPJ(const QString &cnpj);

// ---- classifications of charts of accounts

// Lays `classificacao` out under `mascara` ("9" = one digit position, "." = level separator; e.g. mask
// "9.9.99.999" gives "1.1.01.001"). A dotted classification is taken level by level, each level's number
// zero-filled on the left to the level's width ("1.1.1" -> "1.1.01.001"); an undotted one fills the
// positions in order ("11011" -> "1.1.01.1"), a last level left partial. Throws EnException when a level
// does not fit its width, when there are more levels or digits than the mask holds, on an empty level, or
// on a character other than a digit or ".". An empty classification gives an empty text.
QString FormatarClassificacao(const QString &mascara, const QString &classificacao);

// ---- hashes

// MD5 of the UTF-8 bytes of `text`, as lower-case hexadecimal.
QString GetMD5(const QString &text);

} // namespace Nutil
