// Negotiation on a database, through the road the command line takes: a client's open instalments renegotiated
// into new ones in one write (charges of each title, the plan's interest), a received title refused with nothing
// written, the stored negotiation shown and undone, and the undo refused once a new instalment was received.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Negociacao.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <optional>

namespace
{

class DbFprNegociacaoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo, kCaixa, kReceitas, kReceitaServicos, {21, "3.2", 2, 0, "Receita de negociações"}},
                  .Configurados = {},
                  .Pessoas = {{5, "Cliente Cinco"}, {6, "Cliente Seis"}}});
        // Client 5: 100.00 in three instalments from 31/01/2026; client 6: one of 50.00.
        Receber(5, 3, "100.00");
        Receber(6, 1, "50.00");
        TTransacao::Destruir();
    }
    static void Receber(int pessoa, int parcelas, const char *valor)
    {
        auto dm = Abrir("TnFprDMFprContaReceberCab");
        dm->nClientDataSet()->Append();
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm->Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(pessoa);
        dm->Campo(S("DATALANCAMENTORECCAB"))->SetAsDate(QDate(2026, 1, 10));
        dm->Campo(S("CODIGOCONTA"))->SetAsInteger(20);
        dm->Campo(S("TIPOVENCTOCAB"))->SetAsInteger(0);
        dm->Campo(S("PARCELASCAB"))->SetAsInteger(parcelas);
        dm->Campo(S("DATAVENCTORECCAB"))->SetAsDate(QDate(2026, 1, 31));
        dm->Campo(S("VALORRECCAB"))->SetAsDecimal(Decimal::Parse(S(valor)));
        dm->nClientDataSet()->Post();
    }
    static TnResultadoExecucao Negociar(const QStringList &params, QString *mensagens = nullptr)
    {
        QStringList p = {S("pCodigoEscrit=1"), S("pDataOper=2026-03-02")};
        p += params;
        return nExecutarProcessoPorNome(S("TnFprDPNegociacao"), p, mensagens);
    }
    static QString Situacoes(int cab)
    {
        QStringList out;
        auto ds = Nutildb::AbrirSQL(S("select SITUACAOREC from FPRCONTARECEBER where CODIGOESCRIT = 1 and "
                                      "CODIGORECEBERCAB = ? order by PARCELAREC"),
                                    {cab});
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->Fields(0)->AsString();
        return out.join(u' ');
    }
    static QStringList Parcelas(int cab)
    {
        QStringList out;
        auto ds = Nutildb::AbrirSQL(S("select PARCELAREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, ORIGEMREC, "
                                      "CODIGOCONTA, CODIGOPESSOAFIN from FPRCONTARECEBER where CODIGOESCRIT = 1 and "
                                      "CODIGORECEBERCAB = ? order by PARCELAREC"),
                                    {cab});
        for (ds->First(); !ds->Eof(); ds->Next())
            out << S("%1 %2 %3 %4 %5 %6 %7")
                       .arg(ds->Fields(0)->AsInteger())
                       .arg(ds->Fields(1)->AsDate().toString(Qt::ISODate), ds->Fields(2)->AsDecimal().ToString(2),
                            ds->Fields(3)->AsDecimal().ToString(2))
                       .arg(ds->Fields(4)->AsInteger())
                       .arg(ds->Fields(5)->AsInteger())
                       .arg(ds->Fields(6)->AsInteger());
        return out;
    }
};

// Two late instalments of client 5, with a fine of 1.00 and 2 % a month each, become two new monthly instalments
// of a new receivable (negotiated in origin); the old ones are marked negotiated, the links and the negotiation
// row are written with its transaction of kind 2.
TEST_F(DbFprNegociacaoTest, OpenTitlesAreRenegotiatedIntoNewInstalmentsInOneWrite)
{
    QString msgs;
    const TnResultadoExecucao r =
        Negociar({S("pCodigoPessoaFin=5"), S("pTitulos=1;2"), S("pMulta=1,00"), S("pTaxaJuroTitulo=2,00"),
                  S("pCodigoConta=21"), S("pParcela=2"), S("pDataVencto=2026-03-15"), S("pGravar=1")},
                 &msgs);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << msgs.toStdString();
    // Instalment 1: 33.33 + 1.00, 30 days late at 2 %: 0.69; instalment 2: 2 days: 0.05.
    EXPECT_EQ(nValor::AsInteger(Valor("FPRACERTO", "TIPOACERTO", "CODIGOACERTO = 1"), S("TIPOACERTO")), 2);
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRACERTO", "VALORACERTO", "CODIGOACERTO = 1"), S("V")),
              Decimal::Parse(S("69.40")));
    EXPECT_EQ(Situacoes(1), S("4 4 1"));
    const int novo = nValor::AsInteger(Valor("FPRACERTONEGOCIACAO", "CODIGORECEBERCAB", "CODIGOACERTO = 1"), S("C"));
    EXPECT_EQ(novo, 3);
    EXPECT_EQ(Parcelas(novo),
              QStringList({S("1 2026-03-15 34.70 34.70 2 21 5"), S("2 2026-04-15 34.70 34.70 2 21 5")}));
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCONTARECEBERCAB", "ORIGEMREC", "CODIGORECEBERCAB = ?", {novo}), S("O")), 2);
    EXPECT_EQ(Contar("FPRACERTOCR", "CODIGOACERTO = 1 and OPERACAOACERTO = 1"), 2);
    EXPECT_EQ(Contar("FPRACERTOCR", "CODIGOACERTO = 1 and OPERACAOACERTO = 2"), 2);
    EXPECT_TRUE(msgs.contains(S("Negociação 1 gravada"))) << msgs.toStdString();

    // Shown again by its code.
    EXPECT_TRUE(Negociar({S("pCodigoAcerto=1")}, &msgs).Ok());
    EXPECT_TRUE(msgs.contains(S("Negociação 1 de 02/03/2026: 5  Cliente Cinco, conta a receber 3")))
        << msgs.toStdString();
    // A negotiated title is negotiated no more.
    const TnResultadoExecucao outra = Negociar({S("pCodigoPessoaFin=5"), S("pTitulos=1"), S("pGravar=1")});
    EXPECT_FALSE(outra.Ok());
    EXPECT_EQ(outra.Mensagem, TFprMensagens::TituloNaoNegociavel(1));
    EXPECT_EQ(Contar("FPRACERTO"), 1);
}

// Client 6's 50.00 renegotiated on 02/03/2026 into two instalments at 2.5 % a month, due in 30 and 60 days: each new
// instalment owes its share and its plan interest (25.00 + 0.63, 25.00 + 1.25), and the negotiation and the new
// receivable hold the total, to the cent.
TEST_F(DbFprNegociacaoTest, TheNewInstalmentsOweThePlansInterestToTheCent)
{
    QString msgs;
    const TnResultadoExecucao r =
        Negociar({S("pCodigoPessoaFin=6"), S("pTitulos=4"), S("pCodigoConta=21"), S("pParcela=2"), S("pTaxaJuro=2,50"),
                  S("pDataVencto=2026-04-01"), S("pGravar=1")},
                 &msgs);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << msgs.toStdString();
    const int novo = nValor::AsInteger(Valor("FPRACERTONEGOCIACAO", "CODIGORECEBERCAB", "CODIGOACERTO = 1"), S("C"));
    EXPECT_EQ(Parcelas(novo),
              QStringList({S("1 2026-04-01 25.63 25.63 2 21 6"), S("2 2026-05-01 26.25 26.25 2 21 6")}));
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRACERTO", "VALORACERTO", "CODIGOACERTO = 1"), S("V")),
              Decimal::Parse(S("51.88")));
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRCONTARECEBERCAB", "VALORRECCAB", "CODIGORECEBERCAB = ?", {novo}), S("V")),
              Decimal::Parse(S("51.88")));
}

// A received title cannot be negotiated, neither asked for by the process nor handed to the engine: nothing is
// written. A title of another client is refused too.
TEST_F(DbFprNegociacaoTest, AReceivedTitleIsRefusedWithNothingWritten)
{
    TTransacao t;
    t.CodigoEscrit = 1;
    t.FinalidadeAcerto = 1;
    t.DataTransacao = QDate(2026, 2, 1);
    TConta &o = t.AddContaOrigem();
    t.SetCodigoConta(o, 20);
    o.Titulo.FCodigoReceberCab = 1;
    o.Titulo.FCodigoReceber = 1;
    o.Titulo.FCodigoTitulo = S("1");
    t.SetValorConta(o, Decimal::Parse(S("33.33")));
    TConta &d = t.AddContaDestino();
    t.SetCodigoConta(d, 10);
    t.SetValorConta(d, Decimal::Parse(S("33.33")));
    ASSERT_TRUE(t.Salvar()) << t.TextoMensagens().toStdString();
    const int acertos = Contar("FPRACERTO");

    const TnResultadoExecucao r = Negociar({S("pCodigoPessoaFin=5"), S("pTitulos=1;2"), S("pGravar=1")});
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Mensagem, TFprMensagens::TituloNaoNegociavel(1));

    nFprNegociacao::TnNegociacao n;
    n.CodigoEscrit = 1;
    n.DataAcerto = QDate(2026, 3, 2);
    n.CodigoPessoaFin = 5;
    n.Parcelas = 1;
    n.PrimeiroVencimento = QDate(2026, 3, 10);
    for (const auto &[cab, tit] : {std::pair{1, 1}, std::pair{2, 4}}) {
        SCOPED_TRACE(tit);
        nFprNegociacao::TnTitulo x;
        x.CodigoReceberCab = cab;
        x.CodigoReceber = tit;
        x.Nominal = x.Total = Decimal(10);
        x.CodigoConta = 20;
        n.Entrada = {x};
        n.Saida.clear();
        EXPECT_EQ(Falha([&] { nFprNegociacao::Salvar(n); }), TFprMensagens::TituloNaoNegociavel(tit));
    }
    // A discount above what the title is worth with its charges is refused too.
    const TnResultadoExecucao negativo =
        Negociar({S("pCodigoPessoaFin=5"), S("pTitulos=2"), S("pDesconto=40,00"), S("pGravar=1")});
    EXPECT_EQ(negativo.Mensagem, TFprMensagens::NegociacaoTotalNegativo(2));
    EXPECT_EQ(Contar("FPRACERTO"), acertos);
    EXPECT_EQ(Contar("FPRCONTARECEBERCAB"), 2);
    EXPECT_EQ(Situacoes(1), S("3 1 1"));
}

// Undone, a negotiation gives the old instalments back as they were and takes away all it wrote; once a new
// instalment was received it can no longer be undone, and the transaction editor never deletes it.
TEST_F(DbFprNegociacaoTest, ANegotiationIsUndoneUnlessANewInstalmentWasReceived)
{
    // Instalment 3 was partly received before the negotiation.
    {
        TTransacao t;
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = 1;
        t.DataTransacao = QDate(2026, 2, 1);
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, 20);
        o.Titulo.FCodigoReceberCab = 1;
        o.Titulo.FCodigoReceber = 3;
        o.Titulo.FCodigoTitulo = S("3");
        t.SetValorConta(o, Decimal(10));
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, 10);
        t.SetValorConta(d, Decimal(10));
        ASSERT_TRUE(t.Salvar());
    }
    ASSERT_TRUE(Negociar({S("pCodigoPessoaFin=5"), S("pParcela=3"), S("pDataVencto=2026-03-10"), S("pGravar=1")}).Ok());
    const int acerto = nValor::AsInteger(Valor("FPRACERTONEGOCIACAO", "CODIGOACERTO"), S("C"));
    EXPECT_EQ(Situacoes(1), S("4 4 4"));
    TTransacao del;
    del.CodigoEscrit = 1;
    del.CodigoTransacao = acerto;
    EXPECT_FALSE(del.ValidarDeletar());
    EXPECT_EQ(del.TextoMensagens(), TFprMensagens::NegociacaoExcluidaPelaNegociacao());

    QString msgs;
    ASSERT_TRUE(Negociar({S("pCodigoAcerto=%1").arg(acerto), S("pExcluir=1")}, &msgs).Ok()) << msgs.toStdString();
    EXPECT_EQ(Situacoes(1), S("1 1 2"));
    for (const char *tabela : {"FPRACERTONEGOCIACAO", "FPRACERTOCR"})
        EXPECT_EQ(Contar(tabela, "CODIGOACERTO = ?", {acerto}), 0) << tabela;
    EXPECT_EQ(Contar("FPRCONTARECEBERCAB"), 2);
    EXPECT_EQ(Contar("FPRACERTO", "CODIGOACERTO = ?", {acerto}), 0);

    // Negotiated again, a new instalment received: the undo is refused and changes nothing.
    ASSERT_TRUE(Negociar({S("pCodigoPessoaFin=5"), S("pParcela=2"), S("pDataVencto=2026-03-10"), S("pGravar=1")}).Ok());
    const int segunda = nValor::AsInteger(Valor("FPRACERTONEGOCIACAO", "max(CODIGOACERTO)"), S("C"));
    const int cab =
        nValor::AsInteger(Valor("FPRACERTONEGOCIACAO", "CODIGORECEBERCAB", "CODIGOACERTO = ?", {segunda}), S("C"));
    const int parcela =
        nValor::AsInteger(Valor("FPRCONTARECEBER", "min(CODIGORECEBER)", "CODIGORECEBERCAB = ?", {cab}), S("C"));
    TTransacao t;
    t.CodigoEscrit = 1;
    t.FinalidadeAcerto = 1;
    t.DataTransacao = QDate(2026, 3, 10);
    TConta &o = t.AddContaOrigem();
    t.SetCodigoConta(o, 20);
    o.Titulo.FCodigoReceberCab = cab;
    o.Titulo.FCodigoReceber = parcela;
    o.Titulo.FCodigoTitulo = QString::number(parcela);
    t.SetValorConta(o, Decimal(5));
    TConta &d = t.AddContaDestino();
    t.SetCodigoConta(d, 10);
    t.SetValorConta(d, Decimal(5));
    ASSERT_TRUE(t.Salvar()) << t.TextoMensagens().toStdString();
    const TnResultadoExecucao r = Negociar({S("pCodigoAcerto=%1").arg(segunda), S("pExcluir=1")});
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Mensagem, TFprMensagens::NegociacaoComRecebimento());
    EXPECT_EQ(Situacoes(1), S("4 4 4"));
    EXPECT_EQ(Contar("FPRACERTONEGOCIACAO", "CODIGOACERTO = ?", {segunda}), 1);
}

// A client's rental title and sale commission are negotiated with its instalments: each marked negotiated and
// linked to the negotiation (FPRACERTOTT, FPRACERTOCOR), shown again by its code, given back open by the undo;
// one already negotiated is refused.
TEST_F(DbFprNegociacaoTest, RentalTitlesAndSaleCommissionsAreNegotiatedWithTheInstalments)
{
    Sql("insert into TITULOS (CODIGOESCRIT, CODIGOTITULO, CODIGOPESSOAFIN, OPERACAO, SITUACAO, DTVENCTO, VLR) values "
        "(1, 50, 5, 1, 0, '2026-02-10', 40.00), (1, 51, 5, 2, 0, '2026-02-10', 15.00), (1, 52, 6, 1, 0, "
        "'2026-02-10', 15.00)");
    Sql("insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 7, 5)");
    Sql("insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, SITUACAODOC, "
        "DATAVENCIMENTO, VALOR) values (1, 7, 1, 1, '2026-02-20', 20.00), (1, 7, 2, 3, '2026-02-20', 20.00)");
    const QList<nFprNegociacao::TnTitulo> abertos = nFprNegociacao::TitulosAbertos(1, 5);
    ASSERT_EQ(abertos.size(), 5); // three instalments, the title to receive, the open commission
    QString msgs;
    ASSERT_TRUE(Negociar({S("pCodigoPessoaFin=5"), S("pTitulos=1;L50;V7/1"), S("pCodigoConta=21"), S("pParcela=1"),
                          S("pDataVencto=2026-03-15"), S("pGravar=1")},
                         &msgs)
                    .Ok())
        << msgs.toStdString();
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRACERTONEGOCIACAO", "VALORNEGOCIACAO"), S("V")), Decimal::Parse(S("93.33")));
    EXPECT_EQ(nValor::AsInteger(Valor("TITULOS", "SITUACAO", "CODIGOTITULO = 50"), S("S")), 4);
    EXPECT_EQ(nValor::AsInteger(Valor("VENDACOMISSAORECEBER", "SITUACAODOC", "CODIGOCOMISSAOREC = 1"), S("S")), 4);
    EXPECT_EQ(Contar("FPRACERTOTT", "CODIGOACERTO = 1 and CODIGOTITULO = 50"), 1);
    EXPECT_EQ(Contar("FPRACERTOCOR", "CODIGOACERTO = 1 and CODIGOVENDA = 7 and CODIGOCOMISSAOREC = 1"), 1);
    EXPECT_EQ(Situacoes(1), S("4 1 1"));

    nFprNegociacao::TnNegociacao n;
    ASSERT_TRUE(nFprNegociacao::Carregar(1, 1, n));
    EXPECT_EQ(n.Entrada.size(), 3);
    EXPECT_EQ(n.TotalEntrada(), Decimal::Parse(S("93.33")));
    const TnResultadoExecucao outra = Negociar({S("pCodigoPessoaFin=5"), S("pTitulos=L50"), S("pGravar=1")});
    EXPECT_FALSE(outra.Ok());
    EXPECT_EQ(Contar("FPRACERTO"), 1);

    ASSERT_TRUE(Negociar({S("pCodigoAcerto=1"), S("pExcluir=1")}).Ok());
    EXPECT_EQ(nValor::AsInteger(Valor("TITULOS", "SITUACAO", "CODIGOTITULO = 50"), S("S")), 0);
    EXPECT_EQ(nValor::AsInteger(Valor("VENDACOMISSAORECEBER", "SITUACAODOC", "CODIGOCOMISSAOREC = 1"), S("S")), 1);
    EXPECT_EQ(Contar("FPRACERTOTT") + Contar("FPRACERTOCOR"), 0);
    EXPECT_EQ(Situacoes(1), S("1 1 1"));
}

// A rent receipt the client pays whose titles were not generated yet is offered at its rent with its own fine (the
// receipt's amount with the fine, less the rent), shown as its code and "(R)"; once negotiated it is linked and
// not offered again, and the undo offers it again. A receipt with a generated title, or paid by someone else, is
// not offered.
TEST_F(DbFprNegociacaoTest, RentReceiptsWithoutTitlesAreNegotiatedOnceWithTheirFine)
{
    Sql("insert into RECIBO (CODIGOESCRIT, CODIGORECIBO, CODIGOIMOVEL, DTLANCAMENTO, DTVENCIMENTO, VLRALUGUEL, "
        "VLRMULTA) values (1, 12, 3, '2026-02-01', '2026-02-10', 80.00, 88.00), (1, 13, 3, '2026-02-01', "
        "'2026-02-10', 70.00, 77.00), (1, 14, 4, '2026-02-01', '2026-02-10', 60.00, null), (1, 15, 4, '2026-02-01', "
        "'2026-02-12', 50.00, null)");
    // 12 and 13 paid by client 5 (the owner 6 is in the events too), 14 by client 6, 15 by client 5 without fine.
    Sql("insert into RECIBOEVENTO (CODIGOESCRIT, CODIGORECIBO, CODIGOPESSOAFIN, TIPOPESSOA) values (1, 12, 5, 2), "
        "(1, 12, 6, 1), (1, 13, 5, 2), (1, 14, 6, 2), (1, 15, 5, 2)");
    Sql("insert into TITULOS (CODIGOESCRIT, CODIGOTITULO, CODIGOPESSOAFIN, OPERACAO, SITUACAO, DTVENCTO, VLR) values "
        "(1, 60, 5, 1, 3, '2026-02-10', 77.00)");
    Sql("insert into RECIBOTITULOS (CODIGOESCRIT, CODIGORECIBO, CODIGOIMOVEL, CODIGOPESSOAFIN, CODIGOTITULO) values "
        "(1, 13, 3, 5, 60)");
    const auto recibos = [] {
        QStringList out;
        for (const nFprNegociacao::TnTitulo &t : nFprNegociacao::TitulosAbertos(1, 5))
            if (t.CodigoRecibo > 0)
                out << S("%1 %2 %3 %4")
                           .arg(t.CodigoRecibo)
                           .arg(t.Nominal.ToString(2), t.Multa.ToString(2), t.Total.ToString(2));
        return out;
    };
    ASSERT_EQ(recibos(), (QStringList{S("12 80.00 8.00 88.00"), S("15 50.00 0.00 50.00")}));
    {
        // In the window a receipt shows as "12(R)" with its entry date and its fine in the total.
        auto dp = CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPNegociacao"));
        ASSERT_TRUE(dp);
        TnFrmPowerParam frm(*dp);
        KalvoTeste::Mostrar(frm);
        for (const auto &[alias, texto] : {std::pair{"pCodigoEscrit", "1"}, std::pair{"pDataOper", "02/03/2026"},
                                           std::pair{"pCodigoPessoaFin", "5"}}) {
            auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
            ASSERT_NE(ed, nullptr) << alias;
            ed->setFocus();
            ed->selectAll();
            QTest::keyClicks(ed, S(texto));
            QTest::keyClick(ed, Qt::Key_Tab);
        }
        ASSERT_TRUE(frm.Executar().Ok());
        TnGradeProcesso *g = frm.Grade(S("DbgOrigem"));
        ASSERT_NE(g, nullptr);
        QStringList linhas;
        const QAbstractItemModel *m = g->Tabela()->model();
        const auto coluna = [m](const char *rotulo) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == S(rotulo))
                    return c;
            return -1;
        };
        const int lancamento = coluna("Lançamento"), multa = coluna("Vlr Multa"), total = coluna("Vlr Total");
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString().endsWith(S("(R)")))
                linhas << S("%1 %2 %3 %4")
                              .arg(m->index(r, 1).data().toString(), m->index(r, lancamento).data().toString(),
                                   m->index(r, multa).data().toString(), m->index(r, total).data().toString());
        EXPECT_EQ(linhas, (QStringList{S("12(R) 01/02/2026 8,00 88,00"), S("15(R) 01/02/2026 0,00 50,00")}));
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/negociacao_recibos.png"));
    }

    QString msgs;
    ASSERT_TRUE(Negociar({S("pCodigoPessoaFin=5"), S("pTitulos=12(R)"), S("pCodigoConta=21"), S("pParcela=1"),
                          S("pDataVencto=2026-03-15"), S("pGravar=1")},
                         &msgs)
                    .Ok())
        << msgs.toStdString();
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRACERTONEGOCIACAO", "VALORNEGOCIACAO"), S("V")), Decimal::Parse(S("88.00")));
    EXPECT_EQ(Contar("FPRACERTORECIBO", "CODIGOACERTO = 1 and CODIGORECIBO = 12 and CODIGOPESSOAFIN = 5"), 1);
    EXPECT_EQ(Contar("FPRACERTOTT"), 0);
    EXPECT_EQ(recibos(), QStringList{S("15 50.00 0.00 50.00")});
    nFprNegociacao::TnNegociacao n;
    ASSERT_TRUE(nFprNegociacao::Carregar(1, 1, n));
    ASSERT_EQ(n.Entrada.size(), 1);
    EXPECT_EQ(n.Entrada[0].CodigoRecibo, 12);
    EXPECT_EQ(n.TotalEntrada(), Decimal::Parse(S("88.00")));
    EXPECT_FALSE(Negociar({S("pCodigoPessoaFin=5"), S("pTitulos=12(R)"), S("pGravar=1")}).Ok());
    EXPECT_EQ(Contar("FPRACERTO"), 1);

    ASSERT_TRUE(Negociar({S("pCodigoAcerto=1"), S("pExcluir=1")}).Ok());
    EXPECT_EQ(Contar("FPRACERTORECIBO"), 0);
    EXPECT_EQ(recibos(), (QStringList{S("12 80.00 8.00 88.00"), S("15 50.00 0.00 50.00")}));
}

// With a boleto configuration every new instalment gets its boleto in the negotiation's write, and the stored
// negotiation prints them ("Imprimir Boletos"); undoing the negotiation takes them away.
TEST_F(DbFprNegociacaoTest, TheNewInstalmentsGetBoletosThatGoWithTheUndo)
{
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
        "DIGITOCONTA, NUMEROCONVENIO, CODIGOCEDENTE) values (20, 'Bradesco', 237, 1234, 7654321, '3', '1', "
        "'7654321')");
    Sql("insert into EMPRESACFGBOLETO (CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, DESCRCFGBOLETO, CODIGOCAIXACONTA, "
        "CARTEIRA) values (1, 1, 'Bradesco', 20, 9)");
    ASSERT_TRUE(Negociar({S("pCodigoPessoaFin=5"), S("pTitulos=1;2"), S("pCodigoConta=21"), S("pParcela=3"),
                          S("pDataVencto=2026-03-15"), S("pConfiguracaoBoleto=1"), S("pGravar=1")})
                    .Ok());
    EXPECT_EQ(Contar("BOLETO"), 3);
    EXPECT_EQ(Contar("FPRCONTARECEBER", "CODIGORECEBERCAB = 3 and CODIGOBOLETO is not null"), 3);

    std::optional<TnDocumentoRelatorio> mostrado;
    TnRelatorios::Instance().SetVisualizador([&](const TnDocumentoRelatorio &d) { mostrado = d; });
    auto dp = CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPNegociacao"));
    dp->Configurar();
    dp->npqPowerParam().AplicarValores({S("pCodigoEscrit=1"), S("pDataOper=02/03/2026"), S("pCodigoAcerto=1")});
    ASSERT_TRUE(nExecutarProcesso(*dp, {.Interativo = false}).Ok());
    ASSERT_TRUE(QMetaObject::invokeMethod(dp.get(), "ImprimirBoletos"));
    TnRelatorios::Instance().SetVisualizador(nullptr);
    ASSERT_TRUE(mostrado);
    EXPECT_EQ(mostrado->Titulo(), S("Boletos"));
    EXPECT_EQ(TnRelatorios::Instance().Ultimo()->parametros.value(S("pCompetInicial")).toString(), S("02/03/2026"));

    ASSERT_TRUE(Negociar({S("pCodigoAcerto=1"), S("pExcluir=1")}).Ok());
    EXPECT_EQ(Contar("BOLETO"), 0);
}

// The charges dialog of one title: negative charges are refused on their field; every close computes the
// interest and total again from what was typed (a fine changed without running the calculation never leaves the
// old total); a discount above what the title comes to is refused and the title keeps its charges.
TEST_F(DbFprNegociacaoTest, TheTitleChargesDialogStoresAComputedTotalOnEveryClose)
{
    nFprNegociacao::TnTitulo t;
    t.CodigoReceber = 7;
    t.Vencimento = QDate(2026, 1, 31);
    t.Nominal = t.Total = Decimal::Parse(S("100.00"));
    auto dlg = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPNegociacaoTitulo"));
    ASSERT_TRUE(dlg);
    dlg->Param(S("pDataNegociacao")).SetAsDate(QDate(2026, 3, 2));
    dlg->SetContexto(S("pTitulo"), &t);
    dlg->Configurar();
    EXPECT_EQ(dlg->Param(S("pValorNegociar")).GetAsDecimal(), Decimal::Parse(S("100.00")));
    EXPECT_FALSE(dlg->Param(S("pValorTotal")).Enabled());
    const std::vector<std::pair<const char *, const char *>> negativos = {
        {"pMulta", "O valor da multa deve ser maior ou igual a zero!"},
        {"pTaxaJuro", "A taxa de juros deve ser maior ou igual a zero!"},
        {"pDesconto", "O valor do desconto deve ser maior ou igual a zero!"}};
    for (const auto &[alias, mensagem] : negativos) {
        SCOPED_TRACE(alias);
        dlg->Param(S(alias)).SetAsString(S("-0.01"));
        QString campo;
        EXPECT_EQ(Falha([&] { dlg->FormCloseQuery(); }, &campo), S(mensagem));
        EXPECT_EQ(campo, S(alias));
        dlg->Param(S(alias)).SetAsString(S("0"));
    }
    // 30 days late at 3% a month over nominal plus fine (102.00): 3.06.
    dlg->Param(S("pMulta")).SetAsString(S("2.00"));
    dlg->Param(S("pTaxaJuro")).SetAsString(S("3"));
    EXPECT_TRUE(dlg->FormCloseQuery());
    EXPECT_EQ(t.Multa, Decimal::Parse(S("2.00")));
    EXPECT_EQ(t.Juro, Decimal::Parse(S("3.06")));
    EXPECT_EQ(t.Total, Decimal::Parse(S("105.06")));
    dlg->Param(S("pDesconto")).SetAsString(S("105.07"));
    EXPECT_EQ(Falha([&] { dlg->FormCloseQuery(); }), TFprMensagens::NegociacaoTotalNegativo(7));
    EXPECT_EQ(t.Total, Decimal::Parse(S("105.06")));
}

// The plan dialog: a non-analytic account is refused before anything is generated; a second run with another
// count replaces the listed plan; an empty boleto configuration is taken and one the office lacks is refused.
TEST_F(DbFprNegociacaoTest, ThePlanDialogGeneratesTheNewInstalmentsIntoTheNegotiation)
{
    nFprNegociacao::TnNegociacao n;
    n.CodigoEscrit = 1;
    n.CodigoPessoaFin = 5;
    n.DataAcerto = QDate(2026, 3, 2);
    n.Entrada = nFprNegociacao::TitulosAbertos(1, 5);
    ASSERT_EQ(n.Entrada.size(), 3);
    auto dlg = CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPNegociacaoDetalhamento"));
    ASSERT_TRUE(dlg);
    dlg->SetContexto(S("pNegociacao"), &n);
    dlg->Configurar();
    EXPECT_EQ(dlg->Param(S("pValorNegociar")).GetAsDecimal(), Decimal::Parse(S("100.00")));
    dlg->npqPowerParam().AplicarValores(
        {S("pCodigoConta=3"), S("pDataVencto=15/03/2026"), S("pParcela=2"), S("pTipoVencimento=0")});
    EXPECT_EQ(nExecutarProcesso(*dlg, {.Interativo = false}).Mensagem, TFprMensagens::ContaAnalitica());
    EXPECT_TRUE(n.Saida.isEmpty());
    dlg->npqPowerParam().AplicarValores({S("pCodigoConta=21"), S("pConfiguracaoBoleto=9")});
    EXPECT_EQ(nExecutarProcesso(*dlg, {.Interativo = false}).Mensagem,
              TFprMensagens::ConfiguracaoBoletoNaoLocalizada());
    dlg->npqPowerParam().AplicarValores({S("pConfiguracaoBoleto=")});
    ASSERT_TRUE(nExecutarProcesso(*dlg, {.Interativo = false}).Ok());
    EXPECT_EQ(dlg->nClientDataSet().RecordCount(), 2);
    dlg->npqPowerParam().AplicarValores({S("pParcela=4")});
    ASSERT_TRUE(nExecutarProcesso(*dlg, {.Interativo = false}).Ok());
    EXPECT_EQ(dlg->nClientDataSet().RecordCount(), 4);
    EXPECT_EQ(n.Saida.size(), 4);
    EXPECT_EQ(n.CodigoConta, 21);
    EXPECT_EQ(dlg->Param(S("pValorTotal")).GetAsDecimal(), Decimal::Parse(S("100.00")));
    EXPECT_EQ(dlg->Param(S("pDiferenca")).GetAsDecimal(), Decimal());
    EXPECT_TRUE(dlg->FormCloseQuery());
}

// In the window, by keyboard at 1024x768: the client typed and the run lists the open titles; Enter marks two,
// each confirmed in its charges dialog (900x450, the panel's fine proposed, the second given a discount there);
// "Negociar" (Ctrl+Shift+N) opens the plan dialog (1000x800), where the account is typed and the run lists the
// plan; "Gravar Negociação" (Ctrl+Shift+G) saves it. The negotiations query then lists it once.
TEST_F(DbFprNegociacaoTest, ANegotiationIsTypedInItsWindowAndListedByTheQuery)
{
    auto dp = CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPNegociacao"));
    ASSERT_TRUE(dp);
    TnFrmPowerParam frm(*dp);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    const auto digitarEm = [](TnFrmPowerParam &janela, const char *alias, const QString &texto) {
        auto *ed = qobject_cast<QLineEdit *>(janela.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ed->setFocus();
        ed->selectAll();
        QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, Qt::Key_Tab);
    };
    const auto digitar = [&](const char *alias, const QString &texto) { digitarEm(frm, alias, texto); };
    int titulos = 0, planos = 0;
    auto antes = nSetExibirModal([&](TnComponent &obj, int largura, int altura) {
        auto *p = qobject_cast<TnDMPowerParam *>(&obj);
        EXPECT_TRUE(p);
        if (!p)
            return false;
        TnFrmPowerParam janela(*p, &frm);
        janela.resize(largura, altura);
        janela.show();
        QApplication::setActiveWindow(&janela);
        if (obj.ClassName() == S("TnFprDPNegociacaoTitulo")) {
            EXPECT_EQ(QSize(largura, altura), QSize(900, 450));
            EXPECT_EQ(p->Param(S("pMulta")).GetAsDecimal(), Decimal::Parse(S("1.00")));
            if (++titulos == 2)
                digitarEm(janela, "pDesconto", S("0,66"));
            const bool ok = janela.Executar().Ok();
            EXPECT_FALSE(janela.isVisible());
            return ok;
        }
        EXPECT_EQ(obj.ClassName(), S("TnFprDPNegociacaoDetalhamento"));
        EXPECT_EQ(QSize(largura, altura), QSize(1000, 800));
        ++planos;
        EXPECT_EQ(p->Param(S("pValorNegociar")).GetAsDecimal(), Decimal::Parse(S("68.00")));
        // Closed before the account is typed: refused, the dialog stays open.
        EXPECT_FALSE(janela.close());
        digitarEm(janela, "pCodigoConta", S("21"));
        EXPECT_TRUE(janela.Executar().Ok());
        TnGradeProcesso *parcelas = janela.Grade(S("CdsParcela"));
        EXPECT_TRUE(parcelas && parcelas->Tabela()->model()->rowCount() == 2);
        // The whole panel shows, down to the difference, without scrolling.
        auto *rolagem = janela.findChild<QScrollArea *>(S("nRolagemParametros"));
        EXPECT_TRUE(rolagem && !rolagem->verticalScrollBar()->isVisible());
        QWidget *diferenca = janela.Editor(S("pDiferenca"));
        EXPECT_TRUE(rolagem && diferenca);
        if (rolagem && diferenca) {
            EXPECT_LE(diferenca->mapTo(rolagem->viewport(), QPoint(0, diferenca->height())).y(),
                      rolagem->viewport()->height());
        }
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            janela.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/negociacao_plano.png"));
        return janela.close();
    });
    digitar("pCodigoEscrit", S("1"));
    digitar("pDataOper", S("02/03/2026"));
    digitar("pCodigoPessoaFin", S("5"));
    digitar("pMulta", S("1,00"));
    digitar("pParcela", S("2"));
    digitar("pDataVencto", S("15/03/2026"));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.windowTitle().toStdString();
    TnGradeProcesso *g = frm.Grade(S("DbgOrigem"));
    ASSERT_NE(g, nullptr);
    QTableView *tv = g->Tabela();
    ASSERT_EQ(tv->model()->rowCount(), 3);
    tv->setFocus();
    for (int linha : {0, 1}) {
        // Each charges dialog takes the focus; the clerk is back on the list after it.
        QApplication::setActiveWindow(&frm);
        tv->setFocus();
        tv->setCurrentIndex(tv->model()->index(linha, 1));
        QTest::keyClick(tv, Qt::Key_Return);
    }
    QApplication::setActiveWindow(&frm);
    EXPECT_EQ(titulos, 2);
    EXPECT_EQ(g->Rodape()->text(), S("Total das Origens 68,00"));
    QTest::keyClick(&frm, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(planos, 1);
    TnGradeProcesso *destinos = frm.Grade(S("DbgDestino"));
    ASSERT_NE(destinos, nullptr);
    EXPECT_EQ(destinos->Tabela()->model()->rowCount(), 2);
    EXPECT_TRUE(frm.BotaoProcesso(S("btnGravarNegociacao"))->isEnabled());
    EXPECT_EQ(KalvoTeste::CelulasCortadas(tv), QStringList());
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/negociacao.png"));
    QApplication::setActiveWindow(&frm);
    QTest::keyClick(&frm, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    nSetExibirModal(std::move(antes));
    EXPECT_EQ(Contar("FPRACERTONEGOCIACAO"), 1);
    EXPECT_EQ(Situacoes(1), S("4 4 1"));
    EXPECT_EQ(nValor::AsInteger(Valor("FPRACERTONEGOCIACAO", "CODIGOCONTA"), S("CODIGOCONTA")), 21);

    auto consulta = CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPConsultaNegociacao"));
    ASSERT_TRUE(consulta);
    consulta->Configurar();
    consulta->npqPowerParam().AplicarValores(
        {S("pCodigoEscrit=1"), S("pDataInicial=01/03/2026"), S("pDataFinal=31/03/2026"), S("pValorMinimo=60")});
    ASSERT_TRUE(nExecutarProcesso(*consulta, {.Interativo = false}).Ok());
    TnClientDataSet &ds = consulta->nClientDataSet();
    ASSERT_EQ(ds.RecordCount(), 1);
    const auto celula = [&](const char *c) { return ds.ValueAt(0, ds.FieldIndex(S(c))); };
    EXPECT_EQ(celula("CodigoCliente").toInt(), 5);
    EXPECT_EQ(celula("QtdParcelaGerar").toInt(), 2);
    EXPECT_EQ(celula("PrimeiroVctoNegociado").toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(celula("UltimoVctoNegociado").toDate(), QDate(2026, 4, 15));
    EXPECT_EQ(nValor::AsDecimal(celula("ValorNegociacao"), S("V")), Decimal::Parse(S("68.00")));
    // A lower bound above the negotiation leaves it out; a maximum below the minimum is refused.
    consulta->npqPowerParam().AplicarValores({S("pValorMinimo=69")});
    ASSERT_TRUE(nExecutarProcesso(*consulta, {.Interativo = false}).Ok());
    EXPECT_EQ(consulta->nClientDataSet().RecordCount(), 0);
    consulta->npqPowerParam().AplicarValores({S("pValorMaximo=50")});
    EXPECT_EQ(nExecutarProcesso(*consulta, {.Interativo = false}).Mensagem,
              S("Valor máximo não pode ser menor que o mínimo, verifique!"));
}

} // namespace
