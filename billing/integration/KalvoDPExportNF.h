// The process "Exportar Notas Fiscais": the service invoices of a period and offices, with the rows they depend on,
// copied into another database of the same schema (a PostgreSQL server or an SQLite file).
#pragma once

#include "framework/modules/PowerParam.h"

#include <QDate>
#include <memory>

class TnActionList;
class TnDMConexao;
class TnTransf;

class TKalvoDPExportNF : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TKalvoDPExportNF();
    ~TKalvoDPExportNF() override;
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;

    // The transfer in progress (nullptr between runs): the window's cancel sets its abort flag.
    Q_INVOKABLE void Cancelar();

  private:
    void ConnectOldBanco();
    void CarregarExportacao();

    QString CodigoEscrit;
    QDate DataInicial, DataFinal;
    QString Arquivo, Usuario, Senha;
    int Banco = 0;
    std::unique_ptr<TnDMConexao> FSqlConnectionDestino;
    TnTransf *FTransf = nullptr;
};
