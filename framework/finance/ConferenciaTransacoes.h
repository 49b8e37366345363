// The transactions of a period that match the filters of the transaction check, loaded with their lines.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/finance/Transacao.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

class TnConferenciaTransacoes
{
  public:
    QDate DataInicial, DataFinal;
    // Lists of codes and ranges ("1;3-5"); empty: no filter.
    QString CodigoEscrit, TipoOperacao, CodigoAcerto, CodigoPessoaFin, CodigoConta, CodigoHistCtb;
    Decimal ValorMinimo, ValorMaximo; // 0: no bound
    QString Documento;                // the document of a title the transaction settles
    QString ComplHistorico;           // a text found in a line's history
    int Ordenar = 1;                  // 1 by office and transaction, 2 by date

    // A new list, in the order asked.
    std::vector<std::unique_ptr<TTransacao>> Consultar() const;
};
