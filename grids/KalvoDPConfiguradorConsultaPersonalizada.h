// The custom-query builder of the finance program: its menu entry and the catalogue of finance entities.
#pragma once

#include "framework/query/ConsultaPersonalizada.h"

class TnActionList;

class TKalvoDPConfiguradorConsultaPersonalizada : public TnDPConfiguradorConsultaPersonalizada
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;

    TnFrmConfiguradorConsultaPersonalizada *AFormConfig = nullptr;

  private:
    void RegistrarTabelas();
};
