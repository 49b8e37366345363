// Client segments: the segment a client belongs to from a start date on (entity, browse and table).
#include "billing/model/KalvoDMPessoaFinClienteSegmento.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

namespace
{

// Keeps the history of a client's segments as rows of client, start date and segment, with no end
// date stored. The key allows a client one segment per start date. The entity and the browse name
// each other as counterparts through CadCons. On insert, the entity checks that the client exists
// and asks for confirmation when the new start falls before one already stored.
TnTableDeclarer gPessoaFinClienteSegmento([] {
    return TnTableDef("PESSOAFINCLIENTESEGMENTO")
        .Integer("CODIGOPESSOAFIN", true)
        .Date("DATAINICIOSEGMENTO", true)
        .Integer("CODIGOSEGMENTO", true)
        .String("OBSERVACAOSEGMENTO", 100)
        .Key({"CODIGOPESSOAFIN", "DATAINICIOSEGMENTO"});
});

} // namespace

TnRecursoDM TKalvoDMPessoaFinClienteSegmento::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("PESSOAFINCLIENTESEGMENTO");
    r.Caption = L("Segmentação de Clientes");
    r.CadCons = L("KalvoDCPessoaFinClienteSegmento");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CodigoPessoaFin,DataInicioSegmento");
    r.Menu({7}, L("01 Cadastros"), L("Segmentação de Clientes"), 100);
    // Turns off the entry added by the line above, so the order of the two matters.
    r.DefAdic.Menus.last().criarMenu = false;
    // Hidden but required: the user cannot type it on this form, so it has to be filled before
    // validation, which is what ValidarDado tests first.
    r.Campo(L("CODIGOPESSOAFIN")).Requerido().Dicionario(L("CODIGOPESSOAFIN")).Oculto();
    r.Campo(L("DATAINICIOSEGMENTO"))
        .Label(L("Data Início Segmentação"))
        .Requerido()
        .Dicionario(L("DICDATA"))
        .Controle(ntcActData);
    r.Campo(L("CODIGOSEGMENTO")).Requerido().Dicionario(L("CODIGOSEGMENTO"));
    r.Campo(L("OBSERVACAOSEGMENTO")).Label(L("Observação"));
    return r;
}

void TKalvoDMPessoaFinClienteSegmento::ValidarDado()
{
    const bool inserindo = nClientDataSet()->State() == dsInsert;
    // Tested before the base validation so that the user reads this explanation first when the
    // client has not been saved yet.
    if (inserindo && Campo(L("CODIGOPESSOAFIN"))->IsNull())
        throw EnException(L("É necessário inserir o cadastro de Cliente antes de realizar a segmentação, verifique!"));
    TnDMClientDataSet::ValidarDado();
    const TnField *inicio = Campo(L("DATAINICIOSEGMENTO"));
    // Edits of an existing row skip the retroactive check, even when they change the start date.
    if (!inserindo || inicio->IsNull())
        return;
    // A start before an existing segment's is retroactive: the user confirms it.
    if (!nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINCLIENTESEGMENTO"),
                                         L("DATAINICIOSEGMENTO > ? and CODIGOPESSOAFIN = ?"),
                                         {inicio->AsDate(), Campo(L("CODIGOPESSOAFIN"))->AsInteger()}, &Conexao()))
        return;
    // Without a user to ask, a retroactive start is accepted. For example, with a segment stored
    // from 01/03, a new one from 01/02 finds a later row and gets here, while one from 01/04 has
    // already returned. An equal date does not count as later; the table key covers that case.
    if (!Interativo())
        return;
    const QStringList botoes = {L("Sim"), L("Não")};
    const int r = Ndialogs::nMessageDlg(L("Este lançamento é retroativo, sendo que existem registros de segmentação "
                                          "com data posterior a informada, deseja prosseguir?"),
                                        mtConfirmation, botoes);
    // The answer is a position in botoes, where 0 is "Sim"; any other result aborts the post.
    // Changing the order of the buttons would turn the meaning round.
    if (r != 0)
        throw EnAbort();
}
KALVO_REGISTER_CLASS(TKalvoDMPessoaFinClienteSegmento);

TnRecursoDM TKalvoDCPessoaFinClienteSegmento::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Segmentação de Clientes");
    r.CadCons = L("KalvoDMPessoaFinClienteSegmento");
    r.nLogChanges = false;
    r.CommandText = L("select CODIGOPESSOAFIN, DATAINICIOSEGMENTO, CODIGOSEGMENTO from PESSOAFINCLIENTESEGMENTO "
                      "order by CODIGOPESSOAFIN, DATAINICIOSEGMENTO");
    r.Indexs = {{L("Segmentação"), L("CodigoSegmento")}};
    r.Menu({7}, L("01 Cadastros\\00 Consultas"), L("Segmentação de Clientes"), 1);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOPESSOAFIN")).Tipagem(TnFieldType::Integer).Dicionario(L("CODIGOPESSOAFIN"));
    r.Campo(L("DATAINICIOSEGMENTO")).Label(L("Data Início Segmentação")).Tipagem(TnFieldType::Date);
    r.Campo(L("CODIGOSEGMENTO")).Tipagem(TnFieldType::Integer).Dicionario(L("CODIGOSEGMENTO"));
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDCPessoaFinClienteSegmento);
