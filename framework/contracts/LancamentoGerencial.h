// The cost-centre splits of one accounting entry, as their record form and browse hand the entry to each other.
#pragma once

#include <QtGlobal>

// Implemented by the financial module's split entity ("TnFprDMFprLctoGer") and its browse ("TnFprDCFprLctoGer").
class IKalvoLancamentoGerencial
{
  public:
    virtual ~IKalvoLancamentoGerencial();

    // The accounting entry whose splits are shown (office and entry key).
    virtual void DefinirLancamento(int escrit, qint64 chave) = 0;
    // Where that entry comes from (5: service invoice, whose splits name the office's service).
    virtual void DefinirOrigem(int origem) = 0;
};
