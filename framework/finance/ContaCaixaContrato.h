// The cash account a client's payments go to, as an account of the chart: the one its contract with the office
// names (the contract's cash account and that cash account's chart account).
#pragma once

namespace nFprConta
{
// The analytic chart account of the cash account in the contract of `codigoPessoa` (the client) with the office;
// 0 when the person has no contract there, its cash account has no chart account, or that account is not analytic.
int ContaCaixaContratoCliente(int codigoEscrit, int codigoPessoa);
} // namespace nFprConta
