// Tax lines of imported invoices: the ISS tax made under the highest free code, the configurations' ISS code filled,
// the lines each office's codes call for, invoices with lines left alone, and a second run writing nothing.
#include "billing/processes/tests/DbServicoVariavelApoio.h"

namespace
{

using namespace KalvoServicoVariavelTeste;

class DbGerarImpostoNFImportadasTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'Dois')");
        Exec("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (2, 1, 0)");
        Exec("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) values "
             "(9986, 0, 'Outro', '1.01'), (9985, 0, 'Outro', '1.01')");
        // Office 1: ISS rate without a code; IRRF, PIS, COFINS and CSLL each with its code.
        Exec("update CFGESCRITORIO set ALIQISS = 5, ALIQIRRF = 1.5, CODIGOIMPOSTOIRRF = 100, VARIACAOIMPOSTOIRRF = 0, "
             "ALIQPIS = 0.65, CODIGOIMPOSTOPIS = 101, VARIACAOIMPOSTOPIS = 0, ALIQCOFINS = 3, CODIGOIMPOSTOCOFINS = "
             "102, "
             "VARIACAOIMPOSTOCOFINS = 0, ALIQCSLL = 1, CODIGOIMPOSTOCSLL = 103, VARIACAOIMPOSTOCSLL = 0 "
             "where CODIGOESCRIT = 1");
        // Office 2: its own ISS code, and the combined PIS/COFINS/CSLL code beside the separate ones.
        Exec("update CFGESCRITORIO set ALIQISS = 2, CODIGOIMPOSTOISS = 300, VARIACAOIMPOSTOISS = 1, ALIQPIS = 0.65, "
             "CODIGOIMPOSTOPIS = 101, VARIACAOIMPOSTOPIS = 0, ALIQCOFINS = 3, CODIGOIMPOSTOCOFINS = 102, "
             "VARIACAOIMPOSTOCOFINS = 0, ALIQCSLL = 1, CODIGOIMPOSTOCSLL = 103, VARIACAOIMPOSTOCSLL = 0, "
             "CODIGOIMPOSTOPISCOFINSCSLL = 200, VARIACAOIMPOSTOPISCOFINSCSLL = 0 where CODIGOESCRIT = 2");
        Nota(1, "A", 1, "1000", "50", "15");
        Nota(1, "A", 2, "0", "0", "15"); // no ISS: its IRRF line takes sequence 1
        Nota(1, "A", 3, "1000", "50", "15");
        Exec("insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, "
             "CODIGOIMPOSTO, VARIACAOIMPOSTO) values (1, 'A', 3, 1, 3, 100, 0)");
        Nota(2, "B", 1, "1000", "20", "0");
        Nota(1, "A", 9, "1000", "50", "15", D(1, 2)); // another month
    }
    static void Nota(int escrit, const char *serie, int numero, const char *baseIss, const char *iss, const char *irrf,
                     const QDate &emissao = D(10, 1))
    {
        Exec(
            "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
            "VALORBRUTO, VALORSERVICO, BASEISS, VALORISS, BASEIRRF, VALORIRRF, BASEPIS, VALORPIS, BASECOFINS, "
            "VALORCOFINS, BASECSLL, VALORCSLL, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values "
            "(?, ?, ?, 100, ?, ?, 1000, 1000, ?, ?, 1000, ?, 1000, 6.5, 900, 30, 800, 10, 1, ?, 1)",
            {escrit, S(serie), numero, emissao, emissao, V(baseIss), V(iss), V(irrf), QDateTime(emissao, QTime(8, 0))});
    }
    // "office/series/number seq kind code/var base value rate" of every tax line.
    static QStringList Linhas()
    {
        QStringList r;
        const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
            S("select CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
              "BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO from SERVICONOTAIMPOSTO "
              "order by CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            auto f = [&](const char *c) { return ds->FieldByName(S(c))->AsString(); };
            auto d = [&](const char *c) { return ds->FieldByName(S(c))->AsDecimal().ToString(); };
            r << f("CODIGOESCRIT") + u'/' + f("SERIENS") + u'/' + f("NUMERONS") + u' ' + f("SEQNOTAIMPOSTO") + u' ' +
                     f("TIPOIMPOSTO") + u' ' + f("CODIGOIMPOSTO") + u'/' + f("VARIACAOIMPOSTO") + u' ' +
                     d("BASEIMPOSTO") + u' ' + d("VALORIMPOSTO") + u' ' + d("ALIQIMPOSTO");
        }
        return r;
    }
};

TEST_F(DbGerarImpostoNFImportadasTest, WritesTheLinesEachOfficesCodesCallForOnceOnly)
{
    const std::map<QString, QString> periodo = {{S("pDataInicial"), S("01/01/2024")},
                                                {S("pDataFinal"), S("31/01/2024")}};
    TnResultadoExecucao r = Executar("TKalvoDPGerarImpostoNFImportadas", periodo);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << MensagensFerramenta().join(u'\n').toStdString();
    // Invoice A-3 had its line already.
    EXPECT_EQ(MensagensFerramenta(), (QStringList{S("4:Geração de Impostos Concluído!"),
                                                  S("5:Concluído: 4 gravados (1 já gravado(s) anteriormente).")}));
    // The new ISS tax under the highest free code, and office 1's configuration takes it.
    EXPECT_EQ(
        nDMSQLDataSet::PegarValorCampo(S("IMPOSTO"), S("CODIGOIMPOSTO"), S("CODIGOGRUPOIMPOSTO = '3.01'")).toInt(),
        9984);
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("CODIGOIMPOSTOISS"), S("CODIGOESCRIT = 1")).toInt(),
              9984);
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("CODIGOIMPOSTOISS"), S("CODIGOESCRIT = 2")).toInt(),
              300);
    const QStringList esperadas = {
        S("1/A/1 1 1 9984/0 1000.00 50.00 5.0000"), S("1/A/1 2 3 100/0 1000.00 15.00 1.5000"),
        S("1/A/1 3 4 101/0 1000.00 6.50 0.6500"),   S("1/A/1 4 5 102/0 900.00 30.00 3.0000"),
        S("1/A/1 5 6 103/0 800.00 10.00 1.0000"),   S("1/A/2 1 3 100/0 1000.00 15.00 1.5000"),
        S("1/A/2 2 4 101/0 1000.00 6.50 0.6500"),   S("1/A/2 3 5 102/0 900.00 30.00 3.0000"),
        S("1/A/2 4 6 103/0 800.00 10.00 1.0000"),   S("1/A/3 1 3 100/0 0.00 0.00 0.0000"),
        S("2/B/1 1 1 300/1 1000.00 20.00 2.0000"),  S("2/B/1 2 7 200/0 1000.00 46.50 4.6500"),
    };
    EXPECT_EQ(Linhas(), esperadas) << Linhas().join(u'\n').toStdString();

    // Run again: every invoice has its lines, nothing more is written, and that is what was asked.
    r = Executar("TKalvoDPGerarImpostoNFImportadas", periodo);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Conclusao, S("Concluído: nenhuma nota nova; 4 já gravado(s) anteriormente."));
    EXPECT_EQ(Linhas(), esperadas);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("IMPOSTO"), QString(), S("CODIGOGRUPOIMPOSTO = '3.01'")), 1);
}

TEST_F(DbGerarImpostoNFImportadasTest, AFailureRollsEverythingBackAndSaysSo)
{
    // A tax line that cannot be stored (its code column refuses the combined code's missing variation).
    Exec("update CFGESCRITORIO set VARIACAOIMPOSTOPISCOFINSCSLL = null where CODIGOESCRIT = 2");
    const TnResultadoExecucao r = Executar("TKalvoDPGerarImpostoNFImportadas",
                                           {{S("pDataInicial"), S("01/01/2024")}, {S("pDataFinal"), S("31/01/2024")}});
    EXPECT_EQ(r.Status, TnStatusExecucao::Concluido);
    const QStringList m = MensagensFerramenta();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0], S("0:Geração de Impostos Cancelado! Não foi possivel gerar todos os impostos."));
    EXPECT_EQ(m[2], S("0:Nada foi gravado.")) << m.join(u'\n').toStdString();
    EXPECT_EQ(Linhas(), QStringList{S("1/A/3 1 3 100/0 0.00 0.00 0.0000")});
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("IMPOSTO"), S("CODIGOGRUPOIMPOSTO = '3.01'")));
    EXPECT_TRUE(
        nDMSQLDataSet::PegarValorCampo(S("CFGESCRITORIO"), S("CODIGOIMPOSTOISS"), S("CODIGOESCRIT = 1")).isNull());
}

} // namespace
