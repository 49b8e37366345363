// The cash entry of a statement line, described by hand.
#include "financial/reconciliation/FprDPConciliacaoBancariaDetalhe.h"

#include "financial/reconciliation/FprDPConciliacaoBancariaParcial.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/ConciliacaoBancaria.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/DMClientDataSet.h"

void TnFprDPConciliacaoBancariaDetalhe::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.caption = L("Incluir Item do Extrato");
    m.index = 3;
    m.separador = true;
    m.criarMenu = false;
    m.controlaDireito = false;
    d.Menus << m;
    nGerarActionsRecurso(list, host, L("TnFprDPConciliacaoBancariaDetalhe"), d, L("CodigoEscrit"));
}

void TnFprDPConciliacaoBancariaDetalhe::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetFecharAposExecutar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Incluir Item do Extrato"));
    p.Add({.Alias = L("pHistoricoExtrato"),
           .Caption = L("Histórico"),
           .Enabled = false,
           .CaptionSeparador = L("Extrato")});
    p.Add({.Alias = L("pDataExtrato"),
           .Caption = L("Data"),
           .CtrlType = ntcActData,
           .Dicionario = L("DicData"),
           .Enabled = false});
    p.Add({.Alias = L("pTipoMovExtrato"),
           .Caption = L("Operação"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Débito=1;Crédito=-1"),
           .Enabled = false});
    p.Add({.Alias = L("pNumeroExtrato"), .Caption = L("Nº Documento"), .Enabled = false});
    p.Add({.Alias = L("pValorExtrato"), .Caption = L("Valor"), .Dicionario = L("DicValor"), .Enabled = false});
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .Requerid = true,
           .Dicionario = L("CodigoEscrit"),
           .CaptionSeparador = L("Lançamento no Caixa")});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Conta"),
           .Requerid = true,
           .Dicionario = L("CODIGOCONTA"),
           .Consult = L("nFprDCFPRCONTA")});
    p.Add({.Alias = L("pHistorico"),
           .Caption = L("Histórico"),
           .Requerid = true,
           .Dicionario = L("CODIGOHISTCTBFPR"),
           .Consult = L("nMobDCHistoricoCtb"),
           .ConsultFields = L("CODIGOHISTCTB")});
    p.Add({.Alias = L("pComplemento"), .Caption = L("Complemento"), .CtrlType = ntcHistorio, .MaxLength = 300});
    p.Add({.Alias = L("pValorCaixa"), .Caption = L("Valor Caixa"), .Dicionario = L("DicValor"), .Enabled = false});
}

void TnFprDPConciliacaoBancariaDetalhe::DeterminarExtrato(TnConciliacaoBancaria &conciliacao, TnCaixaExtrato &ligacao)
{
    FConciliacao = &conciliacao;
    FCaixaExtrato = &ligacao;
    const TnExtrato *e = ligacao.Extratos.isEmpty() ? nullptr : conciliacao.GetExtrato(ligacao.Extratos.first());
    if (!e)
        return;
    Param(L("pHistoricoExtrato")).SetAsString(e->Historico);
    Param(L("pDataExtrato")).SetAsDate(e->Data);
    Param(L("pTipoMovExtrato")).SetAsInteger(e->TipoMov);
    Param(L("pNumeroExtrato")).SetAsString(e->Documento);
    Param(L("pValorExtrato")).SetAsString(nTextoValor(e->Valor));
    Param(L("pValorCaixa")).SetAsString(nTextoValor(e->Valor));
    Param(L("pComplemento")).SetAsString(e->Historico);
    // A link that has its cash entry already (one the save makes): that entry, to be changed.
    if (!ligacao.Caixas.isEmpty())
        if (const TnCaixa *c = conciliacao.GetCaixa(ligacao.Caixas.first())) {
            if (c->CodigoEscrit > 0)
                Param(L("pCodigoEscrit")).SetAsInteger(c->CodigoEscrit);
            Param(L("pCodigoConta")).SetAsInteger(c->CodigoConta);
            Param(L("pValorCaixa")).SetAsString(nTextoValor(c->Valor));
            Param(L("pHistorico")).SetAsInteger(c->CodigoHistorico);
            Param(L("pComplemento")).SetAsString(c->Complemento);
        }
}

void TnFprDPConciliacaoBancariaDetalhe::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                         {Param(L("pCodigoConta")).GetAsInteger()});
    if (nValor::IsNull(tipo) || tipo.toInt() != 2)
        throw EnField(L("pCodigoConta"), TFprMensagens::ContaAnalitica());
    if (!nDMSQLDataSet::PegarTemRegistro(L("HISTORICOCTB"), L("CODIGOHISTCTB = ?"),
                                         {Param(L("pHistorico")).GetAsInteger()}))
        throw EnField(L("pHistorico"), TFprMensagens::HistoricoNaoLocalizado());
}

void TnFprDPConciliacaoBancariaDetalhe::Executar()
{
    TnDMPowerParam::Executar();
    if (!FConciliacao || !FCaixaExtrato || FCaixaExtrato->Extratos.isEmpty())
        throw EnException(L("Nenhum item do extrato foi indicado."));
    const TnExtrato *e = FConciliacao->GetExtrato(FCaixaExtrato->Extratos.first());
    TnCaixa *existente =
        FCaixaExtrato->Caixas.isEmpty() ? nullptr : FConciliacao->GetCaixa(FCaixaExtrato->Caixas.first());
    const bool nova = !existente;
    TnCaixa &c = existente ? *existente : FConciliacao->NovoCaixa();
    c.CodigoEscrit = Param(L("pCodigoEscrit")).GetAsInteger();
    if (nova) {
        c.Estado = 2;
        c.Data = e->Data;
        c.TipoMov = e->TipoMov;
    }
    c.CodigoConta = Param(L("pCodigoConta")).GetAsInteger();
    c.DescrConta = nValor::AsString(
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("DESCRCONTA"), L("CODIGOCONTA = ?"), {c.CodigoConta}));
    c.CodigoHistorico = Param(L("pHistorico")).GetAsInteger();
    c.Historico = nValor::AsString(nDMSQLDataSet::PegarValorCampo(L("HISTORICOCTB"), L("DESCRHISTCTB"),
                                                                  L("CODIGOHISTCTB = ?"), {c.CodigoHistorico}));
    c.Complemento = Param(L("pComplemento")).GetAsString().trimmed();
    if (nova) {
        c.Valor = e->Valor;
        c.ValorConciliar = e->Valor;
        FCaixaExtrato->AddCaixa(c.HashCode);
    }
}
KALVO_REGISTER_CLASS(TnFprDPConciliacaoBancariaDetalhe);
