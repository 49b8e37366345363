// Links between receivables or service invoices and the accounting entries generated for them (entities).
#pragma once

#include "billing/model/KalvoDMServicoContratoDoc.h"

class TKalvoDMCONTARECEBERCTB : public TnDM<TKalvoDMCONTARECEBERCTB>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMERODCTOCR;FPRCHAVELCTOCTB"); }
};

class TKalvoDMSERVICONOTACTB : public TnDM<TKalvoDMSERVICONOTACTB>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMERONS;SERIENS;FPRCHAVELCTOCTB"); }
};
