// NFS-e system configurations (CFGNFSE) and the browse of the lots a municipal service accepted (LOTERPSPROTOCOLO).
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDMCFGNFSE : public TnDM<TKalvoDMCFGNFSE>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGNFSE"); }
    void AntesConfigurar(TnFormModel &form) override;
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;

    // The template of CONFIGURACOES for the office of the global value "pCodigoEscrit" (empty without one).
    static QString PegarEstruturaDefaultConfiguracoes();

  private:
    static int CodigoEscritSelecao();
    static bool SistemaUsaSenhaWS();
    void ConfigurarCamposCertificado();
    // A blank CONFIGURACOES receives the template; a text already typed is kept.
    void PreencherConfiguracoesPadrao();
};

class TKalvoDCLoteRPSProtocolo : public TnDM<TKalvoDCLoteRPSProtocolo>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMEROLOTERPS"); }
};
