// Writing the invoices of a run in one transaction: tax lines, receivables, items, variable-service links,
// accumulated-base details, billed fixed services, the cash-sale hand-over and the accounting call; the stops
// before writing and the rollback of everything on any failure.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/GerarContabilizacao.h"
#include "framework/contracts/IntegracaoVendaVista.h"
#include "framework/core/Exceptions.h"
#include "framework/modules/PowerParam.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace KalvoGerarNotaTeste;

namespace
{

// Stand-in of the cash-sale integration: records what the invoice writer hands over.
class TnIntegracaoReceb : public TnComponent, public IKalvoIntegracaoVendaVista
{
  public:
    // The office and the integration flag are kept until AddNF prints them, so a record with "escr
    // 1 sim" also proves that both were set before the invoice was handed over.
    void SetCodigoEscrit(int codigo) override { FCodigoEscrit = codigo; }
    void SetIntegrarRecebimento(bool integrar) override { FIntegrar = integrar; }
    void AddNF(const QString &serie, int numero, int plano, const QString &observacao) override
    {
        // Gives for example "A1 plano 310 [Caixa] escr 1 sim": series and number run together, and
        // the note stands in brackets so that an empty one still shows.
        Chamadas << S("%1%2 plano %3 [%4] escr %5 %6")
                        .arg(serie)
                        .arg(numero)
                        .arg(plano)
                        .arg(observacao)
                        .arg(FCodigoEscrit)
                        .arg(FIntegrar ? S("sim") : S("não"));
    }
    void Importar() override
    {
        // Recorded before the possible throw, so a failing import still leaves its trace. An empty
        // Falha means success.
        Chamadas << S("Importar");
        if (!Falha.isEmpty())
            throw EnException(Falha);
    }
    int FCodigoEscrit = 0;
    bool FIntegrar = false;
    // Static because the tests register the class by name and hold no instance of it. The values
    // outlive a test, which is why SetUp clears them.
    static inline QStringList Chamadas;
    static inline QString Falha;
};

// Stand-in of the accounting generation: a process with the parameters the writer sets.
class TnContabilizacao : public TnDMPowerParam, public IKalvoGerarContabilizacao
{
  public:
    // Copies the invoice data into named parameters and then calls Executar, which reads them
    // back. The names must be the ones DataModuleCreate adds.
    void GerarContabilizacaoNota(const TnContabilizacaoNota &nota) override
    {
        Param(S("pCodigoEscrit")).SetAsInteger(nota.CodigoEscrit);
        Param(S("pSerieNS")).SetAsString(nota.SerieNS);
        Param(S("pNumeroNS")).SetAsString(nota.NumeroNS);
        Param(S("pDataInicial")).SetAsDate(nota.DataInicial);
        Param(S("pDataFinal")).SetAsDate(nota.DataFinal);
        Param(S("pDestino")).SetAsString(nota.Destino);
        Param(S("pGerar")).SetAsString(nota.Gerar);
        Executar();
    }
    // The dataset is a member: the caller borrows it, and the pointer is good while this object
    // lives.
    TnClientDataSet *ErrosRateio() override { return &FErros; }
    void DataModuleCreate() override
    {
        for (const char *a :
             {"pCodigoEscrit", "pSerieNS", "pNumeroNS", "pDataInicial", "pDataFinal", "pDestino", "pGerar"})
            npqPowerParam().Add({.Alias = S(a)});
        // The field order is the order of the values in a row of Erros: client, client name,
        // service, service name, error code. AppendRow in Executar relies on it.
        FErros.AddField(S("CodigoCliente"), TnFieldType::Integer);
        FErros.AddField(S("NomeCliente"), TnFieldType::String, 50);
        FErros.AddField(S("CodigoServico"), TnFieldType::Integer);
        FErros.AddField(S("NomeServico"), TnFieldType::String, 50);
        FErros.AddField(S("CodigoErroRateio"), TnFieldType::Integer);
        FErros.CreateDataSet();
    }
    void Executar() override
    {
        QStringList p;
        // The parameters are joined in this fixed order, which gives lines such as "1 A 1
        // 2024-03-01 2024-03-31 3 0" for the test to compare.
        for (const char *a :
             {"pCodigoEscrit", "pSerieNS", "pNumeroNS", "pDataInicial", "pDataFinal", "pDestino", "pGerar"})
            p << Param(S(a)).GetAsString();
        Chamadas << p.join(u' ');
        // These checks run at the moment of the call, since afterwards a test could not tell
        // whether the transaction was still open or the invoice already stored.
        EXPECT_TRUE(nDMConexao().InTransaction());
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTA"), QString(), S("NUMERONS = ?"),
                                                  {Param(S("pNumeroNS")).GetAsInteger()}),
                  1)
            << "the invoice is written before it is booked";
        // Emptied at the start of a call, so rows reported for one invoice are not reported again
        // for the next.
        Nutildb::EmptyDataSetCDS(&FErros);
        // Invoice 2 is Bia's in these tests; invoice 1 reports no errors, so a warning can come
        // from the second call alone.
        if (Param(S("pNumeroNS")).GetAsString() == S("2"))
            for (const QVariantList &l : Erros)
                FErros.AppendRow(l);
        // Thrown last, after the call is recorded and the order of writing is checked.
        if (!Falha.isEmpty())
            throw EnException(Falha);
    }
    TnClientDataSet FErros;
    static inline QStringList Chamadas;
    static inline QList<QVariantList> Erros;
    static inline QString Falha;
};

// Rows of a whole table.
int QtdTabela(const char *t)
{
    // With no condition the count covers the table whatever the office or number, so rows a test
    // inserted itself count too.
    return nDMSQLDataSet::PegarQtdRegistro(S(t), QString(), QString());
}

// Two clients with one fixed service each give a plain run two invoices: number 1 for Ana with
// 1000.00 and number 2 for Bia with 400.00. The fixture also swaps classes in the global registry
// and puts them back, so that a test does not affect the next.
class DbGerarNotaFiscalGravarTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The doubles keep their records and simulated failures in static members, which would
        // otherwise leak from one test into the next.
        TnIntegracaoReceb::Chamadas.clear();
        TnIntegracaoReceb::Falha.clear();
        TnContabilizacao::Chamadas.clear();
        TnContabilizacao::Erros.clear();
        TnContabilizacao::Falha.clear();
        Cliente(100, "Ana");
        Cliente(101, "Bia");
        Fixo(100, 10, "1000.00");
        Fixo(101, 10, "400.00");
    }
    void TearDown() override
    {
        // The process is released while the doubles are still registered. They are then removed
        // before the hidden classes return, because both use the same name. The base tear-down
        // comes last.
        FProcesso.reset();
        for (const QString &c : FRegistradas)
            nUnRegisterClass(c);
        for (const TnClassInfo &info : FOcultas)
            nRegisterClass(info);
        DbGerarNotaBase::TearDown();
    }
    // The module's own class of that name steps aside until the end of the test.
    void Ocultar(const char *nome)
    {
        // Repeats until the name is no longer found, so a name registered more than once is fully
        // hidden. The entry is copied before it is unregistered, as TearDown needs its contents
        // afterwards.
        while (const TnClassInfo *info = nFindClass(S(nome))) {
            // Further finds under the name just saved are removed without being saved again, so
            // TearDown registers that class once.
            if (FOcultas.isEmpty() || FOcultas.last().name != info->name)
                FOcultas << *info;
            nUnRegisterClass(S(nome));
        }
    }
    template <class T> void Registrar(const char *nome)
    {
        // The name must be free before the double takes it, otherwise the lookup could still find
        // the module's class.
        Ocultar(nome);
        ASSERT_TRUE(nRegisterClass(nMakeClassInfo<T>(S(nome))));
        // Noted after the registration succeeded, so TearDown does not try to remove a class that
        // was never added. The assertion above leaves this function, not the calling test.
        FRegistradas << S(nome);
    }
    // Federal and municipal rates and collection codes of the office; every service and contract withholds.
    static void ComImpostos()
    {
        // INSS gets a minimum value here but neither rate nor collection code, so its flag below
        // leads to no tax line.
        for (const auto &[col, v] :
             std::initializer_list<std::pair<const char *, QVariant>>{{"ALIQIRRF", V("1.5")},
                                                                      {"CODIGOIMPOSTOIRRF", 1708},
                                                                      {"VARIACAOIMPOSTOIRRF", 1},
                                                                      {"ALIQISS", V("5")},
                                                                      {"CODIGOIMPOSTOISS", 3205},
                                                                      {"VARIACAOIMPOSTOISS", 0},
                                                                      {"ALIQPIS", V("0.65")},
                                                                      {"CODIGOIMPOSTOPIS", 5979},
                                                                      {"VARIACAOIMPOSTOPIS", 0},
                                                                      {"ALIQCOFINS", V("3")},
                                                                      {"CODIGOIMPOSTOCOFINS", 5960},
                                                                      {"VARIACAOIMPOSTOCOFINS", 0},
                                                                      {"ALIQCSLL", V("1")},
                                                                      {"CODIGOIMPOSTOCSLL", 5987},
                                                                      {"VARIACAOIMPOSTOCSLL", 0},
                                                                      {"LIMITEPISCONFINSCSLL", V("10")},
                                                                      {"VALORMINIMOIMPFEDERAL", V("10")},
                                                                      {"VALORMINIMOINSS", V("29")}})
            Cfg(col, v);
        // Both updates touch the rows present at this moment: a test that wants a contract without
        // withholding must change it after this call. ISS is switched on for services but not for
        // contracts.
        Exec("update SERVICOESCRIT set IRRF = '1', PIS = '1', COFINS = '1', CSLL = '1', ISS = '1', INSS = '1'");
        Exec("update SERVICOCONTRATO set IRRF = '1', PIS = '1', COFINS = '1', CSLL = '1', INSS = '1'");
    }
    // Everything a run writes is absent.
    void NadaGravado()
    {
        // Numbers from 900 up are reserved for rows the tests insert themselves. A receivable
        // inserted without an invoice number is not counted either, since a null never satisfies
        // the comparison.
        for (const char *t : {"SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTAIMPOSTO", "SERVICONOTACOMPLEM",
                              "CONTARECEBER", "SNBASEIMPDET"})
            EXPECT_EQ(Qtd(t, "NUMERONS < 900"), 0) << t;
        EXPECT_EQ(QtdTabela("SERVICOFIXOFATURADO"), 0);
        // The process must not go on counting invoices that were rolled back, and the connection
        // must not be left inside a transaction.
        EXPECT_EQ(P().QtdNotasInseridas(), 0);
        EXPECT_FALSE(Con().InTransaction());
    }
    QString Texto() const { return Mensagens().join(u'\n'); }
    QStringList FRegistradas;
    QList<TnClassInfo> FOcultas;
};

TEST_F(DbGerarNotaFiscalGravarTest, TermSaleWritesInvoiceTaxLinesReceivableAndMarks)
{
    ComImpostos();
    const TnResultadoExecucao r = Rodar({{S("pObservacao"), S("Honorários de março")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    // The messages carry a numeric prefix; 4 accompanies this closing count, while 0 accompanies
    // the failed cash import further down.
    EXPECT_TRUE(Mensagens().contains(S("4:Foram geradas 2 nota(s)"))) << Texto().toStdString();
    const auto n =
        Nutildb::AbrirSQL(S("select VALORBRUTO, VALORIRRF, VALORISS, VALORPIS, VALORCOFINS, VALORCSLL, "
                            "VALORLIQUIDO, ORIGEMDADO, CODIGOCAIXACONTA from SERVICONOTA where NUMERONS = 1"));
    ASSERT_EQ(n->RecordCount(), 1);
    QStringList v;
    // The first seven columns are the amounts in the order of the select, joined so that one
    // comparison shows them together.
    for (int i = 0; i < 7; ++i)
        v << n->Fields(i)->AsDecimal().ToString(2);
    // The net value is 1000.00 - 15.00 - 6.50 - 30.00 - 10.00 = 938.50. The ISS of 50.00 is stated
    // on the invoice but not deducted.
    EXPECT_EQ(v.join(u' '), S("1000.00 15.00 50.00 6.50 30.00 10.00 938.50"));
    EXPECT_EQ(n->Fields(7)->AsInteger(), 1);
    // A term sale goes to receivables, so the invoice names no cash account.
    EXPECT_TRUE(n->Fields(8)->IsNull());

    QStringList linhas;
    // Read in sequence order, because the comparison also checks that the lines are numbered 1 to
    // 5 without gaps.
    const auto t = Nutildb::AbrirSQL(S("select SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
                                       "BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO from SERVICONOTAIMPOSTO "
                                       "where NUMERONS = 1 order by SEQNOTAIMPOSTO"));
    for (t->First(); !t->Eof(); t->Next())
        linhas << S("%1 %2 %3/%4 %5 %6 %7")
                      .arg(t->Fields(0)->AsInteger())
                      .arg(t->Fields(1)->AsInteger())
                      .arg(t->Fields(2)->AsInteger())
                      .arg(t->Fields(3)->AsInteger())
                      .arg(t->Fields(4)->AsDecimal().ToString(2), t->Fields(5)->AsDecimal().ToString(2),
                           t->Fields(6)->AsDecimal().ToString(2));
    // No line for the retained ISS (no base, no value) nor for INSS (no rate in the office).
    EXPECT_EQ(linhas, (QStringList{S("1 3 1708/1 1000.00 15.00 1.50"), S("2 1 3205/0 1000.00 50.00 5.00"),
                                   S("3 4 5979/0 1000.00 6.50 0.65"), S("4 5 5960/0 1000.00 30.00 3.00"),
                                   S("5 6 5987/0 1000.00 10.00 1.00")}));

    // Ordered by document number, so the row read below is A1, the receivable of Ana's invoice;
    // the number is the series followed by the invoice number.
    const auto cr =
        Nutildb::AbrirSQL(S("select NUMERODCTOCR, VALORCR, STATUSCR, DATAEMISSAOCR, DATAVCTOCR, OBSERVCR, "
                            "NOSSONUMERO, ORIGEMDADO, CODIGOCLIENTE from CONTARECEBER order by NUMERODCTOCR"));
    ASSERT_EQ(cr->RecordCount(), 2);
    EXPECT_EQ(cr->Fields(0)->AsString(), S("A1"));
    // The receivable carries the net value, not the gross 1000.00.
    EXPECT_EQ(cr->Fields(1)->AsDecimal(), Dec("938.50"));
    EXPECT_EQ(cr->Fields(2)->AsInteger(), 1);
    EXPECT_EQ(cr->Fields(3)->AsDate(), D(15, 3));
    EXPECT_EQ(cr->Fields(4)->AsDate(), D(25, 3));
    EXPECT_EQ(cr->Fields(5)->AsString(), S("Honorários de março"));
    EXPECT_EQ(cr->Fields(6)->AsInteger(), 0);
    EXPECT_EQ(cr->Fields(7)->AsInteger(), 1);
    EXPECT_EQ(cr->Fields(8)->AsInteger(), 100);

    // The fixed services billed in March are marked.
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOSERVICOESCRIT = 10 and COMPETENCIA = ?", {D(1, 3)}), 2);
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM"), 0) << "no NFS-e system: no complement";
}

TEST_F(DbGerarNotaFiscalGravarTest, CombinedPisCofinsCsllCodeWritesOneLine)
{
    ComImpostos();
    // The separate codes set by ComImpostos stay in place, so the test shows that the combined
    // code takes precedence over them.
    Cfg("CODIGOIMPOSTOPISCOFINSCSLL", 5952);
    Cfg("VARIACAOIMPOSTOPISCOFINSCSLL", 2);
    Rodar();
    const auto t = Nutildb::AbrirSQL(S("select BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO "
                                       "from SERVICONOTAIMPOSTO where NUMERONS = 1 and TIPOIMPOSTO = 7"));
    ASSERT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(t->Fields(0)->AsDecimal(), Dec("1000"));
    // The rates add up to 0.65 + 3 + 1 = 4.65 %, and 4.65 % of 1000 is 46.50, the sum of the
    // separate values 6.50, 30.00 and 10.00.
    EXPECT_EQ(t->Fields(1)->AsDecimal(), Dec("46.50"));
    EXPECT_EQ(t->Fields(2)->AsDecimal(), Dec("4.65"));
    EXPECT_EQ(t->Fields(3)->AsInteger(), 5952);
    EXPECT_EQ(t->Fields(4)->AsInteger(), 2);
    // The combined line replaces the three separate ones; with both kinds present the same tax
    // would be recorded twice.
    EXPECT_EQ(Qtd("SERVICONOTAIMPOSTO", "TIPOIMPOSTO in (4, 5, 6)"), 0);
}

TEST_F(DbGerarNotaFiscalGravarTest, WithoutTaxCodesNoTaxLines)
{
    ComImpostos();
    // The rates and withholding flags stay, so the missing lines can be put down to the missing
    // codes alone.
    for (const char *c : {"CODIGOIMPOSTOIRRF", "CODIGOIMPOSTOISS", "CODIGOIMPOSTOINSS", "CODIGOIMPOSTOPIS",
                          "CODIGOIMPOSTOCOFINS", "CODIGOIMPOSTOCSLL"})
        Cfg(c, QVariant());
    Rodar();
    EXPECT_EQ(Qtd("SERVICONOTA"), 2);
    EXPECT_EQ(QtdTabela("SERVICONOTAIMPOSTO"), 0);
}

TEST_F(DbGerarNotaFiscalGravarTest, AnExistingReceivableStopsTheRunWithNothingWritten)
{
    // A2 is the number the second invoice would need. The first has no conflict, so finding
    // nothing stored shows that one clash stops the whole run.
    Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
         "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'A2', 9, ?, ?, 10, 1, 1, ?, 2)",
         {D(5, 1), D(5, 1), QDateTime(D(5, 1), QTime(8, 0))});
    const TnResultadoExecucao r = Rodar();
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    NadaGravado();
    // The receivable inserted above is the one that remains.
    EXPECT_EQ(QtdTabela("CONTARECEBER"), 1);
    EXPECT_TRUE(Texto().endsWith(S("Verifique a existência da Conta a Receber: A2"))) << Texto().toStdString();
}

TEST_F(DbGerarNotaFiscalGravarTest, AnInvoiceNumberStoredMeanwhileStopsTheRunWithNothingWritten)
{
    // Another user stored number 2 of the series after this run's first number was proposed.
    Nota(2, "A", D(1, 3));
    // Client 9 marks the stored invoice, so the checks can tell it from one this run might have
    // written under the same number.
    Exec("update SERVICONOTA set CODIGOCLIENTE = 9");
    const TnResultadoExecucao r = Rodar();
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    // NadaGravado does not fit here: the invoice stored beforehand has number 2, below its limit
    // of 900.
    EXPECT_EQ(Qtd("SERVICONOTA"), 1);
    EXPECT_EQ(Qtd("SERVICONOTA", "CODIGOCLIENTE = 9"), 1);
    EXPECT_EQ(QtdTabela("CONTARECEBER"), 0);
    EXPECT_EQ(QtdTabela("SERVICONOTAITEM"), 0);
    EXPECT_EQ(QtdTabela("SERVICOFIXOFATURADO"), 0);
    EXPECT_TRUE(Texto().contains(S("série A número 2 já foi gravada"))) << Texto().toStdString();
}

TEST_F(DbGerarNotaFiscalGravarTest, CashSaleWithoutItsIntegrationStopsBeforeWriting)
{
    // With the class hidden the run cannot find the integration a cash sale needs, and its message
    // must name the missing class.
    Ocultar("TKalvoIntegracaoFprRecebNF");
    const TnResultadoExecucao r = Rodar({{S("pFormaPgto"), S("1")}, {S("pCodigoCaixaConta"), S("1")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    NadaGravado();
    EXPECT_TRUE(Texto().contains(S("TKalvoIntegracaoFprRecebNF"))) << Texto().toStdString();
}

TEST_F(DbGerarNotaFiscalGravarTest, CashSaleHandsItsInvoicesOverAndWritesNoReceivable)
{
    Registrar<TnIntegracaoReceb>("TKalvoIntegracaoFprRecebNF");
    Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (4, 'Caixa', 310)");
    // Leaves Ana's service alone, so exactly one invoice is handed over.
    Exec("delete from SERVICOFIXO where CODIGOCLIENTE = 101");
    Cfg("CONTABILIZA", S("1"));
    // The two settings differ deliberately, 1 in the billing configuration and 2 in the financial
    // one; the cash account checked at the end depends on which of them the run follows.
    Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, 2)");
    const TnResultadoExecucao r = Rodar(
        {{S("pFormaPgto"), S("1")}, {S("pCodigoCaixaConta"), S("4")}, {S("pObservacaoCaixa"), S("NF [NUMERONS]")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString() << Texto().toStdString();
    // The import is called once, after the invoice was added. The note arrives with [NUMERONS]
    // still unreplaced, so filling it in is left to the integration; the outer brackets are the
    // double's own.
    EXPECT_EQ(TnIntegracaoReceb::Chamadas, (QStringList{S("A1 plano 310 [NF [NUMERONS]] escr 1 sim"), S("Importar")}));
    EXPECT_EQ(QtdTabela("CONTARECEBER"), 0);
    // The invoice keeps its cash account: the office books on the accrual basis in its own configuration.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("SERVICONOTA"), S("CODIGOCAIXACONTA"), S("NUMERONS = 1")).toInt(), 4);
}

TEST_F(DbGerarNotaFiscalGravarTest, AFailingCashImportRollsEverythingBack)
{
    Registrar<TnIntegracaoReceb>("TKalvoIntegracaoFprRecebNF");
    // The line break matters: the message list must show the text on one line, with a space in its
    // place.
    TnIntegracaoReceb::Falha = S("Conta do caixa sem plano.\nVerifique o cadastro.");
    const TnResultadoExecucao r = Rodar({{S("pFormaPgto"), S("1")}, {S("pCodigoCaixaConta"), S("1")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    NadaGravado();
    EXPECT_TRUE(Mensagens().contains(S("0:Conta do caixa sem plano. Verifique o cadastro."))) << Texto().toStdString();
}

TEST_F(DbGerarNotaFiscalGravarTest, CashSaleWritesInvoicesAndTheirReceiptsTogether)
{
    // No double is registered here, so the module's own integration does the booking and needs
    // account 310 to exist in the chart.
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, MODALIDADECONTA) "
         "values (310, 2, '1.1', 'Caixa', 1)");
    Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (4, 'Caixa', 310)");
    const TnResultadoExecucao r = Rodar(
        {{S("pFormaPgto"), S("1")}, {S("pCodigoCaixaConta"), S("4")}, {S("pObservacaoCaixa"), S("Venda à vista")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString() << Texto().toStdString();
    EXPECT_EQ(QtdTabela("SERVICONOTA"), 2);
    EXPECT_EQ(QtdTabela("CONTARECEBER"), 0);
    EXPECT_EQ(Qtd("FPRACERTO", "TIPOACERTO = 7 and FINALIDADEACERTO = 1 and ORIGEMDADO = 1"), 2);
    EXPECT_EQ(QtdTabela("FPRACERTOCXFINSERVICONOTA"), 2);
    // Each invoice's receipt is its net value into the cash account, on its issue date.
    const auto l = Nutildb::AbrirSQL(
        S("select N.VALORLIQUIDO, CX.VALORCAIXA, CX.TIPOMOVCAIXA, CX.CODIGOCONTA, CX.HISTORICOCAIXA, "
          "CX.DATACAIXA, N.DATAEMISSAONS from FPRACERTOCXFINSERVICONOTA L join SERVICONOTA N on N.CODIGOESCRIT = "
          "L.CODIGOESCRIT and N.SERIENS = L.SERIENS and N.NUMERONS = L.NUMERONS join FPRACERTOCX A on "
          "A.CODIGOESCRIT = L.CODIGOESCRIT and A.CODIGOACERTO = L.CODIGOACERTO and A.ORIGEMCAIXA = 2 join "
          "FPRCAIXA CX on CX.CODIGOESCRIT = A.CODIGOESCRIT and CX.CODIGOCAIXA = A.CODIGOCAIXA"));
    // Must stop the test on a wrong count: with no rows the loop below would check nothing.
    ASSERT_EQ(l->RecordCount(), 2);
    Decimal total;
    for (l->First(); !l->Eof(); l->Next()) {
        EXPECT_EQ(l->Fields(0)->AsDecimal(), l->Fields(1)->AsDecimal());
        EXPECT_EQ(l->Fields(2)->AsInteger(), 1);
        EXPECT_EQ(l->Fields(3)->AsInteger(), 310);
        EXPECT_EQ(l->Fields(4)->AsString(), S("Venda à vista"));
        EXPECT_EQ(l->Fields(5)->AsDate(), l->Fields(6)->AsDate());
        total += l->Fields(1)->AsDecimal();
    }
    // The balance of account 310 must have been debited by the sum of both receipts, so the
    // booking reached the balances and not just the cash movements.
    EXPECT_EQ(nValor::AsDecimal(
                  nDMSQLDataSet::PegarValorCampo(S("FPRCONTASALDO"), S("sum(VALORDEB)"), S("CODIGOCONTA = 310")),
                  S("VALORDEB")),
              total);
}

TEST_F(DbGerarNotaFiscalGravarTest, ARefusedCashReceiptRollsTheWholeRunBack)
{
    // The cash account books to an account the chart does not hold.
    Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (4, 'Caixa', 999)");
    const TnResultadoExecucao r = Rodar({{S("pFormaPgto"), S("1")}, {S("pCodigoCaixaConta"), S("4")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    NadaGravado();
    // NadaGravado looks at the billing tables; the settlement, cash and balance rows of the
    // integration belong to the same transaction and must be gone as well.
    for (const char *t : {"FPRACERTO", "FPRACERTOCX", "FPRCAIXA", "FPRCONTASALDO", "FPRACERTOCXFINSERVICONOTA"})
        EXPECT_EQ(QtdTabela(t), 0) << t;
    EXPECT_TRUE(Texto().contains(S("Conta não localizada no plano de contas! (999)"))) << Texto().toStdString();
}

TEST_F(DbGerarNotaFiscalGravarTest, AccrualBookingWithoutTheAccountingProcessStopsBeforeWriting)
{
    Ocultar("TKalvoDPGerarContabilizacao");
    // Value 1 makes the run book its invoices, and so need the hidden process; the search for it
    // must come before the first write.
    Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
    const TnResultadoExecucao r = Rodar();
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    NadaGravado();
    EXPECT_TRUE(Texto().contains(S("TKalvoDPGerarContabilizacao"))) << Texto().toStdString();
}

TEST_F(DbGerarNotaFiscalGravarTest, AccountingRunsPerInvoiceInsideTheTransactionAndWarnsOfApportionment)
{
    Registrar<TnContabilizacao>("TKalvoDPGerarContabilizacao");
    Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
    // Two errors for the same client, so that the grouping of the warnings can be checked.
    TnContabilizacao::Erros = {{101, S("Bia"), 10, S("Honorários"), 2}, {101, S("Bia"), 11, S("Folha"), 3}};
    const TnResultadoExecucao r = Rodar();
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 2);
    // One call per invoice, in number order. The period is the whole month of the issue date: 15
    // March gives 1 to 31 March.
    EXPECT_EQ(TnContabilizacao::Chamadas,
              (QStringList{S("1 A 1 2024-03-01 2024-03-31 3 0"), S("1 A 2 2024-03-01 2024-03-31 3 0")}));
    const QString m = Texto();
    // The heading and the client appear once although there are two errors; the services are
    // listed beneath.
    EXPECT_EQ(m.count(S("Inconsistência Integração Contábil...")), 1) << m.toStdString();
    EXPECT_EQ(m.count(S("Cliente 101 - Bia")), 1) << m.toStdString();
    EXPECT_TRUE(m.contains(S("Serviço 11 - Folha. "))) << m.toStdString();
    // The apportionment errors are warnings: none may carry the prefix 0, and the invoices stay
    // written.
    for (const QString &l : Mensagens())
        EXPECT_FALSE(l.startsWith(S("0:"))) << l.toStdString();
}

TEST_F(DbGerarNotaFiscalGravarTest, AFailingAccountingRunRollsEverythingBack)
{
    Registrar<TnContabilizacao>("TKalvoDPGerarContabilizacao");
    Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
    TnContabilizacao::Falha = S("Conta contábil do cliente não informada.");
    const TnResultadoExecucao r = Rodar();
    // Unlike a failed cash import, which ends as Abortado with its text in the message list, this
    // failure ends as Erro with the text in the result.
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(r.Mensagem.contains(S("Conta contábil do cliente não informada.")));
    NadaGravado();
}

// A database trigger stands for a failure of the server or for another user's write at a given moment. Its
// text holds ';', which the framework's statements refuse: it goes through the driver directly.
void Gatilho(TnDMConexao &con, const char *tabela, const char *corpoPostgres, const char *corpoSqlite)
{
    QStringList comandos;
    // PostgreSQL wants the body in a function that the trigger calls, SQLite takes it inside the
    // trigger. The body is placed before "return" or "end", so it must close with its own ';'. The
    // names are fixed, which allows one such trigger per database.
    if (con.PegarTipoCon() == TnTipoCon::PostgreSQL)
        comandos << S("create function gatilho_teste() returns trigger as $$ begin %1 return new; end $$ "
                      "language plpgsql")
                        .arg(S(corpoPostgres))
                 << S("create trigger trg_teste after insert on %1 for each row execute function gatilho_teste()")
                        .arg(S(tabela));
    else
        comandos << S("create trigger trg_teste after insert on %1 begin %2 end").arg(S(tabela), S(corpoSqlite));
    // Sent one by one and in order, since the trigger refers to the function created before it.
    for (const QString &c : comandos) {
        QSqlQuery q(con.Database());
        ASSERT_TRUE(q.exec(c)) << q.lastError().text().toStdString();
    }
}

TEST_F(DbGerarNotaFiscalGravarTest, AFailingLastInsertRollsEverythingBack)
{
    ComImpostos();
    Variavel(100, 11, D(5, 3), 1, "1", "50", "50");
    // The marks of billed fixed services come after the other writes, so by then there are
    // invoices, tax lines and a service link to undo. In SQLite, raise(abort) undoes just the
    // failing statement and leaves the transaction open, so the full rollback must come from the
    // run.
    Gatilho(Con(), "SERVICOFIXOFATURADO", "raise exception 'falha simulada';",
            "select raise(abort, 'falha simulada');");
    const TnResultadoExecucao r = Rodar({{S("pGerarValoresServicoVariavel"), S("1")},
                                         {S("pDataInicial"), S("2024-03-01")},
                                         {S("pDataFinal"), S("2024-03-31")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(r.Mensagem.contains(S("falha simulada"))) << r.Mensagem.toStdString();
    NadaGravado();
    EXPECT_EQ(Qtd("SERVICOVARIAVEL", "NUMERONS is null"), 1) << "the variable service is not linked";
}

TEST_F(DbGerarNotaFiscalGravarTest, AVariableServiceBilledByAnotherUserMeanwhileStopsTheRun)
{
    Variavel(100, 11, D(5, 3), 1, "1", "50", "50");
    Variavel(100, 11, D(6, 3), 2, "1", "70", "70");
    // Just as this run writes its first invoice, another user bills the second variable service.
    Gatilho(Con(), "SERVICONOTA", "update SERVICOVARIAVEL set SERIENS = 'Z', NUMERONS = 999 where SEQSERVVAR = 2;",
            "update SERVICOVARIAVEL set SERIENS = 'Z', NUMERONS = 999 where SEQSERVVAR = 2;");
    const TnResultadoExecucao r = Rodar({{S("pGerarValoresServicoVariavel"), S("1")},
                                         {S("pDataInicial"), S("2024-03-01")},
                                         {S("pDataFinal"), S("2024-03-31")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado) << r.Mensagem.toStdString();
    NadaGravado();
    // The trigger's update belongs to the run's own transaction, so the rollback undoes it too,
    // and both services are unbilled again.
    EXPECT_EQ(Qtd("SERVICOVARIAVEL", "NUMERONS is null"), 2);
    EXPECT_TRUE(Texto().contains(S("já foi faturado"))) << Texto().toStdString();
}

TEST_F(DbGerarNotaFiscalGravarTest, VariableServicesAreLinkedToTheirItems)
{
    Variavel(100, 11, D(5, 3), 1, "1", "50", "50");
    Variavel(100, 11, D(6, 3), 2, "1", "70", "70", 1, 900); // already billed: left alone
    const TnResultadoExecucao r = Rodar({{S("pGerarValoresServicoVariavel"), S("1")},
                                         {S("pDataInicial"), S("2024-03-01")},
                                         {S("pDataFinal"), S("2024-03-31")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    // The link names the invoice and also the item within it, so an item number must be present.
    EXPECT_EQ(Qtd("SERVICOVARIAVEL", "SEQSERVVAR = 1 and SERIENS = 'A' and NUMERONS = 1 and SEQSERVNOTAITEM > 0"), 1);
    EXPECT_EQ(Qtd("SERVICOVARIAVEL", "SEQSERVVAR = 2 and NUMERONS = 900"), 1);
}

TEST_F(DbGerarNotaFiscalGravarTest, ReceivablesOfAdvancedInvoices)
{
    // Ana: 1000 advanced, nothing withheld: paid in full. Bia: 500 advanced, withholdings lower her net below
    // it: nothing to receive.
    ComImpostos();
    // Has to follow ComImpostos, which switched withholding on for both contracts.
    Exec("update SERVICOCONTRATO set IRRF = '0', PIS = '0', COFINS = '0', CSLL = '0', INSS = '0' "
         "where CODIGOCLIENTE = 100");
    // Without the fixed services the invoices hold nothing but the advanced amounts.
    Exec("delete from SERVICOFIXO");
    Variavel(100, 11, D(5, 3), 1, "1", "1000", "1000", 2);
    Variavel(101, 11, D(5, 3), 1, "1", "500", "500", 2);
    const TnResultadoExecucao r = Rodar({{S("pGerarValoresServicoVariavel"), S("1")},
                                         {S("pDataInicial"), S("2024-03-01")},
                                         {S("pDataFinal"), S("2024-03-31")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 2);
    QStringList cr;
    const auto t = Nutildb::AbrirSQL(S("select NUMERODCTOCR, CODIGOCLIENTE, VALORCR, STATUSCR from CONTARECEBER"));
    for (t->First(); !t->Eof(); t->Next())
        cr << S("%1 %2 %3 %4")
                  .arg(t->Fields(0)->AsString())
                  .arg(t->Fields(1)->AsInteger())
                  .arg(t->Fields(2)->AsDecimal().ToString(2))
                  .arg(t->Fields(3)->AsInteger());
    // Two invoices but one receivable: Ana's net of 1000 less the 1000 advanced leaves 0.00,
    // stored with status 3, while Bia's invoice gets no row.
    EXPECT_EQ(cr, QStringList{S("A1 100 0.00 3")});
}

TEST_F(DbGerarNotaFiscalGravarTest, DetailRowsOfAccumulatedBasesAreWrittenWithFreshIdentifiers)
{
    ComImpostos();
    // Another user's detail rows already hold identifiers up to 41.
    Exec("insert into SNBASEIMPDET (ID, CODIGOESCRIT, SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO) "
         "values (41, 1, 'X', 901, 'X', 901, 3)");
    // An invoice of Ana issued earlier the same day, with IRRF not withheld.
    Nota(7, "B", D(15, 3));
    // The earlier invoice has an IRRF base of 500 and a value of 0, so this base is still open and
    // has to be added to the base of the new invoice.
    Exec("insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO, "
         "VARIACAOIMPOSTO, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO) values (1, 'B', 7, 1, 3, 1708, 1, 500, 0, 1.5)");
    const TnResultadoExecucao r = Rodar({{S("pNumeroInicialNota"), S("1")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString() << Texto().toStdString();
    const auto d = Nutildb::AbrirSQL(S("select ID, SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO from "
                                       "SNBASEIMPDET where NUMERONS < 900 order by TIPOIMPOSTO, ID"));
    QStringList linhas;
    QSet<int> ids;
    for (d->First(); !d->Eof(); d->Next()) {
        linhas << S("%1%2<-%3%4 %5")
                      .arg(d->Fields(1)->AsString())
                      .arg(d->Fields(2)->AsInteger())
                      .arg(d->Fields(3)->AsString())
                      .arg(d->Fields(4)->AsInteger())
                      .arg(d->Fields(5)->AsInteger());
        // Identifiers must continue after the highest one stored, 41, or the rows would collide
        // with those of the other invoice.
        EXPECT_GT(d->Fields(0)->AsInteger(), 41);
        ids.insert(d->Fields(0)->AsInteger());
    }
    // Invoice A1 points to B7 once for IRRF, type 3, and once for type 7, the type of the combined
    // PIS, COFINS and CSLL line.
    EXPECT_EQ(linhas, (QStringList{S("A1<-B7 3"), S("A1<-B7 7")}));
    // The set drops duplicates, so equal sizes mean that the identifiers differ from one another.
    EXPECT_EQ(ids.size(), linhas.size());
    // The bases add up to 500 + 1000 = 1500, and 1.5 % of that is 22.50; the new invoice alone
    // would give 15.00.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("SERVICONOTA"), S("VALORIRRF"), S("SERIENS = 'A' and NUMERONS = 1"))
                  .value<Decimal>(),
              Dec("22.50"))
        << "1.5 % of the day's 1500";
}

TEST_F(DbGerarNotaFiscalGravarTest, FixedServicesOfClientsLeftOutAreNotMarked)
{
    // The last argument leaves the client without a contract. Its fixed service exists, but the
    // run passes the client over and still finishes.
    Cliente(102, "Sem contrato", false);
    Fixo(102, 10, "300.00");
    const TnResultadoExecucao r = Rodar();
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA", "CODIGOCLIENTE = 102"), 0);
    // A mark here would record a billing that never took place; the two clients that were invoiced
    // keep theirs.
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOPESSOAFIN = 102"), 0);
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO", "CODIGOPESSOAFIN in (100, 101)"), 2);
}

} // namespace
