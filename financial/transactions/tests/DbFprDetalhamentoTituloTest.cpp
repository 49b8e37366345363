// The instalment editor on its own: the plan it proposes, the values and due dates typed over and the
// redistribution, and the checks of its close with "Corrigir" and "Cancelar".
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/finance/Parcelamento.h"
#include "framework/modules/PowerParam.h"

namespace
{

using nFprParcelamento::TnListaTitulos;

// Each test builds a plan request with Lista, hands it to the editor through Editor, edits cells
// with Digitar and reads the grid back with Linhas. The same TnListaTitulos carries the answer:
// the close fills Confirmado and Titulos in it.
class DbFprDetalhamentoTituloTest : public KalvoFinanceiroTest
{
  protected:
    // With the defaults, tipo 0 is the type the editor shows as "Data Fixa" and prazo plays no
    // part; the 30-day case passes tipo 1 with prazo 30.
    static TnListaTitulos Lista(const char *total, int parcelas, const QDate &primeiro, int tipo = 0, int prazo = 0)
    {
        TnListaTitulos l;
        l.CodigoEscrit = 1;
        l.CodigoPessoaFin = 5;
        l.CodigoConta = 21;
        l.Parcelas = parcelas;
        l.ValorTitulo = Decimal::Parse(S(total));
        l.Emissao = QDate(2026, 1, 10);
        l.PrimeiroVencimento = primeiro;
        l.TipoVencimento = tipo;
        l.Prazo = prazo;
        return l;
    }
    // The editor receives the address of lista, so the caller's list must outlive it; the tests
    // declare the list first, which makes the editor go before it. The context is set before
    // Configurar, and a failed creation returns null, hence the ASSERT_TRUE after each call.
    std::unique_ptr<TnDMPowerParamGrid> Editor(TnListaTitulos &lista)
    {
        auto e = CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPDetalhamentoTitulo"));
        EXPECT_TRUE(e);
        if (e) {
            e->SetContexto(S("pListaTitulos"), &lista);
            e->Configurar();
        }
        return e;
    }
    // "instalment dd/MM value" per row, as the grid holds them.
    static QStringList Linhas(TnDMPowerParamGrid &e)
    {
        QStringList out;
        const TnClientDataSet &ds = e.nClientDataSet();
        for (int r = 0; r < ds.RecordCount(); ++r)
            out << S("%1 %2 %3")
                       .arg(ds.ValueAt(r, ds.FieldIndex(S("PARCELA"))).toInt())
                       .arg(ds.ValueAt(r, ds.FieldIndex(S("DTVENCTO"))).toDate().toString(S("dd/MM")),
                            nValor::AsDecimal(ds.ValueAt(r, ds.FieldIndex(S("VALORTOTAL"))), QString()).ToString(2));
        return out;
    }
    // What typing into a cell of the grid does.
    static void Digitar(TnDMPowerParamGrid &e, int linha, const char *campo, const char *texto)
    {
        // The handler is called directly, without a grid widget to block a read-only column, so
        // the column is checked against Editaveis first. Rows count from 0 while instalments count
        // from 1.
        const TnpqGradeDef *g = e.Grade(S("grdParcelas"));
        ASSERT_TRUE(g);
        ASSERT_TRUE(g->Editaveis.contains(S(campo))) << campo;
        g->OnAlterarCelula(linha, S(campo), S(texto));
    }
};

TEST_F(DbFprDetalhamentoTituloTest, ProposesTheHeadersPlanSplitToTheCent)
{
    // 100.00 in 3 gives 33.33 twice and the spare cent to the last row, 33.34. A start on 31/01
    // returns to 31/03 after February, while one on 30/01 stays on day 28. With type 1 the dates
    // step by days: 10/03 plus 30 is 09/04, then 09/05.
    struct Caso {
        const char *total;
        int parcelas;
        QDate primeiro;
        int tipo, prazo;
        QStringList esperado;
    } casos[] = {
        {"100.00", 3, QDate(2026, 1, 31), 0, 0, {S("1 31/01 33.33"), S("2 28/02 33.33"), S("3 31/03 33.34")}},
        {"100.00", 3, QDate(2026, 1, 30), 0, 0, {S("1 30/01 33.33"), S("2 28/02 33.33"), S("3 28/03 33.34")}},
        {"50.00", 1, QDate(2026, 2, 5), 0, 0, {S("1 05/02 50.00")}},
        {"90.00", 3, QDate(2026, 3, 10), 1, 30, {S("1 10/03 30.00"), S("2 09/04 30.00"), S("3 09/05 30.00")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.total + std::string(" ") + c.primeiro.toString(Qt::ISODate).toStdString());
        TnListaTitulos lista = Lista(c.total, c.parcelas, c.primeiro, c.tipo, c.prazo);
        auto e = Editor(lista);
        ASSERT_TRUE(e);
        EXPECT_EQ(Linhas(*e), c.esperado);
        EXPECT_EQ(e->nClientDataSet().FieldByName(S("DTLCTO"))->AsDate(), QDate(2026, 1, 10));
    }
    // The header's values are shown, never typed.
    TnListaTitulos lista = Lista("100.00", 3, QDate(2026, 1, 31));
    auto e = Editor(lista);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Param(S("pValorTitulo")).GetAsDecimal(), Decimal::Parse(S("100.00")));
    EXPECT_EQ(e->Param(S("pTipoVencimento")).GetText(), S("Data Fixa"));
    for (TnpqParamItem *item : e->npqPowerParam().Items())
        EXPECT_FALSE(item->Enabled()) << item->Alias().toStdString();
    // Opening the editor and proposing a plan confirms nothing; only an accepted close does.
    EXPECT_FALSE(lista.Confirmado);
}

TEST_F(DbFprDetalhamentoTituloTest, AValueTypedOverIsMadeUpByTheRowsAfterIt)
{
    TnListaTitulos lista = Lista("100.00", 4, QDate(2026, 2, 10));
    auto e = Editor(lista);
    ASSERT_TRUE(e);
    // Four rows start at 25.00. With 10.00 in the first, the remaining 90.00 is shared by the
    // three after it, 30.00 each, so the total still meets the header.
    Digitar(*e, 0, "VALORTOTAL", "10,00");
    EXPECT_EQ(Linhas(*e),
              QStringList({S("1 10/02 10.00"), S("2 10/03 30.00"), S("3 10/04 30.00"), S("4 10/05 30.00")}));
    Digitar(*e, 1, "DTVENCTO", "15/03/2026");
    EXPECT_EQ(Linhas(*e)[1], S("2 15/03 30.00"));
    // Row index 2 is named as instalment 3 in the message, and text that is no number is refused.
    EXPECT_EQ(Falha([&] { Digitar(*e, 2, "VALORTOTAL", "trinta"); }), S("Informe o valor da parcela 3."));
    // Closing confirms the rows as they stand.
    EXPECT_TRUE(e->FormCloseQuery());
    EXPECT_TRUE(lista.Confirmado);
    ASSERT_EQ(lista.Titulos.size(), 4);
    EXPECT_EQ(lista.Titulos[0].Valor, Decimal::Parse(S("10.00")));
    EXPECT_EQ(lista.Titulos[1].Vencimento, QDate(2026, 3, 15));
    // The sum is still 100.00 and the dates still rise, so the close had nothing to ask.
    EXPECT_TRUE(Dialogs().Textos().isEmpty());
}

TEST_F(DbFprDetalhamentoTituloTest, TheCloseRefusesWhatCannotBeHandedBack)
{
    TnListaTitulos lista = Lista("100.00", 4, QDate(2026, 2, 10));
    auto e = Editor(lista);
    ASSERT_TRUE(e);

    // The last row alone raised: the others stay, the sum no longer meets the header; "Corrigir" keeps it open.
    Digitar(*e, 3, "VALORTOTAL", "30,00");
    EXPECT_EQ(Linhas(*e),
              QStringList({S("1 10/02 25.00"), S("2 10/03 25.00"), S("3 10/04 25.00"), S("4 10/05 30.00")}));
    // The answer is queued before the close because FormCloseQuery raises the dialog itself. Three
    // rows of 25.00 plus 30.00 make the 105,00 of the message.
    Dialogs().Responder(S("Corrigir"));
    EXPECT_FALSE(e->FormCloseQuery());
    EXPECT_EQ(Dialogs().Textos().last(), S("O valor informado nos títulos difere do total informado no cabeçalho! "
                                           "\nValor Calculado: 105,00\nValor Cabeçalho: 100,00"));
    EXPECT_FALSE(lista.Confirmado);
    // Brings the sum back to 100.00, so the next refusal can come only from the date.
    Digitar(*e, 3, "VALORTOTAL", "25,00");

    // A due date before the one above it (an equal one is accepted).
    Digitar(*e, 2, "DTVENCTO", "09/03/2026");
    Dialogs().Responder(S("Corrigir"));
    EXPECT_FALSE(e->FormCloseQuery());
    EXPECT_EQ(Dialogs().Textos().last(),
              S("A data de vencimento da parcela 3 não pode ser menor que a anterior informada!"));
    Digitar(*e, 2, "DTVENCTO", "10/03/2026");

    // A row of zero; "Cancelar" lets the window close and the header gets no instalments.
    Digitar(*e, 3, "VALORTOTAL", "0,00");
    Dialogs().Responder(S("Cancelar"));
    EXPECT_TRUE(e->FormCloseQuery());
    EXPECT_EQ(Dialogs().Textos().last(), S("Não pode existir título com valor zerado!"));
    // A close that returns true is not a confirmation: after "Cancelar" the caller can tell only
    // by Confirmado and the empty Titulos.
    EXPECT_FALSE(lista.Confirmado);
    EXPECT_TRUE(lista.Titulos.isEmpty());
}

} // namespace
