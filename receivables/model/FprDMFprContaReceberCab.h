// Receivables: the header of a client's document with its revenue account and instalment plan
// (FPRCONTARECEBERCAB), its instalments (FPRCONTARECEBER, settled only by transactions), the guarantors of a
// promissory-note receivable (FPRCONTARECEBERFIADOR), and the browses of headers and guarantors.
#pragma once

#include "framework/finance/Parcelamento.h"
#include "framework/modules/DMClientDataSet.h"

class TnFprDMFprContaReceberCab : public TnDM<TnFprDMFprContaReceberCab>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB"); }

    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetAfterPost() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // "Gerar Parcelamento" (F6): the checks before instalments can be generated, then the instalment editor
    // ("Detalhamento de Títulos"); the instalments it confirms are written with the header, in the header's own
    // write. False when the editor was cancelled.
    Q_INVOKABLE bool GerarParcelamento();

  private:
    // The instalments confirmed in the instalment editor for the save under way (empty: not confirmed yet).
    QList<nFprParcelamento::TnParcela> FPlano;
    void RegrasHabilitacao();
    bool PodeGerarParcelas() const;
    // The checks and the instalment editor; true with FPlano holding what the person confirmed.
    bool AbrirEditorParcelas();
    bool TemBaixaOuTransacao() const;
    void GerarParcelas(const TnDelta &delta);
    // The promissory notes of the receivable's instalments: one per instalment, or none.
    void CriarNotasPromissorias(int escrit, int cab);
    void RemoverNotasPromissorias(int escrit, int cab);
};

class TnFprDMFprContaReceber : public TnDM<TnFprDMFprContaReceber>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB;CODIGORECEBER"); }

    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void nClientDataSetBeforeInsert() override;
    void nClientDataSetBeforeEdit() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetBeforeDelete() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;
};

class TnFprDMFPRCONTARECEBERFIADOR : public TnDM<TnFprDMFPRCONTARECEBERFIADOR>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB;CODIGOPESSOAFIN"); }
    void ValidarDado() override;
    void nClientDataSetBeforeDelete() override;
    // Whether the guarantors' receivable is a promissory note (document type 3).
    bool EhPromissoria() const;

  private:
    void ValidarPodeAlterarCadastro() const;
};

class TnFprDCFprContaReceberCab : public TnDM<TnFprDCFprContaReceberCab>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB"); }
};

class TnFprDCFPRCONTARECEBERFIADOR : public TnDM<TnFprDCFPRCONTARECEBERFIADOR>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB;CODIGOPESSOAFIN"); }
};
