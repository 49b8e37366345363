// The zeroing entries are removed through TnContas, which takes each entry's amount back out of its daily balance
// in the same write; a plain delete of the entries would leave the balances of the date wrong.
#include "financial/ledger/FprDPCancelarZeramentoSaldo.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/Contas.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/MsgTree.h"

namespace
{
const int kOrigemZeramento = 8;
}

void TnFprDPCancelarZeramentoSaldo::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.categoria = L("05 Utilitários\\03 Zeramento");
    m.caption = L("Cancelar Zeramento dos Saldos Contábeis");
    m.index = 15;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TnFprDPCancelarZeramentoSaldo"), d, QString());
}

void TnFprDPCancelarZeramentoSaldo::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Cancelar Zeramento dos Saldos Contábeis"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Requerid = true, .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pDataBase"),
           .Caption = L("Data Base"),
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Hint = L("Informe a data do zeramento")});
    SetMsgTreeExibir(true);
}

void TnFprDPCancelarZeramentoSaldo::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FConfirmado = Ndialogs::nMessageDlg(L("Deseja cancelar o zeramento desta Data Base?"), mtConfirmation,
                                        {L("Sim"), L("Não")}) == 0;
}

void TnFprDPCancelarZeramentoSaldo::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each zeroing entry removed is an item
    if (!FConfirmado)
        return;
    const int escrit = Param(L("pCodigoEscrit")).GetAsInteger();
    const QDate data = Param(L("pDataBase")).GetAsDate();
    auto ds = Nutildb::AbrirSQL(L("select CODIGOCAIXA, CODIGOCONTA from FPRCAIXA where CODIGOESCRIT = ? and "
                                  "DATACAIXA = ? and ORIGEMLCTOCAIXA = ?"),
                                {escrit, data, kOrigemZeramento});
    TnContas lista;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto c = std::make_unique<TConta>();
        c->CodigoEscrit = escrit;
        c->CodigoCaixa = ds->Fields(0)->AsInteger();
        c->CodigoConta = ds->Fields(1)->AsInteger();
        c->Operacao = 3;
        lista.AddConta(std::move(c));
    }
    const int n = lista.Count();
    if (n == 0) {
        MsgTree(tmAviso, L("Não foram encontrados lançamentos de zeramento nesta data."));
        return;
    }
    lista.SalvarNoDB(data, kOrigemZeramento);
    ItemGravado(n);
    MsgTree(tmSucesso, L("Foram cancelados %1 lançamentos de zeramento.").arg(n));
}

KALVO_REGISTER_CLASS(TnFprDPCancelarZeramentoSaldo);
