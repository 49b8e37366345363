// Negotiation on a database, through the road the command line takes: a client's open instalments renegotiated
// into new ones in one write (charges of each title, the plan's interest), a received title refused with nothing
// written, the stored negotiation shown and undone, and the undo refused once a new instalment was received.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Negociacao.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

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
        EstruturaContas("9.9.99");
        Conta(1, "1", 1, 0, "Ativo");
        Conta(10, "1.1", 2, 1, "Caixa");
        Conta(3, "3", 1, 0, "Receitas");
        Conta(20, "3.1", 2, 0, "Receita de serviços");
        Conta(21, "3.2", 2, 0, "Receita de negociações");
        Escritorio(1);
        Pessoa(5, "Cliente Cinco");
        Pessoa(6, "Cliente Seis");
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

// In the window, by keyboard at 1024x768: the client typed and the run lists the open titles; Enter marks two
// (with the panel's fine), "Negociar" (Ctrl+Shift+N) lists the plan and "Gravar Negociação" (Ctrl+Shift+G) saves it.
// The negotiations query then lists it once.
TEST_F(DbFprNegociacaoTest, ANegotiationIsTypedInItsWindowAndListedByTheQuery)
{
    auto dp = CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPNegociacao"));
    ASSERT_TRUE(dp);
    TnFrmPowerParam frm(*dp);
    frm.resize(1024, 768);
    KalvoTeste::Mostrar(frm);
    const auto digitar = [&](const char *alias, const QString &texto) {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ed->setFocus();
        ed->selectAll();
        QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, Qt::Key_Tab);
    };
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
        tv->setCurrentIndex(tv->model()->index(linha, 1));
        QTest::keyClick(tv, Qt::Key_Return);
    }
    EXPECT_EQ(g->Rodape()->text(), S("Total das Origens 68,66"));
    QTest::keyClick(&frm, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    TnGradeProcesso *destinos = frm.Grade(S("DbgDestino"));
    ASSERT_NE(destinos, nullptr);
    EXPECT_EQ(destinos->Tabela()->model()->rowCount(), 2);
    EXPECT_TRUE(frm.BotaoProcesso(S("btnGravarNegociacao"))->isEnabled());
    EXPECT_EQ(KalvoTeste::CelulasCortadas(tv), QStringList());
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/negociacao.png"));
    QTest::keyClick(&frm, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(Contar("FPRACERTONEGOCIACAO"), 1);
    EXPECT_EQ(Situacoes(1), S("4 4 1"));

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
    EXPECT_EQ(nValor::AsDecimal(celula("ValorNegociacao"), S("V")), Decimal::Parse(S("68.66")));
    // A lower bound above the negotiation leaves it out; a maximum below the minimum is refused.
    consulta->npqPowerParam().AplicarValores({S("pValorMinimo=70")});
    ASSERT_TRUE(nExecutarProcesso(*consulta, {.Interativo = false}).Ok());
    EXPECT_EQ(consulta->nClientDataSet().RecordCount(), 0);
    consulta->npqPowerParam().AplicarValores({S("pValorMaximo=50")});
    EXPECT_EQ(nExecutarProcesso(*consulta, {.Interativo = false}).Mensagem,
              S("Valor máximo não pode ser menor que o mínimo, verifique!"));
}

} // namespace
