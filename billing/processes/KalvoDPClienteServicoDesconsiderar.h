// "Quantidades Serviços Desconsiderar": the grid of every office service with the quantity not charged to one client.
#pragma once

#include "billing/processes/KalvoDPClienteServicoEscritGrade.h"

class TnActionList;

class TKalvoDPClienteServicoDesconsiderar : public TKalvoDPClienteServicoEscritGrade
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    // The hidden popup item "Zerar Quantidade a Desconsiderar" (Ctrl+Del).
    Q_INVOKABLE void miExcluirSerDifClick();

  protected:
    QString AliasCliente() const override { return QStringLiteral("pCliente"); }
    void CriarParametros() override;
    void CriarCamposValor(TnClientDataSet &ds) override;
    QString CampoValor() const override { return QStringLiteral("QUANTIDADEDESCONSIDERAR"); }
    int TamanhoDescricao() const override { return 100; }
    QString SelectArmazenados() const override;
    void Escrever(const QList<TnAlterar> &inserir, const QList<int> &excluir, const QList<TnAlterar> &alterar) override;
};
