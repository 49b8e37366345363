// Check digits and codes of bank collection: the modulo-10 and modulo-11 digits, the due-date factor, the
// 44-digit bar code of a boleto and its digitable line, as the banks' collection standard defines them.
//
// Pure calculations, no database: every routine takes and gives text of ASCII digits. Routines that take
// digits ignore any other character ("123-4" counts as "1234"), since bank numbers are often stored masked.
#pragma once

#include <QDate>
#include <QString>

class Decimal;

namespace Ncobranca
{

// Sum of the digits weighted 2, 1, 2, 1 ... from the right, each product above 9 taken as the sum of its
// two digits; the digit is (10 - sum mod 10) mod 10.
int Modulo10(const QString &digitos);
// The remainder of the sum of the digits weighted 2, 3, ... `pesoMaximo`, 2, 3 ... from the right, mod 11.
int RestoModulo11(const QString &digitos, int pesoMaximo = 9);

// The modulo-10 digit of one field of the digitable line.
QString M10LinhaDigitavel(const QString &digitos);
// The general check digit of a bar code, over its 43 other digits (weights 2 to 9): 11 - remainder, and 1
// when that is 0, 10 or 11. With `resto`, the remainder itself (the free field of some banks needs it).
QString M11CodigoBarra(const QString &digitos, bool resto = false);
// The check digit of a Caixa nosso número or beneficiary code: 11 - remainder (weights 2 to 9), and 0 when
// that is above 9.
QString M11NossoNumeroCEF(const QString &digitos);

// The bank's code as boletos print it, with its check digit: "001-9", "237-2", "748-X". The digit is modulo 11 of
// the three digits (weights 2 to 4 from the right), 11 giving "0" and 10 "X", except where the bank prints "0" for it
// (Caixa 104-0, Unibanco 409-0).
QString CodigoBancoComDigito(int banco);
// The due-date factor: days since 07/10/1997, restarting at 1000 after 9999 (22/02/2025 is 1000 again),
// four digits. Throws EnException for a date before the base or without a date.
QString CalcularFatorVencimento(const QDate &vencimento);
// The value in cents, ten digits. Throws EnException for a negative value or one of 100,000,000.00 or more,
// which the bar code cannot carry.
QString ValorCodigoBarra(const Decimal &valor);

// The 44-digit bar code: bank (3 digits), currency "9", the general check digit, factor (4), value (10) and
// the bank's free field (25). Throws EnException naming the piece that does not have its width or is not
// made of digits, rather than build a code of another length.
QString MontarCodigoBarra(const QString &banco, const QString &fator, const QString &valor, const QString &campoLivre);
// The digitable line of a 44-digit bar code: "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE" (54
// characters), the first three fields with their modulo-10 digits. Throws EnException for a code that is
// not 44 digits.
QString LinhaDigitavel(const QString &codigoBarra);
// Whether a 44-digit bar code's general check digit and every field of its digitable line agree: what a
// bank's reader checks. Text other than digits and the line's separators is refused.
bool CodigoBarraValido(const QString &codigoBarra);
bool LinhaDigitavelValida(const QString &linha);

} // namespace Ncobranca
