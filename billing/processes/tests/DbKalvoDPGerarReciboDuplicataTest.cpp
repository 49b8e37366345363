// Receipt report selection: office and date range, documents bound as typed (quotes included), order by client.
#include "billing/processes/KalvoDPGerarReciboDuplicata.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"

using namespace KalvoGerarNotaTeste;

namespace
{

class DbGerarReciboDuplicataTest : public DbGerarNotaBase
{
  protected:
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
        for (const auto &c : contas) {
            Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, "
                 "VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, ?, ?, 100, 3, 1, ?, 2)",
                 {S(c.dcto), c.cliente, D(1, 3), D(10, 3), agora});
            Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR) "
                 "values (1, ?, 1, ?, 100)",
                 {S(c.dcto), c.recebido});
        }
    }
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

} // namespace
