// The calculation rules of accounting entries: a formula over the financial variables of a movement (the line's
// value, interest, fine, discount, fee and change), with + - * /, parentheses and decimal numbers.
#pragma once

#include "framework/core/Decimal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class TnDMRegraBaseCalculo
{
  public:
    // Declares the financial module's variables.
    void RegistrarFPR();
    const QStringList &Variaveis() const { return FVariaveis; }
    // Whether the formula (without blanks) is well formed and names only declared variables.
    bool ValidarFormulaFPR(const QString &formula) const;
    // The value of the formula for these values of the variables (a missing one counts 0); nothing for a formula
    // that is not valid or divides by zero. Rounded to 2 decimals.
    std::optional<Decimal> Avaliar(const QString &formula, const QHash<QString, Decimal> &valores) const;

  private:
    QStringList FVariaveis;
};
