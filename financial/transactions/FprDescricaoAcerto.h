// The names of a transaction's kinds as the lists show them.
#pragma once

#include "framework/core/Literal.h"

#include <QString>

namespace nFprDescricaoAcerto
{
// TIPOACERTO 0-8: "Nenhum", "Transação", "Negociação" ... "Integração Incorporação"; another number as itself.
inline QString TipoAcerto(int tipo)
{
    static const char *const nomes[] = {"Nenhum",
                                        "Transação",
                                        "Negociação",
                                        "Desconto Bancário",
                                        "Conciliação Bancária",
                                        "Integração Locação",
                                        "Integração Venda",
                                        "Integração Faturamento",
                                        "Integração Incorporação"};
    return tipo >= 0 && tipo <= 8 ? L(nomes[tipo]) : QString::number(tipo);
}
} // namespace nFprDescricaoAcerto
