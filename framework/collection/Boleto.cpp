// The free field of each bank, and the bar code and digitable line built from it.
#include "framework/collection/Boleto.h"

#include "framework/collection/ArquivoBancario.h"
#include "framework/collection/CodigoBarras.h"
#include "framework/collection/Remessa.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

namespace Ncobranca
{

namespace
{
QString Digitos(const QString &texto)
{
    return Nutil::LimparStrToInteger(texto);
}

// n digits, zeros on the left; more digits than n is refused with the piece's name.
QString Pad(const QString &texto, int n, const char *peca)
{
    const QString d = Digitos(texto);
    QString semZeros = d;
    while (semZeros.size() > n && semZeros.startsWith(u'0'))
        semZeros.remove(0, 1);
    if (semZeros.size() > n)
        throw EnException(L("Boleto: %1 \"%2\" não cabe nas %3 posições do banco.").arg(L(peca), texto).arg(n));
    return semZeros.rightJustified(n, u'0');
}

QString Pad(qint64 valor, int n, const char *peca)
{
    return Pad(QString::number(valor), n, peca);
}

QString Sicredi(const TnContaBoleto &c, const TnTituloBoleto &t, QString &nosso)
{
    const QDate hoje = t.Hoje.isValid() ? t.Hoje : QDate::currentDate();
    const QString agencia = Pad(c.Agencia, 4, "a agência");
    const QString posto = Pad(c.Posto, 2, "o posto");
    const QString cedente = Pad(c.Cedente.left(5), 5, "o código do beneficiário");
    const QString corpo = hoje.toString(L("yy")) + u'2' + Pad(t.Sequencia, 5, "o nosso número");
    const QString n = corpo + Ncobranca::M11NossoNumeroBNB(agencia + posto + cedente + corpo, 9);
    nosso = n.left(2) + u'/' + n.mid(2, 6) + u'-' + n.mid(8, 1);
    const QString base = (t.TipoCobranca == 1 ? L("3") : L("1")) + L("1") + n + agencia + posto + cedente + L("10");
    const int resto = Ncobranca::RestoModulo11(base);
    return base + (resto < 2 ? L("0") : QString::number(11 - resto));
}
} // namespace

bool BancoSuportado(int banco)
{
    switch (banco) {
    case 1:
    case 4:
    case 8:
    case 27:
    case 33:
    case 41:
    case 84:
    case 85:
    case 91:
    case 104:
    case 136:
    case 237:
    case 275:
    case 341:
    case 351:
    case 353:
    case 356:
    case 389:
    case 399:
    case 409:
    case 422:
    case 748:
    case 756:
        return true;
    default:
        return false;
    }
}

QString NormalizarCedenteCEF(const QString &cedente)
{
    const QString ce = cedente.trimmed();
    if (ce.size() == 14 || ce.isEmpty())
        return ce;
    return ce + u'-' + Ncobranca::M11NossoNumeroCEF(ce);
}

TnBoleto MontarBoleto(const TnContaBoleto &c, const TnTituloBoleto &t)
{
    if (!t.Vencimento.isValid())
        throw EnException(L("Boleto: o título não tem data de vencimento."));
    if (t.Valor.IsZero())
        throw EnException(L("Boleto: o título não tem valor."));
    if (t.Sequencia < 1)
        throw EnException(L("Boleto: o título não tem nosso número."));
    const QString banco = Pad(c.Banco, 3, "o banco");
    const QString fator = Ncobranca::CalcularFatorVencimento(t.Vencimento);
    const QString valor = Ncobranca::ValorCodigoBarra(t.Valor);
    const QString seq = QString::number(t.Sequencia);
    // Carteira of 2 or 3 digits, as the bank's field takes it.
    const auto K2 = [&] { return Pad(t.Carteira, 2, "a carteira"); };
    const auto K3 = [&] { return Pad(t.Carteira, 3, "a carteira"); };
    TnBoleto b;
    b.Carteira = QString::number(t.Carteira).rightJustified(2, u'0');
    QString &ff = b.CampoLivre;
    switch (c.Banco) {
    case 1: {
        const QString convenio = Digitos(c.Convenio);
        const QString n = Ncobranca::GerarNossoNumero(banco, convenio, seq);
        if (convenio.size() == 7) {
            ff = L("000000") + n + K2();
            b.NossoNumero = n;
        } else {
            b.NossoNumero = n.left(11);
            ff = b.NossoNumero + Pad(c.Agencia, 4, "a agência") +
                 Pad(c.Cedente.left(8), 8, "o código do beneficiário") + K2();
        }
        break;
    }
    case 4: {
        const QString n = Ncobranca::GerarNossoNumero(banco, QString(), seq);
        ff = Pad(c.Agencia, 4, "a agência") + Pad(c.Conta, 7, "a conta") + Pad(c.DigitoConta, 1, "o dígito da conta") +
             n.left(7) + n.right(1) + K2() + L("000");
        b.NossoNumero = n.left(7) + u'-' + n.right(1);
        break;
    }
    case 8:
    case 33:
    case 351:
    case 353: {
        const QString corpo = Pad(seq, 12, "o nosso número");
        const QString n = corpo + Ncobranca::M11NossoNumeroBNB(corpo, 9);
        ff = L("9") + Pad(c.Cedente.left(7), 7, "o código do beneficiário") + n + L("0") + K3();
        b.NossoNumero = n;
        if (K3() == L("101"))
            b.Carteira = L("Cobrança Simples ECR");
        else if (K3() == L("102"))
            b.Carteira = L("Cobrança Simples CSR");
        else if (K3() == L("201"))
            b.Carteira = L("Rápida com Registro");
        break;
    }
    case 27: {
        // BESC: a three-digit agency.
        const QString agencia = Pad(c.Agencia, 3, "a agência");
        if (t.TipoCobranca == 1) {
            // Registered collection: the state banks' ASBACE key.
            const QString n = Ncobranca::GerarNossoNumero(banco, L("1"), seq);
            ff = Ncobranca::GerarChaveASBACE(n, Pad(c.Conta + c.DigitoConta, 7, "a conta"), agencia);
            b.NossoNumero = n;
        } else if (t.TipoCobranca == 336) {
            // Direct collection: agreement (5), the number (13) around the carteira, the bank and the key's digits.
            const QString s13 = Pad(seq, 13, "o nosso número");
            const QString q = Pad(c.Convenio, 5, "o convênio");
            const QString x = q + s13.left(3) + K2() + s13.mid(3) + banco;
            ff = x + Ncobranca::M11NossoNumeroBANRISUL(x);
            const QString a = Ncobranca::M11BescTRX336(s13);
            b.NossoNumero = s13.left(5) + u'.' + s13.mid(5, 4) + u'.' + s13.mid(9) + u'-' + a + u'3' +
                            Ncobranca::M11BescTRX336(s13 + a + u'3');
            const QString c1 = Ncobranca::M11BescTRX336(q);
            b.ConvenioBescTRX = q + u'-' + c1 + Ncobranca::M11BescTRX336(q + c1);
        } else {
            throw EnException(
                L("Boleto: o BESC não tem código de barras para o tipo de cobrança %1.").arg(t.TipoCobranca));
        }
        break;
    }
    case 41: {
        const QString n = Ncobranca::GerarNossoNumero(banco, QString(), seq);
        const QString base = L("21") + Pad(c.Agencia, 4, "a agência") +
                             Pad(Digitos(c.Cedente).left(7), 7, "o código do beneficiário") + n.left(8) + L("40");
        ff = base + Ncobranca::M11NossoNumeroBANRISUL(base);
        b.NossoNumero = n.left(8) + u'-' + n.mid(8);
        break;
    }
    case 84: {
        // Bradesco's layout: the number's digit (over carteira and number) is printed, not coded.
        const QString n = Ncobranca::GerarNossoNumero(banco, QString(), seq, false, t.Carteira);
        ff = Pad(c.Agencia, 4, "a agência") + K2() + n + Pad(c.Conta, 7, "a conta") + L("0");
        b.NossoNumero = n + L(" - ") + Ncobranca::M11NossoNumeroBRA(K2() + n);
        break;
    }
    case 85: {
        const QString n = Ncobranca::GerarNossoNumero(banco, Pad(c.Conta + c.DigitoConta, 8, "a conta"), seq);
        ff = Pad(c.Convenio, 6, "o convênio") + n + K2();
        b.NossoNumero = n;
        break;
    }
    case 399:
        if (t.TipoCobranca == 1) {
            // The account is the bank's collection account of 7 positions, its digit included (as its
            // remittance layouts write it too).
            const QString n = Ncobranca::GerarNossoNumero(
                banco, Pad(c.Convenio, 5, "a faixa do nosso número (convênio)"), Pad(seq, 5, "o nosso número"), true);
            ff = n + Pad(c.Agencia, 4, "a agência") + Pad(c.Conta, 7, "a conta") + L("001");
            b.NossoNumero = n;
        } else if (t.TipoCobranca == 2) {
            // Unregistered: beneficiary code, document number and the due date as day of the year and the
            // year's last digit.
            const QString cedente = Pad(c.Cedente, 7, "o código do beneficiário");
            b.NossoNumero =
                Ncobranca::GerarNossoNumero(banco, cedente, Pad(seq, 13, "o nosso número"), false, 0, t.Vencimento);
            ff = cedente + Pad(seq, 13, "o nosso número") +
                 QStringLiteral("%1").arg(t.Vencimento.dayOfYear(), 3, 10, QLatin1Char('0')) +
                 QString::number(t.Vencimento.year() % 10) + L("2");
        } else {
            throw EnException(
                L("Boleto: o HSBC não tem código de barras para o tipo de cobrança %1.").arg(t.TipoCobranca));
        }
        break;
    case 104: {
        const QString ce = NormalizarCedenteCEF(c.Cedente);
        const bool registrada = t.Carteira == 11 || t.Carteira == 12;
        if (ce.size() == 14) {
            const QString n = Ncobranca::GerarNossoNumero(banco, c.Convenio, seq, false, t.Carteira);
            ff = n.left(10) + Pad(c.Agencia, 4, "a agência") + ce.left(3) + ce.mid(4, 8);
            b.NossoNumero = n;
        } else {
            const QString s15 = Pad(seq, 15, "o nosso número");
            // A code of seven digits goes as it is; one of six with its check digit.
            const QString antes = Digitos(ce.section(u'-', 0, 0));
            const QString codigo = antes.size() == 7 ? antes : antes.left(6) + Digitos(ce.section(u'-', 1)).left(1);
            if (codigo.size() != 7)
                throw EnException(
                    L("Boleto: o código do beneficiário da Caixa \"%1\" não tem 6 dígitos e o dígito.").arg(c.Cedente));
            const QString base =
                codigo + s15.left(3) + (registrada ? L("1") : L("2")) + s15.mid(3, 3) + L("4") + s15.mid(6);
            ff = base + Ncobranca::M11NossoNumeroCEF(base);
            const QString n17 = (registrada ? L("14") : L("24")) + s15;
            b.NossoNumero = n17 + u'-' + Ncobranca::M11NossoNumeroCEF(n17);
        }
        b.Carteira = t.Carteira == 11 || t.Carteira == 12
                         ? (ce.size() == 14 ? (t.Carteira == 11 ? L("CS") : L("CR")) : L("RG"))
                         : L("SR");
        break;
    }
    case 91: {
        // Unicred through Bradesco: agency, account with digit, the emission year and the number of 9 (8 digits
        // and the digit of the remittance's number).
        const QString n = Pad(Ncobranca::GerarNossoNumero(banco, QString(), seq), 9, "o nosso número");
        const QDate emissao = t.Emissao.isValid() ? t.Emissao : QDate::currentDate();
        ff = Pad(c.Agencia, 4, "a agência") + Pad(c.Conta + c.DigitoConta, 10, "a conta") + emissao.toString(L("yy")) +
             n;
        b.NossoNumero = n;
        break;
    }
    case 136: {
        const QString n = Ncobranca::GerarNossoNumero(banco, QString(), seq);
        ff = Pad(c.Agencia, 4, "a agência") + Pad(c.Conta + c.DigitoConta, 10, "a conta") + n;
        b.NossoNumero = n.left(10) + u'-' + n.right(1);
        break;
    }
    case 237: {
        // Through Bradesco as correspondent the number is the emission year, the prefix and 6 digits of the sequence.
        const bool correspondente = t.Correspondente == 237;
        const QString ano = (t.Emissao.isValid() ? t.Emissao : QDate::currentDate()).toString(L("yy"));
        const QString base = correspondente ? K2() + ano + Pad(t.Prefixo, 3, "o prefixo do nosso número") : K2();
        const QString n = Ncobranca::GerarNossoNumero(banco, base, correspondente ? Pad(seq, 6, "o nosso número") : seq,
                                                      false, 0, QDate(), t.Correspondente);
        ff = Pad(c.Agencia, 4, "a agência") + K2() + n.left(11) + Pad(c.Conta, 7, "a conta") + L("0");
        b.NossoNumero = K2() + u'/' + n.left(11) + u'-' + n.right(1);
        break;
    }
    case 275:
    case 356: {
        // The collection digit (modulo 10) covers the number, the agency and the account.
        const QString n = Pad(seq, 13, "o nosso número");
        const QString agencia = Pad(c.Agencia, 4, "a agência");
        const QString conta = Pad(c.Conta, 7, "a conta");
        b.DigitaoCobranca = Ncobranca::M10LinhaDigitavel(n + agencia + conta);
        ff = agencia + conta + b.DigitaoCobranca + n;
        b.NossoNumero = n;
        break;
    }
    case 341: {
        const QString agencia = Pad(c.Agencia, 4, "a agência");
        const QString conta = Pad(c.Conta, 5, "a conta");
        const QString n = Ncobranca::GerarNossoNumero(banco, agencia + conta + K3(), seq);
        ff = K3() + n + agencia + conta + Ncobranca::M10LinhaDigitavel(agencia + conta) + L("000");
        b.NossoNumero = K3() + u'/' + n.left(8) + u'-' + n.mid(8, 1);
        break;
    }
    case 389: {
        const QString agencia = Pad(c.Agencia, 4, "a agência");
        const QString n = Ncobranca::GerarNossoNumero(banco, agencia, seq);
        QString ce = c.Cedente;
        ce.remove(ce.indexOf(u'-'), ce.contains(u'-') ? 1 : 0);
        ff = agencia + n + Pad(ce, 9, "o código do beneficiário") + L("2");
        b.NossoNumero = n.left(10) + u'-' + n.right(1);
        break;
    }
    case 409:
        if (t.TipoCobranca == 1) {
            // Registered: "04", the due date, agency and its digit, the number (10 + digit) and the super digit
            // over "1" and the number.
            const QString n = Ncobranca::GerarNossoNumero(banco, L("0"), seq);
            const QString super = Ncobranca::M11NossoNumeroUNI(L("1") + n);
            ff = L("04") + t.Vencimento.toString(L("yyMMdd")) + Pad(c.Agencia, 4, "a agência") +
                 Pad(c.DigitoAgencia, 1, "o dígito da agência") + n + super;
            b.NossoNumero = L("1/") + n.left(10) + u'-' + n.mid(10, 1) + u'/' + super;
        } else if (t.TipoCobranca == 2) {
            // Unregistered: "5", the beneficiary code, "00" and the number of 14 with its digit.
            const QString s14 = Pad(seq, 14, "o nosso número");
            const QString n = s14 + Ncobranca::M11NossoNumeroUNI(s14);
            ff = L("5") + Pad(Digitos(c.Cedente), 7, "o código do beneficiário") + L("00") + n;
            b.NossoNumero = s14 + u'-' + n.right(1);
        } else {
            throw EnException(
                L("Boleto: o Unibanco não tem código de barras para o tipo de cobrança %1.").arg(t.TipoCobranca));
        }
        break;
    case 422: {
        // Safra: "7", agency (3) and its digit (2), account (8) and its digit, the number (9) and "2".
        const QString n = Ncobranca::GerarNossoNumero(banco, QString(), seq);
        ff = L("7") + Pad(c.Agencia, 3, "a agência") + Pad(c.DigitoAgencia, 2, "o dígito da agência") +
             Pad(c.Conta, 8, "a conta") + Pad(c.DigitoConta, 1, "o dígito da conta") + n + L("2");
        b.NossoNumero = n;
        break;
    }
    case 748:
        ff = Sicredi(c, t, b.NossoNumero);
        break;
    case 756: {
        const QString agencia = Pad(c.Agencia, 4, "a agência");
        const QString cedente = Digitos(c.Cedente);
        const QString n =
            Ncobranca::GerarNossoNumero(banco, agencia + Pad(cedente, 10, "o código do beneficiário"), seq);
        const QString m2 = Pad(t.Modalidade, 2, "a modalidade");
        ff = K2().right(1) + agencia + m2 + Pad(cedente, 7, "o código do beneficiário") + n.left(7) + n.mid(8, 1) +
             L("001");
        b.NossoNumero = n;
        b.Carteira = Pad(t.Carteira, 3, "a carteira") + u'-' + Pad(t.Modalidade, 3, "a modalidade");
        break;
    }
    default:
        throw EnException(L("Boleto: o código de barras do banco %1 não está disponível.").arg(c.Banco));
    }
    b.CodigoBarra = Ncobranca::MontarCodigoBarra(banco, fator, valor, ff);
    b.LinhaDigitavel = Ncobranca::LinhaDigitavel(b.CodigoBarra);
    return b;
}

QList<int> BarrasInterleaved2de5(const QString &codigo)
{
    // n = narrow, w = wide, per digit, for its five bars (or its five spaces).
    static const char *const padroes[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                          "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    if (codigo.isEmpty() || codigo.size() % 2 != 0 || Digitos(codigo) != codigo)
        throw EnException(
            L("Código de barras \"%1\": o padrão 2 de 5 intercalado pede um número par de dígitos.").arg(codigo));
    const auto largura = [](char c) { return c == 'w' ? 3 : 1; };
    QList<int> barras{1, 1, 1, 1};
    for (qsizetype i = 0; i < codigo.size(); i += 2) {
        const char *barra = padroes[codigo.at(i).digitValue()];
        const char *espaco = padroes[codigo.at(i + 1).digitValue()];
        for (int k = 0; k < 5; ++k)
            barras << largura(barra[k]) << largura(espaco[k]);
    }
    barras << 3 << 1 << 1;
    return barras;
}

} // namespace Ncobranca
