// Client browse: the clients with their person's names, federal registration, first e-mail and exit date.
#include "shared/KalvoDCCliente.h"

#include "shared/GarvetAcoes.h"

namespace
{
QString L(const char *s) { return QString::fromUtf8(s); }
} // namespace

TnRecursoDM TKalvoDCCliente::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Cliente");
    r.CadCons = L("KalvoDMPessoaFinCliente");
    r.OrdemCaption = L("Cliente");
    r.nLogChanges = false;
    r.Indexs = {{L("Cliente"), L("CodigoCliente")}, {L("Código / Razão Social"), L("RazaoSocialCliente")}};
    r.CommandText = L("select C.CODIGOPESSOAFIN as CODIGOCLIENTE, P.NOME as RAZAOSOCIALCLIENTE, "
                      "P.APELIDO as NOMEFANTASIACLIENTE, P.INSCFEDERAL as INSCRFEDERAL, "
                      "(select min(PC.VALOR) from PESSOACONTATO PC where PC.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN "
                      "and PC.TIPOCONTATO between 7 and 9) as EMAILCLIENTE, C.DATABAIXACLIENTE "
                      "from PESSOAFINCLIENTE C join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN "
                      "order by C.CODIGOPESSOAFIN");
    r.Menu({7}, L("01 Cadastros\\00 Consultas"), L("Clientes"), 13);
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOCLIENTE")).Label(L("Cliente")).Tipagem(TnFieldType::Integer);
    r.Campo(L("RAZAOSOCIALCLIENTE")).Label(L("Razão Social")).Tipagem(TnFieldType::String, 100).Largura(40);
    r.Campo(L("NOMEFANTASIACLIENTE")).Label(L("Nome Fantasia")).Tipagem(TnFieldType::String, 100).Largura(40);
    r.Campo(L("INSCRFEDERAL")).Label(L("Inscr. Federal")).Tipagem(TnFieldType::String, 18).Largura(18);
    r.Campo(L("EMAILCLIENTE")).Label(L("E-mail")).Tipagem(TnFieldType::String, 200).Largura(30);
    {
        TnCampoRecurso &c = r.Campo(L("DATABAIXACLIENTE")).Label(L("Data Baixa Cliente")).Tipagem(TnFieldType::Date)
                                .Dicionario(L("DICDATA"));
        c.Definicao.Hint = L("Informe a data de baixa do cliente");
    }
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCCliente);

TnRecursoDM TKalvoDCClienteKzr::Recurso()
{
    TnRecursoDM r = TKalvoDCCliente::Recurso();
    r.DefAdic.Menus.clear();
    r.Menu({0}, L("01 Cadastros\\00 Consultas"), L("Clientes"), 13);
    return r;
}

void TKalvoDCClienteKzr::GerarPrincAction(TnActionList &list, int host)
{
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDCClienteKzr"), Recurso().DefAdic, PegarVerificaSelecao(),
                         {0});
}

KALVO_REGISTER_CLASS(TKalvoDCClienteKzr);
