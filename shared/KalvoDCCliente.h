// The client browse, and its variant reading through the Kzr module's connection.
#pragma once

#include "framework/modules/DMClientDataSet.h"

#include <memory>

class TnDMConexao;

class TKalvoDCCliente : public TnDM<TKalvoDCCliente>
{
    Q_OBJECT
  public:
    TKalvoDCCliente();
    ~TKalvoDCCliente() override;

    static TnRecursoDM Recurso();
    TnRecursoDM RecursoDM() const override { return Ajustar(Recurso()); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCLIENTE"); }
    void DataModuleCreate() override;
    void DepoisConfigurar(TnFormModel &form) override;
    void nClientDataSetAfterOpen() override;
    void nClientDataSetAfterRefresh() override;

    // The date column whose filled value marks a client inactive in the grid (empty: no such filter).
    Q_INVOKABLE QString CampoDataInativo() const { return FCampoDataInativo; }
    // The framework's form type for the list (2 in host 76).
    Q_INVOKABLE int TipoFormLista() const { return FTipoFormLista; }

  protected:
    // The resource for the running edition and host.
    static TnRecursoDM Ajustar(TnRecursoDM r);

  private:
    void DecifrarLinhas();
    QString FCampoDataInativo;
    int FTipoFormLista = 0;
};

class TKalvoDCClienteKzr : public TKalvoDCCliente
{
    Q_OBJECT
  public:
    TKalvoDCClienteKzr();
    ~TKalvoDCClienteKzr() override;

    static TnRecursoDM Recurso();
    static void GerarPrincAction(TnActionList &list, int host);
    TnRecursoDM RecursoDM() const override { return Ajustar(Recurso()); }
    // Reads through the Kzr connection: nSQLConnectionNew("kzr") (driver, file or
    // host, port, name, user and the secret "kzr/password").
    void DataModuleCreate() override;

  private:
    std::unique_ptr<TnDMConexao> FConexaoKzr;
};
