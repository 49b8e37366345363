// Removal of boleto data: what the listing offers, the protocol question, a save that clears the boleto and
// cancels the protocol item, and a receivable paid meanwhile stopping the whole save.
#include "billing/processes/tests/DbServicoVariavelApoio.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

// The fixture seeds six receivables so that each passes or fails the listing for a different
// reason, then drives the tool through its parameters and its tab. The helpers read two sides:
// Documentos shows the grid in memory, while Titulos and Cancelados query the database. That lets
// a test tell a mark from a saved change.
class DbExcluirBoletosTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be checked again here before any insert runs.
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'Dois')");
        struct Titulo {
            int escrit;
            const char *doc;
            int status;
            // QVariant lets an empty {} be bound as SQL NULL, which a plain int could not express.
            QVariant nosso, protocolo, item;
            int nota;
        };
        // D1 is a plain boleto, D2 and D5 are protocolled as 7/1 and 7/2, D3 has no nosso número
        // and D4 has status 3. Office 2 repeats the number D1 to show that offices are not mixed.
        // The last value is the invoice number, so a range of 1 to 9 covers every row and 3 to 4
        // only D3 and D4.
        const Titulo titulos[] = {
            {1, "D1", 1, 101, {}, {}, 1}, {1, "D2", 1, 102, 7, 1, 2}, {1, "D3", 1, {}, {}, {}, 3},
            {1, "D4", 3, 104, {}, {}, 4}, {1, "D5", 1, 105, 7, 2, 5}, {2, "D1", 1, 201, {}, {}, 1},
        };
        // The barcode follows the nosso número: null when that is null, otherwise "0019" eleven
        // times, 44 characters, of which Titulos shows the first four.
        for (const Titulo &t : titulos)
            Exec(
                "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, "
                "DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, NOSSONUMERO, CODIGOBARRA, CODIGOPROTOCOLO, SEQITEMPRO, "
                "CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (?, ?, 100, 'A', ?, ?, ?, 50, ?, ?, ?, ?, ?, 1, ?, 1)",
                {t.escrit, S(t.doc), t.nota, D(1, 3), D(10, 3), t.status, t.nosso,
                 t.nosso.isNull() ? QVariant() : QVariant(S("0019").repeated(11)), t.protocolo, t.item,
                 QDateTime(D(1, 3), QTime(8, 0))});
        // These are the two items that D2 and D5 point to; a save that clears one of those boletos
        // has to cancel the matching row.
        Exec("insert into PROTOCOLOITEM (CODIGOPROTOCOLO, SEQITEMPRO) values (7, 1), (7, 2)");
    }
    // Turns the map into "key=value" texts, applies them in one call and runs the tool, which
    // fills the grid. A failed run is reported but does not stop the test, because the check is an
    // EXPECT.
    TnDMPowerParamTab &Listar(const std::map<QString, QString> &valores)
    {
        TnDMPowerParam &dp = Ferramenta("TKalvoDPExcluirBoletos");
        std::map<QString, QString> v = valores;
        QStringList lista;
        // A std::map is walked in key order, so pFiltrar goes ahead of pNumeroNSInicial and
        // pSerieNS however the test wrote them. That matters because changing pFiltrar empties
        // items of the other filter.
        for (const auto &[k, val] : v)
            lista << k + u'=' + val;
        dp.npqPowerParam().AplicarValores(lista);
        const TnResultadoExecucao r = Executar();
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        return Tab();
    }
    // Gives "document=mark" for each grid row. It reads by index instead of moving through the
    // records, since the tests rely on the current record staying put between a check and the next
    // handler call.
    QStringList Documentos() const
    {
        QStringList r;
        TnClientDataSet &g = Grade();
        for (int i = 0; i < g.RecordCount(); ++i)
            r << g.ValueAt(i, g.FieldIndex(S("NUMERODCTOCR"))).toString() + u'=' +
                     g.ValueAt(i, g.FieldIndex(S("EXCLUIR"))).toString();
        return r;
    }
    // "doc nosso barra protocolo/item" of office 1, in document order.
    static QStringList Titulos()
    {
        QStringList r;
        const Nutildb::TnSQLResult ds =
            Nutildb::AbrirSQL(S("select NUMERODCTOCR, NOSSONUMERO, CODIGOBARRA, CODIGOPROTOCOLO, SEQITEMPRO "
                                "from CONTARECEBER where CODIGOESCRIT = 1 order by NUMERODCTOCR"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // Cuts each value to four characters and turns an empty one into "-", so a fully
            // cleared D1 reads "D1 - - -/-" and an untouched D5 reads "D5 105 0019 7/2".
            auto f = [&](const char *c) {
                const QString t = ds->FieldByName(S(c))->AsString();
                return t.isEmpty() ? S("-") : t.left(4);
            };
            r << f("NUMERODCTOCR") + u' ' + f("NOSSONUMERO") + u' ' + f("CODIGOBARRA") + u' ' + f("CODIGOPROTOCOLO") +
                     u'/' + f("SEQITEMPRO");
        }
        return r;
    }
    // The grid's handlers, as the window calls them.
    void Invocar(const char *metodo) { ASSERT_TRUE(QMetaObject::invokeMethod(&Tab(), metodo, Qt::DirectConnection)); }
    // The direct connection runs the method before invokeMethod returns, so r is already filled.
    // If the method cannot be invoked, the EXPECT fails and the result stays false.
    bool TemAlteracoes()
    {
        bool r = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(&Tab(), "TemAlteracoes", Qt::DirectConnection, Q_RETURN_ARG(bool, r)));
        return r;
    }
    // Gives the highest cancelled item, or "nenhum". The count comes first because max over no
    // rows yields null. A result of "1" therefore also proves that item 2 was not cancelled.
    static QString Cancelados()
    {
        return Nutildb::AbrirSQL(S("select SEQITEMPRO from PROTOCOLOITEM where CANCELADO = 1"))->RecordCount() == 0
                   ? S("nenhum")
                   : nDMSQLDataSet::PegarValorCampo(S("PROTOCOLOITEM"), S("max(SEQITEMPRO)"), S("CANCELADO = 1"))
                         .toString();
    }
};

TEST_F(DbExcluirBoletosTest, ListsOnlyOpenReceivablesWithABoletoOfTheOfficeAndFilter)
{
    Listar({{S("pFiltrar"), S("2")},
            {S("pSerieNS"), S("A")},
            {S("pNumeroNSInicial"), S("1")},
            {S("pNumeroNSFinal"), S("9")}});
    // The range covers all five receivables of office 1, yet D3 falls out for lack of a nosso
    // número and D4 for its status. A single D1 shows that office 2's was left out, and each row
    // starts unmarked.
    EXPECT_EQ(Documentos(), (QStringList{S("D1=0"), S("D2=0"), S("D5=0")}));
    // The document number works without pFiltrar being passed, whereas the invoice range needs
    // pFiltrar=2.
    Listar({{S("pNumeroDcto"), S("D2")}});
    EXPECT_EQ(Documentos(), QStringList{S("D2=0")});
    Listar({{S("pNumeroDcto"), S("D4")}}); // settled
    EXPECT_TRUE(Documentos().isEmpty());
    Listar({{S("pFiltrar"), S("2")},
            {S("pSerieNS"), S("A")},
            {S("pNumeroNSInicial"), S("3")},
            {S("pNumeroNSFinal"), S("4")}}); // no nosso número, settled
    EXPECT_TRUE(Documentos().isEmpty());
    // Switching the filter swaps which items are required and empties the others.
    TnDMPowerParam &dp = Ferramenta("TKalvoDPExcluirBoletos");
    // The document number is filled first so that the switch of filter has something to empty.
    dp.npqPowerParam().AlterarValor(S("pNumeroDcto"), S("D1"));
    dp.npqPowerParam().AlterarValor(S("pFiltrar"), S("2"));
    EXPECT_TRUE(dp.Param(S("pNumeroDcto")).IsEmpty());
    EXPECT_FALSE(dp.Param(S("pNumeroDcto")).Requerid());
    EXPECT_TRUE(dp.Param(S("pSerieNS")).Requerid());
    // The series is now required but still empty, so the run is refused instead of returning an
    // empty list.
    EXPECT_EQ(Executar().Status, TnStatusExecucao::Recusado);
}

TEST_F(DbExcluirBoletosTest, AProtocolledBoletoAsksAndItsRemovalCancelsTheProtocolItem)
{
    TnDMPowerParamTab &tab = Listar({{S("pFiltrar"), S("2")},
                                     {S("pSerieNS"), S("A")},
                                     {S("pNumeroNSInicial"), S("1")},
                                     {S("pNumeroNSFinal"), S("9")}});
    // Record numbers start at 1 while the list from Documentos starts at 0, so record 2 is checked
    // below as index 1.
    Grade().SetRecNo(2); // D2, protocolled
    // The answer has to be queued before the handler is invoked, because the handler asks its
    // question and finishes within that call.
    Dialogs().Responder(S("Não"));
    Invocar("MudarFlagExclusaoRegistroGrid");
    EXPECT_EQ(Documentos()[1], S("D2=0"));
    // A refused question leaves neither a mark nor a pending change.
    EXPECT_FALSE(TemAlteracoes());
    Dialogs().Responder(S("Sim"));
    Invocar("MudarFlagExclusaoRegistroGrid");
    EXPECT_EQ(Documentos()[1], S("D2=1"));
    EXPECT_TRUE(TemAlteracoes());
    EXPECT_TRUE(Dialogs().Textos().last().contains(S("referente o boleto D2 já foi protocolado")));

    // Marking all asks once for the other protocolled row; refused, it stays "Não".
    Dialogs().Responder(S("Não"));
    // The one queued answer goes to D5: D1 has no protocol and is marked without a question, and
    // D2 is marked already and is not asked about again.
    Invocar("actMarcarTodasSimExecuteClick");
    EXPECT_EQ(Documentos(), (QStringList{S("D1=1"), S("D2=1"), S("D5=0")}));
    // Marking all rows must leave the user on the record where they were.
    EXPECT_EQ(Grade().RecNo(), 2);

    const TnResultadoExecucao r = tab.Gravar({.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // Saved rows leave the grid at once, without a new listing. D5 was never marked, so nothing is
    // pending afterwards.
    EXPECT_EQ(Documentos(), QStringList{S("D5=0")});
    EXPECT_FALSE(TemAlteracoes());
    // D2 loses its protocol reference together with the nosso número and the barcode, while the
    // protocol item itself remains as a cancelled row. D4 and D5 keep everything.
    EXPECT_EQ(Titulos(), (QStringList{S("D1 - - -/-"), S("D2 - - -/-"), S("D3 - - -/-"), S("D4 104 0019 -/-"),
                                      S("D5 105 0019 7/2")}));
    EXPECT_EQ(Cancelados(), S("1"));
    // A new listing no longer finds them.
    Listar({{S("pFiltrar"), S("2")},
            {S("pSerieNS"), S("A")},
            {S("pNumeroNSInicial"), S("1")},
            {S("pNumeroNSFinal"), S("9")}});
    EXPECT_EQ(Documentos(), QStringList{S("D5=0")});
}

TEST_F(DbExcluirBoletosTest, AReceivablePaidMeanwhileStopsTheWholeSave)
{
    TnDMPowerParamTab &tab = Listar({{S("pFiltrar"), S("2")},
                                     {S("pSerieNS"), S("A")},
                                     {S("pNumeroNSInicial"), S("1")},
                                     {S("pNumeroNSFinal"), S("9")}});
    // Two answers are needed, one for D2 and one for D5, since both are protocolled and still
    // unmarked.
    Dialogs().Responder(S("Sim"));
    Dialogs().Responder(S("Sim"));
    Invocar("actMarcarTodasSimExecuteClick");
    // The status changes in the database after the listing, so the grid still holds D5 as open.
    // Only a check made against the database during the save can notice it.
    Exec("update CONTARECEBER set STATUSCR = 3 where CODIGOESCRIT = 1 and NUMERODCTOCR = 'D5'");
    const TnResultadoExecucao r = tab.Gravar({.Interativo = false});
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(r.Mensagem.contains(S("documento D5 não está mais em aberto"))) << r.Mensagem.toStdString();
    // The marks survive the failed save. D1 and D2 also keep their data in the database, although
    // D5 alone was the obstacle: the save takes all the rows or none.
    EXPECT_EQ(Documentos(), (QStringList{S("D1=1"), S("D2=1"), S("D5=1")}));
    EXPECT_EQ(Titulos(), (QStringList{S("D1 101 0019 -/-"), S("D2 102 0019 7/1"), S("D3 - - -/-"), S("D4 104 0019 -/-"),
                                      S("D5 105 0019 7/2")}));
    EXPECT_EQ(Cancelados(), S("nenhum"));

    // Cancel unmarks everything.
    EXPECT_TRUE(tab.Cancelar({.Interativo = false}).Ok());
    // D5 is still listed although it is now settled in the database, so cancelling resets the
    // marks without dropping rows that no longer qualify.
    EXPECT_EQ(Documentos(), (QStringList{S("D1=0"), S("D2=0"), S("D5=0")}));
    EXPECT_FALSE(TemAlteracoes());
}

TEST_F(DbExcluirBoletosTest, ARunWithoutAWindowRemovesTheListedBoletosAskingForTheProtocolledOnes)
{
    // Here the answers are queued before Listar, because pExcluirListados=1 makes the run itself
    // remove the boletos. D1 takes no answer, so the first goes to D2 and the second to D5.
    Dialogs().Responder(S("Sim")); // D2
    Dialogs().Responder(S("Não")); // D5 stays
    Listar({{S("pFiltrar"), S("2")},
            {S("pSerieNS"), S("A")},
            {S("pNumeroNSInicial"), S("1")},
            {S("pNumeroNSFinal"), S("9")},
            {S("pExcluirListados"), S("1")}});
    // The count of 2 stands for D1 and D2. The refused D5 is neither counted nor reported as an
    // error, and it stays in the grid.
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("5:2 boletos excluídos."), S("5:Concluído: 2 gravados.")}));
    EXPECT_EQ(Documentos(), QStringList{S("D5=0")});
    EXPECT_EQ(Titulos(), (QStringList{S("D1 - - -/-"), S("D2 - - -/-"), S("D3 - - -/-"), S("D4 104 0019 -/-"),
                                      S("D5 105 0019 7/2")}));
    EXPECT_EQ(Cancelados(), S("1"));
}

} // namespace
