// Fixed-width records and the reading of fixed-width text files.
#include "framework/files/RegistroFixo.h"

#include "framework/core/Decimal.h"
#include "framework/core/Encoding.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"

#include <QFile>

namespace Narquivofixo
{

QString ForcarTamanho(const QString &texto, int n)
{
    return Nutil::PreencherDireita(texto, n);
}

// Blank text passes the digit check and goes to the padding as an empty string, so it is not an
// error here.
QString ForcarTamanhoInt(const QString &texto, int n)
{
    const QString t = texto.trimmed();
    // The range test takes ASCII digits only: a sign, a decimal point or a blank between digits is
    // refused.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            throw EnException(QStringLiteral("\"%1\" não é um número.").arg(texto));
    qsizetype inicio = 0;
    // Stops before the last digit so that "000" keeps one "0". Leading zeros do not count against
    // the width: "00123" fits 3 positions as "123".
    while (inicio < t.size() - 1 && t.at(inicio) == u'0')
        ++inicio;
    const QString significativo = t.mid(inicio);
    if (significativo.size() > n)
        throw EnException(QStringLiteral("O número %1 não cabe em %2 posições.").arg(significativo).arg(n));
    return Nutil::PreencherEsquerda(significativo, n, u'0');
}

// ---------------------------------------------------------------- record

TnRegistroFixo::TnRegistroFixo(int largura, QString nome)
    : FNome(std::move(nome)), FTexto(largura, u' '), FPreenchido(largura, false)
{
}

// Every field method ends here, so this is the one place that checks range, width and overlap
// before FTexto changes. Positions are 1-based with both ends included: 3-5 is a width of 3 and
// touches indexes 2 to 4.
void TnRegistroFixo::Colocar(int inicio, int fim, const QString &valor, const QString &campo)
{
    if (inicio < 1 || fim < inicio || fim > Largura())
        throw EnException(QStringLiteral("%1: posições %2-%3 do campo %4 fora do registro de %5 posições.")
                              .arg(FNome)
                              .arg(inicio)
                              .arg(fim)
                              .arg(campo)
                              .arg(Largura()));
    const int largura = fim - inicio + 1;
    // Nothing is padded or cut at this point. Alfa and Numero bring values already sized; for Data
    // and Fixo this is the check that the text matches the layout.
    if (valor.size() != largura)
        throw EnException(QStringLiteral("%1: o campo %2 (posições %3-%4) deve ter %5 posições.")
                              .arg(FNome, campo)
                              .arg(inicio)
                              .arg(fim)
                              .arg(largura));
    // Each position may be filled once, so two fields of a layout that overlap are caught at the
    // first position they share.
    for (int i = inicio - 1; i < fim; ++i) {
        if (FPreenchido[i])
            throw EnException(
                QStringLiteral("%1: o campo %2 ocupa a posição %3, já preenchida.").arg(FNome, campo).arg(i + 1));
        FPreenchido[i] = true;
    }
    // The replaced and the new text have the same length, so Largura(), which is read from FTexto,
    // stays constant.
    FTexto.replace(inicio - 1, largura, valor);
}

TnRegistroFixo &TnRegistroFixo::Alfa(int inicio, int fim, const QString &valor, const QString &campo)
{
    // Line breaks and tabs inside a name would break the record apart.
    QString limpo = valor;
    // One character is swapped for one blank, so a CR LF inside a name becomes two blanks.
    for (QChar &c : limpo)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    Colocar(inicio, fim, ForcarTamanho(limpo, fim - inicio + 1), campo);
    return *this;
}

TnRegistroFixo &TnRegistroFixo::Numero(int inicio, int fim, const QString &digitos, const QString &campo)
{
    QString v;
    // ForcarTamanhoInt knows only the text and the width; the message is thrown again with the
    // record, the field and its positions.
    try {
        v = ForcarTamanhoInt(digitos, fim - inicio + 1);
    } catch (const EnException &e) {
        throw EnException(QStringLiteral("%1: campo %2 (posições %3-%4): %5")
                              .arg(FNome, campo)
                              .arg(inicio)
                              .arg(fim)
                              .arg(e.Message()));
    }
    Colocar(inicio, fim, v, campo);
    return *this;
}

TnRegistroFixo &TnRegistroFixo::Numero(int inicio, int fim, qint64 valor, const QString &campo)
{
    // The minus sign would be refused further down as not being a digit; testing here lets the
    // message say that the value is negative.
    if (valor < 0)
        throw EnException(QStringLiteral("%1: campo %2 (posições %3-%4): valor negativo %5.")
                              .arg(FNome, campo)
                              .arg(inicio)
                              .arg(fim)
                              .arg(valor));
    return Numero(inicio, fim, QString::number(valor), campo);
}

// The decimal point is implied by the layout: 12.34 with 2 places is multiplied by 100 and written
// as 1234, which an 8-position field holds as 00001234.
TnRegistroFixo &TnRegistroFixo::Valor(int inicio, int fim, const Decimal &valor, const QString &campo, int casas)
{
    Decimal fator(1);
    for (int i = 0; i < casas; ++i)
        fator *= Decimal(10);
    // The sign is tested after rounding, so -0.004 with 2 places becomes 0 and is accepted, while
    // -0.01 becomes -1 and is refused.
    const Decimal inteiro = Nutil::RoundValor(valor * fator, 0);
    if (inteiro.Sign() < 0)
        throw EnException(QStringLiteral("%1: campo %2 (posições %3-%4): valor negativo %5.")
                              .arg(FNome, campo)
                              .arg(inicio)
                              .arg(fim)
                              .arg(valor.ToString()));
    return Numero(inicio, fim, inteiro.ToString(0), campo);
}

TnRegistroFixo &TnRegistroFixo::Data(int inicio, int fim, const QDate &data, const QString &formato,
                                     const QString &campo)
{
    // The zeros take their width from the field, but a real date takes it from `formato`:
    // "ddMMyyyy" needs exactly 8 positions, or Colocar throws.
    const QString texto = data.isValid() ? data.toString(formato) : QString(fim - inicio + 1, u'0');
    Colocar(inicio, fim, texto, campo);
    return *this;
}

TnRegistroFixo &TnRegistroFixo::Fixo(int inicio, int fim, const QString &texto)
{
    // Constants have no field name, so the text itself, in quotes, stands for it in messages.
    Colocar(inicio, fim, texto, QStringLiteral("\"%1\"").arg(texto));
    return *this;
}

TnRegistroFixo &TnRegistroFixo::Brancos(int inicio, int fim)
{
    // The record starts out as blanks, yet blank fields must still be written: this marks their
    // positions as filled, which Texto() requires.
    Colocar(inicio, fim, QString(fim - inicio + 1, u' '), QStringLiteral("brancos"));
    return *this;
}

TnRegistroFixo &TnRegistroFixo::Zeros(int inicio, int fim)
{
    Colocar(inicio, fim, QString(fim - inicio + 1, u'0'), QStringLiteral("zeros"));
    return *this;
}

QString TnRegistroFixo::Texto() const
{
    for (int i = 0; i < FPreenchido.size(); ++i)
        if (!FPreenchido[i])
            throw EnException(QStringLiteral("%1: a posição %2 não foi preenchida.").arg(FNome).arg(i + 1));
    return FTexto;
}

// The line end is chosen once, from the first break found, and then used for the whole content.
QList<TnLinhaArquivo> LerLinhasArquivoFixo(const QByteArray &conteudoOriginal)
{
    qsizetype tamanho = conteudoOriginal.size();
    while (tamanho > 0 && conteudoOriginal.at(tamanho - 1) == '\x1A')
        --tamanho;
    const QByteArrayView conteudo(conteudoOriginal.constData(), tamanho);
    // Content of nothing but blanks and line breaks counts as empty too.
    if (conteudo.trimmed().isEmpty())
        throw EnException(QStringLiteral("Arquivo vazio."));
    char fim = '\n';
    bool crlf = false;
    const qsizetype primeiro = conteudo.indexOf('\n');
    const qsizetype cr = conteudo.indexOf('\r');
    // A CR that comes first means CR LF when an LF follows it directly, otherwise CR alone. If an
    // LF comes first, lines are split at LF and a CR found later stays in the text.
    if (cr >= 0 && (primeiro < 0 || cr < primeiro)) {
        crlf = cr + 1 < conteudo.size() && conteudo.at(cr + 1) == '\n';
        fim = crlf ? '\n' : '\r';
    }
    // Line by line, without a second copy of the whole file.
    QList<TnLinhaArquivo> linhas;
    int numero = 0;
    qsizetype inicio = 0;
    // The bound is inclusive so that content ending in a line end gives one last empty piece:
    // "AB\nCD\n" yields "AB", "CD" and "". Only that one piece is removed below, so a blank line
    // before it is kept and numbered.
    while (inicio <= conteudo.size()) {
        qsizetype fimLinha = conteudo.indexOf(fim, inicio);
        if (fimLinha < 0)
            fimLinha = conteudo.size();
        QByteArrayView linha = conteudo.sliced(inicio, fimLinha - inicio);
        if (crlf && linha.endsWith('\r'))
            linha.chop(1);
        ++numero;
        // Windows-1252 uses one byte per character, so splitting the raw bytes before decoding
        // cannot cut a character in two.
        linhas.append({numero, DeWindows1252(linha.toByteArray())});
        inicio = fimLinha + 1;
    }
    // The end of the last line leaves an empty piece behind.
    if (!linhas.isEmpty() && linhas.last().Texto.isEmpty())
        linhas.removeLast();
    return linhas;
}

QList<TnLinhaArquivo> LerLinhasArquivoFixo(const QString &caminho, qint64 tamanhoMaximo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, f.errorString()));
    // Checked between opening and readAll, so a file that is too large is never loaded into
    // memory.
    ChecarTamanhoArquivo(caminho, f.size(), tamanhoMaximo);
    return LerLinhasArquivoFixo(f.readAll());
}

// A file of exactly the limit passes, and a limit of 0 or less turns the check off. The size is
// shown with one decimal: 5767168 bytes reads as 5.5 MiB.
void ChecarTamanhoArquivo(const QString &caminho, qint64 tamanho, qint64 tamanhoMaximo)
{
    if (tamanhoMaximo > 0 && tamanho > tamanhoMaximo)
        throw EnException(QStringLiteral("O arquivo %1 tem %2 MiB; um arquivo deste tipo tem no máximo %3 "
                                         "MiB. Verifique se é o arquivo esperado.")
                              .arg(caminho)
                              .arg(double(tamanho) / (1024.0 * 1024.0), 0, 'f', 1)
                              .arg(tamanhoMaximo / (1024 * 1024)));
}

} // namespace Narquivofixo
