// The financial agenda on a database: the calendar's period rule, the per-day sums of the open receivable and
// payable instalments, the titles of a chosen sum, the moves between cells and months, the settlement's questions
// and the transaction it opens in the work area with the ticked titles, which the editor then settles; and the whole
// road through the window by keyboard at 1024x768.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QBrush>
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace
{

class DbFprAgendaFinanceiraTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo,
                             kCaixa,
                             kReceitas,
                             kReceitaServicos,
                             {4, "4", 1, 0, "Despesas"},
                             {21, "4.1", 2, 0, "Aluguel"}},
                  .Escritorios = {1, 2},
                  .Pessoas = {{5, "Cliente Cinco"}, {7, "Fornecedor Sete"}},
                  .Isolar = true});
        nLiberarSelecao();
        nSelecaoAtual().GetParams().SetValue(S("CodigoEscrit"), 1);
    }
    void TearDown() override
    {
        // A work area a settlement opened goes with its editor before the transaction model they share (which the
        // base fixture lets go).
        for (const char *classe : {"TnFprDPAreaTrabalho", "TnFprDPTransacao"})
            for (int i = 0; i < 8 && !nInstancias(S(classe)).isEmpty(); ++i) {
                TnComponent *obj = nInstancias(S(classe)).first();
                DestruirDM(obj);
            }
        nLiberarSelecao();
        KalvoFinanceiroTest::TearDown();
    }
    // Days of today's month: the agenda opens on it.
    static QDate Dia(int d)
    {
        const QDate hoje = QDate::currentDate();
        return QDate(hoje.year(), hoje.month(), d);
    }
    // Receivable header `cab` of person 5 with one instalment per value, all due on `venc`; `situacao` 1 unless
    // given, the balance the value unless given.
    static void Receber(int cab, const QDate &venc, const char *valor, int situacao = 1, const char *saldo = nullptr,
                        int escrit = 1)
    {
        Sql("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
            "CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (?, ?, 5, ?, 20, 0, 1, ?, "
            "?)",
            {escrit, cab, venc.addDays(-30), venc, S(valor)});
        Sql("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, DOCUMENTOREC, "
            "CODIGOPESSOAFIN, PARCELAREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, CODIGOCONTA, "
            "SITUACAOREC) values (?, ?, ?, ?, 5, 1, ?, ?, ?, ?, 20, ?)",
            {escrit, cab, cab, S("NF %1").arg(cab), venc.addDays(-30), venc, S(valor), S(saldo ? saldo : valor),
             situacao});
    }
    // Payable header 7 of supplier 7: instalment `parcela` (its code too) of `valor` due on `venc`.
    static void Pagar(int parcela, const QDate &venc, const char *valor)
    {
        if (Contar("FPRCONTAPAGARCAB") == 0)
            PagarCab(7, 7, 2, "200", venc.addDays(-30), venc);
        PagarParcela(7, parcela, 7, valor, venc.addDays(-30), venc);
    }
    static std::unique_ptr<TnDMPowerParam> Agenda()
    {
        std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPAgendaFinanceira")));
        EXPECT_NE(p, nullptr);
        if (p)
            p->Configurar();
        return p;
    }
    static void Chamar(TnDMPowerParam &p, const char *nome)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&p, nome, Qt::DirectConnection)) << nome;
    }
    static void Chamar(TnDMPowerParam &p, const char *nome, int a)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&p, nome, Qt::DirectConnection, Q_ARG(int, a))) << nome;
    }
    static void Chamar(TnDMPowerParam &p, const char *nome, int a, int b)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&p, nome, Qt::DirectConnection, Q_ARG(int, a), Q_ARG(int, b))) << nome;
    }
    // The cell of a date of the month shown.
    static int Celula(TnDMPowerParam &p, const QDate &d) { return int(p.property("dataIni").toDate().daysTo(d)); }
    // The calendar's record set, a row per week: the text of a cell.
    static QString TextoCelula(TnDMPowerParam &p, int indice)
    {
        TnClientDataSet *ds = p.Grade(S("nPanelAgenda"))->DataSet;
        return ds->ValueAt(indice / 7, indice % 7).toString();
    }
    // The titles grid: "ticked|header|instalment|person|name|account|description|value" per row.
    static QStringList Titulos(TnDMPowerParam &p)
    {
        QStringList out;
        TnClientDataSet *ds = p.Grade(S("nDBGridEhBaixar"))->DataSet;
        for (int r = 0; r < ds->RecordCount(); ++r) {
            QStringList c;
            for (const char *f : {"Baixar", "CodigoCabecalho", "CodigoParcela", "CodigoPessoaFin", "NomePessoa",
                                  "Conta", "Descricao", "Valor"})
                c << ds->ValueAt(r, ds->FieldIndex(S(f))).toString();
            out << c.join(u'|');
        }
        return out;
    }
};

// The grid starts on the Sunday on or before the 1st; a month ending on a Saturday gets one row more than its
// weeks need (the two days the period adds), one ending on a Friday exactly its weeks.
TEST_F(DbFprAgendaFinanceiraTest, ThePeriodOfTheCalendar)
{
    struct Caso {
        QDate mes, ini;
        int linhas;
    };
    const Caso casos[] = {
        {QDate(2026, 2, 1), QDate(2026, 2, 1), 5},    // starts on a Sunday, ends on a Saturday
        {QDate(2026, 1, 15), QDate(2025, 12, 28), 6}, // Thursday to Saturday
        {QDate(2026, 7, 1), QDate(2026, 6, 28), 5},   // Wednesday to Friday: its five weeks
        {QDate(2027, 4, 30), QDate(2027, 3, 28), 5},  // Thursday to Friday
        {QDate(2026, 11, 1), QDate(2026, 11, 1), 5},  // a Sunday to a Monday
    };
    std::unique_ptr<TnDMPowerParam> p = Agenda();
    ASSERT_TRUE(p);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mes.toString(Qt::ISODate).toStdString());
        QVariantList r;
        ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), "Periodo", Qt::DirectConnection, Q_RETURN_ARG(QVariantList, r),
                                              Q_ARG(QDate, c.mes)));
        ASSERT_EQ(r.size(), 3);
        EXPECT_EQ(r[0].toDate(), c.ini);
        EXPECT_EQ(r[2].toInt(), c.linhas);
        EXPECT_EQ(r[1].toDate(), c.ini.addDays(7 * c.linhas));
    }
}

// Each day cell holds the sums of the office's open instalments due that day, receivables before payables; settled,
// emptied and other offices' instalments count nowhere. Today's cell says so with the time.
TEST_F(DbFprAgendaFinanceiraTest, EachDayShowsTheSumsOfWhatIsDue)
{
    Receber(1, Dia(10), "100.00");
    Receber(2, Dia(10), "50.50", 2, "20.25");    // partly settled: its balance
    Receber(3, Dia(10), "70.00", 3, "0.00");     // settled
    Receber(4, Dia(11), "80.00", 1, "0.00");     // no balance left
    Receber(5, Dia(12), "90.00", 1, nullptr, 2); // another office
    Pagar(1, Dia(10), "1234.56");
    Pagar(2, Dia(12), "10.00");
    std::unique_ptr<TnDMPowerParam> p = Agenda();
    ASSERT_TRUE(p);
    const auto itens = [&](const QDate &d) {
        QStringList l;
        QMetaObject::invokeMethod(p.get(), "ItensCelula", Qt::DirectConnection, Q_RETURN_ARG(QStringList, l),
                                  Q_ARG(int, Celula(*p, d)));
        return l.join(u'|').toStdString();
    };
    EXPECT_EQ(itens(Dia(10)), "A Receber 120,25|A Pagar 1.234,56");
    EXPECT_EQ(itens(Dia(11)), "");
    EXPECT_EQ(itens(Dia(12)), "A Pagar 10,00");
    EXPECT_EQ(p->property("dataMesAtual").toDate(), Dia(1));
    EXPECT_EQ(p->property("numListView").toInt(), 7 * p->property("totLinhas").toInt());

    const int hoje = Celula(*p, QDate::currentDate());
    EXPECT_EQ(p->property("idxListViewHoje").toInt(), hoje);
    EXPECT_EQ(p->property("listViewComFoco").toInt(), hoje); // the agenda opens on today
    QString caption;
    QMetaObject::invokeMethod(p.get(), "CaptionCelula", Qt::DirectConnection, Q_RETURN_ARG(QString, caption),
                              Q_ARG(int, hoje));
    EXPECT_TRUE(caption.startsWith(S("Hoje "))) << caption.toStdString();
    // The cell shows its caption above its items.
    EXPECT_EQ(TextoCelula(*p, Celula(*p, Dia(10))).section(u'\n', 1).toStdString(),
              "A Receber 120,25\nA Pagar 1.234,56");
    const QString primeiro = TextoCelula(*p, 0);
    EXPECT_TRUE(primeiro.contains(S(", "))) << primeiro.toStdString(); // "mmm dd , yyyy" on the first cell
    EXPECT_TRUE(p->property("infoMes").toString().contains(S(" de ")))
        << p->property("infoMes").toString().toStdString();
}

// Enter on a day chooses its first sum, then the next; a payable sum lists its instalments, every one ticked, and
// settles as a payment. The list handed to the editor names office, header and title of each ticked title.
TEST_F(DbFprAgendaFinanceiraTest, ChoosingASumListsItsTitlesAndSettlesTheTickedOnes)
{
    Receber(1, Dia(10), "100.00");
    Pagar(2, Dia(10), "10.00");
    Pagar(1, Dia(10), "20.00");
    std::unique_ptr<TnDMPowerParam> p = Agenda();
    ASSERT_TRUE(p);
    Chamar(*p, "EntrarCelula", Celula(*p, Dia(10)));
    EXPECT_EQ(p->property("dataSelecionada").toDate(), Dia(10));
    Chamar(*p, "EscolherItemSeguinte");
    EXPECT_EQ(p->property("tipoOperacao").toInt(), 1);
    EXPECT_EQ(Titulos(*p).join(u'\n').toStdString(), "1|1|1|5|Cliente Cinco|20|Receita de serviços|100.00");
    Chamar(*p, "EscolherItemSeguinte");
    EXPECT_EQ(p->property("tipoOperacao").toInt(), 2);
    EXPECT_EQ(p->property("infoVencimento").toString(),
              S("  Títulos a Pagar com Vencimento em ") + Dia(10).toString(S("dd/MM/yyyy")));
    EXPECT_EQ(Titulos(*p).join(u'\n').toStdString(),
              "1|7|1|7|Fornecedor Sete|21|Aluguel|20.00\n1|7|2|7|Fornecedor Sete|21|Aluguel|10.00");
    // The chosen item is marked in its cell.
    EXPECT_TRUE(TextoCelula(*p, Celula(*p, Dia(10))).contains(S("► A Pagar 30,00")));

    int aberturas = 0;
    QString lista, tipo, data;
    nSetExibirModal([&](TnComponent &obj, int, int) {
        ++aberturas;
        EXPECT_EQ(obj.ClassName(), S("TnFprDPAreaTrabalho"));
        // The newest editor: the one of the tab just opened.
        auto *e = dynamic_cast<TnDMPowerParamTab *>(
            nInstancias(S("TnFprDPTransacao")).value(nInstancias(S("TnFprDPTransacao")).size() - 1));
        EXPECT_NE(e, nullptr);
        if (!e)
            return false;
        tipo = e->Param(S("pTipoOper")).GetAsString();
        data = e->Param(S("pDataOper")).GetAsString();
        // The clerk pays from the cash and saves.
        int hash = 0;
        EXPECT_TRUE(QMetaObject::invokeMethod(e, "AdicionarDestino", Q_RETURN_ARG(int, hash), Q_ARG(int, 10),
                                              Q_ARG(QString, QString())));
        EXPECT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
        return true;
    });
    Dialogs().ResponderCampos({S("31/02/2026")}); // not a date: said so, and asked again
    Dialogs().Responder(S("Ok"));
    Dialogs().ResponderCampos({Dia(15).toString(S("dd/MM/yyyy"))});
    Chamar(*p, "BaixarTitulos");
    EXPECT_NO_THROW(Dialogs().VerificarTudoRespondido());
    EXPECT_EQ(p->property("titulosBaixa").toString().toStdString(), "1|7|1|,1|7|2|");
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(tipo.toStdString(), "2");
    EXPECT_EQ(QDate::fromString(data, Qt::ISODate), Dia(15));
    const QStringList textos = Dialogs().Textos();
    EXPECT_TRUE(textos.contains(S("A data informada é inválida."))) << textos.join(u'|').toStdString();
    EXPECT_EQ(Contar("FPRCONTAPAGAR", "SALDOPAG = 0 and SITUACAOPAG = 3"), 2);
    EXPECT_EQ(Contar("FPRCONTAPAGARBAIXA"), 2);
    // Refreshed: the day keeps only what is still to receive, and the grid is empty.
    QStringList depois;
    QMetaObject::invokeMethod(p.get(), "ItensCelula", Qt::DirectConnection, Q_RETURN_ARG(QStringList, depois),
                              Q_ARG(int, Celula(*p, Dia(10))));
    EXPECT_EQ(depois.join(u'|').toStdString(), "A Receber 100,00");
    EXPECT_TRUE(Titulos(*p).isEmpty());
    EXPECT_EQ(p->property("dataSelecionada").toDate(), Dia(10));
}

// The settlement's refusals: nothing listed, nothing ticked, the date question cancelled (nothing opens and the
// grid stays as it was); Enter on a title flips its tick.
TEST_F(DbFprAgendaFinanceiraTest, TheSettlementsRefusalsAndTheTicks)
{
    Receber(1, Dia(10), "100.00");
    Receber(2, Dia(10), "30.00");
    std::unique_ptr<TnDMPowerParam> p = Agenda();
    ASSERT_TRUE(p);
    int aberturas = 0;
    nSetExibirModal([&](TnComponent &, int, int) {
        ++aberturas;
        return true;
    });
    Dialogs().Responder(S("Ok"));
    Chamar(*p, "BaixarTitulos");
    Chamar(*p, "EntrarCelula", Celula(*p, Dia(10)));
    Chamar(*p, "SelecionarItem", 0);
    ASSERT_EQ(Titulos(*p).size(), 2);
    const TnpqGradeDef *grade = p->Grade(S("nDBGridEhBaixar"));
    ASSERT_TRUE(grade && grade->OnEscolher);
    grade->OnEscolher(0);
    EXPECT_TRUE(Titulos(*p)[0].startsWith(S("0|")));
    grade->OnEscolher(0);
    EXPECT_TRUE(Titulos(*p)[0].startsWith(S("1|")));
    ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), "MarcarTodos", Qt::DirectConnection, Q_ARG(bool, false)));
    Dialogs().Responder(S("Ok"));
    Chamar(*p, "BaixarTitulos");
    ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), "MarcarTodos", Qt::DirectConnection, Q_ARG(bool, true)));
    Dialogs().CancelarCampos();
    Chamar(*p, "BaixarTitulos");
    EXPECT_NO_THROW(Dialogs().VerificarTudoRespondido());
    EXPECT_EQ(Dialogs().Textos().mid(0, 2), (QStringList{S("Não existem títulos a seram baixados."),
                                                         S("Não existem títulos selecionados a seram baixados.")}));
    EXPECT_EQ(aberturas, 0);
    EXPECT_EQ(Titulos(*p).size(), 2); // not refreshed
    EXPECT_EQ(Contar("FPRCONTARECEBER", "SALDOREC > 0"), 2);
}

// Ctrl and the arrows move one cell, one row; past the cells in use they go to the month before (its last cell)
// or after (its first cell). Previous and next keep to the same rule.
TEST_F(DbFprAgendaFinanceiraTest, MovingAcrossCellsAndMonths)
{
    std::unique_ptr<TnDMPowerParam> p = Agenda();
    ASSERT_TRUE(p);
    const QDate mes = p->property("dataMesAtual").toDate();
    const auto foco = [&] { return p->property("listViewComFoco").toInt(); };
    const auto ultima = [&] { return p->property("numListView").toInt() - 1; };
    Chamar(*p, "EntrarCelula", 0);
    Chamar(*p, "MoverFoco", 1, 0);
    EXPECT_EQ(foco(), 1);
    Chamar(*p, "MoverFoco", 0, 1);
    EXPECT_EQ(foco(), 8);
    Chamar(*p, "MoverFoco", 0, -1);
    Chamar(*p, "MoverFoco", -1, 0);
    EXPECT_EQ(foco(), 0);
    Chamar(*p, "MoverFoco", -1, 0); // left of the first cell
    EXPECT_EQ(p->property("dataMesAtual").toDate(), mes.addMonths(-1));
    EXPECT_EQ(foco(), ultima());
    EXPECT_EQ(p->property("dataSelecionada").toDate(), p->property("dataFin").toDate().addDays(-1));
    Chamar(*p, "MoverFoco", 1, 0); // right of the last cell
    EXPECT_EQ(p->property("dataMesAtual").toDate(), mes);
    EXPECT_EQ(foco(), 0);
    EXPECT_EQ(p->property("dataSelecionada").toDate(), p->property("dataIni").toDate());
    Chamar(*p, "MoverFoco", 0, -1); // up from the first row
    EXPECT_EQ(p->property("dataMesAtual").toDate(), mes.addMonths(-1));
    Chamar(*p, "EntrarCelula", ultima() - 3);
    Chamar(*p, "MoverFoco", 0, 1); // down from the last row
    EXPECT_EQ(p->property("dataMesAtual").toDate(), mes);
    EXPECT_EQ(foco(), 0);
    Chamar(*p, "MesProximo");
    EXPECT_EQ(p->property("dataMesAtual").toDate(), mes.addMonths(1));
    EXPECT_EQ(foco(), 0);
    Chamar(*p, "MesAnterior");
    EXPECT_EQ(foco(), ultima());
    // The refresh shows the month of the chosen day, that day chosen.
    const QDate escolhido = p->property("dataSelecionada").toDate();
    Chamar(*p, "Atualizar");
    EXPECT_EQ(p->property("dataSelecionada").toDate(), escolhido);
    EXPECT_EQ(p->property("dataMesAtual").toDate(), QDate(escolhido.year(), escolhido.month(), 1));
}

// The clerk's road in the window at 1024x768, keyboard only: the arrows to a day, Enter on its sum, Enter on a title
// to untick it, F4 and the date, the work area with the transaction prefilled; the calendar moves with Ctrl+PgDown.
TEST_F(DbFprAgendaFinanceiraTest, TheAgendaWorksInItsWindowByKeyboard)
{
    Receber(1, Dia(10), "100.00");
    Receber(2, Dia(10), "1234567.89");
    Pagar(1, Dia(12), "10.00");
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPAgendaFinanceira")));
    ASSERT_TRUE(p);
    TnFrmPowerParam frm(*p);
    KalvoTeste::Mostrar(frm);
    EXPECT_EQ(frm.BotaoExecutar() && frm.BotaoExecutar()->isVisible(), false);
    TnGradeProcesso *cal = frm.Grade(S("nPanelAgenda"));
    TnGradeProcesso *tit = frm.Grade(S("nDBGridEhBaixar"));
    ASSERT_TRUE(cal && tit);
    QTableView *tv = cal->Tabela();
    ASSERT_EQ(tv->model()->rowCount(), p->property("totLinhas").toInt());
    ASSERT_EQ(tv->model()->columnCount(), 7);
    EXPECT_EQ(tv->model()->headerData(0, Qt::Horizontal).toString(), S("Dom"));
    tv->setFocus();
    QApplication::processEvents();
    // From today's cell to the 10th with the arrows.
    const int hoje = Celula(*p, QDate::currentDate()), alvo = Celula(*p, Dia(10));
    EXPECT_EQ(tv->currentIndex().row() * 7 + tv->currentIndex().column(), hoje);
    for (int i = hoje; i < alvo; ++i)
        QTest::keyClick(tv, Qt::Key_Right, Qt::ControlModifier);
    for (int i = hoje; i > alvo; --i)
        QTest::keyClick(tv, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(p->property("listViewComFoco").toInt(), alvo);
    EXPECT_EQ(tv->currentIndex().row() * 7 + tv->currentIndex().column(), alvo);
    // Today orange; the days of the months around light orange, the month's own light yellow.
    const auto cor = [&](int i) {
        return tv->model()->index(i / 7, i % 7).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(cor(hoje), QColor(0xED, 0xA8, 0x5C));
    EXPECT_EQ(cor(Celula(*p, Dia(1)) == hoje ? Celula(*p, Dia(2)) : Celula(*p, Dia(1))), QColor(0xFF, 0xFF, 0xD5));
    EXPECT_EQ(cor(p->property("numListView").toInt() - 1), QColor(0xFF, 0xE8, 0xB0));
    // The cell shows its items whole.
    EXPECT_GE(tv->rowHeight(alvo / 7), 2 * tv->fontMetrics().height()); // its caption and its sum
    QTest::keyClick(tv, Qt::Key_Return);
    QTableView *tt = tit->Tabela();
    ASSERT_EQ(tt->model()->rowCount(), 2);
    EXPECT_EQ(KalvoTeste::CelulasCortadas(tt), QStringList());
    ASSERT_TRUE(tit->Rodape());
    EXPECT_TRUE(tit->Rodape()->text().contains(S("1.234.667,89"))) << tit->Rodape()->text().toStdString();
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/agenda_financeira.png"));
    // The titles' columns share the grid's width, past the room of the row marks, and follow it; the amounts,
    // too wide for their share at 1024, take their room from the name, the widest.
    const auto larguras = [&] {
        QStringList erradas;
        const QList<QPair<const char *, double>> partes{
            {"Baixar", 0.027},     {"CodigoCabecalho", 0.069}, {"CodigoParcela", 0.061}, {"CodigoPessoaFin", 0.069},
            {"NomePessoa", 0.345}, {"Conta", 0.054},           {"Descricao", 0.308},     {"Valor", 0.065}};
        int total = 0, esperado = 0;
        for (const auto &[campo, parte] : partes) {
            const int c = tit->Modelo()->ColunaDoCampo(S(campo)), esperada = int((tt->width() - 50) * parte);
            total += c < 0 ? 0 : tt->columnWidth(c);
            esperado += esperada;
            const bool ajustada = S(campo) == S("Valor") || S(campo) == S("NomePessoa");
            if (c < 0 || (!ajustada && tt->columnWidth(c) != esperada))
                erradas << S("%1 %2 != %3").arg(S(campo)).arg(c < 0 ? -1 : tt->columnWidth(c)).arg(esperada);
        }
        if (total != esperado)
            erradas << S("total %1 != %2").arg(total).arg(esperado);
        if (KalvoTeste::CelulasCortadas(tt) != QStringList())
            erradas << KalvoTeste::CelulasCortadas(tt);
        return erradas;
    };
    EXPECT_EQ(larguras(), QStringList());
    frm.resize(1000, 740);
    QApplication::processEvents();
    EXPECT_EQ(larguras(), QStringList());
    frm.resize(1024, 768);
    QApplication::processEvents();

    // "Mês" between the two moves is a caption: pressing it changes nothing.
    QPushButton *anterior = frm.BotaoProcesso(S("btnAnterior")), *mesBotao = frm.BotaoProcesso(S("btnAtual")),
                *proximo = frm.BotaoProcesso(S("btnProximo"));
    ASSERT_TRUE(anterior && mesBotao && proximo);
    EXPECT_EQ(mesBotao->text(), S("Mês"));
    EXPECT_TRUE(mesBotao->isVisible());
    EXPECT_LT(anterior->x(), mesBotao->x());
    EXPECT_LT(mesBotao->x(), proximo->x());
    const QDate mesMostrado = p->property("dataMesAtual").toDate();
    mesBotao->click();
    EXPECT_EQ(p->property("dataMesAtual").toDate(), mesMostrado);
    EXPECT_EQ(tt->model()->rowCount(), 2);

    // Back in the window from another one, the calendar is read again: what another desk wrote meanwhile shows,
    // the chosen day stays chosen and its titles are asked for again.
    Receber(3, Dia(11), "55.00");
    {
        QWidget outra;
        outra.resize(200, 100);
        outra.show();
        QApplication::setActiveWindow(&outra);
        QApplication::processEvents();
        EXPECT_EQ(tt->model()->rowCount(), 2); // leaving the window changes nothing
        QApplication::setActiveWindow(&frm);
        QApplication::processEvents();
    }
    EXPECT_EQ(tt->model()->rowCount(), 0);
    EXPECT_EQ(p->property("listViewComFoco").toInt(), alvo);
    EXPECT_EQ(tv->currentIndex().row() * 7 + tv->currentIndex().column(), alvo);
    EXPECT_TRUE(p->property("dataSelecionada").toDate() == Dia(10));
    const int onze = Celula(*p, Dia(11));
    EXPECT_TRUE(tv->model()->index(onze / 7, onze % 7).data().toString().contains(S("55,00")))
        << tv->model()->index(onze / 7, onze % 7).data().toString().toStdString();
    tv->setFocus();
    QTest::keyClick(tv, Qt::Key_Return);
    ASSERT_EQ(tt->model()->rowCount(), 2);

    tt->setFocus();
    tt->setCurrentIndex(tt->model()->index(1, 1));
    QTest::keyClick(tt, Qt::Key_Return); // untick the large one
    EXPECT_TRUE(Titulos(*p)[1].startsWith(S("0|")));

    QString lista;
    nSetExibirModal([&](TnComponent &area, int, int) {
        if (auto *e = dynamic_cast<TnDMPowerParam *>(
                nInstancias(S("TnFprDPTransacao")).value(nInstancias(S("TnFprDPTransacao")).size() - 1))) {
            const TTransacao &t = TTransacao::GetInstance();
            lista = QString::number(t.Origem.size()) + S(" ") + e->Param(S("pTipoOper")).GetAsString();
        }
        // The work area as the clerk gets it, its transaction tab in front.
        if (auto *pa = dynamic_cast<TnDMPowerParam *>(&area); pa && !qEnvironmentVariableIsEmpty("KALVO_FOTOS")) {
            TnFrmPowerParam janela(*pa);
            KalvoTeste::Mostrar(janela);
            janela.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/agenda_transacao.png"));
        }
        return true;
    });
    Dialogs().ResponderCampos({});
    QTest::keyClick(&frm, Qt::Key_F4);
    EXPECT_NO_THROW(Dialogs().VerificarTudoRespondido());
    EXPECT_EQ(p->property("titulosBaixa").toString().toStdString(), "1|1|1|");
    EXPECT_EQ(lista.toStdString(), "1 1");
    ASSERT_FALSE(Dialogs().Chamadas().isEmpty());
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Informe uma data"));

    const QDate mes = p->property("dataMesAtual").toDate();
    QTest::keyClick(&frm, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(p->property("dataMesAtual").toDate(), mes.addMonths(1));
    EXPECT_EQ(tv->model()->rowCount(), p->property("totLinhas").toInt());
    EXPECT_EQ(tv->currentIndex().row() * 7 + tv->currentIndex().column(), 0);
    QTest::keyClick(&frm, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(p->property("dataMesAtual").toDate(), mes);
    EXPECT_EQ(tv->currentIndex().row() * 7 + tv->currentIndex().column(), p->property("numListView").toInt() - 1);
}

// The command line has nothing to run: the agenda is its window.
TEST_F(DbFprAgendaFinanceiraTest, RunWithoutAWindowDoesNothing)
{
    Receber(1, Dia(10), "100.00");
    QString mensagens;
    const TnResultadoExecucao r = nExecutarProcessoPorNome(S("TnFprDPAgendaFinanceira"), {}, &mensagens);
    EXPECT_EQ(r.Status, TnStatusExecucao::Concluido) << mensagens.toStdString();
    EXPECT_EQ(Contar("FPRCONTARECEBER", "SALDOREC > 0"), 1);
}

} // namespace
