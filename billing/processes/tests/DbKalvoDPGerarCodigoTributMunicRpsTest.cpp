// The municipal taxation code of generated RPS: the range it selects, setting and clearing, the panel's operation
// state and the refused parameters.
#include "billing/processes/tests/DbServicoVariavelApoio.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

// The fixture writes six invoices, five of them with a complement that holds the code 'antigo'.
// Codigos reads the whole complement table, so a row changed outside the chosen range shows up as
// well as one wrongly left alone.
class DbCodigoTributMunicRpsTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The blanks around the code are deliberate: the tests expect 0107, so the tool has to
        // trim what it takes from the office.
        Exec("update ESCRITORIO set CODIGOTRIBMUNICSERVICO = ' 0107 ' where CODIGOESCRIT = 1");
        // Series A: 1, 2, 3 (no RPS complement), 4 and 60 in January; series B: 1.
        for (const auto &[serie, numero, complemento] : {std::tuple{"A", 1, true},
                                                         {"A", 2, true},
                                                         {"A", 3, false},
                                                         {"A", 4, true},
                                                         {"A", 60, true},
                                                         {"B", 1, true}}) {
            // All the invoices carry the same date, 10 January, so a January period holds all six
            // and a February one holds none.
            Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
                 "CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, 100, ?, ?, 1, ?, 1)",
                 {S(serie), numero, D(10, 1), D(10, 1), QDateTime(D(10, 1), QTime(8, 0))});
            // A/3 gets an invoice but no complement row. The tool must neither count it nor create
            // a complement for it.
            if (complemento)
                Exec("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOTRIBMUNICSERVICO) "
                     "values (1, ?, ?, 'antigo')",
                     {S(serie), numero});
        }
    }
    // "serie/numero=codigo" of every complement, in key order (an empty code as "-").
    static QStringList Codigos()
    {
        QStringList r;
        // The ordering makes positions in the result dependable: B/1 comes last, which a test
        // below uses.
        const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
            S("select SERIENS, NUMERONS, CODIGOTRIBMUNICSERVICO from SERVICONOTACOMPLEM order by SERIENS, NUMERONS"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const QString c = ds->FieldByName(S("CODIGOTRIBMUNICSERVICO"))->AsString();
            r << ds->FieldByName(S("SERIENS"))->AsString() + u'/' + ds->FieldByName(S("NUMERONS"))->AsString() + u'=' +
                     (c.isEmpty() ? S("-") : c);
        }
        return r;
    }
    // Hides the base's own Rodar, which takes a map and runs the invoice generation. The lists
    // passed here put pOperacao before pCodigoTribMunic, because choosing operation 1 fills the
    // code with the office's and a typed code has to come after that.
    TnResultadoExecucao Rodar(const QStringList &valores)
    {
        TnDMPowerParam &dp = Ferramenta("TKalvoDPGerarCodigoTributMunicRps");
        dp.npqPowerParam().AplicarValores(valores);
        return Executar();
    }
};

TEST_F(DbCodigoTributMunicRpsTest, SetsTheCodeOnTheRangeThenClearsIt)
{
    // Number 0 up to 50: every invoice of the series up to 50 that has a complement.
    TnResultadoExecucao r =
        Rodar({S("pDataIni=01/01/2024"), S("pDataFim=31/01/2024"), S("pSerieNS=A"), S("pNumeroNSIni=0"),
               S("pNumeroNSFim=50"), S("pOperacao=1"), S("pCodigoTribMunic=1401")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // The three are A/1, A/2 and A/4. A/3 has no complement, A/60 lies above 50 and B/1 is of
    // another series.
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("5:3 notas atualizadas!"), S("5:Concluído: 3 gravados.")}));
    EXPECT_EQ(Codigos(), (QStringList{S("A/1=1401"), S("A/2=1401"), S("A/4=1401"), S("A/60=antigo"), S("B/1=antigo")}));

    // Without a number range the whole series is taken, so A/60 joins the other three and the
    // count rises to 4. Operation 0 needs no code and leaves the column empty.
    r = Rodar({S("pDataIni=01/01/2024"), S("pDataFim=31/01/2024"), S("pSerieNS=A"), S("pOperacao=0")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("5:4 notas atualizadas!"), S("5:Concluído: 4 gravados.")}));
    EXPECT_EQ(Codigos(), (QStringList{S("A/1=-"), S("A/2=-"), S("A/4=-"), S("A/60=-"), S("B/1=antigo")}));

    // One invoice, and none (another month).
    r = Rodar({S("pDataIni=01/01/2024"), S("pDataFim=31/01/2024"), S("pSerieNS=B"), S("pOperacao=1")});
    // A single invoice uses the singular wording in both messages. No code was passed, so the one
    // filled in from the office is written.
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("5:1 nota atualizada!"), S("5:Concluído: 1 gravado.")}));
    EXPECT_EQ(Codigos().last(), S("B/1=0107")); // the office's code, trimmed
    // This period has valid dates but no invoices, so the run is carried out and ends with nothing
    // written, unlike the refused parameters tested below.
    r = Rodar({S("pDataIni=01/02/2024"), S("pDataFim=29/02/2024"), S("pSerieNS=A"), S("pOperacao=0")});
    EXPECT_EQ(r.CodigoSaida(), 1); // nothing written
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("1:Nenhuma nota atualizada"), S("0:Nada foi gravado.")}));
}

TEST_F(DbCodigoTributMunicRpsTest, TheOperationFillsTheOfficesCodeOrEmptiesIt)
{
    TnDMPowerParam &dp = Ferramenta("TKalvoDPGerarCodigoTributMunicRps");
    EXPECT_EQ(dp.Param(S("pCodigoEscrit")).GetAsString(), S("1")); // the active office
    // The reference is kept through the changes of operation, so the checks below read the same
    // item as its state is switched.
    TnpqParamItem &codigo = dp.Param(S("pCodigoTribMunic"));
    EXPECT_FALSE(codigo.Enabled());
    // Operation 1 enables the code, makes it required and fills it with the office's trimmed
    // value; operation 0 undoes all three.
    dp.npqPowerParam().AlterarValor(S("pOperacao"), S("1"));
    EXPECT_TRUE(codigo.Enabled());
    EXPECT_TRUE(codigo.Requerid());
    EXPECT_EQ(codigo.GetAsString(), S("0107"));
    dp.npqPowerParam().AlterarValor(S("pOperacao"), S("0"));
    EXPECT_FALSE(codigo.Enabled());
    EXPECT_FALSE(codigo.Requerid());
    EXPECT_TRUE(codigo.IsEmpty());

    // With 0 as the active office, Refresh has to leave the parameter empty and not show a zero.
    nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), S("0"));
    dp.Refresh();
    EXPECT_TRUE(dp.Param(S("pCodigoEscrit")).IsEmpty());
}

TEST_F(DbCodigoTributMunicRpsTest, RefusedParametersWriteNothing)
{
    // Pairs a set of parameters with the one that must be named in the refusal.
    struct Caso {
        QStringList valores;
        const char *campo;
    };
    // These values are valid for the date and number cases, so the only thing wrong there is the
    // pair that each case puts in front.
    const QStringList base = {S("pSerieNS=A"), S("pOperacao=1"), S("pCodigoTribMunic=X")};
    // The cases are a period that ends before it starts, a number range from 5 to 4, series A1,
    // for which SetUp wrote no invoice, and operation 1 with its code blanked after the office's
    // was filled in.
    const Caso casos[] = {
        {QStringList{S("pDataIni=01/02/2024"), S("pDataFim=31/01/2024")} + base, "pDataFim"},
        {QStringList{S("pDataIni=01/01/2024"), S("pDataFim=31/01/2024"), S("pNumeroNSIni=5"), S("pNumeroNSFim=4")} +
             base,
         "pNumeroNSFim"},
        {{S("pDataIni=01/01/2024"), S("pDataFim=31/01/2024"), S("pSerieNS=A1"), S("pOperacao=0")}, "pSerieNS"},
        {{S("pDataIni=01/01/2024"), S("pDataFim=31/01/2024"), S("pSerieNS=A"), S("pOperacao=1"),
          S("pCodigoTribMunic=")},
         "pCodigoTribMunic"},
    };
    for (const Caso &c : casos) {
        // All cases fail at the same lines, so the trace tells which one it was.
        SCOPED_TRACE(c.campo);
        const TnResultadoExecucao r = Rodar(c.valores);
        EXPECT_EQ(r.Status, TnStatusExecucao::Recusado);
        // The status alone would also pass for a refusal over some other parameter; the field name
        // ties it to the expected one.
        EXPECT_EQ(r.Campo, S(c.campo)) << r.Mensagem.toStdString();
    }
    // All five complements still hold the old code after the four runs, so no refusal wrote
    // anything on its way.
    EXPECT_EQ(Codigos().filter(S("=antigo")).size(), 5);
}

} // namespace
