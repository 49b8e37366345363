// The links between the finance entities and the shared office and person entities that custom queries may use.
#pragma once

#include "framework/query/ConsultaPersonalizada.h"

class TKalvoConstrutorConsultaPersonalizada : public TnConstrutorConsultaPersonalizada
{
  public:
    using TnConstrutorConsultaPersonalizada::TnConstrutorConsultaPersonalizada;
    // Adds each link whose first entity is part of the query; its second side stays empty while the second entity
    // is not.
    void OnIncluirJoinLigacao(TnJoinList &joins, const QString &tipo) override;
};
