// Items of a cash entry on a database: their mirror as variable services in the item's own write, the refusals, the
// advance payments and what an item gives back, and the receipts booked from a cash entry.
#include "billing/model/KalvoMensagens.h"
#include "billing/model/tests/DbKalvoServicosApoio.h"
#include "billing/processes/KalvoDPCaixaItemPgtoAntecip.h"
#include "framework/contracts/CaixaItem.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/modules/ExibirModal.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/PainelListaMarcacao.h"
#include "tests/support/DbAdminTest.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include <QDateTime>
#include <gtest/gtest.h>

namespace
{

using KalvoServicosTeste::D;
using KalvoServicosTeste::Dec;
using KalvoServicosTeste::S;

// What the person types when booking a title from a cash entry.
TnBaixaCaixa Baixa(const char *valor, const char *juro = "0")
{
    TnBaixaCaixa b;
    b.Valor = Decimal::Parse(QString::fromUtf8(valor));
    b.Juro = Decimal::Parse(QString::fromUtf8(juro));
    return b;
}

QString Txt(const QVariant &v)
{
    return v.isNull() ? S("null") : nValor::AsDecimal(v, S("valor")).ToString(2);
}

class DbCaixaItemTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        for (int e : {1, 7})
            Escritorio(e);
        Pessoa(100, "Cliente Cem");
        for (int s : {10, 45, 46})
            Sql("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
                "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) "
                "values (?, ?, 0, 1, '0', '0', '0', '0', '0', '0', '0', 1)",
                {s, S("Serviço %1").arg(s)});
        Caixa(1, 123, 100, "500.00");
        Caixa(1, 124, 0, "500.00");
        Caixa(7, 123, 100, "5000.00");
        nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), S("1"));
    }
    void TearDown() override
    {
        if (FHandle)
            DestruirDM(FHandle);
        FDm.reset();
        nDMDBXDataModel().Clear();
        KalvoDbAdminTest::TearDown();
    }
    static void Caixa(int escrit, int seq, int cliente, const char *valor)
    {
        Sql("insert into CAIXA (CODIGOESCRIT, SEQLCTO, DATALCTO, CODIGOCLIENTE, CODIGOCAIXACONTA, VALORLCTO) "
            "values (?, ?, ?, ?, 3, ?)",
            {escrit, seq, D(5, 3), cliente ? QVariant(cliente) : QVariant(), Dec(valor).ToVariant()});
    }
    static void Variavel(int escrit, int servico, int seq, const char *total, int sit, const char *serie = nullptr,
                         const char *chave = nullptr)
    {
        Sql("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, "
            "QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, SITANTECIPACAO, SERIENS, NUMERONS, CHAVEPGTOANTECIP, "
            "OBSERVSERVVAR) values (?, 100, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 'adiantamento')",
            {escrit, servico, D(1, 2), seq, Dec(total).ToVariant(), Dec(total).ToVariant(), sit,
             serie ? QVariant(S(serie)) : QVariant(), serie ? QVariant(9) : QVariant(),
             chave ? QVariant(S(chave)) : QVariant()});
    }
    // The cash item module as the cash-entry module holds it: the open instance, for a cash entry of `tipo`.
    IKalvoCaixaItem &Itens(int escrit = 1, int seq = 123, int tipo = 1)
    {
        FHandle = CriarDM(S("TKalvoDMCaixaItem"));
        FDm = nullptr;
        auto *dm = dynamic_cast<TnDMClientDataSet *>(FHandle);
        EXPECT_NE(dm, nullptr);
        dm->nClientDataSetOpen();
        auto *ci = dynamic_cast<IKalvoCaixaItem *>(FHandle);
        const Decimal total = nValor::AsDecimal(
            Valor("CAIXA", "VALORLCTO", "CODIGOESCRIT = ? and SEQLCTO = ?", {escrit, seq}), S("VALORLCTO"));
        ci->AtualizarValores(Decimal(), total, Decimal(), IKalvoCaixaItem::opRecarregar, escrit, seq, D(5, 3));
        ci->BuscarContasClientes(escrit, 100, tipo, false, false);
        return *ci;
    }
    TnDMClientDataSet &Dm() { return *dynamic_cast<TnDMClientDataSet *>(FHandle); }
    void Item(int escrit, int seq, int servico, const char *valor, QVariant marca = {})
    {
        TnClientDataSet *ds = Dm().nClientDataSet();
        ds->Append();
        Dm().Campo(S("CODIGOESCRIT"))->SetAsInteger(escrit);
        Dm().Campo(S("SEQLCTO"))->SetAsInteger(seq);
        Dm().Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(servico);
        Dm().Campo(S("VALORCAIXAITEM"))->SetAsDecimal(Dec(valor));
        if (!marca.isNull())
            Dm().Campo(S("SITANTECIPACAO"))->SetValue(marca);
        ds->Post();
    }
    void Alterar(int escrit, int seq, int servico, const char *campo, const QVariant &valor)
    {
        TnClientDataSet *ds = Dm().nClientDataSet();
        ASSERT_TRUE(ds->Locate(S("CODIGOESCRIT;SEQLCTO;CODIGOSERVICOESCRIT"), {escrit, seq, servico}));
        ds->Edit();
        Dm().Campo(S(campo))->SetValue(valor);
        ds->Post();
    }
    // The office lists its receivables in the cash and books receipts as financial transactions, with its plans
    // for fines, interest, discounts and fees; the cash entry 123 came into the bank account 1 for the revenue plan
    // 7. A120 is open (1000, 200 received), A121 settled.
    static void ReceberIntegrado()
    {
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOJURO, "
            "CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA) "
            "values (1, '1', 320, 321, 322, 323)");
        Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO3, TIPOGRUPO4) values ('1', 1, 3, 3)");
        for (const auto &[conta, classif] : {std::pair{7, "3.1.1"}, std::pair{310, "1.1.1"}, std::pair{320, "3.2.1"},
                                             std::pair{321, "3.2.2"}, std::pair{322, "4.1.1"}, std::pair{323, "4.1.2"}})
            Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (?, 2, ?, 'Conta')",
                {conta, S(classif)});
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'Banco', 310)");
        Sql("update CAIXA set CODIGOCAIXACONTA = 1, CODIGOCAIXAPLANO = 7 where CODIGOESCRIT = 1 and SEQLCTO = 123");
        Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
            "DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
            "values (1, 'A120', 100, 'A', 120, ?, ?, 1000, 2, 1, ?, 1), (1, 'A121', 100, 'A', 121, ?, ?, 50, 3, 1, ?, "
            "1)",
            {D(1, 2), D(10, 4), QDateTime(D(1, 2), QTime(8, 0)), D(1, 2), D(10, 4), QDateTime(D(1, 2), QTime(8, 0))});
        Sql("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR) "
            "values (1, 'A120', 1, ?, 200)",
            {D(1, 3)});
    }
    // The variable services of client 100 in `escrit` as "service/seq unit total sit key seqlcto".
    static QStringList Variaveis(int escrit = 1)
    {
        QStringList r;
        Nutildb::TnSQLResult q = Nutildb::AbrirSQL(
            S("select CODIGOSERVICOESCRIT, SEQSERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, SITANTECIPACAO, "
              "CHAVEPGTOANTECIP, SEQLCTO from SERVICOVARIAVEL where CODIGOESCRIT = ? "
              "order by CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR"),
            {escrit});
        for (q->First(); !q->Eof(); q->Next())
            r << S("%1/%2 %3 %4 %5 %6 %7")
                     .arg(q->Fields(0)->AsString(), q->Fields(1)->AsString(), Txt(q->Fields(2)->Value()),
                          Txt(q->Fields(3)->Value()), q->Fields(4)->AsString(),
                          q->Fields(5)->IsNull() ? S("-") : q->Fields(5)->AsString(),
                          q->Fields(6)->IsNull() ? S("-") : q->Fields(6)->AsString());
        return r;
    }
    std::unique_ptr<TnDMPowerParam> Antecipacao(int escrit, int cliente, int seq, int sit)
    {
        std::unique_ptr<TnDMPowerParam> dp = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPCaixaItemPgtoAntecip"));
        dp->Configurar();
        dp->Param(S("pCodigoEscrit")).SetAsString(QString::number(escrit));
        dp->Param(S("pCodigoCliente")).SetAsString(QString::number(cliente));
        dp->Param(S("pSeqLcto")).SetAsString(QString::number(seq));
        dp->Param(S("pSitAntecipacao")).SetAsString(QString::number(sit));
        dp->Executar();
        return dp;
    }
    static QStringList Lista(TnDMPowerParam &dp)
    {
        TnClientDataSet &ds = static_cast<TKalvoDPCaixaItemPgtoAntecip &>(dp).nClientDataSet();
        QStringList r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName(S("CodigoServicoEscrit"))->AsString() + S(" ") +
                     ds.FieldByName(S("ValorTotalServVar"))->AsString();
        return r;
    }
    static void Pagar(TnDMPowerParam &dp, int servico)
    {
        TnClientDataSet &ds = static_cast<TKalvoDPCaixaItemPgtoAntecip &>(dp).nClientDataSet();
        ASSERT_TRUE(ds.Locate(S("CodigoServicoEscrit"), servico));
        static_cast<TKalvoDPCaixaItemPgtoAntecip &>(dp).Pagar();
    }

    TnComponent *FHandle = nullptr;
    std::unique_ptr<TnDMClientDataSet> FDm;
};

TEST_F(DbCaixaItemTest, AClientsItemIsMirroredAsItsVariableServiceInTheItemsOwnWrite)
{
    Variavel(1, 10, 1, "40.00", 1);
    Itens();
    // No mark typed: an item of money received from a client is the client's.
    Item(1, 123, 10, "100.00");
    EXPECT_EQ(Variaveis(), (QStringList{S("10/1 40.00 40.00 1 - -"), S("10/1 100.00 100.00 2 - 123")}));
    const QVariantList espelho = {Valor("SERVICOVARIAVEL", "DATASERVVAR", "SEQLCTO = 123"),
                                  Valor("SERVICOVARIAVEL", "OBSERVSERVVAR", "SEQLCTO = 123"),
                                  Valor("SERVICOVARIAVEL", "ORIGEMDADO", "SEQLCTO = 123")};
    EXPECT_EQ(nValor::AsDate(espelho[0], S("data")), D(5, 3));
    EXPECT_EQ(espelho[1].toString(), S("Itens de Caixa"));
    EXPECT_EQ(espelho[2].toInt(), 1);
    // The sequence is the next one of the office, client, service and date.
    EXPECT_EQ(Valor("SERVICOVARIAVEL", "SEQSERVVAR", "SEQLCTO = 123").toInt(), 1);

    Alterar(1, 123, 10, "VALORCAIXAITEM", Dec("150.00").ToVariant());
    EXPECT_EQ(Variaveis(), (QStringList{S("10/1 40.00 40.00 1 - -"), S("10/1 150.00 150.00 2 - 123")}));
    EXPECT_EQ(dynamic_cast<IKalvoCaixaItem *>(FHandle)->ValorRestante(), Dec("350.00"));

    // An item of nothing leaves no variable service.
    Item(1, 123, 45, "0.00");
    EXPECT_EQ(Contar("SERVICOVARIAVEL", "CODIGOSERVICOESCRIT = 45"), 0);

    ASSERT_TRUE(Dm().nClientDataSet()->Locate(S("CODIGOESCRIT;SEQLCTO;CODIGOSERVICOESCRIT"), {1, 123, 10}));
    Dm().nClientDataSet()->Delete();
    EXPECT_EQ(Variaveis(), QStringList{S("10/1 40.00 40.00 1 - -")});
    EXPECT_EQ(dynamic_cast<IKalvoCaixaItem *>(FHandle)->ValorRestante(), Dec("500.00"));
}

TEST_F(DbCaixaItemTest, RefusedItemsWriteNothingAndLeaveTheTotals)
{
    struct Caso {
        const char *nome;
        int seq, tipo, servico;
        const char *valor;
        int marca;
        QString mensagem;
    };
    const Caso casos[] = {
        {"kind 1 without client", 124, 1, 10, "10.00", 2,
         S("Não é permitido inserir items quando não for informado o cliente no Caixa")},
        {"office's mark on a client's entry", 123, 1, 10, "10.00", 3,
         KalvoMensagens::KalvoSSitAntecipacaoErrada(S("Cliente"))},
        {"client's mark on the office's entry", 124, 2, 10, "10.00", 2,
         KalvoMensagens::KalvoSSitAntecipacaoErrada(S("Escritório"))},
        {"more than the entry", 123, 1, 10, "500.01", 2, S("O total dos itens do caixa é superior ao valor do caixa.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        IKalvoCaixaItem &ci = Itens(1, c.seq, c.tipo);
        try {
            Item(1, c.seq, c.servico, c.valor, c.marca);
            ADD_FAILURE() << "item written";
        } catch (const EnException &e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
        Dm().nClientDataSet()->Cancel();
        Dm().nClientDataSet()->CancelUpdates();
        EXPECT_EQ(Contar("CAIXAITEM"), 0);
        EXPECT_EQ(Contar("SERVICOVARIAVEL"), 0);
        if (c.tipo == 1 && c.seq == 123) {
            EXPECT_EQ(ci.ValorParcial(), Decimal());
        }
        DestruirDM(FHandle);
    }

    // An item of the client's cannot become the payment of an advance: that goes through the action.
    Itens();
    Item(1, 123, 10, "10.00");
    EXPECT_THROW(Alterar(1, 123, 10, "SITANTECIPACAO", 4), EnException);
    EXPECT_EQ(Valor("CAIXAITEM", "SITANTECIPACAO").toInt(), 2);
}

TEST_F(DbCaixaItemTest, TheAdvancePaymentListsWhatMayStillBePaidAndPaysItWithTheItemInOneWrite)
{
    Variavel(7, 45, 1, "1234.5", 3);
    Variavel(7, 46, 1, "80.00", 3);
    Variavel(7, 10, 1, "10.00", 2);                            // of the situation asked: not offered
    Variavel(7, 10, 2, "11.00", 1);                            // normal: never
    Variavel(7, 10, 3, "12.00", 3, "A");                       // invoiced: never
    Variavel(7, 10, 4, "13.00", 3, nullptr, "00070001220010"); // already paid: never
    Itens(7, 123, 1);
    EXPECT_TRUE(Lista(*Antecipacao(7, -1, 123, 2)).isEmpty());
    std::unique_ptr<TnDMPowerParam> dp = Antecipacao(7, 100, 123, 2);
    EXPECT_EQ(Lista(*dp), (QStringList{S("45 1.234,50"), S("46 80,00")}));

    Pagar(*dp, 45);
    EXPECT_EQ(Txt(Valor("CAIXAITEM", "VALORCAIXAITEM", "CODIGOSERVICOESCRIT = 45")), S("1234.50"));
    EXPECT_EQ(Valor("CAIXAITEM", "SITANTECIPACAO", "CODIGOSERVICOESCRIT = 45").toInt(), 4);
    EXPECT_EQ(Valor("SERVICOVARIAVEL", "CHAVEPGTOANTECIP", "CODIGOSERVICOESCRIT = 45").toString(), S("00070001230045"));
    EXPECT_EQ(Valor("SERVICOVARIAVEL", "SITANTECIPACAO", "CODIGOSERVICOESCRIT = 45").toInt(), 2);
    EXPECT_EQ(Lista(*dp), QStringList{S("46 80,00")});
    dp->Executar();
    EXPECT_EQ(Lista(*dp), QStringList{S("46 80,00")});

    // The item cannot be written (the entry holds one of that service already): the service stays unpaid.
    Sql("insert into CAIXAITEM (CODIGOESCRIT, SEQLCTO, CODIGOSERVICOESCRIT, VALORCAIXAITEM, SITANTECIPACAO) "
        "values (7, 123, 46, 1, 3)");
    EXPECT_THROW(Pagar(*dp, 46), EnException);
    EXPECT_TRUE(Valor("SERVICOVARIAVEL", "CHAVEPGTOANTECIP", "CODIGOSERVICOESCRIT = 46").isNull());
    EXPECT_EQ(Valor("SERVICOVARIAVEL", "SITANTECIPACAO", "CODIGOSERVICOESCRIT = 46").toInt(), 3);
    EXPECT_EQ(Lista(*dp), QStringList{S("46 80,00")});
}

TEST_F(DbCaixaItemTest, APaidAdvanceFollowsItsItemAndIsFreedWithIt)
{
    Variavel(7, 45, 1, "1234.50", 3);
    Itens(7, 123, 1);
    std::unique_ptr<TnDMPowerParam> dp = Antecipacao(7, 100, 123, 2);
    Pagar(*dp, 45);
    Dm().Refresh();

    // Paying less splits the advance: what was paid, and the rest still to be billed.
    Alterar(7, 123, 45, "VALORCAIXAITEM", Dec("1000.00").ToVariant());
    EXPECT_EQ(Variaveis(7), (QStringList{S("45/1 1000.00 1000.00 2 00070001230045 -"),
                                         S("45/1 234.50 234.50 3 00070001230045 123")}));
    // Paying more than the advance: the difference on the rest.
    Alterar(7, 123, 45, "VALORCAIXAITEM", Dec("1100.00").ToVariant());
    EXPECT_EQ(Variaveis(7), (QStringList{S("45/1 1000.00 1000.00 2 00070001230045 -"),
                                         S("45/1 100.00 100.00 3 00070001230045 123")}));

    // Deleting the item gives the rest back to the advance, which is free again.
    ASSERT_TRUE(Dm().nClientDataSet()->Locate(S("CODIGOESCRIT;SEQLCTO;CODIGOSERVICOESCRIT"), {7, 123, 45}));
    Dm().nClientDataSet()->Delete();
    EXPECT_EQ(Variaveis(7), QStringList{S("45/1 1100.00 1100.00 3 - -")});
    EXPECT_EQ(Contar("CAIXAITEM"), 0);
}

TEST_F(DbCaixaItemTest, OpenReceivablesAreListedAndReceivedFromTheCashEntry)
{
    ReceberIntegrado();
    IKalvoCaixaItem &ci = Itens();
    ci.DefinirTitulo(S("Contas a Receber"), 1, true);
    ci.BuscarContasClientes(1, 100, 1, true, false);
    ASSERT_TRUE(ci.TitulosHabilitados());
    ASSERT_EQ(ci.Titulos().size(), 1);
    EXPECT_EQ(ci.Titulos()[0].Texto, S("10/04/2024 - A120 A - 120 - 800,00 *"));

    try {
        ci.BaixarTitulo(0, Baixa("800.01"));
        ADD_FAILURE() << "more than owed";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(), S("Valor maior que o devido!"));
    }
    ci.AtualizarValores(Dec("400.00"), Decimal(), Decimal(), IKalvoCaixaItem::opSomar, -1, -1, QDate());
    try {
        ci.BaixarTitulo(0, Baixa("100.01"));
        ADD_FAILURE() << "more than the cash entry";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(), S("Valor do Recebimento é superior ao valor do caixa."));
    }
    EXPECT_EQ(ci.ValorParcial(), Dec("400.00"));
    EXPECT_EQ(Contar("CONTARECEBIDA"), 1);

    ci.BaixarTitulo(0, Baixa("100.00", "2.50"));
    EXPECT_EQ(Contar("CONTARECEBIDA", "CHAVERELACCAIXA = 'CX0001000123' and SEQCR = 2 and VALORRCTOCR = 100"), 1);
    EXPECT_EQ(nValor::AsDate(Valor("CONTARECEBIDA", "DATARCTOCR", "SEQCR = 2"), S("data")), D(5, 3));
    EXPECT_EQ(Valor("CONTARECEBIDA", "CODIGOCAIXAPLANOCRJURO", "SEQCR = 2").toInt(), 320);
    EXPECT_EQ(Valor("CONTARECEBIDA", "CODIGOCAIXACONTA", "SEQCR = 2").toInt(), 1);
    // Booked as a financial transaction in the same write.
    EXPECT_EQ(Contar("FPRACERTOCXFINCR", "NUMERODCTOCR = 'A120' and SEQCR = 2"), 1);
    EXPECT_EQ(ci.Titulos()[0].Texto, S("10/04/2024 - A120 A - 120 - 700,00 *"));
    EXPECT_EQ(ci.ValorRestante(), Decimal());

    // Nothing left to distribute: the list shows what this cash entry received.
    ci.BuscarContasClientes(1, 100, 1, true, false);
    EXPECT_FALSE(ci.TitulosHabilitados());
    ASSERT_EQ(ci.Titulos().size(), 1);
    EXPECT_EQ(ci.Titulos()[0].Texto, S("05/03/2024 - A120 - 2 - 100,00"));
}

TEST_F(DbCaixaItemTest, PaymentsFromTheOfficesCashEntryListItsOpenPayablesAndBookThem)
{
    struct Caso {
        const char *integra;
        QStringList titulos;
    };
    Sql("insert into CONTAPAGAR (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, VALORCP, DATAVCTOCP, STATUSCP) "
        "values (1, 100, 'NF-9', 250, ?, 2), (1, 100, 'NF-10', 80, ?, 3)",
        {D(20, 3), D(21, 3)});
    Sql("insert into CONTAPAGA (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, SEQCP, VALORPGTOCP, DATAPGTOCP) "
        "values (1, 100, 'NF-9', 1, 50, ?)",
        {D(1, 3)});
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT, INTEGRARRCTOCAIXA) values (1, '0')");
    const Caso casos[] = {{"0", {}}, {"1", {S("20/03/2024 - 100 - NF-9 - 200,00 *")}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.integra);
        Sql("update CFGESCRITORIO set INTEGRARPGTOCAIXA = ? where CODIGOESCRIT = 1", {S(c.integra)});
        IKalvoCaixaItem &ci = Itens(1, 124, 2);
        ci.BuscarContasClientes(1, 0, 2, true, true);
        QStringList textos;
        for (const TnTituloCaixa &t : ci.Titulos())
            textos << t.Texto;
        EXPECT_EQ(textos, c.titulos);
        if (!textos.isEmpty()) {
            // A payment booked from the cash entry, tied to it; the payable is partly paid, then paid.
            ci.BaixarTitulo(0, Baixa("10.00", "1.25"));
            EXPECT_EQ(ci.ValorParcial(), Dec("10.00"));
            EXPECT_EQ(Contar("CONTAPAGA", "CHAVERELACCAIXA = 'CX0001000124' and SEQCP = 2 and VALORPGTOCP = 10 and "
                                          "JUROPGTOCP = 1.25 and NUMERODCTOCP = 'NF-9'"),
                      1);
            EXPECT_EQ(nValor::AsDate(Valor("CONTAPAGA", "DATAPGTOCP", "SEQCP = 2"), S("data")), D(5, 3));
            EXPECT_EQ(Valor("CONTAPAGAR", "STATUSCP", "NUMERODCTOCP = 'NF-9'").toInt(), 2);
            ASSERT_EQ(ci.Titulos().size(), 1);
            EXPECT_EQ(ci.Titulos()[0].Texto, S("20/03/2024 - 100 - NF-9 - 190,00 *"));
            ci.BaixarTitulo(0, Baixa("190.00"));
            EXPECT_TRUE(ci.Titulos().isEmpty());
            EXPECT_EQ(Valor("CONTAPAGAR", "STATUSCP", "NUMERODCTOCP = 'NF-9'").toInt(), 3);
            EXPECT_EQ(Contar("CONTAPAGA"), 3);
        }
        DestruirDM(FHandle);
    }
}

// The window of the items: the grid under "(ALT+2)", the open titles under "(ALT+3)" with the entry's totals; a title
// checked asks "Informações complementares" and books what is given; Ctrl+Enter opens the title.
TEST_F(DbCaixaItemTest, TheItemsWindowListsTheTitlesBesideTheItemsAndBooksACheckedOne)
{
    ReceberIntegrado();
    IKalvoCaixaItem &ci = Itens();
    ci.DefinirTitulo(S("Contas a Receber"), 1, true);
    ci.BuscarContasClientes(1, 100, 1, true, false);
    Dm().ConstruirForm();
    std::unique_ptr<QWidget> janela(nCriarFormulario(&Dm(), nullptr));
    auto *grade = qobject_cast<TnFrmGrid *>(janela.get());
    ASSERT_NE(grade, nullptr);
    grade->resize(1000, 600);
    grade->show();
    TnPainelListaMarcacao *painel = grade->PainelLista();
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(grade->findChild<QLabel *>(S("pnlEsquerda_Barra"))->text(), S("(ALT+2)"));
    EXPECT_EQ(grade->findChild<QLabel *>(S("pnlTitulos_Barra"))->text(), S("(ALT+3)"));
    EXPECT_EQ(painel->Titulo()->text(), S("Contas a Receber"));
    EXPECT_EQ(painel->Cabecalho()->text(), S("Vencimento/Documento/Série e Número da Nota/Valor"));
    // Three quarters for the items, one for the titles.
    EXPECT_NEAR(double(grade->findChild<QWidget *>(S("pnlEsquerda"))->width()) / painel->width(), 3.0, 0.3);
    QListWidget *lista = painel->Lista();
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->item(0)->text(), S("10/04/2024 - A120 A - 120 - 800,00 *"));
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(painel->Total(S("Valor: "))->text(), S("500,00"));
    EXPECT_EQ(painel->Total(S("Restante: "))->text(), S("500,00"));
    lista->setCurrentRow(0);
    EXPECT_EQ(painel->Status()->text(), S("* Já possui Contas a Receber"));
    QApplication::processEvents();
    // The three totals fit under the list.
    for (const char *t : {"Valor: ", "Parcial: ", "Restante: "}) {
        const QLabel *l = painel->Total(S(t));
        EXPECT_GT(l->height(), 0) << t;
        EXPECT_LE(l->mapTo(painel, QPoint(0, l->height())).y(), painel->height()) << t;
    }
    grade->grab().save(S("/tmp/h57/caixaitem.png"));

    // Alt+3 takes the focus to the titles, Alt+2 back to the items.
    QApplication::setActiveWindow(grade);
    QTest::keyClick(grade, Qt::Key_3, Qt::AltModifier);
    EXPECT_TRUE(lista->hasFocus());
    QTest::keyClick(lista, Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(grade->Tabela()->hasFocus());

    // Cancelled, then more than owed: nothing is written and the title stays unchecked.
    Dialogs().CancelarCampos();
    lista->item(0)->setCheckState(Qt::Checked);
    Dialogs().ResponderCampos({S("800,01")});
    Dialogs().Responder(S("Ok"));
    lista->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(Contar("CONTARECEBIDA"), 1);
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Unchecked);
    ASSERT_GE(Dialogs().Chamadas().size(), 3);
    const auto &pedido = Dialogs().Chamadas()[0];
    EXPECT_EQ(pedido.texto, S("Informações complementares"));
    EXPECT_EQ(pedido.opcoes.mid(0, 6), (QStringList{S("Valor=800,00"), S("Multa=0,00"), S("Juro=0,00"),
                                                    S("Desconto=0,00"), S("Caixa Conta=1"), S("Caixa Plano=7")}));
    EXPECT_TRUE(pedido.opcoes.last().contains(S("Atenção!"))) << pedido.opcoes.last().toStdString();
    EXPECT_TRUE(pedido.opcoes.last().contains(S("Recebimento Shift+Ctrl+R.")));
    EXPECT_EQ(Dialogs().Chamadas()[2].texto, S("Valor maior que o devido!"));

    // A part of it with interest typed with its thousands dot: booked, the rest still open, the totals follow.
    Dialogs().ResponderCampos({S("1.00,00"), S("0"), S("2,50"), S("x")});
    lista->setFocus();
    lista->setCurrentRow(0);
    QTest::keyClick(lista, Qt::Key_Space); // checked by keyboard
    EXPECT_EQ(Contar("CONTARECEBIDA", "CHAVERELACCAIXA = 'CX0001000123' and VALORRCTOCR = 100 and JURORCTOCR = 2.5 "
                                      "and DESCONTORCTOCR = 0"),
              1);
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->item(0)->text(), S("10/04/2024 - A120 A - 120 - 700,00 *"));
    EXPECT_EQ(painel->Total(S("Parcial: "))->text(), S("100,00"));
    EXPECT_EQ(painel->Total(S("Restante: "))->text(), S("400,00"));

    // Ctrl+Enter opens the title in its record form.
    QString aberto;
    nSetExibirModal([&](TnComponent &obj, int, int) {
        auto &cr = dynamic_cast<TnDMClientDataSet &>(obj);
        aberto = obj.ClassName() + S(" ") + cr.Campo(S("NUMERODCTOCR"))->AsString();
        return true;
    });
    const auto sem = qScopeGuard([] { nSetExibirModal({}); });
    QTest::keyClick(lista, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(aberto, S("TKalvoDMContaReceber A120"));
    Dialogs().VerificarTudoRespondido();
}

} // namespace
