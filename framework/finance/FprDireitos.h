// The financial program's edition and the user's rights over transactions by purpose.
#pragma once

#include <QString>

// The product edition of the installation (setting "financeiro/produto", else "suite/produto"; 0 when unset):
// 0 the basic edition, 2 the edition with office-specific charts of accounts, 3 the Kzr edition.
int PegarProduto();

namespace nFprDireitos
{
// The right that guards an operation (0 read, 1 insert, 2 update, 3 delete) on the transactions of a purpose
// (1 receipt, 2 payment, 3 movement): "dirRecebimentoLeitura" ...; empty for values outside those.
QString NomeDireito(int acao, int finalidade);
} // namespace nFprDireitos

// Whether the signed-in user holds the right (full level) in the running host module.
bool UsuarioTemDireito(int acao, int finalidade);
// Throws EnException naming the operation and purpose when the user lacks the right.
void ValidarUsuarioTemDireito(int acao, int finalidade);

// The active office of the selection ("pCodigoEscrit", else "gCodigoEscrit"); 0 when none or not a number.
int nFprEscritorioAtivo();

class TnActionList;

namespace nFprDireitos
{
// The name of the right to schedule appointments of the agenda for other users.
QString actDireitoAgendaCompromisso();
// Appends the twelve transaction rights (read, insert, update, delete of receipts, payments and movements) to a
// rights catalogue, numbered and placed as the rights tree shows them.
void AdicionarDireitosTransacao(TnActionList &list);
} // namespace nFprDireitos
