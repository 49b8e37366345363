// What a transaction settled in the rental, sales and incorporation modules, listed from the transaction editor's
// "Títulos Integração" by the transaction's kind, in its own window at 1000 x 700.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{

// Checks the three settlement lists against rows written straight into the database. One test goes
// the whole way through the transaction editor: it opens a stored transaction, presses the
// shortcut and reads the list that a hooked modal call receives. The other sets TTransacao itself
// and opens the lists directly, to cover each kind of sale link and the empty case. Both turn the
// grid into text with Ler, so they compare what the user sees: title, visible headers and
// formatted cells.
class DbFprTransacaoTituloSuiteTest : public KalvoFinanceiroTest
{
  protected:
    // Adds the accounts and the three people whose names the lists must show.
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be tested before going on to use the database.
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo, kCaixa, kReceita, kDespesa},
                  .Pessoas = {{5, "Cliente Cinco"}, {6, "Proprietário Seis"}, {7, "Fornecedor Sete"}},
                  .Isolar = true});
    }
    // Parses the amount from text, so the stored value is exact and never passes through a
    // floating-point number.
    static QVariant Dec(const char *v) { return QVariant::fromValue(Decimal::Parse(S(v))); }
    // A stored transaction of `tipo` (5 rental, 6 sale, 8 incorporation) with its two cash lines 2N-1 and 2N.
    static void Transacao(int acerto, int tipo, int finalidade, const char *valor)
    {
        // The amount here belongs to the transaction header; the lists take theirs from the
        // settlement tables.
        Sql("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, "
            "VALORACERTO, ORIGEMDADO) values (1, ?, ?, ?, ?, ?, 1)",
            {acerto, QDate(2026, 3, 10), tipo, finalidade, Dec(valor)});
        // Purpose 1 is a receipt: it uses account 20 and the signs -1 and 1 on the two lines.
        // Other purposes use account 21 with the signs reversed.
        const bool recebe = finalidade == 1;
        Sql("insert into FPRACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, "
            "ORIGEMCAIXA) values (1, ?, ?, ?, ?, ?, 1), (1, ?, ?, 10, ?, ?, 2)",
            {acerto, 2 * acerto - 1, recebe ? 20 : 21, recebe ? -1 : 1, Dec(valor), acerto, 2 * acerto, recebe ? 1 : -1,
             Dec(valor)});
    }
    // The rows of the list `classe` for the transaction `acerto` as the grid shows them, its title and the
    // headers of its visible columns.
    struct Lista {
        QString Titulo;
        // Visible columns only, which is how a test notices a column wrongly shown or hidden.
        QStringList Cabecalhos;
        // One string per row, its cells joined with semicolons.
        QStringList Linhas;
    };
    // Reads the window's only grid of interest through its model. If the grid is missing, the
    // failure is recorded and an empty Lista comes back, so the caller's comparisons fail instead
    // of crashing.
    static Lista Ler(TnFrmPowerParam &lista, const QString &foto = QString())
    {
        Lista out;
        TnGradeProcesso *g = lista.Grade(S("grdTitulos"));
        EXPECT_NE(g, nullptr);
        if (!g)
            return out;
        out.Titulo = lista.windowTitle();
        QAbstractItemModel *m = g->Tabela()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!g->Tabela()->isColumnHidden(c))
                out.Cabecalhos << m->headerData(c, Qt::Horizontal).toString();
        // Cells are read as display text, so number and date formats are part of the check: 199.99
        // must appear as 199,99. The column filter is the same as for the headers, which keeps
        // both aligned.
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!g->Tabela()->isColumnHidden(c))
                    celulas << m->index(r, c).data().toString();
            out.Linhas << celulas.join(S(";"));
        }
        // A picture is saved only when a name is passed and KALVO_FOTOS gives a folder; an
        // ordinary run writes nothing.
        if (!foto.isEmpty() && !qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            lista.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/%1.png").arg(foto));
        return out;
    }
    // Opens a list without the editor, for a transaction of office 1.
    static Lista Abrir(const char *classe, int acerto)
    {
        // The list takes its transaction from this shared object when it loads, so it must be
        // filled before the module is created and shown.
        TTransacao &t = TTransacao::GetInstance();
        t.CodigoEscrit = 1;
        t.CodigoTransacao = acerto;
        auto dp = CriarDMNovoAs<TnDMPowerParam>(S(classe));
        EXPECT_NE(dp, nullptr) << classe;
        if (!dp)
            return {};
        TnFrmPowerParam frm(*dp);
        KalvoTeste::Mostrar(frm);
        return Ler(frm);
    }
    // Rental data for transaction 1, with a title settled twice by it and another settled partly
    // by a different transaction.
    static void Rental()
    {
        Sql("insert into TITULOS (CODIGOESCRIT, CODIGOTITULO, CODIGOPESSOAFIN, OPERACAO, SITUACAO, DTVENCTO, VLR) "
            "values (1, 40, 5, 1, 3, '2026-03-05', 300.00), (1, 41, 5, 1, 2, '2026-03-06', 100.00)");
        // Title 40 paid in two settlements of this transaction; the amount paid is the stored one, not a sum.
        Sql("insert into TITULOSBAIXA (CODIGOESCRIT, CODIGOTITULO, CODIGOTITULOBAIXA, DTPAGAMENTO, VLRNOMINAL, "
            "VLRBONIFICADO, VLRDESCONTO, VLRMULTA, VLRJUROS, VLRTARIFAS, VLRPAGO) values "
            "(1, 40, 1, '2026-03-10', 200.00, 10.00, 5.00, 4.00, 3.00, 2.00, 199.99), "
            "(1, 40, 2, '2026-03-10', 100.00, 0, 0, 0, 0, 0, 100.00), "
            "(1, 41, 1, '2026-03-10', 50.00, 0, 0, 0, 0, 0, 50.00), "
            "(1, 41, 2, '2026-03-11', 50.00, 0, 0, 0, 0, 0, 50.00)");
        // Title 41's second settlement is linked to transaction 9. It must not appear in the list
        // of transaction 1, which shows title 41 with settlement 1 alone.
        Sql("insert into FPRACERTOCXTT (CODIGOESCRIT, CODIGOTITULO, CODIGOTITULOBAIXA, CODIGOACERTO, CODIGOCAIXA, "
            "CODIGOCONTA) values (1, 40, 1, 1, 1, 20), (1, 40, 2, 1, 1, 20), (1, 41, 1, 1, 1, 20), "
            "(1, 41, 2, 9, 17, 20)");
    }
};

// The editor's "Títulos Integração" (Ctrl+Shift+L) opens the list of the transaction's kind: a rental title
// settled twice by the transaction is one row with its first settlement's stored values; a sale instalment's
// total adds interest, fine and the contractual addition and takes the discount off; an incorporation
// instalment's total the same without the addition.
TEST_F(DbFprTransacaoTituloSuiteTest, TheEditorListsWhatTheTransactionSettledByItsKind)
{
    Transacao(1, 5, 1, "399.99");
    Rental();
    Transacao(2, 6, 1, "107.00");
    Sql("insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 3, 5)");
    Sql("insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO) values (1, 3, 1, 3)");
    // The instalment has two settlements but only the second is linked to the transaction below,
    // so the 40.00 of the first must stay out. The second gives 100.00 + 2.00 + 3.00 + 3.00 - 1.00
    // = 107.00.
    Sql("insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, "
        "VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO, VALORACRESCIMOCONTRATUAL) values "
        "(1, 3, 1, 1, '2026-02-10', 40.00, 0, 0, 0, 0), (1, 3, 1, 2, '2026-03-10', 100.00, 2.00, 3.00, 1.00, 3.00)");
    Sql("insert into FPRACERTOCXVCRPARC (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, CODIGOACERTO, "
        "CODIGOCAIXA, CODIGOCONTA) values (1, 3, 1, 2, 2, 3, 20)");
    Transacao(3, 8, 2, "95.00");
    Sql("insert into NOTAENTRADA (CODIGOESCRIT, CODIGONOTAENT, CODIGOPESSOAFIN) values (1, 12, 7)");
    Sql("insert into NOTAENTRADAPARCELA (CODIGOESCRIT, CODIGONOTAENT, CODIGONOTAENTPARCELA, SITUACAOPGTOPARC) "
        "values (1, 12, 2, 2)");
    // Four different amounts, so that a swapped column shows up; the total expected is 90.00 +
    // 4.00 + 6.00 - 5.00 = 95.00.
    Sql("insert into NOTAENTRADAPARCELABAIXA (CODIGOESCRIT, CODIGONOTAENT, CODIGONOTAENTPARCELA, "
        "CODIGONOTAENTPARCELABAIXA, DATABAIXA, VALORBAIXA, VALORJUROS, VALORMULTA, VALORDESCONTO) values "
        "(1, 12, 2, 1, '2026-03-10', 90.00, 4.00, 6.00, 5.00)");
    Sql("insert into FPRACERTOCXNE (CODIGOESCRIT, CODIGONOTAENT, CODIGONOTAENTPARCELA, CODIGONOTAENTPARCELABAIXA, "
        "CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA) values (1, 12, 2, 1, 3, 5, 21)");

    // One transaction per kind: its code and purpose for the editor, then the class that must open
    // and what it must show.
    struct Caso {
        int acerto, finalidade;
        const char *classe, *titulo, *cabecalhos;
        QStringList linhas;
    } casos[] = {
        {1,
         1,
         "TnFprDPTransacaoTituloLocacao",
         "Transação - TItulos Locação",
         "Título;Nome;Pagamento;Nominal;Bonificado;Desconto;Multa;Juros;Tarifas;Valor Pago",
         {S("40;Cliente Cinco;10/03/2026;200,00;10,00;5,00;4,00;3,00;2,00;199,99"),
          S("41;Cliente Cinco;10/03/2026;50,00;0,00;0,00;0,00;0,00;0,00;50,00")}},
        {2,
         1,
         "TnFprDPTransacaoTituloVenda",
         "Transação - Recebimento de parcelas",
         "Venda;Cliente;Nome / Razão Social;Parcela;Baixa;Situação;Pagamento;Nominal;Juros;Multa;Acréscimo;Desconto;"
         "Valor Total",
         {S("3;5;Cliente Cinco;1;2;Quitado;10/03/2026;100,00;2,00;3,00;3,00;1,00;107,00")}},
        {3,
         2,
         "TnFprDPTransacaoTituloIncorporacao",
         "Transação - Titulos Incorporação",
         "Chave Nota;Fornecedor;Nome / Razão Social;Parcela;Baixa;Situação;Pagamento;Nominal;Juros;Multa;Desconto;"
         "Valor Total",
         {S("12;7;Fornecedor Sete;2;1;Parcial;10/03/2026;90,00;4,00;6,00;5,00;95,00")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        // A new editor for each case, so no parameter carries over from the one before.
        std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
        ASSERT_NE(e, nullptr);
        e->Configurar();
        e->Param(S("pCodigoEscrit")).SetAsInteger(1);
        // The purpose given to the editor is the one the transaction was stored with, and the date
        // below is its stored date.
        e->Param(S("pTipoOper")).SetAsInteger(c.finalidade);
        e->Param(S("pDataOper")).SetAsDate(QDate(2026, 3, 10));
        e->ExecutarExterno();
        TnFrmPowerParam frm(*e);
        KalvoTeste::Mostrar(frm);
        // The code is set once the window is up, and executing then opens the stored transaction.
        // The test never fills TTransacao here: the list can find the transaction only if the
        // editor has left it there.
        e->Param(S("pCodigoAcerto")).SetAsInteger(c.acerto);
        ASSERT_TRUE(frm.Executar().Ok()) << frm.LinhasMensagens().join(S("|")).toStdString();
        // The button is checked for presence and visibility, while the list is opened by the
        // shortcut further down.
        QPushButton *integracao = frm.BotaoProcesso(S("btnTitulosIntegracao"));
        ASSERT_NE(integracao, nullptr);
        ASSERT_TRUE(integracao->isVisible());

        QStringList classes;
        Lista lida;
        // Stands in for the modal window, which would otherwise wait for a user. It notes the
        // class and size asked for, then shows the module in a window of its own and reads it
        // while the object is at hand. An object that is not a TnDMPowerParam is refused with
        // false, leaving the result empty.
        nSetExibirModal([&](TnComponent &obj, int largura, int altura) {
            classes << obj.ClassName();
            EXPECT_EQ(QSize(largura, altura), QSize(1000, 700));
            auto *dp = qobject_cast<TnDMPowerParam *>(&obj);
            if (!dp)
                return false;
            TnFrmPowerParam lista(*dp);
            lista.resize(1000, 700);
            lista.show();
            lida = Ler(lista, S(c.classe));
            return true;
        });
        QTest::keyClick(frm.Editor(S("pDataOper")), Qt::Key_L, Qt::ShiftModifier | Qt::ControlModifier);
        // The hook refers to local variables of this loop pass, so it is removed before they go
        // out of scope.
        nSetExibirModal(nullptr);
        // Compares the whole list of classes, so opening nothing, the wrong list or a second one
        // all fail.
        ASSERT_EQ(classes, QStringList{S(c.classe)});
        // Contains, not equals: the window title may hold more than the caption.
        EXPECT_TRUE(lida.Titulo.contains(S(c.titulo))) << lida.Titulo.toStdString();
        EXPECT_EQ(lida.Cabecalhos.join(u';'), S(c.cabecalhos));
        EXPECT_EQ(lida.Linhas, c.linhas);
        // Drops the shared transaction, so the next case cannot pass on what this one left behind.
        TTransacao::Destruir();
    }
}

// The sale list shows the first of the four kinds of link the transaction has, in that order, with the kind's
// title and person caption; the addition column only for instalment receipts. A transaction with instalment and
// commission links shows the instalments only; one without links gives empty lists.
TEST_F(DbFprTransacaoTituloSuiteTest, TheSaleListShowsTheFirstKindOfLinkFound)
{
    // All four kinds hang on the same sale 3, with nominal amounts of 10, 20, 30 and 40, so a row
    // from the wrong table is recognised by its amount.
    Sql("insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 3, 5)");
    // No situation is given for this instalment, and its row is expected to read Aberto.
    Sql("insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA) values (1, 3, 1)");
    // The addition of 0.50 is the only extra amount: 10.00 becomes a total of 10.50.
    Sql("insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, "
        "VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO, VALORACRESCIMOCONTRATUAL) values "
        "(1, 3, 1, 1, '2026-03-10', 10.00, 0, 0, 0, 0.50)");
    // The owner, person 6, is part of the transfer's key and appears again in its settlement and
    // its link.
    Sql("insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, SITUACAODOC) "
        "values (1, 3, 1, 6, 2)");
    Sql("insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, "
        "CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO) values "
        "(1, 3, 1, 6, 1, '2026-03-10', 20.00, 1.00, 0, 0)");
    Sql("insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 3, 5)");
    Sql("insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, SITUACAODOC) values "
        "(1, 3, 1, 3)");
    // The discount is taken off: 30.00 - 2.00 = 28.00.
    Sql("insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, "
        "DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO) values (1, 3, 1, 1, '2026-03-10', 30.00, 0, "
        "0, 2.00)");
    Sql("insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN, SITUACAODOC) "
        "values (1, 3, 1, 7, 1)");
    // The fine is added: 40.00 + 4.00 = 44.00.
    Sql("insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, DATABAIXA, "
        "VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO) values (1, 3, 1, 1, '2026-03-10', 40.00, 0, 4.00, 0)");
    // Transaction 1 received the instalment and the commission; 2 transferred, 3 received the commission, 4 paid
    // the broker, 5 has no link.
    Sql("insert into FPRACERTOCXVCRPARC (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, CODIGOACERTO, "
        "CODIGOCAIXA, CODIGOCONTA) values (1, 3, 1, 1, 1, 1, 20)");
    Sql("insert into FPRACERTOCXVCPREP (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, "
        "CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA) values (1, 3, 1, 6, 1, 2, 3, 21)");
    // The same commission settlement is linked to two transactions. In transaction 1 it has to
    // give way to the instalment, which comes earlier in the order of kinds; in transaction 3 it
    // stands alone and is listed.
    Sql("insert into FPRACERTOCXVCR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, CODIGOACERTO, "
        "CODIGOCAIXA, CODIGOCONTA) values (1, 3, 1, 1, 1, 1, 20), (1, 3, 1, 1, 3, 5, 20)");
    Sql("insert into FPRACERTOCXVCP (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, CODIGOACERTO, "
        "CODIGOCAIXA, CODIGOCONTA) values (1, 3, 1, 1, 4, 7, 21)");

    // The %1 is filled with the person caption of each case; the addition column is absent.
    const char *semAcrescimo = "Venda;%1;Nome / Razão Social;Parcela;Baixa;Situação;Pagamento;Nominal;Juros;Multa;"
                               "Desconto;Valor Total";
    // Expectations per transaction; the last one has no link, so it expects the general caption,
    // the label Pessoa and no rows.
    struct Caso {
        int acerto;
        const char *titulo, *pessoa;
        bool acrescimo;
        QStringList linhas;
    } casos[] = {
        {1,
         "Transação - Recebimento de parcelas",
         "Cliente",
         true,
         {S("3;5;Cliente Cinco;1;1;Aberto;10/03/2026;10,00;0,00;0,00;0,50;0,00;10,50")}},
        {2,
         "Transação - Repasses de parcelas",
         "Proprietário",
         false,
         {S("3;6;Proprietário Seis;1;1;Parcial;10/03/2026;20,00;1,00;0,00;0,00;21,00")}},
        {3,
         "Transação - Recebimento de Comissões",
         "Pessoa Pagamento",
         false,
         {S("3;5;Cliente Cinco;1;1;Quitado;10/03/2026;30,00;0,00;0,00;2,00;28,00")}},
        {4,
         "Transação - Pagamento de Comissões",
         "Angariador",
         false,
         {S("3;7;Fornecedor Sete;1;1;Aberto;10/03/2026;40,00;0,00;4,00;0,00;44,00")}},
        {5, "Transação - Titulos Venda", "Pessoa", false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.acerto);
        // Abrir points TTransacao at the case's transaction and creates a new module, so captions
        // and columns are not inherited from the previous case.
        const Lista l = Abrir("TnFprDPTransacaoTituloVenda", c.acerto);
        EXPECT_TRUE(l.Titulo.contains(S(c.titulo))) << l.Titulo.toStdString();
        const QString cabecalhos =
            c.acrescimo ? S("Venda;%1;Nome / Razão Social;Parcela;Baixa;Situação;Pagamento;Nominal;Juros;Multa;"
                            "Acréscimo;Desconto;Valor Total")
                        : S(semAcrescimo);
        EXPECT_EQ(l.Cabecalhos.join(u';'), cabecalhos.arg(S(c.pessoa)));
        EXPECT_EQ(l.Linhas, c.linhas);
    }
    // Transaction 5 has no links in the other two modules either, and an empty result must simply
    // give an empty grid.
    EXPECT_TRUE(Abrir("TnFprDPTransacaoTituloLocacao", 5).Linhas.isEmpty());
    EXPECT_TRUE(Abrir("TnFprDPTransacaoTituloIncorporacao", 5).Linhas.isEmpty());
}

} // namespace
