// Fixed-width records and the files of bank collection (remittances, returns).
//
// A record is built field by field at the positions of the bank's layout (1-based, both ends included, as
// the manuals print them). A value never shifts the record: text is cut or filled with blanks, and a number
// that does not fit its field is refused with the field's name. A record with a position left unfilled is
// refused too, so a layout table transcribed with a gap fails at once instead of writing a short line.
//
// Files are written in Windows-1252 to a temporary file beside the destination and put in its place only
// when complete (Concluir): a run that fails leaves no file, or the previous one untouched. A file whose
// contents belong to a database transaction (the numbers a remittance takes) is written under the temporary
// name of a TnArquivoTransacional and takes its own name only when that transaction commits.
#pragma once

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

// Exactly n characters: cut, or blanks on the right.
QString ForcarTamanho(const QString &texto, int n);
// n digits, "0" on the left. Throws EnException when the digits of `texto` (leading zeros aside) need
// more than n positions, or when `texto` holds anything but digits and blanks around them.
QString ForcarTamanhoInt(const QString &texto, int n);

// The month character of Sicredi's remittance file names: "1" to "9" for January to September, "O", "N" and "D"
// for October, November and December.
QString PegarCodigoMesSicredi(const QDate &data);

class TnRegistroFixo
{
  public:
    // `nome` says which record it is in messages ("header do arquivo", "segmento P").
    explicit TnRegistroFixo(int largura, QString nome = QString());

    // Text, left-aligned, cut to the field and filled with blanks.
    TnRegistroFixo &Alfa(int inicio, int fim, const QString &valor, const QString &campo);
    // Digits, right-aligned, filled with zeros; more digits than the field holds is an error.
    TnRegistroFixo &Numero(int inicio, int fim, const QString &digitos, const QString &campo);
    TnRegistroFixo &Numero(int inicio, int fim, qint64 valor, const QString &campo);
    // An amount with `casas` implied decimals (cents by default), rounded half away from zero; negative
    // amounts are refused.
    TnRegistroFixo &Valor(int inicio, int fim, const Decimal &valor, const QString &campo, int casas = 2);
    // A date in `formato` ("ddMMyy", "ddMMyyyy"); no date writes zeros.
    TnRegistroFixo &Data(int inicio, int fim, const QDate &data, const QString &formato, const QString &campo);
    // Blanks or any constant text that has exactly the field's width.
    TnRegistroFixo &Fixo(int inicio, int fim, const QString &texto);
    TnRegistroFixo &Brancos(int inicio, int fim);
    TnRegistroFixo &Zeros(int inicio, int fim);

    int Largura() const { return int(FTexto.size()); }
    // The record. Throws EnException naming the first position nothing was written to.
    QString Texto() const;

  private:
    void Colocar(int inicio, int fim, const QString &valor, const QString &campo);
    QString FNome;
    QString FTexto;
    QList<bool> FPreenchido;
};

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

// Reads a bank file (Windows-1252) into its lines, numbered from 1. The line end (CR LF, LF or CR) is found
// from the first line, as banks send either; a last line without its end is kept; a trailing end-of-file
// mark (0x1A) is dropped. Widths are left to the layout, which lists each line of the wrong width. Throws
// EnException for an empty file or one that cannot be read.
struct TnLinhaArquivo {
    int Numero = 0; // 1-based
    QString Texto;
};
// A bank file read from disk is refused above this size (a return of 100,000 CNAB 400 lines has 40 MiB).
constexpr qint64 TamanhoMaximoArquivoBancario = 64LL * 1024 * 1024;
QList<TnLinhaArquivo> LerArquivoBancario(const QString &caminho);
QList<TnLinhaArquivo> LerArquivoBancario(const QByteArray &conteudo);

} // namespace Ncobranca
