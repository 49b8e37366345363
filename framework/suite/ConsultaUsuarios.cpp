// The users' list, for the parameters that filter by the user who made a record: code, name and login. Users are
// kept in the administration window; the list only reads them (never their password hash).
#include "framework/core/Literal.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/suite/SuiteRegistro.h"

class TnDCUsuario : public TnDM<TnDCUsuario>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.TipoForm = ntfConGrid;
        r.Caption = L("Consulta de Usuários");
        r.CommandText = L("select CODIGOUSUARIO, NOME, LOGIN from USUARIO order by CODIGOUSUARIO");
        r.Campo(L("CODIGOUSUARIO")).Label(L("Usuário")).Tipagem(TnFieldType::Integer);
        r.Campo(L("NOME")).Label(L("Nome")).Tipagem(TnFieldType::String, 100);
        r.Campo(L("LOGIN")).Label(L("Login")).Tipagem(TnFieldType::String, 40);
        return r;
    }
    QString ChavePrimaria() const override { return L("CODIGOUSUARIO"); }
};
KALVO_REGISTER_CLASS(TnDCUsuario);
