/*
 * Offers the editions of a fixed table in a window and stores the chosen number in the setting
 * "financeiro/produto". The same table feeds the combo options, the explanatory memo and the
 * lookup by number, so its entries are the one place where an edition is described.
 * DataModuleCreate adds the parameters, DepoisConfigurar then proposes the edition in use, and
 * Executar checks the choice, writes it and reads it back before reporting success.
 */
#include "financial/ledger/FprDPEdicaoFinanceiro.h"

#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/core/Settings.h"
#include "framework/finance/FprDireitos.h"

#include <QStringList>

namespace
{
// The texts are raw UTF-8 literals, hence the QString::fromUtf8 wherever they are read. The number
// is what gets stored in the setting, so renumbering an entry would change the meaning of existing
// installations.
struct Edicao {
    int numero;
    const char *nome;
    const char *oferece;
};
const Edicao kEdicoes[] = {
    {0, "Básica",
     "A Área de Trabalho tem os botões Recebimentos, Pagamentos, Movimentação e Manutenção de Transações; o "
     "recebimento baixa as contas a receber do faturamento (e as do financeiro); o escritório é informado em cada "
     "transação e em cada conta a pagar; um só plano de contas para todos os escritórios; recibo impresso dos "
     "pagamentos."},
    {1, "Financeiro",
     "A Área de Trabalho abre a Transação (recebimento, pagamento ou movimentação) e a Negociação; o escritório vem "
     "da seleção; o recebimento baixa as contas a receber do financeiro; um só plano de contas para todos os "
     "escritórios."},
    {2, "Empresas",
     "Como a edição 1, e cada empresa tem o seu plano de contas; a configuração financeira chama-se \"Gerais da "
     "Empresa\"; recibo impresso dos recebimentos e dos pagamentos."},
    {3, "Kzr",
     "Como a edição 1, com os nomes e e-mails dos clientes guardados cifrados pelo módulo Kzr (pede o banco de "
     "dados do Kzr)."},
};

// The result points into the constant table and stays valid; nullptr means that no edition has
// this number.
const Edicao *Achar(int numero)
{
    for (const Edicao &e : kEdicoes)
        if (e.numero == numero)
            return &e;
    return nullptr;
}

QString Texto(const Edicao &e)
{
    return L("Edição %1 - %2").arg(e.numero).arg(QString::fromUtf8(e.nome));
}
} // namespace

void TnFprDPEdicaoFinanceiro::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51}, host))
        return;
    nNovaActionClasse(list, L("TnFprDPEdicaoFinanceiro"), L("10 Configurações"), L("Edição do Financeiro"), 5);
}

QString TnFprDPEdicaoFinanceiro::DescricaoEdicao(int edicao)
{
    const Edicao *e = Achar(edicao);
    return e ? QString::fromUtf8(e->oferece) : QString();
}

void TnFprDPEdicaoFinanceiro::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Edição do Financeiro"));
    QStringList opcoes, textos;
    for (const Edicao &e : kEdicoes) {
        // Each option is "label=number" and options are joined by ';', so edition 2 becomes
        // "Edição 2 - Empresas=2". A name must hold neither separator.
        opcoes << Texto(e) + u'=' + QString::number(e.numero);
        textos << Texto(e) + L(": ") + QString::fromUtf8(e.oferece);
    }
    p.Add({.Alias = L("pProduto"),
           .Caption = L("Edição"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = opcoes.join(u';'),
           .Position = 1,
           .Requerid = true,
           .Hint = L("A edição vale para toda a instalação; as janelas abertas depois da troca já a seguem")});
    p.Add({.Alias = L("pEdicoes"),
           .Caption = L("O que cada edição oferece"),
           .CtrlType = ntcMemo,
           .Position = 2,
           .Value = textos.join(L("\n\n")),
           .Enabled = false});
}

void TnFprDPEdicaoFinanceiro::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // The window opens on the edition in use.
    const int atual = PegarProduto();
    // A stored number outside the table leaves the combo empty, and a value that is already there
    // is kept.
    if (Achar(atual) && Param(L("pProduto")).IsEmpty())
        Param(L("pProduto")).SetAsInteger(atual);
}

void TnFprDPEdicaoFinanceiro::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens();
    const int edicao = Param(L("pProduto")).GetAsInteger();
    const Edicao *e = Achar(edicao);
    if (!e) {
        ItemRecusado(L("A edição %1 não existe.").arg(edicao));
        return;
    }
    TnSettings::Instance().SetValue(L("financeiro/produto"), QString::number(edicao));
    // PegarProduto gives the edition in effect, which the environment variable may fix regardless
    // of the setting just written. Success is reported only when both agree.
    if (PegarProduto() != edicao) {
        ItemRecusado(
            L("A edição %1 não foi guardada: a variável de ambiente KALVO_FINANCEIRO_PRODUTO a fixa.").arg(edicao));
        return;
    }
    ItemGravado();
    MsgTree(tmInformacao, L("A instalação passa a usar a %1.").arg(Texto(*e)));
}

KALVO_REGISTER_CLASS(TnFprDPEdicaoFinanceiro);
