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
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

namespace
{

QString L(const char *s) { return QString::fromUtf8(s); }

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
const char *const kSomasPCC = "sum(n.BASECSLL) as BaseCSLL, sum(n.BASEPIS) as BasePIS, sum(n.BASECOFINS) as BaseCOFINS, "
                              "sum(n.VALORCSLL) as ValorCSLL, sum(n.VALORPIS) as ValorPIS, "
                              "sum(n.VALORCOFINS) as ValorCOFINS ";

const char *const kJuntaReceber = "inner join CONTARECEBER c on c.CODIGOESCRIT = n.CODIGOESCRIT "
                                  "and c.SERIENS = n.SERIENS and c.NUMERONS = n.NUMERONS ";

const char *const kDoCliente = "n.CODIGOESCRIT = :pCodigoEscrit and n.CODIGOCLIENTE = :pCodigoCliente ";

// The PIS/COFINS/CSLL sums of the client's term invoices whose receivable falls
// due between pDataInicial and pDataFinal.
QString SelectBasePISCOFINSCSLLVctoNotaPrazo()
{
    return L("select ") + L(kSomasPCC) + L("from SERVICONOTA n ") + L(kJuntaReceber) + L("where ") + L(kDoCliente) +
           L("and n.VISTAPRAZO = 2 and c.DATAVCTOCR between :pDataInicial and :pDataFinal ");
}

QString SqlSomasPCC(int opcao)
{
    const QString emissao = L("select ") + L(kSomasPCC) + L("from SERVICONOTA n where ") + L(kDoCliente) +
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
    const QString campos =
        L("select i.ALIQIMPOSTO as AliqImposto, i.CODIGOIMPOSTO as CodigoImposto, "
          "i.VARIACAOIMPOSTO as VariacaoImposto, cast('0' as varchar(1)) as UtilizadoIRRF, "
          "sum(i.BASEIMPOSTO) as BaseIRRF, sum(i.VALORIMPOSTO) as ValorIRRF "
          "from SERVICONOTAIMPOSTO i inner join SERVICONOTA n on n.CODIGOESCRIT = i.CODIGOESCRIT "
          "and n.SERIENS = i.SERIENS and n.NUMERONS = i.NUMERONS ");
    const QString agrupar = L("group by i.ALIQIMPOSTO, i.CODIGOIMPOSTO, i.VARIACAOIMPOSTO ");
    const QString emissao = campos + L("where i.TIPOIMPOSTO = 3 and ") + L(kDoCliente) +
                            L("%1and n.DATAEMISSAONS = :pData ") + agrupar;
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

Decimal Soma(const QVariant &v, const char *what) { return Nutil::RoundValor(nValor::AsDecimal(v, L(what)), 2); }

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
    const QVariantList valores = irrf ? QVariantList{FCodigoEscrit, cliente, data}
                                      : QVariantList{FCodigoEscrit, cliente, data, data};
    const auto notas = Nutildb::AbrirSQL(irrf ? SqlNotasIRRF(opcao) : SqlNotasPCC(opcao), valores);
    TnClientDataSet &detalhe = irrf ? cdsBaseIRRFInf : cdsBasePCCInf;
    for (notas->First(); !notas->Eof(); notas->Next())
        AdicionarDetalheBase(detalhe, tipoImposto, notas->Fields(0)->Value(), notas->Fields(1)->Value());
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
        cdsBaseIRRF.AppendRecord(QVariantMap{
            {L("AliqImposto"), QVariant::fromValue(Soma(v("AliqImposto"), "AliqImposto"))},
            {L("CodigoImposto"), v("CodigoImposto")},
            {L("VariacaoImposto"), v("VariacaoImposto")},
            {L("UtilizadoIRRF"), L("0")},
            {L("BaseIRRF"), QVariant::fromValue(Soma(v("BaseIRRF"), "BaseIRRF"))},
            {L("ValorIRRF"), QVariant::fromValue(Soma(v("ValorIRRF"), "ValorIRRF"))}});
    }
}

void TKalvoDPGerarNotaFiscal::AdicionarBasesClientePCC(int cliente, bool lerBanco, int opcao, const QDate &data)
{
    // Invoices of the client already computed in this run (not yet in the database).
    struct Nota {
        QVariant serie, numero;
        QVariantMap bases;
    };
    QList<Nota> notas;
    cdsServicoNota.SetSavePoint();
    for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
        if (fdNota.CODIGOCLIENTE->AsInteger() != cliente || fdNota.CALCULOUIMP->AsInteger() != 1)
            continue;
        notas.append({fdNota.SERIENS->Value(), fdNota.NUMERONS->Value(),
                      QVariantMap{{L("BaseCSLL"), fdNota.BASECSLL->Value()},
                                  {L("BasePIS"), fdNota.BASEPIS->Value()},
                                  {L("BaseCOFINS"), fdNota.BASECOFINS->Value()},
                                  {L("ValorCSLL"), fdNota.VALORCSLL->Value()},
                                  {L("ValorPIS"), fdNota.VALORPIS->Value()},
                                  {L("ValorCOFINS"), fdNota.VALORCOFINS->Value()}}});
    }
    cdsServicoNota.RestoreSavePoint();
    for (const Nota &n : notas) {
        cdsBasePCC.AppendRecord(n.bases);
        AdicionarDetalheBase(cdsBasePCCInf, 7, n.serie, n.numero);
    }
    if (lerBanco) {
        Nutildb::RefreshSQL(curSomaBasePCC, {FCodigoEscrit, cliente, data, data});
        CopiarSomasPCC();
        ListarNotasBase(7, cliente, opcao, data);
    } else {
        AdicionarDetalheBase(cdsBasePCCInf, 7, fdNota.SERIENS->Value(), fdNota.NUMERONS->Value());
    }
}

void TKalvoDPGerarNotaFiscal::AdicionarBasesClienteIRRF(int cliente, bool lerBanco, int opcao, const QDate &data)
{
    struct Nota {
        QVariant serie, numero, base, valor;
    };
    QList<Nota> notas;
    cdsServicoNota.SetSavePoint();
    for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
        if (fdNota.CODIGOCLIENTE->AsInteger() != cliente || fdNota.CALCULOUIMP->AsInteger() != 1)
            continue;
        notas.append({fdNota.SERIENS->Value(), fdNota.NUMERONS->Value(), fdNota.BASEIRRF->Value(),
                      fdNota.VALORIRRF->Value()});
    }
    cdsServicoNota.RestoreSavePoint();
    for (const Nota &n : notas) {
        // Rows of the run carry no rate: only the withholding without exceptions counts them.
        cdsBaseIRRF.AppendRecord(QVariantMap{{L("BaseIRRF"), n.base}, {L("ValorIRRF"), n.valor}});
        AdicionarDetalheBase(cdsBaseIRRFInf, 3, n.serie, n.numero);
    }
    if (lerBanco) {
        Nutildb::RefreshSQL(curSomaBaseIRRF, {FCodigoEscrit, cliente, data});
        CopiarSomasIRRF();
        ListarNotasBase(3, cliente, opcao, data);
    } else {
        AdicionarDetalheBase(cdsBaseIRRFInf, 3, fdNota.SERIENS->Value(), fdNota.NUMERONS->Value());
    }
}

void TKalvoDPGerarNotaFiscal::AcumularBasesPisCofinsCsll(int opcao, const QDate &dataInformada)
{
    const QDate data = opcao == 1 ? FDataEmissao : dataInformada;
    const int cliente = fdNota.CODIGOCLIENTE->AsInteger();
    const QVariantList valores = {FCodigoEscrit, cliente, data, data};
    if (!curSomaBasePCC) {
        curSomaBasePCC = Nutildb::ExecutarSQL(SqlSomasPCC(opcao), valores);
        FOpcaoCurSomaBasePCC = opcao;
    } else {
        Nutildb::RefreshSQL(curSomaBasePCC, valores);
    }
    Nutildb::EmptyDataSetCDS(&cdsBasePCC);
    CopiarSomasPCC();
    ListarNotasBase(7, cliente, FOpcaoCurSomaBasePCC, data);

    if (cdsMatrizFilial.Active()) {
        QList<int> outros;
        TnField *origem = cdsMatrizFilial.FieldByName(L("ClienteOrigem"));
        TnField *outro = cdsMatrizFilial.FieldByName(L("ClienteOldFil"));
        for (cdsMatrizFilial.First(); !cdsMatrizFilial.Eof(); cdsMatrizFilial.Next())
            if (origem->AsInteger() == cliente && outro->AsInteger() != cliente)
                outros.append(outro->AsInteger());
        for (int c : outros)
            AdicionarBasesClientePCC(c, true, FOpcaoCurSomaBasePCC, data);
    }
    if (FSistemaNFSe != 0 && FSistemaNFSe != 7)
        AdicionarBasesClientePCC(cliente, false, FOpcaoCurSomaBasePCC, data);
}

void TKalvoDPGerarNotaFiscal::AcumularBasesIRRF(int opcao, const QDate &data)
{
    const int cliente = fdNota.CODIGOCLIENTE->AsInteger();
    const QVariantList valores = {FCodigoEscrit, cliente, data};
    if (!curSomaBaseIRRF) {
        curSomaBaseIRRF = Nutildb::ExecutarSQL(SqlAliquotasIRRF(opcao), valores);
        FOpcaoCurSomaBaseIRRF = opcao;
    } else {
        Nutildb::RefreshSQL(curSomaBaseIRRF, valores);
    }
    Nutildb::EmptyDataSetCDS(&cdsBaseIRRF);
    CopiarSomasIRRF();
    ListarNotasBase(3, cliente, FOpcaoCurSomaBaseIRRF, data);

    if (cdsMatrizFilial.Active()) {
        QList<int> outros;
        TnField *origem = cdsMatrizFilial.FieldByName(L("ClienteOrigem"));
        TnField *outro = cdsMatrizFilial.FieldByName(L("ClienteOldFil"));
        for (cdsMatrizFilial.First(); !cdsMatrizFilial.Eof(); cdsMatrizFilial.Next())
            if (origem->AsInteger() == cliente && outro->AsInteger() != cliente)
                outros.append(outro->AsInteger());
        for (int c : outros)
            AdicionarBasesClienteIRRF(c, true, FOpcaoCurSomaBaseIRRF, data);
    }
    if (FSistemaNFSe != 0 && FSistemaNFSe != 7)
        AdicionarBasesClienteIRRF(cliente, false, FOpcaoCurSomaBaseIRRF, data);
}

void TKalvoDPGerarNotaFiscal::LimparCursoresBases()
{
    Nutildb::DestruirSQL(curSomaBasePCC);
    Nutildb::DestruirSQL(curSomaBaseIRRF);
}
