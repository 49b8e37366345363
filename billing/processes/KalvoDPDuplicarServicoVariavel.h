// Duplicate variable services: an office's variable services of a period offered as copies for other offices and a
// new date, adjusted and marked in a grid, and the marked ones stored as new variable services.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QDate>

class TnActionList;

class TKalvoDPDuplicarServicoVariavel : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;
    void actGravarExecute() override;
    void actCancelarExecute() override;

    // "Marcar" (Ctrl+Enter, double click) toggles the current row, "Marcar Todos" (Ctrl+Ins) every row.
    Q_INVOKABLE void Marcar();
    Q_INVOKABLE void MarcarTodos();
    Q_INVOKABLE int QtdMarcados() const { return FCountDuplicar; }
    // 0xBBGGRR of the current row: green when marked, grey for a duplicate, white when selected.
    Q_INVOKABLE int nDBGridDrawColumnCell(bool selecionada);

  private:
    // Stores the marked rows in one transaction; throws on failure.
    void GravarMarcados();
    // Reads the candidates into the grid (unmarked).
    void Carregar();
    void Alternar();
    void CalcularTotal();

    int FCountDuplicar = 0;
    int FCodigoEscritOrigem = 0;
    QDate FDataInicial, FDataFinal, FDataServico;
    QString FCodigoCliente, FCodigoServico, FCodigoEscritDestino;
    bool FCarregando = false;
    bool FMarcando = false;
};
