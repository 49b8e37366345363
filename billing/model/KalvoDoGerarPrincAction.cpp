// The rights catalogue of the finance host, installed in entry 7 of the framework's rights hook table at load.
#include "billing/model/KalvoDoGerarPrincAction.h"

#include "framework/core/Action.h"
#include "framework/core/Hooks.h"
#include "framework/modules/MenuModel.h"

namespace
{

struct TDireito {
    const char *nome;
    int numero;
    const char *categoria;
    const char *caption;
};

// The order is part of the contract: the rights tree lists them as given here.
const TDireito kDireitos[] = {
    {"dirValorServVariavel", 1, "800 Outros", "Mostrar Valor Unitário e Valor Total no Serviço Variável"},
    {"dirLctoFatur", 999, "03 Lançamento Faturamento", "Usuário pode Lançar Faturamento fora do Período Definido"},
    {"dirRecebimentoLeitura", 5, "02 Movimentos\\Área de Trabalho\\Transação\\Recebimento", "Leitura"},
    {"dirRecebimentoInclusao", 6, "02 Movimentos\\Área de Trabalho\\Transação\\Recebimento", "Inclusão"},
    {"dirRecebimentoAtualizacao", 7, "02 Movimentos\\Área de Trabalho\\Transação\\Recebimento", "Atualização"},
    {"dirRecebimentoExclusao", 8, "02 Movimentos\\Área de Trabalho\\Transação\\Recebimento", "Exclusão"},
    {"dirPagamentoLeitura", 20, "02 Movimentos\\Área de Trabalho\\Transação\\Pagamento", "Leitura"},
    {"dirPagamentoInclusao", 21, "02 Movimentos\\Área de Trabalho\\Transação\\Pagamento", "Inclusão"},
    {"dirPagamentoAtualizacao", 22, "02 Movimentos\\Área de Trabalho\\Transação\\Pagamento", "Atualização"},
    {"dirPagamentoExclusao", 23, "02 Movimentos\\Área de Trabalho\\Transação\\Pagamento", "Exclusão"},
    {"dirMovimentacaoLeitura", 30, "02 Movimentos\\Área de Trabalho\\Transação\\Movimentação", "Leitura"},
    {"dirMovimentacaoInclusao", 31, "02 Movimentos\\Área de Trabalho\\Transação\\Movimentação", "Inclusão"},
    {"dirMovimentacaoAtualizacao", 32, "02 Movimentos\\Área de Trabalho\\Transação\\Movimentação", "Atualização"},
    {"dirMovimentacaoExclusao", 33, "02 Movimentos\\Área de Trabalho\\Transação\\Movimentação", "Exclusão"},
};

bool Instalar()
{
    FOnGerarPrincActionMods().Set(7, [](TnActionList &list, int) { KalvoDoGerarPrincAction(list); });
    return true;
}

// Set once when the library loads; the framework withdraws the entry when the module unloads.
const bool gInstalado = Instalar();

} // namespace

void KalvoDoGerarPrincAction(TnActionList &list)
{
    TnRuvPermissoes::nRuvDoGerarPrincAction(list);
    for (const TDireito &d : kDireitos) {
        TnAction *a = list.NovaAction();
        a->SetName(QString::fromUtf8(d.nome));
        a->SetIndex(d.numero);
        a->SetCategory(QString::fromUtf8(d.categoria));
        a->SetCaption(QString::fromUtf8(d.caption));
        a->SetTag(TnAction::TagDireito);
    }
}
