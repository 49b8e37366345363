// Instalments of a payable or receivable header: the split of its total over the count, the due dates by
// calendar month or by a number of days, the redistribution after a value is changed by hand, and the checks
// before the instalments are handed back. The payables and receivables headers share it.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace nFprParcelamento
{

// Due-date kinds of a header: a fixed day each month, a number of days between instalments, or cash.
enum TipoVencimento { VenctoDataFixa = 0, VenctoDiaVariavel = 1, VenctoAVista = 2 };

struct TnParcela {
    int Parcela = 0;
    QDate Lancamento;
    QDate Vencimento;
    Decimal Valor;
};

// What a header hands the instalment editor and gets back from it: the plan of the header in, the instalments the
// person confirmed out. The caller owns it and writes the instalments (with their codes) in its own save.
struct TnListaTitulos {
    enum TipoLista { Receber = 1, Pagar = 2 };
    int Tipo = Pagar;
    int CodigoEscrit = 0;
    int CodigoPessoaFin = 0;
    int CodigoConta = 0;
    int Parcelas = 0;
    Decimal ValorTitulo;
    QDate Emissao;
    QDate PrimeiroVencimento;
    int TipoVencimento = VenctoDataFixa;
    int Prazo = 0;
    QList<TnParcela> Titulos; // in instalment order, once confirmed
    bool Confirmado = false;  // cleared when a confirmation starts, set when it succeeds
};

// One month after `anterior`: the same day, or the month's last day when it has no such day; a first due date
// on the last day of its month keeps every due date on the last day of its month.
QDate ProximoMes(const QDate &anterior, const QDate &primeiro);

// The instalments of `total` over `quantidade` (at least 1), each the total divided by the count rounded to
// cents and the last the rest, so that they always add up to the total.
QList<TnParcela> Gerar(const Decimal &total, int quantidade, const QDate &primeiroVencimento, int tipoVencimento,
                       int prazoDias, const QDate &emissao);

// After instalment `indice` was given `novoValor`: the instalments after it share the difference evenly (each
// rounded to cents) and the last becomes the total minus all the others. Changing the last changes only it.
void Redistribuir(QList<TnParcela> &parcelas, int indice, const Decimal &novoValor, const Decimal &total);

// Empty when the instalments may be handed back; otherwise the first refusal's text: a value of zero or less,
// a due date before the previous one, or a sum that differs from the total.
QString Conferir(const QList<TnParcela> &parcelas, const Decimal &total);

// The document reference an instalment carries: species, series and NF number (when not 0), joined by "/",
// at most 20 characters.
QString DocumentoTitulo(const QString &especie, const QString &serie, int numero);

} // namespace nFprParcelamento
