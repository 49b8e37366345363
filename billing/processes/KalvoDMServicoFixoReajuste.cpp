// History of fixed-fee readjustments (entity and table).
#include "billing/processes/KalvoDMServicoFixoReajuste.h"

#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

namespace
{

// The values keep the six decimals of SERVICOFIXO, so an undo restores exactly what was there.
TnTableDeclarer gServicoFixoReajuste([] {
    return TnTableDef(L("SERVICOFIXOREAJUSTE"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Date(L("COMPETINICIALVALID"), true)
        .SmallInt(L("SEQ"), true)
        .Date(L("DATAREAJUSTE"))
        .Numeric(L("VALORSERVICOFIXO"), 18, 6)
        .Date(L("COMPETULTIMOREAJUSTE"))
        .Numeric(L("VALORANTERIORSERVICO"), 18, 6)
        .Date(L("COMPETANTERIORULTIMOREAJUSTE"))
        .Key({L("CODIGOESCRIT"), L("CODIGOCLIENTE"), L("CODIGOSERVICOESCRIT"), L("COMPETINICIALVALID"), L("SEQ")})
        .Index(L("IXSERVICOFIXOREAJUSTEDATA"), {L("DATAREAJUSTE")});
});

QVariant DataOuNulo(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

TnRecursoDM TKalvoDMServicoFixoReajuste::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICOFIXOREAJUSTE");
    r.Caption = L("Reajuste de Serviço Fixo");
    r.DefAdic.Ordem = L("CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, SEQ");
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Requerido().Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("CODIGOCLIENTE")).Label(L("Cliente")).Requerido().Dicionario(L("CODIGOCLIENTE"));
    r.Campo(L("CODIGOSERVICOESCRIT")).Label(L("Serviço")).Requerido().Dicionario(L("CODIGOSERVICOESCRIT"));
    r.Campo(L("COMPETINICIALVALID")).Label(L("Data Início Contrato")).Requerido().Controle(ntcActData);
    r.Campo(L("SEQ")).Label(L("Sequência")).Requerido();
    r.Campo(L("DATAREAJUSTE")).Label(L("Data Reajuste")).Controle(ntcActData);
    r.Campo(L("VALORSERVICOFIXO")).Label(L("Valor Antes do Reajuste")).Formato(L("#,##0.00"));
    r.Campo(L("COMPETULTIMOREAJUSTE")).Label(L("Data Último Reajuste")).Controle(ntcActData);
    r.Campo(L("VALORANTERIORSERVICO")).Label(L("Valor Anterior")).Formato(L("#,##0.00"));
    r.Campo(L("COMPETANTERIORULTIMOREAJUSTE")).Label(L("Data Anterior Último Reajuste")).Controle(ntcActData);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDMServicoFixoReajuste);

int KalvoGravarHistoricoReajuste(const TnHistoricoReajuste &h)
{
    const QVariantList chave = {h.codigoEscrit, h.codigoCliente, h.codigoServicoEscrit, h.competInicialValid};
    return int(nDMSQLDataSet::nProximoCodigoSeguro(
        L("SERVICOFIXOREAJUSTE"), L("SEQ"),
        L("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and COMPETINICIALVALID = ?"), chave,
        [&](qint64 seq) {
            Nutildb::ExecutarSQLDireto(
                L("insert into SERVICOFIXOREAJUSTE (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
                  "COMPETINICIALVALID, SEQ, DATAREAJUSTE, VALORSERVICOFIXO, COMPETULTIMOREAJUSTE, "
                  "VALORANTERIORSERVICO, COMPETANTERIORULTIMOREAJUSTE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                chave + QVariantList{int(seq), DataOuNulo(h.dataReajuste), h.valorServicoFixo,
                                     DataOuNulo(h.competUltimoReajuste), h.valorAnteriorServico,
                                     DataOuNulo(h.competAnteriorUltimoReajuste)});
        },
        {.low = 1, .high = 32767}));
}
