// Texts of the collection machinery that the remittance and return processes and the bank layouts share.
#pragma once

#include <QString>

namespace Zrconsts
{
inline const QString KalvoSCaixaContaBanco = QStringLiteral("A conta caixa informada não possui banco configurado.");
inline const QString KalvoSCaixaContaLayout =
    QStringLiteral("O leiaute escolhido não está disponível para o banco da conta caixa informada.");
inline const QString KalvoSRemessaConvenio = QStringLiteral("A conta caixa informada não possui o número do convênio.");
inline const QString KalvoSRemessaConvenioRemessa =
    QStringLiteral("A conta caixa informada não possui o número do convênio de remessa.");
inline const QString KalvoSGerarRemessaNossoNumero =
    QStringLiteral("A conta %1 não possui nosso número e não foi incluída no arquivo.");
inline const QString KalvoSRemessaImpRelatorio = QStringLiteral("Deseja imprimir o relatório da remessa?");
inline const QString KalvoSRemessaBoletoEmitido =
    QStringLiteral("Esta conta já possui nosso número. Deseja gerar um novo nosso número?");
inline const QString KalvoSRemessaBoletoNaoEmitido =
    QStringLiteral("As contas abaixo não possuem nosso número (boleto não emitido) e não foram incluídas no arquivo:");
inline const QString KalvoSBoletoGraficoConvenioBB =
    QStringLiteral("O convênio da conta caixa do Banco do Brasil deve ter 6 ou 7 dígitos; confira os boletos gerados.");
inline const QString KalvoSBoletoGraficoConvenio =
    QStringLiteral("A conta caixa informada não possui o número do convênio.");
inline const QString KalvoSBoletoGraficoCarteiraCEF =
    QStringLiteral("A carteira da Caixa deve ser 11, 12 ou 14; confira a carteira informada.");
inline const QString KalvoSBoletoGraficoCaixaConta =
    QStringLiteral("A conta caixa informada não tem os dados bancários completos para o boleto ");
} // namespace Zrconsts
