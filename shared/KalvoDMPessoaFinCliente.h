// The client data of a finance person: contract defaults, state registration, rural producer, company category.
#pragma once

#include "framework/modules/DMClientDataSet.h"

#include <QMap>
#include <QPointer>

class TKalvoDMPessoaFinCliente : public TnDM<TKalvoDMPessoaFinCliente>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static void GerarPrincAction(TnActionList &list, int host);

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOPESSOAFIN"); }
    void DataModuleDestroy() override;
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ConfigurarAutoFormato(TnField *sender) override;
    void LimparChaveConfig() override;
    void ValidarDado() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetFieldChange(TnField *field) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // Checks the state registration as typed (the editor calls it by name).
    Q_INVOKABLE void nClientDataSetINSCRESTADDefIntChange();

    // Unattended use: no question is asked and new clients get their contract in
    // the offices of `escritorios` (codes and ranges, "1,3-5"); empty turns it off.
    Q_INVOKABLE void SetEscritoriosDesassistido(const QString &escritorios) { FEscritoriosDesassistido = escritorios; }
    // The edit mask of INSCRESTAD for the client's state (empty: none).
    Q_INVOKABLE QString MascaraInscrEstad() const { return FMascaraInscrEstad; }

  private:
    void OferecerContratos();
    void GerarContratos(const TnDelta &delta);
    void AtualizarContratos(const TnDelta &delta);
    QString SiglaEstado() const;

    QString FChaveConfigEstado;
    bool FEstadoConfigurado = false;
    QString FMascaraInscrEstad;
    QString FEscritoriosDesassistido;
    // Offices chosen, before the apply, for each new client still to be written.
    QMap<int, QList<int>> FEscritoriosNovos;
    TnDMPosse<TnDMClientDataSet> FDMServicoContrato;
};
