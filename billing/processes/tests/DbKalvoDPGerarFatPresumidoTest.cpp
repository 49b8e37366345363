// Presumed billing: the client's open variable services with their signed total, the ticked ones invoiced by the
// embedded invoice generation, and the two steps of the window.
#include "billing/processes/tests/DbServicoVariavelApoio.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

namespace
{

using namespace KalvoServicoVariavelTeste;

// The fixture gives client 100 three open services and one already invoiced, then works on the
// tool kept in FFerramenta, which the base helpers use too. Total and Pagina call the tool's
// methods by name, while Lista and Marcar go through its grid, so ticks take the same path as in
// the program.
class DbGerarFatPresumidoTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Cliente(100, "Cem");
        // Quantity 1.5 at 20.00 gives the total of 30.00.
        Variavel(100, 10, D(3, 3), 1, "1.5", "20.00", "30.00");
        // The update has no condition, so it has to run before the next inserts; otherwise they
        // would carry the note 'Extra' too.
        Exec("update SERVICOVARIAVEL set OBSERVSERVVAR = 'Extra'");
        Variavel(100, 11, D(4, 3), 1, "1", "15.00", "15.00");
        // The amount is stored as a positive 10.00 and the minus sign comes from the service being
        // a discount. The open total is therefore 30 + 15 - 10 = 35.
        Variavel(100, 12, D(5, 3), 1, "1", "10.00", "10.00");       // a discount
        Variavel(100, 11, D(6, 3), 2, "1", "99.00", "99.00", 1, 5); // invoiced already
    }
    // The process without a window, client 100 listed.
    TnDMPowerParam &Abrir(QObject *janela = nullptr)
    {
        FFerramenta = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarFatPresumido"));
        EXPECT_NE(FFerramenta, nullptr);
        // With a null window a single run writes the invoice; with any object given, the first run
        // only moves on to the second page.
        FFerramenta->Configurar(janela);
        TnpqPowerParam &p = FFerramenta->npqPowerParam();
        // The client is set ahead of the other values, and choosing it is what fills the list of
        // services.
        p.AlterarValor(S("pCodigoCliente"), S("100"));
        // The map applies the values in key order, not as written: pDataVcto goes before
        // pDesconsidDataVcto, and pNumeroInicialNota before pSerie.
        for (const auto &[k, v] : std::map<QString, QString>{{S("pDataBase"), S("2024-03-15")},
                                                             {S("pDataEmissao"), S("2024-03-15")},
                                                             {S("pSerie"), S("A")},
                                                             {S("pNumeroInicialNota"), S("1")},
                                                             {S("pFormaPgto"), S("2")},
                                                             {S("pDesconsidDataVcto"), S("1")},
                                                             {S("pDataVcto"), S("2024-03-25")}})
            p.AlterarValor(k, v);
        return *FFerramenta;
    }
    // The result of the call is not checked, but a failed one leaves the text empty, which matches
    // none of the expected totals.
    QString Total() const
    {
        QString t;
        QMetaObject::invokeMethod(FFerramenta.get(), "TextoTotal", Q_RETURN_ARG(QString, t));
        return t;
    }
    // Starting at -1 keeps a failed call from passing for page 0.
    int Pagina() const
    {
        int p = -1;
        QMetaObject::invokeMethod(FFerramenta.get(), "Pagina", Q_RETURN_ARG(int, p));
        return p;
    }
    // Walks the grid itself and so leaves it at the end; callers must not count on the current
    // record afterwards, and Marcar locates its own.
    QStringList Lista() const
    {
        QStringList r;
        TnClientDataSet &g = Grade();
        for (g.First(); !g.Eof(); g.Next())
            r << g.FieldByName(S("Selecionar"))->AsString() + S(" ") + g.FieldByName(S("Servico"))->AsString();
        return r;
    }
    // Changes the tick by editing and posting the record, so the tool can follow it as it would a
    // user's change. A service that is not found ends only this helper, because ASSERT returns
    // from the current function.
    void Marcar(int servico, int valor)
    {
        TnClientDataSet &g = Grade();
        ASSERT_TRUE(g.Locate(S("CODIGOSERVICOESCRIT"), servico));
        g.Edit();
        g.FieldByName(S("Selecionar"))->SetAsInteger(valor);
        g.Post();
    }
};

TEST_F(DbGerarFatPresumidoTest, InvoicesTheTickedServicesWithDiscountsPassedPositive)
{
    Abrir();
    // Each line shows the tick, the date, the service code padded to four digits, its name and the
    // amount, followed by the note if there is one. The discount appears negative in parentheses,
    // and the service invoiced earlier is missing.
    EXPECT_EQ(Lista(),
              (QStringList{S("1 03/03/2024 - 0010 Honorários - 30,00 Extra"), S("1 04/03/2024 - 0011 Folha - 15,00"),
                           S("1 05/03/2024 - 0012 Desconto - (-10,00)")}))
        << Lista().join(S(" | ")).toStdString();
    Marcar(11, 0);
    // The remaining total is 30 - 10 = 20.
    EXPECT_EQ(Total(), S("20,00"));

    const TnResultadoExecucao r = Executar();
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_TRUE(MensagensFerramenta().contains(S("5:Concluído!"))) << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 1);
    EXPECT_EQ(Qtd("SERVICONOTAITEM", "NUMERONS = 1"), 2);
    // The discount is still stored as a positive 10.00 after invoicing, although it was subtracted
    // in the total. The unticked service 11 is not part of the invoice.
    EXPECT_EQ(Variaveis("NUMERONS = 1"), (QStringList{S("1/100/10/03.03/1 1.50 20.00 30.00 Extra nf"),
                                                      S("1/100/12/05.03/1 1.00 10.00 10.00 nf")}));
    // The invoiced services leave the list; the rest stays.
    EXPECT_EQ(Lista(), QStringList{S("1 04/03/2024 - 0011 Folha - 15,00")});
}

// Without a window (the command line's road) the client typed lists its open services, all ticked, and the run
// invoices them.
TEST_F(DbGerarFatPresumidoTest, TheCommandLinesRoadInvoicesTheOpenServicesOfTheClientTyped)
{
    // The process is created and run by its name alone, so FFerramenta and Abrir play no part
    // here.
    QString mensagens;
    const TnResultadoExecucao r = nExecutarProcessoPorNome(
        S("TKalvoDPGerarFatPresumido"),
        {S("pCodigoCliente=100"), S("pDataBase=15/03/2024"), S("pDataEmissao=15/03/2024"), S("pSerie=A"),
         S("pNumeroInicialNota=1"), S("pFormaPgto=2"), S("pDesconsidDataVcto=1"), S("pDataVcto=25/03/2024")},
        &mensagens);
    ASSERT_EQ(r.CodigoSaida(), 0) << r.Mensagem.toStdString() << mensagens.toStdString();
    EXPECT_TRUE(mensagens.contains(S("Concluído!"))) << mensagens.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 1);
    // Nothing was unticked, so all three open services become items, the discount included.
    EXPECT_EQ(Qtd("SERVICONOTAITEM", "NUMERONS = 1"), 3);
}

TEST_F(DbGerarFatPresumidoTest, NothingTickedOrAZeroTotalWritesNothing)
{
    // The change has to come before Abrir, which loads the amounts into the list. It lowers
    // service 11 from 15 to 10 so that it cancels out the discount exactly.
    Exec("update SERVICOVARIAVEL set VALORTOTALSERVVAR = 10 where CODIGOSERVICOESCRIT = 11");
    Abrir();
    Marcar(10, 0); // service 11 (10,00) against the discount (10,00)
    EXPECT_EQ(Total(), S("0,00"));
    // Two services are still ticked, yet a total of zero is treated just like an empty selection
    // and gets the same message.
    EXPECT_EQ(Executar().CodigoSaida(), 1); // no invoice
    EXPECT_EQ(MensagensFerramenta(),
              (QStringList{S("1:Selecione os serviços para gerar a nota fiscal."), S("0:Nada foi gravado.")}));
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);

    // A client whose services are all invoiced lists nothing.
    FFerramenta->npqPowerParam().AlterarValor(S("pCodigoCliente"), S("101"));
    EXPECT_TRUE(Lista().isEmpty());
    // The total follows the emptied list instead of keeping the previous client's figure.
    EXPECT_EQ(Total(), S("0,00"));
}

TEST_F(DbGerarFatPresumidoTest, WithAWindowTheFirstRunOnlyMovesToTheInvoiceParameters)
{
    // A bare QObject is enough to put the tool in its two-step mode; no real window is shown.
    QObject janela;
    Abrir(&janela);
    for (int servico : {10, 11, 12})
        Marcar(servico, 0);
    EXPECT_EQ(Executar().CodigoSaida(), 1); // nothing ticked: nothing to bill
    // With nothing ticked the first step fails, and the tool must stay on the page where the
    // services are chosen.
    EXPECT_EQ(Pagina(), 0);
    Marcar(10, 1);
    EXPECT_TRUE(Executar().Ok());
    EXPECT_EQ(Pagina(), 1);
    // The first successful run only shows the summary of the selection and changes the page. The
    // invoice is written by the second run, which stays on page 1.
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);
    EXPECT_EQ(MensagensFerramenta(),
              (QStringList{S("4:03/03/2024 - 0010 Honorários - 30,00 Extra"), S("4:Total:  30,00")}));
    ASSERT_TRUE(Executar().Ok()) << MensagensFerramenta().join(S("|")).toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 1);
    EXPECT_EQ(Pagina(), 1);

    // A change of office clears the series and the number of the invoice parameters.
    FFerramenta->npqPowerParam().AlterarValor(S("pCodigoEscrit"), S("1"));
    // The series is filled again so that the change to office 2 has something to clear.
    FFerramenta->npqPowerParam().AlterarValor(S("pSerie"), S("A"));
    Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'Dois')");
    FFerramenta->npqPowerParam().AlterarValor(S("pCodigoEscrit"), S("2"));
    EXPECT_TRUE(FFerramenta->Param(S("pSerie")).IsEmpty());
    EXPECT_TRUE(FFerramenta->Param(S("pNumeroInicialNota")).IsEmpty());
    // The services belong to office 1, so the list is emptied along with the invoice parameters.
    EXPECT_TRUE(Lista().isEmpty());
}

// In the window the client's services are a grid: Enter on a line unticks it, and the total follows.
TEST_F(DbGerarFatPresumidoTest, TheWindowListsTheServicesAndEnterTicksOrUnticksALine)
{
    // The tool is created directly and not through Abrir because the real form takes the place of
    // the window here.
    FFerramenta = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarFatPresumido"));
    ASSERT_NE(FFerramenta, nullptr);
    // The form refers to the tool, and being local it is destroyed before the fixture releases
    // FFerramenta.
    TnFrmPowerParam frm(*FFerramenta);
    KalvoTeste::Mostrar(frm);
    // The client is chosen with the form already shown, so the grid has to pick up the new rows by
    // itself.
    FFerramenta->npqPowerParam().AlterarValor(S("pCodigoCliente"), S("100"));
    TnGradeProcesso *g = frm.Grade(S("grdServicos"));
    ASSERT_NE(g, nullptr);
    QTableView *t = g->Tabela();
    ASSERT_EQ(t->model()->rowCount(), 3);
    EXPECT_EQ(t->model()->headerData(0, Qt::Horizontal).toString(), S("Selecionar"));
    EXPECT_EQ(t->model()->index(1, 0).data().toString(), S("Sim"));
    t->setFocus();
    // Row 1 is service 11. The current cell is deliberately outside the tick column, since Enter
    // must act on the whole line.
    t->setCurrentIndex(t->model()->index(1, 1));
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(t->model()->index(1, 0).data().toString(), S("Não"));
    // Unticking service 11 takes the total from 35 to 20, and the second Enter brings it back to
    // 35.
    EXPECT_EQ(Total(), S("20,00"));
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(Total(), S("35,00"));
}

} // namespace
