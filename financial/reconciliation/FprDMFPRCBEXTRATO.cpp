// Bank descriptions for reconciliation (FPRCBEXTRATO).
#include "financial/reconciliation/FprDMFPRCBEXTRATO.h"

#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/FormModel.h"
#include "framework/modules/PowerParam.h"

namespace
{
const QString kCaption = QStringLiteral("Descrições Bancárias para Conciliação");
const QString kCategoria = QStringLiteral("01 Cadastros\\50 Conciliação Bancária");

TnRecursoDM RecursoExtrato()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCBEXTRATO");
    r.Caption = kCaption;
    r.DefAdic.Ordem = L("CODIGOEXTRATO");
    r.Campo(L("CODIGOEXTRATO")).Label(L("Código")).Dicionario(L("CODIGOEXTRATO")).Requerido().AutoIncrementar();
    r.Campo(L("DESCREXTRATO")).Label(L("Descrição")).Requerido().Definicao.Hint =
        L("Informe a descrição como o banco a escreve no extrato");
    return r;
}
} // namespace

TnRecursoDM TnFprDMFPRCBEXTRATO::Recurso()
{
    TnRecursoDM r = RecursoExtrato();
    r.CadCons = L("nFprDCFPRCBEXTRATO");
    r.Menu({7, 51}, kCategoria, kCaption, 30);
    return r;
}

void TnFprDMFPRCBEXTRATO::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    form.AdicionarBotao({.Nome = L("btnBuscarDadosExtrato"),
                         .Caption = L("Buscar Dados Cadastrais no Extrato Bancário"),
                         .Hint = L("Busca as descrições de um arquivo de extrato bancário"),
                         .Atalho = L("F6"),
                         .OnClick = [this] { BuscarDadosExtrato(); }});
}

void TnFprDMFPRCBEXTRATO::BuscarDadosExtrato()
{
    auto processo = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPBuscarDadosCadastraisExtrato"));
    try {
        nExibirModal(*processo, 800, 500);
    } catch (...) {
        Refresh();
        throw;
    }
    Refresh();
}
KALVO_REGISTER_CLASS(TnFprDMFPRCBEXTRATO);

TnRecursoDM TnFprDCFPRCBEXTRATO::Recurso()
{
    TnRecursoDM r = RecursoExtrato();
    r.TipoForm = ntfConGrid;
    r.CadCons = L("nFprDMFPRCBEXTRATO");
    r.OrdemCaption = L("Descrição");
    r.nLogChanges = false;
    r.Indexs = {{L("Código"), L("CODIGOEXTRATO")}, {L("Descrição"), L("DESCREXTRATO")}};
    r.Menu({7, 51}, kCategoria, kCaption, 10);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}
KALVO_REGISTER_CLASS(TnFprDCFPRCBEXTRATO);
