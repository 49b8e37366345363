// Documents attached to a client's service contract: entity, browse and table.
#include "billing/model/KalvoDMServicoContratoDoc.h"

#include "framework/core/Literal.h"
#include "framework/data/Schema.h"

namespace
{

TnTableDeclarer gServicoContratoDoc([] {
    return TnTableDef("SERVICOCONTRATODOC")
        .SmallInt("CODIGOESCRIT", true)
        .Integer("CODIGOCLIENTE", true)
        .SmallInt("SEQDOC", true)
        .String("NOMEARQUIVOBLOB", 200, true)
        .Blob("FOTOGRANDE", true)
        .String("COMENTARIO", 250)
        .Key({"CODIGOESCRIT", "CODIGOCLIENTE", "SEQDOC"});
});

} // namespace

TnRecursoDM TKalvoDMServicoContratoDoc::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICOCONTRATODOC");
    r.Caption = L("Documentos Diversos");
    r.CadCons = L("KalvoDCServicoContratoDoc");
    r.Menu({7}, L("01 Cadastros\\20 Clientes"), L("Documentos Diversos"), 35);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Requerido().Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("CODIGOCLIENTE")).Requerido().Dicionario(L("CODIGOCLIENTE")).Oculto();
    r.Campo(L("SEQDOC")).Requerido().Dicionario(L("SEQSMALL")).Oculto().AutoIncrementar();
    r.Campo(L("NOMEARQUIVOBLOB")).Requerido().Dicionario(L("NOMEARQUIVOBLOB"));
    r.Campo(L("FOTOGRANDE")).Requerido().Oculto().Controle(ntcActBlob);
    r.Campo(L("COMENTARIO")).Label(L("Comentário")).Dicionario(L("DICSTR250"));
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDMServicoContratoDoc);

// Lists the documents without their content.
TnRecursoDM TKalvoDCServicoContratoDoc::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Documentos Diversos");
    r.CadCons = L("KalvoDMServicoContratoDoc");
    r.nLogChanges = false;
    r.CommandText = L("select CODIGOESCRIT, CODIGOCLIENTE, SEQDOC, NOMEARQUIVOBLOB from SERVICOCONTRATODOC "
                      "order by CODIGOESCRIT, CODIGOCLIENTE, SEQDOC");
    r.Indexs = {{L("Sequência"), L("CODIGOESCRIT;CODIGOCLIENTE;SEQDOC")}};
    r.Menu({7}, L("01 Cadastros\\20 Clientes / Consultas"), L("Documentos Diversos"), 5);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT")).Tipagem(TnFieldType::SmallInt).Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("CODIGOCLIENTE")).Tipagem(TnFieldType::Integer).Dicionario(L("CODIGOCLIENTE"));
    r.Campo(L("SEQDOC")).Tipagem(TnFieldType::SmallInt).Dicionario(L("SEQSMALL"));
    r.Campo(L("NOMEARQUIVOBLOB")).Tipagem(TnFieldType::String, 200).Dicionario(L("NOMEARQUIVOBLOB"));
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDCServicoContratoDoc);
