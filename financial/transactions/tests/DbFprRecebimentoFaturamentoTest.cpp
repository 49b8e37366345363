// Receipts of billing receivables: the spread of a received title over its invoice's services and withheld taxes
// (shares rounded to cents, the residue on the first item that can take it), the receipts of a discount or of a fee
// alone, the refusals, and the receipt written with its cash entries in one write and given back in one write.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/data/Fields.h"
#include "framework/finance/AbrirTransacao.h"
#include "framework/finance/GerenciadorTitulosRecebFat.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <QDateTime>

namespace
{

const QDate kData(2026, 3, 10);

class DbFprRecebimentoFaturamentoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo,
                             kCaixa,
                             {11, "1.2", 2, 4, "Banco"},
                             {20, "3.1", 2, 0, "Honorários"},
                             {22, "3.2", 2, 0, "Consultoria"},
                             {23, "4.1", 2, 0, "Bonificações"},
                             {40, "1.3", 2, 0, "IRRF a compensar"},
                             {41, "1.4", 2, 0, "ISS retido"},
                             {50, "3.3", 2, 0, "Juros recebidos"},
                             {51, "3.4", 2, 0, "Multas recebidas"},
                             {52, "4.2", 2, 0, "Descontos concedidos"},
                             {53, "4.3", 2, 0, "Tarifas bancárias"},
                             {60, "2.1", 2, 0, "Troco a devolver"}},
                  .Pessoas = {{5, "Cliente Cinco"}},
                  .Isolar = true});
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento de cliente')");
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (3, 'Banco', 11), "
            "(4, 'Sem plano', null)");
        Sql("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
            "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, CODIGOCAIXAPLANO) values "
            "(1, 'Honorários', 0, 1, '1', '0', '0', '0', '1', '0', '0', 20), "
            "(2, 'Consultoria', 0, 1, '0', '0', '0', '0', '1', '0', '0', 22), "
            "(3, 'Bonificação', 0, -1, '0', '0', '0', '0', '0', '0', '0', 23), "
            "(9, 'Troco', 0, -2, '0', '0', '0', '0', '0', '0', '0', 60)");
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, CONTABILIZA, CODIGOHISTCRED, COMPLHISTCRED, "
            "CODIGOCONTAIRRF, CODIGOHISTIRRF, CODIGOCONTAISS, CODIGOHISTISS, CODIGOCAIXAPLANORCTOJURO, "
            "CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA, "
            "CODIGOSERVICOESCRITTROCO) values (1, '0', 1, 'Rec. [NRDOCUMENTO] [nomeclifor] [NOMSER]', 40, 1, 41, 1, "
            "50, 51, 52, 53, 9)");
        // Invoice U/77: 600 + 400 - 100 of bonus, 15 of IRRF and 20 of ISS withheld: 865 due.
        const QDateTime lcto(QDate(2026, 3, 1), QTime(9, 0));
        Sql("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
            "VALORLIQUIDO, VALORIRRF, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values "
            "(1, 'U', 77, 5, ?, ?, 865, 15, 20, 1, ?, 1)",
            {lcto.date(), lcto.date(), lcto});
        Sql("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
            "VALORTOTALSERVNOTAITEM) values (1, 'U', 77, 1, 1, 600), (1, 'U', 77, 2, 2, 400), (1, 'U', 77, 3, 3, 100)");
        Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
            "DATAVCTOCR, VALORCR, CODIGOCAIXAPLANO, STATUSCR, OBSERVCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
            "values (1, 'U77', 5, 'U', 77, ?, ?, 865, 20, 1, 'março', 1, ?, 1), "
            "(1, 'A10', 5, null, null, ?, ?, 200, 20, 1, null, 1, ?, 1)",
            {lcto.date(), kData, lcto, lcto.date(), kData, lcto});
        TTransacao &t = TTransacao::GetInstance();
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = 1;
        t.TipoAcerto = 7;
        t.DataTransacao = kData;
    }

    // Selects a title as the titles dialog does, with the value received (the balance unless given).
    static TConta &Receber(const char *documento, const char *valor = nullptr,
                           std::function<void(TnGerenciadorTitulosRecebFat &)> ajustar = {})
    {
        TTransacao &t = TTransacao::GetInstance();
        TnGerenciadorTitulosRecebFat g;
        g.Transacao = &t;
        g.Titulo = nFprTituloFaturamento(1, S(documento));
        EXPECT_TRUE(g.Titulo.has_value()) << documento;
        g.ServicoNota = TnServicoNotaDAO::PegarServicoNotaByContaReceber(1, S(documento));
        g.CodigoConta = g.ServicoNota ? g.ServicoNota->Itens.front().CodigoConta : g.Titulo->FCodigoConta;
        g.ValorRecebido = valor ? Decimal::Parse(S(valor)) : g.Titulo->FSaldo;
        if (ajustar)
            ajustar(g);
        g.SetarTitulo();
        return *t.ContaUnificadaDoTitulo(S(documento));
    }
    // Edits the unified line as the detail does and spreads it again.
    static void Reespalhar(TConta &u, std::function<void(TnGerenciadorTitulosRecebFat &)> ajustar = {})
    {
        TnGerenciadorTitulosRecebFat g;
        g.Transacao = &TTransacao::GetInstance();
        g.ContaUnificada = &u;
        if (ajustar)
            ajustar(g);
        g.SetarTitulo();
    }
    // The transaction editor of a receipt of office 1 on the day, its window still to be made.
    static std::unique_ptr<TnDMPowerParamTab> Editor()
    {
        std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
        if (!e)
            return e;
        e->Configurar();
        e->Param(S("pCodigoEscrit")).SetAsInteger(1);
        e->Param(S("pTipoOper")).SetAsInteger(1);
        e->Param(S("pDataOper")).SetAsDate(kData);
        return e;
    }
    // Runs the editor shown in `frm` with `titulos` handed over in advance, as the agenda does, no dialog shown.
    static ::testing::AssertionResult Adiantar(TnFrmPowerParam &frm, TnDMPowerParam &e, const QString &titulos)
    {
        e.Param(S("pListaTitulosBaixar")).SetAsString(titulos);
        TnExibirModal antes = nSetExibirModal([](TnComponent &, int, int) { return false; });
        const bool ok = frm.Executar().Ok();
        nSetExibirModal(std::move(antes));
        if (ok)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << frm.LinhasMensagens().join(S("|")).toStdString();
    }
    static Decimal Dinheiro(const QVariant &v) { return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, S("V")); }
    // The posted lines as "account:value:nature", origin then calculated.
    static QStringList Linhas()
    {
        QStringList r;
        const TTransacao &t = TTransacao::GetInstance();
        for (const auto *lista : {&t.Origem, &t.OrigemCalc})
            for (const auto &c : *lista)
                r << S("%1:%2:%3")
                         .arg(c->CodigoConta)
                         .arg(c->ValorConta.ToString(2))
                         .arg(c->TipoMovimento > 0 ? "D" : "C");
        return r;
    }
};

TEST_F(DbFprRecebimentoFaturamentoTest, AReceivedTitleIsSpreadOverItsInvoiceInProportion)
{
    const struct {
        const char *valor;
        QStringList linhas;
    } casos[] = {
        // The whole invoice: each item and each withheld tax at its full amount.
        {"865", {S("20:600.00:C"), S("22:400.00:C"), S("23:100.00:D"), S("40:15.00:D"), S("41:20.00:D")}},
        // One real: the shares miss a cent, which the first item takes.
        {"1", {S("20:0.70:C"), S("22:0.46:C"), S("23:0.12:D"), S("40:0.02:D"), S("41:0.02:D")}},
        // Ten cents: the taxes round to nothing; the first item gives back the cent the shares passed.
        {"0.10", {S("20:0.06:C"), S("22:0.05:C"), S("23:0.01:D")}},
    };
    for (const auto &caso : casos) {
        TTransacao::GetInstance().RemoverContasTitulo(S("U77"), true);
        TConta &u = Receber("U77", caso.valor);
        EXPECT_EQ(Linhas(), caso.linhas) << caso.valor;
        Decimal soma;
        for (const auto &c : TTransacao::GetInstance().Origem) {
            EXPECT_EQ(c->HashUnificada, u.HashCode);
            EXPECT_EQ(c->Titulo.FCodigoTitulo, S("U77"));
            soma -= c->ValorConta * Decimal(c->TipoMovimento);
        }
        EXPECT_EQ(soma, Decimal::Parse(S(caso.valor))) << caso.valor;
    }
    // The observation is the office's template read for each line's service, whatever the placeholders' case.
    EXPECT_EQ(TTransacao::GetInstance().Origem.front()->Observacao, S("Rec. U77 Cliente Cinco Honorários"));
    EXPECT_EQ(TTransacao::GetInstance().Origem.front()->CodigoHistorico, 1);
}

TEST_F(DbFprRecebimentoFaturamentoTest, ChargesDiscountFeeAndChangeGoToTheirConfiguredAccounts)
{
    // A discount alone: the discount is spread, and the discount account takes it.
    TTransacao &t = TTransacao::GetInstance();
    TConta &d = Receber("U77");
    d.ValorConta = Decimal();
    d.Desconto = Decimal::Parse(S("86.50"));
    Reespalhar(d);
    EXPECT_EQ(Linhas(), (QStringList{S("20:60.00:C"), S("22:40.00:C"), S("23:10.00:D"), S("40:1.50:D"), S("41:2.00:D"),
                                     S("52:86.50:D")}));
    t.RecalcularTotais();
    EXPECT_EQ(t.TotalOrigem, Decimal());

    // A fee alone: the fee's cash account (asked again while it has no plan account) is the counterpart.
    t.RemoverContasTitulo(S("U77"), true);
    TConta &f = Receber("A10");
    f.ValorConta = Decimal();
    f.Tarifa = Decimal(5);
    QList<int> perguntas{4, 3};
    Reespalhar(f, [&](TnGerenciadorTitulosRecebFat &g2) {
        g2.PerguntarContaCaixaTarifa = [&](int &codigo) {
            codigo = perguntas.takeFirst();
            return true;
        };
    });
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(Linhas(), (QStringList{S("11:5.00:C"), S("53:5.00:D")}));

    // Interest, fine and a change given back on a title without invoice: one line on the title's account, the
    // charges and the change on their own accounts.
    t.RemoverContasTitulo(S("A10"), true);
    TConta &a = Receber("A10", "230");
    a.Juro = Decimal(7);
    a.Multa = Decimal(3);
    a.Troco = Decimal(30);
    Reespalhar(a);
    EXPECT_EQ(Linhas(), (QStringList{S("20:200.00:C"), S("50:7.00:C"), S("51:3.00:C"), S("60:30.00:C")}));
}

TEST_F(DbFprRecebimentoFaturamentoTest, RefusalsLeaveTheTransactionAsItWas)
{
    TTransacao &t = TTransacao::GetInstance();
    const struct {
        const char *nome;
        const char *preparar;
        std::function<void(TConta &)> editar;
        const char *mensagem;
        const char *desfazer;
    } casos[] = {
        {"juro sem valor", nullptr, [](TConta &u) { u.ValorConta = Decimal(), u.Juro = Decimal(1); },
         "Não é possível lançar multa/juro sem informar um valor de operação.", nullptr},
        {"nada", nullptr, [](TConta &u) { u.ValorConta = Decimal(); }, "O valor da operação deve ser maior do que zero",
         nullptr},
        {"troco sem serviço", "update CFGESCRITORIO set CODIGOSERVICOESCRITTROCO = null",
         [](TConta &u) { u.Troco = Decimal(1); },
         "\"Serviço Troco Recebimento\" não informado na configuração do escritório",
         "update CFGESCRITORIO set CODIGOSERVICOESCRITTROCO = 9"},
        {"troco sem conta", "update SERVICOESCRIT set CODIGOCAIXAPLANO = null where CODIGOSERVICOESCRIT = 9",
         [](TConta &u) { u.Troco = Decimal(1); },
         "\"Serviço Troco Recebimento\" informado na configuração do escritório não possui conta associada.",
         "update SERVICOESCRIT set CODIGOCAIXAPLANO = 60 where CODIGOSERVICOESCRIT = 9"},
        {"tarifa sem caixa", nullptr, [](TConta &u) { u.ValorConta = Decimal(), u.Tarifa = Decimal(2); },
         "É necessário informar uma conta caixa para gerar a contrapartida de tarifa.", nullptr},
        {"serviço sem conta",
         "update SERVICOESCRIT set CODIGOCAIXAPLANO = null where CODIGOSERVICOESCRIT = 2",
         {},
         "O serviço 2 deve possuir uma conta associada.",
         "update SERVICOESCRIT set CODIGOCAIXAPLANO = 22 where CODIGOSERVICOESCRIT = 2"},
        {"IRRF sem conta",
         "update CFGESCRITORIO set CODIGOCONTAIRRF = null",
         {},
         "\"Plano Receita / Despesa IRRF Recebimentos\" não informado na configuração do escritório.",
         "update CFGESCRITORIO set CODIGOCONTAIRRF = 40"},
        {"ISS sem histórico",
         "update CFGESCRITORIO set CODIGOHISTISS = 0",
         {},
         "\"Histórico ISS Recebimentos\" não informado na configuração do escritório.",
         "update CFGESCRITORIO set CODIGOHISTISS = 1"},
    };
    for (const auto &caso : casos) {
        TTransacao::Destruir();
        TTransacao &tt = TTransacao::GetInstance();
        tt.CodigoEscrit = 1;
        tt.TipoAcerto = 7;
        tt.DataTransacao = kData;
        TConta &u = Receber("U77");
        const QStringList antes = Linhas();
        if (caso.preparar)
            Sql(caso.preparar);
        if (caso.editar)
            caso.editar(u);
        const QString falha = Falha([&] {
            TnGerenciadorTitulosRecebFat g;
            g.Transacao = &tt;
            g.ContaUnificada = &u;
            g.PerguntarContaCaixaTarifa = [](int &) { return false; };
            g.SetarTitulo();
        });
        EXPECT_EQ(falha, S(caso.mensagem)) << caso.nome;
        EXPECT_EQ(Linhas(), antes) << caso.nome;
        // A new selection that fails adds no unified line.
        if (!caso.editar) {
            tt.RemoverContasTitulo(S("U77"), true);
            EXPECT_FALSE(Falha([] { Receber("U77"); }).isEmpty()) << caso.nome;
            EXPECT_TRUE(tt.OrigemUnif.empty()) << caso.nome;
        }
        if (caso.desfazer)
            Sql(caso.desfazer);
    }
    (void)t;
}

TEST_F(DbFprRecebimentoFaturamentoTest, TheReceiptIsWrittenInOneWriteAndGivenBackInOne)
{
    TTransacao &t = TTransacao::GetInstance();
    TConta &u = Receber("U77", "900");
    u.Juro = Decimal(10);
    u.Troco = Decimal(35);
    u.DataDevTroco = QDate(2026, 3, 20);
    Reespalhar(u);
    TConta &d = t.AddContaDestino();
    t.SetCodigoConta(d, 11);
    t.SetValorConta(d, Decimal(910));
    ASSERT_TRUE(t.Salvar()) << t.TextoMensagens().toStdString();
    const int codigo = t.CodigoTransacao;
    const QVariantList recebida = Valor("CONTARECEBIDA",
                                        "VALORRCTOCR, JURORCTOCR, VALORDEVOLVER, CODIGOSERVICOESCRITDEV, ORIGEMDADO, "
                                        "CODIGOCAIXACONTA, SEQCR",
                                        "NUMERODCTOCR = 'U77'")
                                      .toList();
    ASSERT_EQ(recebida.size(), 7);
    EXPECT_EQ(Dinheiro(recebida[0]), Decimal(865));
    EXPECT_EQ(Dinheiro(recebida[1]), Decimal(10));
    EXPECT_EQ(Dinheiro(recebida[2]), Decimal(35));
    EXPECT_EQ((QList<int>{recebida[3].toInt(), recebida[4].toInt(), recebida[5].toInt(), recebida[6].toInt()}),
              (QList<int>{9, 4, 3, 1}));
    EXPECT_EQ(Contar("FPRACERTOCXFINCR", "CODIGOACERTO = ? and NUMERODCTOCR = 'U77' and SEQCR = 1", {codigo}), 1);
    EXPECT_EQ(Valor("CONTARECEBER", "STATUSCR", "NUMERODCTOCR = 'U77'").toInt(), 3);
    // 5 spread lines, interest, change and the bank.
    EXPECT_EQ(Contar("FPRCAIXA"), 8);
    EXPECT_EQ(Dinheiro(Valor("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 11")), Decimal(910));

    // A second receipt of the settled title is refused, nothing written.
    TTransacao::Destruir();
    TTransacao &outra = TTransacao::GetInstance();
    outra.CodigoEscrit = 1;
    outra.TipoAcerto = 7;
    outra.DataTransacao = kData;
    Receber("U77", "10");
    TConta &d2 = outra.AddContaDestino();
    outra.SetCodigoConta(d2, 10);
    outra.SetValorConta(d2, Decimal(10));
    EXPECT_FALSE(outra.Salvar());
    EXPECT_TRUE(outra.TextoMensagens().contains(S("maior que o seu saldo"))) << outra.TextoMensagens().toStdString();
    EXPECT_EQ(Contar("CONTARECEBIDA"), 1);

    // Opened again: one unified line with what was received, its lines made from it; saved again unchanged.
    TTransacao::Destruir();
    TTransacao &lida = TTransacao::GetInstance();
    lida.CodigoEscrit = 1;
    lida.CodigoTransacao = codigo;
    ASSERT_TRUE(lida.CarregarTransacao());
    ASSERT_EQ(lida.OrigemUnif.size(), 1u);
    EXPECT_EQ(lida.OrigemUnif.front()->ValorConta, Decimal(900));
    EXPECT_EQ(lida.OrigemUnif.front()->Titulo.FSaldo, Decimal(865));
    EXPECT_EQ(Linhas().size(), 7);
    EXPECT_EQ(lida.TotalDiferenca, Decimal());
    ASSERT_TRUE(lida.Salvar()) << lida.TextoMensagens().toStdString();
    EXPECT_EQ(Contar("CONTARECEBIDA"), 1);
    EXPECT_EQ(Contar("FPRCAIXA"), 8);

    // Deleted: the receipt, its link, the cash entries and balances go, the title is open again.
    ASSERT_TRUE(lida.Deletar()) << lida.TextoMensagens().toStdString();
    EXPECT_EQ(Contar("CONTARECEBIDA"), 0);
    EXPECT_EQ(Contar("FPRACERTOCXFINCR"), 0);
    EXPECT_EQ(Contar("FPRCAIXA"), 0);
    EXPECT_EQ(Valor("CONTARECEBER", "STATUSCR", "NUMERODCTOCR = 'U77'").toInt(), 1);
    EXPECT_EQ(Dinheiro(Valor("FPRCONTASALDO", "sum(VALORDEB - VALORCRED)")), Decimal());
}

// A title of 865.00 received in two parts: 500.00 settled with 20.15 of discount, 4.10 of interest and 2.05 of fine
// (486.00 into the bank), then the 365.00 left. Each receipt stores the money received apart from its discount and
// charges, to the cent, and the title is settled by what was received plus the discounts.
TEST_F(DbFprRecebimentoFaturamentoTest, EachPartOfAReceiptIsStoredToTheCent)
{
    const auto receber = [](const char *valor, const char *desconto, const char *juro, const char *multa,
                            const char *banco) {
        TTransacao::Destruir();
        TTransacao &t = TTransacao::GetInstance();
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = 1;
        t.TipoAcerto = 7;
        t.DataTransacao = kData;
        TConta &u = Receber("U77", valor);
        u.Desconto = Decimal::Parse(S(desconto));
        u.Juro = Decimal::Parse(S(juro));
        u.Multa = Decimal::Parse(S(multa));
        Reespalhar(u);
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, 11);
        t.SetValorConta(d, Decimal::Parse(S(banco)));
        return t.Salvar() ? std::string() : t.TextoMensagens().toStdString();
    };
    const auto recebida = [](int seq) {
        QStringList r;
        for (const QVariant &v : Valor("CONTARECEBIDA", "VALORRCTOCR, DESCONTORCTOCR, JURORCTOCR, MULTARCTOCR",
                                       "NUMERODCTOCR = 'U77' and SEQCR = ?", {seq})
                                     .toList())
            r << Dinheiro(v).ToString(2);
        return r.join(u' ');
    };
    ASSERT_EQ(receber("500.00", "20.15", "4.10", "2.05", "486.00"), std::string());
    EXPECT_EQ(recebida(1), S("479.85 20.15 4.10 2.05"));
    EXPECT_EQ(Valor("CONTARECEBER", "STATUSCR", "NUMERODCTOCR = 'U77'").toInt(), 2);
    EXPECT_EQ(Dinheiro(Valor("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 11")), Decimal::Parse(S("486.00")));
    ASSERT_TRUE(nFprTituloFaturamento(1, S("U77")).has_value());
    EXPECT_EQ(nFprTituloFaturamento(1, S("U77"))->FSaldo, Decimal(365));

    ASSERT_EQ(receber("365.00", "0", "0", "0", "365.00"), std::string());
    EXPECT_EQ(recebida(2), S("365.00 0.00 0.00 0.00"));
    EXPECT_EQ(Valor("CONTARECEBER", "STATUSCR", "NUMERODCTOCR = 'U77'").toInt(), 3);
    EXPECT_EQ(Dinheiro(Valor("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 11")), Decimal::Parse(S("851.00")));
}

// The clerk opens a receipt, chooses the billing title in "Contas a Receber" with Enter, gives its interest in the
// detail (F6), and types the bank in the destination: the receipt is saved with its spread and the title settled.
TEST_F(DbFprRecebimentoFaturamentoTest, AClerkReceivesABillingTitleThroughTheWindows)
{
    TTransacao::Destruir();
    std::unique_ptr<TnDMPowerParamTab> e = EditorTransacao();
    ASSERT_NE(e, nullptr);
    TnFrmPowerParam frm(*e);
    ASSERT_NO_FATAL_FAILURE(AbrirNovaTransacao(*e, frm, 1, kData));

    QStringList classes, mensagens;
    TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int, int) {
        classes << obj.ClassName();
        auto *dp = qobject_cast<TnDMPowerParam *>(&obj);
        if (!dp)
            return false;
        TnFrmPowerParam janela(*dp);
        KalvoTeste::Mostrar(janela);
        if (obj.ClassName() == S("TnFprDPTransacaoDetalhamento")) {
            auto *juro = qobject_cast<QLineEdit *>(janela.Editor(S("pJuroConta")));
            EXPECT_TRUE(juro && juro->isEnabled());
            if (!juro)
                return false;
            juro->setFocus();
            juro->selectAll();
            QTest::keyClicks(juro, S("10"));
            QTest::keyClick(juro, Qt::Key_Return);
            janela.BotaoExecutar()->setFocus();
            QTest::keyClick(janela.BotaoExecutar(), Qt::Key_Space);
            mensagens << janela.LinhasMensagens();
            return janela.ExecutouComSucesso();
        }
        TnGradeProcesso *g = janela.Grade(S("grdTitulos"));
        EXPECT_NE(g, nullptr);
        if (!g)
            return false;
        QTableView *tv = g->Tabela();
        int linha = -1, colunaDoc = -1;
        for (int c = 0; c < tv->model()->columnCount(); ++c)
            if (tv->model()->headerData(c, Qt::Horizontal).toString() == S("Documento"))
                colunaDoc = c;
        for (int r = 0; r < tv->model()->rowCount(); ++r)
            if (tv->model()->index(r, colunaDoc).data().toString() == S("U77"))
                linha = r;
        EXPECT_GE(linha, 0) << "the billing receivable is on offer";
        if (linha < 0)
            return false;
        tv->setFocus();
        g->SetLinhaAtual(linha);
        QTest::keyClick(tv, Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClick(tv, Qt::Key_F6);
        for (int i = 0; i < 50 && !classes.contains(S("TnFprDPTransacaoDetalhamento")); ++i)
            QTest::qWait(20);
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            janela.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) +
                               S("/recebimento-faturamento-titulos.png"));
        return true;
    });
    QTest::keyClick(frm.Editor(S("pDataOper")), Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);
    for (int i = 0; i < 100 && !classes.contains(S("TnFprDPTransacaoDetalhamento")); ++i)
        QTest::qWait(20);
    nSetExibirModal(std::move(antes));
    ASSERT_EQ(classes, (QStringList{S("TnFprDPTransacaoTitulo"), S("TnFprDPTransacaoDetalhamento")}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(S("|")).toStdString();

    TTransacao &t = TTransacao::GetInstance();
    ASSERT_TRUE(t.EhRecebimentoFaturamento());
    ASSERT_EQ(t.OrigemUnif.size(), 1u);
    EXPECT_EQ(t.OrigemUnif.front()->Juro, Decimal(10));
    TnGradeProcesso *unificada = frm.Grade(S("grdOrigemUnif"));
    ASSERT_NE(unificada, nullptr);
    QStringList celulas;
    for (int c = 0; c < unificada->Tabela()->model()->columnCount(); ++c)
        celulas << unificada->Tabela()->model()->index(0, c).data().toString();
    EXPECT_EQ(celulas.join(S(";")), S("20;Honorários;U77;Recebimento;875,00"));
    EXPECT_EQ(Linhas().last(), S("50:10.00:C"));

    // The bank typed in the destination takes what balances the origin; the save writes it all.
    KalvoTeste::Mostrar(frm);
    QTableView *td = frm.Grade(S("grdDestino"))->Tabela();
    td->setFocus();
    QTest::keyClick(td, Qt::Key_Insert);
    KalvoTeste::DigitarCelula(td, 0, 0, S("11"), false);
    EXPECT_EQ(td->model()->index(0, 2).data().toString(), S("875,00"));
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/recebimento-faturamento.png"));
    frm.BotaoGravar()->click();
    EXPECT_EQ(Valor("FPRACERTO", "TIPOACERTO").toInt(), 7) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(Contar("CONTARECEBIDA", "NUMERODCTOCR = 'U77' and ORIGEMDADO = 4"), 1);
    EXPECT_EQ(Valor("CONTARECEBER", "STATUSCR", "NUMERODCTOCR = 'U77'").toInt(), 3);
    EXPECT_EQ(Contar("FPRCAIXA"), 7);
}

// The agenda hands the billing title over in advance: the receipt opens with it chosen, the unified grid in the
// origin grid's place; Del on the unified row asks first and, answered "Sim", gives the title back with every line
// spread from it, leaving an ordinary receipt.
TEST_F(DbFprRecebimentoFaturamentoTest, ATitleGivenInAdvanceIsReceivedAndDelGivesItBack)
{
    TTransacao::Destruir();
    std::unique_ptr<TnDMPowerParamTab> e = Editor();
    ASSERT_NE(e, nullptr);
    TnFrmPowerParam frm(*e);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    e->Param(S("pListaTitulosBaixar")).SetAsString(S("1|0|U77|"));
    QStringList mostrados;
    TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int, int) {
        mostrados << obj.ClassName();
        return false;
    });
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    nSetExibirModal(std::move(antes));
    EXPECT_FALSE(mostrados.contains(S("TnFprDPTransacaoTitulo"))) << "the titles dialog is not shown";

    TTransacao &t = TTransacao::GetInstance();
    ASSERT_TRUE(t.EhRecebimentoFaturamento());
    ASSERT_EQ(t.OrigemUnif.size(), 1u);
    EXPECT_EQ(t.OrigemUnif.front()->ValorConta, Decimal(865));
    EXPECT_FALSE(t.Origem.empty());
    KalvoTeste::Mostrar(frm);
    TnGradeProcesso *unificada = frm.Grade(S("grdOrigemUnif"));
    TnGradeProcesso *origem = frm.Grade(S("grdOrigem"));
    ASSERT_TRUE(unificada && origem);
    EXPECT_TRUE(unificada->isVisible());
    EXPECT_FALSE(origem->isVisible()) << "the unified grid takes the origin grid's place";
    EXPECT_EQ(unificada->Tabela()->model()->index(0, 2).data().toString(), S("U77"));
    EXPECT_EQ(unificada->Rodape()->text(), S("Total das Origens: 865,00"));
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/recebimento-faturamento-agenda.png"));

    QTableView *tv = unificada->Tabela();
    tv->setFocus();
    unificada->SetLinhaAtual(0);
    Dialogs().Responder(S("Não"));
    QTest::keyClick(tv, Qt::Key_Delete);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Deseja remover a conta origem?"));
    EXPECT_EQ(t.OrigemUnif.size(), 1u);

    Dialogs().Responder(S("Sim"));
    QTest::keyClick(tv, Qt::Key_Delete);
    EXPECT_TRUE(t.OrigemUnif.empty());
    EXPECT_TRUE(t.Origem.empty());
    EXPECT_TRUE(t.OrigemCalc.empty());
    EXPECT_EQ(t.TotalOrigem, Decimal());
    EXPECT_EQ(t.TipoAcerto, 1) << "an ordinary receipt again";
    KalvoTeste::Mostrar(frm);
    EXPECT_FALSE(unificada->isVisible());
    EXPECT_TRUE(origem->isVisible());
}

// A stored billing receipt opened again in the editor makes its spread anew: the lines keep the cost-centre shares
// they were saved with, and saving again writes them again.
TEST_F(DbFprRecebimentoFaturamentoTest, AStoredReceiptOpenedAgainKeepsTheSharesOfItsLines)
{
    Centro(7, "1", 2);
    TTransacao &t = TTransacao::GetInstance();
    Receber("U77");
    TConta *consultoria = nullptr;
    for (const auto &c : t.Origem)
        if (c->CodigoConta == 22)
            consultoria = c.get();
    ASSERT_NE(consultoria, nullptr);
    const Decimal valor = consultoria->ValorConta;
    TRateioCentroCusto r;
    r.CodigoCentroCusto = 7;
    r.SetValor(valor, valor);
    consultoria->AddRateioCC(r);
    TConta &d = t.AddContaDestino();
    t.SetCodigoConta(d, 11);
    t.SetValorConta(d, Decimal(865));
    ASSERT_TRUE(t.Salvar()) << t.TextoMensagens().toStdString();
    const int codigo = t.CodigoTransacao;
    ASSERT_EQ(Contar("FPRCAIXACUSTO"), 1);
    TTransacao::Destruir();

    std::unique_ptr<TnDMPowerParamTab> e = Editor();
    ASSERT_NE(e, nullptr);
    TnFrmPowerParam frm(*e);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    e->Param(S("pCodigoAcerto")).SetAsInteger(codigo);
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    TTransacao &lida = TTransacao::GetInstance();
    ASSERT_TRUE(lida.EhRecebimentoFaturamento());
    ASSERT_EQ(lida.OrigemUnif.size(), 1u);
    QStringList partilhas;
    for (const auto *lista : {&lida.Origem, &lida.OrigemCalc})
        for (const auto &c : *lista)
            for (const TRateioCentroCusto &cc : c->CentroCusto)
                partilhas
                    << S("%1:%2:%3").arg(c->CodigoConta).arg(cc.CodigoCentroCusto).arg(cc.ValorCentroCusto.ToString(2));
    EXPECT_EQ(partilhas, QStringList{S("22:7:%1").arg(valor.ToString(2))});
    KalvoTeste::Mostrar(frm);
    EXPECT_FALSE(frm.Grade(S("grdOrigem"))->isVisible());
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/recebimento-faturamento-gravado.png"));

    lida.TemAlteracao = true;
    frm.BotaoGravar()->click();
    EXPECT_TRUE(lida.OperacaoSucesso) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(Contar("FPRCAIXACUSTO"), 1);
    EXPECT_EQ(Dinheiro(Valor("FPRCAIXACUSTO", "VALORCUSTO")), valor);
}

// Moving on the unified grid makes the row's received title the current origin line, as the origin grid does with
// its lines: "Detalhamento" is offered and answers that a billing title's detail is given in the titles dialog;
// the cheques and the shares, which a unified line does not keep, are not offered.
TEST_F(DbFprRecebimentoFaturamentoTest, MovingOnTheUnifiedGridMakesItsTitleTheCurrentLine)
{
    Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
        "CODIGOCAIXAPLANO, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'B20', 5, ?, ?, 300, 22, 1, "
        "1, ?, 1)",
        {QDate(2026, 3, 1), kData, QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
    TTransacao::Destruir();
    std::unique_ptr<TnDMPowerParamTab> e = Editor();
    ASSERT_NE(e, nullptr);
    TnFrmPowerParam frm(*e);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    ASSERT_TRUE(Adiantar(frm, *e, S("1|0|U77|,1|0|B20|")));
    TTransacao &t = TTransacao::GetInstance();
    ASSERT_EQ(t.OrigemUnif.size(), 2u);
    KalvoTeste::Mostrar(frm);
    TnGradeProcesso *unificada = frm.Grade(S("grdOrigemUnif"));
    ASSERT_NE(unificada, nullptr);
    QTableView *tv = unificada->Tabela();
    ASSERT_EQ(tv->model()->rowCount(), 2);
    QPushButton *detalhe = frm.BotaoProcesso(S("btnDetalhamento"));
    ASSERT_NE(detalhe, nullptr);

    // The destination first, then the unified grid by keyboard, row by row.
    QTableView *td = frm.Grade(S("grdDestino"))->Tabela();
    td->setFocus();
    QTest::keyClick(td, Qt::Key_Insert);
    EXPECT_FALSE(detalhe->isEnabled()) << "a destination line without value";
    tv->setFocus();
    unificada->SetLinhaAtual(0);
    const auto titulo = [&t] { return t.OrigemCurrent ? t.OrigemCurrent->Titulo.FCodigoTitulo : QString(); };
    for (const auto &[linha, documento] : {std::pair{0, "U77"}, std::pair{1, "B20"}}) {
        if (linha > 0)
            QTest::keyClick(tv, Qt::Key_Down);
        EXPECT_EQ(tv->currentIndex().row(), linha);
        EXPECT_EQ(titulo(), S(documento));
        EXPECT_EQ(t.OrigemCurrent, t.ContaUnificadaDoTitulo(S(documento)));
        EXPECT_TRUE(detalhe->isEnabled()) << documento;
        EXPECT_FALSE(frm.BotaoProcesso(S("btnCheques"))->isEnabled()) << documento;
        EXPECT_FALSE(frm.BotaoProcesso(S("btnRateioCentroCusto"))->isEnabled()) << documento;
    }
    Dialogs().Responder(S("OK"));
    QTest::keyClick(tv, Qt::Key_F6);
    EXPECT_TRUE(Dialogs().Chamadas().last().texto.startsWith(S("Para acessar o detalhamento, por favor abra a tela de "
                                                               "títulos (Shift+Ctrl+T)")))
        << Dialogs().Chamadas().last().texto.toStdString();
    EXPECT_EQ(t.OrigemUnif.size(), 2u);
}

// The titles dialog of a billing receipt lists a receivable received in part with the value it was issued for under
// "Valor" and what is left of it under "Saldo".
TEST_F(DbFprRecebimentoFaturamentoTest, TheTitlesDialogShowsABillingTitlesValueAndItsBalance)
{
    Sql("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR, "
        "JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, VALORDEVOLVER) values (1, 'U77', 1, ?, 90, 0, 0, 10, 0, 0)",
        {QDate(2026, 3, 5)});
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPTransacaoTitulo")));
    ASSERT_NE(p, nullptr);
    TnFrmPowerParam frm(*p);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    QTableView *tv = frm.Grade(S("grdTitulos"))->Tabela();
    QMap<QString, int> coluna;
    for (int c = 0; c < tv->model()->columnCount(); ++c)
        coluna[tv->model()->headerData(c, Qt::Horizontal).toString()] = c;
    ASSERT_TRUE(coluna.contains(S("Valor")) && coluna.contains(S("Saldo")) && coluna.contains(S("Documento")));
    QStringList linhas;
    for (int r = 0; r < tv->model()->rowCount(); ++r)
        linhas << QStringList{tv->model()->index(r, coluna[S("Documento")]).data().toString(),
                              tv->model()->index(r, coluna[S("Valor")]).data().toString(),
                              tv->model()->index(r, coluna[S("Saldo")]).data().toString()}
                      .join(S(":"));
    EXPECT_EQ(linhas, (QStringList{S("A10:200,00:200,00"), S("U77:865,00:765,00")}));
}

// Every button of the editor's bar shown (the billing receipt adds "Títulos Integração"): the bar takes more rows,
// so the editor's own window and the work area holding it in a tab, as the agenda opens it, stay within a
// 1024x768 screen with each button whole inside the window.
TEST_F(DbFprRecebimentoFaturamentoTest, EveryButtonOfTheBarFitsA1024x768Screen)
{
    const auto conferir = [](QWidget &janela, TnDMPowerParam &editor, const char *foto) {
        for (const TnpqBotaoDef &b : editor.BotoesDeclarados())
            editor.SetBotaoVisivel(b.Nome, true);
        // The window with its frame as large as the screen.
        KalvoTeste::Mostrar(janela);
        const QSize moldura = janela.frameGeometry().size() - janela.geometry().size();
        janela.resize(QSize(1024, 768) - moldura);
        QApplication::processEvents();
        EXPECT_LE(janela.frameGeometry().width(), 1024);
        EXPECT_LE(janela.frameGeometry().height(), 768);
        EXPECT_LE(janela.minimumSizeHint().width(), 1024);
        QStringList cortados;
        int botoes = 0;
        for (const TnpqBotaoDef &b : editor.BotoesDeclarados()) {
            auto *botao = janela.findChild<QPushButton *>(b.Nome);
            if (!botao) {
                cortados << b.Nome + S(" missing");
                continue;
            }
            ++botoes;
            const QRect onde(botao->mapTo(&janela, QPoint(0, 0)), botao->size());
            if (!botao->isVisible() || !janela.rect().contains(onde) || botao->width() < botao->sizeHint().width())
                cortados
                    << S("%1 %2,%3 %4x%5").arg(b.Nome).arg(onde.x()).arg(onde.y()).arg(onde.width()).arg(onde.height());
        }
        EXPECT_EQ(botoes, 9);
        EXPECT_EQ(cortados, QStringList());
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            janela.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/") + S(foto));
    };

    // The editor in its own window, the titles handed over in advance.
    TTransacao::Destruir();
    std::unique_ptr<TnDMPowerParamTab> e = Editor();
    ASSERT_NE(e, nullptr);
    {
        TnFrmPowerParam frm(*e);
        frm.resize(1024, 768);
        KalvoTeste::Mostrar(frm);
        ASSERT_TRUE(Adiantar(frm, *e, S("1|0|U77|")));
        ASSERT_TRUE(TTransacao::GetInstance().EhRecebimentoFaturamento());
        EXPECT_TRUE(frm.BotaoProcesso(S("btnTitulosIntegracao"))->isVisible());
        conferir(frm, *e, "recebimento-faturamento-barra.png");
    }
    e.reset();

    // The agenda's road: the work area opens its transaction tab with the title chosen.
    TTransacao::Destruir();
    bool mostrada = false;
    TnExibirModal antes = nSetExibirModal([&](TnComponent &area, int, int) {
        auto *pa = dynamic_cast<TnDMPowerParam *>(&area);
        const QList<TnComponent *> editores = nInstancias(S("TnFprDPTransacao"));
        auto *editor = editores.isEmpty() ? nullptr : dynamic_cast<TnDMPowerParam *>(editores.last());
        if (!pa || !editor)
            return false;
        mostrada = true;
        TnFrmPowerParam janela(*pa);
        KalvoTeste::Mostrar(janela);
        EXPECT_TRUE(TTransacao::GetInstance().EhRecebimentoFaturamento());
        conferir(janela, *editor, "agenda-recebimento-faturamento-barra.png");
        return true;
    });
    EXPECT_TRUE(nFprNovaTransacaoTitulos(1, 1, kData, S("1|0|U77|")));
    nSetExibirModal(std::move(antes));
    EXPECT_TRUE(mostrada);
}

} // namespace
