// The financial host's office selection: the office and two temporary office parameters that the financial
// entities with an office of their own (specific charts of accounts) are filtered by.
#pragma once

#include "framework/modules/Selecao.h"

class TnFprDMSelecao : public TnDMSelecao
{
    Q_OBJECT
  public:
    TnFprDMSelecao();

    // "CODIGOESCRITORIO", "CODIGOESCRITORIO_ISNULL": always the value of CodigoEscrit, never shown in the dialog.
    static QStringList NomesTemporarios();
    // The required names a class asks for, the temporaries left out, in their order.
    static QString RemoverCamposSelecaoTemporarios(const QString &verificaSelecao);
    // The changed names, widened by the temporaries when the office is one of them.
    static QString AmpliarAlterados(const QString &paramAlterados);

    bool Atualizar(TnSelecaoForm *frm, const QString &paramAlterados) override;
    void FormCloseQuery(TnSelecaoForm *frm, bool &canClose) override;
    bool ShowSelecionar(const QString &verificaSelecao) override;
    void DepoisConfirmacao(TnSelecaoForm *frm) override;
    void CarregarExternalVal(TnSelecaoForm *frm) override;

  private:
    void DeletarTemporariosSelecao();
    void RecriarTemporarioAntesDeAtualizarDMDC();
};
