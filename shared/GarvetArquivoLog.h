// The text file where the finance conversion and its dialogs log what they renumbered or defaulted.
#pragma once

#include <QString>
#include <functional>

namespace Garvet
{

// The file: setting "financeiro/arquivointegracao", else "IntegracaoFinFpr.txt" in the data folder.
QString ArquivoIntegracaoFinFpr();
// The whole file (empty when it does not exist yet).
QString LerArquivo(const QString &arquivo);
// Replaces the file with `texto` (written to a temporary file, then renamed). Throws EnException on failure.
void GravarArquivo(const QString &arquivo, const QString &texto);
// `texto` with `linha` appended on a line of its own.
QString AcrescentarLinha(const QString &texto, const QString &linha);
// Opens the file for the person (the program installs how); does nothing without a handler.
void AbrirArquivo(const QString &arquivo);
std::function<void(const QString &)> &FAbrirArquivo();

} // namespace Garvet
