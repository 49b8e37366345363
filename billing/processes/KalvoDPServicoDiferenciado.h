// "Serviços Diferenciados": the grid of every office service with one client's own price.
#pragma once

#include "billing/processes/KalvoDPClienteServicoEscritGrade.h"

class TnActionList;

class TKalvoDPServicoDiferenciado : public TKalvoDPClienteServicoEscritGrade
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    // The hidden popup item "Excluir Serviço Diferenciado" (Ctrl+Del).
    Q_INVOKABLE void miExcluirSerDifClick();

  protected:
    void CriarParametros() override;
    void CriarCamposValor(TnClientDataSet &ds) override;
    QString CampoValor() const override { return QStringLiteral("VALORSERVICO"); }
    QString CampoValorAnterior() const override { return QStringLiteral("VALORANTSERVICO"); }
    QString SelectArmazenados() const override;
    void Escrever(const QList<TnAlterar> &inserir, const QList<int> &excluir, const QList<TnAlterar> &alterar) override;
};
