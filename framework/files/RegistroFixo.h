// Fixed-width records and the reading of fixed-width text files (bank remittances and returns, municipal RPS
// files and their returns).
//
// A record is built field by field at the positions of its layout (1-based, both ends included, as the manuals
// print them). A value never shifts the record: text is cut or filled with blanks, and a number that does not fit
// its field is refused with the field's name. A record with a position left unfilled is refused too, so a layout
// table transcribed with a gap fails at once instead of writing a short line.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class Decimal;

namespace Narquivofixo
{

// Exactly n characters: cut, or blanks on the right.
QString ForcarTamanho(const QString &texto, int n);
// n digits, "0" on the left. Throws EnException when the digits of `texto` (leading zeros aside) need
// more than n positions, or when `texto` holds anything but digits and blanks around them.
QString ForcarTamanhoInt(const QString &texto, int n);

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

// Reads a fixed-width text file (Windows-1252) into its lines, numbered from 1. The line end (CR LF, LF or CR) is found
// from the first line, as senders use either; a last line without its end is kept; a trailing end-of-file
// mark (0x1A) is dropped. Widths are left to the layout, which lists each line of the wrong width. Throws
// EnException for an empty file or one that cannot be read.
struct TnLinhaArquivo {
    int Numero = 0; // 1-based
    QString Texto;
};
// A file larger than tamanhoMaximo bytes (when above 0) is refused before it is read.
QList<TnLinhaArquivo> LerLinhasArquivoFixo(const QString &caminho, qint64 tamanhoMaximo = 0);
// Throws the refusal of a file of `tamanho` bytes above tamanhoMaximo (when above 0), in words.
void ChecarTamanhoArquivo(const QString &caminho, qint64 tamanho, qint64 tamanhoMaximo);
QList<TnLinhaArquivo> LerLinhasArquivoFixo(const QByteArray &conteudo);

} // namespace Narquivofixo
