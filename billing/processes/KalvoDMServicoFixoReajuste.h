// History of fixed-fee readjustments: the state of a fixed service before each readjustment, numbered per service.
#pragma once

#include "framework/modules/DMClientDataSet.h"

#include <QDate>

class TKalvoDMServicoFixoReajuste : public TnDM<TKalvoDMServicoFixoReajuste>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;COMPETINICIALVALID;SEQ");
    }
};

// One history row: the fixed service's key and its state before the readjustment made on `dataReajuste`.
struct TnHistoricoReajuste {
    int codigoEscrit = 0;
    int codigoCliente = 0;
    int codigoServicoEscrit = 0;
    QDate competInicialValid;
    QDate dataReajuste;
    QVariant valorServicoFixo;          // the value before
    QDate competUltimoReajuste;         // null when it had none
    QVariant valorAnteriorServico;      // the previous value before
    QDate competAnteriorUltimoReajuste; // null when none
};

// Appends the row in the caller's transaction, with the next SEQ of its fixed service (taken safely against a
// second user writing at once); answers the SEQ written.
int KalvoGravarHistoricoReajuste(const TnHistoricoReajuste &h);
