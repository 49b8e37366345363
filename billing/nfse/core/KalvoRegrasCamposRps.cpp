// RPS field rules without database access.
#include "billing/nfse/core/KalvoRegrasCamposRps.h"

#include "billing/nfse/core/KalvoNfseClasses.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

namespace nRegrasRps
{
// Turns raw RPS values into formatted codes, amounts, contact data and file names, and shares
// deductions among items. The functions keep no state between calls, so their order is free;
// RatearDeducoes alone writes into its argument. Joined texts are cleaned by TrimCaractere, amount
// texts share IntFormatFloat, and both file name builders use ArrumarBarraPathArquivo and Carimbo
// with a time the caller supplies.
QString PrefixoProblema(const QString &serie, int numero)
{
    return L("RPS \"%1 %2\": ").arg(serie).arg(numero);
}

QString FormatarCodigoMunicipal(const QString &codigo, bool formatar)
{
    // A code that already has its point passes unchanged, so formatting twice is harmless;
    // otherwise the length alone picks the split.
    if (!formatar || codigo.contains(u'.'))
        return codigo;
    switch (codigo.size()) {
    case 2:
        return codigo.left(1) + L(".0") + codigo.mid(1);
    case 3:
        return codigo.left(1) + L(".") + codigo.mid(1);
    case 4:
        return codigo.left(2) + L(".") + codigo.mid(2);
    default:
        return codigo;
    }
}

QString ExtraiCodigoTOM(const QString &codigoFederal)
{
    // Trimming before the cut keeps leading blanks out of the four places: " 12345" gives "1234",
    // "12" gives "0012".
    return Nutil::PreencherEsquerda(codigoFederal.trimmed().left(4), 4, u'0');
}

QString PegarTipoLogradouro(const QString &logradouro)
{
    const QString t = logradouro.toUpper();
    struct Par {
        const char *achado, *tipo;
    };
    // The first match wins, so order matters: TRAVESSA and TRAV contain "AV" and must precede it,
    // and VIADUTO must precede VIA. Entries are upper case to match the raised text.
    static const Par pares[] = {
        {"TRAVESSA", "TRAVESSA"}, {"TRAV", "TRAVESSA"},         {"AVENIDA", "AVENIDA"}, {"AV", "AVENIDA"},
        {"RUA", "RUA"},           {"RODOVIA", "RODOVIA"},       {"RUELA", "RUELA"},     {"RIO", "RIO"},
        {"SÍTIO", "SÍTIO"},       {"SUP QUADRA", "SUP QUADRA"}, {"VALE", "VALE"},       {"VIADUTO", "VIADUTO"},
        {"VIA", "VIA"},           {"VIELA", "VIELA"},           {"VILA", "VILA"},       {"VARGEM", "VARGEM"},
    };
    for (const Par &p : pares)
        if (t.contains(L(p.achado)))
            return L(p.tipo);
    return L("RUA");
}

QString VerificarGerarValor(const QString &descricao, const Decimal &valor)
{
    return valor > Decimal() ? descricao + L(": R$ ") + IntFormatFloat(valor, 2) + L("\r\n") : QString();
}

TnTelefoneRps SepararTelefone(const QString &texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    // At most one prefix is dropped, and the length decides whether it is one: an 11-digit number
    // starting with 55 keeps it as its area code, while with 12 or 13 digits 55 is the country
    // code.
    if ((d.size() == 11 || d.size() == 12) && d.startsWith(u'0'))
        d.remove(0, 1);
    else if ((d.size() == 12 || d.size() == 13) && d.startsWith(L("55")))
        d.remove(0, 2); // Brazil's country code
    if (d.size() == 10 || d.size() == 11)
        return {d.left(2), d.mid(2)};
    return {QString(), d};
}

QString EmailUnico(const QString &emails)
{
    QString e = emails;
    const int i = e.indexOf(u';');
    if (i >= 0)
        e = e.left(i);
    return e.left(80);
}

void RatearDeducoes(const Decimal &deducoes, QList<TnItemRateio> &itens)
{
    if (itens.isEmpty())
        return;
    Decimal soma;
    for (const TnItemRateio &i : itens)
        soma += i.ValorTotal;
    Decimal distribuido;
    for (TnItemRateio &i : itens) {
        // The zero test avoids dividing by a zero sum; every share is then zero and the last item
        // receives the whole amount below.
        i.DescontoIncondicionado = soma.IsZero() ? Decimal() : (deducoes * i.ValorTotal).Div(soma, 2);
        distribuido += i.DescontoIncondicionado;
        // Two units at 50.00 with a share of 10.00 give (100 - 10) / 2 = 45.
        i.ValorUnitarioDescontado =
            i.Quantidade.IsZero() ? i.ValorUnitario
                                  : (i.ValorUnitario * i.Quantidade - i.DescontoIncondicionado).Div(i.Quantidade, 10);
    }
    TnItemRateio &ultimo = itens.last();
    // Rounded shares may miss the total by some cents: 10.00 over three equal items gives 3.33
    // each, 9.99 in all, so the last becomes 3.34.
    ultimo.DescontoIncondicionado = Nutil::RoundValor(ultimo.DescontoIncondicionado + deducoes - distribuido, 2);
}

QString IntFormatFloat(const Decimal &valor, int casas)
{
    return TnNfseUtils::IntFormatFloat(valor, casas);
}

QString IntFormatFloatForcarZerado(const Decimal &valor)
{
    return valor.IsZero() ? L("{sub}") : IntFormatFloat(valor, 2);
}

QString ForcarTag(const QString &valor)
{
    // An empty value still yields the pair of markers.
    return L("{exc}") + valor + L("{/exc}");
}

QString TrimCaractere(const QString &texto, const QString &caractere)
{
    if (texto.trimmed().isEmpty() || caractere.trimmed().isEmpty())
        return texto.trimmed();
    QString s = texto;
    const int n = caractere.size();
    // A text of one character is left alone even if it equals the separator: ";" stays ";", while
    // ";a;;" becomes "a".
    if (s.size() > 1)
        while (!s.isEmpty() && s.startsWith(caractere))
            s.remove(0, n);
    while (s.size() >= 2 && s.endsWith(caractere))
        s.chop(n);
    return s;
}

QString IntercalarStringsComSeparador(const QStringList &textos, const QString &separador)
{
    if (textos.isEmpty())
        return QString();
    QString r = TrimCaractere(textos.first(), separador);
    // Blank elements add no separator: "a;", "" and ";b" joined by ";" give "a;b".
    for (int i = 1; i < textos.size(); ++i)
        if (!textos[i].trimmed().isEmpty())
            r += separador + TrimCaractere(textos[i], separador);
    return r;
}

bool EhZeros(const QString &texto)
{
    bool ok = false;
    const qlonglong v = texto.trimmed().toLongLong(&ok);
    // "000" is true; empty text or "0.0" does not parse as an integer and is false.
    return ok && v == 0;
}

namespace
{
QString Carimbo(const QDateTime &quando)
{
    // Fixed width, year first, so names with the same prefix sort by time within a century.
    return quando.toString(L("yyMMddHHmmsszzz"));
}
} // namespace

QString ArrumarBarraPathArquivo(const QString &pasta)
{
    return pasta.endsWith(u'/') ? pasta : pasta + u'/';
}

QString NomeArquivoTemporal(const QString &pasta, const QString &prefixo, const QString &extensao,
                            const QDateTime &quando)
{
    return ArrumarBarraPathArquivo(pasta) + prefixo + u'_' + Carimbo(quando) + u'.' + extensao;
}

QString NomeArquivoXML(const QString &pasta, const QString &fragmento, const QString &lote, bool concatenarLote,
                       const QDateTime &quando)
{
    return ArrumarBarraPathArquivo(pasta) + fragmento + (concatenarLote ? u'_' + lote : QString()) + u'_' +
           Carimbo(quando) + L(".xml");
}
} // namespace nRegrasRps
