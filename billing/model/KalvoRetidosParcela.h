// PIS, COFINS and CSLL withheld on each instalment of an invoice's receivable, without database access: what the
// split keeps of the receivable and its invoice, the balances per due date, the computation of one instalment, the
// running totals and the rows as they are written.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>

// What the split keeps of the receivable being split and of its invoice.
struct TnContaReceberOrigem {
    int CodigoEscrit = 0;
    int CodigoCliente = 0;
    QString SerieNS;
    int NumeroNS = 0;
    QString NumeroDctoCR;
    // Kept for the new instalments.
    int OrigemDado = 1;
    int StatusCr = 1;
    QVariant CodigoCaixaPlano, CodigoCaixaConta, NossoNumero;
    QString CodigoBarra, ObservCr;
    QDate DataEmissaoCR;
    // The invoice's withholding data (withholding mode only).
    bool Pis = false, Cofins = false, Csll = false; // the client's contract withholds the tax
    QVariant CodigoImpostoPisCofinsCsll, CodigoImpostoPis, CodigoImpostoCofins, CodigoImpostoCsll;
    int VariacaoImpostoPisCofinsCsll = 0;
    int VariacaoImpostoPis = -1, VariacaoImpostoCofins = -1, VariacaoImpostoCsll = -1;
    Decimal LimitePisCofinsCsll;
    Decimal ValorBrutoNS;
    Decimal TotalImposto; // the invoice's INSS, withheld ISS and IRRF
    Decimal SomaAliquotaComImposto;
    Decimal AliqPis, AliqCofins, AliqCsll;
    // Sum of the invoice's items whose service is subject to each tax.
    Decimal ServicosPis, ServicosCofins, ServicosCsll;
};

struct TnBasesRetido {
    Decimal Csll, Pis, Cofins;
};

// What the client's other invoices due on one date hold: their bases and what was withheld on them.
struct TnRetidoOutrasNotas {
    TnBasesRetido Base, Valor;
};

// One instalment of the editor.
struct TnParcelaRetido {
    QDate Vencimento;
    Decimal Valor;
    TnBasesRetido Saldo; // bases already accumulated on the due date
    TnBasesRetido Base;
    TnBasesRetido Retido;
    Decimal TotalRetido() const { return Retido.Csll + Retido.Pis + Retido.Cofins; }
};

class TKalvoRetidosParcela
{
  public:
    // Throws EnException when the invoice has no gross value or the other withheld rates reach 100 %.
    explicit TKalvoRetidosParcela(TnContaReceberOrigem origem);

    const TnContaReceberOrigem &Origem() const { return FOrigem; }
    // Still to be divided: the invoice's gross value less its other withheld taxes, less what the posted
    // instalments hold and withhold.
    const Decimal &SaldoParcelar() const { return FSaldoParcelar; }
    // PIS, COFINS and CSLL withheld on the posted instalments.
    const Decimal &TotalRetido() const { return FTotalRetido; }
    // Due date of the last instalment posted or deleted (null before any).
    const QDate &VctoParcelaAnterior() const { return FVctoAnterior; }
    // Share of the gross value subject to each tax, in percent.
    Decimal PercentPis() const;
    Decimal PercentCofins() const;
    Decimal PercentCsll() const;

    // The balances of a due date: the bases of the latest posted instalment of that date, or else the other
    // invoices' bases (0 for a tax already withheld on them), asked of `outrasNotas` once per date.
    TnBasesRetido SaldosVencimento(const QDate &vcto,
                                   const std::function<TnRetidoOutrasNotas(const QDate &)> &outrasNotas);
    // Whether a tax was withheld on the other invoices of that date (known once SaldosVencimento asked for it).
    bool RetidoNaData(const QDate &vcto) const;

    // Fills the bases and amounts of an instalment from its value and balances. Throws EnException
    // "Valor inválido para a parcela" for a value not above 0.
    void CalcularParcela(TnParcelaRetido &p) const;

    // After an instalment is posted / before one is deleted.
    void Lancar(const TnParcelaRetido &p);
    void Estornar(const TnParcelaRetido &p);
    // After a deletion: the per-date bases follow the instalments left (in editor order).
    void DepoisExcluir(const QList<TnParcelaRetido> &restantes);

    // The instalments as written: the last one's value less the excess withheld (when SaldoParcelar is
    // below 0), and the last one's bases closing a gap below 0.10 to the gross value. Throws EnException
    // for an empty list and while something is left to divide.
    QList<TnParcelaRetido> ParcelasGravacao(const QList<TnParcelaRetido> &parcelas) const;
    // Whether ParcelasGravacao reduces the last instalment (the user is told before writing).
    bool DeduzRetidosUltimaParcela() const { return FSaldoParcelar < Decimal(); }

  private:
    struct TnDataRetido {
        TnBasesRetido bases;
        bool temParcela = false; // a posted instalment of the date holds `bases`
        bool pis = false, cofins = false, csll = false;
        bool consultada = false;
    };

    TnContaReceberOrigem FOrigem;
    Decimal FSaldoParcelar, FTotalRetido;
    QDate FVctoAnterior;
    QMap<QDate, TnDataRetido> FDatas;
};
