// The negotiation of a person's open receivable instalments: the origins (each with its fine, monthly interest
// rate and discount), the plan of the new instalments, and the writing of the whole as one negotiation
// transaction (FPRACERTO kind 2, a new receivable header with its instalments, the origins marked negotiated, the
// links in FPRACERTOCR and the FPRACERTONEGOCIACAO row), and its undoing.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/finance/Parcelamento.h"

#include <QDate>
#include <QList>
#include <QString>

namespace nFprNegociacao
{

// Interest of `base` at `taxaMensal` percent a month, simple and day by day (a month counted as 30 days), from the
// due date to the negotiation date; none for a title not yet due.
Decimal CalcularJuro(const QDate &dataNegociacao, const QDate &vencimento, const Decimal &base,
                     const Decimal &taxaMensal);

// Where an origin comes from (the cash entries' ORIGEMLCTOCAIXA): a rental title (TITULOS), an instalment of a
// financial receivable, a sale's commission to receive (VENDACOMISSAORECEBER).
inline constexpr int kOrigemLocacao = 1;
inline constexpr int kOrigemFinanceira = 2;
inline constexpr int kOrigemVenda = 3;

// One origin: an open title and the charges it is negotiated with. A financial instalment is CodigoReceberCab /
// CodigoReceber; a rental title CodigoReceber (its CODIGOTITULO); a rent receipt whose titles were not generated
// yet is of the rental origin with CodigoRecibo (and CodigoReceber) its CODIGORECIBO, Multa the receipt's fine;
// a sale commission CodigoReceberCab (the sale) / CodigoReceber (CODIGOCOMISSAOREC).
struct TnTitulo {
    int Origem = kOrigemFinanceira;
    int CodigoReceberCab = 0;
    int CodigoReceber = 0;
    int CodigoRecibo = 0;
    int CodigoImovel = 0;
    QDate Lancamento; // of a receipt
    QDate Vencimento;
    Decimal Nominal; // what is open of it
    Decimal Multa;
    Decimal TaxaJuro; // percent a month
    Decimal Juro;
    Decimal Desconto;
    Decimal Total;
    int CodigoConta = 0;
    // Interest from the rate, then the total: nominal + fine + interest - discount, each rounded to cents.
    void Calcular(const QDate &dataNegociacao);
};

// A new instalment of the plan.
struct TnParcelaNova {
    nFprParcelamento::TnParcela Parcela; // number, dates, nominal value
    Decimal Juro;
    Decimal Tarifa;
    Decimal Total() const { return Parcela.Valor + Juro; }
};

struct TnNegociacao {
    int CodigoEscrit = 0;
    int CodigoAcerto = 0; // 0 until saved
    QDate DataAcerto;
    int CodigoPessoaFin = 0;
    int CodigoConta = 0;
    int CodigoHistorico = 0;
    QString Complemento;
    int Parcelas = 0;
    QDate PrimeiroVencimento;
    int TipoVencimento = nFprParcelamento::VenctoDataFixa;
    int Prazo = 0;
    Decimal TaxaJuro; // of the plan, percent a month
    Decimal Tarifa;   // per new instalment, kept apart from its value
    int ConfigBoleto = 0;
    int CodigoReceberCab = 0; // the new receivable, once saved

    QList<TnTitulo> Entrada;
    QList<TnParcelaNova> Saida;

    Decimal TotalEntrada() const;
    Decimal TotalSaida() const;
    // The new instalments: the origins' total split over the count (the last taking the rest), each with the
    // plan's interest from the negotiation date to its due date and the fee.
    void GerarParcelamento();
};

// The person's open titles of the office, as origins at what is open of them with no charges, in due-date order:
// financial instalments open or partly received with a balance, rental titles to receive open or partly paid (less
// what was paid of their nominal value), rent receipts the person pays whose titles were not generated yet and that
// no negotiation took (at the rent, with their fine), open sale commissions.
QList<TnTitulo> TitulosAbertos(int escrit, int pessoa);

// Writes the negotiation in one transaction (inside the caller's when one is open) and answers its transaction
// code. Refuses with an EnException, writing nothing, an origin that is not open (received, negotiated or
// cancelled), of another person or office, repeated, a plan whose total differs from the origins', an account
// that is not analytic, or a date before the office's cash-control start.
int Salvar(TnNegociacao &negociacao);

// Undoes a stored negotiation: its new instalments and header, links and row go, and the origins are open again
// (partly received when they were). Refused while any new instalment has a receipt.
void Excluir(int escrit, int acerto);

// Reads a stored negotiation back (head, origins and new instalments); false when there is none of kind 2.
bool Carregar(int escrit, int acerto, TnNegociacao &negociacao);

} // namespace nFprNegociacao
