// "Ajustar Históricos de Transações": for each listed transaction, its accounting entries are made again and then
// all of them take the complement of the one that begins with "Recebimento ref. parc". Offered only when the file
// "habilitar_ajuste_historicos.txt" lies beside the program.
#pragma once

#include "framework/modules/PowerParam.h"

#include <functional>

class TnActionList;

class TnFprDPAjustarHistoricos : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    // The panel, the grid of transactions (nClientDataSet(): SELECIONAR, CODIGOACERTO, DATA, VALOR) and its
    // buttons.
    void DataModuleCreate() override;
    // Loads the office's transactions that have accounting entries.
    void ValidarDado() override;
    void Executar() override;

    // Adjusts every listed transaction, or the selected ones (the selection is then cleared); the tree reports.
    Q_INVOKABLE void AjustarTodas();
    Q_INVOKABLE void AjustarSelecionadas();
    // Removes the selected rows from the list, after "Sim".
    Q_INVOKABLE void Descartar();
    Q_INVOKABLE void Selecionar(int linha, bool marcado);

  private:
    void Ajustar(const QList<int> &linhas);
    bool Selecionada(int linha) const;
    // Keeps the rows for which `manter` answers true (0-based rows of the grid).
    void ManterLinhas(const std::function<bool(int linha)> &manter);
    QList<int> FListaTransacoesAjustadas;
    QList<int> FListaSucessoRefazerContab, FListaSucessoAjustarHist;
    QStringList FListaErrosRefazerContab, FListaErrosAjustarHist;
};
