// A list of cash entries (FPRCAIXA) written by their state, for processes that book entries of their own outside a
// transaction (opening balances, zeroings).
#pragma once

#include "framework/finance/Transacao.h"

#include <QDate>
#include <memory>
#include <vector>

class TnContas
{
  public:
    // Takes the entry over; answers it.
    TConta &AddConta(std::unique_ptr<TConta> conta);
    int Count() const { return int(FContas.size()); }
    TConta &Conta(int indice) const { return *FContas.at(std::size_t(indice)); }
    void Clear() { FContas.clear(); }

    // Writes each entry to FPRCAIXA by its state (Operacao 1 insert under a new CODIGOCAIXA of the office, 2 update,
    // 3 delete, 0 nothing), by office and CODIGOCAIXA, dated `data` with origin `origemLctoCaixa`, and moves the
    // daily balances of FPRCONTASALDO with them; all in one database transaction (inside the caller's when one is
    // open). Afterwards the entries are stored (Operacao 0, their codes set) and the deleted ones leave the list;
    // on failure nothing is written and the list is as it was.
    void SalvarNoDB(const QDate &data, int origemLctoCaixa);

  private:
    std::vector<std::unique_ptr<TConta>> FContas;
};
