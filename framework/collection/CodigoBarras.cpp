// Check digits, due factor, bar code and digitable line of bank collection.
#include "framework/collection/CodigoBarras.h"

#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"

namespace Ncobranca
{

namespace
{

QString SoDigitos(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

bool TodoDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return !texto.isEmpty();
}

void ExigirDigitos(const QString &valor, int largura, const char *peca)
{
    if (valor.size() != largura || !TodoDigitos(valor))
        throw EnException(QStringLiteral("Código de barras: %1 deve ter %2 dígitos (recebido \"%3\").")
                              .arg(QString::fromUtf8(peca))
                              .arg(largura)
                              .arg(valor));
}

const QDate kBaseFator(1997, 10, 7);

} // namespace

int Modulo10(const QString &digitos)
{
    const QString d = SoDigitos(digitos);
    int soma = 0;
    int peso = 2;
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        int p = d.at(i).digitValue() * peso;
        soma += p > 9 ? p / 10 + p % 10 : p;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

int RestoModulo11(const QString &digitos, int pesoMaximo)
{
    const QString d = SoDigitos(digitos);
    int soma = 0;
    int peso = 2;
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        soma += d.at(i).digitValue() * peso;
        peso = peso >= pesoMaximo ? 2 : peso + 1;
    }
    return soma % 11;
}

QString M10LinhaDigitavel(const QString &digitos)
{
    return QString::number(Modulo10(digitos));
}

QString M11CodigoBarra(const QString &digitos, bool resto)
{
    const int r = RestoModulo11(digitos);
    if (resto)
        return QString::number(r);
    const int dv = 11 - r;
    return QString::number(dv == 0 || dv == 10 || dv == 11 ? 1 : dv);
}

QString M11NossoNumeroCEF(const QString &digitos)
{
    const int dv = 11 - RestoModulo11(digitos);
    return QString::number(dv > 9 ? 0 : dv);
}

QString CodigoBancoComDigito(int banco)
{
    const QString codigo = QString::number(banco).rightJustified(3, u'0');
    const int d = 11 - RestoModulo11(codigo, 4);
    const QString digito = d == 11   ? QStringLiteral("0")
                           : d == 10 ? (banco == 104 || banco == 409 ? QStringLiteral("0") : QStringLiteral("X"))
                                     : QString::number(d);
    return codigo + u'-' + digito;
}

QString CalcularFatorVencimento(const QDate &vencimento)
{
    if (!vencimento.isValid())
        throw EnException(QStringLiteral("Título sem data de vencimento: não há fator de vencimento."));
    qint64 n = kBaseFator.daysTo(vencimento);
    if (n < 0)
        throw EnException(QStringLiteral("Data de vencimento %1 anterior a 07/10/1997: não há fator de vencimento.")
                              .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    while (n > 9999)
        n -= 9000;
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString ValorCodigoBarra(const Decimal &valor)
{
    const Decimal centavos = Nutil::RoundValor(valor * Decimal(100), 0);
    if (centavos.Sign() < 0 || centavos > Decimal(9999999999LL))
        throw EnException(QStringLiteral("Valor %1 fora do que o código de barras comporta (0,00 a 99.999.999,99).")
                              .arg(valor.ToString(2)));
    return QStringLiteral("%1").arg(centavos.ToInt64(), 10, 10, QLatin1Char('0'));
}

QString MontarCodigoBarra(const QString &banco, const QString &fator, const QString &valor, const QString &campoLivre)
{
    ExigirDigitos(banco, 3, "o banco");
    ExigirDigitos(fator, 4, "o fator de vencimento");
    ExigirDigitos(valor, 10, "o valor");
    ExigirDigitos(campoLivre, 25, "o campo livre");
    const QString codigo43 = banco + u'9' + fator + valor + campoLivre;
    return codigo43.left(4) + M11CodigoBarra(codigo43) + codigo43.mid(4);
}

QString LinhaDigitavel(const QString &codigoBarra)
{
    ExigirDigitos(codigoBarra, 44, "o código");
    const auto campo = [](const QString &d) -> QString {
        const QString c = d + M10LinhaDigitavel(d);
        return c.left(5) + u'.' + c.mid(5);
    };
    const QString c1 = campo(codigoBarra.left(4) + codigoBarra.mid(19, 5));
    const QString c2 = campo(codigoBarra.mid(24, 10));
    const QString c3 = campo(codigoBarra.mid(34, 10));
    return c1 + u' ' + c2 + u' ' + c3 + u' ' + codigoBarra.at(4) + u' ' + codigoBarra.mid(5, 14);
}

bool CodigoBarraValido(const QString &codigoBarra)
{
    if (codigoBarra.size() != 44 || !TodoDigitos(codigoBarra))
        return false;
    return M11CodigoBarra(codigoBarra.left(4) + codigoBarra.mid(5)) == codigoBarra.at(4);
}

bool LinhaDigitavelValida(const QString &linha)
{
    QString d;
    for (QChar c : linha) {
        if (c == u'.' || c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            return false;
        d += c;
    }
    if (d.size() != 47)
        return false;
    const auto campoOk = [&d](int inicio, int tamanho) {
        return M10LinhaDigitavel(d.mid(inicio, tamanho - 1)) == d.at(inicio + tamanho - 1);
    };
    if (!campoOk(0, 10) || !campoOk(10, 11) || !campoOk(21, 11))
        return false;
    const QString codigo = d.left(4) + d.mid(32, 1) + d.mid(33, 14) + d.mid(4, 5) + d.mid(10, 10) + d.mid(21, 10);
    return CodigoBarraValido(codigo);
}

} // namespace Ncobranca
