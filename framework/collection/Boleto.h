// What a boleto prints and the bank reads, for one title and one cash account: the nosso número as printed,
// the bank's 25-digit free field, the 44-digit bar code and the digitable line.
//
// Pure calculation. A title that cannot have a valid code (no due date, a due date outside the factor's range,
// a value the code cannot carry, a number too long for the bank, a bank without a free-field rule) is refused
// with a message; a code of another length is never built.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace Ncobranca
{

// The cash account as the boleto needs it.
struct TnContaBoleto {
    int Banco = 0;
    QString Agencia = {};       // digits
    QString DigitoAgencia = {}; // as stored
    QString Conta = {};         // digits, no padding
    QString DigitoConta = {};
    QString Convenio = {};
    QString Cedente = {}; // beneficiary code (Caixa: normalised with its digit, see NormalizarCedenteCEF)
    QString Posto = {};   // Sicredi's beneficiary post
};

struct TnTituloBoleto {
    QDate Vencimento;
    Decimal Valor;
    QDate Emissao;
    qint64 Sequencia = 0;   // the title's number (nosso número without digit)
    int Carteira = 0;       // K2/K3
    int Modalidade = 7;     // Sicoob's modality (M2)
    int TipoCobranca = 1;   // 1 registered collection; 2 unregistered (HSBC, Unibanco); 336 BESC's direct collection
    QDate Hoje;             // Sicredi's year; today when not set
    int Correspondente = 0; // 237: a Bradesco boleto issued through Bradesco as correspondent bank
    QString Prefixo;        // the correspondent's nosso-número prefix (3 digits)
};

struct TnBoleto {
    QString NossoNumero; // as printed
    QString CampoLivre;
    QString CodigoBarra;
    QString LinhaDigitavel;
    QString Carteira;        // as printed
    QString DigitaoCobranca; // Banco Real's collection digit (banks 275, 356)
    QString ConvenioBescTRX; // BESC's direct collection (336): the agreement and its two digits
};

// The bank codes whose free field is built.
bool BancoSuportado(int banco);
// A Caixa beneficiary code of other than 14 characters gets "-" and its check digit.
QString NormalizarCedenteCEF(const QString &cedente);
// Throws EnException with the reason when the title cannot have a boleto.
TnBoleto MontarBoleto(const TnContaBoleto &conta, const TnTituloBoleto &titulo);

// The bars of a code in Interleaved 2 of 5, as the boleto draws it: the widths in modules of the bars and
// spaces from the left, a bar first (start "nnnn", the digits in pairs, stop "wnn"; wide is 3 modules).
// Throws EnException for a code of an odd number of digits or with other characters.
QList<int> BarrasInterleaved2de5(const QString &codigo);

} // namespace Ncobranca
