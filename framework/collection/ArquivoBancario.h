// The files of bank collection (remittances, returns), made of the fixed-width records of
// framework/files/RegistroFixo.h.
//
// Files are written in Windows-1252 to a temporary file beside the destination and put in its place only
// when complete (Concluir): a run that fails leaves no file, or the previous one untouched. A file whose
// contents belong to a database transaction (the numbers a remittance takes) is written under the temporary
// name of a TnArquivoTransacional and takes its own name only when that transaction commits.
#pragma once

#include "framework/files/RegistroFixo.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Decimal;
class QSaveFile;
class TnDMConexao;

namespace Ncobranca
{
using Narquivofixo::ForcarTamanho;
using Narquivofixo::ForcarTamanhoInt;
using Narquivofixo::TnLinhaArquivo;
using Narquivofixo::TnRegistroFixo;

// The month character of Sicredi's remittance file names: "1" to "9" for January to September, "O", "N" and "D"
// for October, November and December.
QString PegarCodigoMesSicredi(const QDate &data);

class TnFileWriterPadrao
{
  public:
    // `largura` > 0: every line must have exactly that many characters.
    explicit TnFileWriterPadrao(const QString &caminho, int largura = 0);
    ~TnFileWriterPadrao();
    TnFileWriterPadrao(const TnFileWriterPadrao &) = delete;
    TnFileWriterPadrao &operator=(const TnFileWriterPadrao &) = delete;

    static QString MontarLinha(const QStringList &textos, int ultimo);
    // One record, followed by CR LF unless `semQuebra` (some layouts end their last line without it).
    // Throws EnException for a line of another width or a character Windows-1252 has no byte for.
    void GravarLinha(const QString &linha, bool semQuebra = false);
    int QuantidadeLinhas() const { return FLinhas; }
    const QString &Caminho() const { return FCaminho; }
    // Puts the complete file in place of the destination. Without it, nothing of this file remains.
    void Concluir();

  private:
    QString FCaminho;
    int FLargura;
    int FLinhas = 0;
    std::unique_ptr<QSaveFile> FArquivo;
};

// A file bound to the database transaction in progress. The writer writes it (completely) under Temporario(), a
// hidden name in the destination's folder; Vincular hands it to the transaction, which puts it in place of the
// destination when it commits and removes it when it is undone. A failing commit therefore leaves no file whose
// numbers were rolled back, and an existing destination untouched.
class TnArquivoTransacional
{
  public:
    enum class TnEstado {
        Pendente, // not put in place (yet): nothing written, or the transaction still open
        Gravado,  // the destination holds the file
        Desfeito, // the transaction was undone: the temporary file was removed
        Falhou,   // committed, but the file could not take its name (Erro says why; the temporary is kept)
    };

    // Throws EnException when the destination's folder does not exist.
    explicit TnArquivoTransacional(const QString &destino);
    // A temporary file never handed to a transaction is removed.
    ~TnArquivoTransacional();
    TnArquivoTransacional(const TnArquivoTransacional &) = delete;
    TnArquivoTransacional &operator=(const TnArquivoTransacional &) = delete;

    const QString &Destino() const;
    const QString &Temporario() const;
    // Hands the temporary file (when something was written to it) to the transaction in progress on `con`. Without
    // a transaction the file is put in place at once; EnException when it cannot be.
    void Vincular(TnDMConexao &con);
    TnEstado Estado() const;
    QString Erro() const;

  private:
    struct TnDados;
    std::shared_ptr<TnDados> FDados;
    bool FVinculado = false;
};

// Reads a bank file (Windows-1252) into its lines, numbered from 1 (see LerLinhasArquivoFixo).
// A bank file read from disk is refused above this size (a return of 100,000 CNAB 400 lines has 40 MiB).
constexpr qint64 TamanhoMaximoArquivoBancario = 64LL * 1024 * 1024;
QList<TnLinhaArquivo> LerArquivoBancario(const QString &caminho);
QList<TnLinhaArquivo> LerArquivoBancario(const QByteArray &conteudo);

} // namespace Ncobranca
