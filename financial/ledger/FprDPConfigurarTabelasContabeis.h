// "Configurar Tabelas Contábeis": the accounting table of one kind of link for every account of the chart at once,
// in a grid; a table chosen on a synthetic account passes down to the accounts under it.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

// The grid (nClientDataSet()): CONTA, SA ("S" on a synthetic account), CLASSIFDESCR and the CODIGOTABELACTB typed
// into it, with the table loaded kept in the hidden TABELAORIGINAL. "Gravar" and "Cancelar" are the page's actions.
class TnFprDPConfigurarTabelasContabeis : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    // Loads the chart with the tables of the kind pTipo.
    void Executar() override;
    Q_INVOKABLE bool Alterado() const { return FAlterado; }

    // The keys of the grid: Delete clears the row's table; Ctrl+C copies it; Ctrl+V pastes it.
    Q_INVOKABLE void Limpar(int linha);
    Q_INVOKABLE void Copiar(int linha);
    Q_INVOKABLE void Colar(int linha);
    // A table typed into row `linha` (empty: none).
    void AlterarTabela(int linha, const QString &texto);
    // Asks "Deseja aplicar as alterações?" and writes the kind's links in one transaction.
    void actGravarExecute() override;
    // Reads the chart again, dropping what was typed.
    void actCancelarExecute() override;

  private:
    // A table set by the user: checked against the running module, then passed down from a synthetic row.
    void Definir(int linha, int tabela);
    int Tabela(int linha) const;
    bool Sintetica(int linha) const;
    bool LinhaAlterada(int linha) const;
    void SetTabela(int linha, int tabela);
    int FTipo = 0;
    QString FCopiado;
    bool FAlterado = false;
};
