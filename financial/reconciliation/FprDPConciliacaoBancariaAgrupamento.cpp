// The items of a group link.
#include "financial/reconciliation/FprDPConciliacaoBancariaAgrupamento.h"

#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Fields.h"
#include "framework/finance/ConciliacaoBancaria.h"
#include "framework/modules/DMClientDataSet.h"

TnFprDPConciliacaoBancariaAgrupamento::TnFprDPConciliacaoBancariaAgrupamento()
    : FCdsCaixa(std::make_unique<TnClientDataSet>()), FCdsExtrato(std::make_unique<TnClientDataSet>())
{
}

TnFprDPConciliacaoBancariaAgrupamento::~TnFprDPConciliacaoBancariaAgrupamento() = default;

void TnFprDPConciliacaoBancariaAgrupamento::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.caption = L("Agrupamento Extrato/Caixa");
    m.index = 5;
    m.separador = true;
    m.criarMenu = false;
    m.controlaDireito = false;
    d.Menus << m;
    nGerarActionsRecurso(list, host, L("TnFprDPConciliacaoBancariaAgrupamento"), d, L("CodigoEscrit"));
}

void TnFprDPConciliacaoBancariaAgrupamento::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetFecharAposExecutar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Agrupamento Extrato/Caixa"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Dicionario = L("CodigoEscrit"), .Enabled = false});

    const auto valor = [](TnClientDataSet &ds, const QString &nome) {
        TnField *f = ds.AddField<TnFMTBCDField>(nome, 2, 15);
        f->SetDisplayLabel(L("Valor"));
        f->SetDisplayFormat(L("#,##0.00"));
    };
    TnClientDataSet &cx = *FCdsCaixa;
    cx.AddField<TnIntegerField>(L("CodigoCaixa"))->SetDisplayLabel(L("Caixa"));
    cx.AddField<TnDateField>(L("DataCaixa"))->SetDisplayLabel(L("Data"));
    cx.AddField<TnStringField>(L("TipoMovCaixa"), 10)->SetDisplayLabel(L("Tipo Movimento"));
    valor(cx, L("ValorCaixa"));
    cx.AddField<TnStringField>(L("HistoricoCaixa"), 100)->SetDisplayLabel(L("Histórico"));
    cx.CreateDataSet();
    TnClientDataSet &ex = *FCdsExtrato;
    ex.AddField<TnIntegerField>(L("CodigExtrato"))->SetVisible(false);
    ex.AddField<TnDateField>(L("DataExtrato"))->SetDisplayLabel(L("Data"));
    valor(ex, L("ValorExtrato"));
    ex.AddField<TnStringField>(L("TipoMovCaixa"), 10)->SetDisplayLabel(L("Tipo"));
    ex.AddField<TnStringField>(L("HistoricoExtrato"), 100)->SetDisplayLabel(L("Histórico"));
    ex.CreateDataSet();
    // Read-only: nothing is typed, added or removed here.
    AdicionarGrade({.Nome = L("GridCaixa"), .Caption = L("Lançamentos Caixa"), .DataSet = &cx});
    AdicionarGrade({.Nome = L("GridExtrato"), .Caption = L("Lançamentos Extrato"), .DataSet = &ex});
}

void TnFprDPConciliacaoBancariaAgrupamento::DeterminarExtrato(TnConciliacaoBancaria &conciliacao,
                                                              const TnCaixaExtrato &ligacao)
{
    FCdsCaixa->EmptyDataSet();
    FCdsExtrato->EmptyDataSet();
    for (int h : ligacao.Caixas)
        if (const TnCaixa *c = conciliacao.GetCaixa(h)) {
            if (Param(L("pCodigoEscrit")).IsEmpty() && c->CodigoEscrit > 0)
                Param(L("pCodigoEscrit")).SetAsInteger(c->CodigoEscrit);
            // The part of the entry this link covers.
            FCdsCaixa->AppendRow({c->CodigoCaixa > 0 ? QVariant(c->CodigoCaixa) : QVariant(), c->Data,
                                  nConciliacaoTipoMov(c->TipoMov),
                                  QVariant::fromValue(ligacao.Partes.value(h, c->ValorConciliar)),
                                  nMontarHistoricoCaixa(c->Historico, c->Complemento)});
        }
    for (int h : ligacao.Extratos)
        if (const TnExtrato *e = conciliacao.GetExtrato(h))
            FCdsExtrato->AppendRow({e->CodigoExtrato, e->Data, QVariant::fromValue(e->Valor),
                                    nConciliacaoTipoMov(e->TipoMov), e->Historico});
    FCdsCaixa->First();
    FCdsExtrato->First();
    NotificarGrades();
}

void TnFprDPConciliacaoBancariaAgrupamento::Executar()
{
    TnDMPowerParam::Executar();
}
KALVO_REGISTER_CLASS(TnFprDPConciliacaoBancariaAgrupamento);
