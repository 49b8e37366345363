// The CNAB 240 banks beside Banco do Brasil and Caixa: each bank's remittance written for the office's open
// receivables and a return made from that file posting the receipt once; the fields that differ per bank.
#include "billing/collection/tests/CobrancaBancariaFixture.h"

#include "billing/collection/layouts/KalvoRemDestCECRED240.h"
#include "billing/collection/layouts/KalvoRemDestHSBC240.h"
#include "framework/collection/Remessa.h"
#include "framework/ui/FrmProcesso.h"

namespace
{

// One bank's form: where segment P carries the nosso número, and where the return's T segment carries it and
// the account.
struct TnCaso240 {
    const char *Nome;
    int Conta, LayoutRemessa, LayoutRetorno;
    const char *Banco;               // positions 1-3 of every record
    int NossoRemInicio;              // of segment P
    int NossoRetInicio, NossoRetFim; // of segment T: the first characters of the remittance's field
    int AgenciaInicio, AgenciaFim, ContaInicio, ContaFim; // of segment T; 0: agency and account in the file header
    bool UltimaSemQuebra;                                 // the file trailer ends the file without CR LF
    const char *Segmentos = "PQR";                        // written per title
    const char *Emissao = nullptr;  // the titles carry the numbers of their boletos, sent with this option
    int DocumentoInicio = 0;        // of segment T, for a bank whose return finds the title by its document number
    const char *Carteira = nullptr; // for a bank whose carteira has one digit
    bool NumeroPorSegmento = false; // each kind of segment has its own record number instead of a sequence
};

void PrintTo(const TnCaso240 &c, std::ostream *os)
{
    *os << c.Nome;
}

const TnCaso240 kCasos[] = {
    {"Santander", 20, 17, 17, "033", 45, 41, 52, 18, 21, 23, 31, true},
    {"Bancoob", 21, 26, 26, "756", 38, 38, 57, 0, 0, 0, 0, false, "PQRS", "2", 59, "1"},
    {"Unicred", 23, 50, 50, "136", 38, 47, 57, 18, 22, 24, 35, false, "PQR", nullptr, 0, nullptr, true},
    {"Real", 24, 5, 5, "356", 51, 51, 57, 18, 22, 24, 35, true},
    {"HSBC", 25, 21, 21, "399", 38, 38, 48, 18, 22, 24, 35, true},
    {"AILOS", 26, 31, 31, "085", 38, 38, 57, 18, 22, 24, 35, false, "PQ", nullptr, 0, "1"},
};

// A cash account of each bank; the file counters of some start above 0.
void InserirContas240()
{
    Nutildb::ExecutarSQLDireto(
        S("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
          "DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, CODIGOCEDENTE, NUMEROARQREM) values "
          "(20, 'Santander', 33, 1234, 13000123, '4', '1', 'R', '0', 41), "
          "(21, 'Bancoob', 756, 4321, 123456, '7', '1', 'R', '12345-6', 3), "
          "(23, 'Unicred', 136, 1234, 123456, '1', '1', 'R', '987654', 5), "
          "(24, 'Real', 275, 1234, 7654321, '2', '1', 'CONV123', null, null), "
          "(25, 'HSBC', 399, 1234, 5678901, '2', '12345', '7654321', null, 9), "
          "(26, 'AILOS', 85, 101, 123456, '7', '1', '445566', null, null)"));
    Nutildb::ExecutarSQLDireto(S("update CAIXACONTA set TAXAMULTACONTA = 2, TAXAJUROCONTA = 3"));
    Nutildb::ExecutarSQLDireto(S("update CAIXACONTA set CODIGOCAIXAPLANO = 310 where CODIGOCAIXAPLANO is null"));
}

class DbCobranca240Base : public DbCobrancaBancariaTest
{
  protected:
    void SetUp() override
    {
        DbCobrancaBancariaTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        InserirContas240();
    }
    int NumeroArquivo(int conta) const
    {
        return Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = ?", {conta}).toInt();
    }
    // The records of a remittance with the panel options given (alias, value), in order.
    QStringList Linhas(int conta, int layout, std::initializer_list<std::pair<const char *, const char *>> opcoes)
    {
        const QList<std::pair<const char *, const char *>> lista(opcoes);
        FAjustar = [lista](TnDMPowerParam &p) {
            for (const auto &[alias, valor] : lista)
                p.npqPowerParam().AlterarValor(S(alias), S(valor));
        };
        const QString arq = TempPath() + QStringLiteral("/campos%1.rem").arg(++FArquivos);
        const TnResultadoExecucao r =
            Remessa(conta, layout, arq, !FEmissao.isEmpty() ? FEmissao : (FArquivos == 1 ? S("1") : S("2")));
        FAjustar = nullptr;
        if (!r.Ok()) {
            ADD_FAILURE() << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
            return QStringList(13, QString(240, u' '));
        }
        return DeWindows1252(Conteudo(arq)).split(S("\r\n"), Qt::SkipEmptyParts);
    }
    static QString Pos(const QString &linha, int inicio, int fim) { return linha.mid(inicio - 1, fim - inicio + 1); }
    // A paid title's T and U segments of `banco`: zeros in every amount the layouts read, the paid value, the
    // occurrence and credit dates, and the T segment's own fields.
    static QStringList Pagamento240(const char *banco, qint64 pago, std::initializer_list<std::pair<int, QString>> t,
                                    const char *movimento = "06", const char *data = "18122026")
    {
        QString segmentoT = Linha(
            {{1, S(banco)}, {8, S("3")}, {14, S("T")}, {16, S(movimento)}, {194, Centavos(0)}, {199, Centavos(0)}});
        for (const auto &[inicio, texto] : t)
            segmentoT.replace(inicio - 1, texto.size(), texto);
        return {segmentoT, Linha({{1, S(banco)},
                                  {8, S("3")},
                                  {14, S("U")},
                                  {16, S(movimento)},
                                  {18, Centavos(0)},
                                  {33, Centavos(0)},
                                  {78, Centavos(pago)},
                                  {108, Centavos(0)},
                                  {138, S(data)},
                                  {146, S(data)}})};
    }
    static QString Digitos(const QString &t)
    {
        QString r;
        for (QChar ch : t)
            if (ch.isDigit())
                r += ch;
        return r;
    }
    QStringList GravarDireto(Ncobranca::TnDestinoRem &layout, int conta, const QStringList &nossos,
                             const std::function<void(Ncobranca::TnArgsGravar &)> &opcoes);
    int FArquivos = 0;
    QByteArray FUltimoArquivo;
    QString FEmissao; // the boleto option of the next files, when not the usual one
};

class DbCobranca240Test : public DbCobranca240Base, public ::testing::WithParamInterface<TnCaso240>
{
};

TEST_P(DbCobranca240Test, RemittanceRoundTripsThroughTheBanksReturn)
{
    const TnCaso240 &c = GetParam();
    if (c.Emissao)
        Exec("update CONTARECEBER set CODIGOCAIXACONTA = ?, NOSSONUMERO = cast(substr(NUMERODCTOCR, 2, 1) as integer) "
             "where CODIGOESCRIT = 1",
             {c.Conta});
    if (c.Carteira)
        FAjustar = [&c](TnDMPowerParam &p) { p.Param(S("pCarteira")).SetAsString(S(c.Carteira)); };
    const int antes = NumeroArquivo(c.Conta);
    const QString arq = Arquivo("cnab240.rem");
    const TnResultadoExecucao r = Remessa(c.Conta, c.LayoutRemessa, arq, c.Emissao ? S(c.Emissao) : S("1"));
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    FAjustar = nullptr;

    // File header, batch header, the segments of each title, batch and file trailers; every record 240.
    const QString segmentos = S(c.Segmentos);
    const int n = int(segmentos.size());
    const QByteArray bytes = Conteudo(arq);
    EXPECT_EQ(bytes.endsWith("\r\n"), !c.UltimaSemQuebra);
    const QStringList linhas = DeWindows1252(c.UltimaSemQuebra ? bytes : bytes.chopped(2)).split(S("\r\n"));
    ASSERT_EQ(linhas.size(), 4 + 3 * n);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(linhas.at(i).size(), 240);
        EXPECT_EQ(linhas.at(i).left(3), S(c.Banco));
    }
    EXPECT_EQ(Pos(linhas.at(0), 4, 8), S("00000"));
    EXPECT_EQ(Pos(linhas.at(1), 4, 9), S("00011R"));
    for (int i = 2; i < 2 + 3 * n; ++i) {
        SCOPED_TRACE(i);
        const int numero = c.NumeroPorSegmento ? (i - 2) % n + 1 : i - 1;
        EXPECT_EQ(Pos(linhas.at(i), 8, 14),
                  S("3") + QString::number(numero).rightJustified(5, u'0') + segmentos.at((i - 2) % n));
    }
    const auto registros = [](int total) { return QString::number(total).rightJustified(6, u'0'); };
    EXPECT_EQ(Pos(linhas.at(2 + 3 * n), 4, 23), S("00015") + QString(9, u' ') + registros(3 * n + 2));
    EXPECT_EQ(Pos(linhas.at(3 + 3 * n), 4, 29), S("99999") + QString(9, u' ') + S("000001") + registros(3 * n + 4));
    EXPECT_EQ(NumeroArquivo(c.Conta), antes + 1);
    EXPECT_EQ(Valor("select NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = 'T2'").toLongLong(), 2);

    // The bank pays T2 (250.00) with 10.00 more: the title's value is received and the rest is interest.
    const QString p2 = linhas.at(2 + n);
    const QString nosso = p2.mid(c.NossoRemInicio - 1, c.NossoRetFim - c.NossoRetInicio + 1);
    const qint64 conta = Valor("select NUMEROCONTA from CAIXACONTA where CODIGOCAIXACONTA = ?", {c.Conta}).toLongLong();
    const QString agencia =
        Valor("select NUMEROAGENCIA from CAIXACONTA where CODIGOCAIXACONTA = ?", {c.Conta}).toString();
    auto pagamento = [&](const QString &nossoNumero, const char *documento, qint64 pago) {
        QStringList tu = Pagamento240(c.Banco, pago, {{c.NossoRetInicio, nossoNumero}});
        if (c.DocumentoInicio != 0)
            tu[0].replace(c.DocumentoInicio - 1, 2, S(documento));
        if (c.AgenciaInicio != 0) {
            tu[0].replace(c.AgenciaInicio - 1, c.AgenciaFim - c.AgenciaInicio + 1,
                          agencia.rightJustified(c.AgenciaFim - c.AgenciaInicio + 1, u'0'));
            tu[0].replace(c.ContaInicio - 1, c.ContaFim - c.ContaInicio + 1,
                          QString::number(conta).rightJustified(c.ContaFim - c.ContaInicio + 1, u'0'));
        }
        return tu;
    };
    const QString header = Linha({{1, S(c.Banco)},
                                  {4, S("0000")},
                                  {8, S("0")},
                                  {53, agencia.rightJustified(5, u'0')},
                                  {59, QString::number(conta).rightJustified(12, u'0')}});
    const QString trailer = Linha({{1, S(c.Banco)}, {4, S("9999")}, {8, S("9")}});
    const QString ret = Arquivo("cnab240.ret");
    Gravar(ret, QStringList{header} + pagamento(nosso, "T2", 26000) + QStringList{trailer});
    const TnResultadoExecucao rr = Retorno(c.LayoutRetorno, ret);
    ASSERT_TRUE(rr.Ok()) << rr.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    ASSERT_EQ(Recebidos(), 1) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T2"));
    EXPECT_EQ(Valor("select VALORRCTOCR from CONTARECEBIDA").toString().toDouble(), 250.0);
    EXPECT_EQ(Valor("select JURORCTOCR from CONTARECEBIDA").toString().toDouble(), 10.0);
    EXPECT_EQ(Valor("select DATARCTOCR from CONTARECEBIDA").toDate(), QDate(2026, 12, 18));
    EXPECT_EQ(Valor("select CODIGOCAIXACONTA from CONTARECEBIDA").toInt(), c.Conta);
    // Stamped with who posted it and when.
    EXPECT_EQ(Valor("select CODIGOUSUARIO from CONTARECEBIDA").toInt(), Con().CodigoUsuario());
    EXPECT_FALSE(Valor("select DATAHORALCTO from CONTARECEBIDA").toString().isEmpty());

    // A second reading posts nothing more.
    Retorno(c.LayoutRetorno, ret);
    EXPECT_EQ(Recebidos(), 1);

    // A line of the wrong width is listed, and without confirmation nothing is posted; the file has no trailer,
    // and its last detail is read too.
    const QString nosso3 = linhas.at(2 + 2 * n).mid(c.NossoRemInicio - 1, c.NossoRetFim - c.NossoRetInicio + 1);
    QStringList ruim{header, Linha({{1, S(c.Banco)}, {8, S("3")}, {14, S("T")}}).left(239)};
    ruim << pagamento(nosso3, "T3", 8000);
    Gravar(ret, ruim);
    Dialogs().Responder(S("Não"));
    Retorno(c.LayoutRetorno, ret);
    EXPECT_EQ(Recebidos(), 1);
    EXPECT_TRUE(FMensagens.join(u'\n').contains(S("Linha 2: a linha tem 239 posições")))
        << FMensagens.join(u'\n').toStdString();
    Dialogs().Responder(S("Sim"));
    Retorno(c.LayoutRetorno, ret);
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T3'").toInt(), 1);

    // A file of another bank is refused.
    Gravar(ret, QStringList{Linha({{1, S("999")}, {4, S("0000")}, {8, S("0")}})} + pagamento(nosso, "T2", 26000));
    const TnResultadoExecucao outro = Retorno(c.LayoutRetorno, ret);
    EXPECT_FALSE(outro.Ok());
    EXPECT_EQ(outro.Mensagem, S("Arquivo Inválido!"));
}

INSTANTIATE_TEST_SUITE_P(DbBancos, DbCobranca240Test, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TnCaso240> &i) { return std::string(i.param.Nome); });

using DbCobranca240CamposTest = DbCobranca240Base;

TEST_F(DbCobranca240CamposTest, SantanderWritesItsCodesAndNumbers)
{
    // The account's counter at 41: the file header carries 41, the batch header 42, the account then holds 42.
    // Beneficiary code "0": the transmission code is agency, its digit, account and digit.
    Exec("update CAIXACONTA set TAXAJUROCONTA = 1.5 where CODIGOCAIXACONTA = 20");
    QStringList l = Linhas(20, 17, {{"pJuro", "2"}, {"pMulta", "2"}, {"pDiaCobrancaMulta", "2"}});
    ASSERT_EQ(l.size(), 13);
    EXPECT_EQ(Pos(l.at(0), 158, 163), S("000041"));
    EXPECT_EQ(Pos(l.at(1), 184, 191), S("00000042"));
    EXPECT_EQ(NumeroArquivo(20), 42);
    EXPECT_EQ(Pos(l.at(0), 33, 47), S("123400130001234"));
    EXPECT_EQ(Pos(l.at(1), 54, 68), S("123400130001234"));
    EXPECT_EQ(Pos(l.at(0), 103, 132).trimmed(), S("BANCO SANTANDER"));
    EXPECT_EQ(Pos(l.at(1), 104, 183).trimmed(), S("Não receber após o vencimento"));
    // Segment P: account twice, the nosso número with its digit, a monthly rate in five decimals, no protest
    // with the write-off after 30 days.
    const QString n = S("000000000001");
    EXPECT_EQ(Pos(l.at(2), 18, 57),
              S("12340") + S("0130001234") + S("0130001234") + S("  ") + n + Ncobranca::M11NossoNumeroBNB(n, 9));
    EXPECT_EQ(Pos(l.at(2), 58, 60), S("511"));
    EXPECT_EQ(Pos(l.at(2), 118, 141), S("2") + S("10012027") + S("000000000150000"));
    EXPECT_EQ(Pos(l.at(2), 221, 229), S("000") + S("1030") + S("00"));
    // Segment R: the fine two days after the due date.
    EXPECT_EQ(Pos(l.at(4), 66, 89), S("2") + S("12012027") + S("000000000000200"));

    // A beneficiary code: agency, "0" and the code in 10 digits; interest per day: 3% a month of 100.00 a day
    // is 0.10.
    Exec("update CAIXACONTA set CODIGOCEDENTE = '12345', TAXAJUROCONTA = 3 where CODIGOCAIXACONTA = 20");
    l = Linhas(20, 17, {{"pJuro", "1"}, {"pProtesto", "1"}, {"pProtestoDias", "5"}});
    EXPECT_EQ(Pos(l.at(0), 33, 47), S("123400000012345"));
    EXPECT_EQ(Pos(l.at(2), 127, 141), S("000000000000010"));
    EXPECT_EQ(Pos(l.at(2), 221, 227), S("1052000"));
}

TEST_F(DbCobranca240CamposTest, BancoobWritesItsNumberProtestAndNegativeListingCodes)
{
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 21, NOSSONUMERO = cast(substr(NUMERODCTOCR, 2, 1) as integer) "
         "where CODIGOESCRIT = 1");
    FEmissao = S("2");
    // The client issues the boleto: the number with its digit, "01", the collection type and "4"; no protest is
    // still code 1 with no days; the file number read (3) in the batch header.
    QStringList l = Linhas(21, 26, {{"pCarteira", "1"}, {"pJuro", "1"}, {"pMulta", "2"}});
    ASSERT_EQ(l.size(), 16);
    EXPECT_EQ(Pos(l.at(0), 53, 72), S("043210000000123456") + S("70"));
    EXPECT_EQ(Pos(l.at(0), 103, 132).trimmed(), S("SICOOB"));
    EXPECT_EQ(Pos(l.at(1), 184, 191), S("00000003"));
    EXPECT_EQ(NumeroArquivo(21), 4);
    const QString nosso = Digitos(Ncobranca::GerarNossoNumero(S("756"), S("43210000123456"), S("1")));
    EXPECT_EQ(Pos(l.at(2), 38, 62),
              QString(nosso.rightJustified(10, u'0') + S("01014")).leftJustified(20) + S("10 22"));
    // Interest per day from the due date: 3% a month of 100.00 is 0.10; the fine as the account's rate.
    EXPECT_EQ(Pos(l.at(2), 118, 141), S("1") + S("10012027") + S("000000000000010"));
    // 3% of 250.00 over a month of 30 days is 0.25 a day (over 31 it would be 0.24).
    EXPECT_EQ(Pos(l.at(6), 127, 141), S("000000000000025"));
    EXPECT_EQ(Pos(l.at(2), 221, 223), S("100"));
    EXPECT_EQ(Pos(l.at(4), 66, 89), S("2") + S("10012027") + S("000000000000200"));
    EXPECT_EQ(Pos(l.at(5), 14, 18), S("S 013"));
    EXPECT_EQ(Pos(l.at(14), 24, 46), S("000003") + S("00000000000043000"));

    // Sicoob's form: listed automatically after 30 days instead of a protest; the bank numbers the titles.
    FEmissao = S("3");
    l = Linhas(21, 29, {{"pCarteira", "1"}, {"pFormaNegativacao", "2"}, {"pNegativacaoDias", "30"}});
    ASSERT_EQ(l.size(), 16);
    EXPECT_EQ(Pos(l.at(2), 38, 62), QString(20, u' ') + S("10 11"));
    EXPECT_EQ(Pos(l.at(2), 221, 223), S("830"));

    // Protest in working days is not offered by the Bancoob form, nor the bank issuing without numbering.
    const QString arq = Arquivo("recusado.rem");
    FAjustar = [](TnDMPowerParam &p) {
        p.Param(S("pCarteira")).SetAsString(S("1"));
        p.npqPowerParam().AlterarValor(S("pProtesto"), S("2"));
        p.npqPowerParam().AlterarValor(S("pProtestoDias"), S("5"));
    };
    EXPECT_FALSE(Remessa(21, 26, arq, S("2")).Ok());
    FAjustar = nullptr;
    EXPECT_TRUE(FMensagens.join(u'\n').contains(S("Protesto selecionada não está disponível")))
        << FMensagens.join(u'\n').toStdString();
    EXPECT_FALSE(Remessa(21, 26, arq, S("1")).Ok());
    EXPECT_FALSE(QFile::exists(arq));
    EXPECT_EQ(NumeroArquivo(21), 5);
}

TEST_F(DbCobranca240CamposTest, BancoobReturnForTwoOfficesRefusesADocumentBothHave)
{
    // Bancoob finds the title by its document number in the header's account; read for offices 1 and 2, whose
    // titles in that account both are "T2", the line settles neither; T1 is only office 1's.
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 21 where CODIGOESCRIT = 1");
    Titulo(2, "T2", 250, 1);
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 21 where CODIGOESCRIT = 2");
    auto pagamento = [](const char *documento, qint64 pago) {
        return Pagamento240("756", pago, {{38, S("1")}, {59, S(documento)}});
    };
    const QString header =
        Linha({{1, S("756")}, {4, S("0000")}, {8, S("0")}, {53, S("04321")}, {59, S("000000123456")}});
    const QString ret = Arquivo("bancoob.ret");
    Gravar(ret, QStringList{header} + pagamento("T1", 10000) + pagamento("T2", 25000));
    Dialogs().Responder(S("Sim")); // post the lines read without error
    Retorno(26, ret, S("1,2"));
    const QString todas = FMensagens.join(u'\n');
    EXPECT_TRUE(todas.contains(S("Linha 5: 2 títulos com o documento T2 na conta caixa 21; nenhum foi baixado")))
        << todas.toStdString();
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T1")) << todas.toStdString();
    EXPECT_EQ(Recebidos(), 1);
}

TEST_F(DbCobranca240CamposTest, SicoobPrWritesOneBatchWithoutFileHeaderOrTrailer)
{
    // Banco do Brasil's account 1 sends through Sicoob: the first file numbers the titles, the second sends
    // the agreement and the last seven digits of each number.
    QStringList l = Linhas(1, 28, {});
    ASSERT_EQ(l.size(), 8);
    for (qsizetype i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.at(i).size(), 240);
        EXPECT_EQ(Pos(l.at(i), 1, 7), i == 0 ? S("7560000") : S("0000000"));
    }
    EXPECT_EQ(Pos(l.at(0), 8, 40), S("1R0000000  1234") + S("0000001") + S("0000056789") + S("0"));
    EXPECT_EQ(Pos(l.at(0), 181, 188), S("00000000"));
    EXPECT_EQ(Pos(l.at(1), 8, 17), S("300001P 01"));
    EXPECT_EQ(Pos(l.at(1), 41, 61), QString(17, u' ') + S("9021"));
    EXPECT_EQ(Pos(l.at(1), 118, 133), S("1") + QString(15, u'0')); // exempt interest
    EXPECT_EQ(Pos(l.at(2), 8, 17), S("300002Q 01"));
    EXPECT_EQ(Pos(l.at(7), 8, 40), S("5") + QString(9, u' ') + S("000008") + S("00000000000043000"));
    FEmissao = S("2");
    l = Linhas(1, 28, {{"pJuro", "2"}});
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(Pos(l.at(3), 41, 61), S("0123456789") + S("0000002") + S("9022"));
    EXPECT_EQ(Pos(l.at(3), 118, 133), S("3") + S("000000000000300"));
    EXPECT_EQ(Pos(l.at(0), 181, 188), S("00000001"));
    EXPECT_EQ(NumeroArquivo(1), 2);
}

TEST_F(DbCobranca240CamposTest, SicoobReturnFindsTheTitlesOfTheHeadersAccount)
{
    Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
         "DIGITOCONTA, NUMEROCONVENIO, CODIGOCAIXAPLANO) values (22, 'Sicoob', 756, 3069, 98765, '4', '1', 310)");
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 22, NOSSONUMERO = cast(substr(NUMERODCTOCR, 2, 1) as integer) "
         "where CODIGOESCRIT = 1");
    auto pagamento = [](qint64 nosso, qint64 pago, const char *movimento = "06") {
        return Pagamento240("756", pago, {{38, QString::number(nosso).rightJustified(9, u'0')}}, movimento, "19122026");
    };
    auto header = [](const char *banco, const char *conta) {
        return Linha({{1, S(banco)}, {4, S("0000")}, {8, S("0")}, {53, S("03069")}, {58, S("0")}, {59, S(conta)}});
    };
    // T1 paid 90.00 of 100.00: the rest is a discount; T2 paid 260.00 of 250.00: 10.00 interest; T3 written off.
    const QString ret = Arquivo("sicoob.ret");
    Gravar(ret, QStringList{header("756", "0000000987654")} + pagamento(1, 9000) + pagamento(2, 26000) +
                    pagamento(3, 8000, "09"));
    TnResultadoExecucao r = Retorno(33, ret);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Recebidos(), 2) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select VALORRCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toString().toDouble(), 90.0);
    EXPECT_EQ(Valor("select DESCONTORCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toString().toDouble(), 10.0);
    EXPECT_EQ(Valor("select VALORRCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toString().toDouble(), 250.0);
    EXPECT_EQ(Valor("select JURORCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toString().toDouble(), 10.0);
    EXPECT_EQ(Valor("select DATARCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toDate(), QDate(2026, 12, 19));
    Retorno(33, ret);
    EXPECT_EQ(Recebidos(), 2);

    // Another account, or a header of Banco do Brasil outside its correspondent layout: nothing is read.
    Gravar(ret, QStringList{header("756", "0000000123450")} + pagamento(3, 8000));
    r = Retorno(33, ret);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Mensagem.contains(S("Conta: 12345-0"))) << r.Mensagem.toStdString();
    Gravar(ret, QStringList{header("001", "0000000987654")} + pagamento(3, 8000));
    EXPECT_EQ(Retorno(33, ret).Mensagem, S("Arquivo Inválido!"));
    Exec("update CAIXACONTA set CODIGOBANCO = 1 where CODIGOCAIXACONTA = 22");
    EXPECT_TRUE(Retorno(40, ret).Ok()) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T3'").toInt(), 1);
}

TEST_F(DbCobranca240CamposTest, UnicredSendsTheChosenMovementInEverySegment)
{
    ASSERT_EQ(Linhas(23, 50, {}).size(), 13); // numbers the titles
    const QStringList l =
        Linhas(23, 50, {{"pIdentificacaoOcorrencia", "02"}, {"pProtesto", "2"}, {"pProtestoDias", "10"}});
    ASSERT_EQ(l.size(), 13);
    EXPECT_EQ(Pos(l.at(0), 53, 72), S("01234") + S(" ") + S("00000000987654"));
    EXPECT_EQ(Pos(l.at(0), 158, 166), S("000006") + S("085"));
    EXPECT_EQ(Pos(l.at(1), 184, 191), S("00000007"));
    EXPECT_EQ(NumeroArquivo(23), 7);
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(Pos(l.at(i), 16, 17), S("02")) << i;
    // The title's number with its digit; protest after 10 working days.
    EXPECT_EQ(Pos(l.at(2), 37, 48), S("0") + Ncobranca::GerarNossoNumero(S("136"), QString(), S("1")));
    EXPECT_EQ(Pos(l.at(2), 221, 223), S("210"));
    // A CPF keeps its check digits apart.
    EXPECT_EQ(Pos(l.at(3), 18, 33), S("1") + S("123456789") + S("0000") + S("09"));
    EXPECT_EQ(Pos(l.at(11), 24, 46), S("000003") + S("00000000000043000"));
}

TEST_F(DbCobranca240CamposTest, BancoDoBrasil250CarriesTheInvoicesServicesAndNamesWhatDoesNotFit)
{
    Exec("update CAIXACONTA set NUMEROCONVENIOREMESSA = '1234567', CODIGOCEDENTE = '98765-4' where "
         "CODIGOCAIXACONTA = 1");
    Exec("update CONTARECEBER set NUMERODCTOCR = '333' where NUMERODCTOCR = 'T3'");
    for (int servico = 1; servico <= 9; ++servico)
        Exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
             "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) "
             "values (?, ?, 0, 1, '0', '0', '0', '0', '0', '0', '0', 1)",
             {servico, QStringLiteral("Serviço %1").arg(servico)});
    // T1: three services and 2.15 withheld; T2: nine services.
    for (int numero : {1, 2})
        Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
             "CANCELADANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORIRRF, VALORPIS) "
             "values (1, 'T', ?, 100, ?, ?, '0', 1, ?, 1, ?, ?)",
             {numero, QDate(2026, 12, 1), QDate(2026, 12, 1), QDateTime(QDate(2026, 12, 1), QTime(8, 0)),
              numero == 1 ? S("1.50") : S("0"), numero == 1 ? S("0.65") : S("0")});
    for (int servico = 1; servico <= 9; ++servico)
        for (int numero : {1, 2})
            if (numero == 2 || servico <= 3)
                Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, "
                     "CODIGOSERVICOESCRIT, QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) "
                     "values (1, 'T', ?, ?, ?, 1, 10, 10)",
                     {numero, servico, servico});
    const QString arq = Arquivo("bb250.rem");
    FAjustar = [](TnDMPowerParam &p) { p.Param(S("pCarteira")).SetAsString(S("17019")); };
    const TnResultadoExecucao r = Remessa(1, 24, arq);
    FAjustar = nullptr;
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QByteArray bytes = Conteudo(arq);
    EXPECT_FALSE(bytes.endsWith('\n'));
    const QStringList l = DeWindows1252(bytes).split(S("\r\n"));
    ASSERT_EQ(l.size(), 9);
    for (const QString &linha : l)
        EXPECT_EQ(linha.size(), 250);
    // The header: beneficiary code and digit, carteira 17 with variation 019, the agreement of 7 at 241-247.
    EXPECT_EQ(Pos(l.at(0), 1, 29), S("011234") + S(" ") + S("000098765") + S("4") + S("017019") + S("000000"));
    EXPECT_EQ(Pos(l.at(0), 85, 86), S("01"));
    EXPECT_EQ(Pos(l.at(0), 175, 194), S("0000000N    CBR641  "));
    EXPECT_EQ(Pos(l.at(0), 241, 247), S("1234567"));
    EXPECT_EQ(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 1").toInt(), 1);
    // 333 names no invoice: its title record alone; carteira 17 cuts the payer's name and carries the protest.
    EXPECT_EQ(Pos(l.at(1), 1, 3), S("111"));
    EXPECT_EQ(Pos(l.at(1), 182, 208), S("12345670000000001") + S("333       "));
    EXPECT_EQ(Pos(l.at(1), 241, 242), S("03"));
    // T1: three services and the payer message, then the taxes withheld.
    EXPECT_EQ(Pos(l.at(2), 1, 6), S("051111"));
    EXPECT_EQ(Pos(l.at(2), 7, 66).trimmed(), S("SERVICO 1 R$ 10,00"));
    EXPECT_EQ(Pos(l.at(2), 187, 246).trimmed(), S("NÃO RECEBER APÓS O VENCIMENTO"));
    EXPECT_EQ(Pos(l.at(3), 7, 66).trimmed(), S("IMPOSTOS RETIDOS(-) R$ 2,15"));
    EXPECT_EQ(Pos(l.at(3), 67, 250).trimmed(), QString());
    EXPECT_EQ(Pos(l.at(4), 1, 2), S("11"));
    // T2: eight of its nine services; the ninth and the payer message are named, not dropped in silence.
    EXPECT_EQ(Pos(l.at(6), 187, 246).trimmed(), S("SERVICO 8 R$ 10,00"));
    const QString todas = FMensagens.join(u'\n');
    EXPECT_TRUE(todas.contains(S("Documento T2: 1 serviço(s) da nota não couberam"))) << todas.toStdString();
    EXPECT_TRUE(todas.contains(S("'Mensagem Boleto' por falta de espaços"))) << todas.toStdString();
    EXPECT_EQ(Pos(l.at(8), 1, 17), S("99000000000000008"));

    // An agreement of 6 digits: in the header, and the nosso número apart from its digit.
    Exec("update CAIXACONTA set NUMEROCONVENIOREMESSA = '123456', NUMEROCONVENIO = '123456' where "
         "CODIGOCAIXACONTA = 1");
    Dialogs().Responder(S("Sim"));
    const TnResultadoExecucao r2 = Remessa(1, 24, arq, S("2"));
    ASSERT_TRUE(r2.Ok()) << r2.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QStringList l2 = DeWindows1252(Conteudo(arq)).split(S("\r\n"));
    EXPECT_EQ(Pos(l2.at(0), 24, 29), S("123456"));
    const QString n = Ncobranca::GerarNossoNumero(S("001"), S("123456"), S("1"));
    EXPECT_EQ(Pos(l2.at(1), 1, 2), S("10"));
    EXPECT_EQ(Pos(l2.at(1), 182, 208), n + S("333") + QString(12, u' '));
    EXPECT_EQ(Pos(l2.at(0), 175, 181), S("0000001"));
}

TEST_F(DbCobranca240CamposTest, RealWritesBank356NamesToTheRightAndItsRegistrations)
{
    const QStringList l = Linhas(24, 5, {{"pMulta", "1"}, {"pProtesto", "2"}, {"pProtestoDias", "5"}});
    ASSERT_EQ(l.size(), 13);
    for (const QString &linha : l)
        EXPECT_EQ(linha.left(3), S("356")); // an account of bank 275 too
    EXPECT_EQ(Pos(l.at(0), 33, 52), S("01234000007654321   "));
    EXPECT_EQ(Pos(l.at(0), 73, 102), QString(10, u' ') + S("ESCRITORIO ACAO LTDA"));
    EXPECT_EQ(Pos(l.at(1), 19, 33), S("012345678000195"));
    EXPECT_EQ(Pos(l.at(2), 51, 57), S("0000001"));
    EXPECT_EQ(Pos(l.at(2), 221, 240), S("200") + S("0   09") + S("CONV123   ") + S(" "));
    EXPECT_EQ(Pos(l.at(3), 19, 33), S("123456789000009"));
    EXPECT_EQ(Pos(l.at(3), 74, 113).trimmed(), S("SN"));
    // A fixed fine: the account's fine 2 taken in hundredths; no fine date.
    EXPECT_EQ(Pos(l.at(4), 66, 89), S("1") + S("00000000") + S("000000000000002"));
}

// The titles T1 to T3 of the office as a remittance's rows, with their nosso números, written by the layout itself
// (for a bank whose numbering rule the title source does not have).
QStringList DbCobranca240Base::GravarDireto(Ncobranca::TnDestinoRem &layout, int conta, const QStringList &nossos,
                                            const std::function<void(Ncobranca::TnArgsGravar &)> &opcoes)
{
    Ncobranca::TnGerenteRemessa gerente;
    layout.SetRegistros(&gerente.Registros());
    const Nutildb::TnSQLResult c = Nutildb::AbrirSQL(
        S("select CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, "
          "TAXAJUROCONTA, TAXAMULTACONTA from CAIXACONTA where CODIGOCAIXACONTA = ?"),
        {conta});
    c->First();
    const char *const dctos[] = {"T1", "T2", "T3"};
    const int valores[] = {100, 250, 80};
    for (int i = 0; i < 3; ++i) {
        layout.SetValor(S("CodigoBanco"), c->Fields(0)->Value());
        layout.SetValor(S("NumeroAgencia"), c->Fields(1)->Value());
        layout.SetValor(S("NumeroConta"), c->Fields(2)->Value());
        layout.SetValor(S("DigitoConta"), c->Fields(3)->Value());
        layout.SetValor(S("NumeroConvenio"), c->Fields(4)->Value());
        layout.SetValor(S("NumeroConvenioRem"), c->Fields(5)->Value());
        layout.SetValor(S("TaxaJuroConta"), c->Fields(6)->Value());
        layout.SetValor(S("TaxaMultaConta"), c->Fields(7)->Value());
        layout.SetValor(S("CodigoCaixaConta"), conta);
        layout.SetValor(S("TipoInscr"), 2);
        layout.SetValor(S("InscrFederal"), S("12.345.678/0001-95"));
        layout.SetValor(S("NomeEscrit"), S("Escritório Ação Ltda"));
        layout.SetValor(S("NomeBanco"), S("Banco"));
        layout.SetValor(S("CodigoEscrit"), 1);
        layout.SetValor(S("CodigoCliente"), 100);
        layout.SetValor(S("TipoInscrCli"), 1);
        layout.SetValor(S("InscrFederalCli"), S("123.456.789-09"));
        layout.SetValor(S("RazaoSocialCliente"), S("Cliente José"));
        layout.SetValor(S("NumeroDctoCR"), S(dctos[i]));
        layout.SetValor(S("NossoNumero"), nossos.at(i));
        layout.SetValor(S("ValorCR"), valores[i]);
        layout.SetValor(S("DataEmissaoCR"), QDate(2026, 12, 1));
        layout.SetValor(S("DataVctoCR"), QDate(2027, 1, 10));
        layout.Adicionar(false);
    }
    Ncobranca::TnArgsGravar a;
    a.Data = S("2026-12-20");
    a.Mensagem = S("Não receber após o vencimento");
    a.CaminhoArquivo = TempPath() + QStringLiteral("/direto%1.rem").arg(++FArquivos);
    a.EmissaoBoleto = S("2");
    a.Juro = S("3");
    a.Multa = S("0");
    a.Protesto = S("3");
    a.Carteira = S("1");
    a.TipoCobranca = S("1");
    a.EspecieTitulo = S("02");
    a.BxaDevolucao = S("2");
    a.CaixaConta = conta;
    opcoes(a);
    layout.Gravar(a);
    const QByteArray bytes = Conteudo(a.CaminhoArquivo);
    FUltimoArquivo = bytes;
    return DeWindows1252(bytes).split(S("\r\n"), Qt::SkipEmptyParts);
}

TEST_F(DbCobranca240CamposTest, HsbcSendsItsAgreementAndTheTitlesNumbers)
{
    TKalvoRemDestHSBC240 hsbc;
    // Unregistered collection: the first 11 characters of the number; the bank issues and numbers the boleto.
    QStringList l = GravarDireto(hsbc, 25, {S("987654321098765"), S("2"), S("3")}, [](Ncobranca::TnArgsGravar &a) {
        a.TipoCobranca = S("2");
        a.EmissaoBoleto = S("3");
        a.Protesto = S("1");
        a.ProtestoDias = S("5");
        a.Multa = S("2");
    });
    ASSERT_EQ(l.size(), 13);
    EXPECT_FALSE(FUltimoArquivo.endsWith('\n'));
    for (const QString &linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(Pos(l.at(0), 33, 72),
              S("COBCNAB") + S("0000007654321") + S("01234") + S("0") + S("000005678901") + S("00"));
    EXPECT_EQ(Pos(l.at(0), 158, 163), S("000009"));
    EXPECT_EQ(NumeroArquivo(25), 10);
    EXPECT_EQ(Pos(l.at(1), 41, 53), S("0000007654321"));
    EXPECT_EQ(Pos(l.at(2), 38, 62), S("98765432109") + QString(9, u' ') + S("11132"));
    EXPECT_EQ(Pos(l.at(2), 143, 150), S("10012027"));
    EXPECT_EQ(Pos(l.at(2), 221, 229), S("105200009"));
    EXPECT_EQ(Pos(l.at(4), 66, 89), S("2") + S("11012027") + S("000000000000200"));
    EXPECT_EQ(Pos(l.at(11), 18, 23), S("000011"));
    EXPECT_EQ(Pos(l.at(12), 18, 29), S("000001000013"));

    // Registered collection: the bank's registered number over the agreement's range.
    TKalvoRemDestHSBC240 registrada;
    l = GravarDireto(registrada, 25, {S("0000000000001450"), S("0000000000002450"), S("0000000000003450")},
                     [](Ncobranca::TnArgsGravar &) {});
    ASSERT_EQ(l.size(), 13);
    EXPECT_EQ(Pos(l.at(2), 38, 48), Ncobranca::GerarNossoNumero(S("00399"), S("12345"), S("00001"), true));
}

TEST_F(DbCobranca240CamposTest, HsbcReturnFindsTheTitleInTheLinesAccount)
{
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 25, NOSSONUMERO = cast(substr(NUMERODCTOCR, 2, 1) as integer) "
         "where CODIGOESCRIT = 1");
    auto pagamento = [](qint64 nosso, qint64 pago, const char *conta = "000005678901") {
        return Pagamento240("399", pago,
                            {{18, S("01234")},
                             {24, S(conta)},
                             {38, S("12345") + QString::number(nosso).rightJustified(5, u'0') + S("8")}});
    };
    const QString header = Linha({{1, S("399")}, {4, S("0000")}, {8, S("0")}});
    const QString ret = Arquivo("hsbc.ret");
    Gravar(ret, QStringList{header} + pagamento(2, 26000) + pagamento(3, 8000, "000000000001"));
    Dialogs().Responder(S("Sim"));
    Retorno(21, ret);
    EXPECT_EQ(Recebidos(), 1) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select JURORCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toString().toDouble(), 10.0);
    EXPECT_TRUE(FMensagens.join(u'\n').contains(S("Conta: 1 do arquivo"))) << FMensagens.join(u'\n').toStdString();
    Dialogs().Responder(S("Sim"));
    Retorno(21, ret);
    EXPECT_EQ(Recebidos(), 1);
    Gravar(ret, QStringList{Linha({{1, S("085")}, {4, S("0000")}, {8, S("0")}})} + pagamento(2, 26000));
    EXPECT_EQ(Retorno(21, ret).Mensagem, S("Arquivo Inválido!"));
}

TEST_F(DbCobranca240CamposTest, AilosWritesAFineSegmentOnlyWhenAFineIsAsked)
{
    TKalvoRemDestCECRED240 ailos;
    const QStringList nossos{S("01234567000000001"), S("01234567000000002"), S("01234567000000003")};
    QStringList l = GravarDireto(ailos, 26, nossos, [](Ncobranca::TnArgsGravar &) {});
    ASSERT_EQ(l.size(), 10); // 2 segments a title
    EXPECT_TRUE(FUltimoArquivo.endsWith("\r\n"));
    EXPECT_EQ(Pos(l.at(0), 33, 52), S("445566").leftJustified(20));
    EXPECT_EQ(Pos(l.at(0), 144, 151), S("20122026"));
    EXPECT_EQ(Pos(l.at(0), 158, 166), S("000000087"));
    EXPECT_EQ(Pos(l.at(1), 184, 191), S("00000000"));
    EXPECT_EQ(NumeroArquivo(26), 1);
    EXPECT_EQ(Pos(l.at(2), 38, 62), S("01234567000000001").leftJustified(20) + S("11122"));
    EXPECT_EQ(Pos(l.at(2), 119, 141), S("11012027") + S("000000000000300"));
    EXPECT_EQ(Pos(l.at(8), 18, 23), S("000008"));
    EXPECT_EQ(Pos(l.at(9), 24, 29), S("000010"));

    TKalvoRemDestCECRED240 comMulta;
    l = GravarDireto(comMulta, 26, nossos, [](Ncobranca::TnArgsGravar &a) { a.Multa = S("2"); });
    ASSERT_EQ(l.size(), 13);
    EXPECT_EQ(Pos(l.at(4), 14, 14), S("R"));
    EXPECT_EQ(Pos(l.at(4), 66, 89), S("2") + S("11012027") + S("000000000000200"));
    EXPECT_EQ(Pos(l.at(11), 18, 23), S("000011"));
}

TEST_F(DbCobranca240CamposTest, AilosReturnTakesTheSettlingMovementsOnly)
{
    Exec("update CONTARECEBER set CODIGOCAIXACONTA = 26, NOSSONUMERO = cast(substr(NUMERODCTOCR, 2, 1) as integer) "
         "where CODIGOESCRIT = 1");
    auto pagamento = [](qint64 nosso, qint64 pago, const char *movimento = "06") {
        return Pagamento240("085", pago,
                            {{18, S("00101")},
                             {24, S("000000123456")},
                             {38, S("01234567") + QString::number(nosso).rightJustified(9, u'0')}},
                            movimento);
    };
    const QString ret = Arquivo("ailos.ret");
    Gravar(ret, QStringList{Linha({{1, S("085")}, {4, S("0000")}, {8, S("0")}})} + pagamento(1, 10500) +
                    pagamento(2, 25000, "02") + pagamento(3, 8000, "76"));
    const TnResultadoExecucao r = Retorno(31, ret);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Recebidos(), 2) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select JURORCTOCR from CONTARECEBIDA where NUMERODCTOCR = 'T1'").toString().toDouble(), 5.0);
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where NUMERODCTOCR = 'T2'").toInt(), 0);
    Gravar(ret, QStringList{Linha({{1, S("001")}, {4, S("0000")}, {8, S("0")}})} + pagamento(2, 25000));
    EXPECT_EQ(Retorno(31, ret).Mensagem, S("Arquivo Inválido!"));
}

TEST_F(DbCobranca240CamposTest, RemittanceWindowOffersEachNewBanksOptions)
{
    auto remessa = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
    TnFrmPowerParam janela(*remessa);
    janela.resize(1024, 768);
    janela.show();
    TnpqPowerParam &p = remessa->npqPowerParam();
    auto foto = [&](const char *nome) {
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            janela.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + u'/' + S(nome));
    };
    // Sicredi: the negative listing, its days only when listing automatically; no protest then.
    p.AlterarValor(S("pLayout"), S("7"));
    EXPECT_TRUE(remessa->Param(S("pFormaNegativacao")).Enabled());
    EXPECT_FALSE(remessa->Param(S("pNegativacaoDias")).Enabled());
    EXPECT_EQ(remessa->Param(S("pEspecieTitulo")).GetAsString(), S("A"));
    p.AlterarValor(S("pFormaNegativacao"), S("2"));
    EXPECT_TRUE(remessa->Param(S("pNegativacaoDias")).Enabled());
    EXPECT_FALSE(remessa->Param(S("pProtesto")).Enabled());
    foto("remessa-sicredi.png");
    for (const char *alias : {"pFormaNegativacao", "pNegativacaoDias", "pAceite"})
        EXPECT_NE(janela.Editor(S(alias)), nullptr) << alias;
    // Banrisul: the bank's document types in place of the boleto options, the acceptance, no species.
    p.AlterarValor(S("pLayout"), S("23"));
    EXPECT_EQ(remessa->Param(S("pEmissaoBoleto")).GetAsString(), S("04"));
    EXPECT_TRUE(remessa->Param(S("pAceite")).Enabled());
    EXPECT_FALSE(remessa->Param(S("pEspecieTitulo")).Enabled());
    EXPECT_TRUE(remessa->Param(S("pProtesto")).Enabled());
    foto("remessa-banrisul.png");
    // Sicoob 240: the bank numbers the titles; Unicred 240: registered collection only; Santander: always a fine.
    p.AlterarValor(S("pLayout"), S("29"));
    EXPECT_EQ(remessa->Param(S("pEmissaoBoleto")).GetAsString(), S("3"));
    EXPECT_FALSE(remessa->Param(S("pAceite")).Enabled());
    p.AlterarValor(S("pLayout"), S("50"));
    EXPECT_FALSE(remessa->Param(S("pTipoCobranca")).Enabled());
    EXPECT_TRUE(remessa->Param(S("pIdentificacaoOcorrencia")).Enabled());
    p.AlterarValor(S("pLayout"), S("17"));
    EXPECT_NE(remessa->Param(S("pMulta")).GetAsString(), S("0"));
    EXPECT_TRUE(remessa->Param(S("pDiaCobrancaMulta")).Enabled());
    foto("remessa-santander.png");
}

TEST_F(DbCobranca240CamposTest, SantanderReturnNamesAnUnknownAccountOnceAndChecksEachLinesAccount)
{
    ASSERT_EQ(Linhas(20, 17, {}).size(), 13);
    auto pagamento = [](qint64 nosso, qint64 pago, const char *conta) {
        return Pagamento240("033", pago,
                            {{18, S("1234")}, {23, S(conta)}, {41, QString::number(nosso).rightJustified(12, u'0')}});
    };
    QStringList linhas{Linha({{1, S("033")}, {4, S("0000")}, {8, S("0")}})};
    linhas << pagamento(1, 10000, "013000123") << pagamento(2, 25000, "099999999") << pagamento(3, 8000, "099999999");
    const QString ret = Arquivo("santander.ret");
    Gravar(ret, linhas);
    Dialogs().Responder(S("Sim"));
    Retorno(17, ret);
    const QString todas = FMensagens.join(u'\n');
    EXPECT_EQ(todas.count(S("Conta: 99999999")), 1) << todas.toStdString();
    EXPECT_EQ(Recebidos(), 1);
    EXPECT_EQ(Valor("select NUMERODCTOCR from CONTARECEBIDA").toString(), S("T1"));
}

} // namespace
