// The collection machinery: shared base, managers, nosso número.
#include "framework/collection/Remessa.h"

#include "framework/collection/ArquivoBancario.h"
#include "framework/collection/CodigoBarras.h"
#include "framework/contracts/RemessaRegistros.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"

namespace Ncobranca
{

namespace
{
QString Digitos(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}
} // namespace

TnRemessaDados::TnRemessaDados() = default;
TnRemessaDados::~TnRemessaDados() = default;

IKalvoRemessaRegistros &TnRemessaDados::Registros() const
{
    if (!FRegistros)
        throw EnException(QStringLiteral("A remessa não tem o conjunto de registros da execução."));
    return *FRegistros;
}

TnClientDataSet &TnRemessaDados::DataSet() const
{
    return Registros().Registros();
}

void TnRemessaDados::SetValor(const QString &campo, const QVariant &valor)
{
    FValores.insert(campo.toUpper(), valor);
}

QVariant TnRemessaDados::Valor(const QString &campo) const
{
    return FValores.value(campo.toUpper());
}

void TnRemessaDados::Adicionar(bool)
{
    TnClientDataSet &ds = DataSet();
    for (auto it = FValores.cbegin(); it != FValores.cend(); ++it)
        if (!ds.FindField(it.key()))
            throw EnException(QStringLiteral("A remessa não tem o campo %1.").arg(it.key()));
    QVariantList linha;
    for (int i = 0; i < ds.FieldCount(); ++i)
        linha << FValores.value(ds.Fields(i)->FieldName().toUpper());
    ds.AppendRow(linha);
    FValores.clear();
}

QList<int> TnDestinoRem::PegarCodigosCaixaConta(int banco)
{
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        QStringLiteral("select CODIGOCAIXACONTA from CAIXACONTA where CODIGOBANCO = ? order by CODIGOCAIXACONTA"),
        {banco});
    QList<int> codigos;
    for (r->First(); !r->Eof(); r->Next())
        codigos << r->Fields(0)->AsInteger();
    return codigos;
}

bool TnDestinoRem::VerificarCfgBancaria(int &codigo, int banco, qint64 agencia, qint64 conta, const QString &)
{
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        QStringLiteral("select CODIGOCAIXACONTA from CAIXACONTA where CODIGOBANCO = ? and NUMEROAGENCIA = ? "
                       "and NUMEROCONTA = ? order by CODIGOCAIXACONTA"),
        {banco, agencia, conta});
    if (r->RecordCount() != 1)
        return false; // none, or two accounts with the same bank data: the line cannot be placed
    r->First();
    codigo = r->Fields(0)->AsInteger();
    return true;
}

TnGerente::TnGerente(std::unique_ptr<IKalvoRemessaRegistros> registros) : FRegistros(std::move(registros))
{
    if (!FRegistros)
        FRegistros = CriarDMNovoAs<IKalvoRemessaRegistros>(QStringLiteral("TKalvoDMRemessa"));
}

TnGerente::~TnGerente() = default;

TnClientDataSet &TnGerente::DataSet() const
{
    return FRegistros->Registros();
}

void TnGerente::Preparar(TnRemessaDados *dados) const
{
    if (!dados)
        throw EnException(QStringLiteral("A execução da cobrança não tem o leiaute do banco."));
    dados->SetRegistros(FRegistros.get());
    dados->SetPanel(FPanel);
}

void TnGerenteRemessa::Gerar(const TnArgsGravar &args)
{
    if (!FOrigem)
        throw EnException(QStringLiteral("A remessa não tem a origem dos títulos."));
    Preparar(FOrigem);
    Preparar(FDestino);
    FOrigem->Gerar();
    FDestino->Gravar(args);
}

void TnGerenteRetorno::Ler(const QString &codigoEscrit, const QString &caminhoArquivo, const QString &tipoCobranca,
                           const QDate &dataBaixa)
{
    Registros().PrepararRetorno();
    Preparar(FDestino);
    FDestino->Ler(codigoEscrit, caminhoArquivo, tipoCobranca, dataBaixa);
}

QString M11NossoNumeroBB(const QString &digitos)
{
    const QString d = Digitos(digitos);
    int soma = 0;
    int peso = 9;
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        soma += d.at(i).digitValue() * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int resto = soma % 11;
    return resto == 10 ? QStringLiteral("X") : QString::number(resto);
}

QString M11NossoNumeroBRA(const QString &digitos)
{
    const int resto = RestoModulo11(digitos, 7);
    if (resto == 0)
        return QStringLiteral("0");
    return resto == 1 ? QStringLiteral("P") : QString::number(11 - resto);
}

QString M11NossoNumeroBNB(const QString &digitos, int pesoMaximo)
{
    const int resto = RestoModulo11(digitos, pesoMaximo);
    return resto < 2 ? QStringLiteral("0") : QString::number(11 - resto);
}

QString M11NossoNumeroBANRISUL(const QString &digitos)
{
    // First digit modulo 10 (weights 2, 1); second modulo 11 (weights 2 to 7) over the digits and the first.
    // A remainder of 1 is impossible for the second: the first goes up by one (10 becomes 0) and it is redone.
    int d1 = Modulo10(digitos);
    for (;;) {
        const int resto = RestoModulo11(Digitos(digitos) + QString::number(d1), 7);
        if (resto == 1) {
            d1 = (d1 + 1) % 10;
            continue;
        }
        return QString::number(d1) + QString::number(resto == 0 ? 0 : 11 - resto);
    }
}

QString GerarChaveASBACE(const QString &nossoNumero, const QString &conta, const QString &agencia, const QString &banco)
{
    // The state banks' key: nosso número (8), account (7), agency (3), two zeros and the bank (3), then the
    // double digit of the key (modulo 10, then modulo 11 over the 23 digits and the first).
    const QString base = ForcarTamanhoInt(Digitos(nossoNumero), 8) + ForcarTamanhoInt(Digitos(conta), 7) +
                         ForcarTamanhoInt(Digitos(agencia), 3) + QStringLiteral("00") +
                         ForcarTamanhoInt(Digitos(banco), 3);
    return base + M11NossoNumeroBANRISUL(base);
}

QString M11BescTRX336(const QString &digitos)
{
    return M11NossoNumeroBNB(digitos, 9);
}

QString M11NossoNumeroUNI(const QString &digitos)
{
    return M11NossoNumeroBNB(digitos, 9);
}

QString M11NossoNumeroSicoob(const QString &digitos)
{
    static const int pesos[] = {3, 1, 9, 7};
    const QString d = Digitos(digitos);
    int soma = 0;
    for (qsizetype i = 0; i < d.size(); ++i)
        soma += d.at(i).digitValue() * pesos[i % 4];
    const int resto = soma % 11;
    return resto < 2 ? QStringLiteral("0") : QString::number(11 - resto);
}

bool EhCodigoBeneficiario7DigitosCEF(const QString &codigo)
{
    return Digitos(codigo).size() == 7;
}

QString M11RestoHSBC(const QString &digitos)
{
    const int resto = RestoModulo11(digitos);
    return QString::number(resto == 10 ? 0 : resto);
}

namespace
{
// Registered collection: the range (5) the bank gives and the sequence (5), and the digit over both.
QString NossoNumeroHSBCRegistrada(const QString &base, const QString &seq)
{
    const QString faixa = Digitos(base);
    if (faixa.isEmpty())
        throw EnException(QStringLiteral("O nosso número do HSBC precisa da faixa (convênio) de 5 dígitos."));
    const QString n = ForcarTamanhoInt(faixa, 5) + ForcarTamanhoInt(seq, 5);
    return n + M11NossoNumeroBNB(n, 7);
}

// Unregistered collection (CNR): the document number (13), its digit, the kind of check ("4" with the due
// date, "5" without) and a second digit over the sum of the number so far, the beneficiary code and the due
// date as ddmmyy.
QString NossoNumeroHSBCCNR(const QString &base, const QString &seq, const QDate &vencimento)
{
    const QString cedente = Digitos(base);
    if (cedente.isEmpty())
        throw EnException(QStringLiteral("O nosso número do HSBC sem registro precisa do código do cedente."));
    const QString documento = ForcarTamanhoInt(seq, 13);
    const bool comVencimento = vencimento.isValid();
    const QString parcial = documento + M11RestoHSBC(documento) + (comVencimento ? u'4' : u'5');
    qint64 soma = parcial.toLongLong() + ForcarTamanhoInt(cedente, 7).toLongLong();
    if (comVencimento)
        soma += vencimento.toString(QStringLiteral("ddMMyy")).toLongLong();
    return parcial + M11RestoHSBC(QString::number(soma));
}
} // namespace

QString GerarNossoNumero(const QString &banco, const QString &base, const QString &sequencia, bool hsbc, int,
                         const QDate &data, int correspondente)
{
    const QString seq = Digitos(sequencia);
    const int codigoBanco = banco.toInt();
    if (codigoBanco == 1) {
        const QString convenio = Digitos(base);
        if (convenio.size() == 7)
            return convenio + ForcarTamanhoInt(seq, 10);
        if (convenio.size() == 6) {
            const QString n = convenio + ForcarTamanhoInt(seq, 5);
            return n + M11NossoNumeroBB(n);
        }
        if (convenio.size() == 4) {
            const QString n = convenio + ForcarTamanhoInt(seq, 7);
            return n + M11NossoNumeroBB(n);
        }
        throw EnException(
            QStringLiteral("O convênio do Banco do Brasil deve ter 4, 6 ou 7 dígitos (recebido \"%1\").").arg(base));
    }
    if (codigoBanco == 104) {
        const QString n = ForcarTamanhoInt(seq, 10);
        return n + M11NossoNumeroCEF(n);
    }
    if (codigoBanco == 748) {
        // Sicredi: the current year (2), "2" (numbered by the beneficiary), 5 digits and the digit over agency (4),
        // post (2) and beneficiary code (5), the base, and the number.
        const QString b = Digitos(base);
        if (b.size() != 11)
            throw EnException(QStringLiteral("A base do nosso número do Sicredi deve ter agência, posto e código do "
                                             "beneficiário (11 dígitos; recebido \"%1\").")
                                  .arg(base));
        const QString n = QDate::currentDate().toString(QStringLiteral("yy")) + u'2' + ForcarTamanhoInt(seq, 5);
        return n + M11NossoNumeroBNB(b + n, 9);
    }
    if (codigoBanco == 275 || codigoBanco == 356) {
        // Real: the 7 digits its remittance sends; the collection digit belongs to the boleto.
        return ForcarTamanhoInt(seq, 7);
    }
    if (codigoBanco == 8 || codigoBanco == 33 || codigoBanco == 351 || codigoBanco == 353) {
        // Santander: 12 digits + digit (modulo 11, weights 2 to 9).
        const QString n = ForcarTamanhoInt(seq, 12);
        return n + M11NossoNumeroBNB(n, 9);
    }
    if (codigoBanco == 4) {
        const QString n = ForcarTamanhoInt(seq, 7);
        return n + M11NossoNumeroBNB(n);
    }
    if (codigoBanco == 237) {
        // Through Bradesco as correspondent, the base is carteira (2) + year (2) + prefix (3) and the
        // sequence takes the last 6 of the 11 digits.
        if (correspondente == 237) {
            const QString b = Digitos(base);
            if (b.size() != 7)
                throw EnException(
                    QStringLiteral(
                        "A base do nosso número do correspondente Bradesco deve ter 7 dígitos (recebido \"%1\").")
                        .arg(base));
            const QString n = b.mid(2) + ForcarTamanhoInt(seq, 6);
            return n + M11NossoNumeroBRA(b.left(2) + n);
        }
        const QString n = ForcarTamanhoInt(seq, 11);
        return n + M11NossoNumeroBRA(ForcarTamanhoInt(Digitos(base), 2) + n);
    }
    if (codigoBanco == 341) {
        // The digit covers agency (4), account (5), carteira (3) and the number (8).
        const QString b = Digitos(base);
        if (b.size() != 12)
            throw EnException(
                QStringLiteral(
                    "A base do nosso número do Itaú deve ter agência, conta e carteira (12 dígitos; recebido \"%1\").")
                    .arg(base));
        const QString n = ForcarTamanhoInt(seq, 8);
        return n + M10LinhaDigitavel(b + n);
    }
    if (codigoBanco == 389) {
        // The digit covers the agency (the base) and the number.
        const QString agencia = ForcarTamanhoInt(Digitos(base).left(4), 4);
        const QString n = ForcarTamanhoInt(seq, 10);
        return n + M11NossoNumeroBNB(agencia + n, 9);
    }
    if (codigoBanco == 41) {
        const QString n = ForcarTamanhoInt(seq, 8);
        return n + M11NossoNumeroBANRISUL(n);
    }
    if (codigoBanco == 91 || codigoBanco == 136) {
        const QString n = ForcarTamanhoInt(seq, 10);
        return n + M11NossoNumeroBNB(n, 9);
    }
    if (codigoBanco == 756) {
        // Sicoob: agency (4) + beneficiary code (10) + number (7), weights 3, 1, 9, 7 from the left.
        const QString b = Digitos(base);
        if (b.size() != 14)
            throw EnException(QStringLiteral("A base do nosso número do Sicoob deve ter agência e código do cedente "
                                             "(14 dígitos; recebido \"%1\").")
                                  .arg(base));
        const QString n = ForcarTamanhoInt(seq, 7);
        return n + u'-' + M11NossoNumeroSicoob(b + n);
    }
    if (codigoBanco == 399)
        return hsbc ? NossoNumeroHSBCRegistrada(base, seq) : NossoNumeroHSBCCNR(base, seq, data);
    if (codigoBanco == 85) {
        // Account with its digit (8) + the sequence (9); the cooperative's number has no check digit.
        const QString conta = Digitos(base);
        if (conta.isEmpty())
            throw EnException(QStringLiteral("O nosso número do AILOS precisa da conta e do dígito da conta."));
        return ForcarTamanhoInt(conta, 8) + ForcarTamanhoInt(seq, 9);
    }
    if (codigoBanco == 84)
        return ForcarTamanhoInt(seq, 11);
    if (codigoBanco == 27) {
        // BESC: the 8 digits its remittance sends; the boleto's ASBACE key carries the check digits.
        return ForcarTamanhoInt(seq, 8);
    }
    if (codigoBanco == 409) {
        // Unibanco: 10 digits and the digit over them.
        const QString n = ForcarTamanhoInt(seq, 10);
        return n + M11NossoNumeroUNI(n);
    }
    if (codigoBanco == 422) {
        // Safra: the 9 digits of its remittance and of the boleto's free field.
        return ForcarTamanhoInt(seq, 9);
    }
    throw EnException(QStringLiteral("Não há regra de nosso número para o banco %1.").arg(banco));
}

} // namespace Ncobranca
