// Delimited text tables (";"-separated, optional double quotes): the text of a file decoded, then read row by row.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// The text of a text file: UTF-8 (a leading byte-order mark is dropped) when the bytes are valid UTF-8, else
// Windows-1252, the encoding of files saved by Brazilian spreadsheet programs.
QString nDecodificarArquivoTexto(const QByteArray &bytes);

// Reads rows from a text. A field may be enclosed in the quote character; inside it the separator and line breaks are
// text and a doubled quote is one quote. Rows end with CR LF or LF; a last row without a line break counts.
class TnCsvReader
{
  public:
    explicit TnCsvReader(QString texto, QChar separador = QLatin1Char(';'), QChar aspas = QLatin1Char('"'));

    // The next row's fields; false when no row is left. Throws EnException naming the line for a quoted field that
    // is never closed or a quote followed by other text.
    bool LerLinha(QStringList &campos);
    // The line (1-based) the last row read started on.
    int Linha() const { return FLinhaRegistro; }
    // Lines of the text (a progress total).
    int TotalLinhas() const;
    bool Fim() const { return FPos >= FTexto.size(); }

  private:
    QString FTexto;
    QChar FSep;
    QChar FAspas;
    qsizetype FPos = 0;
    int FLinha = 1;
    int FLinhaRegistro = 0;
};
