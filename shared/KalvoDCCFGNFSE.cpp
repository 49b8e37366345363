// Browse of the NFS-e system configurations. The password is read as stored (enciphered by the configuration's
// entity) and shown masked; the settings text, which may hold a portal login, is not shown in the list.
#include "shared/KalvoDCCFGNFSE.h"
#include "framework/core/Literal.h"

#include "shared/GarvetConsulta.h"

TnRecursoDM TKalvoDCCFGNFSE::Recurso()
{
    TnRecursoDM r = Garvet::RecursoConsulta(L("Configuração de Sistema NFSe"), L("KalvoDMCFGNFSE"));
    r.CommandText = Garvet::SelectDe(
        L("CFGNFSE"), {L("CODIGOCFGNFSE"), L("DESCRICAO"), L("CONFIGURACOES"), L("TIPOAMBIENTE"), L("SENHA")},
        L("CODIGOCFGNFSE"));
    r.Menu({7}, L("00 Cadastros\\30 NFSe"), L("Configuração de Sistema NFSe"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOCFGNFSE")).Tipagem(TnFieldType::SmallInt).Label(L("Código")).Requerido().AutoIncrementar();
    r.Campo(L("DESCRICAO")).Tipagem(TnFieldType::String, 100).Label(L("Descrição")).Requerido();
    r.Campo(L("CONFIGURACOES")).Tipagem(TnFieldType::String, 4000).Label(L("Configurações")).Controle(ntcMemo).Oculto();
    r.Campo(L("TIPOAMBIENTE"))
        .Tipagem(TnFieldType::FixedChar, 1)
        .Label(L("Tipo Ambiente"))
        .Requerido()
        .Padrao(L("'1'"))
        .Combo({L("Produção=1"), L("Homologação (Testes)=2")});
    {
        TnCampoRecurso &c =
            r.Campo(L("SENHA")).Tipagem(TnFieldType::String, 255).Label(L("Senha (Somente Araçatuba-SP)"));
        c.Definicao.PasswordChar = u'#';
        c.Definicao.Enabled = false;
    }
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCCFGNFSE);
