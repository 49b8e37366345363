// The read-only browse of transactions (FPRACERTO), without the purposes the user may not read.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TnFprDCFprAcerto : public TnDM<TnFprDCFprAcerto>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static QString PegarVerificaSelecao();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOACERTO"); }
    void PrepararSQL(QString &sql, QVariantList &params) override;
};
