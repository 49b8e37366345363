// The rights the suite's registers share, added to every host's catalogue.
#include "framework/suite/SuiteRegistro.h"

#include "framework/modules/MenuModel.h"
#include "framework/users/Rights.h"

namespace
{

// The lambda runs during static initialisation, and the bool exists only to trigger it. Each right
// is registered through the same function that callers pass to nSuiteTemDireito, so both sides use
// one spelling.
const bool gDireitos = [] {
    const QString cat = nSuiteCategoria(QStringLiteral("Geral"));
    TnRuvPermissoes::Adicionar({dirSuiteExcluirPessoa(), 9001, cat, QStringLiteral("Excluir pessoas")});
    TnRuvPermissoes::Adicionar(
        {dirSuiteAlterarInscrFederal(), 9002, cat, QStringLiteral("Alterar CPF/CNPJ de pessoas já cadastradas")});
    TnRuvPermissoes::Adicionar({dirSuiteAlterarOpcaoSistema(), 9003, cat, QStringLiteral("Alterar opções do sistema")});
    return true;
}();

} // namespace

bool nSuiteTemDireito(const QString &right)
{
    return nDMDireitoUsuario().TemDireito(right);
}
