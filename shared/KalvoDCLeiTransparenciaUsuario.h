// Browse of the tax-transparency templates a user may pick: those without bracketed fields.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDCLeiTransparenciaUsuario : public TnDM<TKalvoDCLeiTransparenciaUsuario>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOLEITRANSP"); }
    static void GerarPrincAction(TnActionList &list, int host);
    void PrepararSQL(QString &sql, QVariantList &params) override;
};
