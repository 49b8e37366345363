// Message texts of the invoice generation.
#pragma once

#include <QDate>
#include <QString>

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
} // namespace KalvoMensagensGerarNota
