// Withheld PIS, COFINS and CSLL of one invoice, and the working day a due date falls on.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QSet>
#include <QVariant>

// PIS, COFINS and CSLL to withhold from one invoice. The caller gives the bases
// (already summed with the day's earlier bases when nothing was withheld on
// them), the rates, which taxes apply, what was withheld earlier that day and
// the limit; CalcularImpostosRetidos fills the three amounts. Each amount is
// round2(base * rate / 100). The withholding is waived (all three amounts and
// rates 0) when a limit is given and the three together do not pass it.
class TKalvoCalculoPisCofinsCsll
{
  public:
    Decimal BasePis, BaseCofins, BaseCsll;
    Decimal AliquotaPis, AliquotaCofins, AliquotaCsll;
    bool CalcularPis = false, CalcularCofins = false, CalcularCsll = false;
    QVariant CodigoRecolhimento; // the combined collection code, when there is one
    int VariacaoRecolhimento = 0;
    QVariant CodigoPis, CodigoCofins, CodigoCsll;
    int VariacaoPis = -1, VariacaoCofins = -1, VariacaoCsll = -1;
    Decimal RetidoPis, RetidoCofins, RetidoCsll; // withheld earlier on the same date
    Decimal Limite;                              // 0: no limit
    Decimal ValorPis, ValorCofins, ValorCsll;    // results

    void CalcularImpostosRetidos();
};

// The date itself when it is a working day; otherwise the working day before
// it (antecipar) or after it, skipping Saturdays, Sundays and the holidays given.
QDate PegarDiaUtil(QDate data, const QSet<QDate> &feriados, bool antecipar);
