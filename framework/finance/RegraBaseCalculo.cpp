// The formula language of accounting rules: a small recursive-descent parser that checks and evaluates.
#include "framework/finance/RegraBaseCalculo.h"

#include "framework/core/Nutil.h"

namespace
{

// One pass over the formula; with `valores` null it only checks.
class TnAnalisador
{
  public:
    // The variable list and the values are held by reference and pointer, so both must outlive the
    // analyser. The text is put in capitals, which makes formulas independent of letter case.
    TnAnalisador(const QString &texto, const QStringList &variaveis, const QHash<QString, Decimal> *valores)
        : FTexto(texto.toUpper()), FVariaveis(variaveis), FValores(valores)
    {
    }
    // A valid start is not enough, the whole text must be consumed: "VALOR)" stops at the
    // parenthesis and is refused, as is any text with blanks. FPos is not reset, so an instance
    // serves one run.
    std::optional<Decimal> Executar()
    {
        if (FTexto.isEmpty())
            return std::nullopt;
        std::optional<Decimal> v = Expressao();
        if (!v || FPos != FTexto.size())
            return std::nullopt;
        return v;
    }

  private:
    // Past the end this gives a null character, which matches no operator, digit or letter, so the
    // loops stop there without bounds checks of their own.
    QChar Atual() const { return FPos < FTexto.size() ? FTexto[FPos] : QChar(); }

    // Operators of equal rank group from the left: 10-3-2 gives 5. Termo takes the products first,
    // so * and / bind tighter than + and -.
    std::optional<Decimal> Expressao()
    {
        std::optional<Decimal> v = Termo();
        while (v && (Atual() == u'+' || Atual() == u'-')) {
            const QChar op = FTexto[FPos++];
            const std::optional<Decimal> d = Termo();
            if (!d)
                return std::nullopt;
            v = op == u'+' ? *v + *d : *v - *d;
        }
        return v;
    }
    std::optional<Decimal> Termo()
    {
        std::optional<Decimal> v = Fator();
        while (v && (Atual() == u'*' || Atual() == u'/')) {
            const QChar op = FTexto[FPos++];
            const std::optional<Decimal> d = Fator();
            if (!d)
                return std::nullopt;
            if (op == u'*') {
                v = *v * *d;
            } else {
                // When only checking, variables count as 0, so a zero divisor says nothing about
                // the formula. The division is then skipped and the left operand passed on.
                if (FValores && d->IsZero())
                    return std::nullopt;
                v = FValores ? Nutil::Dividir(*v, *d) : *v;
            }
        }
        return v;
    }
    // The minus sign applies to the next factor alone, so -VALOR*2 is (-VALOR)*2. A parenthesis
    // goes back to Expressao, which allows nesting.
    std::optional<Decimal> Fator()
    {
        if (Atual() == u'-') {
            ++FPos;
            const std::optional<Decimal> v = Fator();
            return v ? std::optional<Decimal>(-*v) : std::nullopt;
        }
        if (Atual() == u'(') {
            ++FPos;
            const std::optional<Decimal> v = Expressao();
            if (!v || Atual() != u')')
                return std::nullopt;
            ++FPos;
            return v;
        }
        const qsizetype inicio = FPos;
        if (Atual().isDigit()) {
            while (Atual().isDigit() || Atual() == u'.' || Atual() == u',')
                ++FPos;
            // Comma and point both serve as the decimal mark: "1,5" becomes 1.5. There is no
            // thousands separator, since "1.234,5" would become "1.234.5".
            QString n = FTexto.mid(inicio, FPos - inicio);
            n.replace(u',', u'.');
            return Decimal::TryParse(n);
        }
        while (Atual().isLetterOrNumber() || Atual() == u'_')
            ++FPos;
        const QString nome = FTexto.mid(inicio, FPos - inicio);
        // The name is empty when an operand is missing, as at the end of "VALOR+", and the formula
        // is refused.
        if (nome.isEmpty() || !FVariaveis.contains(nome))
            return std::nullopt;
        return FValores ? FValores->value(nome) : Decimal();
    }

    QString FTexto;
    const QStringList &FVariaveis;
    const QHash<QString, Decimal> *FValores;
    qsizetype FPos = 0;
};

} // namespace

void TnDMRegraBaseCalculo::RegistrarFPR()
{
    // The names must be in capitals, because the analyser compares them with the capitalised
    // formula. Before this call the list is empty and a formula that names a variable is refused.
    FVariaveis = {QStringLiteral("VALOR"),    QStringLiteral("JURO"),   QStringLiteral("MULTA"),
                  QStringLiteral("DESCONTO"), QStringLiteral("TARIFA"), QStringLiteral("TROCO")};
}

bool TnDMRegraBaseCalculo::ValidarFormulaFPR(const QString &formula) const
{
    // Without values the analyser only checks the form, so "VALOR/0" passes here although Avaliar
    // gives nothing for it.
    return TnAnalisador(formula, FVariaveis, nullptr).Executar().has_value();
}

std::optional<Decimal> TnDMRegraBaseCalculo::Avaliar(const QString &formula,
                                                     const QHash<QString, Decimal> &valores) const
{
    // The keys are put in capitals to match the names the analyser looks up; a key in small
    // letters would otherwise count as 0.
    QHash<QString, Decimal> maiusculas;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        maiusculas.insert(it.key().toUpper(), it.value());
    const std::optional<Decimal> v = TnAnalisador(formula, FVariaveis, &maiusculas).Executar();
    // Rounding happens once, on the final result, not on each operation.
    return v ? std::optional<Decimal>(Nutil::RoundValor(*v, 2)) : std::nullopt;
}
