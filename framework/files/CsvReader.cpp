// Row reader of delimited text tables.
#include "framework/files/CsvReader.h"

#include "framework/core/Encoding.h"
#include "framework/core/Exceptions.h"

#include <QStringDecoder>

// Strict UTF-8 is tried on the whole content first. Plain ASCII passes that test and reads the
// same either way, so only bytes that break UTF-8 reach the Windows-1252 branch.
QString nDecodificarArquivoTexto(const QByteArray &bytes)
{
    QByteArrayView dados(bytes);
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados = dados.sliced(3);
    // Stateless makes a sequence cut off at the end of the bytes count as an error, instead of
    // being held back for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(dados);
    if (!utf8.hasError())
        return texto;
    return DeWindows1252(dados.toByteArray());
}

TnCsvReader::TnCsvReader(QString texto, QChar separador, QChar aspas)
    : FTexto(std::move(texto)), FSep(separador), FAspas(aspas)
{
}

int TnCsvReader::TotalLinhas() const
{
    if (FTexto.isEmpty())
        return 0;
    return int(FTexto.count(QLatin1Char('\n'))) + (FTexto.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

bool TnCsvReader::LerLinha(QStringList &campos)
{
    campos.clear();
    if (Fim())
        return false;
    // Kept before any field is read, because line breaks inside quotes move FLinha on while the
    // row is still the same.
    FLinhaRegistro = FLinha;
    const qsizetype n = FTexto.size();
    QString campo;
    for (;;) {
        campo.clear();
        // A quote opens a quoted field only as its first character; further in, as in a"b, it is
        // ordinary text.
        if (FPos < n && FTexto[FPos] == FAspas) {
            ++FPos;
            for (;;) {
                if (FPos >= n)
                    throw EnException(
                        QStringLiteral("Linha %1: um campo entre aspas não foi fechado.").arg(FLinhaRegistro));
                const QChar c = FTexto[FPos++];
                if (c == FAspas) {
                    if (FPos < n && FTexto[FPos] == FAspas) {
                        campo.append(c);
                        ++FPos;
                        continue;
                    }
                    break;
                }
                // Keeps the line numbers of later rows and messages in step with the file. A CR
                // before this LF simply stays in the field.
                if (c == QLatin1Char('\n'))
                    ++FLinha;
                campo.append(c);
            }
            if (FPos < n && FTexto[FPos] != FSep && FTexto[FPos] != QLatin1Char('\r') &&
                FTexto[FPos] != QLatin1Char('\n'))
                throw EnException(
                    QStringLiteral("Linha %1: texto depois das aspas de fechamento de um campo.").arg(FLinha));
        } else {
            const qsizetype inicio = FPos;
            while (FPos < n && FTexto[FPos] != FSep && FTexto[FPos] != QLatin1Char('\r') &&
                   FTexto[FPos] != QLatin1Char('\n'))
                ++FPos;
            campo = FTexto.mid(inicio, FPos - inicio);
        }
        campos.append(campo);
        // The text ended without a line break. After a final separator the loop comes round once
        // more, so "a;" gives "a" and an empty field.
        if (FPos >= n)
            return true;
        const QChar c = FTexto[FPos];
        if (c == FSep) {
            ++FPos;
            continue;
        }
        // End of the row: CR LF, LF, or a CR alone.
        ++FPos;
        if (c == QLatin1Char('\r') && FPos < n && FTexto[FPos] == QLatin1Char('\n'))
            ++FPos;
        ++FLinha;
        return true;
    }
}
