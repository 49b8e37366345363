// The default-interest calculator: reads the account's rate or the currency's quotes for the interest formulas.
#include "billing/processes/KalvoCalculoInadimplencia.h"

#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

Decimal TnCalculoInadimplencia::CalcularJuro(int caixaConta, const QDate &inicio, const Decimal &valor) const
{
    namespace A = KalvoServicoVariavelApoio;
    (void)FJuroSimples; // interest is simple: never compounded
    if (FTipo == 1) {
        const std::optional<Decimal> de = A::Cotacao(FMoeda, inicio);
        const std::optional<Decimal> ate = A::Cotacao(FMoeda, FDataCalculo);
        if (!de)
            throw EnException(A::SemCotacao(FMoeda, inicio) + QStringLiteral("."));
        if (!ate)
            throw EnException(A::SemCotacao(FMoeda, FDataCalculo) + QStringLiteral("."));
        return KalvoJuros::Indice(valor, *de, *ate, inicio, FDataCalculo);
    }
    const QVariant taxa = nDMSQLDataSet::PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("TAXAJUROCONTA"),
                                                         QStringLiteral("CODIGOCAIXACONTA = ?"), {caixaConta});
    if (nValor::IsNull(taxa))
        return Decimal();
    return KalvoJuros::TaxaMensal(valor, nValor::AsDecimal(taxa, QStringLiteral("TAXAJUROCONTA")), inicio,
                                  FDataCalculo);
}
