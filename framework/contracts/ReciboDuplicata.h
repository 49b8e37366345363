// The receipts of received titles, as a receivable prints its own.
#pragma once

#include <QString>

// Implemented by the receipt reports ("TKalvoRRReciboDuplicataContinuo", "...Grafico", "...Logotipo"), whose
// parameters (pCodigoEscrit, pDataInicial, pDataFinal, pNumeroDcto) the caller sets first.
class IKalvoReciboDuplicata
{
  public:
    virtual ~IKalvoReciboDuplicata();

    // Shows the receipts in the viewer; without one (command line, tests) writes them to `pdf` when given.
    // Answers the number of receipts laid out.
    virtual int Visualizar(const QString &pdf = QString()) = 0;
};
