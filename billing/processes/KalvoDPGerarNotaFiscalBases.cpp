// Invoice generation: withholding bases already billed to a client (head office and branches).
//
// For the invoice being computed (current row of cdsServicoNota) the two steps
// rebuild cdsBaseIRRF / cdsBasePCC with what the client, and the other clients
// of its company root, were already billed on the same single date, in the
// database and earlier in this run, and record every invoice that entered the
// accumulation as a detail row (cdsBaseIRRFInf / cdsBasePCCInf, written to
// SNBASEIMPDET with the invoices).
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/SQLText.h"
#include "framework/data/Schema.h"

#include <QScopeGuard>
#include <utility>

namespace
{

// Which earlier invoices entered the withholding of an invoice: TIPOIMPOSTO 3
// (IRRF) or 7 (PIS/COFINS/CSLL). ID is unique over the table.
TnTableDeclarer declSnBaseImpDet([] {
    return TnTableDef(L("SNBASEIMPDET"))
        .Integer(L("ID"), true)
        .SmallInt(L("CODIGOESCRIT"), true)
        .String(L("SERIENS"), 4, true)
        .Integer(L("NUMERONS"), true)
        .String(L("SERIENSDET"), 4)
        .Integer(L("NUMERONSDET"))
        .SmallInt(L("TIPOIMPOSTO"), true)
        .Key({L("ID")})
        .Index(L("IXSNBASEIMPDETNOTA"), {L("CODIGOESCRIT"), L("SERIENS"), L("NUMERONS")})
        .Index(L("IXSNBASEIMPDETDET"), {L("CODIGOESCRIT"), L("SERIENSDET"), L("NUMERONSDET")});
});

// The six sums of PIS/COFINS/CSLL bases and withholdings, with these column names.
QString SomasPCC()
{
    QStringList s;
    for (const char *c : {"BaseCSLL", "BasePIS", "BaseCOFINS", "ValorCSLL", "ValorPIS", "ValorCOFINS"})
        s << nSQLValor(L("sum(n.%1)").arg(L(c).toUpper())) + L(" as ") + L(c);
    return s.join(L(", ")) + L(" ");
}

const char *const kJuntaReceber = "inner join CONTARECEBER c on c.CODIGOESCRIT = n.CODIGOESCRIT "
                                  "and c.SERIENS = n.SERIENS and c.NUMERONS = n.NUMERONS ";

const char *const kDoCliente = "n.CODIGOESCRIT = :pCodigoEscrit and n.CODIGOCLIENTE = :pCodigoCliente ";

// The PIS/COFINS/CSLL sums of the client's term invoices whose receivable falls
// due between pDataInicial and pDataFinal.
QString SelectBasePISCOFINSCSLLVctoNotaPrazo()
{
    return L("select ") + SomasPCC() + L("from SERVICONOTA n ") + L(kJuntaReceber) + L("where ") + L(kDoCliente) +
           L("and n.VISTAPRAZO = 2 and c.DATAVCTOCR between :pDataInicial and :pDataFinal ");
}

QString SqlSomasPCC(int opcao)
{
    const QString emissao = L("select ") + SomasPCC() + L("from SERVICONOTA n where ") + L(kDoCliente) +
                            L("%1and n.DATAEMISSAONS between :pDataInicial and :pDataFinal");
    if (opcao == 1)
        return emissao.arg(QString());
    // "union all": two branches with equal sums are two rows, not one.
    return SelectBasePISCOFINSCSLLVctoNotaPrazo() + L("union all ") + emissao.arg(L("and n.VISTAPRAZO = 1 "));
}

QString SqlNotasPCC(int opcao)
{
    const QString emissao = L("select n.SERIENS, n.NUMERONS from SERVICONOTA n where ") + L(kDoCliente) +
                            L("%1and n.DATAEMISSAONS between :pDataInicial and :pDataFinal");
    if (opcao == 1)
        return emissao.arg(QString()) + L(" order by n.SERIENS, n.NUMERONS");
    return L("select n.SERIENS, n.NUMERONS from SERVICONOTA n ") + L(kJuntaReceber) + L("where ") + L(kDoCliente) +
           L("and n.VISTAPRAZO = 2 and c.DATAVCTOCR between :pDataInicial and :pDataFinal union all ") +
           emissao.arg(L("and n.VISTAPRAZO = 1 ")) + L(" order by 1, 2");
}

QString SqlAliquotasIRRF(int opcao)
{
    const QString campos = L("select i.ALIQIMPOSTO as AliqImposto, i.CODIGOIMPOSTO as CodigoImposto, "
                             "i.VARIACAOIMPOSTO as VariacaoImposto, cast('0' as varchar(1)) as UtilizadoIRRF, ") +
                           nSQLValor(L("sum(i.BASEIMPOSTO)")) + L(" as BaseIRRF, ") +
                           nSQLValor(L("sum(i.VALORIMPOSTO)")) +
                           L(" as ValorIRRF from SERVICONOTAIMPOSTO i inner join SERVICONOTA n on n.CODIGOESCRIT = "
                             "i.CODIGOESCRIT and n.SERIENS = i.SERIENS and n.NUMERONS = i.NUMERONS ");
    const QString agrupar = L("group by i.ALIQIMPOSTO, i.CODIGOIMPOSTO, i.VARIACAOIMPOSTO ");
    const QString emissao =
        campos + L("where i.TIPOIMPOSTO = 3 and ") + L(kDoCliente) + L("%1and n.DATAEMISSAONS = :pData ") + agrupar;
    if (opcao == 1)
        return emissao.arg(QString()) + L("order by 1");
    return campos + L(kJuntaReceber) + L("where i.TIPOIMPOSTO = 3 and ") + L(kDoCliente) +
           L("and n.VISTAPRAZO = 2 and c.DATAVCTOCR = :pData ") + agrupar + L("union all ") +
           emissao.arg(L("and n.VISTAPRAZO = 1 ")) + L("order by 1");
}

QString SqlNotasIRRF(int opcao)
{
    const QString temIrrf = L("and exists (select 1 from SERVICONOTAIMPOSTO i where i.CODIGOESCRIT = n.CODIGOESCRIT "
                              "and i.SERIENS = n.SERIENS and i.NUMERONS = n.NUMERONS and i.TIPOIMPOSTO = 3) ");
    const QString emissao = L("select n.SERIENS, n.NUMERONS from SERVICONOTA n where ") + L(kDoCliente) +
                            L("%1and n.DATAEMISSAONS = :pData ") + temIrrf;
    if (opcao == 1)
        return emissao.arg(QString()) + L("order by 1, 2");
    return L("select n.SERIENS, n.NUMERONS from SERVICONOTA n ") + L(kJuntaReceber) + L("where ") + L(kDoCliente) +
           L("and n.VISTAPRAZO = 2 and c.DATAVCTOCR = :pData ") + temIrrf + L("union all ") +
           emissao.arg(L("and n.VISTAPRAZO = 1 ")) + L("order by 1, 2");
}

// The other clients of the company root of `cliente`, as listed in the head-office/branch dataset.
QList<int> OutrosClientesMatriz(TnClientDataSet &matrizFilial, int cliente)
{
    QList<int> outros;
    if (!matrizFilial.Active())
        return outros;
    TnField *origem = matrizFilial.FieldByName(L("ClienteOrigem"));
    TnField *outro = matrizFilial.FieldByName(L("ClienteOldFil"));
    for (matrizFilial.First(); !matrizFilial.Eof(); matrizFilial.Next())
        if (origem->AsInteger() == cliente && outro->AsInteger() != cliente)
            outros.append(outro->AsInteger());
    return outros;
}

// Runs a prepared sum query into its cursor, made by the first run and refilled by the next ones.
void AbrirSomas(TnSQLDataSet &q, const QVariantList &params, TnClientDataSet *&cursor)
{
    q.SetParams(params);
    if (!cursor)
        cursor = q.Open();
    else
        q.OpenInto(*cursor);
}

Decimal Soma(const QVariant &v, const char *what)
{
    return Nutil::RoundValor(nValor::AsDecimal(v, L(what)), 2);
}

} // namespace

void TKalvoDPGerarNotaFiscal::AdicionarDetalheBase(TnClientDataSet &detalhe, int tipoImposto, const QVariant &serieDet,
                                                   const QVariant &numeroDet)
{
    if (nValor::IsNull(FIdBaseImpDet))
        FIdBaseImpDet = nDMSQLDataSet::PegarProximoCodigoSomente(L("SNBASEIMPDET"), L("ID"));
    const qint64 id = nValor::AsInt64(FIdBaseImpDet, L("ID"));
    detalhe.AppendRecord(QVariantMap{{L("id"), id},
                                     {L("CodigoEscrit"), FCodigoEscrit},
                                     {L("SerieNS"), fdNota.SERIENS->Value()},
                                     {L("NumeroNS"), fdNota.NUMERONS->Value()},
                                     {L("SerieNSDet"), serieDet},
                                     {L("NumeroNSDet"), numeroDet},
                                     {L("TipoImposto"), tipoImposto}});
    FIdBaseImpDet = id + 1;
}

void TKalvoDPGerarNotaFiscal::ListarNotasBase(int tipoImposto, int cliente, int opcao, const QDate &data)
{
    const bool irrf = tipoImposto == 3;
    const QVariantList valores =
        irrf ? QVariantList{FCodigoEscrit, cliente, data} : QVariantList{FCodigoEscrit, cliente, data, data};
    std::unique_ptr<TnSQLDataSet> &q = FSqlNotasBase[irrf ? 0 : 1][opcao == 1 ? 0 : 1];
    if (!q)
        q = std::make_unique<TnSQLDataSet>(irrf ? SqlNotasIRRF(opcao) : SqlNotasPCC(opcao));
    q->SetParams(valores);
    QList<std::pair<QVariant, QVariant>> notas;
    q->OpenCursor();
    {
        const auto fechar = qScopeGuard([&] { q->CloseCursor(); });
        while (q->Next())
            notas.append({q->Value(0), q->Value(1)});
    }
    TnClientDataSet &detalhe = irrf ? cdsBaseIRRFInf : cdsBasePCCInf;
    for (const auto &[serie, numero] : notas)
        AdicionarDetalheBase(detalhe, tipoImposto, serie, numero);
}

void TKalvoDPGerarNotaFiscal::CarregarClientesComBases()
{
    FNotasCalculadas.clear();
    FNotasCalculadasValidas = true;
    // The dates the bases of every invoice will ask for; an invoice whose due date cannot be computed
    // stops the run when it is reached, and a date outside the range is always queried.
    QDate de = FDataEmissao, ate = FDataEmissao;
    const auto incluir = [&](const QDate &d) {
        if (!d.isValid())
            return;
        if (d < de)
            de = d;
        if (d > ate)
            ate = d;
    };
    for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
        if (fdNota.CALCULOUIMP->AsInteger() == 1)
            FNotasCalculadasValidas = false; // computed before this visit: the visit of cdsServicoNota decides
        const QDate vcto = CalcularVencimento(fdNota.CODIGOCLIENTE->AsInteger(), false);
        if (FOpcaoVencimentoIRRF != 1 && FFormaPgto != 1)
            incluir(vcto);
        if (FOpcaoVencimentoPCC != 1)
            incluir(vcto);
    }
    // A later part of the run keeps what the first part found: the invoices the parts before it wrote are of other
    // clients, none of a company root of this part, and a date outside that range is always queried.
    if (!de.isValid() || FBasesCarregadas)
        return;
    const QVariantList valores = {FCodigoEscrit, de, ate};
    for (const char *sql :
         {"select distinct CODIGOCLIENTE from SERVICONOTA where CODIGOESCRIT = ? and DATAEMISSAONS between ? and ?",
          "select distinct n.CODIGOCLIENTE from SERVICONOTA n inner join CONTARECEBER c on c.CODIGOESCRIT = "
          "n.CODIGOESCRIT and c.SERIENS = n.SERIENS and c.NUMERONS = n.NUMERONS where n.CODIGOESCRIT = ? and "
          "n.VISTAPRAZO = 2 and c.DATAVCTOCR between ? and ?"}) {
        const auto clientes = Nutildb::AbrirSQL(L(sql), valores);
        for (clientes->First(); !clientes->Eof(); clientes->Next())
            if (!clientes->Fields(0)->IsNull())
                FClientesComBases.insert(clientes->Fields(0)->AsInteger());
    }
    FBasesDe = de;
    FBasesAte = ate;
    FBasesCarregadas = true;
}

bool TKalvoDPGerarNotaFiscal::BasesNoBanco(int cliente, const QDate &data) const
{
    return !FBasesCarregadas || !data.isValid() || data < FBasesDe || data > FBasesAte ||
           FClientesComBases.contains(cliente);
}

void TKalvoDPGerarNotaFiscal::GuardarNotaCalculada()
{
    if (!FNotasCalculadasValidas)
        return;
    FNotasCalculadas[fdNota.CODIGOCLIENTE->AsInteger()].append(NotaCalculadaAtual());
}

TKalvoDPGerarNotaFiscal::TnNotaCalculada TKalvoDPGerarNotaFiscal::NotaCalculadaAtual() const
{
    const TnCamposNota &n = fdNota;
    return {n.SERIENS->Value(),  n.NUMERONS->Value(),   n.BASEIRRF->Value(),   n.VALORIRRF->Value(),
            n.BASECSLL->Value(), n.BASEPIS->Value(),    n.BASECOFINS->Value(), n.VALORCSLL->Value(),
            n.VALORPIS->Value(), n.VALORCOFINS->Value()};
}

void TKalvoDPGerarNotaFiscal::CopiarSomasPCC()
{
    for (curSomaBasePCC->First(); !curSomaBasePCC->Eof(); curSomaBasePCC->Next()) {
        QVariantMap linha;
        for (const char *c : {"BaseCSLL", "BasePIS", "BaseCOFINS", "ValorCSLL", "ValorPIS", "ValorCOFINS"})
            linha.insert(L(c), QVariant::fromValue(Soma(curSomaBasePCC->FieldByName(L(c))->Value(), c)));
        cdsBasePCC.AppendRecord(linha);
    }
}

void TKalvoDPGerarNotaFiscal::CopiarSomasIRRF()
{
    for (curSomaBaseIRRF->First(); !curSomaBaseIRRF->Eof(); curSomaBaseIRRF->Next()) {
        const auto v = [&](const char *c) { return curSomaBaseIRRF->FieldByName(L(c))->Value(); };
        cdsBaseIRRF.AppendRecord(
            QVariantMap{{L("AliqImposto"), QVariant::fromValue(Soma(v("AliqImposto"), "AliqImposto"))},
                        {L("CodigoImposto"), v("CodigoImposto")},
                        {L("VariacaoImposto"), v("VariacaoImposto")},
                        {L("UtilizadoIRRF"), L("0")},
                        {L("BaseIRRF"), QVariant::fromValue(Soma(v("BaseIRRF"), "BaseIRRF"))},
                        {L("ValorIRRF"), QVariant::fromValue(Soma(v("ValorIRRF"), "ValorIRRF"))}});
    }
}

QList<TKalvoDPGerarNotaFiscal::TnNotaCalculada> TKalvoDPGerarNotaFiscal::NotasCalculadasCliente(int cliente)
{
    if (FNotasCalculadasValidas)
        return FNotasCalculadas.value(cliente);
    QList<TnNotaCalculada> notas;
    cdsServicoNota.SetSavePoint();
    for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next())
        if (fdNota.CODIGOCLIENTE->AsInteger() == cliente && fdNota.CALCULOUIMP->AsInteger() == 1)
            notas.append(NotaCalculadaAtual());
    cdsServicoNota.RestoreSavePoint();
    return notas;
}

void TKalvoDPGerarNotaFiscal::AdicionarBasesClientePCC(int cliente, bool lerBanco, int opcao, const QDate &data)
{
    // Invoices of the client already computed in this run (not yet in the database).
    for (const TnNotaCalculada &n : NotasCalculadasCliente(cliente)) {
        cdsBasePCC.AppendRecord(QVariantMap{{L("BaseCSLL"), n.baseCsll},
                                            {L("BasePIS"), n.basePis},
                                            {L("BaseCOFINS"), n.baseCofins},
                                            {L("ValorCSLL"), n.valorCsll},
                                            {L("ValorPIS"), n.valorPis},
                                            {L("ValorCOFINS"), n.valorCofins}});
        AdicionarDetalheBase(cdsBasePCCInf, 7, n.serie, n.numero);
    }
    if (lerBanco) {
        if (LerSomasPCC(cliente, opcao, data))
            ListarNotasBase(7, cliente, opcao, data);
    } else {
        AdicionarDetalheBase(cdsBasePCCInf, 7, fdNota.SERIENS->Value(), fdNota.NUMERONS->Value());
    }
}

void TKalvoDPGerarNotaFiscal::AdicionarBasesClienteIRRF(int cliente, bool lerBanco, int opcao, const QDate &data)
{
    for (const TnNotaCalculada &n : NotasCalculadasCliente(cliente)) {
        // Rows of the run carry no rate: only the withholding without exceptions counts them.
        cdsBaseIRRF.AppendRecord(QVariantMap{{L("BaseIRRF"), n.baseIrrf}, {L("ValorIRRF"), n.valorIrrf}});
        AdicionarDetalheBase(cdsBaseIRRFInf, 3, n.serie, n.numero);
    }
    if (lerBanco) {
        if (LerSomasIRRF(cliente, opcao, data))
            ListarNotasBase(3, cliente, opcao, data);
    } else {
        AdicionarDetalheBase(cdsBaseIRRFInf, 3, fdNota.SERIENS->Value(), fdNota.NUMERONS->Value());
    }
}

bool TKalvoDPGerarNotaFiscal::LerSomasPCC(int cliente, int opcao, const QDate &data)
{
    if (!FSqlSomaPCC) {
        FSqlSomaPCC = std::make_unique<TnSQLDataSet>(SqlSomasPCC(opcao));
        FOpcaoCurSomaBasePCC = opcao;
    }
    if (!BasesNoBanco(cliente, data)) {
        // No invoice of the client on that date: each branch of the query sums nothing, one row of nulls, that
        // is of zeros in every column (the set is only summed: appended as read, no field events).
        const QVariantList zeros(cdsBasePCC.FieldCount(), QVariant::fromValue(Soma(QVariant(), "BaseCSLL")));
        const int linhas = FOpcaoCurSomaBasePCC == 1 ? 1 : 2;
        for (int i = 0; i < linhas; ++i)
            cdsBasePCC.AppendRow(zeros);
        return false;
    }
    AbrirSomas(*FSqlSomaPCC, {FCodigoEscrit, cliente, data, data}, curSomaBasePCC);
    CopiarSomasPCC();
    return true;
}

bool TKalvoDPGerarNotaFiscal::LerSomasIRRF(int cliente, int opcao, const QDate &data)
{
    if (!FSqlSomaIRRF) {
        FSqlSomaIRRF = std::make_unique<TnSQLDataSet>(SqlAliquotasIRRF(opcao));
        FOpcaoCurSomaBaseIRRF = opcao;
    }
    if (!BasesNoBanco(cliente, data))
        return false; // no invoice of the client on that date: no rate withheld
    AbrirSomas(*FSqlSomaIRRF, {FCodigoEscrit, cliente, data}, curSomaBaseIRRF);
    CopiarSomasIRRF();
    return true;
}

void TKalvoDPGerarNotaFiscal::AcumularBasesPisCofinsCsll(int opcao, const QDate &dataInformada)
{
    const QDate data = opcao == 1 ? FDataEmissao : dataInformada;
    const int cliente = fdNota.CODIGOCLIENTE->AsInteger();
    Nutildb::EmptyDataSetCDS(&cdsBasePCC);
    if (LerSomasPCC(cliente, opcao, data))
        ListarNotasBase(7, cliente, FOpcaoCurSomaBasePCC, data);

    for (int c : OutrosClientesMatriz(cdsMatrizFilial, cliente))
        AdicionarBasesClientePCC(c, true, FOpcaoCurSomaBasePCC, data);
    if (FSistemaNFSe != 0 && FSistemaNFSe != 7)
        AdicionarBasesClientePCC(cliente, false, FOpcaoCurSomaBasePCC, data);
}

void TKalvoDPGerarNotaFiscal::AcumularBasesIRRF(int opcao, const QDate &data)
{
    const int cliente = fdNota.CODIGOCLIENTE->AsInteger();
    Nutildb::EmptyDataSetCDS(&cdsBaseIRRF);
    if (LerSomasIRRF(cliente, opcao, data))
        ListarNotasBase(3, cliente, FOpcaoCurSomaBaseIRRF, data);

    for (int c : OutrosClientesMatriz(cdsMatrizFilial, cliente))
        AdicionarBasesClienteIRRF(c, true, FOpcaoCurSomaBaseIRRF, data);
    if (FSistemaNFSe != 0 && FSistemaNFSe != 7)
        AdicionarBasesClienteIRRF(cliente, false, FOpcaoCurSomaBaseIRRF, data);
}

void TKalvoDPGerarNotaFiscal::LimparCursoresBases()
{
    Nutildb::DestruirSQL(curSomaBasePCC);
    Nutildb::DestruirSQL(curSomaBaseIRRF);
    for (std::unique_ptr<TnSQLDataSet> *q : {&FSqlSomaPCC, &FSqlSomaIRRF, &FSqlNotasBase[0][0], &FSqlNotasBase[0][1],
                                             &FSqlNotasBase[1][0], &FSqlNotasBase[1][1]})
        q->reset();
    FBasesCarregadas = false;
    FClientesComBases.clear();
    FNotasCalculadas.clear();
    FNotasCalculadasValidas = false;
}
