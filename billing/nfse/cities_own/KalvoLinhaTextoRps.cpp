// The field writers of the fixed-width RPS text files.
#include "billing/nfse/cities_own/KalvoLinhaTextoRps.h"

#include "framework/core/Encoding.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

// Must come before any field writer: Colocar and Concluir throw while FRegistro is empty.
// Emplacing replaces a record still open, so its unread text is lost. Positions count from 1.
void TnLinhaTextoRps::Iniciar(int largura, const QString &nome)
{
    FRegistro.emplace(largura, nome);
    FNome = nome;
    FCauda.clear();
    FProxima = 1;
}

// Describes the field about to be written, so it has to be called before Colocar advances
// FProxima: at position 11 with width 8 it gives 11 to 18.
QString TnLinhaTextoRps::Campo(const char *campo, int largura) const
{
    return L("%1 (posições %2 a %3 do %4)")
        .arg(campo ? L(campo) : L("campo"))
        .arg(FProxima)
        .arg(FProxima + largura - 1)
        .arg(FNome);
}

// The other writers all end here, which keeps FProxima in step with what has been written.
void TnLinhaTextoRps::Colocar(const QString &texto, int largura, const char *campo)
{
    if (!FRegistro)
        throw EnException(L("Registro do arquivo RPS não iniciado."));
    QString t = texto;
    for (int i = 0; i < t.size(); ++i)
        if (!PodeWindows1252(t.mid(i, 1))) {
            // Reported, then replaced one for one, so the text keeps its length and later fields
            // their positions.
            FProblema(L("O campo %1 contém o caractere \"%2\", que o arquivo (Windows-1252) não comporta.")
                          .arg(Campo(campo, largura), t.mid(i, 1)));
            t[i] = u'?';
        }
    // A width of zero or less means free length: the text goes to the tail, which Concluir puts
    // after the fixed part, and FProxima stays put.
    if (largura <= 0) {
        FCauda += t;
        return;
    }
    // In a record of 399, a field of 10 starting at 390 ends exactly at 399 and fits; one of 11
    // throws.
    if (FProxima + largura - 1 > FRegistro->Largura())
        throw EnException(L("O campo %1 passa do fim do registro de %2 posições.")
                              .arg(Campo(campo, largura))
                              .arg(FRegistro->Largura()));
    FRegistro->Fixo(FProxima, FProxima + largura - 1, t);
    FProxima += largura;
}

void TnLinhaTextoRps::Numerico(const QString &texto, int largura, const char *campo)
{
    if (largura <= 0)
        return;
    QString t = texto.trimmed();
    if (t.isEmpty())
        t = L("0");
    // A value too long becomes all zeros, since cut digits would still read as a plausible number.
    if (t.size() > largura) {
        FProblema(L("O valor \"%1\" do campo %2 não cabe em %3 posições.").arg(t, Campo(campo, largura)).arg(largura));
        t = QString(largura, u'0');
    }
    Colocar(Nutil::PreencherEsquerda(t, largura, u'0'), largura, campo);
}

void TnLinhaTextoRps::Inteiro(qint64 valor, int largura, const char *campo)
{
    Numerico(QString::number(valor), largura, campo);
}

void TnLinhaTextoRps::Texto(const QString &texto, int largura, const char *campo)
{
    QString t = texto;
    for (QChar &c : t)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    if (largura <= 0) {
        Colocar(t.trimmed(), 0, campo);
        return;
    }
    // Cut first, then trimmed: blanks at the start count against the width.
    Colocar(Nutil::PreencherDireita(t.left(largura).trimmed(), largura), largura, campo);
}

void TnLinhaTextoRps::TextoADireita(const QString &texto, int largura, const char *campo)
{
    // Line breaks and tabs become blanks because a raw one would split the record's line.
    QString t = texto;
    for (QChar &c : t)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    t = t.trimmed().left(largura);
    Colocar(QString(largura - t.size(), u' ') + t, largura, campo);
}

QString TnLinhaTextoRps::Digitos(const Decimal &valor, int casas)
{
    return Nutil::LimparStrToInteger(Nutil::RoundValor(valor, casas).ToString(casas), L("0"));
}

void TnLinhaTextoRps::Valor(int largura, int casas, const Decimal &valor, const char *campo)
{
    ValorDecimal(QString(), largura, valor, casas, campo);
}

void TnLinhaTextoRps::ValorDecimal(const QString &separador, int largura, const Decimal &valor, int casas,
                                   const char *campo)
{
    // The sign is tested after rounding, so -0.001 with two decimals is written as zero and not
    // reported as negative.
    const Decimal v = Nutil::RoundValor(valor, casas);
    if (v.Sign() < 0) {
        FProblema(L("O valor negativo %1 do campo %2 não pode ser escrito no arquivo.")
                      .arg(v.ToString(casas), Campo(campo, largura)));
        Colocar(QString(largura, u'0'), largura, campo);
        return;
    }
    // With an empty separator the point vanishes: 12.34 in width 8 becomes 00001234. A separator,
    // when given, takes up one position of the width.
    QString t = v.ToString(casas);
    if (casas > 0)
        t.replace(u'.', separador);
    if (t.size() > largura) {
        FProblema(L("O valor %1 do campo %2 não cabe em %3 posições.")
                      .arg(v.ToString(casas), Campo(campo, largura))
                      .arg(largura));
        t = QString(largura, u'0');
    }
    Colocar(Nutil::PreencherEsquerda(t, largura, u'0'), largura, campo);
}

void TnLinhaTextoRps::Data(const QString &mascara, const QDate &data, const char *campo)
{
    // The width comes from formatting a sample date, so the mask must give the same length for
    // every date, as ddMMyyyy does with 8. An invalid date fills that width with zeros.
    const int largura = int(QDate(2000, 1, 1).toString(mascara).size());
    Colocar(data.isValid() ? data.toString(mascara) : QString(largura, u'0'), largura, campo);
}

void TnLinhaTextoRps::DataHora(const QDateTime &dataHora, const char *campo)
{
    Colocar(dataHora.isValid() ? dataHora.toString(L("yyyyMMddhhmmss")) : QString(14, u'0'), 14, campo);
}

QString TnLinhaTextoRps::Concluir()
{
    if (!FRegistro)
        throw EnException(L("Registro do arquivo RPS não iniciado."));
    // The tail follows the full fixed record, whatever order the fields were written in. The reset
    // below then forces a new Iniciar before the next record.
    const QString r = FRegistro->Texto() + FCauda + L("\r\n");
    FRegistro.reset();
    return r;
}
