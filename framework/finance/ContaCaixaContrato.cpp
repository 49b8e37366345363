/*
 * Finds the chart account behind a client's contract with a single joined query, answering 0 both
 * for codes that are not positive, without touching the database, and for a query that finds no
 * account.
 */
#include "framework/finance/ContaCaixaContrato.h"

#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

int nFprConta::ContaCaixaContratoCliente(int codigoEscrit, int codigoPessoa)
{
    if (codigoEscrit <= 0 || codigoPessoa <= 0)
        return 0;
    const QVariant conta = nDMSQLDataSet::PegarValorCampo(
        L("SERVICOCONTRATO SC join CAIXACONTA CC on CC.CODIGOCAIXACONTA = SC.CODIGOCAIXACONTA join FPRCONTA C on "
          "C.CODIGOCONTA = CC.CODIGOCAIXAPLANO"),
        L("C.CODIGOCONTA"), L("SC.CODIGOESCRIT = ? and SC.CODIGOCLIENTE = ? and C.TIPOCONTA = 2"),
        {codigoEscrit, codigoPessoa});
    // Null means that no row passed the joins and the TIPOCONTA condition.
    return nValor::IsNull(conta) ? 0 : nValor::AsInteger(conta, L("CODIGOCONTA"));
}
