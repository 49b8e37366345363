// Commercial contacts of the suite's catalogue, read through the catalogue's own database connection (browse).
#pragma once

#include "framework/modules/DMClientDataSet.h"

#include <memory>

class TnDMConexao;

class TnCatDCContatoComercial : public TnDM<TnCatDCContatoComercial>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    TnCatDCContatoComercial();
    ~TnCatDCContatoComercial() override;
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTATOCOM"); }
    void DataModuleCreate() override;
    // The connection the browse reads through.
    TnDMConexao *ConexaoCatalogo() const { return FConexao.get(); }

  private:
    std::unique_ptr<TnDMConexao> FConexao;
};
