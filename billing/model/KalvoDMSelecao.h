// The billing host's office and working-period selection.
#pragma once

#include "framework/modules/Selecao.h"

// Declares the office and the eleven date pairs the module's browses filter on,
// shows only the office and the working period, and carries the period into
// every date pair whenever the selection is refreshed.
class TKalvoDMSelecao : public TnDMSelecao
{
    Q_OBJECT
  public:
    TKalvoDMSelecao();

    // The 23 parameter names, in their order.
    static QStringList NomesParametros();

    bool Atualizar(TnSelecaoForm *frm, const QString &paramAlterados) override;
    void FormCloseQuery(TnSelecaoForm *frm, bool &canClose) override;
    bool ShowSelecionar(const QString &verificaSelecao) override;
    void DepoisConfirmacao(TnSelecaoForm *frm) override;
    int QuantidadeDeParametrosMostrar() override { return 3; }
};
