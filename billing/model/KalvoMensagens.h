// Message texts of the billing module that several of its units raise.
#pragma once

#include <QDate>
#include <QString>

namespace KalvoMensagens
{

inline QString nCtbSPeriodoSelecaoInvalido()
{
    return QStringLiteral("Período inválido: a data inicial não pode ser maior que a data final.");
}
inline QString nCtbSPeriodoCtbInicialInvalido()
{
    return QStringLiteral("Data inicial do período inválida.");
}
inline QString nCtbSPeriodoCtbFinalInvalido()
{
    return QStringLiteral("Data final do período inválida.");
}
inline QString nCtbSPeriodoCtbFinalMenor()
{
    return QStringLiteral("A data final do período não pode ser menor que a data inicial.");
}
inline QString KalvoSPeriodoFatUsuNaoEspecificado()
{
    return QStringLiteral("O período de lançamentos do faturamento para usuários não está completo para este "
                          "escritório (falta a data final). Procure o administrador.");
}
inline QString KalvoSPeriodoLimitePeriodoUsuario(const QDate &inicial, const QDate &final_)
{
    return QStringLiteral("O período deve estar entre %1 e %2, os limites de lançamentos do faturamento para "
                          "usuários deste escritório.")
        .arg(inicial.toString(QStringLiteral("dd/MM/yyyy")), final_.toString(QStringLiteral("dd/MM/yyyy")));
}
inline QString KalvoSServicoContratoDiaVcto()
{
    return QStringLiteral("Número de dias de vencimento inválido! Informe de 1 a 31, 98 (último dia do mês) ou 99 "
                          "(último dia do mês seguinte); 0 só é aceito quando o vencimento não é em dia fixo.");
}

} // namespace KalvoMensagens
