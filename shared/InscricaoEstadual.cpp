#include "shared/InscricaoEstadual.h"

#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace
{

bool DigitoMascara(QChar c)
{
    return c == u'9' || c == u'0' || c == u'#';
}

QString Digitos(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

} // namespace

namespace nInscrEstadual
{

QString SiglaEstadoCliente(int codigoPessoaFin, TnDMConexao *con)
{
    return nDMSQLDataSet::PegarValorCampo(
               L("ENDERECO EN join PESSOAENDERECO PE on PE.CODIGOENDERECO = EN.CODIGOENDERECO"), L("EN.SIGLAESTADO"),
               L("PE.CODIGOPESSOAFIN = ? and PE.PADRAO = 1"), {codigoPessoaFin}, con)
        .toString()
        .trimmed()
        .toUpper();
}

QString MascaraInscrEstadual(const QString &siglaEstado, TnDMConexao *con)
{
    if (siglaEstado.trimmed().isEmpty())
        return QString();
    return nDMSQLDataSet::PegarValorCampo(L("ESTADO"), L("MASCINSCRESTAD"), L("SIGLAESTADO = ?"),
                                          {siglaEstado.trimmed().toUpper()}, con)
        .toString()
        .trimmed();
}

QString FormatarConteudoMascara(const QString &texto, const QString &mascara, int tamanho)
{
    // "ISENTO" and a rural producer's "P…" number keep their letters and their own form.
    if (mascara.trimmed().isEmpty() || texto.trimmed().compare(L("ISENTO"), Qt::CaseInsensitive) == 0 ||
        texto.trimmed().startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
        return tamanho > 0 ? texto.left(tamanho) : texto;
    const QString digitos = Digitos(texto);
    if (digitos.isEmpty())
        return QString();
    QString out;
    int i = 0;
    for (QChar m : mascara) {
        if (i >= digitos.size())
            break;
        out += DigitoMascara(m) ? digitos.at(i++) : m;
    }
    out += digitos.mid(i); // more digits than the mask: kept, so the check refuses them
    return tamanho > 0 ? out.left(tamanho) : out;
}

namespace
{

// Sum of the first weights.size() digits, each times its weight.
int Soma(const QString &digitos, std::initializer_list<int> pesos, int inicio = 0)
{
    int soma = 0, i = inicio;
    for (int p : pesos)
        soma += digitos.at(i++).digitValue() * p;
    return soma;
}

// Weights from `maior` down to 2 over the first (maior - 1) digits.
int SomaDecrescente(const QString &digitos, int maior, int inicio = 0)
{
    int soma = 0;
    for (int p = maior, i = inicio; p >= 2; --p, ++i)
        soma += digitos.at(i).digitValue() * p;
    return soma;
}

// Remainder below 2 gives 0, else 11 - remainder.
int Modulo11(int soma)
{
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 - remainder, with 10 and 11 giving 0.
int Modulo11Zero(int soma)
{
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

// 11 - remainder, with 10 and 11 giving 0 and 1.
int Modulo11MenosDez(int soma)
{
    const int d = 11 - soma % 11;
    return d >= 10 ? d - 10 : d;
}

// The remainder of ten times the sum by 11, with 10 giving 0.
int Modulo11VezesDez(int soma)
{
    const int d = soma * 10 % 11;
    return d == 10 ? 0 : d;
}

int Dv(const QString &digitos, int posicao)
{
    return digitos.at(posicao).digitValue();
}

bool Tamanho(const QString &digitos, std::initializer_list<int> tamanhos)
{
    for (int t : tamanhos)
        if (digitos.size() == t)
            return true;
    return false;
}

// Two check digits over 11 and 12 digits: AC and DF.
bool DoisDigitosTreze(const QString &d)
{
    return Modulo11Zero(Soma(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == Dv(d, 11) &&
           Modulo11Zero(Soma(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == Dv(d, 12);
}

bool Bahia(const QString &d)
{
    // The second check digit comes first; the modulus follows the first digit (8 digits) or the second (9).
    const int n = d.size();
    const QChar teste = n == 8 ? d.at(0) : d.at(1);
    const bool modulo10 = QStringLiteral("0123458").contains(teste);
    const auto digito = [&](int soma) {
        if (modulo10) {
            const int r = soma % 10;
            return r == 0 ? 0 : 10 - r;
        }
        return Modulo11(soma);
    };
    const int segundo = digito(SomaDecrescente(d, n - 1));
    if (segundo != Dv(d, n - 1))
        return false;
    const QString comSegundo = d.left(n - 2) + QString::number(segundo);
    return digito(SomaDecrescente(comSegundo, n)) == Dv(d, n - 2);
}

bool Goias(const QString &d)
{
    static const QStringList inicios = {
        QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("21"),
        QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("25"), QStringLiteral("26"),
        QStringLiteral("27"), QStringLiteral("28"), QStringLiteral("29")};
    if (!inicios.contains(d.left(2)))
        return false;
    const qint64 base = d.left(8).toLongLong();
    if (base == 11094402)
        return Dv(d, 8) == 0 || Dv(d, 8) == 1;
    const int r = SomaDecrescente(d, 9) % 11;
    int dv = 11 - r;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = base >= 10103105 && base <= 10119997 ? 1 : 0;
    return dv == Dv(d, 8);
}

bool MinasGerais(const QString &d)
{
    // First digit: a zero after the municipality, weights 1 and 2 alternately, the digits of the products
    // summed, and the distance to the next ten.
    const QString igualado = d.left(3) + QLatin1Char('0') + d.mid(3, 8);
    int soma = 0;
    for (int i = 0; i < igualado.size(); ++i) {
        const int produto = igualado.at(i).digitValue() * (i % 2 == 0 ? 1 : 2);
        soma += produto / 10 + produto % 10;
    }
    const int primeiro = (10 - soma % 10) % 10;
    if (primeiro != Dv(d, 11))
        return false;
    return Modulo11(Soma(d, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == Dv(d, 12);
}

bool Amapa(const QString &d)
{
    if (!d.startsWith(QLatin1String("03")))
        return false;
    const qint64 base = d.left(8).toLongLong();
    int p = 0, digitoOnze = 0;
    if (base >= 3000001 && base <= 3017000)
        p = 5;
    else if (base >= 3017001 && base <= 3019022) {
        p = 9;
        digitoOnze = 1;
    }
    int dv = 11 - (p + SomaDecrescente(d, 9)) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = digitoOnze;
    return dv == Dv(d, 8);
}

bool Pernambuco(const QString &d)
{
    if (d.size() == 9)
        return Modulo11(SomaDecrescente(d, 8)) == Dv(d, 7) && Modulo11(SomaDecrescente(d, 9)) == Dv(d, 8);
    // The former fourteen-digit form.
    return Modulo11MenosDez(Soma(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})) == Dv(d, 13);
}

bool Rondonia(const QString &d)
{
    if (d.size() == 9) // the former form: municipality, five digits of the firm, check digit
        return Modulo11MenosDez(Soma(d, {6, 5, 4, 3, 2}, 3)) == Dv(d, 8);
    return Modulo11MenosDez(Soma(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == Dv(d, 13);
}

bool Tocantins(const QString &d)
{
    if (d.size() == 9)
        return Modulo11(SomaDecrescente(d, 9)) == Dv(d, 8);
    // Eleven digits: the third and fourth give the kind and stay out of the sum.
    static const QStringList tipos = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                      QStringLiteral("99")};
    if (!tipos.contains(d.mid(2, 2)))
        return false;
    return Modulo11(SomaDecrescente(d.left(2) + d.mid(4, 6), 9)) == Dv(d, 10);
}

} // namespace

bool DigitosValidos(const QString &digitosTexto, const QString &siglaEstado)
{
    const QString uf = siglaEstado.trimmed().toUpper();
    QString digitos = digitosTexto;
    const auto dv = [&](int posicao) { return Dv(digitos, posicao); };
    // Nine digits, the last checked by module 11 with weights 9 to 2; some states fix the first two.
    static const QMap<QString, QString> nove = {{QStringLiteral("CE"), QString()},
                                                {QStringLiteral("ES"), QString()},
                                                {QStringLiteral("PB"), QString()},
                                                {QStringLiteral("PI"), QString()},
                                                {QStringLiteral("SC"), QString()},
                                                {QStringLiteral("SE"), QString()},
                                                {QStringLiteral("MA"), QStringLiteral("12")},
                                                {QStringLiteral("MS"), QStringLiteral("28")},
                                                {QStringLiteral("PA"), QStringLiteral("15")}};
    if (nove.contains(uf)) {
        if (digitos.size() != 9 || !digitos.startsWith(nove.value(uf)))
            return false;
        return Modulo11(SomaDecrescente(digitos, 9)) == dv(8);
    }
    if (uf == QLatin1String("SP")) {
        // Industry and trade: the 9th digit from the first eight, the 12th from the first eleven; each
        // the last digit of the remainder of 11.
        if (digitos.size() != 12)
            return false;
        return Soma(digitos, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == dv(8) &&
               Soma(digitos, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10 == dv(11);
    }
    if (uf == QLatin1String("AC"))
        return digitos.size() == 13 && digitos.startsWith(QLatin1String("01")) && DoisDigitosTreze(digitos);
    if (uf == QLatin1String("DF"))
        return digitos.size() == 13 &&
               (digitos.startsWith(QLatin1String("07")) || digitos.startsWith(QLatin1String("08"))) &&
               DoisDigitosTreze(digitos);
    if (uf == QLatin1String("AL"))
        return digitos.size() == 9 && digitos.startsWith(QLatin1String("24")) &&
               QStringLiteral("03578").contains(digitos.at(2)) &&
               Modulo11VezesDez(SomaDecrescente(digitos, 9)) == dv(8);
    if (uf == QLatin1String("AP"))
        return digitos.size() == 9 && Amapa(digitos);
    if (uf == QLatin1String("AM")) {
        if (digitos.size() != 9)
            return false;
        const int soma = SomaDecrescente(digitos, 9);
        return (soma < 11 ? 11 - soma : Modulo11(soma)) == dv(8);
    }
    if (uf == QLatin1String("BA"))
        return Tamanho(digitos, {8, 9}) && Bahia(digitos);
    if (uf == QLatin1String("GO"))
        return digitos.size() == 9 && Goias(digitos);
    if (uf == QLatin1String("MG"))
        return digitos.size() == 13 && MinasGerais(digitos);
    if (uf == QLatin1String("MT")) {
        if (digitos.size() > 11)
            return false;
        digitos = digitos.rightJustified(11, QLatin1Char('0'));
        return Modulo11(Soma(digitos, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == dv(10);
    }
    if (uf == QLatin1String("PE"))
        return Tamanho(digitos, {9, 14}) && Pernambuco(digitos);
    if (uf == QLatin1String("PR"))
        return digitos.size() == 10 && Modulo11(Soma(digitos, {3, 2, 7, 6, 5, 4, 3, 2})) == dv(8) &&
               Modulo11(Soma(digitos, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == dv(9);
    if (uf == QLatin1String("RJ"))
        return digitos.size() == 8 && Modulo11(Soma(digitos, {2, 7, 6, 5, 4, 3, 2})) == dv(7);
    if (uf == QLatin1String("RN"))
        return Tamanho(digitos, {9, 10}) && digitos.startsWith(QLatin1String("20")) &&
               Modulo11VezesDez(SomaDecrescente(digitos, digitos.size())) == dv(digitos.size() - 1);
    if (uf == QLatin1String("RO"))
        return Tamanho(digitos, {9, 14}) && Rondonia(digitos);
    if (uf == QLatin1String("RR"))
        return digitos.size() == 9 && digitos.startsWith(QLatin1String("24")) &&
               Soma(digitos, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == dv(8);
    if (uf == QLatin1String("RS"))
        return digitos.size() == 10 && Modulo11Zero(Soma(digitos, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == dv(9);
    if (uf == QLatin1String("TO"))
        return Tamanho(digitos, {9, 11}) && Tocantins(digitos);
    return true; // no state (an address abroad or not yet given): the mask's length is the check
}

// A rural producer in São Paulo: "P", eight digits, the check digit, three digits. The check digit is the
// last digit of the remainder of 11 of the first eight with weights 1, 3, 4, 5, 6, 7, 8 and 10.
static bool ProdutorRuralSP(const QString &digitos)
{
    return digitos.size() == 12 && Soma(digitos, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == Dv(digitos, 8);
}

bool Valida(const QString &texto, const QString &mascara, const QString &siglaEstado)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.compare(L("ISENTO"), Qt::CaseInsensitive) == 0)
        return true;
    const QString uf = siglaEstado.trimmed().toUpper();
    const bool produtorRural = uf == QLatin1String("SP") && t.startsWith(QLatin1Char('P'), Qt::CaseInsensitive);
    static const QRegularExpression permitido(L("^[0-9./\\- ]+$"));
    if (!permitido.match(produtorRural ? t.mid(1) : t).hasMatch())
        return false;
    const QString digitos = Digitos(t);
    if (produtorRural)
        return ProdutorRuralSP(digitos);
    if (mascara.trimmed().isEmpty())
        return digitos.size() >= 2 && digitos.size() <= 14 && DigitosValidos(digitos, siglaEstado);
    int esperados = 0;
    for (QChar m : mascara)
        esperados += DigitoMascara(m) ? 1 : 0;
    return digitos.size() == esperados && DigitosValidos(digitos, siglaEstado);
}

} // namespace nInscrEstadual
