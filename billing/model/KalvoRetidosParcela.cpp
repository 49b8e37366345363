// PIS, COFINS and CSLL withheld on each instalment of an invoice's receivable.
#include "billing/model/KalvoRetidosParcela.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/finance/CalculoPisCofinsCsll.h"

namespace
{

constexpr int kCasasPercentual = 12;

Decimal R2(const Decimal &v)
{
    return Nutil::RoundValor(v, 2);
}

// The share of `base` subject to a tax: round2(base x services of the tax / gross), one rounding.
Decimal Parte(const Decimal &base, const Decimal &servicos, const Decimal &bruto)
{
    return (base * servicos).Div(bruto, 2);
}

} // namespace

TKalvoRetidosParcela::TKalvoRetidosParcela(TnContaReceberOrigem origem) : FOrigem(std::move(origem))
{
    // Without a gross value the shares of the taxes cannot be computed; with the other rates at 100 % or more
    // no instalment can be grossed up.
    if (FOrigem.ValorBrutoNS <= Decimal())
        throw EnException(L("A nota fiscal %1 %2 não tem valor bruto: não é possível calcular os impostos retidos "
                            "das parcelas.")
                              .arg(FOrigem.SerieNS.trimmed())
                              .arg(FOrigem.NumeroNS));
    if (FOrigem.SomaAliquotaComImposto >= Decimal(100))
        throw EnException(L("As alíquotas retidas da nota fiscal somam 100% ou mais: não é possível calcular os "
                            "impostos retidos das parcelas."));
    FSaldoParcelar = FOrigem.ValorBrutoNS - FOrigem.TotalImposto;
}

Decimal TKalvoRetidosParcela::PercentPis() const
{
    return (FOrigem.ServicosPis * Decimal(100)).Div(FOrigem.ValorBrutoNS, kCasasPercentual);
}
Decimal TKalvoRetidosParcela::PercentCofins() const
{
    return (FOrigem.ServicosCofins * Decimal(100)).Div(FOrigem.ValorBrutoNS, kCasasPercentual);
}
Decimal TKalvoRetidosParcela::PercentCsll() const
{
    return (FOrigem.ServicosCsll * Decimal(100)).Div(FOrigem.ValorBrutoNS, kCasasPercentual);
}

TnBasesRetido
TKalvoRetidosParcela::SaldosVencimento(const QDate &vcto,
                                       const std::function<TnRetidoOutrasNotas(const QDate &)> &outrasNotas)
{
    TnDataRetido &d = FDatas[vcto];
    if (!d.consultada) {
        const TnRetidoOutrasNotas o = outrasNotas ? outrasNotas(vcto) : TnRetidoOutrasNotas{};
        d.csll = !o.Valor.Csll.IsZero();
        d.pis = !o.Valor.Pis.IsZero();
        d.cofins = !o.Valor.Cofins.IsZero();
        if (!d.temParcela)
            d.bases = o.Base;
        d.consultada = true;
    }
    // A tax already withheld on the date's other invoices starts from nothing.
    return {d.csll ? Decimal() : d.bases.Csll, d.pis ? Decimal() : d.bases.Pis, d.cofins ? Decimal() : d.bases.Cofins};
}

bool TKalvoRetidosParcela::RetidoNaData(const QDate &vcto) const
{
    const auto it = FDatas.constFind(vcto);
    return it != FDatas.cend() && (it->csll || it->pis || it->cofins);
}

void TKalvoRetidosParcela::CalcularParcela(TnParcelaRetido &p) const
{
    if (p.Valor <= Decimal())
        throw EnException(L("Valor inválido para a parcela"));
    const Decimal cem(100);
    // The instalment grossed up by the other withheld rates.
    const Decimal baseParcela = (p.Valor * cem).Div(cem - FOrigem.SomaAliquotaComImposto, 2);
    p.Base.Csll = R2(Parte(baseParcela, FOrigem.ServicosCsll, FOrigem.ValorBrutoNS) + p.Saldo.Csll);
    p.Base.Pis = R2(Parte(baseParcela, FOrigem.ServicosPis, FOrigem.ValorBrutoNS) + p.Saldo.Pis);
    p.Base.Cofins = R2(Parte(baseParcela, FOrigem.ServicosCofins, FOrigem.ValorBrutoNS) + p.Saldo.Cofins);

    TKalvoCalculoPisCofinsCsll c;
    c.CalcularPis = FOrigem.Pis;
    c.CalcularCofins = FOrigem.Cofins;
    c.CalcularCsll = FOrigem.Csll;
    c.BasePis = p.Base.Pis;
    c.BaseCofins = p.Base.Cofins;
    c.BaseCsll = p.Base.Csll;
    c.AliquotaPis = FOrigem.Pis ? FOrigem.AliqPis : Decimal();
    c.AliquotaCofins = FOrigem.Cofins ? FOrigem.AliqCofins : Decimal();
    c.AliquotaCsll = FOrigem.Csll ? FOrigem.AliqCsll : Decimal();
    c.CodigoRecolhimento = FOrigem.CodigoImpostoPisCofinsCsll;
    c.CodigoPis = FOrigem.CodigoImpostoPis;
    c.CodigoCofins = FOrigem.CodigoImpostoCofins;
    c.CodigoCsll = FOrigem.CodigoImpostoCsll;
    c.VariacaoRecolhimento = FOrigem.VariacaoImpostoPisCofinsCsll;
    c.VariacaoPis = FOrigem.VariacaoImpostoPis;
    c.VariacaoCofins = FOrigem.VariacaoImpostoCofins;
    c.VariacaoCsll = FOrigem.VariacaoImpostoCsll;
    // Once the date's other invoices withheld, the limit no longer waives anything.
    c.Limite = RetidoNaData(p.Vencimento) ? Decimal() : FOrigem.LimitePisCofinsCsll;
    c.CalcularImpostosRetidos();
    p.Retido = {c.ValorCsll, c.ValorPis, c.ValorCofins};
}

void TKalvoRetidosParcela::Lancar(const TnParcelaRetido &p)
{
    const Decimal retido = R2(p.TotalRetido());
    FTotalRetido += retido;
    FSaldoParcelar = R2(FSaldoParcelar - retido - p.Valor);
    FVctoAnterior = p.Vencimento;
    TnDataRetido &d = FDatas[p.Vencimento];
    d.bases = p.Base;
    d.temParcela = true;
}

void TKalvoRetidosParcela::Estornar(const TnParcelaRetido &p)
{
    const Decimal retido = R2(p.TotalRetido());
    FTotalRetido -= retido;
    FSaldoParcelar = R2(p.Valor + retido + FSaldoParcelar);
    FVctoAnterior = p.Vencimento;
}

void TKalvoRetidosParcela::DepoisExcluir(const QList<TnParcelaRetido> &restantes)
{
    for (TnDataRetido &d : FDatas) {
        d.temParcela = false;
        d.bases = {};
        d.consultada = false; // the other invoices' bases are read again for a date left without instalments
    }
    for (const TnParcelaRetido &p : restantes) {
        TnDataRetido &d = FDatas[p.Vencimento];
        d.bases = p.Base;
        d.temParcela = true;
        d.consultada = true;
    }
    FVctoAnterior = restantes.isEmpty() ? QDate() : restantes.last().Vencimento;
}

QList<TnParcelaRetido> TKalvoRetidosParcela::ParcelasGravacao(const QList<TnParcelaRetido> &parcelas) const
{
    if (parcelas.isEmpty())
        throw EnException(L("Nenhuma parcela lançada!"));
    if (FSaldoParcelar > Decimal())
        throw EnException(L("Ainda há saldo a parcelar, verifique!"));
    QList<TnParcelaRetido> r = parcelas;
    TnParcelaRetido &ultima = r.last();
    if (FSaldoParcelar < Decimal())
        ultima.Valor = R2(ultima.Valor - FSaldoParcelar.Abs());
    // Rounding the shares can leave the bases a little off what the invoice's services subject to the tax are
    // worth (the gross value when all are): the last instalment closes a gap below 0.10; a larger one is a real
    // difference and stays.
    TnBasesRetido soma;
    for (const TnParcelaRetido &p : r) {
        soma.Csll += p.Base.Csll;
        soma.Pis += p.Base.Pis;
        soma.Cofins += p.Base.Cofins;
    }
    const Decimal limite = Decimal::Parse(u"0.1");
    const auto fechar = [&](Decimal &base, const Decimal &total, const Decimal &servicos) {
        const Decimal diferenca = servicos - total;
        if (diferenca.Abs() < limite)
            base += diferenca;
    };
    fechar(ultima.Base.Csll, soma.Csll, FOrigem.ServicosCsll);
    fechar(ultima.Base.Pis, soma.Pis, FOrigem.ServicosPis);
    fechar(ultima.Base.Cofins, soma.Cofins, FOrigem.ServicosCofins);
    return r;
}
