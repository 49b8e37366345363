// Tables of the suite's fiscal module that the fiscal integration and the trade-bill integration write.
#include "framework/data/Schema.h"

// Declarations are laid out one column per line, like the tables they describe.
// clang-format off
namespace {

// Base, rate and value of one tax: BASECALCULO<tax>, ALIQ<tax>, VALOR<tax>.
TnTableDef &Tributo(TnTableDef &t, const QString &tax)
{
    return t.Numeric("BASECALCULO" + tax, 18, 2)
        .Numeric("ALIQ" + tax, 18, 6)
        .Numeric("VALOR" + tax, 18, 2);
}

// Collection code and variation of the taxes withheld on an invoice.
TnTableDef &CodigosImpostoRetido(TnTableDef &t)
{
    for (const char *tax : {"IRRF", "PIS", "COFINS", "CSLL"})
        t.Integer(QStringLiteral("CODIGOIMPOSTO") + QLatin1String(tax))
            .SmallInt(QStringLiteral("VARIACAOIMPOSTO") + QLatin1String(tax));
    return t;
}

// Columns every book entry shares: who wrote it, when, from where. Entries of
// the fiscal integration carry ORIGEMDADO 1 and CHAVEORIGEM "FN|office|series|number|",
// by which a later run replaces them.
TnTableDef &Origem(TnTableDef &t)
{
    return t.String("CONCILIADA", 1)
        .Integer("CODIGOUSUARIO")
        .DateTime("DATAHORALCTOFIS")
        .SmallInt("ORIGEMDADO")
        .String("CHAVEORIGEM", 60);
}

// Nature (CFOP) line with the ISS figures of an entry.
TnTableDef NaturezaLinha(const QString &table, const QString &entryKey)
{
    TnTableDef t(table);
    t.SmallInt("CODIGOEMPRESA", true)
        .Integer(entryKey, true)
        .Integer("CODIGOCFOP", true)
        .Integer("CODIGOTABCTBFIS")
        .SmallInt("TIPOIMPOSTO", true)
        .Numeric("ALIQIMPOSTO", 18, 6)
        .Numeric("BASECALCULOIMPOSTO", 18, 2)
        .Numeric("VALORIMPOSTO", 18, 2)
        .Numeric("ISENTASIMPOSTO", 18, 2)
        .Numeric("OUTRASIMPOSTO", 18, 2)
        .Date("DATALCTOFIS")
        .SmallInt("CODIGOESTAB")
        .Numeric("VALORCONTABILIMPOSTO", 18, 2)
        .Numeric("VALOREXVALORADICIONAL", 18, 2)
        .Key({"CODIGOEMPRESA", entryKey, "CODIGOCFOP", "TIPOIMPOSTO"});
    return t;
}

// Municipal ISS field values of an entry (field code and typed value).
TnTableDef CamposIss(const QString &table, const QString &entryKey)
{
    TnTableDef t(table);
    t.SmallInt("CODIGOEMPRESA", true)
        .Integer(entryKey, true)
        .Integer("CODIGOCAMPO", true)
        .String("VALOR", 25)
        .Key({"CODIGOEMPRESA", entryKey, "CODIGOCAMPO"});
    return t;
}

// Item line of an entry: one product with its quantity, values and taxes.
TnTableDef ItemLinha(const QString &table, const QString &entryKey)
{
    TnTableDef t(table);
    t.SmallInt("CODIGOEMPRESA", true)
        .Integer(entryKey, true)
        .Integer("SEQ", true)
        .Integer("CODIGOCFOP")
        .SmallInt("CODIGOESTAB")
        .Date("DATALCTOFIS")
        .Integer("CODIGOPRODUTO")
        .SmallInt("CODIGOSITUACAOTRIBUT")
        .String("UNIDADEMEDIDA", 6)
        .Numeric("QUANTIDADE", 18, 6)
        .Numeric("VALORUNITARIO", 18, 6)
        .Numeric("VALORTOTAL", 18, 2);
    for (const char *tax : {"ICMS", "IPI", "ISS"}) {
        Tributo(t, QLatin1String(tax));
        t.Numeric(QStringLiteral("ISENTAS") + QLatin1String(tax), 18, 2)
            .Numeric(QStringLiteral("OUTRAS") + QLatin1String(tax), 18, 2);
    }
    Tributo(t, "SUBTRIBUT");
    t.Numeric("VALORDESCONTO", 18, 2)
        .Numeric("VALORDESPESA", 18, 2)
        .String("CSTISS", 3)
        .Key({"CODIGOEMPRESA", entryKey, "SEQ"});
    return t;
}

// ---- Output book: invoices the office issued -------------------------------

TnTableDeclarer declLctoFisSai([] {
    TnTableDef t("LCTOFISSAI");
    t.SmallInt("CODIGOEMPRESA", true)
        .Integer("CHAVELCTOFISSAI", true)
        .SmallInt("CODIGOESTAB", true)
        .Integer("CODIGOPESSOA")
        .BigInt("NUMERONF")
        .BigInt("NUMERONFFINAL")
        .String("COMPLHIST", 100)
        .String("ESPECIENF", 5)
        .String("SUBSERIENF", 5)
        .String("SERIENF", 5)
        .Date("DATALCTOFIS", true)
        .Numeric("VALORCONTABIL", 18, 2)
        .Numeric("BASECALCULOIPI", 18, 2)
        .Numeric("VALORIPI", 18, 2)
        .Numeric("ISENTASIPI", 18, 2)
        .Numeric("OUTRASIPI", 18, 2)
        .String("CONTRIBUINTE", 1)
        .Numeric("ACRESCIMOFINANCEIRO", 18, 2)
        .SmallInt("MODALIDADEFRETE")
        .SmallInt("CODIGOTIPODCTOSINTEGRA")
        .String("CDMODELO", 2)
        .String("EMITENTENF", 1)
        .String("SIGLAESTADOORIGEM", 2)
        .SmallInt("CODIGOMUNICORIGEM")
        .String("CANCELADA", 1)
        .String("FINALIDADEOPERACAO", 1)
        .SmallInt("MEIOPAGAMENTO")
        .SmallInt("CDSITUACAO");
    Origem(t)
        .Key({"CODIGOEMPRESA", "CHAVELCTOFISSAI"})
        .Index("IXLCTOFISSAIORIGEM", {"CODIGOEMPRESA", "CHAVEORIGEM"});
    return t;
});

TnTableDeclarer declLctoFisSaiValorIss([] { return CamposIss("LCTOFISSAIVALORISS", "CHAVELCTOFISSAI"); });

TnTableDeclarer declLctoFisSaiCfop([] { return NaturezaLinha("LCTOFISSAICFOP", "CHAVELCTOFISSAI"); });

// Taxes withheld by the taker of an issued invoice.
TnTableDeclarer declLctoFisSaiRetido([] {
    TnTableDef t("LCTOFISSAIRETIDO");
    t.SmallInt("CODIGOEMPRESA", true)
        .Integer("CHAVELCTOFISSAI", true)
        .SmallInt("CODIGOESTAB")
        .Date("DATALCTOFIS")
        .SmallInt("TIPORETENCAO");
    for (const char *tax : {"INSS", "IRPJ", "ISSQN", "IRRF"})
        Tributo(t, QLatin1String(tax));
    t.Numeric("TOTALPISCOFINSCSLL", 18, 2);
    for (const char *tax : {"PIS", "COFINS", "CSLL"})
        Tributo(t, QLatin1String(tax));
    for (const char *tax : {"PIS", "COFINS", "CSLL", "IRPJ", "IRRF", "ISSQN"})
        t.String(QStringLiteral("SITUACAO") + QLatin1String(tax), 1);
    CodigosImpostoRetido(t)
        .Date("DATAPREVIRRFIRPJ")
        .Date("DATAPREVPISCOFINSCSLL")
        .String("CONCILIADA", 1)
        .Integer("CODIGOUSUARIO")
        .DateTime("DATAHORALCTOFIS")
        .Key({"CODIGOEMPRESA", "CHAVELCTOFISSAI"});
    return t;
});

// Receipts of withheld taxes recorded against the settlement of an outgoing
// trade bill (written by the fiscal module's own routine).
TnTableDeclarer declLctoFisSaiRetidoPagamento([] {
    return TnTableDef("LCTOFISSAIRETIDOPAGAMENTO")
        .SmallInt("CODIGOEMPRESA", true)
        .Integer("CHAVELCTOFISSAI", true)
        .SmallInt("CODIGOESTAB", true)
        .Integer("CHAVEDUPLICATASAI", true)
        .String("NUMEROPARCELA", 5, true)
        .Integer("SEQDUPLICATA", true)
        .Key({"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CHAVEDUPLICATASAI", "NUMEROPARCELA", "SEQDUPLICATA"})
        .Index("IXLCTOFISSAIRETPGTODUPLICATA", {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVEDUPLICATASAI"});
});

TnTableDeclarer declLctoFisSaiProduto([] { return ItemLinha("LCTOFISSAIPRODUTO", "CHAVELCTOFISSAI"); });

// PIS and COFINS of one item line of an issued invoice.
TnTableDeclarer declLctoFisSaiPisCofins([] {
    return TnTableDef("LCTOFISSAIPISCOFINS")
        .SmallInt("CODIGOEMPRESA", true)
        .Integer("CHAVELCTOFISSAI", true)
        .Integer("SEQ", true)
        .SmallInt("CODIGOESTAB")
        .Date("DATALCTOFIS")
        .Integer("CODIGOPRODUTO")
        .Integer("CODIGOCFOP")
        .Numeric("RECEITAPISCOFINS", 18, 2)
        .Numeric("BASECALCULOPISCOFINS", 18, 2)
        .Numeric("QUANTIDADE", 18, 6)
        .String("CDSITUATRIBUTPIS", 2)
        .String("CDSITUATRIBUTCOFINS", 2)
        .Numeric("ALIQPIS", 18, 6)
        .Numeric("VALORPIS", 18, 2)
        .Numeric("ALIQCOFINS", 18, 6)
        .Numeric("VALORCOFINS", 18, 2)
        .String("TIPODEBITO", 20)
        .String("TIPODEBITOPIS", 20)
        .Key({"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQ"});
});

// ---- Input book: invoices the office issued to a client that is itself a company of the fiscal module ----

TnTableDeclarer declLctoFisEnt([] {
    TnTableDef t("LCTOFISENT");
    t.SmallInt("CODIGOEMPRESA", true)
        .Integer("CHAVELCTOFISENT", true)
        .SmallInt("CODIGOESTAB", true)
        .Integer("CODIGOPESSOA")
        .BigInt("NUMERONF")
        .String("COMPLHIST", 100)
        .String("ESPECIENF", 5)
        .String("SUBSERIENF", 5)
        .String("SERIENF", 5)
        .Date("DATALCTOFIS", true)
        .Date("DATAEMISSAO")
        .Numeric("VALORCONTABIL", 18, 2)
        .Numeric("BASECALCULOIPI", 18, 2)
        .Numeric("VALORIPI", 18, 2)
        .Numeric("ISENTASIPI", 18, 2)
        .Numeric("OUTRASIPI", 18, 2);
    Tributo(t, "FUNRURAL")
        .String("SIGLAESTADOORIGEM", 2)
        .SmallInt("INDPAGTO")
        .SmallInt("MODALIDADEFRETE")
        .SmallInt("CODIGOTIPODCTOSINTEGRA")
        .String("CDMODELO", 2)
        .String("EMITENTENF", 1)
        .String("CANCELADA", 1)
        .SmallInt("CDSITUACAO")
        .String("FINALIDADEOPERACAO", 1)
        .SmallInt("MEIOPAGAMENTO");
    Origem(t)
        .Key({"CODIGOEMPRESA", "CHAVELCTOFISENT"})
        .Index("IXLCTOFISENTORIGEM", {"CODIGOEMPRESA", "CHAVEORIGEM"});
    return t;
});

TnTableDeclarer declLctoFisEntValorIss([] { return CamposIss("LCTOFISENTVALORISS", "CHAVELCTOFISENT"); });

TnTableDeclarer declLctoFisEntCfop([] { return NaturezaLinha("LCTOFISENTCFOP", "CHAVELCTOFISENT"); });

// Taxes the client company withheld on an incoming invoice; keyed on its own
// sequence per company, pointing at its entry.
TnTableDeclarer declLctoFisEntRetido([] {
    TnTableDef t("LCTOFISENTRETIDO");
    t.SmallInt("CODIGOEMPRESA", true)
        .Integer("CHAVELCTOFISENTRETIDO", true)
        .Integer("CHAVELCTOFISENT")
        .Integer("CODIGOPESSOA")
        .BigInt("NUMERONF")
        .String("ESPECIENF", 5)
        .String("SERIENF", 5)
        .Date("DATALCTOFIS")
        .Date("DATAEMISSAO")
        .Numeric("VALORCONTABIL", 18, 2)
        .SmallInt("CODIGOESTAB")
        .Integer("CODIGOCFOP")
        .Integer("CODIGOTABCTBFIS");
    for (const char *tax : {"INSS", "ISSQN", "IRRF"})
        Tributo(t, QLatin1String(tax));
    t.String("APURADOIRRF", 1)
        .Numeric("TOTALPISCOFINSCSLL", 18, 2)
        .SmallInt("TIPORETPISCOFINSCSLL");
    for (const char *tax : {"PIS", "COFINS", "CSLL"})
        Tributo(t, QLatin1String(tax));
    t.String("APURADOPISCOFINSCSLL", 1);
    CodigosImpostoRetido(t)
        .Date("DATAPGTOPISCOFINSCSLL")
        .Date("DATAIRRF");
    Origem(t);
    Tributo(t, "IRPJ")
        .String("APURADOIRPJ", 1)
        .Key({"CODIGOEMPRESA", "CHAVELCTOFISENTRETIDO"})
        .Index("IXLCTOFISENTRETIDOORIGEM", {"CODIGOEMPRESA", "CHAVEORIGEM"});
    return t;
});

TnTableDeclarer declLctoFisEntRetidoValorIss([] {
    return CamposIss("LCTOFISENTRETIDOVALORISS", "CHAVELCTOFISENTRETIDO");
});

TnTableDeclarer declLctoFisEntProduto([] { return ItemLinha("LCTOFISENTPRODUTO", "CHAVELCTOFISENT"); });

// ---- Trade bills (duplicatas) ---------------------------------------------
// Incoming bills are keyed by company, supplier and a sequence per supplier;
// outgoing bills by company, establishment and a sequence per establishment.
// A bill has parcels (NUMEROPARCELA "01" or "A" ...) and each parcel its
// settlements (SEQ). SITUACAO of a parcel: 1 open, 2 partly settled, 3 settled.
// Rows written by the financial integration carry ORIGEMDADO 3 and no series.

TnTableDeclarer declDuplicataEnt([] {
    return TnTableDef("DUPLICATAENT")
        .SmallInt("CODIGOEMPRESA", true)
        .Integer("CODIGOPESSOA", true)
        .Integer("CHAVEDUPLICATAENT", true)
        .String("NUMERODUPLICATAENT", 25, true)
        .String("SERIEDUPLICATAENT", 5)
        .Date("DATALCTOFIS")
        .SmallInt("CODIGOESTAB")
        .String("INDTITULO", 2)
        .String("OBSERVDUPLICATA", 100)
        .Integer("CHAVELCTOFISENT")
        .Integer("CODIGOUSUARIO")
        .DateTime("DATAHORALCTOFIS")
        .SmallInt("ORIGEMDADO")
        .Key({"CODIGOEMPRESA", "CODIGOPESSOA", "CHAVEDUPLICATAENT"})
        .Index("IXDUPLICATAENTNUMERO", {"CODIGOEMPRESA", "CODIGOPESSOA", "NUMERODUPLICATAENT"});
});

TnTableDeclarer declDuplicataEntParcela([] {
    return TnTableDef("DUPLICATAENTPARCELA")
        .SmallInt("CODIGOEMPRESA", true)
        .Integer("CODIGOPESSOA", true)
        .Integer("CHAVEDUPLICATAENT", true)
        .String("NUMEROPARCELA", 5, true)
        .String("NUMERODUPLICATAENT", 25)
        .SmallInt("CODIGOESTAB")
        .Date("DATALCTOFIS")
        .Date("DATAVENCIMENTO")
        .Numeric("VALORPARCELA", 18, 2)
        .DateTime("DATAHORALCTOFIS")
        .SmallInt("SITUACAO", true).Default("1")
        .Key({"CODIGOEMPRESA", "CODIGOPESSOA", "CHAVEDUPLICATAENT", "NUMEROPARCELA"});
});

TnTableDeclarer declDuplicataEntPgto([] {
    return TnTableDef("DUPLICATAENTPGTO")
        .SmallInt("CODIGOEMPRESA", true)
        .Integer("CODIGOPESSOA", true)
        .Integer("CHAVEDUPLICATAENT", true)
        .String("NUMEROPARCELA", 5, true)
        .Integer("SEQ", true)
        .String("NUMERODUPLICATAENT", 25)
        .SmallInt("CODIGOESTAB")
        .Date("DATALCTOFIS")
        .Date("DATAPGTO")
        .Numeric("VALORTARIFA", 18, 2)
        .Numeric("VALORPAGO", 18, 2)
        .Numeric("VALORJUROS", 18, 2)
        .Numeric("VALORMULTA", 18, 2)
        .Numeric("VALORDESCONTO", 18, 2)
        .Integer("CODIGOTABCTBFIS")
        .Integer("CODIGOUSUARIO")
        .DateTime("DATAHORALCTOFIS")
        .SmallInt("ORIGEMDADO")
        .Key({"CODIGOEMPRESA", "CODIGOPESSOA", "CHAVEDUPLICATAENT", "NUMEROPARCELA", "SEQ"});
});

TnTableDeclarer declDuplicataSai([] {
    return TnTableDef("DUPLICATASAI")
        .SmallInt("CODIGOEMPRESA", true)
        .SmallInt("CODIGOESTAB", true)
        .Integer("CHAVEDUPLICATASAI", true)
        .Integer("CODIGOPESSOA")
        .String("NUMERODUPLICATASAI", 25, true)
        .String("SERIEDUPLICATASAI", 5)
        .Date("DATALCTOFIS")
        .String("INDTITULO", 2)
        .String("OBSERVDUPLICATA", 100)
        .Integer("CHAVELCTOFISSAI")
        .BigInt("NFSENUMERO")
        .Integer("CODIGOUSUARIO")
        .DateTime("DATAHORALCTOFIS")
        .SmallInt("ORIGEMDADO")
        .Key({"CODIGOEMPRESA", "CODIGOESTAB", "CHAVEDUPLICATASAI"})
        .Index("IXDUPLICATASAINUMERO", {"CODIGOEMPRESA", "CODIGOESTAB", "NUMERODUPLICATASAI"});
});

TnTableDeclarer declDuplicataSaiParcela([] {
    return TnTableDef("DUPLICATASAIPARCELA")
        .SmallInt("CODIGOEMPRESA", true)
        .SmallInt("CODIGOESTAB", true)
        .Integer("CHAVEDUPLICATASAI", true)
        .String("NUMEROPARCELA", 5, true)
        .String("NUMERODUPLICATASAI", 25)
        .Date("DATALCTOFIS")
        .Date("DATAVENCIMENTO")
        .Numeric("VALORPARCELA", 18, 2)
        .Numeric("VALORBRUTO", 18, 2)
        .DateTime("DATAHORALCTOFIS")
        .SmallInt("SITUACAO", true).Default("1")
        .Key({"CODIGOEMPRESA", "CODIGOESTAB", "CHAVEDUPLICATASAI", "NUMEROPARCELA"});
});

TnTableDeclarer declDuplicataSaiPgto([] {
    return TnTableDef("DUPLICATASAIPGTO")
        .SmallInt("CODIGOEMPRESA", true)
        .SmallInt("CODIGOESTAB", true)
        .Integer("CHAVEDUPLICATASAI", true)
        .String("NUMEROPARCELA", 5, true)
        .Integer("SEQ", true)
        .String("NUMERODUPLICATASAI", 25)
        .Date("DATALCTOFIS")
        .Date("DATAPGTO")
        .Numeric("VALORTARIFA", 18, 2)
        .Numeric("VALORPAGO", 18, 2)
        .Numeric("VALORJUROS", 18, 2)
        .Numeric("VALORMULTA", 18, 2)
        .Numeric("VALORDESCONTO", 18, 2)
        .Integer("CODIGOTABCTBFIS")
        .Integer("CODIGOUSUARIO")
        .DateTime("DATAHORALCTOFIS")
        .SmallInt("ORIGEMDADO")
        .Key({"CODIGOEMPRESA", "CODIGOESTAB", "CHAVEDUPLICATASAI", "NUMEROPARCELA", "SEQ"});
});

// ---- Registers of the fiscal module ----------------------------------------

// FORMADUPLICATAPARCELA 2: parcels of the company's bills are lettered ("A", "B" ...).
TnTableDeclarer declCfgEmpresaFis([] {
    return TnTableDef("CFGEMPRESAFIS")
        .SmallInt("CODIGOEMPRESA", true)
        .SmallInt("FORMADUPLICATAPARCELA").Default("1")
        .Key({"CODIGOEMPRESA"});
});

// Natures of operation (CFOP) of an establishment with the accounting table of
// their book value.
TnTableDeclarer declCfop([] {
    return TnTableDef("CFOP")
        .SmallInt("CODIGOEMPRESA", true)
        .SmallInt("CODIGOESTAB", true)
        .Integer("CODIGOCFOP", true)
        .String("DESCRCFOP", 100)
        .Integer("CODIGOTABCTBFISVLRCONTABIL")
        .Key({"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP"});
});

// Product groups of a company; TIPOGRUPOPRODUTO 2 marks an analytic group.
TnTableDeclarer declGrupoProduto([] {
    return TnTableDef("GRUPOPRODUTO")
        .SmallInt("CODIGOEMPRESA", true)
        .Integer("CODIGOGRUPOPRODUTO", true)
        .String("DESCRGRUPOPRODUTO", 100, true)
        .SmallInt("TIPOGRUPOPRODUTO", true)
        .Key({"CODIGOEMPRESA", "CODIGOGRUPOPRODUTO"});
});

// Products of a company: a service billed by the office becomes a product found
// by its reference, with its PIS/COFINS situation codes and rates.
TnTableDeclarer declProduto([] {
    return TnTableDef("PRODUTO")
        .SmallInt("CODIGOEMPRESA", true)
        .Integer("CODIGOPRODUTO", true)
        .String("REFERENPRODUTO", 100, true)
        .Integer("CODIGOGRUPOPRODUTO")
        .String("DESCRPRODUTO", 250, true)
        .String("UNIDADEMEDIDA", 6)
        .DateTime("DATAATUALIZACAO")
        .Integer("CODIGOUSUARIO")
        .String("DNF", 1)
        .String("DACON", 1)
        .String("INDICADORTIPO", 1)
        .String("CSTENTRADA", 2)
        .String("CSTSAIDA", 2)
        .String("TIPODEBITO", 20)
        .String("TIPOCREDITO", 20)
        .String("CSTCOFINSENTRADA", 2)
        .String("CSTCOFINSSAIDA", 2)
        .String("TIPOCREDITOCOFINS", 20)
        .String("TIPODEBITOCOFINS", 20)
        .Numeric("DACONALIQPISENT", 18, 6)
        .Numeric("DACONALIQCOFINSENT", 18, 6)
        .Numeric("DACONALIQPISSAI", 18, 6)
        .Numeric("DACONALIQCOFINSSAI", 18, 6)
        .Key({"CODIGOEMPRESA", "CODIGOPRODUTO"})
        .Index("IXPRODUTOREFERENCIA", {"CODIGOEMPRESA", "REFERENPRODUTO"});
});

// Companies that opted into the IPI regime (a row per company).
TnTableDeclarer declOpcaoIpi([] {
    return TnTableDef("OPCAOIPI")
        .SmallInt("CODIGOEMPRESA", true)
        .Key({"CODIGOEMPRESA"});
});

// Establishments configured in the fiscal module (a row per establishment).
TnTableDeclarer declCfgEstabFis([] {
    return TnTableDef("CFGESTABFIS")
        .SmallInt("CODIGOEMPRESA", true)
        .SmallInt("CODIGOESTAB", true)
        .Key({"CODIGOEMPRESA", "CODIGOESTAB"});
});

// Tax situation codes by tax kind (TIPOIMPOSTO 2: ISS).
TnTableDeclarer declCstImposto([] {
    return TnTableDef("CSTIMPOSTO")
        .SmallInt("TIPOIMPOSTO", true)
        .String("CODIGOCST", 3, true)
        .String("DESCRCST", 100, true)
        .Key({"TIPOIMPOSTO", "CODIGOCST"});
});

// Municipal ISS fields an establishment's entries carry (TIPOREGISTRO 0 entries, 1 outputs); OPCOES lists the
// values a field takes, joined by ";".
TnTableDeclarer declCampoIss([] {
    return TnTableDef("CAMPOISS")
        .SmallInt("CODIGOEMPRESA", true)
        .SmallInt("CODIGOESTAB", true)
        .SmallInt("TIPOREGISTRO", true)
        .Integer("CODIGOCAMPO", true)
        .String("DESCRCAMPO", 60, true)
        .String("OPCOES", 200)
        .Key({"CODIGOEMPRESA", "CODIGOESTAB", "TIPOREGISTRO", "CODIGOCAMPO"});
});

// A company's options for actual and presumed profit, each in force from DATAOPCAO on.
TnTableDeclarer declOpcaoLucroReal([] {
    return TnTableDef("OPCAOLUCROREAL")
        .SmallInt("CODIGOEMPRESA", true)
        .Date("DATAOPCAO", true)
        .String("APURALUCROREAL", 1)
        .SmallInt("REGIMEAPURACAO")
        .Key({"CODIGOEMPRESA", "DATAOPCAO"});
});

TnTableDeclarer declOpcaoLucroPresumido([] {
    return TnTableDef("OPCAOLUCROPRESUMIDO")
        .SmallInt("CODIGOEMPRESA", true)
        .Date("DATAOPCAO", true)
        .String("APURALUCROPRESUMIDO", 1)
        .SmallInt("REGIMEAPURACAO")
        .Key({"CODIGOEMPRESA", "DATAOPCAO"});
});

} // namespace
// clang-format on
