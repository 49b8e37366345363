// Message texts of the invoice generation.
#pragma once

#include <QDate>
#include <QString>
#include <limits>

// Invoice numbers are stored in a 32-bit integer column (SERVICONOTA.NUMERONS).
constexpr int kMaiorNumeroNota = std::numeric_limits<qint32>::max();

namespace KalvoMensagensGerarNota
{
QString Data(const QDate &d); // dd/MM/yyyy, empty for no date
QString KalvoSGerNotaSeqNumInicial(int digitado, int proximo);
QString KalvoSPeriodoSelecionado(const QDate &inicio, const QDate &fim);
QString KalvoSGIVDataIniMaior();
QString KalvoSGerNotaHonBalanco();
QString KalvoSGerNotaServHonBalanco();
QString KalvoSServicoNotaDataMaior();
QString KalvoSPeriodoFatUsuNaoEspecificado();
QString nCtbSDataLctoForaDoLimiteUsu(const QDate &inicio, const QDate &fim);
QString ObservacaoCaixaInvalida();
QString NotasGeradas(int n);
QString Concluido();
// The input the run refuses before reading anything else.
QString NumeroInicialInvalido(const QString &texto);
QString NumerosEsgotados(const QString &serie);
QString EscritorioNaoCadastrado(const QString &codigo);
QString EscritorioSemConfiguracao(int codigo);
} // namespace KalvoMensagensGerarNota
