// Test-main services.
#pragma once

#include <QString>

// The next Qt warning containing `fragment` is expected and does not fail the test.
void ExpectQtWarning(const QString &fragment);

// Points KALVO_DATA_DIR back at this run's own data folder, after a test pointed it at one of its own.
void RestaurarPastaDadosDaExecucao();
