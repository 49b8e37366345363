// The office's boleto configurations: the cash account a bank collects the financial titles through, and the
// portfolio it prints.
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/suite/SuiteRecurso.h"

namespace
{
// clang-format off
TnTableDeclarer gEmpresaCfgBoleto([] {
    // The key pairs office and configuration code, so two offices may each own a configuration 1
    // and neither code alone identifies a row. A query by CODIGOEMPRESACFGBOLETO should name
    // CODIGOESCRIT too.
    return TnTableDef(L("EMPRESACFGBOLETO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOEMPRESACFGBOLETO"), true)
        .String(L("DESCRCFGBOLETO"), 50, true)
        .SmallInt(L("CODIGOCAIXACONTA"), true)
        .SmallInt(L("CARTEIRA"))
        .Key({L("CODIGOESCRIT"), L("CODIGOEMPRESACFGBOLETO")});
});
// clang-format on
} // namespace

// Maintenance side of EMPRESACFGBOLETO, paired by class-name strings with the browse
// TMobDCEmpresaCfgBoleto: each names the other in its Recurso, so renaming either class means
// changing the string in the other.
class TMobDMEmpresaCfgBoleto : public TnDM<TMobDMEmpresaCfgBoleto>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("EMPRESACFGBOLETO"), L("Configurações de Boleto"),
                                              L("TMobDCEmpresaCfgBoleto"), L("40 Bancos"), 30);
        // Menus.last() needs a menu to be there already, so this line must stay after the
        // nSuiteRecursoCadastro call that builds the resource.
        r.DefAdic.Menus.last().hosts << 51;
        r.DefAdic.VerificaSelecao = L("CODIGOESCRIT");
        r.Campo(L("CODIGOESCRIT"))
            .Label(L("Escritório"))
            .Requerido()
            .Lookup(L("nMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
        r.Campo(L("CODIGOEMPRESACFGBOLETO")).Label(L("Configuração Boleto")).AutoIncrementar();
        r.Campo(L("DESCRCFGBOLETO")).Label(L("Descrição")).Requerido();
        r.Campo(L("CODIGOCAIXACONTA"))
            .Label(L("Conta Caixa"))
            .Requerido()
            .Lookup(L("KalvoDCCaixaConta"), L("CODIGOCAIXACONTA"), L("DESCRCAIXACONTA"));
        r.Campo(L("CARTEIRA")).Label(L("Carteira"));
        return r;
    }
    // The base checks run first, and the account is looked up after them. Failures leave as
    // EnField, which carries the column at fault beside the message.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const TnField *caixa = Campo(L("CODIGOCAIXACONTA"));
        // The null test comes first, so an empty account raises the same error as an unknown one
        // without running the query.
        if (caixa->IsNull() ||
            !nDMSQLDataSet::PegarTemRegistro(L("CAIXACONTA"), L("CODIGOCAIXACONTA = ?"), {caixa->AsInteger()}))
            throw EnField(L("CODIGOCAIXACONTA"), L("Conta caixa não cadastrada."));
    }
};
KALVO_REGISTER_CLASS(TMobDMEmpresaCfgBoleto);

// Read side of the same table. It declares captions alone and changes no data; the checks belong
// to the maintenance class.
class TMobDCEmpresaCfgBoleto : public TnDM<TMobDCEmpresaCfgBoleto>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("EMPRESACFGBOLETO"), L("Consulta de Configurações de Boleto"),
                                              L("TMobDMEmpresaCfgBoleto"));
        r.Campo(L("CODIGOESCRIT")).Label(L("Escritório"));
        r.Campo(L("CODIGOEMPRESACFGBOLETO")).Label(L("Configuração Boleto"));
        r.Campo(L("DESCRCFGBOLETO")).Label(L("Descrição"));
        r.Campo(L("CODIGOCAIXACONTA")).Label(L("Conta Caixa"));
        r.Campo(L("CARTEIRA")).Label(L("Carteira"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TMobDCEmpresaCfgBoleto);
