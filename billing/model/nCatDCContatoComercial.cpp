// Commercial contacts of the suite's catalogue: a read-only browse on a connection of its own.
#include "billing/model/nCatDCContatoComercial.h"

#include "framework/core/Literal.h"
#include "framework/data/Connection.h"

TnRecursoDM TnCatDCContatoComercial::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Contato Comercial");
    r.CadCons = L("nCatDMContatoComercial");
    r.CommandText = L("select CODIGOCONTATOCOM, NOMECONTATOCOM from CONTATOCOMERCIAL order by CODIGOCONTATOCOM");
    r.Menu({7}, QString(), L("Contato Comercial"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    TnCampoRecurso &codigo =
        r.Campo(L("CODIGOCONTATOCOM")).Label(L("Código Contato Comercial")).Requerido().Tipagem(TnFieldType::Integer);
    codigo.Definicao.Hint = L("Código do contato comercial");
    TnCampoRecurso &nome = r.Campo(L("NOMECONTATOCOM")).Label(L("Nome ")).Requerido().Tipagem(TnFieldType::String, 100);
    nome.Definicao.Hint = L("Nome do contato comercial");
    return r;
}

TnCatDCContatoComercial::TnCatDCContatoComercial() = default;
TnCatDCContatoComercial::~TnCatDCContatoComercial() = default;

void TnCatDCContatoComercial::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    FConexao = nSQLConnectionNew();
    SetConexao(FConexao.get());
}

KALVO_REGISTER_CLASS(TnCatDCContatoComercial);
