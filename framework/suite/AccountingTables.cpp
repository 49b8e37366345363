// Tables of the suite's accounting, currency, sales and incorporation modules that the finance modules read.
#include "framework/data/Conversion.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/Schema.h"

// Declarations are laid out one column per line, like the tables they describe.
// clang-format off
namespace {

// ---- Histories ----------------------------------------------------------

// Accounting histories of the accounting module; a history text may carry
// macros between "[" and "]".
TnTableDeclarer declHistoricoCtb([] {
    return TnTableDef("HISTORICOCTB")
        .SmallInt("CODIGOHISTCTB", true)
        .String("DESCRHISTCTB", 100, true)
        .Key({"CODIGOHISTCTB"});
});

// The histories the financial module offers for its cash entries: the
// accounting module's, which the clerk maintains. A database that still keeps
// them in a table of their own has the histories missing from HISTORICOCTB
// copied there before the view takes the table's place.
TnViewDeclarer declFprHistorico(QStringLiteral("FPRHISTORICO"),
                                QStringLiteral("SELECT CODIGOHISTCTB, DESCRHISTCTB FROM HISTORICOCTB"));
TnTabelaViraVisaoDeclarer declFprHistoricoTabela(QStringLiteral("FPRHISTORICO"), [](TnDMConexao &con) {
    TnSQLDataSet(QStringLiteral("INSERT INTO HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) "
                                "SELECT F.CODIGOHISTCTB, F.DESCRHISTCTB FROM FPRHISTORICO F WHERE NOT EXISTS "
                                "(SELECT 1 FROM HISTORICOCTB H WHERE H.CODIGOHISTCTB = F.CODIGOHISTCTB)"),
                 &con)
        .ExecSQL();
});

// Histories configured for bank reconciliation.
TnTableDeclarer declFprCbDefinicao([] {
    return TnTableDef("FPRCBDEFINICAO")
        .SmallInt("CODIGOHISTCTB", true)
        .Key({"CODIGOHISTCTB"});
});

// ---- Currencies ---------------------------------------------------------

// Currency 0 is the Real; amounts in another currency are multiplied by the
// latest quote on or before their date.
TnTableDeclarer declFprMoeda([] {
    return TnTableDef("FPRMOEDA")
        .SmallInt("CODIGOMOEDA", true)
        .String("NOMEMOEDA", 60, true)
        .Key({"CODIGOMOEDA"});
});

TnTableDeclarer declFprCotacao([] {
    return TnTableDef("FPRCOTACAO")
        .SmallInt("CODIGOMOEDA", true)
        .Date("DATACOTACAO", true)
        .Numeric("VALORCOTACAO", 18, 6, true)
        .Key({"CODIGOMOEDA", "DATACOTACAO"});
});

// ---- The accounting module ------------------------------------------------

// Cost centres of a company in the accounting module (the financial module
// imports them into its own).
TnTableDeclarer declCentroCusto([] {
    return TnTableDef("CENTROCUSTO")
        .SmallInt("CODIGOEMPRESA", true)
        .BigInt("CODIGOCENTROCUSTO", true)
        .SmallInt("TIPOCENTROCUSTO", true)
        .String("CLASSIFCENTROCUSTO", 50, true)
        .String("DESCRCENTROCUSTO", 100, true)
        .Key({"CODIGOEMPRESA", "CODIGOCENTROCUSTO"});
});

// The specific chart of accounts of a company (TIPOCONTA 1 synthetic, 2 analytic).
TnTableDeclarer declPlanoEspec([] {
    return TnTableDef("PLANOESPEC")
        .SmallInt("CODIGOEMPRESA", true)
        .BigInt("CONTACTB", true)
        .SmallInt("TIPOCONTA", true)
        .String("CLASSIFCONTA", 50, true)
        .String("DESCRCONTA", 100, true)
        .SmallInt("NATURSALDO")
        .Key({"CODIGOEMPRESA", "CONTACTB"})
        .Index("IXPLANOESPECCLASSIF", {"CODIGOEMPRESA", "CLASSIFCONTA"});
});

// Structure of a company's specific chart: the mask of each top-level group and
// the group under which persons get their own accounts.
TnTableDeclarer declCfgPlanoEspec([] {
    return TnTableDef("CFGPLANOESPEC")
        .SmallInt("CODIGOEMPRESA", true)
        .String("MASCGRUPO1", 30)
        .String("MASCGRUPO2", 30)
        .String("MASCGRUPO3", 30)
        .String("MASCGRUPO4", 30)
        .String("MASCGRUPO5", 30)
        .String("MASCGRUPO6", 30)
        .String("MASCGRUPO7", 30)
        .String("MASCGRUPO8", 30)
        .String("MASCGRUPO9", 30)
        .Integer("CODIGOGRUPESSOA")
        .Key({"CODIGOEMPRESA"});
});

// Entries of the accounting module. Entries integrated from billing carry the
// origin "FN" and, as origin key, the text of the period's first day.
TnTableDeclarer declLctoCtb([] {
    return TnTableDef("LCTOCTB")
        .SmallInt("CODIGOEMPRESA", true)
        .BigInt("CHAVELCTOCTB", true)
        .SmallInt("CODIGOESTAB")
        .String("CODIGOORIGLCTOCTB", 5)
        .String("CHAVEORIGEM", 60)
        .Date("DATALCTOCTB")
        .BigInt("CONTACTBDEB")
        .BigInt("CONTACTBCRED")
        .Numeric("VALORLCTOCTB", 18, 2)
        .SmallInt("CODIGOHISTCTB")
        .String("COMPLHISTCTB", 250)
        .String("INSCRFEDERAL", 18)
        .Key({"CODIGOEMPRESA", "CHAVELCTOCTB"})
        .Index("IXLCTOCTBORIGEM", {"CODIGOEMPRESA", "CODIGOORIGLCTOCTB", "CHAVEORIGEM"});
});

// The accounting module's copies of the financial module's entries
// (FPRLCTOCTB) and of their cost-centre splits (FPRLCTOGER).
TnTableDeclarer declLctoCtbFpr([] {
    return TnTableDef("LCTOCTBFPR")
        .Integer("CODIGOESCRIT", true)
        .Integer("FPRCHAVELCTOCTB", true)
        .Key({"CODIGOESCRIT", "FPRCHAVELCTOCTB"});
});

TnTableDeclarer declLctoGerFpr([] {
    return TnTableDef("LCTOGERFPR")
        .Integer("CODIGOESCRIT", true)
        .Integer("FPRCHAVELCTOCTB", true)
        .BigInt("FPRCODIGOCENTROCUSTO", true)
        .SmallInt("SEQ", true)
        .Key({"CODIGOESCRIT", "FPRCHAVELCTOCTB", "FPRCODIGOCENTROCUSTO", "SEQ"});
});

// ---- Accounting links and switches of the sales and incorporation modules --

// Which entries of the financial module (FPRCHAVELCTOCTB) were generated for
// a sale, a construction budget and an incoming invoice.
TnTableDeclarer declVendaCtb([] {
    return TnTableDef("VENDACTB")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOVENDA", true)
        .Integer("FPRCHAVELCTOCTB", true)
        .Key({"CODIGOESCRIT", "CODIGOVENDA", "FPRCHAVELCTOCTB"});
});

TnTableDeclarer declObraOrcamentoCtb([] {
    return TnTableDef("OBRAORCAMENTOCTB")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOOBRA", true)
        .Date("DATAORCAMENTO", true)
        .Integer("FPRCHAVELCTOCTB", true)
        .Key({"CODIGOESCRIT", "CODIGOOBRA", "DATAORCAMENTO", "FPRCHAVELCTOCTB"});
});

TnTableDeclarer declNotaEntradaCtb([] {
    return TnTableDef("NOTAENTRADACTB")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGONOTAENT", true)
        .Integer("FPRCHAVELCTOCTB", true)
        .Key({"CODIGOESCRIT", "CODIGONOTAENT", "FPRCHAVELCTOCTB"});
});

// Whether the sales and the incorporation modules account for an office
// (CONTABILIZA 0: no accounting).
TnTableDeclarer declFprCfgVenda([] {
    return TnTableDef("FPRCFGVENDA")
        .Integer("CODIGOESCRIT", true)
        .SmallInt("CONTABILIZA", true).Default("0")
        .Key({"CODIGOESCRIT"});
});

TnTableDeclarer declFprCfgIncorporacao([] {
    return TnTableDef("FPRCFGINCORPORACAO")
        .Integer("CODIGOESCRIT", true)
        .SmallInt("CONTABILIZA", true).Default("0")
        .Key({"CODIGOESCRIT"});
});

} // namespace
// clang-format on
