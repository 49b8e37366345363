// The read-only list of every office's billing-date limits for users.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDCRelacaoLimiteUsuario : public TnDM<TKalvoDCRelacaoLimiteUsuario>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT"); }
    void AntesConfigurar(TnFormModel &form) override;
};
