// The transaction editor on a database: a receipt entered from the command line, reopened, edited, saved and
// deleted through the editor; a refused entry writes nothing and says why.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/ListaCds.h"
#include "framework/finance/SujeitoObservado.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"

#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{

class DbFprDPTransacaoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kCaixa, kReceita, kDespesa}});
    }
    static TnResultadoExecucao Rodar(const QStringList &valores, QString *mensagens = nullptr)
    {
        return nExecutarProcessoPorNome(S("TnFprDPTransacao"), valores, mensagens);
    }
    static int Linhas(const char *t) { return nDMSQLDataSet::PegarQtdRegistro(S(t), QString(), QString()); }
    // A grid's column by its caption (-1 when it has none).
    static int Coluna(const QTableView *t, const char *caption)
    {
        for (int c = 0; c < t->model()->columnCount(); ++c)
            if (t->model()->headerData(c, Qt::Horizontal).toString() == S(caption))
                return c;
        return -1;
    }
    static QStringList Cabecalhos(const QTableView *t)
    {
        QStringList out;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            out << t->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // A receipt of office 1 on 10/03/2026 saved from the command line, as "account=value;..." per side.
    static void GravarRecebimento(const char *origem, const char *destino)
    {
        QString msgs;
        ASSERT_EQ(Rodar({S("pCodigoEscrit=1"), S("pTipoOper=1"), S("pDataOper=2026-03-10"),
                         S("pContasOrigem=") + S(origem), S("pContasDestino=") + S(destino)},
                        &msgs)
                      .Status,
                  TnStatusExecucao::Concluido)
            << msgs.toStdString();
    }
    // The editor's window at 1024x768 with office 1's stored transaction `codigo`.
    static void AbrirGravada(TnDMPowerParamTab &e, TnFrmPowerParam &frm, int codigo)
    {
        KalvoTeste::Mostrar(frm);
        e.Param(S("pCodigoEscrit")).SetAsInteger(1);
        e.Param(S("pCodigoAcerto")).SetAsInteger(codigo);
        ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    }
    // What the window does a moment after a key (its grids read again, the cursor moved).
    static void Assentar()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static void Foto(QWidget &w, const char *nome)
    {
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            w.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/") + S(nome));
    }
    static QTableView *Tabela(TnFrmPowerParam &frm, const char *grade)
    {
        TnGradeProcesso *g = frm.Grade(S(grade));
        return g ? g->Tabela() : nullptr;
    }
    // The editor and its window, the origin and destination grids at hand.
    struct TnJanela {
        explicit TnJanela(std::unique_ptr<TnDMPowerParamTab> editor) : e(std::move(editor)), frm(*e) {}
        std::unique_ptr<TnDMPowerParamTab> e;
        TnFrmPowerParam frm;
        QTableView *to = Tabela(frm, "grdOrigem");
        QTableView *td = Tabela(frm, "grdDestino");
    };
    // The window not run yet; null when there is no editor.
    std::unique_ptr<TnJanela> Janela()
    {
        auto e = EditorTransacao();
        return e ? std::make_unique<TnJanela>(std::move(e)) : nullptr;
    }
    // The window with a new entry of `tipo` (AbrirNova), or with the stored transaction `codigo` (AbrirGravada);
    // null, with the failure said, when it did not open.
    std::unique_ptr<TnJanela> Nova(int tipo)
    {
        auto j = Janela();
        if (j)
            AbrirNovaTransacao(*j->e, j->frm, tipo);
        return HasFatalFailure() ? nullptr : std::move(j);
    }
    std::unique_ptr<TnJanela> Gravada(int codigo)
    {
        auto j = Janela();
        if (j)
            AbrirGravada(*j->e, j->frm, codigo);
        return HasFatalFailure() ? nullptr : std::move(j);
    }
    // The class of every window the editor opens while it lives, none of them shown (each as if closed at once).
    struct TnJanelasAbertas {
        TnJanelasAbertas()
            : FAntes(nSetExibirModal([this](TnComponent &obj, int, int) {
                  Classes << obj.ClassName();
                  return false;
              }))
        {
        }
        TnJanelasAbertas(const TnJanelasAbertas &) = delete;
        TnJanelasAbertas &operator=(const TnJanelasAbertas &) = delete;
        ~TnJanelasAbertas() { nSetExibirModal(FAntes); }
        QStringList Classes;
        TnExibirModal FAntes;
    };
    // A line inserted into `t` (Ins) as its line `linha`, `conta` typed into its account and, when given, `valor`
    // into its value (left with Enter).
    static void Inserir(QTableView *t, const char *conta, const char *valor = nullptr, int linha = 0)
    {
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Insert);
        KalvoTeste::DigitarCelula(t, linha, 0, S(conta), false);
        if (valor)
            KalvoTeste::DigitarCelula(t, linha, Coluna(t, "Valor"), S(valor));
    }
    // Types `texto` over the cell (`linha`, `coluna`) of `t` and leaves the open cell with `tecla`.
    static void DigitarESair(QTableView *t, int linha, int coluna, const QString &texto, Qt::Key tecla,
                             Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        t->setFocus();
        t->setCurrentIndex(t->model()->index(linha, coluna));
        QTest::keyClick(t, Qt::Key_F2);
        auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(ed, nullptr) << "no cell editor at " << linha << "," << coluna;
        ed->selectAll();
        QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, tecla, modificadores);
        Assentar();
    }
    // The cursor on `t`'s cell (`linha`, `coluna`) with no cell open.
    static void NaCelula(QTableView *t, int linha, int coluna)
    {
        EXPECT_EQ(QApplication::focusWidget(), t) << "the focus is elsewhere or a cell is still open";
        EXPECT_EQ(t->currentIndex().row(), linha);
        EXPECT_EQ(t->currentIndex().column(), coluna);
    }
    // A line of `conta` and `valor` added to one side through the editor's call `lado` ("AdicionarOrigem" or
    // "AdicionarDestino").
    static bool Adicionar(TnDMPowerParamTab &e, const char *lado, int conta, const QString &valor)
    {
        int hash = 0;
        return QMetaObject::invokeMethod(&e, lado, Q_RETURN_ARG(int, hash), Q_ARG(int, conta), Q_ARG(QString, valor));
    }
    // Whether the window said that transaction `codigo` was saved; when not, what it and the dialogs said.
    ::testing::AssertionResult Gravou(const TnFrmPowerParam &frm, int codigo)
    {
        if (frm.LinhasMensagens().contains(TFprMensagens::TransacaoGravada(codigo)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << frm.LinhasMensagens().join(S("|")).toStdString() << " / "
                                             << Dialogs().Textos().join(S("|")).toStdString();
    }
    // The stored value of transaction `codigo`.
    static Decimal ValorAcerto(int codigo)
    {
        return nValor::AsDecimal(Valor("FPRACERTO", "VALORACERTO", "CODIGOACERTO = ?", {codigo}), S("V"));
    }
};

TEST_F(DbFprDPTransacaoTest, ReceiptAndPaymentEnteredEditedAndDeleted)
{
    QString msgs;
    auto r = Rodar({S("pCodigoEscrit=1"), S("pTipoOper=1"), S("pDataOper=2026-03-10"), S("pContasOrigem=20=150,00"),
                    S("pContasDestino=10=150,00")},
                   &msgs);
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString() << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(TFprMensagens::TransacaoGravada(1))) << msgs.toStdString();
    // A payment whose destination value is proposed from the origin.
    r = Rodar({S("pCodigoEscrit=1"), S("pTipoOper=2"), S("pDataOper=2026-03-11"), S("pContasOrigem=21=40"),
               S("pContasDestino=10=")},
              &msgs);
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString() << msgs.toStdString();
    EXPECT_EQ(Linhas("FPRACERTO"), 2);
    EXPECT_EQ(ValorAcerto(2), Decimal(40));

    // Reopened in the editor: the purpose and date come from the stored row.
    auto e = EditorTransacao();
    ASSERT_TRUE(e);
    e->Param(S("pCodigoEscrit")).SetAsInteger(1);
    e->Param(S("pCodigoAcerto")).SetAsInteger(1);
    e->ExecutarExterno();
    TTransacao &t = TTransacao::GetInstance();
    EXPECT_EQ(e->Param(S("pTipoOper")).GetAsInteger(), 1);
    ASSERT_EQ(t.Origem.size(), 1u);
    ASSERT_EQ(t.Destino.size(), 1u);
    for (int h : {t.Origem[0]->HashCode, t.Destino[0]->HashCode})
        ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AlterarValor", Q_ARG(int, h), Q_ARG(QString, S("175.50"))));
    EXPECT_TRUE(t.TemAlteracao);
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    EXPECT_TRUE(t.OperacaoSucesso);
    EXPECT_EQ(ValorAcerto(1), Decimal::Parse(u"175.50"));
    EXPECT_EQ(Linhas("FPRCAIXA"), 4);
    // The save went on to a new receipt; the stored one is opened again to be deleted.
    EXPECT_TRUE(e->Param(S("pCodigoAcerto")).IsEmpty());
    EXPECT_TRUE(t.Origem.empty());
    e->Param(S("pCodigoAcerto")).SetAsInteger(1);
    e->ExecutarExterno();
    ASSERT_EQ(t.CodigoTransacao, 1);

    // Deleted after its confirmation; "Não" keeps it.
    bool ok = true;
    Dialogs().Responder(S("Não"));
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "ExcluirTransacao", Q_RETURN_ARG(bool, ok)));
    EXPECT_FALSE(ok);
    Dialogs().Responder(S("Sim"));
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "ExcluirTransacao", Q_RETURN_ARG(bool, ok)));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Linhas("FPRACERTO"), 1);
    EXPECT_EQ(Linhas("FPRCAIXA"), 2);
    EXPECT_TRUE(e->Param(S("pCodigoAcerto")).IsEmpty());
}

TEST_F(DbFprDPTransacaoTest, RefusedEntriesWriteNothing)
{
    Sql("update FPRCFGFINANCEIRO set DATAINICIOUTILFPR = ? where CODIGOESCRIT = 1", {QDate(2026, 3, 1)});
    struct Caso {
        QStringList valores;
        QString mensagem;
    } casos[] = {
        {{S("pContasOrigem=20=100"), S("pContasDestino=10=90"), S("pDataOper=2026-03-10")},
         TFprMensagens::TotaisDiferentes(Decimal(100), Decimal(90))},
        {{S("pContasOrigem=20=100"), S("pContasDestino=10=100"), S("pDataOper=2026-02-10")},
         TFprMensagens::DataMenorQueInicialControleCaixa(QDate(2026, 3, 1))},
        {{S("pContasOrigem=20=100"), S("pContasDestino=99=100"), S("pDataOper=2026-03-10")},
         TFprMensagens::ContaNaoLocalizada()},
    };
    for (const Caso &c : casos) {
        QString msgs;
        const auto r = Rodar(QStringList{S("pCodigoEscrit=1"), S("pTipoOper=1")} + c.valores, &msgs);
        EXPECT_NE(r.Status, TnStatusExecucao::Concluido) << c.mensagem.toStdString();
        const QString todas = msgs + r.Mensagem;
        EXPECT_TRUE(todas.contains(c.mensagem)) << c.mensagem.toStdString() << " / " << todas.toStdString();
        for (const char *t : {"FPRACERTO", "FPRACERTOCX", "FPRCAIXA", "FPRCONTASALDO"})
            EXPECT_EQ(Linhas(t), 0) << t;
    }
}

TEST_F(DbFprDPTransacaoTest, AReceiptIsTypedInTheWindow)
{
    const auto j = Janela();
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    frm.resize(1024, 768);
    frm.show();
    e->Param(S("pDataOper")).SetAsDate(QDate(2026, 3, 10));
    auto *tipo = qobject_cast<QComboBox *>(frm.Editor(S("pTipoOper")));
    ASSERT_NE(tipo, nullptr);
    tipo->setCurrentIndex(tipo->findData(S("1")));
    emit tipo->activated(tipo->currentIndex());
    for (const auto &[alias, texto] : {std::pair{"pCodigoEscrit", "1"}, std::pair{"pContasOrigem", "20=80,00"},
                                       std::pair{"pContasDestino", "10="}}) {
        auto *ed = qobject_cast<QLineEdit *>(frm.Editor(S(alias)));
        ASSERT_NE(ed, nullptr) << alias;
        ed->setText(S(texto));
        emit ed->editingFinished();
    }
    const TnResultadoExecucao r = frm.Executar();
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_TRUE(Gravou(frm, 1));
    Foto(frm, "transacao.png");
    EXPECT_EQ(Linhas("FPRACERTO"), 1);
    // Saved from the window, a new receipt starts: no code, no lines; running again adds nothing twice.
    EXPECT_TRUE(qobject_cast<QLineEdit *>(frm.Editor(S("pContasOrigem")))->text().isEmpty());
    EXPECT_TRUE(e->Param(S("pCodigoAcerto")).IsEmpty());
    EXPECT_TRUE(TTransacao::GetInstance().Origem.empty());
    EXPECT_EQ(TTransacao::GetInstance().FinalidadeAcerto, 1);
    EXPECT_TRUE(frm.Executar().Ok());
    EXPECT_EQ(Linhas("FPRCAIXA"), 2);
    EXPECT_TRUE(TTransacao::GetInstance().Origem.empty());
}

// The lines typed into the grids: Ins adds a line, an account typed or chosen with F3, its value; the
// destination proposes what balances the origin, and "Gravar" saves.
TEST_F(DbFprDPTransacaoTest, LinesAreTypedIntoTheGridsAndSaved)
{
    const auto j = Nova(1);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    ASSERT_NE(frm.BotaoGravar(), nullptr);
    EXPECT_TRUE(frm.BotaoGravar()->isVisible());

    ASSERT_TRUE(to && td);
    EXPECT_EQ(to->model()->headerData(0, Qt::Horizontal).toString(), S("Conta"));
    const int valor = Coluna(to, "Valor");
    const auto digitar = [](QTableView *t, int coluna, const QString &texto) {
        KalvoTeste::DigitarCelula(t, t->currentIndex().row(), coluna, texto, false);
    };
    to->setFocus();
    QTest::keyClick(to, Qt::Key_Insert);
    // An account that does not exist is refused at the cell and the line keeps no account.
    digitar(to, 0, S("99"));
    EXPECT_EQ(Dialogs().Chamadas().last().texto, TFprMensagens::ContaNaoLocalizada());
    EXPECT_TRUE(to->model()->index(0, 0).data().toString().isEmpty());
    digitar(to, 0, S("20"));
    EXPECT_EQ(to->model()->index(0, 1).data().toString(), S("Receita"));
    digitar(to, valor, S("80,5"));
    EXPECT_EQ(to->model()->index(0, valor).data().toString(), S("80,50"));

    td->setFocus();
    QTest::keyClick(td, Qt::Key_Insert);
    Dialogs().ResponderLista(0);
    QTest::keyClick(td, Qt::Key_F3); // the accounts' lookup, from the cell
    ASSERT_EQ(TTransacao::GetInstance().Destino.size(), 1u);
    EXPECT_EQ(TTransacao::GetInstance().Destino[0]->CodigoConta, 10);
    EXPECT_EQ(td->model()->index(0, 2).data().toString(), S("80,50")); // what balances the origin

    frm.BotaoGravar()->click();
    EXPECT_TRUE(Gravou(frm, 1));
    EXPECT_EQ(Linhas("FPRACERTO"), 1);
    EXPECT_EQ(Linhas("FPRCAIXA"), 2);
    EXPECT_EQ(ValorAcerto(1), Decimal::Parse(u"80.50"));

    // The window goes on to a new entry; the stored transaction is opened again by its code.
    EXPECT_EQ(to->model()->rowCount(), 0);
    EXPECT_EQ(td->model()->rowCount(), 0);
    e->Param(S("pCodigoAcerto")).SetAsInteger(1);
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(td->model()->rowCount(), 1);
    // Del removes a line after the question; "Cancelar" drops the removal and goes on to a new entry, and the
    // stored transaction opened again has its line.
    td->setFocus();
    Dialogs().Responder(S("Sim"));
    QTest::keyClick(td, Qt::Key_Delete);
    EXPECT_EQ(Dialogs().Chamadas().last().texto, S("Deseja remover a conta destino?"));
    EXPECT_EQ(td->model()->rowCount(), 0);
    frm.BotaoCancelar()->click();
    EXPECT_EQ(TTransacao::GetInstance().CodigoTransacao, 0);
    e->Param(S("pCodigoAcerto")).SetAsInteger(1);
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(td->model()->rowCount(), 1);
    Foto(frm, "transacao-grades.png");
}

// The grids' columns are laid out for a 1280x1024 screen and follow the screen the editor opens on: at 1024x768 the
// lines fit the window with every text whole; a larger screen widens the descriptions, the origin's as wide as the
// destination's (the two grids stand one above the other).
TEST_F(DbFprDPTransacaoTest, TheGridsColumnsFollowTheScreen)
{
    Conta(22, "3.2", 2, 0, "Receita de serviços");
    const auto j = Nova(1);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    ASSERT_TRUE(Adicionar(*e, "AdicionarOrigem", 22, S("1234567.89")));
    ASSERT_TRUE(Adicionar(*e, "AdicionarDestino", 10, QString()));
    const auto descricao = [](QTableView *t) {
        for (int c = 0; c < t->model()->columnCount(); ++c)
            if (t->model()->headerData(c, Qt::Horizontal).toString().startsWith(S("Descrição")))
                return t->columnWidth(c);
        return -1;
    };
    const auto na = [&](int largura, int altura) {
        ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "EscalarColunas", Q_ARG(int, largura), Q_ARG(int, altura)));
        KalvoTeste::Mostrar(frm);
    };

    na(1024, 768);
    for (QTableView *t : {to, td}) {
        ASSERT_EQ(t->model()->rowCount(), 1);
        const QAbstractItemView *vista = t;
        int total = 0;
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            EXPECT_GE(t->columnWidth(c), vista->sizeHintForColumn(c))
                << t->model()->headerData(c, Qt::Horizontal).toString().toStdString();
            total += t->columnWidth(c);
        }
        EXPECT_LE(total, t->viewport()->width()) << "the lines fit the window";
    }
    EXPECT_EQ(to->model()->index(0, Coluna(to, "Valor")).data().toString(), S("1.234.567,89"));
    const int pequena = descricao(to);
    EXPECT_EQ(descricao(td), pequena);
    Foto(frm, "transacao-colunas-1024.png");

    na(1920, 1200);
    EXPECT_GT(descricao(to), pequena);
    EXPECT_EQ(descricao(td), descricao(to));
}

// A payment of a payable instalment: the origin line shows the title it settles (its code and history); the cash
// typed into the destination takes what balances it and Enter on that value saves the payment, no click needed.
// A transfer settles no title: its origin has no title columns.
TEST_F(DbFprDPTransacaoTest, TheOriginShowsItsTitleAndEnterOnTheBalancingValueSaves)
{
    PagarCab(7, 5, 1, "80", QDate(2026, 3, 1), QDate(2026, 3, 5));
    Sql("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG, "
        "DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOPAG, "
        "HISTORICOPAG) values (1, 7, 1, 1, ?, ?, 80, 80, 1, 21, 5, 'NF 123', 'Aluguel de março')",
        {QDate(2026, 3, 1), QDate(2026, 3, 5)});
    const auto j = Nova(3);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    EXPECT_EQ(Cabecalhos(to),
              (QStringList{S("Conta"), S("Descrição da Conta"), S("Valor"), S("Cotação"), S("Valor Convertido")}));

    e->Param(S("pTipoOper")).SetAsInteger(2);
    e->Param(S("pListaTitulosBaixar")).SetAsString(S("1|7|1|"));
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    EXPECT_EQ(Cabecalhos(to), (QStringList{S("Conta"), S("Descrição da Conta"), S("Título"), S("Descrição Título"),
                                           S("Valor"), S("Cotação"), S("Valor Convertido")}));
    ASSERT_EQ(to->model()->rowCount(), 1);
    EXPECT_EQ(to->model()->index(0, Coluna(to, "Título")).data().toString(), S("1"));
    EXPECT_EQ(to->model()->index(0, Coluna(to, "Descrição Título")).data().toString(), S("Aluguel de março"));
    EXPECT_EQ(to->model()->index(0, Coluna(to, "Valor")).data().toString(), S("80,00"));

    // The cash typed: its value is proposed and the cursor waits on it.
    Inserir(td, "10");
    Assentar();
    EXPECT_EQ(td->currentIndex().column(), Coluna(td, "Valor"));
    EXPECT_EQ(td->model()->index(0, Coluna(td, "Valor")).data().toString(), S("80,00"));
    EXPECT_EQ(Linhas("FPRACERTO"), 0);
    Foto(frm, "transacao-titulo.png");
    QTest::keyClick(td, Qt::Key_Return);
    Assentar();
    EXPECT_TRUE(Gravou(frm, 1));
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRCONTAPAGAR", "SALDOPAG", "CODIGOPAGAR = 1"), S("V")), Decimal());
    EXPECT_EQ(Linhas("FPRCAIXA"), 2);
    // A new payment starts.
    EXPECT_EQ(to->model()->rowCount(), 0);
    EXPECT_EQ(td->model()->rowCount(), 0);
}

// A receipt typed by keyboard whose first destination value leaves part of the origin over: Enter on it appends a
// destination line and puts the cursor on its account; the line that balances saves the receipt with Enter. A value
// left with Shift+Enter, or a line that does not balance, saves nothing; with one transaction per title no line is
// appended.
TEST_F(DbFprDPTransacaoTest, EnterOnTheDestinationValuesAppendsLinesUntilTheReceiptBalancesAndSaves)
{
    const auto j = Nova(1);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    const int valor = Coluna(td, "Valor");
    Inserir(to, "20", "100");
    Assentar();
    // Enter on the origin value entered it and put a new line under it, waiting on its account.
    EXPECT_EQ(to->model()->rowCount(), 2);

    Inserir(td, "10");
    EXPECT_EQ(td->model()->index(0, valor).data().toString(), S("100,00"));
    KalvoTeste::DigitarCelula(td, 0, valor, S("60"));
    Assentar();
    ASSERT_EQ(td->model()->rowCount(), 2);
    EXPECT_EQ(td->currentIndex().row(), 1);
    EXPECT_EQ(td->currentIndex().column(), 0);
    EXPECT_EQ(Linhas("FPRACERTO"), 0);

    KalvoTeste::DigitarCelula(td, 1, 0, S("10"), false);
    EXPECT_EQ(td->model()->index(1, valor).data().toString(), S("40,00"));
    // Shift+Enter goes back: the value is taken and nothing is saved.
    ASSERT_NO_FATAL_FAILURE(DigitarESair(td, 1, valor, S("30"), Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_EQ(td->model()->index(1, valor).data().toString(), S("30,00"));
    EXPECT_EQ(td->model()->rowCount(), 2);
    EXPECT_EQ(Linhas("FPRACERTO"), 0);
    Foto(frm, "transacao-destinos.png");

    KalvoTeste::DigitarCelula(td, 1, valor, S("40"));
    Assentar();
    EXPECT_TRUE(Gravou(frm, 1));
    EXPECT_EQ(Linhas("FPRCAIXA"), 3);
    EXPECT_EQ(ValorAcerto(1), Decimal(100));
    EXPECT_EQ(td->model()->rowCount(), 0);

    // One transaction per title: its one destination line gets no other.
    e->Param(S("pGerarUmaTransacaoPorTitulo")).SetAsInteger(1);
    ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
    Inserir(to, "20", "100");
    Inserir(td, "10", "60");
    Assentar();
    EXPECT_EQ(td->model()->rowCount(), 1);
    EXPECT_EQ(Linhas("FPRACERTO"), 1);
}

// The line that balances a payment from a bank account has its cheques given first: Enter on its value opens the
// cheques of the line; cheques that do not make up the value save nothing and leave the value to be typed again.
// From the cash the payment is saved without them.
TEST_F(DbFprDPTransacaoTest, ABankPayingHasItsChequesGivenBeforeTheSave)
{
    Conta(11, "1.2", 2, 4, "Banco");
    const struct {
        const char *conta;
        QStringList janelas;
        bool gravada;
    } casos[] = {{"11", {S("TnFprDPTransacaoCheque")}, false}, {"10", {}, true}};
    for (const auto &caso : casos) {
        TnJanelasAbertas janelas;
        const auto j = Nova(2);
        ASSERT_TRUE(j);
        auto &[e, frm, to, td] = *j;
        // The new entry waits on its first origin line's account.
        to->setFocus();
        KalvoTeste::DigitarCelula(to, 0, 0, S("21"), false);
        KalvoTeste::DigitarCelula(to, 0, Coluna(to, "Valor"), S("75"));
        // The origin line's detail opened on its Enter; the cheques are what is counted here.
        EXPECT_EQ(janelas.Classes, QStringList{S("TnFprDPTransacaoDetalhamento")}) << caso.conta;
        janelas.Classes.clear();
        Inserir(td, caso.conta);
        Assentar();
        EXPECT_TRUE(janelas.Classes.isEmpty()) << caso.conta;
        QTest::keyClick(td, Qt::Key_Return);
        Assentar();
        EXPECT_EQ(janelas.Classes, caso.janelas) << caso.conta;
        EXPECT_EQ(frm.LinhasMensagens().contains(TFprMensagens::TransacaoGravada(1)), caso.gravada)
            << caso.conta << ": " << frm.LinhasMensagens().join(S("|")).toStdString();
        EXPECT_EQ(Linhas("FPRACERTO"), caso.gravada ? 1 : 0) << caso.conta;
        if (!caso.gravada) {
            ASSERT_EQ(td->model()->rowCount(), 1) << caso.conta;
            EXPECT_EQ(td->currentIndex().column(), Coluna(td, "Valor")) << caso.conta;
            EXPECT_EQ(td->model()->index(0, Coluna(td, "Valor")).data().toString(), S("0,00")) << caso.conta;
        }
    }
}

// Enter on an origin value: a line just entered has its detail given and a new line waits on its account; a value
// typed on a line without account sends the cursor back to the account; a value changed higher up goes on to the
// next line, without the detail.
TEST_F(DbFprDPTransacaoTest, EnterOnAnOriginValueGivesTheDetailAndGoesOn)
{
    TnJanelasAbertas janelas;
    const auto j = Nova(2);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    const int conta = 0, valor = Coluna(to, "Valor");
    // The new entry waits on its first origin line's account.
    to->setFocus();
    KalvoTeste::DigitarCelula(to, 0, conta, S("21"), false);
    Assentar();
    EXPECT_TRUE(janelas.Classes.isEmpty());
    KalvoTeste::DigitarCelula(to, 0, valor, S("50"));
    Assentar();
    EXPECT_EQ(janelas.Classes, QStringList{S("TnFprDPTransacaoDetalhamento")});
    ASSERT_EQ(to->model()->rowCount(), 2);
    EXPECT_EQ(to->currentIndex().row(), 1);
    EXPECT_EQ(to->currentIndex().column(), conta);

    janelas.Classes.clear();
    KalvoTeste::DigitarCelula(to, 1, valor, S("10"));
    Assentar();
    EXPECT_TRUE(janelas.Classes.isEmpty());
    EXPECT_EQ(to->model()->rowCount(), 2);
    EXPECT_EQ(to->currentIndex().row(), 1);
    EXPECT_EQ(to->currentIndex().column(), conta);

    KalvoTeste::DigitarCelula(to, 0, valor, S("60"));
    Assentar();
    EXPECT_TRUE(janelas.Classes.isEmpty());
    EXPECT_EQ(to->model()->index(0, valor).data().toString(), S("60,00"));
    EXPECT_EQ(to->model()->rowCount(), 2);
    EXPECT_EQ(to->currentIndex().row(), 1);
    EXPECT_EQ(to->currentIndex().column(), valor);
    EXPECT_EQ(Linhas("FPRACERTO"), 0);
}

// Ctrl+Down leaves the origin for the destination's account and Ctrl+Up comes back to the origin's: the line being
// entered on the side left goes when it has no account (no empty line stays) and stays when it has one; the totals
// follow.
TEST_F(DbFprDPTransacaoTest, CtrlDownAndCtrlUpGoFromOneSideToTheOther)
{
    const auto j = Nova(1);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    TnGradeProcesso *go = frm.Grade(S("grdOrigem"));
    TnGradeProcesso *gd = frm.Grade(S("grdDestino"));
    const TTransacao &t = TTransacao::GetInstance();
    const int valorDestino = Coluna(td, "Valor");

    // Enter on the origin value put an empty line under it; Ctrl+Down drops it and goes to the destination.
    Inserir(to, "20", "100");
    Assentar();
    ASSERT_EQ(to->model()->rowCount(), 2);
    ASSERT_EQ(QApplication::focusWidget(), to);
    QTest::keyClick(to, Qt::Key_Down, Qt::ControlModifier);
    Assentar();
    EXPECT_EQ(to->model()->rowCount(), 1);
    ASSERT_EQ(t.Origem.size(), 1u);
    EXPECT_EQ(t.Origem[0]->CodigoConta, 20);
    EXPECT_EQ(go->Rodape()->text(), S("Total das Origens: 100,00"));
    // The destination had no line: one waits on its account.
    ASSERT_EQ(td->model()->rowCount(), 1);
    NaCelula(td, 0, 0);
    Foto(frm, "transacao-ctrl-baixo.png");

    // A destination value that leaves part of the origin over appends a line; Ctrl+Up drops it and goes back to the
    // origin's account.
    KalvoTeste::DigitarCelula(td, 0, 0, S("10"), false);
    KalvoTeste::DigitarCelula(td, 0, valorDestino, S("60"));
    Assentar();
    ASSERT_EQ(td->model()->rowCount(), 2);
    ASSERT_EQ(QApplication::focusWidget(), td);
    QTest::keyClick(td, Qt::Key_Up, Qt::ControlModifier);
    Assentar();
    EXPECT_EQ(td->model()->rowCount(), 1);
    ASSERT_EQ(t.Destino.size(), 1u);
    EXPECT_EQ(t.Destino[0]->CodigoConta, 10);
    EXPECT_EQ(gd->Rodape()->text(), S("Total dos Destinos: 60,00"));
    EXPECT_EQ(t.TotalDiferenca.Abs().ToString(2), S("40.00"));
    NaCelula(to, 0, 0);

    // A line with its account stays: the origin line typed without value, the destination's current line takes
    // the cursor.
    Inserir(to, "21", nullptr, 1);
    Assentar();
    ASSERT_EQ(QApplication::focusWidget(), to);
    QTest::keyClick(to, Qt::Key_Down, Qt::ControlModifier);
    Assentar();
    ASSERT_EQ(to->model()->rowCount(), 2);
    EXPECT_EQ(t.Origem[1]->CodigoConta, 21);
    NaCelula(td, 0, 0);
    EXPECT_EQ(Linhas("FPRACERTO"), 0);
}

// A transaction another module's integration wrote (rental 5, sale 6, incorporation 8) opens with its origin closed:
// no line is added, changed or removed there, its titles are not offered and it is not deleted here; one of this
// editor's own is open to all of it.
TEST_F(DbFprDPTransacaoTest, AnIntegrationsTransactionKeepsItsOrigin)
{
    ASSERT_NO_FATAL_FAILURE(GravarRecebimento("20=150,00", "10=150,00"));
    const QString fechada = S("A origem desta transação não pode ser alterada.");
    for (const int tipo : {1, 5, 6, 8}) {
        SCOPED_TRACE(tipo);
        Sql("update FPRACERTO set TIPOACERTO = ? where CODIGOACERTO = 1", {tipo});
        const auto j = Gravada(1);
        ASSERT_TRUE(j);
        auto &[e, frm, to, td] = *j;
        const bool aberta = tipo == 1;
        EXPECT_EQ(frm.BotaoProcesso(S("btnTitulos"))->isEnabled(), aberta);
        EXPECT_EQ(frm.BotaoProcesso(S("btnExcluirTransacao"))->isEnabled(), aberta);
        const int valor = Coluna(to, "Valor");
        const qsizetype antes = Dialogs().Textos().size();
        const auto mostrou = [&](const QString &texto) { return Dialogs().Textos().mid(antes).contains(texto); };
        KalvoTeste::DigitarCelula(to, 0, valor, S("120"));
        Assentar();
        EXPECT_EQ(to->model()->index(0, valor).data().toString(), aberta ? S("120,00") : S("150,00"));
        EXPECT_EQ(mostrou(fechada), !aberta) << Dialogs().Textos().join(S("|")).toStdString();
        // Open, Enter on the value went on to a new line.
        const int linhas = to->model()->rowCount();
        EXPECT_EQ(linhas, aberta ? 2 : 1);
        to->setFocus();
        if (!aberta)
            Dialogs().Responder(S("OK"));
        QTest::keyClick(to, Qt::Key_Insert);
        Assentar();
        EXPECT_EQ(to->model()->rowCount(), linhas + (aberta ? 1 : 0));
        if (aberta)
            Dialogs().Responder(S("Sim"));
        QTest::keyClick(to, Qt::Key_Delete);
        Assentar();
        EXPECT_EQ(to->model()->rowCount(), linhas);
        EXPECT_EQ(mostrou(S("Deseja remover a conta origem?")), aberta);
        // Nothing the closed origin refused is left to save.
        EXPECT_EQ(TTransacao::GetInstance().TemAlteracao, aberta);
        TTransacao::GetInstance().TemAlteracao = false;
    }
}

// An account is typed into a line by its code, classification, the start of its description or the CPF/CNPJ of its
// person, and the cursor goes on to the line's value; a text that names no account is refused at the cell.
TEST_F(DbFprDPTransacaoTest, AnAccountIsTypedByItsClassificationNameOrRegistration)
{
    Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA, INSCFEDERAL) values (5, 'Cliente', 0, "
        "'11222333000181')");
    Sql("update FPRCONTA set CODIGOPESSOACONTA = 5 where CODIGOCONTA = 21");
    const auto j = Nova(1);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    const TTransacao &t = TTransacao::GetInstance();
    to->setFocus();
    QTest::keyClick(to, Qt::Key_Insert);
    const struct {
        const char *texto;
        int conta;
    } casos[] = {{"3.1", 20}, {"11.222.333/0001-81", 21}, {"receita", 20}, {"11222333000181", 21}, {"20", 20}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        KalvoTeste::DigitarCelula(to, 0, 0, S(c.texto));
        Assentar();
        ASSERT_EQ(t.Origem.size(), 1u);
        EXPECT_EQ(t.Origem[0]->CodigoConta, c.conta);
        EXPECT_EQ(to->currentIndex().row(), 0);
        EXPECT_EQ(to->currentIndex().column(), Coluna(to, "Valor"));
    }
    KalvoTeste::DigitarCelula(to, 0, 0, S("Aluguel"));
    EXPECT_EQ(Dialogs().Chamadas().last().texto, TFprMensagens::ContaNaoLocalizada());
    EXPECT_EQ(t.Origem[0]->CodigoConta, 20);

    KalvoTeste::DigitarCelula(to, 0, Coluna(to, "Valor"), S("100"));
    Assentar();
    Inserir(td, "caixa");
    Assentar();
    ASSERT_EQ(t.Destino.size(), 1u);
    EXPECT_EQ(t.Destino[0]->CodigoConta, 10);
    EXPECT_EQ(td->model()->index(0, Coluna(td, "Valor")).data().toString(), S("100,00"));
    EXPECT_EQ(td->currentIndex().column(), Coluna(td, "Valor"));
}

// Enter on a value the clerk passes over goes on as a typed one does: to the next line's value, and from the
// origin's last line to a new line waiting on its account; a destination value typed higher up goes on to the next
// line too. Shift+Enter on a value, typed or not, goes back to the line's account.
TEST_F(DbFprDPTransacaoTest, EnterOnAValueGoesOnAndShiftEnterGoesBackToTheAccount)
{
    ASSERT_NO_FATAL_FAILURE(GravarRecebimento("20=100;21=50", "10=100;10=50"));
    const auto j = Gravada(1);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    const int valorOrigem = Coluna(to, "Valor"), valorDestino = Coluna(td, "Valor");
    to->setFocus();
    to->setCurrentIndex(to->model()->index(0, valorOrigem));
    QTest::keyClick(to, Qt::Key_Return);
    Assentar();
    NaCelula(to, 1, valorOrigem);
    QTest::keyClick(to, Qt::Key_Tab); // Tab acts as Enter
    Assentar();
    ASSERT_EQ(to->model()->rowCount(), 3);
    NaCelula(to, 2, 0);

    td->setFocus();
    td->setCurrentIndex(td->model()->index(0, valorDestino));
    QTest::keyClick(td, Qt::Key_Return);
    Assentar();
    NaCelula(td, 1, valorDestino);
    KalvoTeste::DigitarCelula(td, 0, valorDestino, S("90"));
    Assentar();
    EXPECT_EQ(td->model()->index(0, valorDestino).data().toString(), S("90,00"));
    NaCelula(td, 1, valorDestino);
    EXPECT_EQ(Linhas("FPRCAIXA"), 4) << "nothing saved again";

    QTest::keyClick(td, Qt::Key_Return, Qt::ShiftModifier);
    Assentar();
    NaCelula(td, 1, 0);
    ASSERT_NO_FATAL_FAILURE(DigitarESair(to, 0, valorOrigem, S("120"), Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_EQ(to->model()->index(0, valorOrigem).data().toString(), S("120,00"));
    NaCelula(to, 0, 0);
}

// A cheque account typed into a destination, or into a transfer's origin, asks for its cheques at once instead of
// being proposed a value; a cash destination is proposed what balances the transaction and a payment's origin on a
// cheque account asks nothing.
TEST_F(DbFprDPTransacaoTest, AChequeAccountTypedAsksForItsCheques)
{
    Conta(12, "1.2", 2, 2, "Cheques a receber");
    Sql("insert into FPRCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, NUMEROCHEQUE, DATAEMISSAO, VALOR, TIPOCHEQUE, "
        "STATUSCHEQUE) values (1, 40, 341, '555', ?, 80, 2, 1)",
        {QDate(2026, 3, 1)});
    TnJanelasAbertas janelas;
    const QStringList cheques{S("TnFprDPTransacaoCheque")};
    const struct {
        int tipo;
        bool origem;
        const char *conta;
        QStringList janelas;
        const char *valor; // the destination's value after its account
    } casos[] = {{1, false, "12", cheques, "0,00"},
                 {1, false, "10", {}, "100,00"},
                 {3, true, "12", cheques, nullptr},
                 {2, true, "12", {}, nullptr}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::to_string(caso.tipo) + (caso.origem ? " origem " : " destino ") + caso.conta);
        const auto j = Nova(caso.tipo);
        ASSERT_TRUE(j);
        auto &[e, frm, to, td] = *j;
        QTableView *t = caso.origem ? to : td;
        if (!caso.origem) {
            Inserir(to, "20", "100");
            Assentar();
        }
        janelas.Classes.clear();
        Inserir(t, caso.conta);
        Assentar();
        EXPECT_EQ(janelas.Classes, caso.janelas);
        if (caso.valor) {
            EXPECT_EQ(td->model()->index(0, Coluna(td, "Valor")).data().toString(), S(caso.valor));
        }
        EXPECT_EQ(t->currentIndex().column(), Coluna(t, "Valor"));
        TTransacao::GetInstance().TemAlteracao = false;
    }
}

// Down leaving an open value cell goes on as Enter does: on the origin the next line waits on its account; on the
// destination a line higher up goes to the next value, the last one appends a line while the receipt does not
// balance and saves it when it does.
TEST_F(DbFprDPTransacaoTest, DownLeavingAnOpenValueGoesOnAsEnterDoes)
{
    const auto j = Nova(1);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    const int valorOrigem = Coluna(to, "Valor"), valorDestino = Coluna(td, "Valor");
    Inserir(to, "20");
    ASSERT_NO_FATAL_FAILURE(DigitarESair(to, 0, valorOrigem, S("100"), Qt::Key_Down));
    EXPECT_EQ(to->model()->index(0, valorOrigem).data().toString(), S("100,00"));
    ASSERT_EQ(to->model()->rowCount(), 2);
    NaCelula(to, 1, 0);

    Inserir(td, "10");
    ASSERT_NO_FATAL_FAILURE(DigitarESair(td, 0, valorDestino, S("60"), Qt::Key_Down));
    ASSERT_EQ(td->model()->rowCount(), 2);
    NaCelula(td, 1, 0);
    KalvoTeste::DigitarCelula(td, 1, 0, S("10"), false);
    Assentar();
    EXPECT_EQ(td->model()->index(1, valorDestino).data().toString(), S("40,00"));
    // A line higher up: its value is taken and the cursor goes down to the next one; nothing is saved.
    ASSERT_NO_FATAL_FAILURE(DigitarESair(td, 0, valorDestino, S("65"), Qt::Key_Down));
    EXPECT_EQ(td->model()->index(0, valorDestino).data().toString(), S("65,00"));
    NaCelula(td, 1, valorDestino);
    EXPECT_EQ(Linhas("FPRACERTO"), 0);

    ASSERT_NO_FATAL_FAILURE(DigitarESair(td, 1, valorDestino, S("35"), Qt::Key_Down));
    EXPECT_TRUE(Gravou(frm, 1));
    EXPECT_EQ(Linhas("FPRCAIXA"), 3);
    EXPECT_EQ(ValorAcerto(1), Decimal(100));
}

// Ctrl+Down and Ctrl+Up typed into an open cell hand the cell over and then go to the other side as they do with
// the cell closed: an account typed on the line being entered keeps the line, a value typed is taken without the
// move on (no line appended, nothing saved); an account refused keeps the cursor on its side.
TEST_F(DbFprDPTransacaoTest, CtrlDownAndCtrlUpTypedIntoAnOpenCellHandItOverFirst)
{
    const auto j = Nova(1);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    const TTransacao &t = TTransacao::GetInstance();
    const int valorOrigem = Coluna(to, "Valor"), valorDestino = Coluna(td, "Valor");
    // The account of the line being entered, still open: the line stays with it.
    to->setFocus();
    QTest::keyClick(to, Qt::Key_Insert);
    ASSERT_NO_FATAL_FAILURE(DigitarESair(to, 0, 0, S("20"), Qt::Key_Down, Qt::ControlModifier));
    ASSERT_EQ(t.Origem.size(), 1u);
    EXPECT_EQ(t.Origem[0]->CodigoConta, 20);
    ASSERT_EQ(td->model()->rowCount(), 1);
    NaCelula(td, 0, 0);

    // An unknown account is refused on its side: the cursor stays there and the origin is not entered.
    const qsizetype antes = Dialogs().Chamadas().size();
    ASSERT_NO_FATAL_FAILURE(DigitarESair(td, 0, 0, S("999"), Qt::Key_Up, Qt::ControlModifier));
    EXPECT_GT(Dialogs().Chamadas().size(), antes);
    EXPECT_EQ(QApplication::focusWidget(), td);
    EXPECT_EQ(t.Destino.size(), 1u);

    // A value typed goes with Ctrl+Up: taken, with nothing appended or saved.
    KalvoTeste::DigitarCelula(td, 0, 0, S("10"), false);
    Assentar();
    ASSERT_NO_FATAL_FAILURE(DigitarESair(td, 0, valorDestino, S("60"), Qt::Key_Up, Qt::ControlModifier));
    EXPECT_EQ(td->model()->rowCount(), 1);
    EXPECT_EQ(td->model()->index(0, valorDestino).data().toString(), S("60,00"));
    NaCelula(to, 0, 0);

    ASSERT_NO_FATAL_FAILURE(DigitarESair(to, 0, valorOrigem, S("100"), Qt::Key_Down, Qt::ControlModifier));
    EXPECT_EQ(to->model()->rowCount(), 1) << "no line appended";
    EXPECT_EQ(frm.Grade(S("grdOrigem"))->Rodape()->text(), S("Total das Origens: 100,00"));
    NaCelula(td, 0, 0);
    EXPECT_EQ(Linhas("FPRACERTO"), 0);
}

// "Saldo", in its own panel under the destinations' group, is red while the sides differ, green once they balance
// and black while nothing has been given on either side (its difference is 0 then too); the totals above it keep
// the window's own colour whatever the balance.
TEST_F(DbFprDPTransacaoTest, TheBalanceIsRedGreenOrBlackByTheTotals)
{
    ASSERT_NO_FATAL_FAILURE(GravarRecebimento("20=150,00", "10=150,00"));
    auto e = EditorTransacao();
    ASSERT_TRUE(e);
    // The editor's own window, as the menu and the work area open it.
    const std::unique_ptr<TnFrmPowerParam> janela(nCriarJanelaProcesso(*e));
    ASSERT_TRUE(janela);
    TnFrmPowerParam &frm = *janela;
    ASSERT_NO_FATAL_FAILURE(AbrirNovaTransacao(*e, frm, 1));
    TnGradeProcesso *destinos = frm.Grade(S("grdDestino"));
    QLabel *total = destinos->Rodape();
    auto *saldo = frm.findChild<QLabel *>(S("pnlSaldo"));
    ASSERT_NE(total, nullptr);
    ASSERT_NE(saldo, nullptr);
    const auto cor = [](const QLabel *l) { return l->palette().color(QPalette::WindowText); };
    const QColor normal = frm.palette().color(QPalette::WindowText);
    const auto conferir = [&](const char *textoTotal, const char *textoSaldo, const QColor &corSaldo) {
        SCOPED_TRACE(textoSaldo);
        EXPECT_EQ(total->text(), S(textoTotal));
        EXPECT_EQ(saldo->text(), S(textoSaldo));
        EXPECT_EQ(cor(saldo), corSaldo);
        EXPECT_EQ(cor(total), normal);
        EXPECT_EQ(cor(frm.Grade(S("grdOrigem"))->Rodape()), normal);
    };
    conferir("Total dos Destinos: 0,00", "Saldo: 0,00", QColor(Qt::black));
    // Below the whole group (its grid, total and keys), right-aligned.
    EXPECT_TRUE(saldo->isVisible());
    EXPECT_GE(saldo->mapTo(&frm, QPoint(0, 0)).y(), destinos->mapTo(&frm, QPoint(0, destinos->height())).y());
    EXPECT_TRUE(saldo->alignment() & Qt::AlignRight);

    ASSERT_NO_FATAL_FAILURE(AbrirGravada(*e, frm, 1));
    conferir("Total dos Destinos: 150,00", "Saldo: 0,00", QColor(0, 128, 0));

    QTableView *to = frm.Grade(S("grdOrigem"))->Tabela();
    KalvoTeste::DigitarCelula(to, 0, Coluna(to, "Valor"), S("120"));
    Assentar();
    conferir("Total dos Destinos: 150,00", "Saldo: 30,00", QColor(Qt::red));
    Foto(frm, "transacao-saldo-vermelho.png");
    TTransacao::GetInstance().TemAlteracao = false;
}

// A stored transaction shows in the status strip who altered it last and when; a new entry, and a stored one never
// altered, show nothing there. The strip fits the 1024x768 window.
TEST_F(DbFprDPTransacaoTest, AStoredTransactionShowsItsLastAlteration)
{
    ASSERT_NO_FATAL_FAILURE(GravarRecebimento("20=150,00", "10=150,00"));
    ASSERT_NO_FATAL_FAILURE(GravarRecebimento("20=80,00", "10=80,00"));
    Sql("insert into USUARIO (CODIGOUSUARIO, NOME, LOGIN, ATIVO, ADMINISTRADOR) values (77, 'Maria Souza', 'maria', "
        "1, 0)");
    Sql("update FPRACERTO set CODIGOUSUARIO = 77, DATAHORAALTERACAO = ? where CODIGOACERTO = 1",
        {QDateTime(QDate(2026, 3, 11), QTime(14, 5, 6))});
    Sql("update FPRACERTO set DATAHORAALTERACAO = null where CODIGOACERTO = 2");
    auto e = EditorTransacao();
    ASSERT_TRUE(e);
    const std::unique_ptr<TnFrmPowerParam> janela(nCriarJanelaProcesso(*e));
    ASSERT_TRUE(janela);
    TnFrmPowerParam &frm = *janela;
    ASSERT_NO_FATAL_FAILURE(AbrirNovaTransacao(*e, frm, 1));
    auto *painel = frm.findChild<QLabel *>(S("pnlUltimaAlteracao"));
    ASSERT_NE(painel, nullptr);
    Assentar();
    EXPECT_EQ(painel->text(), QString());

    ASSERT_NO_FATAL_FAILURE(AbrirGravada(*e, frm, 1));
    Assentar();
    EXPECT_EQ(painel->text(), S("Última Alteração de Maria Souza em 11/03/2026 14:05:06"));
    EXPECT_EQ(painel->width(), 380);
    EXPECT_TRUE(painel->isVisible());
    EXPECT_LE(painel->mapTo(&frm, QPoint(0, painel->height())).y(), frm.height());
    auto *cabecalho = frm.findChild<QLabel *>(S("pnlTransacao"));
    ASSERT_NE(cabecalho, nullptr);
    EXPECT_TRUE(cabecalho->text().contains(S("Operação: Recebimento"))) << cabecalho->text().toStdString();
    Foto(frm, "transacao-ultima-alteracao.png");

    ASSERT_NO_FATAL_FAILURE(AbrirGravada(*e, frm, 2));
    Assentar();
    EXPECT_EQ(painel->text(), QString());
}

// "Integração Contábil" is offered for a stored transaction of an office whose financial configuration accounts
// (accrual 1 or cash 2); with accounting off, or not configured, there are no entries to show. A new entry never.
TEST_F(DbFprDPTransacaoTest, TheAccountingIntegrationFollowsTheOfficesSetting)
{
    ASSERT_NO_FATAL_FAILURE(GravarRecebimento("20=150,00", "10=150,00"));
    const struct {
        const char *contabiliza;
        bool oferecida;
    } casos[] = {{"null", false}, {"0", false}, {"1", true}, {"2", true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.contabiliza);
        Sql((std::string("update FPRCFGFINANCEIRO set CONTABILIZA = ") + caso.contabiliza).c_str());
        // As the configuration's window tells the editor's lists after its save.
        nFprNotificarListaCds<TnSujeitoCfgFinanceiro>([](TnSujeitoCfgFinanceiro &s) { s.CodigoEscrit = 1; });
        const auto j = Nova(1);
        ASSERT_TRUE(j);
        auto &[e, frm, to, td] = *j;
        EXPECT_FALSE(frm.BotaoProcesso(S("btnIntegracaoContabil"))->isEnabled());
        ASSERT_NO_FATAL_FAILURE(AbrirGravada(*e, frm, 1));
        EXPECT_EQ(frm.BotaoProcesso(S("btnIntegracaoContabil"))->isEnabled(), caso.oferecida);
    }
}

// Every button of the editor's bar gives its caption and its key as its hint, as the window shows it.
TEST_F(DbFprDPTransacaoTest, EveryButtonsHintNamesItsKey)
{
    const auto j = Janela();
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    KalvoTeste::Mostrar(frm);
    ASSERT_FALSE(e->BotoesDeclarados().empty());
    for (const TnpqBotaoDef &b : e->BotoesDeclarados()) {
        SCOPED_TRACE(b.Nome.toStdString());
        ASSERT_FALSE(b.Atalho.isEmpty());
        EXPECT_EQ(b.Hint, b.Caption + S(" (") + b.Atalho + S(")"));
    }
    EXPECT_EQ(frm.BotaoProcesso(S("btnCheques"))->toolTip(), S("Cheques (Ctrl+Shift+Q)"));
    EXPECT_EQ(frm.BotaoProcesso(S("btnRateioCentroCusto"))->toolTip(),
              S("Rateio Centros de Custo Financeiro (Ctrl+Shift+U)"));
}

// "Cancelar" drops what was typed and starts a new entry of the same office, operation, date and person: a stored
// transaction is left as it is stored (not reopened), a new one loses its lines, and what is typed next is saved as
// a transaction of its own.
TEST_F(DbFprDPTransacaoTest, CancelStartsANewEntryOfTheSameOfficeOperationAndDate)
{
    ASSERT_NO_FATAL_FAILURE(GravarRecebimento("20=100", "10=100"));
    Pessoa(5, "Cliente");
    for (const bool gravada : {true, false}) {
        SCOPED_TRACE(gravada ? "stored" : "new");
        const auto j = Janela();
        ASSERT_TRUE(j);
        auto &[e, frm, to, td] = *j;
        e->Param(S("pCodigoPessoaFin")).SetAsInteger(5);
        if (gravada) {
            ASSERT_NO_FATAL_FAILURE(AbrirGravada(*e, frm, 1));
            KalvoTeste::DigitarCelula(to, 0, Coluna(to, "Valor"), S("120"));
            Assentar();
        } else {
            ASSERT_NO_FATAL_FAILURE(AbrirNovaTransacao(*e, frm, 1));
            ASSERT_TRUE(Adicionar(*e, "AdicionarOrigem", 20, S("70")));
        }
        ASSERT_TRUE(TTransacao::GetInstance().TemAlteracao);
        frm.BotaoCancelar()->click();
        Assentar();
        if (gravada)
            Foto(frm, "transacao-cancelada.png");

        const TTransacao &t = TTransacao::GetInstance();
        EXPECT_EQ(t.CodigoTransacao, 0);
        EXPECT_EQ(t.CodigoEscrit, 1);
        EXPECT_EQ(t.FinalidadeAcerto, 1);
        EXPECT_EQ(t.DataTransacao, QDate(2026, 3, 10));
        EXPECT_EQ(t.CodigoPessoaFin, 5);
        EXPECT_FALSE(t.TemAlteracao);
        EXPECT_EQ(t.TotalOrigem, Decimal());
        EXPECT_EQ(t.TotalDestino, Decimal());
        for (QTableView *grade : {to, td})
            for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
                EXPECT_FALSE(grade->model()->index(linha, 0).data().isValid()) << "a line with its account";
        EXPECT_TRUE(e->Param(S("pCodigoAcerto")).IsEmpty());
        EXPECT_EQ(e->Param(S("pTipoOper")).GetAsIntegerDef(0), 1);
        EXPECT_FALSE(frm.BotaoProcesso(S("btnExcluirTransacao"))->isEnabled());
        EXPECT_FALSE(frm.BotaoProcesso(S("btnDocumentos"))->isEnabled());
        EXPECT_EQ(Linhas("FPRACERTO"), gravada ? 1 : 2);
        EXPECT_EQ(ValorAcerto(1), Decimal(100));

        // The next entry is a transaction of its own.
        ASSERT_TRUE(Adicionar(*e, "AdicionarOrigem", 20, S("30")));
        ASSERT_TRUE(Adicionar(*e, "AdicionarDestino", 10, S("30")));
        frm.BotaoGravar()->click();
        const int novo = gravada ? 2 : 3;
        EXPECT_TRUE(Gravou(frm, novo));
        EXPECT_EQ(ValorAcerto(novo), Decimal(30));
        EXPECT_EQ(ValorAcerto(1), Decimal(100));
        EXPECT_EQ(Linhas("FPRCAIXA"), gravada ? 4 : 6);
    }
}

// Enter on the last destination value of a stored transaction that balances appends a line with the cursor on its
// account, saving nothing; a line entered there that balances the transaction again saves it.
TEST_F(DbFprDPTransacaoTest, EnterOnTheLastDestinationOfABalancedStoredTransactionAppendsALine)
{
    ASSERT_NO_FATAL_FAILURE(GravarRecebimento("20=100", "10=60;10=40"));
    const auto j = Gravada(1);
    ASSERT_TRUE(j);
    auto &[e, frm, to, td] = *j;
    const int valor = Coluna(td, "Valor");
    td->setFocus();
    td->setCurrentIndex(td->model()->index(1, valor));
    QTest::keyClick(td, Qt::Key_Return);
    Assentar();
    ASSERT_EQ(td->model()->rowCount(), 3);
    EXPECT_EQ(td->currentIndex().row(), 2);
    EXPECT_EQ(td->currentIndex().column(), 0);
    EXPECT_FALSE(Gravou(frm, 1));
    EXPECT_EQ(Linhas("FPRCAIXA"), 3);

    // The second line made 30 goes on to the new one, which is proposed what is left and saves the transaction.
    KalvoTeste::DigitarCelula(td, 1, valor, S("30"));
    Assentar();
    EXPECT_EQ(td->currentIndex().row(), 2);
    EXPECT_EQ(Linhas("FPRCAIXA"), 3);
    KalvoTeste::DigitarCelula(td, 2, 0, S("10"), false);
    EXPECT_EQ(td->model()->index(2, valor).data().toString(), S("10,00"));
    KalvoTeste::DigitarCelula(td, 2, valor, S("10"));
    Assentar();
    EXPECT_TRUE(Gravou(frm, 1));
    EXPECT_EQ(Linhas("FPRACERTO"), 1);
    EXPECT_EQ(Linhas("FPRCAIXA"), 4);
    EXPECT_EQ(ValorAcerto(1), Decimal(100));
}

} // namespace

namespace
{

// The largest amount a money column keeps exactly is stored as it is; what would pass it (a line, or a day's balance
// that two such receipts would make 19.999.999.999.999,98, stored rounded by SQLite) is refused in words and nothing
// of that save is written.
TEST_F(DbFprDPTransacaoTest, AmountsPastWhatIsKeptExactlyAreRefused)
{
    const auto receber = [](const char *valor, QString &msgs) {
        return Rodar({S("pCodigoEscrit=1"), S("pTipoOper=1"), S("pDataOper=2026-03-10"),
                      S("pContasOrigem=20=") + S(valor), S("pContasDestino=10=") + S(valor)},
                     &msgs);
    };
    const auto saldo = [] {
        return Valor("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 10 and DATACAIXA = ?", {QDate(2026, 3, 10)})
            .toString();
    };
    QString msgs;
    ASSERT_EQ(receber("9999999999999,99", msgs).Status, TnStatusExecucao::Concluido) << msgs.toStdString();
    EXPECT_EQ(saldo(), S("9999999999999.99"));
    EXPECT_EQ(ValorAcerto(1), Decimal::Parse(u"9999999999999.99"));

    struct Caso {
        const char *valor, *mensagem;
    } casos[] = {
        {"9999999999999,99", "O saldo da conta 20 em 10/03/2026 passaria de 9.999.999.999.999,99"},
        {"10000000000000,00", "O valor da linha 1 passa de 9.999.999.999.999,99"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        msgs.clear();
        const TnResultadoExecucao r = receber(c.valor, msgs);
        EXPECT_NE(r.Status, TnStatusExecucao::Concluido);
        const QString todas = msgs + r.Mensagem;
        EXPECT_TRUE(todas.contains(S(c.mensagem))) << todas.toStdString();
        EXPECT_EQ(Linhas("FPRACERTO"), 1);
        EXPECT_EQ(Linhas("FPRCAIXA"), 2);
        EXPECT_EQ(saldo(), S("9999999999999.99"));
    }
}

} // namespace
