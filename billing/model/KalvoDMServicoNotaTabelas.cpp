// Tables of service invoices: the invoice, its items, its tax lines and its RPS complement.
#include "framework/data/Schema.h"

// Series are kept as VARCHAR in every table of the invoice so that a series
// reads back as it was written on every database (CHAR pads it with blanks).
// ISS rates keep four decimals (the rate of a municipality such as 2,7950%
// must not be rounded when it is stored); the other rates keep two.
// clang-format off
namespace
{

// One invoice per office, series and number: the key keeps two users from
// storing the same number of a series.
TnTableDeclarer declServicoNota([] {
    return TnTableDef("SERVICONOTA")
        .SmallInt("CODIGOESCRIT", true)
        .String("SERIENS", 4, true)
        .Integer("NUMERONS", true)
        .Integer("CODIGOCLIENTE", true)
        .Date("DATAEMISSAONS", true)
        .Date("DATABASENS", true)
        .SmallInt("VISTAPRAZO", true).Default("1")
        .SmallInt("CODIGOCAIXACONTA")
        .Numeric("VALORBRUTO", 18, 2, true).Default("0")
        .Numeric("VALORSERVICO", 18, 2, true).Default("0")
        .Numeric("VALORBONIF", 18, 2, true).Default("0")
        .Numeric("VALORLIQUIDO", 18, 2, true).Default("0")
        .Char("CANCELADANS", 1, true).Default("'0'")
        .Char("IMPRESSANS", 1, true).Default("'0'")
        .String("OBSERVNOTA", 800)
        .String("PERIODONOTA", 20)
        .Numeric("BASEIRRF", 18, 2, true).Default("0")
        .Numeric("BASECSLL", 18, 2, true).Default("0")
        .Numeric("BASEPIS", 18, 2, true).Default("0")
        .Numeric("BASECOFINS", 18, 2, true).Default("0")
        .Numeric("BASEISS", 18, 2, true).Default("0")
        .Numeric("BASEINSS", 18, 2, true).Default("0")
        .Numeric("BASEISSRETIDO", 18, 2, true).Default("0")
        .Numeric("VALORIRRF", 18, 2, true).Default("0")
        .Numeric("VALORCSLL", 18, 2, true).Default("0")
        .Numeric("VALORPIS", 18, 2, true).Default("0")
        .Numeric("VALORCOFINS", 18, 2, true).Default("0")
        .Numeric("VALORISS", 18, 2, true).Default("0")
        .Numeric("VALORINSS", 18, 2, true).Default("0")
        .Numeric("VALORISSRETIDO", 18, 2, true).Default("0")
        .SmallInt("CODIGOUSUARIO", true)
        .DateTime("DATAHORALCTO", true)
        .SmallInt("ORIGEMDADO", true)
        .Numeric("ALIQIRRF", 18, 2, true).Default("0")
        .Numeric("ALIQCSLL", 18, 2, true).Default("0")
        .Numeric("ALIQPIS", 18, 2, true).Default("0")
        .Numeric("ALIQCOFINS", 18, 2, true).Default("0")
        .Numeric("ALIQISS", 18, 4, true).Default("0")
        .Numeric("ALIQINSS", 18, 2, true).Default("0")
        .Numeric("ALIQISSRETIDO", 18, 4, true).Default("0")
        // The collection protocol item the invoice went out in (cleared when it is cancelled).
        .BigInt("CODIGOPROTOCOLO")
        .SmallInt("SEQITEMPRO")
        .Key({"CODIGOESCRIT", "SERIENS", "NUMERONS"})
        .Index("IXSERVICONOTACLIENTE", {"CODIGOESCRIT", "CODIGOCLIENTE", "SERIENS", "NUMERONS"})
        .Index("IXSERVICONOTAEMISSAO", {"CODIGOESCRIT", "DATAEMISSAONS"})
        .Index("IXSERVICONOTAPROTOCOLO", {"CODIGOPROTOCOLO", "SEQITEMPRO"});
});

// One row per billed service of an invoice.
TnTableDeclarer declServicoNotaItem([] {
    return TnTableDef("SERVICONOTAITEM")
        .Integer("CODIGOESCRIT", true)
        .String("SERIENS", 4, true)
        .Integer("NUMERONS", true)
        .SmallInt("SEQSERVNOTAITEM", true)
        .SmallInt("CODIGOSERVICOESCRIT", true)
        .String("OBSSERVNOTAITEM", 600)
        .Numeric("QTDADESERVNOTAITEM", 18, 2, true).Default("0")
        .Numeric("VALORUNITSERVNOTAITEM", 18, 2, true).Default("0")
        .Numeric("VALORTOTALSERVNOTAITEM", 18, 2, true).Default("0")
        .SmallInt("SITANTECIPACAO")
        .String("CODIGOMUNICIPAL", 15)
        .String("CODIGOATIVFEDERAL", 9)
        .String("OBSERVLEITRANSP", 600)
        .Key({"CODIGOESCRIT", "SERIENS", "NUMERONS", "SEQSERVNOTAITEM"})
        .Index("IXSERVICONOTAITEMSERVICO", {"CODIGOESCRIT", "CODIGOSERVICOESCRIT"});
});

// One row per tax computed on an invoice. TIPOIMPOSTO: 1 ISS, 2 ISS withheld,
// 3 IRRF, 4 PIS, 5 COFINS, 6 CSLL, 7 PIS/COFINS/CSLL together, 8 INSS.
TnTableDeclarer declServicoNotaImposto([] {
    return TnTableDef("SERVICONOTAIMPOSTO")
        .SmallInt("CODIGOESCRIT", true)
        .String("SERIENS", 4, true)
        .Integer("NUMERONS", true)
        .SmallInt("SEQNOTAIMPOSTO", true)
        .SmallInt("TIPOIMPOSTO", true)
        .Integer("CODIGOIMPOSTO", true)
        .SmallInt("VARIACAOIMPOSTO", true)
        .Numeric("VALORBRUTO", 18, 2, true).Default("0")
        .Numeric("VALORSERVICO", 18, 2, true).Default("0")
        .Numeric("VALORBONIF", 18, 2, true).Default("0")
        .Numeric("BASEIMPOSTO", 18, 2, true).Default("0")
        .Numeric("VALORIMPOSTO", 18, 2, true).Default("0")
        .Numeric("ALIQIMPOSTO", 18, 4, true).Default("0")
        .Key({"CODIGOESCRIT", "SERIENS", "NUMERONS", "SEQNOTAIMPOSTO"})
        .Index("IXSERVICONOTAIMPOSTOTIPO", {"CODIGOESCRIT", "TIPOIMPOSTO", "CODIGOIMPOSTO", "VARIACAOIMPOSTO"});
});

// The RPS complement of an invoice of an office that issues NFS-e: what the
// municipal system needs, and the NFS-e that came back.
TnTableDeclarer declServicoNotaComplem([] {
    return TnTableDef("SERVICONOTACOMPLEM")
        .Integer("CODIGOESCRIT", true)
        .String("SERIENS", 4, true)
        .Integer("NUMERONS", true)
        .String("SIGLAESTADOLOCALPREST", 2)
        .SmallInt("CODIGOMUNICLOCALPREST")
        .String("SIGLAESTADOLOCALTRIB", 2)
        .SmallInt("CODIGOMUNICLOCALTRIB")
        .String("SITUACAOTRIBUTARIAIPM", 2)
        .SmallInt("NATUREZAOPERACAO")
        .SmallInt("REGIMEESPECIALTRIBUTACAO")
        .Char("OPTANTESIMPLESNACIONAL", 1)
        .Char("INCENTIVADORCULTURAL", 1)
        .Char("RPSSUBSTITUIDO", 1, true).Default("'0'")
        .BigInt("NUMERORPSSUBSTITUIDO")
        .String("SERIERPSSUBSTITUIDO", 255)
        .SmallInt("TIPORPSSUBSTITUIDO")
        .Integer("CODIGOCNAESERVICO")
        .Date("DATAPRESTACAOSERVICO")
        .String("CODIGOTRIBMUNICSERVICO", 20)
        .String("NUMEROPROCESSO", 30)
        .Char("INTERMSERVICO", 1, true).Default("'0'")
        .SmallInt("TIPOINSCRINTERMEDIARIO", true).Default("0")
        .String("DOCUMENTOINTERMSERVICO", 18)
        .String("RAZAOSOCIALINTERMSERVICO", 120)
        .String("INSCRICAOMUNICINTERMSERVICO", 20)
        .Char("CONSTRUCAOCIVIL", 1, true).Default("'0'")
        .String("CODIGOOBRACONTRUCAOCIVIL", 20)
        .String("ARTCONTRUCAOCIVIL", 20)
        .Char("NFSESTATUS", 1)
        .String("NFSECODIGOVERIF", 50)
        .DateTime("NFSEDATAEMISSAO")
        .String("NFSENUMERO", 15)
        .DateTime("NFSECANCELAMENTODATA")
        .String("NFSECODIGOVERIFCANCEL", 255)
        .Key({"CODIGOESCRIT", "SERIENS", "NUMERONS"})
        .Index("IXSERVICONOTACOMPLEMNFSE", {"CODIGOESCRIT", "NFSENUMERO"});
});

} // namespace
// clang-format on
