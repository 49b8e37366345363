// Receipt report selection: office and date range, documents bound as typed (quotes included), order by client.
#include "billing/processes/KalvoDPGerarReciboDuplicata.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/contracts/ReciboDuplicata.h"
#include "framework/modules/Progress.h"
#include "framework/modules/Relatorios.h"
#include "tests/support/TextoPdf.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace KalvoGerarNotaTeste;

namespace
{

// The fixture stores five settled titles of two clients, each with one receipt, and Recibos runs
// the selection over March 2024. The layout test sets the same parameters on the report objects
// instead, and reads the PDF they write into the temporary folder.
class DbGerarReciboDuplicataTest : public DbGerarNotaBase
{
  protected:
    // The folder is removed with the fixture object, and each test has its own, so no PDF passes
    // from one test to another.
    QTemporaryDir FPasta;
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Cliente(100, "Alfa");
        Cliente(101, "Beta");
        const QDateTime agora(D(1, 3), QTime(8, 0));
        const struct {
            const char *dcto;
            int cliente;
            QDate recebido;
        } contas[] = {{"D1", 101, D(5, 3)},
                      {"D2", 100, D(6, 3)},
                      {"D'3", 100, D(7, 3)},
                      {"D3", 100, D(8, 3)},
                      {"D4", 100, D(9, 4)}};
        // All titles share issue date, due date and value; only the date received differs. D4 is
        // issued in March like the others but received on 9 April, so leaving it out proves that
        // the range looks at the receipt.
        for (const auto &c : contas) {
            Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, "
                 "VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, ?, ?, 100, 3, 1, ?, 2)",
                 {S(c.dcto), c.cliente, D(1, 3), D(10, 3), agora});
            Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR) "
                 "values (1, ?, 1, ?, 100)",
                 {S(c.dcto), c.recebido});
        }
    }
    // Returns the selection as "client:document" pairs in the order of the data set, joined by
    // commas. The process is created and configured once and used again, so all four parameters
    // are set on each call to keep nothing of the call before. An empty selection must still end
    // with Ok.
    QString Recibos(const QString &documentos, const QString &escrit = S("1"))
    {
        if (!FProcesso) {
            FProcesso = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarReciboDuplicata"));
            FProcesso->Configurar();
        }
        FProcesso->Param(S("pDataInicial")).SetAsDate(D(1, 3));
        FProcesso->Param(S("pDataFinal")).SetAsDate(D(31, 3));
        FProcesso->Param(S("pCodigoEscrit")).SetAsString(escrit);
        FProcesso->Param(S("pNumeroDcto")).SetAsString(documentos);
        const TnResultadoExecucao r = nExecutarProcesso(*FProcesso, {.Interativo = false});
        // An ASSERT cannot be used here, because it returns without a value and this method gives
        // back a string.
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        TnClientDataSet &ds = static_cast<TKalvoDPGerarReciboDuplicata &>(*FProcesso).nSQLReciboDuplicata();
        QStringList r2;
        for (ds.First(); !ds.Eof(); ds.Next())
            r2 << ds.FieldByName(S("RAZAOSOCIALCLIENTE"))->AsString() + S(":") +
                      ds.FieldByName(S("NUMERODCTOCR"))->AsString();
        return r2.join(u',');
    }
};

TEST_F(DbGerarReciboDuplicataTest, DocumentsAreBoundAsTyped)
{
    // An empty list selects every document; otherwise semicolons separate them, blanks around a
    // name are dropped and empty entries ignored. Both D'3 and D3 are stored, so a lost quote
    // would pick the wrong one. The text with "or" would select everything if it were joined into
    // the SQL; bound as a value, it matches no document. Rows come by client, then by number: D'3
    // stands before D2 although it was received later.
    const struct {
        const char *documentos, *escrit, *esperado;
    } casos[] = {
        {"", "1", "Alfa:D'3,Alfa:D2,Alfa:D3,Beta:D1"}, // the receipt of D4 lies after the range
        {"D1;D2", "1", "Alfa:D2,Beta:D1"},
        {" D2 ; ; D1 ", "1", "Alfa:D2,Beta:D1"},
        {"D'3", "1", "Alfa:D'3"}, // the quote is part of the document, not stripped
        {"D3", "1", "Alfa:D3"},
        {"D3' or '1'='1", "1", ""},
        {"D1;D2", "1;2", ""}, // several offices: office 0
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.documentos);
        EXPECT_EQ(Recibos(S(c.documentos), S(c.escrit)), S(c.esperado));
    }
}

// The receipt layouts over the selection: one receipt per row in each, the progress in four steps, the PDF read
// back; every receipt is signed over the office's name and CNPJ, and the one with the office's logo place has its
// letterhead too; a progress cancelled lays out nothing.
TEST_F(DbGerarReciboDuplicataTest, TheReceiptLayoutsPrintOneReceiptPerSelectedRow)
{
    // Only D2 gets a fine, interest and a note, so the 1,50, the 0,75 and the note looked for in
    // the PDF can come from its receipt alone.
    Exec("update CONTARECEBIDA set MULTARCTOCR = 1.5, JURORCTOCR = 0.75, OBSERVRCTO = 'pago no balcão' "
         "where NUMERODCTOCR = 'D2'");
    Exec("update ESTAB set INSCRFEDERAL = '12345678000195' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
    Exec("update ESCRITORIO set NOMEESCRIT = 'Escritório Contábil Um' where CODIGOESCRIT = 1");
    struct Caso {
        const char *classe;
        bool timbre;
    };
    const Caso casos[] = {{"TKalvoRRReciboDuplicataContinuo", false},
                          {"TKalvoRRReciboDuplicataGrafico", false},
                          {"TKalvoRRReciboDuplicataLogotipo", true}};
    const QString pdf = QDir(FPasta.path()).filePath(S("recibos.pdf"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        std::unique_ptr<TnRelatorio> rel = CriarDMNovoAs<TnRelatorio>(S(c.classe));
        rel->SetParametro(S("pCodigoEscrit"), 1);
        rel->SetParametro(S("pDataInicial"), D(1, 3));
        rel->SetParametro(S("pDataFinal"), D(31, 3));
        rel->SetParametro(S("pNumeroDcto"), S("D1;D2"));
        QList<int> passos;
        TnFraProgresso *progresso = nullptr;
        int recibos = 0;
        // The progress the report shows, followed step by step.
        nSetObservadorProgresso([&](TnFraProgresso *p) {
            progresso = p;
            // The signal may come several times at the same position; only a change of position is
            // recorded, so the list can be compared with the four steps.
            QObject::connect(p, &TnFraProgresso::Alterado, p, [&passos, p] {
                if (passos.isEmpty() || passos.last() != p->PosicaoTotal())
                    passos << p->PosicaoTotal();
            });
        });
        recibos = dynamic_cast<IKalvoReciboDuplicata &>(*rel).Visualizar(pdf);
        // The observer refers to variables of this turn of the loop, so it is taken away before
        // they go out of scope. The progress itself is still read below and has to outlive the
        // call to Visualizar.
        nSetObservadorProgresso({});
        EXPECT_EQ(recibos, 2);
        ASSERT_NE(progresso, nullptr);
        EXPECT_EQ(progresso->QuantidadeTotal(), 4);
        // Positions recorded before step 1, such as a starting 0, are left out of the comparison.
        // If step 1 never came, indexOf gives -1 and the list cannot match.
        EXPECT_EQ(passos.mid(passos.indexOf(1)), (QList<int>{1, 2, 3, 4}));
        const QString texto = nTextoPdfCompacto(pdf);
        EXPECT_EQ(texto.count(S("RECIBO")), 2) << texto.toStdString();
        for (const char *t : {"Recebemos de Alfa (código 100) a importância de R$ 100,00, referente ao documento D2",
                              "Recebemos de Beta (código 101)", "pago no balcão", "1,50", "0,75"})
            EXPECT_TRUE(texto.contains(S(t))) << t << "\n" << texto.toStdString();
        // Under each receipt's line to sign, and in each letterhead.
        const int vezes = c.timbre ? 4 : 2;
        // Two receipts with one signature each make 2; the layout with a letterhead prints name
        // and CNPJ once more on each, which makes 4.
        EXPECT_EQ(texto.count(S("Escritório Contábil Um")), vezes) << texto.toStdString();
        EXPECT_EQ(texto.count(S("CNPJ/CPF: 12.345.678/0001-95")), vezes) << texto.toStdString();
        EXPECT_FALSE(texto.contains(S("D3")));
    }

    // Cancelled at the selection's first step: nothing is laid out.
    std::unique_ptr<TnRelatorio> rel = CriarDMNovoAs<TnRelatorio>(S("TKalvoRRReciboDuplicataGrafico"));
    rel->SetParametro(S("pCodigoEscrit"), 1);
    rel->SetParametro(S("pDataInicial"), D(1, 3));
    rel->SetParametro(S("pDataFinal"), D(31, 3));
    // The loop above wrote to this same path. Its last PDF has to go first, or the check that no
    // file exists would find it.
    QFile::remove(pdf);
    nSetObservadorProgresso([&](TnFraProgresso *) { QMetaObject::invokeMethod(rel.get(), "Cancelar"); });
    // The observer refers to rel. Being declared after it, the guard runs first on leaving the
    // test and clears the observer while the report still exists, even if something throws on the
    // way.
    const auto sem = qScopeGuard([] { nSetObservadorProgresso({}); });
    int recibos = -1;
    // Cancelling has to come out of Visualizar as EnAbort, not as a count of zero receipts.
    EXPECT_THROW(recibos = dynamic_cast<IKalvoReciboDuplicata &>(*rel).Visualizar(pdf), EnAbort);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
