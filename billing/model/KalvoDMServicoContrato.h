// Service contracts: one client in one office with the client's billing defaults there (entity and browse).
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TnDMConexao;

// Closes the client's fixed services of the office at the client's exit date,
// on `con` (inside the caller's transaction). Services that start after that
// date cannot be closed: they are answered, one line each; empty when all
// were closed or there is no exit date.
QString DarBaixaServicosFixos(int codigoEscrit, int codigoCliente, const QVariant &dataBaixaCliente,
                              TnDMConexao *con = nullptr);

class TKalvoDMServicoContrato : public TnDM<TKalvoDMServicoContrato>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE"); }
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void PadroesContexto() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterScroll() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // Leaving the client field of a new contract copies the client's billing defaults.
    Q_INVOKABLE void nClientDataSetCODIGOCLIENTEDefIntExit();

    void SetarObrigCampoCFPS();
    bool EscritEhFlorianopolisSC() const;
    // Narrows the municipal-service lookup to the codes of Florianópolis.
    void DoDepoisCriarFiltroCodigoMunicipal(QString &filtro) const;
    void FiltroLookup(const QString &campo, QString &condicao, QVariantList &params) override;

    // The services the last apply could not close (shown after post, then cleared).
    const QString &ServicosNaoBaixados() const { return FListaServicos; }

  private:
    QString FListaServicos;
};

class TKalvoDCServicoContrato : public TnDM<TKalvoDCServicoContrato>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE"); }
    void AntesConfigurar(TnFormModel &form) override;
};
