// Cost centres (FPRCENTROCUSTO): the entity with its classification rules and the import of the accounting module's
// cost centres, and the lookup browse.
#pragma once

#include "framework/finance/Classificacao.h"
#include "framework/modules/DMClientDataSet.h"

class TnFprDMFPRCENTROCUSTO : public TnDM<TnFprDMFPRCENTROCUSTO>
{
    Q_OBJECT
  public:
    TnFprDMFPRCENTROCUSTO();
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCENTROCUSTO"); }

    void DepoisConfigurar(TnFormModel &form) override;
    void ValidarDado() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetBeforeDelete() override;
    // After a post and a delete an open transaction editor reads the cost centres again.
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
    void nClientDataSetFieldChange(TnField *field) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // "Importar Dados da Contabilidade": fills an empty table with the cost centres of the accounting module's
    // company the user picks (the active office's company proposed).
    Q_INVOKABLE void ImportarDadosContabilidade();

  private:
    QStringList Mascaras() const;
    TnClassification FClassification;
};

class TnFprDCFPRCENTROCUSTO : public TnDM<TnFprDCFPRCENTROCUSTO>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCENTROCUSTO"); }
};
