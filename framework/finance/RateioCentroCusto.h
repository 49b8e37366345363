// The cost-centre apportionment of an account line: shares of the line's value, each on one analytic cost centre.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class TRateioCentroCusto
{
  public:
    int HashCode = 0;
    qint64 CodigoCentroCusto = 0;
    QString DescrCentroCusto;
    Decimal PercentualCentroCusto;
    Decimal ValorCentroCusto;
    // 0 being inserted, 1 being updated, 2 being removed.
    int StatusRegistro = 0;

    // The value, and the percentage of `valorConta` it makes (2 decimals; 0 for a line of no value).
    void SetValor(const Decimal &valor, const Decimal &valorConta);
};

// The fixed split of an account over its cost centres (FPRCONTACUSTO) applied to a value: one share per cost centre,
// values rounded to cents with the last taking the remainder. Empty unless the account's percentages add up to
// exactly 100.
std::vector<TRateioCentroCusto> nFprRateioAutomatico(int codigoConta, const Decimal &valor);
// The sum of an account's automatic percentages.
Decimal nFprPercentualRateioAutomatico(int codigoConta);
// Whether the office apportions amounts over cost centres on `data` (UTILCENTROCUSTO 1 from INICIOUTILCENTROCUSTO).
bool nFprUsaCentroCusto(int codigoEscrit, const QDate &data);
// The cost centres allowed for an account (FPRCONTARATEIORESTR): the account's own restrictions or, when it has
// none, those of its nearest ancestor that has some; a synthetic cost centre allows every cost centre below it.
// Empty: every cost centre is allowed.
QList<qint64> nFprCentrosCustoPermitidos(int codigoConta);

// Opens the apportionment dialog on the transaction's current line (ContaCurrent, else the current line of grid
// `tipoChamada`: 1 origin, 2 destination, 3 calculated).
void AbrirRateioCentroCusto(int tipoChamada);
