// Withholdings over the bases already billed to the same client on the same date (by issue date, or by the
// receivable's due date), in the database and earlier in the same run, and the detail rows that record which
// invoices entered the accumulation.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"

#include <gtest/gtest.h>

using namespace KalvoGerarNotaTeste;

namespace
{

// An invoice stored before the run: bases and withholdings, an IRRF line, and for a term sale its receivable.
struct NotaAnterior {
    int numero;
    int cliente;
    QDate emissao;
    int vistaPrazo;
    QDate vcto;
    const char *baseIrrf, *irrf;
    const char *basePcc, *pis, *cofins, *csll;
};

class DbGerarNotaFiscalBasesTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        RetencoesFederais("10");
        Servico(13, "Consultoria", "B");
        Exec("update SERVICOESCRIT set IRRF = '1', PIS = '1', COFINS = '1', CSLL = '1'");
        Cliente(100, "Ana");
        Exec("update SERVICOCONTRATO set IRRF = '1', PIS = '1', COFINS = '1', CSLL = '1'");
    }
    static void Anterior(const NotaAnterior &n)
    {
        Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
             "VISTAPRAZO, BASEIRRF, VALORIRRF, BASEPIS, BASECOFINS, BASECSLL, VALORPIS, VALORCOFINS, VALORCSLL, "
             "CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
             "values (1, 'B', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', '0', 1, ?, 1)",
             {n.numero, n.cliente, n.emissao, n.emissao, n.vistaPrazo, V(n.baseIrrf), V(n.irrf), V(n.basePcc),
              V(n.basePcc), V(n.basePcc), V(n.pis), V(n.cofins), V(n.csll), QDateTime(n.emissao, QTime(8, 0))});
        if (Dec(n.baseIrrf).Sign() > 0)
            Exec("insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, "
                 "CODIGOIMPOSTO, VARIACAOIMPOSTO, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO) "
                 "values (1, 'B', ?, 1, 3, 1708, 0, ?, ?, 1.5)",
                 {n.numero, V(n.baseIrrf), V(n.irrf)});
        if (n.vcto.isValid())
            Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, "
                 "DATAEMISSAOCR, "
                 "DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
                 "values (1, ?, ?, 'B', ?, ?, ?, 100, 1, 1, ?, 1)",
                 {S("B%1").arg(n.numero), n.cliente, n.numero, n.emissao, n.vcto, QDateTime(n.emissao, QTime(8, 0))});
    }
    // "number:IRRF PIS COFINS CSLL" of every working invoice, by number.
    QStringList Retencoes() const
    {
        QStringList r;
        TnClientDataSet &n = P().cdsServicoNota;
        n.SetIndexFieldNames(S("NUMERONS"));
        for (n.First(); !n.Eof(); n.Next()) {
            QStringList v;
            for (const char *c : {"VALORIRRF", "VALORPIS", "VALORCOFINS", "VALORCSLL"})
                v << n.FieldByName(S(c))->AsDecimal().Normalized().ToString();
            r << n.FieldByName(S("NUMERONS"))->AsString() + u':' + v.join(u' ');
        }
        return r;
    }
    // "invoice<-detail invoice" of a detail set.
    static QStringList Detalhes(TnClientDataSet &d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName(S("SerieNS"))->AsString() + d.FieldByName(S("NumeroNS"))->AsString() + S("<-") +
                     d.FieldByName(S("SerieNSDet"))->AsString() + d.FieldByName(S("NumeroNSDet"))->AsString();
        r.sort();
        return r;
    }
};

TEST_F(DbGerarNotaFiscalBasesTest, SameIssueDateOnly)
{
    struct Caso {
        const char *nome;
        NotaAnterior anterior;
        const char *valor;
        QStringList retencoes;
        QStringList detalhesIrrf;
    };
    const QList<Caso> casos = {
        {"nota do mesmo dia sem retenção: IRRF e PIS/COFINS/CSLL sobre a soma",
         {10, 100, D(15, 3), 2, {}, "500", "0", "500", "0", "0", "0"},
         "500",
         {S("1:15 6.5 30 10")},
         {S("A1<-B10")}},
        {"nota da véspera não conta",
         {10, 100, D(14, 3), 2, {}, "500", "0", "500", "0", "0", "0"},
         "500",
         {S("1:0 3.25 15 5")},
         {}},
        {"nota de outro cliente não conta",
         {10, 9, D(15, 3), 2, {}, "500", "0", "500", "0", "0", "0"},
         "500",
         {S("1:0 3.25 15 5")},
         {}},
        {"retido antes no dia: IRRF devido menos o retido, sem mínimo; PIS/COFINS/CSLL sem limite",
         {10, 100, D(15, 3), 2, {}, "1000", "15", "1000", "6.5", "30", "10"},
         "600",
         {S("1:9 3.9 18 6")},
         {S("A1<-B10")}},
        {"retido antes no dia mais que o devido agora: IRRF zero, nunca negativo",
         {10, 100, D(15, 3), 2, {}, "1000", "20", "0", "0", "0", "0"},
         "100",
         {S("1:0 0 0 0")},
         {S("A1<-B10")}},
        {"só o PIS retido antes também tira o limite",
         {10, 100, D(15, 3), 2, {}, "0", "0", "1000", "6.5", "0", "0"},
         "100",
         {S("1:0 0.65 33 11")},
         {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *t : {"SERVICONOTAIMPOSTO", "CONTARECEBER", "SERVICONOTA", "SERVICOFIXO"})
            Exec((std::string("delete from ") + t).c_str());
        Anterior(c.anterior);
        Fixo(100, 10, c.valor);
        const TnResultadoExecucao r = Calcular();
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
        EXPECT_EQ(Retencoes(), c.retencoes);
        EXPECT_EQ(Detalhes(P().cdsBaseIRRFInf), c.detalhesIrrf);
    }
}

TEST_F(DbGerarNotaFiscalBasesTest, DueDateOptionCountsTermInvoicesByReceivableAndCashByIssue)
{
    Exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL) values (1, 2, 2)");
    Anterior({10, 100, D(1, 3), 2, D(25, 3), "300", "0", "300", "0", "0", "0"});  // term, due on the run's due date
    Anterior({11, 100, D(25, 3), 1, {}, "300", "0", "300", "0", "0", "0"});       // cash, issued on it
    Anterior({12, 100, D(10, 3), 2, D(26, 3), "300", "0", "300", "0", "0", "0"}); // term, due a day later
    Fixo(100, 10, "100");
    const TnResultadoExecucao r = Calcular(); // term sale, one due date 2024-03-25
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    // Over 700: IRRF 10.50; PIS 4.55, COFINS 21, CSLL 7.
    EXPECT_EQ(Retencoes(), QStringList{S("1:10.5 4.55 21 7")});
    EXPECT_EQ(Detalhes(P().cdsBaseIRRFInf), (QStringList{S("A1<-B10"), S("A1<-B11")}));
    EXPECT_EQ(Detalhes(P().cdsBasePCCInf), (QStringList{S("A1<-B10"), S("A1<-B11")}));
}

TEST_F(DbGerarNotaFiscalBasesTest, DueDateOptionUsesEachClientsOwnDueDate)
{
    // Ana falls due on the 25th, Bia on 4 April; each counts only what is due on her own date.
    Exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL) values (1, 2, 2)");
    Cliente(200, "Bia");
    Exec("update SERVICOCONTRATO set IRRF = '1', PIS = '1', COFINS = '1', CSLL = '1'");
    Exec("update SERVICOCONTRATO set DIAVCTO = 20 where CODIGOCLIENTE = 200");
    Anterior({10, 200, D(1, 3), 2, D(4, 4), "700", "0", "700", "0", "0", "0"}); // Bia's, due on her date
    Anterior({11, 100, D(1, 3), 2, D(4, 4), "700", "0", "700", "0", "0", "0"}); // Ana's, due on Bia's date
    Fixo(100, 10, "100");
    Fixo(200, 10, "100");
    const TnResultadoExecucao r = Calcular({{S("pDesconsidDataVcto"), S("0")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    // Ana: 100 alone, under the minimum and the limit. Bia: over 800, IRRF 12; PIS 5.20, COFINS 24, CSLL 8.
    EXPECT_EQ(Retencoes(), (QStringList{S("1:0 0 0 0"), S("2:12 5.2 24 8")}));
    EXPECT_EQ(Detalhes(P().cdsBaseIRRFInf), QStringList{S("A2<-B10")});
    EXPECT_EQ(Detalhes(P().cdsBasePCCInf), QStringList{S("A2<-B10")});
}

TEST_F(DbGerarNotaFiscalBasesTest, InvoicesOfOneClientInOneRunSeeEachOther)
{
    // Two municipal service codes give the client two invoices under an NFS-e system that splits them.
    Fixo(100, 10, "500");
    Fixo(100, 13, "500");
    for (int sistema : {3, 0}) {
        SCOPED_TRACE(sistema);
        Cfg("SISTEMANFSE", sistema);
        const TnResultadoExecucao r = Calcular();
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
        if (sistema == 3) {
            // The second invoice withholds the IRRF that the first, under the minimum alone, did not; the
            // first withheld PIS/COFINS/CSLL, so the second withholds them on its own base with no limit.
            EXPECT_EQ(Retencoes(), (QStringList{S("1:0 3.25 15 5"), S("2:15 3.25 15 5")}));
            EXPECT_EQ(Detalhes(P().cdsBaseIRRFInf), (QStringList{S("A1<-A1"), S("A2<-A1"), S("A2<-A2")}));
            QSet<int> ids;
            for (TnClientDataSet *d : {&P().cdsBaseIRRFInf, &P().cdsBasePCCInf})
                for (d->First(); !d->Eof(); d->Next())
                    ids.insert(d->FieldByName(S("id"))->AsInteger());
            EXPECT_EQ(ids.size(), P().cdsBaseIRRFInf.RecordCount() + P().cdsBasePCCInf.RecordCount());
        } else {
            // One invoice of 1000 without an NFS-e system.
            EXPECT_EQ(Retencoes(), QStringList{S("1:15 6.5 30 10")});
            EXPECT_TRUE(Detalhes(P().cdsBaseIRRFInf).isEmpty());
        }
    }
}

TEST_F(DbGerarNotaFiscalBasesTest, WrittenDetailRowsPointAtTheEarlierInvoices)
{
    Anterior({10, 100, D(15, 3), 2, {}, "500", "0", "500", "0", "0", "0"});
    Fixo(100, 10, "500");
    const TnResultadoExecucao r = Rodar();
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    const auto d = Nutildb::AbrirSQL(S("select SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO from "
                                       "SNBASEIMPDET order by TIPOIMPOSTO"));
    QStringList linhas;
    for (d->First(); !d->Eof(); d->Next())
        linhas << S("%1%2<-%3%4 %5")
                      .arg(d->Fields(0)->AsString())
                      .arg(d->Fields(1)->AsInteger())
                      .arg(d->Fields(2)->AsString())
                      .arg(d->Fields(3)->AsInteger())
                      .arg(d->Fields(4)->AsInteger());
    EXPECT_EQ(linhas, (QStringList{S("A1<-B10 3"), S("A1<-B10 7")}));
    // The withholding written is the one of the summed bases, in its tax line too.
    EXPECT_EQ(Qtd("SERVICONOTAIMPOSTO", "SERIENS = 'A' and NUMERONS = 1 and TIPOIMPOSTO = 3 and VALORIMPOSTO = 15"), 1);
}

TEST_F(DbGerarNotaFiscalBasesTest, IrrfExceptionTakesItsRatesEarlierBaseAndAddsARowPerOtherRate)
{
    Anterior({10, 100, D(15, 3), 2, {}, "500", "0", "0", "0", "0", "0"});
    Exec("insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO, "
         "VARIACAOIMPOSTO, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO) values (1, 'B', 10, 2, 3, 3280, 1, 250, 0, 4.8)");
    Exec("insert into EXCECAOIRRF (CODIGOEXCECAOIRRF, CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCREXCECAOIRRF, ALIQIRRF) "
         "values (3, 1708, 0, 'Serviços profissionais', 1.5)");
    Exec("insert into EXCECAOIRRFSERVICOESCRIT (CODIGOEXCECAOIRRF, CODIGOSERVICOESCRIT, BASEIRRF) values (3, 10, 1)");
    Exec("insert into SERVICOCONTRATOEXCECAOIRRF (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOIRRF) values (1, 100, 3)");
    Fixo(100, 10, "500");
    const TnResultadoExecucao r = Rodar();
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido)
        << r.Mensagem.toStdString() << Mensagens().join(u'\n').toStdString();
    // 1.5 % of the day's 1000 for the exception's rate; 4.8 % of the 250 billed earlier at that rate, in a row
    // of its own (no base of this invoice).
    const auto t = Nutildb::AbrirSQL(S("select CODIGOIMPOSTO, VARIACAOIMPOSTO, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO "
                                       "from SERVICONOTAIMPOSTO where SERIENS = 'A' and TIPOIMPOSTO = 3 "
                                       "order by SEQNOTAIMPOSTO"));
    QStringList linhas;
    for (t->First(); !t->Eof(); t->Next())
        linhas << S("%1/%2 %3 %4 %5")
                      .arg(t->Fields(0)->AsInteger())
                      .arg(t->Fields(1)->AsInteger())
                      .arg(t->Fields(2)->AsDecimal().ToString(2), t->Fields(3)->AsDecimal().ToString(2),
                           t->Fields(4)->AsDecimal().ToString(2));
    EXPECT_EQ(linhas, (QStringList{S("3280/1 0.00 12.00 4.80"), S("1708/0 500.00 15.00 1.50")}));
    EXPECT_EQ(Qtd("SERVICONOTA", "SERIENS = 'A' and VALORIRRF = 27"), 1);
}

TEST_F(DbGerarNotaFiscalBasesTest, HeadOfficeAndBranchShareTheDaysBases)
{
    Exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL, RETENCOESFIN) "
         "values (1, 1, 1, 1)");
    Exec("update PESSOAFINANCEIRO set INSCFEDERAL = '12.345.678/0001-90', TIPOINSCFEDERAL = 2 where CODIGOPESSOAFIN = "
         "100");
    Cliente(101, "Ana filial", true, "12.345.678/0002-71", 2);
    Cliente(102, "Outra empresa", true, "98.765.432/0001-98", 2);
    Anterior({10, 101, D(15, 3), 2, {}, "500", "0", "0", "0", "0", "0"}); // the branch, the same day
    Anterior({11, 102, D(15, 3), 2, {}, "500", "0", "0", "0", "0", "0"}); // another company
    Fixo(100, 10, "500");
    const TnResultadoExecucao r = Calcular();
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Retencoes(), QStringList{S("1:15 3.25 15 5")});
    EXPECT_EQ(Detalhes(P().cdsBaseIRRFInf), QStringList{S("A1<-B10")});
}

} // namespace
