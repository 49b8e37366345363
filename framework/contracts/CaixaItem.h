// The items of a cash entry as the cash-entry module drives them: the entry's running totals, its title list
// (open receivables or payables the entry settles) and the advance payments of variable services.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

// One entry of the title list: an open receivable (kind 1) or payable (kind 2), or, once nothing of the cash
// entry is left to distribute, a receipt or payment already booked from it (no title: Tipo 0).
struct TnTituloCaixa {
    int Tipo = 0;
    QString Texto;
    QString NumeroDcto; // receivable or payable document
    QString SerieNS;
    int NumeroNS = 0;
    int CodigoPessoa = 0; // payables
    Decimal ValorAberto;
    QDate DataVcto;
};

// What the person gives for a booking ("Informações complementares").
struct TnBaixaCaixa {
    Decimal Valor, Multa, Juro, Desconto;
};

// Implemented by the cash items entity ("TKalvoDMCaixaItem").
class IKalvoCaixaItem
{
  public:
    virtual ~IKalvoCaixaItem();

    // Operations of AtualizarValores.
    enum { opSomar = 0, opSubtrair = 1, opRecarregar = 2 };

    // The title of the list, its column heading for the kind, and whether the advance payments may be made.
    virtual void DefinirTitulo(const QString &titulo, int tipoConta, bool chaveRelacIsNull) = 0;
    // Updates the running totals; true while the entry's total is not below the items' sum. A sequence of -1
    // and a null date keep the current ones.
    virtual bool AtualizarValores(const Decimal &valorParc, const Decimal &valorTot, const Decimal &valorCaixaParc,
                                  int operacao, int codigoEscrit, int seqLcto, const QDate &dataLcto) = 0;
    virtual Decimal ValorTotal() const = 0;
    virtual Decimal ValorParcial() const = 0;
    virtual Decimal ValorRestante() const = 0;
    // Fills the title list for the cash entry's kind (1 received from a client, 2 paid by the office).
    virtual void BuscarContasClientes(int codigoEscrit, int codigoCliente, int tipoConta, bool buscarContas,
                                      bool estaInserindo) = 0;
    virtual QList<TnTituloCaixa> Titulos() const = 0;
    virtual bool TitulosHabilitados() const = 0;
    // Books the title at `indice` of the list from the cash entry: a receipt or a payment dated on the entry and
    // tied to it. A refusal throws EnException and writes nothing.
    virtual void BaixarTitulo(int indice, const TnBaixaCaixa &baixa) = 0;
};
