// The runner of finance custom queries: the finance links through the finance constructor.
#pragma once

#include "framework/query/ConsultaPersonalizada.h"

class TnActionList;

class TKalvoDPConsultaPersonalizada : public TnDPConsultaPersonalizada
{
    Q_OBJECT
  public:
    // Saved queries are reached through the builder: no menu entry.
    static void GerarPrincAction(TnActionList &, int) {}
    void CreateContructor() override;
};
