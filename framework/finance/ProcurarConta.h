// Finding an account of the chart from what a person types in an account field: its code, its classification,
// the start of its description, or the CPF/CNPJ of the person it belongs to. The office's specific accounts and
// the default plan's are searched; synthetic accounts are found too (the caller's checks refuse them).
#pragma once

#include <QString>

class TnDMConexao;

namespace nFprConta
{
// The account of the person whose CPF (11 digits) or CNPJ (14 digits) the text is, with or without punctuation;
// 0 when the text is no registration or no account belongs to such a person.
int VerificarContaCtbInscrFederal(const QString &texto, int escrit, TnDMConexao *con = nullptr);
// The account the text names by classification or description (an exact classification first, then the
// descriptions starting with the text, ignoring case). Several: the person chooses from the list (Ndialogs).
// 0 when nothing is found or the choice is cancelled.
int ProcurarConta(int escrit, const QString &texto, TnDMConexao *con = nullptr);
// What a person typed into an account field, as the account's code: the CPF/CNPJ of its person, the code itself
// (a whole number), else a classification or description (ProcurarConta). 0 for an empty text or "0" (the field
// is cleared); a text that finds no account is refused (EnField on CODIGOCONTA, ContaNaoLocalizada).
int ContaDigitada(const QString &texto, int escrit, TnDMConexao *con = nullptr);
} // namespace nFprConta
