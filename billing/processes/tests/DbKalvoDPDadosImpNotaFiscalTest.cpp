// Invoice print data and the printed invoice: the selection of invoices and items, cancelled invoices, the
// previous balance and partial receipts, the tax-control list, and the PDF read back as a person reads it.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/processes/KalvoDPDadosImpNotaFiscal.h"
#include "billing/processes/KalvoDPImprimirNotaFiscal.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/modules/Relatorios.h"
#include "tests/support/LinhaComandoTeste.h"
#include "tests/support/TextoPdf.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

using namespace KalvoGerarNotaTeste;

namespace
{

using TnExec = std::function<void(const char *, const QVariantList &)>;

// Office 1's establishment with its address, a cash account, client 100 with a contract and its default address,
// client 101 without a contract, and invoices A 1 (two instalments, an NFS-e), A 2 (cancelled, never sent),
// A 3 (cancelled, with an RPS complement) and A 4 (client 101).
void GravarNotasTeste(const TnExec &exec)
{
    // The statements go through a callback so that the fixture can write them with Nutildb and the
    // command-line test with a plain Qt query. This one is an update, so the establishment must
    // already exist; without it nothing would change and no error would be raised.
    exec("update ESTAB set NOMEESTAB = 'Contábil Ômega', ENDERECOESTAB = 'Rua das Flores', NUMENDERESTAB = '10', "
         "BAIRROENDERESTAB = 'Centro', CEPENDERESTAB = '01001-000', INSCRMUNIC = '998877', "
         "INSCRFEDERAL = '11222333000181' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1",
         {});
    exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco Um')", {});
    // Client 100 is tied to company 1, which is how the tax-control list finds its entries. Client
    // 101 has no company.
    exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL, TIPOINSCFEDERAL, CODIGOEMPRESA) "
         "values (100, 'Padaria Pão & Cia', '12345678000195', 1, 1), (101, 'Sem Contrato', null, 1, null)",
         {});
    exec("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
         "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER, INSCRESTAD) values "
         "(100, '0', '0', '0', '0', '0', '0', 1, 0, 0, '123.456'), (101, '0', '0', '0', '0', '0', '0', 1, 0, 0, null)",
         {});
    // Only client 100 gets a contract, which is what keeps invoice A 4 out of the selections.
    exec("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, "
         "HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER) "
         "values (1, 100, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0)",
         {});
    exec("insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'Avenida Brasil')", {});
    exec("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Jardim')", {});
    exec("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, SIGLAESTADO, CEP) "
         "values (1, 1, 1, 'SP', '04000-000')",
         {});
    // Street, district and number come from three tables and are printed as "Avenida Brasil, 500,
    // Jardim".
    exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (100, 1, 1, 500)",
         {});
    const QDate emissao(2024, 3, 15);
    // Every invoice gets the same amounts: 5% ISS on 1250.00 is 62.50 and 1.5% IRRF is 18.75. The
    // net 1231.25 is 1250.00 less the IRRF alone; the ISS is not taken off.
    auto nota = [&](int numero, int cliente, const char *cancelada, const char *liquido) {
        exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
             "VISTAPRAZO, CANCELADANS, IMPRESSANS, VALORSERVICO, VALORBRUTO, VALORLIQUIDO, BASEISS, ALIQISS, "
             "VALORISS, BASEIRRF, ALIQIRRF, VALORIRRF, OBSERVNOTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values "
             "(1, 'A', ?, ?, ?, ?, 2, ?, '0', 1250.00, 1250.00, ?, 1250.00, 5.00, 62.50, 1250.00, 1.50, 18.75, "
             "'Valor aproximado dos tributos: R$ 200,00 (16,00%). Fonte: IBPT', 1, ?, 1)",
             {numero, cliente, emissao, emissao, QString::fromLatin1(cancelada), V(liquido),
              QDateTime(emissao, QTime(8, 0))});
        // The items add up to the gross value: 1000.00 + 2 x 125.00 = 1250.00. Service 11 has
        // sequence 1 and service 10 sequence 2, the reverse of code order, so a test can tell
        // sorting by code from sorting by sequence.
        exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
             "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values "
             "(1, 'A', ?, 1, 11, 1, 1000.00, 1000.00), (1, 'A', ?, 2, 10, 2, 125.00, 250.00)",
             {numero, numero});
    };
    // Invoices 2 and 3 are written alike and differ only in the complement row that 3 gets below.
    nota(1, 100, "0", "1231.25");
    nota(2, 100, "1", "1231.25");
    nota(3, 100, "1", "1231.25");
    nota(4, 101, "0", "10.00");
    // The row for A 3 has no NFS-e number; its mere presence is what sets A 3 apart from A 2 in
    // the choice of cancelled invoices.
    exec("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO, NFSECODIGOVERIF) "
         "values (1, 'A', 1, '2024000123', 'AB12-CD34'), (1, 'A', 3, null, null)",
         {});
    // The two instalments add up to the net value, 615.62 + 615.63 = 1231.25. The later one is
    // inserted first, so taking the first row stored would not give the earliest due date.
    exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
         "DATAVCTOCR, VALORCR, STATUSCR, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values "
         "(1, 'A0000001/2', 100, 'A', 1, ?, ?, 615.62, 1, 1, 1, ?, 1), "
         "(1, 'A0000001/1', 100, 'A', 1, ?, ?, 615.63, 2, 1, 1, ?, 1)",
         {emissao, QDate(2024, 5, 10), QDateTime(emissao, QTime(8, 0)), emissao, QDate(2024, 4, 10),
          QDateTime(emissao, QTime(8, 0))});
}

class DbDadosImpNotaFiscalTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        // A fatal failure or a skip in the base set-up only returns from that function. Without
        // this check the inserts would still run on a database that was not prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        GravarNotasTeste([](const char *sql, const QVariantList &p) { Nutildb::ExecutarSQLDireto(S(sql), p); });
    }
    // Each call replaces FDados and destroys the process before it, so references taken from an
    // earlier call must not be used after a new one.
    TKalvoDPDadosImpNotaFiscal &Dados(const QStringList &valores)
    {
        // Reached by class name: the test binary does not link the module.
        FDados = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPDadosImpNotaFiscal"));
        EXPECT_NE(FDados, nullptr);
        FDados->Configurar();
        FDados->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        // Set before the caller's values, so a test can override it; with 3 the tax-control list
        // stays empty.
        FDados->Param(S("pListarImpostos")).SetAsString(S("3"));
        // The name ends at the first equals sign and everything after it is the value, spaces
        // included, as in "pSerieNSParcial= A ".
        for (const QString &v : valores)
            FDados->Param(v.section(u'=', 0, 0)).SetAsString(v.section(u'=', 1));
        const TnResultadoExecucao r = nExecutarProcesso(*FDados, {.Interativo = false});
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        return Dp();
    }
    // The cast is unchecked and needs no run-time type information. It holds because Dados creates
    // exactly this class, so Dados must have been called first.
    TKalvoDPDadosImpNotaFiscal &Dp() const { return static_cast<TKalvoDPDadosImpNotaFiscal &>(*FDados); }
    // Gives entries such as "A1" and leaves the cursor past the last row, so callers go back with
    // First before reading fields.
    static QStringList Numeros(TnClientDataSet &ds)
    {
        QStringList r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName(S("SerieNS"))->AsString() + QString::number(ds.FieldByName(S("NumeroNS"))->AsInteger());
        return r;
    }
    std::unique_ptr<TnDMPowerParam> FDados;
};

TEST_F(DbDadosImpNotaFiscalTest, HeadersOfTheRangeWithClientFirstReceivableAndNfse)
{
    TKalvoDPDadosImpNotaFiscal &d = Dados({S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=4")});
    EXPECT_EQ(Numeros(d.cdsServico()), QStringList({S("A1")})) << "cancelled left out; 4 has no contract";
    TnClientDataSet &n = d.cdsServico();
    n.First();
    EXPECT_EQ(n.FieldByName(S("RazaoSocialCliente"))->AsString(), S("Padaria Pão & Cia"));
    // Invoice 1 has two receivables but must give a single header row, so one is chosen: number 1,
    // due on 10 April, and not number 2, due on 10 May.
    EXPECT_EQ(n.FieldByName(S("NumeroDctoCR"))->AsString(), S("A0000001/1")) << "the earliest due date";
    EXPECT_EQ(n.FieldByName(S("DataVctoCR"))->AsDate(), QDate(2024, 4, 10));
    EXPECT_EQ(n.FieldByName(S("NfseNumero"))->AsString(), S("2024000123"));
    EXPECT_EQ(n.FieldByName(S("EnderecoCliente"))->AsString(), S("Avenida Brasil"));
    EXPECT_EQ(n.FieldByName(S("DescrCaixaConta"))->AsString(), S("Banco Um"));
    EXPECT_EQ(n.FieldByName(S("ValorLiquido"))->AsDecimal(), Dec("1231.25"));
    EXPECT_EQ(d.cdsEscritorio().FieldByName(S("NOMEESTAB"))->AsString(), S("Contábil Ômega"));

    TnClientDataSet &i = d.cdsItemsNota();
    QStringList itens;
    for (i.First(); !i.Eof(); i.Next())
        itens << QString::number(i.FieldByName(S("NUMERONS"))->AsInteger()) + S(":") +
                     i.FieldByName(S("DESCRSERVICOESCRIT"))->AsString();
    // Only the two items of invoice 1 are compared. Code 10, Honorários, comes before 11, Folha,
    // although their sequences run the other way.
    EXPECT_EQ(itens.mid(0, 2), QStringList({S("1:Honorários"), S("1:Folha")})) << "ordered by service code";
    // Sorting by description puts Folha before Honorários, which reverses the default order and so
    // shows that the parameter has an effect.
    Dados({S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=1"), S("pOrdenacaoServ=1")});
    Dp().cdsItemsNota().First();
    EXPECT_EQ(Dp().cdsItemsNota().FieldByName(S("DESCRSERVICOESCRIT"))->AsString(), S("Folha")) << "by description";
}

TEST_F(DbDadosImpNotaFiscalTest, CancelledInvoicesAndTheFallbackSelections)
{
    // With pExibirCancelada 0 no cancelled invoice is listed, 1 adds A 2, which has no complement
    // row, and 2 adds A 3 as well. With pNotaFinal 0 the issue date selects: 15 March gives A 1
    // even though pNotaInicial is 2, and the next day gives nothing. Client 101 has an invoice but
    // no contract, so its case is empty.
    const struct {
        QStringList valores;
        const char *notas;
    } casos[] = {
        {{S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=3"), S("pExibirCancelada=0")}, "A1"},
        {{S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=3"), S("pExibirCancelada=1")}, "A1,A2"},
        {{S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=3"), S("pExibirCancelada=2")}, "A1,A2,A3"},
        {{S("pSerie=A"), S("pNotaInicial=2"), S("pNotaFinal=0"), S("pDataEmissao=2024-03-15")}, "A1"},
        {{S("pSerie=A"), S("pNotaInicial=2"), S("pNotaFinal=0"), S("pDataEmissao=2024-03-16")}, ""},
        {{S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=3"), S("pCodigoCliente=101")}, ""},
        {{S("pSerie=B"), S("pNotaInicial=1"), S("pNotaFinal=3")}, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valores.join(u' ').toStdString());
        // A selection without invoices joins to an empty text, which is how the cases above state
        // that nothing is expected.
        EXPECT_EQ(Numeros(Dados(c.valores).cdsServico()).join(u','), S(c.notas));
    }
}

TEST_F(DbDadosImpNotaFiscalTest, PreviousBalanceTakesTheReceiptsOffTheInvoicesFirstRow)
{
    // The discount counts as received: 100.00 + 0.63 on the first instalment and 15.00 on the
    // second make 115.63.
    Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR) "
         "values (1, 'A0000001/1', 1, ?, 100.00, 0.63), (1, 'A0000001/2', 1, ?, 15.00, 0)",
         {D(11, 4), D(12, 4)});
    TKalvoDPDadosImpNotaFiscal &d = Dados({S("pDemonsSaldoAnt=1"), S("pDemonsSaldoAntInterno=1"),
                                           S("pCodigoClienteSaldoAnt=100"), S("pDataSaldoAnt=2024-06-01")});
    d.cdsSaldoAnterior().First();
    // 1231.25 less 115.63.
    EXPECT_EQ(d.cdsSaldoAnterior().FieldByName(S("SaldoAnterior"))->AsDecimal(), Dec("1115.62"));
    TnClientDataSet &n = d.cdsSaldoAnteriorPorNota();
    ASSERT_EQ(n.RecordCount(), 2);
    n.First();
    EXPECT_EQ(n.FieldByName(S("DataEmissao"))->AsDateTime().date(), D(10, 4));
    // All 115.63 comes off the first row, including the 15.00 received on the second instalment,
    // which therefore stays whole at 615.62.
    EXPECT_EQ(n.FieldByName(S("Valor"))->AsDecimal(), Dec("500.00")) << "615.63 less 115.63 received";
    n.Next();
    EXPECT_EQ(n.FieldByName(S("Valor"))->AsDecimal(), Dec("615.62"));

    // Only what fell due before the date counts.
    Dados({S("pDemonsSaldoAnt=1"), S("pDemonsSaldoAntInterno=1"), S("pCodigoClienteSaldoAnt=100"),
           S("pDataSaldoAnt=2024-05-01")});
    // The second instalment falls due on 10 May, after the date given, so only the one of 10 April
    // is left.
    EXPECT_EQ(Dp().cdsSaldoAnteriorPorNota().RecordCount(), 1);

    // The series is given with spaces around it and must still match "A". The sum again covers
    // both instalments and the discount.
    TKalvoDPDadosImpNotaFiscal &p = Dados(
        {S("pImprimiParcial=1"), S("pCodigoClienteSaldoAnt=100"), S("pSerieNSParcial= A "), S("pNumeroNSParcial=1")});
    p.cdsRecParcial().First();
    EXPECT_EQ(p.cdsRecParcial().FieldByName(S("valor"))->AsDecimal(), Dec("115.63"));
}

TEST_F(DbDadosImpNotaFiscalTest, TaxControlListOfTheListedClientsCompanies)
{
    const QDateTime T(D(1, 3), QTime(8, 0));
    Exec("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1708, 0, 'IRRF')");
    // Entry 2 has status 3 and entry 3 belongs to company 2, so neither may be listed. That leaves
    // entry 1 with 50.00 and entry 4 with 30.00.
    Exec("insert into IMPOSTOCONTROLE (CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPOSTO, "
         "VARIACAOIMPOSTO, DATAINICIALAPURACAO, DATAFINALAPURACAO, DATAVCTOIMPOSTO, VALORIMPOSTO, STATUSIMPOSTO, "
         "CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
         "values (1, 1, 1, 1708, 0, '2024-02-01', '2024-02-29', ?, 50.00, 1, 1, ?, 2), "
         "(2, 1, 1, 1708, 0, '2024-02-01', '2024-02-29', ?, 70.00, 3, 1, ?, 2), "
         "(3, 2, 1, 1708, 0, '2024-02-01', '2024-02-29', ?, 90.00, 1, 1, ?, 2), "
         "(4, 1, 1, 1708, 0, '2024-04-01', '2024-04-30', ?, 30.00, 2, 1, ?, 2)",
         {D(20, 3), T, D(20, 3), T, D(20, 3), T, D(20, 5), T});
    // Entry 1 gets two payments, so a plain join would list it twice. Its amount is still shown as
    // 50.00 and not reduced by the 20.00 paid.
    Exec("insert into IMPOSTOBAIXA (CHAVECONTROLEIMPOSTO, SEQIMPOSTOBAIXA, DATAPGTOIMPOSTO, VALORPGTOIMPOSTO, "
         "CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 1, ?, 10.00, 1, ?, 2), (1, 2, ?, 10.00, 1, ?, 2)",
         {D(21, 3), QDateTime(D(21, 3), QTime(9, 0)), D(22, 3), QDateTime(D(22, 3), QTime(9, 0))});
    const QStringList nota = {S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=1")};
    auto valores = [](TnClientDataSet &ds) {
        QStringList r;
        // The Active check makes a list that was not opened count as an empty one.
        for (ds.First(); ds.Active() && !ds.Eof(); ds.Next())
            r << ds.FieldByName(S("VALORIMPOSTO"))->AsDecimal().ToString(2);
        return r;
    };
    EXPECT_EQ(valores(Dados(nota + QStringList{S("pListarImpostos=2")}).cdsImposto()),
              QStringList({S("50.00"), S("30.00")}))
        << "open entries of company 1, each counted once whatever its payments";
    // Entry 1 is found although its assessment period ended on 29 February, so the March window is
    // not compared with that period.
    EXPECT_EQ(valores(Dados(nota + QStringList{S("pListarImpostos=1"), S("pDataInicial=2024-03-01"),
                                               S("pDataFinal=2024-03-31")})
                          .cdsImposto()),
              QStringList({S("50.00")}));
    // Without an override the 3 set in Dados applies, and no taxes are listed.
    EXPECT_TRUE(valores(Dados(nota).cdsImposto()).isEmpty());
}

TEST_F(DbDadosImpNotaFiscalTest, PdfShowsEveryValueOfTheInvoiceInBrazilianForm)
{
    // The folder and the PDF in it are removed when the test ends, whether it passes or not.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(S("nota.pdf"));
    FProcesso = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPImprimirNotaFiscal"));
    ASSERT_NE(FProcesso, nullptr);
    FProcesso->Configurar();
    FProcesso->npqPowerParam().AplicarValores(
        {S("pCodigoEscrit=1"), S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=3"), S("pArquivo=") + arquivo});
    const TnResultadoExecucao r = nExecutarProcesso(*FProcesso, {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(u'\n').toStdString();
    // Columns come back separated by single spaces, so a whole table row can be matched as one
    // text.
    const QString texto = nTextoPdfCompacto(arquivo);
    // The stored values are plain and the expected ones formatted: 11222333000181 becomes
    // 11.222.333/0001-81, invoice 1 becomes 000001, service 11 becomes 0011 and 1250.00 becomes
    // 1.250,00. Each text is looked for on its own, so this checks presence and not position.
    for (const char *esperado : {"Contábil Ômega",
                                 "Rua das Flores, 10, Centro",
                                 "CNPJ: 11.222.333/0001-81",
                                 "Inscrição Municipal: 998877",
                                 "NOTA FISCAL DE SERVIÇOS",
                                 "Série A Nº 000001",
                                 "Emissão: 15/03/2024",
                                 "NFS-e Nº 2024000123",
                                 "Código de Verificação: AB12-CD34",
                                 "Padaria Pão & Cia",
                                 "CNPJ: 12.345.678/0001-95",
                                 "Avenida Brasil, 500, Jardim",
                                 "Inscrição Estadual: 123.456",
                                 "Código Descrição Unid. Qtde Valor Unitário Valor Total", // titles whole
                                 "0011 Folha 1,00 1.000,00 1.000,00",
                                 "0010 Honorários 2,00 125,00 250,00",
                                 "1.250,00",
                                 "ISS 1.250,00 5,00 62,50",
                                 "IRRF 1.250,00 1,50 18,75",
                                 "VALOR LÍQUIDO: R$ 1.231,25",
                                 "A0000001/1 10/04/2024 615,63",
                                 "A0000001/2 10/05/2024 615,62",
                                 "Valor aproximado dos tributos: R$ 200,00 (16,00%). Fonte: IBPT"})
        EXPECT_TRUE(texto.contains(S(esperado))) << esperado << "\n" << texto.toStdString();
    // The range 1 to 3 includes the cancelled invoices 2 and 3; number 2 would print as 000002.
    EXPECT_FALSE(texto.contains(S("000002"))) << "cancelled invoices are not printed";
}

TEST_F(DbDadosImpNotaFiscalTest, EmptyRangeOrNoScreenWritesNothing)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(S("nada.pdf"));
    // Every run gets a new process, so parameters such as pArquivo do not carry over from one run
    // to the next.
    auto rodar = [&](const QStringList &valores) {
        FProcesso = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPImprimirNotaFiscal"));
        FProcesso->Configurar();
        FProcesso->npqPowerParam().AplicarValores(valores);
        return nExecutarProcesso(*FProcesso, {.Interativo = false});
    };
    // Only invoices 1 to 4 exist, so the range is valid but empty. The run fails with a message
    // and must not leave an empty PDF behind.
    TnResultadoExecucao r =
        rodar({S("pCodigoEscrit=1"), S("pSerie=A"), S("pNotaInicial=5"), S("pNotaFinal=9"), S("pArquivo=") + arquivo});
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(Mensagens(), QStringList({S("0:Nenhuma nota fiscal encontrada para imprimir no intervalo informado.")}));
    EXPECT_FALSE(QFile::exists(arquivo));

    // A range that ends before it starts is refused as a bad parameter, with the field named,
    // unlike the valid range above that merely finds nothing.
    r = rodar({S("pCodigoEscrit=1"), S("pSerie=A"), S("pNotaInicial=3"), S("pNotaFinal=1")});
    EXPECT_EQ(r.Status, TnStatusExecucao::Recusado);
    EXPECT_EQ(r.Campo, S("pNotaFinal"));

    // Without a file and without the program's viewer there is nowhere to show it; with the viewer it is shown.
    TnRelatorios::Instance().SetVisualizador(nullptr);
    r = rodar({S("pCodigoEscrit=1"), S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=1")});
    EXPECT_FALSE(r.Ok());
    QString visto;
    // The viewer keeps a reference to visto, and the report registry is one instance shared by the
    // tests. It is therefore unset right after the run, before visto goes out of scope.
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { visto = d.Html(); });
    r = rodar({S("pCodigoEscrit=1"), S("pSerie=A"), S("pNotaInicial=1"), S("pNotaFinal=1")});
    TnRelatorios::Instance().SetVisualizador(nullptr);
    EXPECT_TRUE(r.Ok());
    // The viewer receives HTML, where the ampersand in the client's name has to be escaped.
    EXPECT_TRUE(visto.contains(S("Padaria Pão &amp; Cia")));
}

// From the command line the same PDF is written to the file named by --param pArquivo.
TEST(LinhaComandoImprimirNotaFiscal, WritesThePdfToTheFileNamed)
{
    nSenha::SetParametrosParaTestes({1, 64, 1});
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    // This first command prepares the database file; the inserts below need its tables, so a
    // failure here ends the test.
    ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
    {
        // The connection has its own name and lives in an inner block. Qt requires every
        // QSqlDatabase copy and query to be gone before removeDatabase is called, and the closing
        // brace sees to that.
        QSqlDatabase db = QSqlDatabase::addDatabase(S("QSQLITE"), S("h6-cli"));
        db.setDatabaseName(banco);
        ASSERT_TRUE(db.open());
        // Takes the same arguments as TnExec, so it can be handed to GravarNotasTeste. A failed
        // assertion leaves only the lambda, so the statements after it are still tried.
        auto exec = [&](const char *sql, const QVariantList &p) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(S(sql))) << q.lastError().text().toStdString();
            // The Qt driver does not know the Decimal type, so such values are bound as their
            // text; all others are bound unchanged. The order of the list must follow the question
            // marks.
            for (const QVariant &v : p)
                q.addBindValue(v.userType() == qMetaTypeId<Decimal>() ? QVariant(v.value<Decimal>().ToString()) : v);
            ASSERT_TRUE(q.exec()) << sql << q.lastError().text().toStdString();
        };
        // These rows have to be in place before GravarNotasTeste, which updates establishment 1
        // and bills services 10 and 11 for office 1.
        exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')", {});
        exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) "
             "values (1, 1, 'Matriz', 'SP', 100)",
             {});
        exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)",
             {});
        exec("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 1, 0)", {});
        exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
             "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) values "
             "(10, 'Honorários', 0, 1, '0', '0', '0', '0', '0', '0', '0', 1), "
             "(11, 'Folha', 0, 1, '0', '0', '0', '0', '0', '0', '0', 1)",
             {});
        GravarNotasTeste(exec);
        db.close();
    }
    QSqlDatabase::removeDatabase(S("h6-cli"));
    const QString arquivo = dir.filePath(S("nota-cli.pdf"));
    // The process is named by its class, and each --param applies to the one name=value text that
    // follows it.
    const TnSaidaLinhaComando r =
        nRodarLinhaComando(banco, {S("--user"), S("admin"), S("--run"), S("TKalvoDPImprimirNotaFiscal"), S("--param"),
                                   S("pCodigoEscrit=1"), S("--param"), S("pSerie=A"), S("--param"), S("pNotaInicial=1"),
                                   S("--param"), S("pNotaFinal=1"), S("--param"), S("pArquivo=") + arquivo});
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    const QString texto = nTextoPdfCompacto(arquivo);
    EXPECT_TRUE(texto.contains(S("Padaria Pão & Cia"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("VALOR LÍQUIDO: R$ 1.231,25")));
    EXPECT_TRUE(texto.contains(S("0010 Honorários 2,00 125,00 250,00")));

    // The data model, the password parameters and the loaded modules are shared by the whole test
    // program, so they are reset here for the tests that run later.
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
}

} // namespace
