// State registration (inscrição estadual): masks, forms and the check digits of each state.
#pragma once

#include <QString>

class TnDMConexao;

// The state-registration rules the client entity applies, kept apart so that they can be checked alone.
namespace nInscrEstadual
{
// The state of the person's default address; empty when none.
QString SiglaEstadoCliente(int codigoPessoaFin, TnDMConexao *con = nullptr);
// The state's registration mask ('9', '0' or '#' a digit, anything else a literal); empty when none.
QString MascaraInscrEstadual(const QString &siglaEstado, TnDMConexao *con = nullptr);
// The text laid over the mask (digits only are taken); without a mask, the text as typed.
QString FormatarConteudoMascara(const QString &texto, const QString &mascara, int tamanho);
// Empty and "ISENTO" pass; otherwise only digits and the usual separators, with
// a mask exactly as many digits as the mask holds, and the state's check digits
// (DigitosValidos).
bool Valida(const QString &texto, const QString &mascara, const QString &siglaEstado = QString());
// The check digits of a registration (digits only) by the state's published rule, for every state;
// without a state only the length is checked. São Paulo's rural-producer numbers ("P" and twelve
// digits) are taken by Valida.
bool DigitosValidos(const QString &digitos, const QString &siglaEstado);
} // namespace nInscrEstadual
