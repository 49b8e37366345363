// The CNAB 400 banks: each bank's remittance written for the office's open receivables and a return made from
// that file posting the receipt; the fields that differ between the banks' forms.
#include "billing/collection/tests/CobrancaBancariaFixture.h"

#include "framework/collection/Remessa.h"

#include <QDir>

namespace
{

// One bank's form: where the remittance puts the nosso número, and where the return carries it, the account
// and the amounts.
struct TnCaso400 {
    const char *Nome;
    int Conta, LayoutRemessa, LayoutRetorno;
    const char *Banco; // positions 77-79 of both headers
    int NossoRemInicio, NossoRemFim, NossoRetInicio, NossoRetFim;
    int AgenciaInicio, AgenciaFim, ContaInicio, ContaFim; // of the return's detail; 0: in the header
    int Pago, Juro, Data;                                 // start positions in the return detail
    const char *Ocorrencia = nullptr;                     // 109-110 of the return detail
    int CedenteInicio = 0;                                // of the return's header: the account's beneficiary code
    const char *Emissao = nullptr; // the bank's document type: the titles carry the numbers of their boletos
    int Multa = 0;                 // start position of the fine in the return detail, for a bank that gives it
};

void PrintTo(const TnCaso400 &c, std::ostream *os)
{
    *os << c.Nome;
}

const TnCaso400 kCasos[] = {
    {"Mercantil", 10, 37, 37, "389", 67, 76, 67, 76, 18, 21, 22, 28, 254, 202, 111},
    {"Nordeste", 11, 38, 38, "004", 63, 69, 63, 69, 18, 21, 24, 30, 254, 267, 111},
    {"SicoobBradesco", 16, 39, 39, "756", 76, 81, 76, 81, 0, 0, 0, 0, 254, 267, 296},
    {"UnicredBradesco", 14, 16, 16, "091", 193, 203, 136, 146, 25, 29, 30, 42, 254, 267, 147},
    {"Unicred", 15, 32, 41, "136", 193, 203, 51, 61, 18, 21, 23, 30, 254, 267, 111, "06"},
    {"Bradesco", 12, 15, 15, "237", 71, 81, 71, 81, 26, 29, 30, 36, 254, 267, 296},
    {"Itau", 13, 19, 19, "341", 63, 70, 63, 70, 18, 21, 24, 28, 254, 267, 111, "06"},
    {"Sicredi", 17, 7, 7, "748", 51, 55, 51, 55, 0, 0, 0, 0, 254, 267, 111, nullptr, 27, nullptr, 280},
    {"Banrisul", 18, 23, 23, "041", 63, 70, 127, 134, 0, 0, 0, 0, 254, 267, 111, nullptr, 0, "08"},
    {"Bancoob", 19, 13, 13, "756", 63, 73, 63, 73, 18, 21, 23, 30, 254, 267, 111, nullptr, 0, "2", 189},
    // BESC writes the number only when the client issues the boleto; Unibanco's return gives the paid value at
    // 153 and its number's digit at 73.
    {"Besc", 20, 9, 9, "027", 63, 70, 63, 70, 0, 0, 0, 0, 254, 267, 111, nullptr, 0, "2"},
    {"Unibanco", 21, 11, 11, "409", 63, 73, 63, 73, 0, 0, 0, 0, 153, 267, 111},
};

// A cash account of each CNAB 400 bank; the file counters of some start above 0.
void InserirContas400()
{
    Nutildb::ExecutarSQLDireto(
        S("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
          "DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, CODIGOCEDENTE, NUMEROARQREM) values "
          "(10, 'Mercantil', 389, 1234, 56789, '0', '123456789', 'R', null, null), "
          "(11, 'Nordeste', 4, 22, 1234567, '8', '1', 'R', null, 7), "
          "(12, 'Bradesco', 237, 1234, 7654321, '3', '1234567', 'R', null, 7), "
          "(13, 'Itaú', 341, 1234, 12345, '6', '1', 'R', null, 7), "
          "(14, 'Unicred Bradesco', 91, 1234, 123456, '1', '1234567', 'R', null, 10), "
          "(15, 'Unicred', 136, 1234, 1234567, '1', '1234567', 'R', null, 10), "
          "(16, 'Sicoob Bradesco', 237, 4321, 98765, '0', '7654321', 'R', null, 7), "
          "(17, 'Sicredi', 748, 1234, 56789, '0', '1', 'R', '12345', null), "
          "(18, 'Banrisul', 41, 1234, 1234567, '0', '1', 'R', '123456789', null), "
          "(19, 'Bancoob 400', 756, 4321, 1234567, '9', '1', 'R', '12345-6', null), "
          "(20, 'BESC', 27, 123, 123456, '7', '1', 'R', '1234', 3), "
          "(21, 'Unibanco', 409, 1234, 12345, '1', '1', 'R', null, null), "
          "(22, 'Safra', 422, 1234, 1234567, '9', '1', 'R', null, 7), "
          "(23, 'Uniprime', 84, 1234, 40817, '3', '1', 'R', null, 4)"));
    Nutildb::ExecutarSQLDireto(S("update CAIXACONTA set POSTOBENEFICIARIO = '05' where CODIGOCAIXACONTA = 17"));
    // Sicredi's boletos carry the beneficiary's post.
    if (nDMSQLDataSet::PegarValorCampo(S("BANCO"), S("CODIGOBANCO"), S("CODIGOBANCO = 748")).isNull())
        Nutildb::ExecutarSQLDireto(S("insert into BANCO (CODIGOBANCO, NOMEBANCO) values (748, 'Sicredi')"));
    Nutildb::ExecutarSQLDireto(S("update BANCO set POSTOBENEFICIARIO = '1' where CODIGOBANCO = 748"));
    Nutildb::ExecutarSQLDireto(S("update CAIXACONTA set TAXAMULTACONTA = 2, TAXAJUROCONTA = 3"));
    // Receipts are booked on the accounts' plan account of the chart.
    Nutildb::ExecutarSQLDireto(S("update CAIXACONTA set CODIGOCAIXAPLANO = 310 where CODIGOCAIXAPLANO is null"));
}

class DbCobranca400Test : public DbCobrancaBancariaTest, public ::testing::WithParamInterface<TnCaso400>
{
  protected:
    void SetUp() override
    {
        DbCobrancaBancariaTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        InserirContas400();
    }
    int NumeroArquivo(int conta) const
    {
        return Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = ?", {conta}).toInt();
    }
    // The office's titles numbered 1 to 3 on the account, as their boletos did.
    static void NumerarTitulos(int conta)
    {
        Nutildb::ExecutarSQLDireto(S("update CONTARECEBER set CODIGOCAIXACONTA = ?, NOSSONUMERO = cast(substr("
                                     "NUMERODCTOCR, 2, 1) as integer) where CODIGOESCRIT = 1"),
                                   {conta});
    }
    // A return detail: zeros in every numeric column, the given texts at their positions.
    static QString Detalhe(std::initializer_list<std::pair<int, QString>> campos)
    {
        QString l = S("1") + QString(399, u'0');
        for (const auto &[inicio, texto] : campos)
            l.replace(inicio - 1, texto.size(), texto);
        return l;
    }
};

TEST_P(DbCobranca400Test, RemittanceRoundTripsThroughTheBanksReturn)
{
    const TnCaso400 &c = GetParam();
    FAjustar = [](TnDMPowerParam &p) {
        if (p.Param(S("pPrefixoNossoNumero")).Enabled())
            p.Param(S("pPrefixoNossoNumero")).SetAsString(S("714"));
    };
    if (c.Emissao)
        NumerarTitulos(c.Conta);
    const int antes = NumeroArquivo(c.Conta);
    const QString arq = Arquivo("cnab400.rem");
    const TnResultadoExecucao r = Remessa(c.Conta, c.LayoutRemessa, arq, c.Emissao ? S(c.Emissao) : S("1"));
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    FAjustar = nullptr;

    // Every record 400 characters and CR LF, numbered from 1; one file number taken.
    const QByteArray bytes = Conteudo(arq);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QStringList linhas = DeWindows1252(bytes.chopped(2)).split(S("\r\n"));
    ASSERT_EQ(linhas.size(), 5);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(linhas.at(i).size(), 400);
        EXPECT_EQ(linhas.at(i).mid(394, 6), QString::number(i + 1).rightJustified(6, u'0'));
    }
    EXPECT_EQ(linhas.first().left(9), S("01REMESSA"));
    EXPECT_EQ(linhas.first().mid(76, 3), S(c.Banco));
    // The header is dated the day the file is written, whatever date the panel's filter has (20/12/2026).
    if (c.LayoutRemessa == 7)
        EXPECT_EQ(linhas.first().mid(94, 8), QDate::currentDate().toString(S("yyyyMMdd")));
    else
        EXPECT_EQ(linhas.first().mid(94, 6), QDate::currentDate().toString(S("ddMMyy")));
    EXPECT_EQ(linhas.last().left(1), S("9"));
    EXPECT_EQ(NumeroArquivo(c.Conta), antes + 1);
    // The titles were numbered from 1 and the numbers written back.
    EXPECT_EQ(Valor("select NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = 'T2'").toLongLong(), 2);

    // The bank pays T2 (250.00) with 10.00 more: the title's value is received and the rest is interest; of a
    // bank that gives the fine (3.00), the fine, and interest only what is left of the 10.00.
    const QString detalheT2 = linhas.at(2);
    const QString nosso = detalheT2.mid(c.NossoRemInicio - 1, c.NossoRemFim - c.NossoRemInicio + 1);
    QString header = S("0") + QString(399, u' ');
    header.replace(76, 3, S(c.Banco));
    const qint64 numeroConta =
        Valor("select NUMEROCONTA from CAIXACONTA where CODIGOCAIXACONTA = ?", {c.Conta}).toLongLong();
    const QString agencia =
        Valor("select NUMEROAGENCIA from CAIXACONTA where CODIGOCAIXACONTA = ?", {c.Conta}).toString();
    if (c.CedenteInicio != 0)
        header.replace(c.CedenteInicio - 1, 5,
                       Valor("select CODIGOCEDENTE from CAIXACONTA where CODIGOCAIXACONTA = ?", {c.Conta}).toString());
    if (c.AgenciaInicio == 0 && c.CedenteInicio == 0) {
        header.replace(100, 4, agencia.rightJustified(4, u'0'));
        header.replace(105, 7, QString::number(numeroConta).rightJustified(7, u'0'));
    }
    QString d = Detalhe({{c.NossoRetInicio, nosso.rightJustified(c.NossoRetFim - c.NossoRetInicio + 1, u'0')},
                         {c.Pago, Centavos(26000, 13)},
                         {c.Juro, Centavos(1000, 13)},
                         {c.Data, S("181226")}});
    if (c.AgenciaInicio != 0) {
        d.replace(c.AgenciaInicio - 1, c.AgenciaFim - c.AgenciaInicio + 1,
                  agencia.rightJustified(c.AgenciaFim - c.AgenciaInicio + 1, u'0'));
        d.replace(c.ContaInicio - 1, c.ContaFim - c.ContaInicio + 1,
                  QString::number(numeroConta).rightJustified(c.ContaFim - c.ContaInicio + 1, u'0'));
    }
    if (c.Ocorrencia)
        d.replace(108, 2, S(c.Ocorrencia));
    if (c.Multa != 0)
        d.replace(c.Multa - 1, 13, Centavos(300, 13));
    const QString ret = Arquivo("cnab400.ret");
    Gravar(ret, {header, d, S("9") + QString(399, u' ')});
    const TnResultadoExecucao rr = Retorno(c.LayoutRetorno, ret);
    ASSERT_TRUE(rr.Ok()) << rr.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    ASSERT_EQ(Recebidos(), 1) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T2"));
    EXPECT_EQ(Valor("select VALORRCTOCR from CONTARECEBIDA").toString().toDouble(), 250.0);
    EXPECT_EQ(Valor("select JURORCTOCR from CONTARECEBIDA").toString().toDouble(), c.Multa != 0 ? 7.0 : 10.0);
    EXPECT_EQ(Valor("select coalesce(MULTARCTOCR, 0) from CONTARECEBIDA").toString().toDouble(),
              c.Multa != 0 ? 3.0 : 0.0);
    EXPECT_EQ(Valor("select DATARCTOCR from CONTARECEBIDA").toDate(), QDate(2026, 12, 18));
    EXPECT_EQ(Valor("select CODIGOCAIXACONTA from CONTARECEBIDA").toInt(), c.Conta);

    // A second reading of the same file posts nothing more; a file of another bank is refused.
    Retorno(c.LayoutRetorno, ret);
    EXPECT_EQ(Recebidos(), 1);
    header.replace(76, 3, S("999"));
    Gravar(ret, {header, d});
    const TnResultadoExecucao outro = Retorno(c.LayoutRetorno, ret);
    EXPECT_FALSE(outro.Ok());
    EXPECT_TRUE(outro.Mensagem.contains(S("Arquivo Inválido!"))) << outro.Mensagem.toStdString();
}

class DbCobranca400CamposTest : public DbCobrancaBancariaTest
{
  protected:
    void SetUp() override
    {
        DbCobrancaBancariaTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        InserirContas400();
    }
    // The lines of a remittance with the panel options given (alias, value), in order.
    // The first run numbers the titles; the later ones use those numbers.
    QStringList Linhas(int conta, int layout, std::initializer_list<std::pair<const char *, const char *>> opcoes)
    {
        const QString emissao = !FEmissao.isEmpty() ? FEmissao : (FArquivos == 0 ? S("1") : S("2"));
        const QList<std::pair<const char *, const char *>> lista(opcoes);
        FAjustar = [lista](TnDMPowerParam &p) {
            for (const auto &[alias, valor] : lista)
                p.npqPowerParam().AlterarValor(S(alias), S(valor));
        };
        const QString arq = TempPath() + QStringLiteral("/campos%1.rem").arg(++FArquivos);
        const TnResultadoExecucao r = Remessa(conta, layout, arq, emissao);
        FAjustar = nullptr;
        if (!r.Ok()) {
            ADD_FAILURE() << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
            return QStringList(8, QString(400, u' '));
        }
        return DeWindows1252(Conteudo(arq)).split(S("\r\n"), Qt::SkipEmptyParts);
    }
    static QString Pos(const QString &linha, int inicio, int fim) { return linha.mid(inicio - 1, fim - inicio + 1); }
    int FArquivos = 0;
    QString FEmissao; // the boleto option of the next files, when not the usual one
};

TEST_F(DbCobranca400CamposTest, OptionsReachTheirPositions)
{
    // Mercantil: a percentage fine writes its code and value; the nosso número without its digit twice.
    QStringList l = Linhas(10, 37, {{"pMulta", "2"}});
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(Pos(l.at(2), 2, 17), S("092") + S("0000000000200"));
    EXPECT_EQ(Pos(l.at(2), 67, 76), Pos(l.at(2), 111, 120));
    EXPECT_EQ(Pos(l.at(2), 67, 76), S("0000000002"));

    // Banco do Nordeste: no protest writes 99 days; 5 days of protest write 05.
    l = Linhas(11, 38, {});
    EXPECT_EQ(Pos(l.at(1), 392, 393), S("99"));
    l = Linhas(11, 38, {{"pProtesto", "1"}, {"pProtestoDias", "5"}});
    EXPECT_EQ(Pos(l.at(1), 392, 393), S("05"));
    EXPECT_EQ(Pos(l.at(1), 63, 69), S("0000001"));

    // Unicred's own form: no fine is code 3, exempt interest code 5, the chosen occurrence; its district is
    // left-aligned, Bradesco's form right-aligns it.
    l = Linhas(15, 32, {{"pMulta", "0"}, {"pJuro", "3"}, {"pIdentificacaoOcorrencia", "06"}});
    EXPECT_EQ(Pos(l.at(1), 94, 105), S("3") + S("0000000000") + S("5"));
    EXPECT_EQ(Pos(l.at(1), 109, 110), S("06"));
    EXPECT_EQ(Pos(l.at(1), 161, 173), S("0000000000000"));
    l = Linhas(14, 16, {});
    EXPECT_EQ(Pos(l.at(1), 109, 111), S("001"));

    // Bradesco "Unicred - SC": the account's description in the header, 14 blanks and the nosso número at
    // 38-62; "Unicred": the chosen occurrence and the payer's registration at 335-349.
    l = Linhas(12, 35, {});
    EXPECT_EQ(Pos(l.at(0), 47, 76).trimmed(), S("BRADESCO"));
    EXPECT_EQ(Pos(l.at(1), 38, 62), QString(14, u' ') + Pos(l.at(1), 71, 81));
    EXPECT_EQ(Pos(l.at(1), 109, 110), S("01"));
    l = Linhas(12, 16, {{"pIdentificacaoOcorrencia", "09"}});
    EXPECT_EQ(Pos(l.at(1), 109, 110), S("09"));
    EXPECT_EQ(Pos(l.at(1), 335, 349), S("000012345678909"));
    EXPECT_EQ(Pos(l.at(1), 38, 62), QString(25, u'0'));

    // Itaú: a fine adds a record after each title, dated the given days after the due date; the sequence runs
    // through both.
    l = Linhas(13, 19, {{"pMulta", "2"}, {"pDiaCobrancaMulta", "5"}});
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(Pos(l.at(2), 1, 23), S("2") + S("2") + S("15012027") + S("0000000000200"));
    EXPECT_EQ(Pos(l.at(2), 395, 400), S("000003"));
    EXPECT_EQ(Pos(l.at(7), 395, 400), S("000008"));
}

TEST_F(DbCobranca400CamposTest, SicrediWritesItsRegisteredAndUnregisteredFormsAndNegativeListing)
{
    // Registered, interest per day: 3% a month of 100.00 is 0.10 a day; the discount date is the day before the
    // due date; the nosso número is year, "2", the number and its digit over agency, post and beneficiary.
    QStringList l = Linhas(17, 7, {{"pJuro", "1"}, {"pMulta", "2"}});
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(Pos(l.at(0), 1, 31), S("01REMESSA01COBRANCA       12345"));
    EXPECT_EQ(Pos(l.at(0), 391, 400), S("2.00000001"));
    EXPECT_EQ(Pos(l.at(1), 1, 19), S("1AAA") + QString(12, u' ') + S("AAA"));
    const QString corpo = QDate::currentDate().toString(S("yy")) + S("200001");
    EXPECT_EQ(Pos(l.at(1), 48, 56), corpo + Ncobranca::M11NossoNumeroBNB(S("12340512345") + corpo, 9));
    EXPECT_EQ(Pos(l.at(1), 57, 74).mid(6, 8), QDate::currentDate().toString(S("yyyyMMdd")));
    EXPECT_EQ(Pos(l.at(1), 93, 96), S("0200"));
    EXPECT_EQ(Pos(l.at(1), 109, 126), S("01T1        100127"));
    EXPECT_EQ(Pos(l.at(1), 149, 150), S("AN"));
    EXPECT_EQ(Pos(l.at(1), 157, 179), S("0000") + S("0000000000010") + S("090127"));
    EXPECT_EQ(Pos(l.at(1), 193, 196), S("0000"));
    EXPECT_EQ(Pos(l.at(1), 219, 234), S("10") + S("00012345678909"));
    EXPECT_EQ(Pos(l.at(1), 235, 274).trimmed(), S("CLIENTE JOSE"));
    EXPECT_EQ(Pos(l.at(1), 335, 339), S("00000"));
    EXPECT_EQ(Pos(l.at(4), 1, 10), S("9174812345"));

    // Not registered, a monthly rate, listed automatically after 10 days: no protest then.
    l = Linhas(17, 7,
               {{"pTipoCobranca", "2"},
                {"pJuro", "2"},
                {"pProtesto", "1"},
                {"pProtestoDias", "5"},
                {"pFormaNegativacao", "2"},
                {"pNegativacaoDias", "10"}});
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(Pos(l.at(1), 2, 3), S("C "));
    EXPECT_EQ(Pos(l.at(1), 19, 19), S("B"));
    EXPECT_EQ(Pos(l.at(1), 57, 58), S(" B"));
    EXPECT_EQ(Pos(l.at(1), 109, 110), S("45"));
    EXPECT_EQ(Pos(l.at(1), 150, 150), S(" "));
    EXPECT_EQ(Pos(l.at(1), 157, 173), S("    ") + S("0000000000300"));
    EXPECT_EQ(Pos(l.at(1), 193, 196), S("0610"));
    EXPECT_EQ(Pos(l.at(1), 220, 220), S(" "));

    // Listing with the bureaus leaves no protest to choose.
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
    p->Configurar();
    p->npqPowerParam().AlterarValor(S("pLayout"), S("7"));
    p->npqPowerParam().AlterarValor(S("pProtesto"), S("1"));
    p->npqPowerParam().AlterarValor(S("pFormaNegativacao"), S("1"));
    EXPECT_EQ(p->Param(S("pProtesto")).GetAsString(), S("3"));
    EXPECT_FALSE(p->Param(S("pProtesto")).Enabled());
    EXPECT_FALSE(p->Param(S("pNegativacaoDias")).Enabled());
    p->npqPowerParam().AlterarValor(S("pFormaNegativacao"), S("0"));
    EXPECT_TRUE(p->Param(S("pProtesto")).Enabled());
}

TEST_F(DbCobranca400CamposTest, SicrediReturnTakesTheAccountOfItsBeneficiaryCode)
{
    ASSERT_EQ(Linhas(17, 7, {}).size(), 5);
    auto detalhe = [](qint64 nosso, qint64 pago, qint64 tarifa, const char *tipo = "0", const char *ocorrencia = "06") {
        QString l = S("1") + QString(399, u'0');
        for (const auto &[inicio, texto] : std::initializer_list<std::pair<int, QString>>{
                 {14, S(tipo)},
                 {48, S("262") + QString::number(nosso).rightJustified(5, u'0') + S("0")},
                 {109, S(ocorrencia)},
                 {111, S("181226")},
                 {176, Centavos(tarifa, 13)},
                 {254, Centavos(pago, 13)}})
            l.replace(inicio - 1, texto.size(), texto);
        return l;
    };
    QString header = S("0") + QString(399, u' ');
    header.replace(26, 5, S("99999")).replace(76, 3, S("748"));
    const QString ret = Arquivo("sicredi.ret");
    Gravar(ret, {header, detalhe(1, 10000, 0)});
    TnResultadoExecucao r = Retorno(7, ret);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Mensagem, S("Nenhuma conta caixa localizada para o código cedente 99999, verifique!"));
    EXPECT_EQ(Recebidos(), 0);

    // T1 paid with the bank's 1.50 fee, which is not imported; an entry confirmation and a line that is only the
    // fee are no payments.
    header.replace(26, 5, S("12345"));
    Gravar(ret, {header, detalhe(1, 10000, 150), detalhe(2, 25000, 0, "A", "02"), detalhe(3, 150, 150)});
    r = Retorno(7, ret);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Recebidos(), 1) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T1"));
    EXPECT_EQ(Valor("select VALORRCTOCR from CONTARECEBIDA").toString().toDouble(), 100.0);
    EXPECT_EQ(Valor("select coalesce(VALORTARIFA, 0) from CONTARECEBIDA").toString().toDouble(), 0.0);
    EXPECT_EQ(Valor("select CODIGOCAIXACONTA from CONTARECEBIDA").toInt(), 17);
}

TEST_F(DbCobranca400CamposTest, BanrisulWritesDocumentTypeFineProtestAndInterestCodes)
{
    Nutildb::ExecutarSQLDireto(S("update CONTARECEBER set CODIGOCAIXACONTA = 18, NOSSONUMERO = cast(substr("
                                 "NUMERODCTOCR, 2, 1) as integer) where CODIGOESCRIT = 1"));
    FEmissao = S("08"); // the titles are numbered already
    QStringList l = Linhas(18, 23,
                           {{"pCarteira", "1"},
                            {"pMulta", "2"},
                            {"pProtesto", "1"},
                            {"pProtestoDias", "5"},
                            {"pJuro", "1"},
                            {"pAceite", "1"}});
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(Pos(l.at(0), 27, 39), S("1234123456789"));
    EXPECT_EQ(Pos(l.at(0), 77, 87), S("041BANRISUL"));
    EXPECT_EQ(Pos(l.at(0), 395, 400), S("000001"));
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 18").toInt(), 1);
    const QString &d = l.at(1);
    EXPECT_EQ(Pos(d, 63, 72), Ncobranca::GerarNossoNumero(S("041"), S("1"), S("1")));
    EXPECT_EQ(Pos(d, 73, 104).trimmed(), S("Nao receber apos o vencimento"));
    EXPECT_EQ(Pos(d, 108, 110), S("101"));
    EXPECT_EQ(Pos(d, 148, 150), S("08A"));
    // Protest after 5 days, the fine instruction, interest as the account's rate; a fine of 2% is 020.
    EXPECT_EQ(Pos(d, 157, 173), S("0918") + S("0") + S("000000000300"));
    EXPECT_EQ(Pos(d, 322, 326), S("02001"));
    EXPECT_EQ(Pos(d, 370, 371), S("05"));
    EXPECT_EQ(Pos(l.at(4), 28, 40), S("0000000043000"));
    EXPECT_EQ(Pos(l.at(4), 395, 400), S("000005"));

    // Collection without boleto numbers, no fine, no protest, exempt interest, not accepted.
    FEmissao = S("04");
    l = Linhas(18, 23, {{"pMulta", "0"}, {"pProtesto", "3"}, {"pJuro", "3"}, {"pAceite", "0"}});
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(Pos(l.at(1), 63, 72), QString(10, u' '));
    EXPECT_EQ(Pos(l.at(1), 148, 150), S("04N"));
    EXPECT_EQ(Pos(l.at(1), 157, 173), S("23   ") + QString(12, u' '));
    EXPECT_EQ(Pos(l.at(1), 322, 326), QString(5, u' '));
    EXPECT_EQ(Pos(l.at(1), 370, 371), S("  "));
}

TEST_F(DbCobranca400CamposTest, BanrisulPayerDetailLinesCarryTheInvoicesServicesAndWithheldTaxes)
{
    Nutildb::ExecutarSQLDireto(S("update CONTARECEBER set CODIGOCAIXACONTA = 18, NOSSONUMERO = cast(substr("
                                 "NUMERODCTOCR, 2, 1) as integer) where CODIGOESCRIT = 1"));
    // T1 is invoice T 1: four services, the last with a long text, and 2.15 withheld; T3's invoice has no
    // service and nothing withheld; T2 has no invoice.
    for (int servico : {10, 20, 30, 40})
        Exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
             "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) "
             "values (?, ?, 0, 1, '0', '0', '0', '0', '0', '0', '0', 1)",
             {servico, servico == 40 ? S("Consultoria tributária para empresas do Simples")
                                     : QStringLiteral("Serviço %1").arg(servico)});
    for (int numero : {1, 3})
        Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
             "CANCELADANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORIRRF, VALORPIS) "
             "values (1, 'T', ?, 100, ?, ?, '0', 1, ?, 1, ?, ?)",
             {numero, QDate(2026, 12, 1), QDate(2026, 12, 1), QDateTime(QDate(2026, 12, 1), QTime(8, 0)),
              numero == 1 ? S("1.50") : S("0"), numero == 1 ? S("0.65") : S("0")});
    int seq = 0;
    for (int servico : {30, 10, 40, 20})
        Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
             "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, OBSSERVNOTAITEM) "
             "values (1, 'T', 1, ?, ?, 1, 25, 25, ?)",
             {++seq, servico, servico == 40 ? S("competência de novembro e dezembro de 2026") : QString()});
    FEmissao = S("04");
    const QStringList l = Linhas(18, 25, {{"pJuro", "1"}, {"pMulta", "2"}});
    ASSERT_EQ(l.size(), 7);
    for (qsizetype i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.at(i).size(), 400);
        EXPECT_EQ(Pos(l.at(i), 395, 400), QString::number(i + 1).rightJustified(6, u'0'));
    }
    // The detail is never accepted and carries a daily interest: 3% a month of 100.00 is 0.10.
    EXPECT_EQ(Pos(l.at(1), 150, 150), S("N"));
    EXPECT_EQ(Pos(l.at(1), 162, 173), S("000000000010"));
    EXPECT_EQ(Pos(l.at(1), 322, 324), S("020"));
    const QString &p1 = l.at(2);
    EXPECT_EQ(Pos(p1, 1, 37), S("102") + S("12345678000195") + S("0000123456789") + QString(7, u' '));
    EXPECT_EQ(Pos(p1, 38, 72), S("T1") + QString(23, u' ') + Ncobranca::GerarNossoNumero(S("041"), S("1"), S("1")));
    EXPECT_EQ(Pos(p1, 108, 111), S("198 "));
    EXPECT_EQ(Pos(p1, 112, 201).trimmed(), S("SERVICO 10  R$ 25,00"));
    EXPECT_EQ(Pos(p1, 203, 292).trimmed(), S("SERVICO 20  R$ 25,00"));
    EXPECT_EQ(Pos(p1, 294, 383).trimmed(), S("SERVICO 30  R$ 25,00"));
    // The fourth service is cut before its value; the withheld taxes close the record.
    const QString &p2 = l.at(3);
    EXPECT_EQ(Pos(p2, 112, 201),
              S("CONSULTORIA TRIBUTARIA PARA EMPRESAS DO SIMPLES COMPETENCIA DE NOVEMBRO E DEZEMBR") + S(" R$ 25,00"));
    EXPECT_EQ(Pos(p2, 203, 292).trimmed(), S("IMPOSTOS RETIDOS(-) R$ 2,15"));
    EXPECT_EQ(Pos(p2, 294, 383), QString(90, u' '));
    EXPECT_EQ(Pos(l.at(4), 1, 1), S("1"));
    EXPECT_EQ(Pos(l.at(4), 38, 39), S("T2"));
    EXPECT_EQ(Pos(l.at(5), 38, 39), S("T3"));
}

TEST_F(DbCobranca400CamposTest, EachFileTakesOneNumberOfTheAccount)
{
    // Two files of one Unicred account counted from 10: the files carry 11 and 12, the account keeps 12.
    QStringList l = Linhas(14, 16, {});
    EXPECT_EQ(Pos(l.at(0), 111, 117), S("0000011"));
    l = Linhas(14, 16, {});
    EXPECT_EQ(Pos(l.at(0), 111, 117), S("0000012"));
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 14").toInt(), 12);
    // Bradesco's header carries the number before this file's.
    l = Linhas(12, 15, {});
    EXPECT_EQ(Pos(l.at(0), 111, 117), S("0000007"));
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 12").toInt(), 8);
}

TEST_F(DbCobranca400CamposTest, AValueThatDoesNotFitIsRefusedNamingTheFieldAndWritesNothing)
{
    // Nordeste's account field has 7 digits.
    Exec("update CAIXACONTA set NUMEROCONTA = 123456789 where CODIGOCAIXACONTA = 11");
    const QString arq = Arquivo("largo.rem");
    const TnResultadoExecucao r = Remessa(11, 38, arq);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Mensagem.contains(S("Conta"))) << r.Mensagem.toStdString();
    EXPECT_FALSE(QFile::exists(arq));
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 11").toInt(), 7);
    EXPECT_EQ(Valor("select count(*) from CONTARECEBER where NOSSONUMERO is not null").toInt(), 0);
}

TEST_F(DbCobranca400CamposTest, ReturnsReadEveryDetailAndNameAnUnknownAccountOnce)
{
    ASSERT_EQ(Linhas(13, 19, {}).size(), 5); // Itaú numbers T1 to T3 on account 13
    auto itau = [](qint64 nosso, qint64 pago, qint64 juro, const char *conta = "12345", const char *ocorrencia = "06") {
        QString l = S("1") + QString(399, u'0');
        for (const auto &[inicio, texto] :
             std::initializer_list<std::pair<int, QString>>{{18, S("1234")},
                                                            {24, S(conta)},
                                                            {63, QString::number(nosso).rightJustified(8, u'0')},
                                                            {109, S(ocorrencia)},
                                                            {111, S("181226")},
                                                            {176, Centavos(200, 13)},
                                                            {254, Centavos(pago, 13)},
                                                            {267, Centavos(juro, 13)}})
            l.replace(inicio - 1, texto.size(), texto);
        return l;
    };
    QString header = S("0") + QString(399, u' ');
    header.replace(76, 3, S("341"));
    // No trailer: the last detail is read too. Two lines of an account not configured: one message. An entry
    // confirmation ("02") is no payment. A charge without payment is the bank's fee.
    QString cobranca = itau(3, 0, 350);
    cobranca.replace(175, 13, Centavos(0, 13));
    const QString ret = Arquivo("itau.ret");
    Gravar(ret, {header, itau(1, 9800, 0), itau(9, 100, 0, "99999"), itau(9, 100, 0, "99999"),
                 itau(2, 0, 0, "12345", "02"), cobranca});
    FAjustar = [](TnDMPowerParam &p) { p.Param(S("pImportarTarifa")).SetAsString(S("1")); };
    Dialogs().Responder(S("Sim")); // post the lines read without error
    Retorno(19, ret);
    FAjustar = nullptr;
    const QString todas = FMensagens.join(u'\n');
    EXPECT_EQ(todas.count(S("Conta: 99999")), 1) << todas.toStdString();
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toInt(), 0);
    // With the fee imported the bank's 98.00 plus its 2.00 fee settle T1 (100.00) in full.
    EXPECT_EQ(Valor("select VALORRCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toString().toDouble(), 100.0)
        << todas.toStdString();
    EXPECT_EQ(Valor("select VALORTARIFA from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toString().toDouble(), 2.0);
    // A charge without payment would be a receipt of nothing but the bank's fee: an office that books its
    // receipts as financial transactions cannot book one of no value, so the line is refused and named.
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T3'").toInt(), 0);
    EXPECT_TRUE(todas.contains(S("documento T3, nosso número 00000003, valor 0,00: recebimento recusado")))
        << todas.toStdString();
}

TEST_F(DbCobranca400CamposTest, AFeeOnlyLineIsRefusedNamingItsTitleWhetherTheOfficeIntegratesOrNot)
{
    ASSERT_EQ(Linhas(17, 7, {}).size(), 5); // Sicredi numbers T1 to T3 on account 17
    auto detalhe = [](qint64 nosso, qint64 pago, qint64 tarifa) {
        QString l = S("1") + QString(399, u'0');
        for (const auto &[inicio, texto] : std::initializer_list<std::pair<int, QString>>{
                 {14, S("0")},
                 {48, S("262") + QString::number(nosso).rightJustified(5, u'0') + S("0")},
                 {109, S("06")},
                 {111, S("181226")},
                 {176, Centavos(tarifa, 13)},
                 {254, Centavos(pago, 13)}})
            l.replace(inicio - 1, texto.size(), texto);
        return l;
    };
    QString header = S("0") + QString(399, u' ');
    header.replace(26, 5, S("12345")).replace(76, 3, S("748"));
    const QString ret = Arquivo("tarifa.ret");
    // T1 paid; T3's line is the bank's 1.50 fee and nothing received.
    Gravar(ret, {header, detalhe(1, 10000, 0), detalhe(3, 150, 150), S("9") + QString(399, u' ')});
    // An office that does not book its receipts as financial transactions, then one that does; no office filter, so
    // no integration check before the reading.
    for (const char *integra : {"0", "1"}) {
        SCOPED_TRACE(integra);
        Exec("delete from CONTARECEBIDA");
        Exec("update CONTARECEBER set STATUSCR = 1");
        Exec("update CFGESCRITORIO set INTEGRARRCTOCAIXA = ? where CODIGOESCRIT = 1", {S(integra)});
        FAjustar = [](TnDMPowerParam &p) { p.Param(S("pImportarTarifa")).SetAsString(S("1")); };
        const TnResultadoExecucao r = Retorno(7, ret, QString());
        FAjustar = nullptr;
        const QString todas = FMensagens.join(u'\n');
        EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toInt(), 1)
            << todas.toStdString();
        EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T3'").toInt(), 0);
        EXPECT_TRUE(todas.contains(S("Documento T3: a linha traz só a tarifa bancária (1,50)"))) << todas.toStdString();
        // The receipt kept beside the line refused: completed with items refused.
        EXPECT_EQ(r.CodigoSaida(), 3) << todas.toStdString();
    }
}

TEST_F(DbCobranca400CamposTest, BancoobReturnWithoutBeneficiaryCodeReadsTheFirstColumnSet)
{
    // A header with zeros where the beneficiary code goes: agency at 21-24, account at 25-33, the number at 71-77.
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 19, NOSSONUMERO = cast(substr(NUMERODCTOCR, 2, 1) as integer) "
         "where CODIGOESCRIT = 1");
    auto detalhe = [](qint64 nosso, qint64 pago, const char *conta = "001234567") {
        QString l = S("1") + QString(399, u'0');
        for (const auto &[inicio, texto] :
             std::initializer_list<std::pair<int, QString>>{{21, S("4321")},
                                                            {25, S(conta)},
                                                            {34, S("9")},
                                                            {71, QString::number(nosso).rightJustified(7, u'0')},
                                                            {109, S("06")},
                                                            {111, S("181226")},
                                                            {254, Centavos(pago, 13)}})
            l.replace(inicio - 1, texto.size(), texto);
        return l;
    };
    QString header = S("0") + QString(399, u' ');
    header.replace(31, 7, S("0000000")).replace(76, 3, S("756"));
    const QString ret = Arquivo("bancoob1.ret");
    Gravar(ret, {header, detalhe(2, 25000), detalhe(3, 8000, "009999999"), S("9") + QString(399, u' ')});
    Dialogs().Responder(S("Sim")); // post the line read without error
    const TnResultadoExecucao r = Retorno(13, ret);
    const QString todas = FMensagens.join(u'\n');
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T2")) << todas.toStdString();
    EXPECT_EQ(Recebidos(), 1);
    EXPECT_EQ(Valor("select VALORRCTOCR from CONTARECEBIDA").toString().toDouble(), 250.0);
    // The other line names an account that is not configured: listed, not posted.
    EXPECT_TRUE(todas.contains(S("Conta: 9999999"))) << todas.toStdString();
    EXPECT_EQ(r.CodigoSaida(), 3);
}

TEST_F(DbCobranca400CamposTest, BanrisulRefusesANumberFoundInTwoOfItsAccounts)
{
    // Banrisul's lines name no account: the title is the one of its number among the bank's accounts. Number 2 is
    // T2's in one account and T3's in the other, so its line settles neither.
    Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
         "DIGITOCONTA, NUMEROCONVENIO, CODIGOCEDENTE, CODIGOCAIXAPLANO) values (27, 'Banrisul 2', 41, 4321, 7654321, "
         "'0', '1', '987654321', 310)");
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 18, NOSSONUMERO = 1 where NUMERODCTOCR = 'T1'");
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 18, NOSSONUMERO = 2 where NUMERODCTOCR = 'T2'");
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 27, NOSSONUMERO = 2 where NUMERODCTOCR = 'T3'");
    auto detalhe = [](qint64 nosso, qint64 pago) {
        QString l = S("1") + QString(399, u'0');
        for (const auto &[inicio, texto] : std::initializer_list<std::pair<int, QString>>{
                 {127, QString::number(nosso).rightJustified(8, u'0')}, {111, S("181226")}, {254, Centavos(pago, 13)}})
            l.replace(inicio - 1, texto.size(), texto);
        return l;
    };
    QString header = S("0") + QString(399, u' ');
    header.replace(76, 3, S("041"));
    const QString ret = Arquivo("banrisul.ret");
    Gravar(ret, {header, detalhe(1, 10000), detalhe(2, 8000), S("9") + QString(399, u' ')});
    Dialogs().Responder(S("Sim")); // post the lines read without error
    Retorno(23, ret);
    const QString todas = FMensagens.join(u'\n');
    EXPECT_TRUE(todas.contains(S("Linha 3: o nosso número 00000002 está em 2 contas caixa do banco 41")))
        << todas.toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T1")) << todas.toStdString();
    EXPECT_EQ(Recebidos(), 1);
}

TEST_F(DbCobranca400CamposTest, SafraWritesTheCountAndTotalOfItsTitlesAndTheFileNumberOnEveryRecord)
{
    // Account 22 holds file number 7: this file is 008, on every record, and the account then holds 8.
    QStringList l = Linhas(22, 46, {{"pAceite", "1"}, {"pTipoCobranca", "1"}});
    ASSERT_EQ(l.size(), 5);
    for (qsizetype i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(l.at(i).size(), 400);
        EXPECT_EQ(Pos(l.at(i), 392, 400), S("008") + QString::number(i + 1).rightJustified(6, u'0'));
    }
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 22").toInt(), 8);
    EXPECT_EQ(Pos(l.at(0), 1, 40), S("01REMESSA01COBRANCA       01234012345679"));
    EXPECT_EQ(Pos(l.at(0), 77, 90), S("422BANCO SAFRA"));
    // The office's CNPJ, the account block, the number, registered collection ("2"), aceite and the interest per
    // day (3% a month of 100.00: 0.10).
    const QString d = l.at(1);
    EXPECT_EQ(Pos(d, 1, 31), S("102") + S("12345678000195") + S("01234012345679"));
    EXPECT_EQ(Pos(d, 63, 71), S("000000001"));
    EXPECT_EQ(Pos(d, 108, 110), S("201"));
    EXPECT_EQ(Pos(d, 111, 139), S("T1        ") + S("100127") + S("0000000010000"));
    EXPECT_EQ(Pos(d, 140, 150), S("42201234") + S("01") + S("S"));
    EXPECT_EQ(Pos(d, 161, 173), S("0000000000010"));
    EXPECT_EQ(Pos(d, 389, 391), S("422"));
    // The trailer counts the three titles written and sums them (100 + 250 + 80).
    EXPECT_EQ(Pos(l.at(4), 369, 391), S("00000003") + S("000000000043000"));

    // Unregistered collection writes "1"; the next file is 009.
    l = Linhas(22, 46, {{"pTipoCobranca", "2"}});
    EXPECT_EQ(Pos(l.at(1), 108, 108), S("1"));
    EXPECT_EQ(Pos(l.at(1), 392, 394), S("009"));

    // Safra takes interest as a value per day only, and no protest in working days.
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
    p->Configurar();
    p->npqPowerParam().AlterarValor(S("pLayout"), S("46"));
    EXPECT_EQ(p->Param(S("pJuro")).CtrlNameValues(), S("Valor por Dia=1"));
    EXPECT_TRUE(p->Param(S("pAceite")).Enabled());
    FAjustar = [](TnDMPowerParam &pp) {
        pp.npqPowerParam().AlterarValor(S("pProtesto"), S("2"));
        pp.npqPowerParam().AlterarValor(S("pProtestoDias"), S("5"));
    };
    const TnResultadoExecucao r = Remessa(22, 46, Arquivo("safra-uteis.rem"), S("2"));
    FAjustar = nullptr;
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(FMensagens.join(u'\n').contains(S("não está disponível para o leiaute \"Safra - Padrão CNAB 400\"")))
        << FMensagens.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(Arquivo("safra-uteis.rem")));
}

TEST_F(DbCobranca400CamposTest, SafraReturnBooksTheExcessAsInterestAndLeavesAZeroLineUnposted)
{
    ASSERT_EQ(Linhas(22, 46, {}).size(), 5); // numbers T1 to T3 on account 22
    auto detalhe = [](qint64 nosso, qint64 pago) {
        QString l = S("1") + QString(399, u'0');
        for (const auto &[inicio, texto] :
             std::initializer_list<std::pair<int, QString>>{{127, QString::number(nosso).rightJustified(9, u'0')},
                                                            {169, S("01234")},
                                                            {254, Centavos(pago, 11)},
                                                            {296, S("181226")}})
            l.replace(inicio - 1, texto.size(), texto);
        return l;
    };
    QString header = S("0") + QString(399, u' ');
    header.replace(76, 3, S("422"));
    const QString ret = Arquivo("safra.ret");
    Gravar(ret, {header, detalhe(2, 25500), detalhe(3, 0), S("9") + QString(399, u' ')});
    const TnResultadoExecucao r = Retorno(42, ret);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    ASSERT_EQ(Recebidos(), 1) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T2"));
    EXPECT_EQ(Valor("select VALORRCTOCR from CONTARECEBIDA").toString().toDouble(), 250.0);
    EXPECT_EQ(Valor("select JURORCTOCR from CONTARECEBIDA").toString().toDouble(), 5.0);
    EXPECT_EQ(Valor("select DATARCTOCR from CONTARECEBIDA").toDate(), QDate(2026, 12, 18));
}

TEST_F(DbCobranca400CamposTest, UniprimeNamesItsFileAndWritesFullRecords)
{
    // The folder typed, "cb", account, digit and the file number before this file's; the file itself is 005.
    const QString pasta = TempPath() + S("/uniprime");
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (const int numero : {5, 6}) {
        SCOPED_TRACE(numero);
        FAjustar = [](TnDMPowerParam &p) { p.npqPowerParam().AlterarValor(S("pMulta"), S("0")); };
        const TnResultadoExecucao r = Remessa(23, 47, pasta, numero == 5 ? S("1") : S("2"));
        FAjustar = nullptr;
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
        const QString anterior = QString::number(numero - 1);
        EXPECT_EQ(FArquivoGerado, pasta + S("/cb408173") + anterior + S("_0060_") +
                                      QDate::currentDate().toString(S("ddMMyyyy")) + u'_' + anterior + S(".REM"));
        const QStringList l = DeWindows1252(Conteudo(FArquivoGerado)).split(S("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(l.size(), 5);
        for (qsizetype i = 0; i < l.size(); ++i) {
            ASSERT_EQ(l.at(i).size(), 400) << i;
            EXPECT_EQ(Pos(l.at(i), 395, 400), QString::number(i + 1).rightJustified(6, u'0')) << i;
        }
        EXPECT_EQ(Pos(l.at(0), 84, 88), S("MX00") + QString::number(numero));
        // Carteira, agency, the account as its number (zeros on the left), its digit; a fine option given
        // ("0" too) writes "2"; the 11 digits of the number.
        EXPECT_EQ(Pos(l.at(1), 21, 37), S("017") + S("01234") + S("00040817") + S("3"));
        EXPECT_EQ(Pos(l.at(1), 63, 77), S("842") + S("00000000001") + S("0"));
        EXPECT_EQ(Pos(l.at(1), 343, 345), S("00") + QString::number(numero));
        EXPECT_EQ(Pos(l.at(4), 369, 394), S("00000003") + S("000000000043000") + S("00") + QString::number(numero));
    }
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 23").toInt(), 6);
}

TEST_F(DbCobranca400CamposTest, BescWritesTheAsbaceKeyAndTheDayBeforeTheDueDate)
{
    // The bank issues the boleto: no number at 63-70, the key carries it.
    QStringList l = Linhas(20, 9, {{"pProtesto", "1"}, {"pProtestoDias", "7"}});
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(Pos(l.at(0), 1, 30), S("01REMESSA01COBRANCA       1234"));
    EXPECT_EQ(Pos(l.at(0), 77, 104), S("027BANCO BESC S/A ") + QDate::currentDate().toString(S("ddMMyy")) + S("  31"));
    EXPECT_EQ(Pos(l.at(0), 390, 394), S("00003"));
    const QString d = l.at(1);
    EXPECT_EQ(Pos(d, 1, 27), S("102") + S("12345678000195") + S("123") + S("123456") + S("7"));
    EXPECT_EQ(Pos(d, 63, 72), QString(8, u' ') + S("07"));
    const QString base = S("00000001") + S("0123456") + S("123") + S("00") + S("027");
    EXPECT_EQ(Pos(d, 83, 107), base + Ncobranca::M11NossoNumeroBANRISUL(base));
    EXPECT_EQ(Pos(d, 121, 126), S("090127")); // due 10/01/2027
    EXPECT_EQ(Pos(d, 148, 149), S("01"));     // the bank's species list when it issues the boleto
    // The client issues it: the number is written, the species are the client's codes.
    l = Linhas(20, 9, {});
    EXPECT_EQ(Pos(l.at(1), 63, 70), S("00000001"));
    EXPECT_EQ(Pos(l.at(1), 148, 149), S("21"));

    // An account digit that is not a number stops the run: nothing is written.
    Exec("update CAIXACONTA set DIGITOCONTA = 'X' where CODIGOCAIXACONTA = 20");
    const QString arq = Arquivo("besc-x.rem");
    const TnResultadoExecucao r = Remessa(20, 9, arq, S("2"));
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Mensagem.contains(S("Dígito da conta"))) << r.Mensagem.toStdString();
    EXPECT_FALSE(QFile::exists(arq));
}

TEST_F(DbCobranca400CamposTest, UnibancoProtestCodesAndAccountFields)
{
    struct Caso {
        const char *protesto, *dias, *instrucao, *diasEscritos;
    };
    for (const Caso &c : {Caso{"1", "29", "06", "29"}, Caso{"1", "30", "06", "03"}, Caso{"1", "45", "06", "03"},
                          Caso{"3", "", "07", "  "}}) {
        SCOPED_TRACE(c.dias);
        const QStringList l = Linhas(21, 11, {{"pProtesto", c.protesto}, {"pProtestoDias", c.dias}});
        ASSERT_EQ(l.size(), 5);
        EXPECT_EQ(Pos(l.at(1), 157, 158), S(c.instrucao));
        EXPECT_EQ(Pos(l.at(1), 392, 393), S(c.diasEscritos));
    }
    const QStringList l = Linhas(21, 11, {});
    // The CNPJ fills 4-17; the account of 5 digits is its number in 6.
    EXPECT_EQ(Pos(l.at(1), 1, 28), S("102") + S("12345678000195") + S("1234") + S("012345") + S("1"));
    EXPECT_EQ(Pos(l.at(0), 77, 108),
              S("409UNIBANCO       ") + QDate::currentDate().toString(S("ddMMyy")) + S("01600BPI"));
    EXPECT_EQ(Pos(l.at(4), 392, 400), S("000000005"));
}

INSTANTIATE_TEST_SUITE_P(DbBancos, DbCobranca400Test, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TnCaso400> &i) { return std::string(i.param.Nome); });

} // namespace
