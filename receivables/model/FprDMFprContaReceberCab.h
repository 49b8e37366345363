// Receivables: the header of a client's document with its revenue account and instalment plan
// (FPRCONTARECEBERCAB), its instalments (FPRCONTARECEBER, settled only by transactions), the guarantors of a
// promissory-note receivable (FPRCONTARECEBERFIADOR), and the browses of headers and guarantors.
#pragma once

#include "framework/finance/ModuloContabilDocumento.h"
#include "framework/finance/Parcelamento.h"
#include "framework/modules/DMClientDataSet.h"

#include <memory>

class TnDMConexao;

class TnFprDMFprContaReceberCab : public TnDM<TnFprDMFprContaReceberCab>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB"); }

    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    // The revenue account typed by code, classification, description or the CPF/CNPJ of its person.
    bool DigitarTexto(TnField *field, const QString &texto) override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    // The header writes and removes its instalments: an open transaction editor reads the receivable titles again.
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // "Gerar Parcelamento" (F6): the checks before instalments can be generated, then the instalment editor
    // ("Detalhamento de Títulos"); the instalments it confirms are written with the header, in the header's own
    // write. False when the editor was cancelled.
    Q_INVOKABLE bool GerarParcelamento();
    // "Imprimir Boletos/Promissórias" (Ctrl+Shift+B): the promissory notes of a type-3 receivable, else the boletos
    // of its open instalments; nothing when there is none.
    Q_INVOKABLE void ImprimirBoletos();
    // "Integração Contábil" (Ctrl+I): the receivable's accounting entries.
    Q_INVOKABLE void AbrirIntegracaoContabil();

  private:
    // Set by the write of a new receivable or of a change that made boletos or notes: the person is asked to print.
    bool FImprimirBoleto = false;
    // Why the accounting generation refused the receivable just written (shown after the save).
    QString FAvisoContabil;
    void GerarContabilizacao(const TnDelta &delta);
    // The accounting-entry window of the receivables.
    std::unique_ptr<TnModuloContabilDocumento> FModuloContabil;
    TnModuloContabilDocumento &ModuloContabil();
    // The boleto rule on a change of the configuration: true when boletos were made.
    bool AplicarConfiguracaoBoleto(int escrit, int cab, const QVariant &antes, const QVariant &depois);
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
    // After a post and a delete an open transaction editor reads the office's receivable titles again.
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

  private:
    int FCodigoEscrit = 0; // the office of the row posted or deleted last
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
