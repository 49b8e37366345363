// "Buscar Dados Cadastrais no Extrato Bancário": the bank descriptions of a statement file that the register
// does not hold yet, listed once each, marked, and stored together.
#pragma once

#include "framework/modules/PowerParam.h"

class TnFprDPBuscarDadosCadastraisExtrato : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    // The panel, the grid (nClientDataSet(): Codigo, Descricao, Selecionar) and its buttons.
    void DataModuleCreate() override;
    void Executar() override;

    // Enter or a double click: the row's mark flips.
    Q_INVOKABLE void Marcar(int linha);
    // "Inverter Seleção" (F6).
    Q_INVOKABLE void InverterSelecao();
    // "Salvar" (F4): the marked descriptions are stored in one transaction and leave the grid; a failure stores
    // none of them.
    Q_INVOKABLE void Salvar();
    int ItensMarcados() const;

  private:
    void AtualizarBotoes();
    QStringList FDescrExt; // the descriptions stored
};
