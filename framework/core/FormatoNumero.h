// Numbers shown to people in Brazilian form: "1.234,56" (the "#,##0.00" of the forms and reports).
#pragma once

#include "framework/core/Decimal.h"

#include <QString>

// `valor` rounded half away from zero to `decimais` places, with "." between thousands and "," before the
// decimals, whatever the machine's locale ("-1.234,50"; "0,00").
QString nFormatarNumero(const Decimal &valor, int decimais = 2);
