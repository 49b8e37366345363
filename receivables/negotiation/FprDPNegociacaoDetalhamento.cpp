#include "receivables/negotiation/FprDPNegociacaoDetalhamento.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Negociacao.h"

namespace
{
const char *const kContexto = "pNegociacao";
} // namespace

void TnFprDPNegociacaoDetalhamento::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({51}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPNegociacaoDetalhamento"), QString(), L("Negociação"), 0);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

QString TnFprDPNegociacaoDetalhamento::PegarVerificaSelecao()
{
    return L("CodigoEscrit");
}

void TnFprDPNegociacaoDetalhamento::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Negociação"));
    p.Add({.Alias = L("pCodigoEscrit"),
           .Position = 0,
           .Requerid = true,
           .Dicionario = L("CodigoEscrit"),
           .CaptionSeparador = L("Negociação")});
    p.Add({.Alias = L("pCodigoPessoaFin"),
           .Caption = L("Cliente"),
           .CtrlType = ntcLink,
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("CODIGOPESSOAFIN"),
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOAFIN")});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Conta"),
           .CtrlType = ntcLink,
           .Position = 2,
           .Requerid = true,
           .Dicionario = L("CODIGOCONTA"),
           .Consult = L("TnFprDCFPRCONTA"),
           .ConsultFields = L("CODIGOCONTA")});
    p.Add({.Alias = L("pConfiguracaoBoleto"),
           .Caption = L("Configuração Boleto"),
           .CtrlType = ntcLink,
           .Position = 3,
           .Dicionario = L("CODIGOEMPRESACFGBOLETO"),
           .Consult = L("MobDCEmpresaCfgBoleto"),
           .ConsultFields = L("CODIGOEMPRESACFGBOLETO"),
           .Hint = L("Informe o código da configuração do boleto desejada.")});
    p.Add({.Alias = L("pComplemento"), .Caption = L("Observação"), .Position = 5});
    p.Add({.Alias = L("pValorNegociar"),
           .Caption = L("Valor a Negociar"),
           .Position = 6,
           .Requerid = true,
           .Dicionario = L("DICVALOR"),
           .Enabled = false,
           .CaptionSeparador = L("Parcelamento")});
    p.Add({.Alias = L("pDataVencto"),
           .Caption = L("Primeiro Vencimento"),
           .CtrlType = ntcActData,
           .Position = 7,
           .Requerid = true,
           .Dicionario = L("DICDATA")});
    p.Add({.Alias = L("pParcela"), .Caption = L("Parcelas"), .Position = 8, .Requerid = true, .Value = L("1")});
    p.Add({.Alias = L("pTaxaJuro"),
           .Caption = L("Taxa Juros (a.m)"),
           .Position = 9,
           .Requerid = true,
           .Value = L("0"),
           .Dicionario = L("DICVALOR")});
    p.Add({.Alias = L("pTarifa"),
           .Caption = L("Tarifa"),
           .Position = 10,
           .Requerid = true,
           .Value = L("0"),
           .Dicionario = L("DICVALOR")});
    p.Add({.Alias = L("pTipoVencimento"),
           .Caption = L("Tipo Vencimento"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Data Fixa=0;Dia Variável=1;A Vista=2"),
           .Position = 11,
           .Requerid = true,
           .Value = L("0")});
    p.Add({.Alias = L("pPrazo"),
           .Caption = L("Prazo entre parcelas"),
           .Position = 12,
           .Value = L("0"),
           .Enabled = false});
    p.Add({.Alias = L("pValorTotal"),
           .Caption = L("Valor Total"),
           .Position = 13,
           .Value = L("0"),
           .Dicionario = L("DICVALOR"),
           .Enabled = false});
    p.Add({.Alias = L("pDiferenca"),
           .Caption = L("Diferença"),
           .Position = 14,
           .Value = L("0"),
           .Dicionario = L("DICVALOR"),
           .Enabled = false});
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        if (item.Alias().compare(L("pTipoVencimento"), Qt::CaseInsensitive) == 0)
            Param(L("pPrazo")).SetEnabled(item.GetAsIntegerDef(0) == nFprParcelamento::VenctoDiaVariavel);
    };

    TnClientDataSet &ds = nClientDataSet();
    const auto dinheiro = [&](const char *nome, const char *rotulo) {
        TnField *f = ds.AddField<TnFMTBCDField>(L(nome), 2, 15);
        f->SetDisplayLabel(L(rotulo));
        f->SetDisplayFormat(L("#,##0.00"));
    };
    ds.AddField<TnIntegerField>(L("PARCELA"))->SetDisplayLabel(L("Parcela"));
    ds.AddField<TnDateField>(L("DTLCTO"))->SetDisplayLabel(L("Lançamento"));
    ds.AddField<TnDateField>(L("DTVENCTO"))->SetDisplayLabel(L("Vencimento"));
    dinheiro("VALORNOMINAL", "Vlr Nominal");
    dinheiro("JURO", "Vlr Juro");
    dinheiro("MULTA", "Vlr Multa");
    dinheiro("DESCONTO", "Vlr Desconto");
    dinheiro("TARIFA", "Vlr Tarifa");
    dinheiro("VALORTOTAL", "Vlr Total");
    ds.CreateDataSet();
    AdicionarGrade({.Nome = L("CdsParcela"), .DataSet = &ds});
}

nFprNegociacao::TnNegociacao *TnFprDPNegociacaoDetalhamento::Negociacao() const
{
    return Contexto<nFprNegociacao::TnNegociacao>(L(kContexto));
}

void TnFprDPNegociacaoDetalhamento::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    // The window shows the whole panel, down to the difference, above the plan.
    setProperty("ParametroFinalPainel", L("pDiferenca"));
    const nFprNegociacao::TnNegociacao *n = Negociacao();
    if (!n)
        return;
    Param(L("pCodigoEscrit")).SetAsInteger(n->CodigoEscrit);
    Param(L("pCodigoPessoaFin")).SetAsInteger(n->CodigoPessoaFin);
    if (n->CodigoConta > 0)
        Param(L("pCodigoConta")).SetAsInteger(n->CodigoConta);
    if (n->ConfigBoleto > 0)
        Param(L("pConfiguracaoBoleto")).SetAsInteger(n->ConfigBoleto);
    Param(L("pComplemento")).SetAsString(n->Complemento);
    Param(L("pValorNegociar")).SetAsDecimal(n->TotalEntrada());
    if (n->PrimeiroVencimento.isValid())
        Param(L("pDataVencto")).SetAsDate(n->PrimeiroVencimento);
    if (n->Parcelas > 0)
        Param(L("pParcela")).SetAsInteger(n->Parcelas);
    Param(L("pTaxaJuro")).SetAsDecimal(n->TaxaJuro);
    Param(L("pTarifa")).SetAsDecimal(n->Tarifa);
    Param(L("pTipoVencimento")).SetAsInteger(n->TipoVencimento);
    Param(L("pPrazo")).SetAsInteger(n->Prazo);
    Param(L("pPrazo")).SetEnabled(n->TipoVencimento == nFprParcelamento::VenctoDiaVariavel);
    CarregarParcelas();
}

void TnFprDPNegociacaoDetalhamento::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    const int pessoa = Param(L("pCodigoPessoaFin")).GetAsIntegerDef(0);
    if (!nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"), {pessoa}))
        throw EnField(L("pCodigoPessoaFin"), TFprMensagens::ClienteFornecedorNaoLocalizada());
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                         {Param(L("pCodigoConta")).GetAsIntegerDef(0)});
    if (tipo.isNull())
        throw EnField(L("pCodigoConta"), TFprMensagens::ContaNaoLocalizada());
    if (tipo.toInt() != 2)
        throw EnField(L("pCodigoConta"), TFprMensagens::ContaAnalitica());
    if (!Param(L("pConfiguracaoBoleto")).GetAsString().trimmed().isEmpty() &&
        !nDMSQLDataSet::PegarTemRegistro(
            L("EMPRESACFGBOLETO"), L("CODIGOESCRIT = ? and CODIGOEMPRESACFGBOLETO = ?"),
            {Param(L("pCodigoEscrit")).GetAsIntegerDef(0), Param(L("pConfiguracaoBoleto")).GetAsIntegerDef(0)}))
        throw EnField(L("pConfiguracaoBoleto"), TFprMensagens::ConfiguracaoBoletoNaoLocalizada());
    const nFprNegociacao::TnNegociacao *n = Negociacao();
    if (n && Param(L("pDataVencto")).GetAsDate() < n->DataAcerto)
        throw EnField(L("pDataVencto"),
                      L("A data do primeiro vencimento não pode ser menor que a data da negociação!"));
    if (Param(L("pParcela")).GetAsIntegerDef(0) <= 0)
        throw EnField(L("pParcela"), L("O número de parcelas deve ser maior que zero!"));
    if (Param(L("pTaxaJuro")).GetAsDecimal() < Decimal())
        throw EnField(L("pTaxaJuro"), L("O percentual da taxa de juros deve ser maior ou igual a zero!"));
    if (Param(L("pTarifa")).GetAsDecimal() < Decimal())
        throw EnField(L("pTarifa"), L("O valor da tarifa deve ser maior ou igual a zero!"));
    if (Param(L("pTipoVencimento")).GetAsIntegerDef(0) == nFprParcelamento::VenctoDiaVariavel &&
        Param(L("pPrazo")).GetAsIntegerDef(0) <= 0)
        throw EnField(L("pPrazo"), L("O prazo entra as parcelas deve ser maior que zero!"));
}

void TnFprDPNegociacaoDetalhamento::Executar()
{
    TnDMPowerParamGrid::Executar();
    nFprNegociacao::TnNegociacao *n = Negociacao();
    if (!n)
        return;
    n->CodigoPessoaFin = Param(L("pCodigoPessoaFin")).GetAsIntegerDef(0);
    n->CodigoConta = Param(L("pCodigoConta")).GetAsIntegerDef(0);
    n->PrimeiroVencimento = Param(L("pDataVencto")).GetAsDate();
    n->Parcelas = Param(L("pParcela")).GetAsIntegerDef(0);
    n->TaxaJuro = Param(L("pTaxaJuro")).GetAsDecimal();
    n->Tarifa = Param(L("pTarifa")).GetAsDecimal();
    n->TipoVencimento = Param(L("pTipoVencimento")).GetAsIntegerDef(0);
    n->Prazo = Param(L("pPrazo")).GetAsIntegerDef(0);
    n->ConfigBoleto = Param(L("pConfiguracaoBoleto")).GetAsIntegerDef(0);
    n->Complemento = Param(L("pComplemento")).GetAsString().trimmed();
    n->GerarParcelamento();
    CarregarParcelas();
}

// The plan listed replaces the one before.
void TnFprDPNegociacaoDetalhamento::CarregarParcelas()
{
    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    const nFprNegociacao::TnNegociacao *n = Negociacao();
    if (!n)
        return;
    Decimal total;
    for (const nFprNegociacao::TnParcelaNova &p : n->Saida) {
        ds.AppendRow({p.Parcela.Parcela, p.Parcela.Lancamento.isValid() ? p.Parcela.Lancamento : n->DataAcerto,
                      p.Parcela.Vencimento, QVariant::fromValue(p.Parcela.Valor), QVariant::fromValue(p.Juro),
                      QVariant::fromValue(Decimal()), QVariant::fromValue(Decimal()), QVariant::fromValue(p.Tarifa),
                      QVariant::fromValue(p.Total())});
        total += p.Total();
    }
    ds.First();
    Param(L("pValorTotal")).SetAsDecimal(total);
    Param(L("pDiferenca")).SetAsDecimal(n->Saida.isEmpty() ? Decimal() : n->TotalSaida() - n->TotalEntrada());
    NotificarGrades();
}

bool TnFprDPNegociacaoDetalhamento::FormCloseQuery()
{
    if (!TnDMPowerParamGrid::FormCloseQuery())
        return false;
    ValidarDado();
    return true;
}

KALVO_REGISTER_CLASS(TnFprDPNegociacaoDetalhamento);
