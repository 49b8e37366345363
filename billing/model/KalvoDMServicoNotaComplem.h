// RPS complements of service invoices: what the municipal NFS-e system needs and the NFS-e that came back (entity and
// browse).
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDMSERVICONOTACOMPLEM : public TnDM<TKalvoDMSERVICONOTACOMPLEM>
{
    Q_OBJECT
    Q_PROPERTY(int VersaoLayoutConfigurada READ VersaoLayoutConfigurada)
  public:
    static TnRecursoDM Recurso();

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS"); }
    void DataModuleCreate() override;
    void AntesConfigurar(TnFormModel &form) override;
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void nClientDataSetAfterScroll() override;
    void nClientDataSetFieldChange(TnField *field) override;

    // Change handlers of the office and of the three switches of the form.
    void nClientDataSetCODIGOESCRITChange(TnField *sender);
    void nClientDataSetRPSSUBSTITUIDOChange(TnField *sender);
    void nClientDataSetINTERMSERVICOChange(TnField *sender);
    void nClientDataSetCONSTRUCAOCIVILChange(TnField *sender);

    // Shows, hides and requires the NFS-e fields of the office's system for its layout version.
    Q_INVOKABLE void ConfigurarCamposNFSe();
    // 0 while the office is empty or its NFS-e system is not 21; for system 21, 2 for
    // an invoice issued on or after 23/02/2015, else 1.
    Q_INVOKABLE int VersaoLayoutNFSe() const;
    // The office's NFS-e system number (0 when none).
    Q_INVOKABLE int SistemaNFSe() const;
    // The layout version the last ConfigurarCamposNFSe used (-1 before the first).
    int VersaoLayoutConfigurada() const { return FVersaoLayout; }

  private:
    void RegraRPSSubstituido();
    void RegraIntermediario();
    void RegraConstrucaoCivil();
    bool FConfiguradorCriado = false;
    int FVersaoLayout = -1;
};

class TKalvoDCSERVICONOTACOMPLEM : public TnDM<TKalvoDCSERVICONOTACOMPLEM>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS"); }
};
