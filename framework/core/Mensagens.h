// Texts of the framework's messages that modules raise: each name is defined here once.
#pragma once

#include <QDate>
#include <QString>

namespace nMensagens
{
// A date as dd/MM/yyyy; empty for no date.
QString Data(const QDate &d);

// Periods of selection and of entries.
QString nCtbSPeriodoSelecaoInvalido();
QString nCtbSPeriodoCtbInicialInvalido();
QString nCtbSPeriodoCtbFinalInvalido();
QString nCtbSPeriodoCtbFinalMenor();
QString KalvoSGIVDataIniMaior();
QString KalvoSPeriodoSelecionado(const QDate &inicial, const QDate &final_);
// The office's entry limits for users of billing.
QString KalvoSPeriodoFatUsuNaoEspecificado();
QString KalvoSPeriodoLimitePeriodoUsuario(const QDate &inicial, const QDate &final_);
QString nCtbSDataLctoForaDoLimiteUsu(const QDate &inicio, const QDate &fim);
// Invoices.
QString KalvoSGerNotaSeqNumInicial(int digitado, int proximo);
QString KalvoSGerNotaNumeroUsado(int digitado, int proximo, const QString &serie);
QString KalvoSGerNotaHonBalanco();
QString KalvoSServicoNotaDataMaior();
// Offices.
QString nEscritorioNaoCadastrado(const QString &codigo);
// Accounting.
QString nCtbSTipoContaInvalida();
// NFS-e set-up: where a clerk fixes it.
QString KalvoSMenuCfgEscritorio();
QString KalvoSOndeConfigurarSistemaNfse();
QString KalvoSEscritorioSemCfgNfse(int codigoEscrit);
} // namespace nMensagens
