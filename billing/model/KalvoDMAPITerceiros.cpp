// Identifiers that integrator services gave offices, clients and the invoices of lots: entities, browses and tables.
#include "billing/model/KalvoDMAPITerceiros.h"

#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

// The office's company id and certificate id at the integrator.
TnTableDeclarer gEscritorioAPITerceiros([] {
    // The key is the office alone, so an office has at most one company id and one certificate id
    // here. Both ids may be null, which lets a row exist before the integrator has answered.
    return TnTableDef("ESCRITORIOAPITERCEIROS")
        .Integer("CODIGOESCRIT", true)
        .Integer("ID")
        .String("IDCERTIFICADO", 100)
        .Key({"CODIGOESCRIT"});
});

// A client's id at the integrator (CODIGOESCRIT: the office that registered it).
TnTableDeclarer gClienteAPITerceiros([] {
    // The client is the whole key: a client registered by one office cannot get a second row for
    // another. CODIGOESCRIT is plain data here, not part of the key.
    return TnTableDef("CLIENTEAPITERCEIROS")
        .Integer("CODIGOCLIENTE", true)
        .Integer("ID")
        .Integer("CODIGOESCRIT")
        .Key({"CODIGOCLIENTE"});
});

// One row per invoice of a lot sent through an integrator.
TnTableDeclarer gLoteRPSAPITerceiros([] {
    // The lot is part of the key, so the same invoice may have a row in more than one lot. The
    // index leaves the lot out and serves searches that know just the office, series and number of
    // the invoice.
    return TnTableDef("LOTERPSAPITERCEIROS")
        .Integer("CODIGOESCRIT", true)
        .Integer("NUMEROLOTERPS", true)
        .String("SERIENS", 4, true)
        .Integer("NUMERONS", true)
        .Integer("ID")
        .Integer("IDTOTAL", true)
        .String("IDNOTATERCEIROS", 100)
        .String("PROTOCOLOCANCEL", 100) // the protocol of the note's cancellation request
        .Key({"CODIGOESCRIT", "NUMEROLOTERPS", "SERIENS", "NUMERONS"})
        .Index("IXLOTERPSAPITERCEIROSNOTA", {"CODIGOESCRIT", "SERIENS", "NUMERONS"});
});

} // namespace

namespace
{
// Every class of these tables: one action for host 7, index 0, no menu entry, free of
// user rights; no key lock.
void Comum(TnRecursoDM &r, const char *categoria, const char *caption)
{
    // The caption serves twice, as the title of the class and as the text of its action. The
    // entity and the browse of a table pass the same caption and differ in the category.
    r.Caption = L(caption);
    r.PodeAlterarChave = true;
    r.Menu({7}, L(categoria), L(caption), 0);
    // last() is the action added by the Menu call just above, so this line has to stay after it.
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
}

// Shared by the office and invoice classes, entity and browse alike. It sets no type: the browses
// add one with a second Campo call on the same name, while the entities name a table through
// Tabela.
void CampoEscritorio(TnRecursoDM &r)
{
    TnCampoRecurso &c = r.Campo(L("CODIGOESCRIT"))
                            .Dicionario(L("CODIGOESCRIT"))
                            .Lookup(L("nMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
    c.Definicao.LinkLookupCadastro = L("nMobDMEmpresa");
    c.Definicao.Hint = L("Informe o código do Escritório");
}

void CampoCliente(TnRecursoDM &r)
{
    // The lookup shows the client's RAZAOSOCIALCLIENTE beside the code; LinkLookupCadastro names
    // the class of the client's own record form.
    TnCampoRecurso &c = r.Campo(L("CODIGOCLIENTE"))
                            .Dicionario(L("CODIGOCLIENTE"))
                            .Lookup(L("KalvoDCCliente"), L("CODIGOCLIENTE"), L("RAZAOSOCIALCLIENTE"));
    c.Definicao.LinkLookupCadastro = L("KalvoDMPessoaFinCliente");
    c.Definicao.Hint = L("Código do cliente");
}

void CamposNota(TnRecursoDM &r)
{
    // A series means something only within its office, so the lookup matches on CODIGOESCRIT and
    // SERIENS together. A class that calls this must therefore declare CODIGOESCRIT as well, as
    // both callers do through CampoEscritorio.
    TnCampoRecurso &serie = r.Campo(L("SERIENS"))
                                .Dicionario(L("SERIENS"))
                                .Lookup(L("KalvoDCServicoNota"), L("CODIGOESCRIT;SERIENS"), L("SERIENS"));
    serie.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS");
    serie.Definicao.LinkLookupCadastro = L("KalvoDMServicoNota");
    serie.Definicao.Hint = L("Série da nota de serviço");
    r.Campo(L("NUMERONS")).Dicionario(L("NUMERONS")).Definicao.Hint = L("Número da nota de serviço");
}
} // namespace

// ---- offices

TnRecursoDM TKalvoDMESCRITORIOAPITERCEIROS::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("ESCRITORIOAPITERCEIROS");
    // Entity and browse name each other through CadCons, as text; renaming either class means
    // changing the string in the other.
    r.CadCons = L("KalvoDCESCRITORIOAPITERCEIROS");
    Comum(r, "01 Cadastros", "Ids de Escritório - API de Terceiros");
    CampoEscritorio(r);
    r.Campo(L("ID"));
    r.Campo(L("IDCERTIFICADO")).Oculto(); // kept by the integrator clients
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDMESCRITORIOAPITERCEIROS);

TnRecursoDM TKalvoDCESCRITORIOAPITERCEIROS::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.CadCons = L("KalvoDMESCRITORIOAPITERCEIROS");
    Comum(r, "03 Consultas", "Ids de Escritório - API de Terceiros");
    // IDCERTIFICADO is left out of the list, as it is hidden in the entity too.
    r.CommandText = L("select CODIGOESCRIT, ID from ESCRITORIOAPITERCEIROS order by CODIGOESCRIT");
    CampoEscritorio(r);
    // Refines the field CampoEscritorio has just declared: the type is given here because a browse
    // has a query instead of a table.
    r.Campo(L("CODIGOESCRIT")).Tipagem(TnFieldType::Integer).Oculto();
    r.Campo(L("ID")).Tipagem(TnFieldType::Integer);
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDCESCRITORIOAPITERCEIROS);

// ---- clients

TnRecursoDM TKalvoDMCLIENTEAPITERCEIROS::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CLIENTEAPITERCEIROS");
    r.CadCons = L("KalvoDCCLIENTEAPITERCEIROS");
    Comum(r, "01 Cadastros", "Ids de Clientes - API de Terceiros");
    CampoCliente(r);
    r.Campo(L("ID"));
    // Hidden, yet still a field of the entity, so code that registers the client can fill it
    // through this class.
    r.Campo(L("CODIGOESCRIT")).Oculto(); // kept by the integrator clients
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDMCLIENTEAPITERCEIROS);

TnRecursoDM TKalvoDCCLIENTEAPITERCEIROS::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.CadCons = L("KalvoDMCLIENTEAPITERCEIROS");
    r.nLogChanges = false;
    Comum(r, "03 Consultas", "Ids de Clientes - API de Terceiros");
    r.CommandText = L("select CODIGOCLIENTE, ID from CLIENTEAPITERCEIROS order by CODIGOCLIENTE");
    CampoCliente(r);
    // Unlike the office code in the other browses, the client code stays visible: without it a row
    // would show nothing but the integrator's id.
    r.Campo(L("CODIGOCLIENTE")).Tipagem(TnFieldType::Integer);
    r.Campo(L("ID")).Tipagem(TnFieldType::Integer);
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDCCLIENTEAPITERCEIROS);

// ---- invoices of lots

TnRecursoDM TKalvoDMLOTERPSAPITERCEIROS::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("LOTERPSAPITERCEIROS");
    r.CadCons = L("KalvoDCLoteRpsApiTerceiros");
    Comum(r, "01 Cadastros", "RPSs de Lotes Emitidos Via API de Terceiros");
    CampoEscritorio(r);
    r.Campo(L("NUMEROLOTERPS"));
    CamposNota(r);
    r.Campo(L("ID"));
    // Matches the table, where IDTOTAL is not null and has no default; a row saved without it is
    // refused at the field rather than by the database.
    r.Campo(L("IDTOTAL")).Requerido();
    r.Campo(L("IDNOTATERCEIROS")).Oculto(); // kept by the integrator clients
    r.Campo(L("PROTOCOLOCANCEL")).Oculto(); // the integrator's cancellation protocol
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDMLOTERPSAPITERCEIROS);

TnRecursoDM TKalvoDCLOTERPSAPITERCEIROS::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.CadCons = L("KalvoDMLOTERPSAPITERCEIROS");
    r.nLogChanges = false;
    Comum(r, "03 Consultas", "RPSs de Lotes Emitidos Via API de Terceiros");
    // The order follows the table's key, so the invoices of a lot come together, sorted by series
    // and number.
    r.CommandText = L("select CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS, ID from LOTERPSAPITERCEIROS "
                      "order by CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS");
    CampoEscritorio(r);
    r.Campo(L("CODIGOESCRIT")).Tipagem(TnFieldType::Integer).Oculto();
    r.Campo(L("NUMEROLOTERPS")).Tipagem(TnFieldType::Integer);
    CamposNota(r);
    // The length of 4 is that of the SERIENS column in the table.
    r.Campo(L("SERIENS")).Tipagem(TnFieldType::String, 4);
    r.Campo(L("NUMERONS")).Tipagem(TnFieldType::Integer);
    r.Campo(L("ID")).Tipagem(TnFieldType::Integer);
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDCLOTERPSAPITERCEIROS);
