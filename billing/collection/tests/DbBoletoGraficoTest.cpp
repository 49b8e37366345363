// The graphic boleto: the office's open receivables numbered in the run, their bar codes written back and the
// boletos printed; the titles and accounts that cannot have a boleto.
#include "billing/collection/tests/CobrancaBancariaFixture.h"

#include "framework/collection/Boleto.h"
#include "framework/collection/Remessa.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/LinhaComandoTeste.h"
#include "tests/support/TextoPdf.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace
{

// What a scanner reads on the printed boletos: each page drawn at 300 dpi and its bar code decoded by zbar
// (Interleaved 2 of 5), in page order.
QStringList CodigosLidosDoPdf(const QString &pdf)
{
    const QString prefixo = pdf + S("-pagina");
    QProcess desenho;
    desenho.start(S("pdftoppm"), {S("-r"), S("300"), S("-png"), pdf, prefixo});
    if (!desenho.waitForFinished(60000) || desenho.exitCode() != 0)
        return {};
    QStringList paginas = QDir(QFileInfo(pdf).path()).entryList({QFileInfo(prefixo).fileName() + S("*.png")});
    paginas.sort();
    QStringList codigos;
    for (const QString &pagina : std::as_const(paginas)) {
        QProcess leitor;
        leitor.start(S("zbarimg"), {S("--quiet"), S("--raw"), S("-Sdisable"), S("-Si25.enable"),
                                    QFileInfo(pdf).path() + u'/' + pagina});
        leitor.waitForFinished(60000);
        codigos << QString::fromLatin1(leitor.readAllStandardOutput()).trimmed();
    }
    return codigos;
}

// The general check digit as the collection standard states it, apart from the code under test: the 43 other
// digits weighted 2 to 9 from the right, 11 minus the remainder, 1 when that gives 0, 10 or 11.
bool DigitoGeralConfere(const QString &codigo)
{
    if (codigo.size() != 44)
        return false;
    const QString outros = codigo.left(4) + codigo.mid(5);
    int soma = 0;
    for (int i = 0; i < 43; ++i)
        soma += outros.at(42 - i).digitValue() * (2 + i % 8);
    const int dv = 11 - soma % 11;
    return codigo.at(4).digitValue() == (dv >= 10 ? 1 : dv);
}

class DbBoletoGraficoTest : public DbCobrancaBancariaTest
{
  protected:
    void SetUp() override
    {
        DbCobrancaBancariaTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
             "DIGITOCONTA, NUMEROCONVENIO, CODIGOCEDENTE) values "
             "(20, 'Bradesco', 237, 1234, 7654321, '3', '1', '7654321'), "
             "(21, 'Incompleta', 237, 1234, 0, null, '1', null), "
             "(22, 'HSBC', 399, 1234, 1234567, '0', '12345', '1234567'), "
             "(23, 'AILOS', 85, 101, 1234567, '8', '123456', '1'), "
             "(24, 'Uniprime', 84, 1234, 7654321, '3', '1', '1'), "
             "(25, 'Safra', 422, 234, 1234567, '9', '1', '1'), "
             "(26, 'Unibanco', 409, 1234, 12345, '1', '1', '1234567'), "
             "(27, 'BESC', 27, 123, 123456, '7', '1', '1'), "
             "(28, 'Unicred Bradesco', 91, 1234, 123456, '1', '1', '1')");
    }
    // As the command line runs it: the class and "alias=value" parameters.
    TnResultadoExecucao Boletos(int conta, const QString &pdf, const QString &carteira = S("9"),
                                const QStringList &outros = {})
    {
        QString mensagens;
        const TnResultadoExecucao r = nExecutarProcessoPorNome(
            S("TKalvoDPGerarBoletoGrafico"),
            QStringList{S("pCodigoEscrit=1"), S("pCodigoCaixaConta=") + QString::number(conta), S("pFiltroCliente=0"),
                        S("pCarteira=") + carteira, S("pNossoNumero=1"), S("pArquivo=") + pdf} +
                outros,
            &mensagens, {.Interativo = false});
        FMensagens = mensagens.split(u'\n');
        return r;
    }
    // As a calling report runs it, with the hidden parameters too.
    TnResultadoExecucao BoletosDoRelatorio(const QStringList &parametros)
    {
        auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarBoletoGrafico"));
        p->Configurar();
        for (const QString &par : QStringList{S("pCodigoEscrit=1"), S("pCodigoCaixaConta=20"), S("pFiltroCliente=0"),
                                              S("pCarteira=9"), S("pArquivo=") + Arquivo("r.pdf")} +
                                      parametros)
            p->Param(par.section(u'=', 0, 0)).SetAsString(par.section(u'=', 1));
        const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
        FMensagens.clear();
        for (const TnMsgTreeNode *m : p->GetMsgTreeLista()->Nos())
            FMensagens << m->Texto();
        return r;
    }
    QString Codigo(const char *dcto) const
    {
        return Valor("select CODIGOBARRA from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {S(dcto)})
            .toString();
    }
};

TEST_F(DbBoletoGraficoTest, TitlesAreNumberedTheirBarCodesWrittenBackAndPrinted)
{
    // The office's default address, printed in one line.
    Exec("insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua')");
    Exec("insert into LOGRADORO (CODIGOLOGRADORO, CODIGOTIPOLOGRADORO, NOMELOGRADORO) values (1, 1, 'Brasil')");
    Exec("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro')");
    Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, SIGLAESTADO, CODIGOMUNICIPIO) values "
         "(1, 1, 1, 'PR', 4106902)");
    Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (1, 1, 1, 100)");
    const QString pdf = Arquivo("boletos.pdf");
    const TnResultadoExecucao r = Boletos(20, pdf);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    // Numbered in document order from the first free number, each with its own valid code.
    for (const auto &[dcto, numero, valor] :
         {std::tuple{"T1", 1, "0000010000"}, std::tuple{"T2", 2, "0000025000"}, std::tuple{"T3", 3, "0000008000"}}) {
        SCOPED_TRACE(dcto);
        EXPECT_EQ(Valor("select NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = ?", {S(dcto)}).toLongLong(), numero);
        EXPECT_EQ(Valor("select CODIGOCAIXACONTA from CONTARECEBER where NUMERODCTOCR = ?", {S(dcto)}).toInt(), 20);
        const QString codigo = Codigo(dcto);
        ASSERT_EQ(codigo.size(), 44);
        EXPECT_TRUE(Ncobranca::CodigoBarraValido(codigo));
        EXPECT_EQ(codigo.left(4), S("2379"));
        EXPECT_EQ(codigo.mid(5, 4), S("1687")); // due 10/01/2027, counted from the 2025 restart
        EXPECT_EQ(codigo.mid(9, 10), S(valor));
        EXPECT_EQ(codigo.mid(19, 6), S("123409")); // agency and carteira
        EXPECT_EQ(codigo.mid(25, 11), QString::number(numero).rightJustified(11, u'0'));
    }
    // The printed boletos: what a person reads on them.
    const QString texto = nTextoPdfCompacto(pdf);
    const QString linha = Ncobranca::LinhaDigitavel(Codigo("T2"));
    EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
    for (const char *esperado :
         {"Escritório Ação Ltda", "Cliente José", "123.456.789-09", "10/01/2027", "250,00", "09/00000000002-P",
          "Pagável em qualquer banco", "Rua Brasil 100, Centro - Curitiba/PR"})
        EXPECT_TRUE(texto.contains(S(esperado))) << esperado << "\n" << texto.toStdString();

    // A scanner reads each page's bars back as the title's stored code, whose check digit is right.
    const QStringList lidos = CodigosLidosDoPdf(pdf);
    EXPECT_EQ(lidos, (QStringList{Codigo("T1"), Codigo("T2"), Codigo("T3")}));
    for (const QString &lido : lidos)
        EXPECT_TRUE(DigitoGeralConfere(lido)) << lido.toStdString();

    // A second run keeps the numbers and the codes.
    const QString antes = Codigo("T2");
    ASSERT_TRUE(Boletos(20, pdf).Ok());
    EXPECT_EQ(Codigo("T2"), antes);
    EXPECT_EQ(Valor("select max(NOSSONUMERO) from CONTARECEBER").toLongLong(), 3);
}

// Both parts of the standard layout: the payer's receipt above the cut line and the compensation slip with the
// account's fine and interest as instructions; an office without an address of its own prints its establishment's.
TEST_F(DbBoletoGraficoTest, TheBoletoPrintsThePayersReceiptTheInstructionsAndTheBeneficiarysAddress)
{
    Exec("update ESTAB set ENDERECOESTAB = 'Avenida Paulista', NUMENDERESTAB = '1000', BAIRROENDERESTAB = "
         "'Bela Vista' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
    Exec("update CAIXACONTA set TAXAMULTACONTA = 2, TAXAJUROCONTA = 1 where CODIGOCAIXACONTA = 20");
    const QString pdf = Arquivo("partes.pdf");
    const TnResultadoExecucao r = Boletos(20, pdf);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QString texto = nTextoPdfCompacto(pdf);
    for (const char *esperado :
         {"Recibo do Pagador", "Autenticação Mecânica", "Corte na linha pontilhada",
          "Instruções (texto de responsabilidade do beneficiário)", "Após o vencimento cobrar multa de 2,00%.",
          "Após o vencimento cobrar juros de 1,00% ao mês.", "Avenida Paulista 1000, Bela Vista"})
        EXPECT_TRUE(texto.contains(S(esperado))) << esperado << "\n" << texto.toStdString();
    // The bars are still read back, one per page.
    EXPECT_EQ(CodigosLidosDoPdf(pdf), (QStringList{Codigo("T1"), Codigo("T2"), Codigo("T3")}));
}

TEST_F(DbBoletoGraficoTest, EachBanksPrintedBarCodesReadBack)
{
    const struct {
        int conta;
        const char *carteira, *inicio, *nossoT2, *banco;
    } casos[] = {
        {22, "0", "3999", "12345000028", "399-9"},      // HSBC registered: range, number and digit
        {23, "1", "0859", "12345678000000002", "085-"}, // AILOS: account, digit and number
        {24, "9", "0849", "00000000002 - P", "084-1"},  // Uniprime: Bradesco's free field
        {25, "1", "4229", "000000002", "422-7"},        // Safra
        {26, "1", "4099", "1/0000000002-7/", "409-0"},  // Unibanco registered
        {27, "1", "0279", "00000002", "027-2"},         // BESC: the ASBACE key
        {28, "1", "0919", "000000027", "091-4"},        // Unicred through Bradesco
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.conta);
        Exec("update CONTARECEBER set NOSSONUMERO = null, CODIGOBARRA = null, CODIGOCAIXACONTA = null");
        const QString pdf = Arquivo("banco.pdf");
        const TnResultadoExecucao r = Boletos(c.conta, pdf, S(c.carteira));
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
        const QStringList lidos = CodigosLidosDoPdf(pdf);
        EXPECT_EQ(lidos, (QStringList{Codigo("T1"), Codigo("T2"), Codigo("T3")}));
        for (const QString &lido : lidos) {
            EXPECT_TRUE(DigitoGeralConfere(lido)) << lido.toStdString();
            EXPECT_TRUE(lido.startsWith(S(c.inicio))) << lido.toStdString();
        }
        const QString texto = nTextoPdfCompacto(pdf);
        EXPECT_TRUE(texto.contains(S(c.nossoT2))) << texto.toStdString();
        // The bank's code is printed with its check digit.
        EXPECT_TRUE(texto.contains(S(c.banco))) << texto.toStdString();
        QFile::remove(pdf);
    }
    // BESC's direct collection: the agreement with its digits beside the agency, the number in its printed form.
    Exec("update CONTARECEBER set NOSSONUMERO = null, CODIGOBARRA = null, CODIGOCAIXACONTA = null");
    const QString pdf = Arquivo("besc336.pdf");
    const TnResultadoExecucao r = Boletos(27, pdf, S("1"), {S("pTipoCobranca=336")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    for (const QString &lido : CodigosLidosDoPdf(pdf))
        EXPECT_TRUE(DigitoGeralConfere(lido) && lido.startsWith(S("0279"))) << lido.toStdString();
    const QString texto = nTextoPdfCompacto(pdf);
    EXPECT_TRUE(texto.contains(S("123 / 00001-"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("00000.0000.0002-"))) << texto.toStdString();
}

TEST_F(DbBoletoGraficoTest, NumbersGoByClientCodeAndPagesByPayerName)
{
    // Client 101, "Ana", comes after client 100 by code and before "Cliente José" by name.
    Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (101, 'Ana Souza', "
         "1, "
         "'987.654.321-00')");
    Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (101, 900, 1)");
    Titulo(1, "T4", 50, 1);
    Exec("update CONTARECEBER set CODIGOCLIENTE = 101 where NUMERODCTOCR = 'T4'");
    const QString pdf = Arquivo("ordem.pdf");
    const TnResultadoExecucao r = Boletos(20, pdf, S("9"), {S("pOrdem=1")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = 'T4'").toLongLong(), 4);
    EXPECT_EQ(CodigosLidosDoPdf(pdf), (QStringList{Codigo("T4"), Codigo("T1"), Codigo("T2"), Codigo("T3")}));
    const QString texto = nTextoPdfCompacto(pdf);
    EXPECT_TRUE(texto.contains(S("1234 / 7654321-3"))) << texto.toStdString();
}

TEST_F(DbBoletoGraficoTest, TheBoletoPrintsTheInvoicesNfseNumberAndThePayersPhone)
{
    // T2 is invoice A/7, which became NFS-e 2026123; the client's register has its phone.
    Exec("update CONTARECEBER set SERIENS = 'A', NUMERONS = 7 where NUMERODCTOCR = 'T2'");
    Exec("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO) values (1, 'A', 7, '2026123')");
    Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, DDDFONE, NUMEROFONE) values (500, 'Cliente José', '41', "
         "'33334444')");
    Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 500 where CODIGOPESSOAFIN = 100");
    const QString pdf = Arquivo("nfse.pdf");
    const TnResultadoExecucao r = Boletos(20, pdf);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QString texto = nTextoPdfCompacto(pdf);
    EXPECT_TRUE(texto.contains(S("T2 / NFS-e 2026123"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("Fone (41) 33334444"))) << texto.toStdString();
}

TEST_F(DbBoletoGraficoTest, PrePrintedWithoutBarCodeAndBradescoAsCorrespondent)
{
    // A report printing on pre-printed forms without bar code: the titles are numbered, no code is stored or drawn.
    TnResultadoExecucao r = BoletosDoRelatorio({S("pNossoNumero=1"), S("pBoletoPreImpresso=3")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Valor("select NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = 'T2'").toLongLong(), 2);
    EXPECT_TRUE(Codigo("T2").isEmpty());
    EXPECT_EQ(CodigosLidosDoPdf(Arquivo("r.pdf")), (QStringList{QString(), QString(), QString()}));

    // Bradesco as correspondent: the number carries the emission year and the prefix, and reads back valid.
    Exec("update CONTARECEBER set NOSSONUMERO = null, CODIGOBARRA = null, CODIGOCAIXACONTA = null");
    r = BoletosDoRelatorio({S("pNossoNumero=1"), S("pCodigoBancoCorrespondente=237"), S("pPrefixoNossoNumero=714")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.join(u'\n').toStdString();
    const QString codigo = Codigo("T2");
    EXPECT_EQ(codigo.mid(19, 6), S("123409"));
    EXPECT_EQ(codigo.mid(25, 11), S("26714000002"));
    const QStringList lidos = CodigosLidosDoPdf(Arquivo("r.pdf"));
    ASSERT_EQ(lidos.size(), 3);
    EXPECT_EQ(lidos.at(1), codigo);
    EXPECT_TRUE(DigitoGeralConfere(lidos.at(1)));
}

TEST_F(DbBoletoGraficoTest, TitlesAndAccountsThatCannotHaveABoletoNumberNothing)
{
    // A value the bar code's ten digits cannot hold: the run stops naming the document, nothing numbered.
    Exec("update CONTARECEBER set VALORCR = 123456789 where NUMERODCTOCR = 'T3'");
    TnResultadoExecucao r = Boletos(20, Arquivo("a.pdf"));
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Mensagem.contains(S("Documento T3"))) << r.Mensagem.toStdString();
    EXPECT_EQ(Valor("select count(*) from CONTARECEBER where NOSSONUMERO is not null").toInt(), 0);
    EXPECT_FALSE(QFile::exists(Arquivo("a.pdf")));

    // An account without account number, digit and beneficiary code: the missing items are listed.
    Exec("update CONTARECEBER set VALORCR = 80 where NUMERODCTOCR = 'T3'");
    r = Boletos(21, Arquivo("b.pdf"));
    const QString todas = FMensagens.join(u'\n');
    EXPECT_TRUE(todas.contains(S("( Número Conta  Dígito Conta  Código Cedente )."))) << todas.toStdString();
    EXPECT_EQ(Valor("select count(*) from CONTARECEBER where NOSSONUMERO is not null").toInt(), 0);

    // A title whose boleto was made for another account is left alone and listed.
    Exec("update CONTARECEBER set NOSSONUMERO = 7, CODIGOCAIXACONTA = 1, CODIGOBARRA = '1' where NUMERODCTOCR = 'T1'");
    ASSERT_TRUE(Boletos(20, Arquivo("c.pdf")).Ok());
    EXPECT_EQ(Codigo("T1"), S("1"));
    EXPECT_TRUE(FMensagens.join(u'\n').contains(S("Documento T1")));
    EXPECT_EQ(Valor("select NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = 'T2'").toLongLong(), 1);
}

TEST_F(DbBoletoGraficoTest, InstalmentDocumentAndNumberRangesAndTheLayoutsBanks)
{
    for (const char *dcto : {"50-1", "50-2", "50-3", "7"})
        Titulo(1, dcto, 10, 1);
    Exec("update CONTARECEBER set SERIENS = 'A' where NUMERODCTOCR = 'T1'");
    auto numerados = [&] {
        QStringList r;
        const Nutildb::TnSQLResult t = Nutildb::AbrirSQL(
            S("select NUMERODCTOCR from CONTARECEBER where CODIGOBARRA is not null order by NUMERODCTOCR"));
        for (t->First(); !t->Eof(); t->Next())
            r << t->Fields(0)->AsString();
        Exec("update CONTARECEBER set NOSSONUMERO = null, CODIGOBARRA = null, CODIGOCAIXACONTA = null");
        return r.join(u' ');
    };
    const struct {
        const char *nome;
        QStringList parametros;
        const char *esperado;
    } casos[] = {
        // The instalment after the first "-"; a document without one is instalment 0.
        {"parcelas", {S("pParcelaInicial=2"), S("pParcelaFinal=3")}, "50-2 50-3"},
        {"parcela 0", {S("pParcelaFinal=0")}, "7 T1 T2 T3"},
        // Document numbers as whole numbers: "50-1" and "T1" are not.
        {"documentos", {S("pNumeroDctoInicial=5"), S("pNumeroDctoFinal=10")}, "7"},
        // With a series the document range is not applied.
        {"documentos com série", {S("pNumeroDctoInicial=5"), S("pSerieNS=A")}, "T1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const TnResultadoExecucao r = Boletos(20, Arquivo("r.pdf"), S("9"), c.parametros);
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        EXPECT_EQ(numerados(), S(c.esperado));
    }

    // A calling report's nosso-número range keeps the titles without a number: T2 (50) is left out.
    Exec("update CONTARECEBER set NOSSONUMERO = 5, CODIGOCAIXACONTA = 20 where NUMERODCTOCR = 'T1'");
    Exec("update CONTARECEBER set NOSSONUMERO = 50, CODIGOCAIXACONTA = 20 where NUMERODCTOCR = 'T2'");
    const TnResultadoExecucao r =
        BoletosDoRelatorio({S("pNossoNumeroInicial=1"), S("pNossoNumeroFinal=10"), S("pParcelaFinal=0")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(Valor("select NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = 'T1'").toLongLong(), 5);
    EXPECT_EQ(numerados(), S("7 T1 T3"));
    EXPECT_FALSE(Boletos(20, Arquivo("x.pdf"), S("9"), {S("pParcelaInicial=um")}).Ok());

    // The banks of the calling layout: a warning when the account's bank is not among them; the run goes on.
    const QString aviso = S("Conta informada não confere com o banco do Leiaute!!");
    ASSERT_TRUE(BoletosDoRelatorio({S("pBancoValidar=001;104")}).Ok());
    EXPECT_TRUE(FMensagens.join(u'\n').contains(aviso));
    EXPECT_FALSE(numerados().isEmpty());
    ASSERT_TRUE(BoletosDoRelatorio({S("pBancoValidar=1;237")}).Ok());
    EXPECT_FALSE(FMensagens.join(u'\n').contains(aviso));
}

// A window at 1024x768; a picture of it when KALVO_FOTOS names a folder.
void Foto(QWidget &w, const char *nome)
{
    w.resize(1024, 768);
    w.show();
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        w.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + QLatin1Char('/') + S(nome));
}

TEST_F(DbBoletoGraficoTest, WindowsOfferTheBoletoAndTheBanksOptions)
{
    auto boleto = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarBoletoGrafico"));
    TnFrmPowerParam fb(*boleto);
    Foto(fb, "boleto-grafico.png");
    for (const char *alias : {"pCodigoCaixaConta", "pNossoNumero", "pCarteira", "pArquivo"})
        EXPECT_NE(fb.Editor(S(alias)), nullptr) << alias;

    // The remittance panel: Itaú's fine days only with a fine; Unicred's occurrence; Sicoob's prefix.
    auto remessa = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
    TnFrmPowerParam fr(*remessa);
    TnpqPowerParam &p = remessa->npqPowerParam();
    p.AlterarValor(S("pLayout"), S("19"));
    EXPECT_FALSE(remessa->Param(S("pDiaCobrancaMulta")).Enabled());
    p.AlterarValor(S("pMulta"), S("2"));
    EXPECT_TRUE(remessa->Param(S("pDiaCobrancaMulta")).Enabled());
    EXPECT_EQ(remessa->Param(S("pEspecieTitulo")).GetAsString(), S("1"));
    p.AlterarValor(S("pLayout"), S("32"));
    EXPECT_TRUE(remessa->Param(S("pIdentificacaoOcorrencia")).Enabled());
    EXPECT_FALSE(remessa->Param(S("pDiaCobrancaMulta")).Enabled());
    p.AlterarValor(S("pLayout"), S("39"));
    EXPECT_TRUE(remessa->Param(S("pPrefixoNossoNumero")).Enabled());
    EXPECT_FALSE(remessa->Param(S("pIdentificacaoOcorrencia")).Enabled());
    Foto(fr, "remessa-sicoob-bradesco.png");
    // Safra: aceite to choose, interest per day only; Uniprime: the carteira.
    p.AlterarValor(S("pLayout"), S("46"));
    EXPECT_TRUE(remessa->Param(S("pAceite")).Enabled());
    EXPECT_EQ(remessa->Param(S("pJuro")).GetAsString(), S("1"));
    EXPECT_EQ(remessa->Param(S("pEspecieTitulo")).GetAsString(), S("01"));
    Foto(fr, "remessa-safra.png");
    p.AlterarValor(S("pLayout"), S("47"));
    EXPECT_TRUE(remessa->Param(S("pCarteira")).Enabled());
    EXPECT_FALSE(remessa->Param(S("pAceite")).Enabled());
}

TEST_F(DbBoletoGraficoTest, PrePrintedBoletosNumberTheTitlesAndListThePayers)
{
    auto run = [&](const char *preImpresso) {
        auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarBoleto"));
        p->Configurar();
        p->Param(S("pCodigoEscrit")).SetAsInteger(1);
        p->Param(S("pCodigoCaixaConta")).SetAsInteger(20);
        p->Param(S("pFiltroCliente")).SetAsString(S("0"));
        p->Param(S("pNossoNumero")).SetAsString(S("5"));
        p->Param(S("pBoletoPreImpresso")).SetAsString(S(preImpresso));
        p->Param(S("pArquivo")).SetAsString(Arquivo("pre.pdf"));
        return nExecutarProcesso(*p, {.Interativo = false});
    };
    // A settled title is taken too; one with a bar code keeps its number and loses the code.
    Exec("update CONTARECEBER set STATUSCR = 3 where NUMERODCTOCR = 'T3'");
    Exec("update CONTARECEBER set NOSSONUMERO = 9, CODIGOCAIXACONTA = 20, CODIGOBARRA = '1' where NUMERODCTOCR = 'T1'");
    const TnResultadoExecucao r = run("");
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    auto numero = [&](const char *dcto) {
        return Valor("select NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = ?", {S(dcto)}).toLongLong();
    };
    EXPECT_EQ(numero("T1"), 9);
    EXPECT_TRUE(Codigo("T1").isEmpty());
    EXPECT_EQ(numero("T2"), 10); // after the highest number of the account, never below the first one
    EXPECT_EQ(numero("T3"), 11);
    const QString texto = nTextoPdfCompacto(Arquivo("pre.pdf"));
    for (const char *esperado : {"Cliente José", "T2", "250,00", "10/01/2027"})
        EXPECT_TRUE(texto.contains(S(esperado))) << esperado << "\n" << texto.toStdString();
    // Mode 2: titles that have a number keep it; only a title without one is numbered, never with a number the
    // account already holds.
    Exec("update CONTARECEBER set NOSSONUMERO = null where NUMERODCTOCR = 'T3'");
    ASSERT_TRUE(run("2").Ok());
    EXPECT_EQ(numero("T2"), 10);
    EXPECT_EQ(numero("T3"), 11);
    EXPECT_EQ(Valor("select count(distinct NOSSONUMERO) from CONTARECEBER where CODIGOCAIXACONTA = 20").toInt(), 3);
}

// Who numbers a title and with which value it goes to the bank: the remittance panel proposing the bank's issue and
// the next nosso número, a run that writes no title reported as a failure, the boletos keeping the numbers a
// remittance registered unless the clerk asks for new ones, the correspondent bank's numbers (account 20 stands for
// Sicoob through Bradesco), and a partly received title sent and printed for what is still open.
class DbCobrancaNumeracaoTest : public DbBoletoGraficoTest
{
  protected:
    // The program itself (build/bin/Kalvo) run on this test's database, as a scheduled run starts it: the office's
    // administrator, the password from KALVO_PASSWORD.
    TnSaidaLinhaComando Rodar(const char *classe, const QStringList &parametros)
    {
        QStringList args{S("--database"), TestParams().file, S("--user"), S("admin"), S("--run"), S(classe)};
        for (const QString &p : parametros)
            args << S("--param") << p;
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(S("KALVO_PASSWORD"), S("senha-de-teste"));
        ambiente.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
        programa.setProcessEnvironment(ambiente);
        programa.start(S(KALVO_BIN_DIR) + S("/Kalvo"), args);
        TnSaidaLinhaComando r;
        if (!programa.waitForFinished(120000)) {
            programa.kill();
            programa.waitForFinished();
            r.rc = -1;
        } else
            r.rc = programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : -1;
        r.out = QString::fromUtf8(programa.readAllStandardOutput());
        r.err = QString::fromUtf8(programa.readAllStandardError());
        return r;
    }
    static qint64 Numero(const char *dcto)
    {
        return Valor("select NOSSONUMERO from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {S(dcto)})
            .toLongLong();
    }
    // The BB 240 remittance of account 1 as a scheduled run gives it: the layout and the file, nothing else chosen.
    TnSaidaLinhaComando RemessaBB(const QString &arquivo, const QStringList &outros = {})
    {
        return Rodar("TKalvoDPGerarRemessa", QStringList{S("pCodigoEscrit=1"), S("pContaCaixa=1"), S("pLayout=1"),
                                                         S("pCaminhoArquivo=") + arquivo, S("pCarteira=17")} +
                                                 outros);
    }
    static QStringList SegmentosP(const QString &arquivo)
    {
        QStringList p;
        for (const QString &l : DeWindows1252(Conteudo(arquivo)).split(S("\r\n"), Qt::SkipEmptyParts))
            if (l.mid(13, 1) == S("P"))
                p << l;
        return p;
    }
};

// Choosing a layout proposes what the bank needs: the bank issues the boleto ("1") with the account's next nosso
// número; Banrisul takes its document type and no number; Bancoob/Sicoob 240 have the bank number the titles.
TEST_F(DbCobrancaNumeracaoTest, ChoosingTheLayoutProposesTheBanksIssueAndTheNextNumber)
{
    Exec("update CONTARECEBER set NOSSONUMERO = 41, CODIGOCAIXACONTA = 1 where NUMERODCTOCR = 'T1'");
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
    TnFrmPowerParam janela(*p);
    TnpqPowerParam &painel = p->npqPowerParam();
    painel.DigitarValor(S("pCodigoEscrit"), S("1"));
    painel.DigitarValor(S("pContaCaixa"), S("1"));
    struct Caso {
        const char *layout, *emissao;
        bool numero;
    };
    for (const Caso &c : {Caso{"1", "1", true}, Caso{"23", "04", false}, Caso{"15", "1", true}, Caso{"29", "3", true},
                          Caso{"25", "04", false}}) {
        painel.DigitarValor(S("pLayout"), S(c.layout));
        EXPECT_EQ(p->Param(S("pEmissaoBoleto")).GetAsString(), S(c.emissao)) << c.layout;
        EXPECT_EQ(p->Param(S("pNossoNumero")).Enabled(), c.numero) << c.layout;
        EXPECT_EQ(p->Param(S("pNossoNumero")).GetAsString().trimmed(), c.numero ? S("42") : QString()) << c.layout;
    }
}

// A Banco do Brasil 240 run right after choosing the layout, with no options saved for it, numbers the titles and
// writes them; a run in which every title is skipped (the client issues the boletos and none has a number) writes
// no file and does not end as done.
TEST_F(DbCobrancaNumeracaoTest, ABancoDoBrasilRunWritesItsTitlesAndARunThatSkipsThemAllFails)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run on this test's SQLite file";
    const QString arquivo = Arquivo("bb.rem");
    TnSaidaLinhaComando r = RemessaBB(arquivo);
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList p = SegmentosP(arquivo);
    ASSERT_EQ(p.size(), 3) << DeWindows1252(Conteudo(arquivo)).toStdString();
    EXPECT_EQ(p.at(0).mid(60, 1), S("1")) << "the bank issues the boleto";
    for (const char *dcto : {"T1", "T2", "T3"})
        EXPECT_GT(Numero(dcto), 0) << dcto;

    Exec("update CONTARECEBER set NOSSONUMERO = null, CODIGOCAIXACONTA = null");
    const QString vazio = Arquivo("nada.rem");
    r = RemessaBB(vazio, {S("pEmissaoBoleto=2")});
    EXPECT_EQ(r.rc, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(QString(r.out + r.err).contains(S("Nenhum título foi gravado na remessa"))) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(vazio));
    EXPECT_EQ(Numero("T1"), 0);
}

// The pre-printed boleto leaves the number a remittance registered at the bank (no bar code, a number of the
// account) as it is; only the mode that says so gives it a new one. Both modes are offered in the window.
TEST_F(DbCobrancaNumeracaoTest, PrePrintedBoletosKeepTheNumberARemittanceRegisteredUnlessAsked)
{
    Exec("update CONTARECEBER set NOSSONUMERO = 501, CODIGOCAIXACONTA = 20 where NUMERODCTOCR = 'T2'");
    Exec("update CONTARECEBER set NOSSONUMERO = 899, CODIGOCAIXACONTA = 20 where NUMERODCTOCR = 'X1'");
    const QStringList base{S("pCodigoEscrit=1"), S("pCodigoCaixaConta=20"), S("pFiltroCliente=0"), S("pNossoNumero=1"),
                           S("pArquivo=") + Arquivo("pre.pdf")};
    QString mensagens;
    TnResultadoExecucao r = nExecutarProcessoPorNome(S("TKalvoDPGerarBoleto"), base, &mensagens, {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << mensagens.toStdString();
    EXPECT_EQ(Numero("T2"), 501);
    EXPECT_EQ(Numero("T1"), 900);
    EXPECT_EQ(Numero("T3"), 901);

    r = nExecutarProcessoPorNome(S("TKalvoDPGerarBoleto"), base + QStringList{S("pBoletoPreImpresso=1")}, &mensagens,
                                 {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << mensagens.toStdString();
    EXPECT_GT(Numero("T2"), 901) << "asked for: a new number";

    auto pre = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarBoleto"));
    TnFrmPowerParam janela(*pre);
    for (const char *alias : {"pBoletoGrafico", "pBoletoPreImpresso"}) {
        EXPECT_NE(janela.Editor(S(alias)), nullptr) << alias;
        EXPECT_TRUE(pre->Param(S(alias)).Visible()) << alias;
    }
    EXPECT_EQ(pre->Param(S("pBoletoPreImpresso")).GetAsString(), S("2"));
}

// A Sicoob-via-Bradesco boleto carries the number its remittance registered (emission year, prefix, the title's
// number and the Bradesco digit), chosen in the window's correspondent fields or on the command line.
TEST_F(DbCobrancaNumeracaoTest, CorrespondentBoletosCarryTheNumberTheRemittanceRegistered)
{
    Exec("update CONTARECEBER set NOSSONUMERO = 501, CODIGOCAIXACONTA = 20 where NUMERODCTOCR = 'T2'");
    auto grafico = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarBoletoGrafico"));
    TnFrmPowerParam janela(*grafico);
    for (const char *alias : {"pBoletoPreImpresso", "pCodigoBancoCorrespondente", "pPrefixoNossoNumero"})
        EXPECT_NE(janela.Editor(S(alias)), nullptr) << alias;
    EXPECT_FALSE(grafico->Param(S("pPrefixoNossoNumero")).Enabled());
    grafico->npqPowerParam().DigitarValor(S("pCodigoBancoCorrespondente"), S("237"));
    EXPECT_TRUE(grafico->Param(S("pPrefixoNossoNumero")).Enabled());
    EXPECT_TRUE(grafico->Param(S("pPrefixoNossoNumero")).Requerid());

    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run on this test's SQLite file";
    const QString pdf = Arquivo("sicoob.pdf");
    const TnSaidaLinhaComando r =
        Rodar("TKalvoDPGerarBoletoGrafico", {S("pCodigoEscrit=1"), S("pCodigoCaixaConta=20"), S("pFiltroCliente=0"),
                                             S("pCarteira=9"), S("pNossoNumero=1"), S("pCodigoBancoCorrespondente=237"),
                                             S("pPrefixoNossoNumero=714"), S("pArquivo=") + pdf});
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Numero("T2"), 501) << "the registered number is kept";
    EXPECT_EQ(Codigo("T2").mid(25, 11), S("26714000501"));
    const QString registrado = S("26714000501-") + Ncobranca::M11NossoNumeroBRA(S("0926714000501"));
    EXPECT_TRUE(nTextoPdfCompacto(pdf).contains(registrado)) << registrado.toStdString() << "\n"
                                                             << nTextoPdfCompacto(pdf).toStdString();
}

// After a partial receipt the boleto's value and bar code, and the remittance's title value, are what is still open.
TEST_F(DbCobrancaNumeracaoTest, APartlyReceivedTitleIsSentAndPrintedForWhatIsStillOpen)
{
    Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR) "
         "values (1, 'T2', 1, '2026-12-05', 90.00, 10.00)");
    Exec("update CONTARECEBER set STATUSCR = 2 where NUMERODCTOCR = 'T2'");

    if (!UsingPostgres()) {
        const QString arquivo = Arquivo("aberto.rem");
        const TnSaidaLinhaComando r = RemessaBB(arquivo);
        ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
        QStringList valores;
        for (const QString &p : SegmentosP(arquivo))
            valores << p.mid(62, 15).trimmed() + u' ' + p.mid(85, 15);
        EXPECT_EQ(valores, (QStringList{S("T1 000000000010000"), S("T2 000000000015000"), S("T3 000000000008000")}));
    }

    QString mensagens;
    const QString pdf = Arquivo("aberto.pdf");
    const TnResultadoExecucao b =
        nExecutarProcessoPorNome(S("TKalvoDPGerarBoletoGrafico"),
                                 {S("pCodigoEscrit=1"), S("pCodigoCaixaConta=20"), S("pFiltroCliente=0"),
                                  S("pCarteira=9"), S("pNossoNumero=1"), S("pArquivo=") + pdf},
                                 &mensagens, {.Interativo = false});
    ASSERT_TRUE(b.Ok()) << b.Mensagem.toStdString() << mensagens.toStdString();
    EXPECT_EQ(Codigo("T2").mid(9, 10), S("0000015000")) << Codigo("T2").toStdString();
    EXPECT_EQ(Codigo("T1").mid(9, 10), S("0000010000")) << "a title with nothing received: its value";
    const QString texto = nTextoPdfCompacto(pdf);
    EXPECT_TRUE(texto.contains(S("150,00"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(S("250,00"))) << texto.toStdString();
}

} // namespace
