// Receivables: the header of a client's document with its revenue account and instalment plan
// (FPRCONTARECEBERCAB), its instalments (FPRCONTARECEBER, settled only by transactions), the guarantors of a
// promissory-note receivable (FPRCONTARECEBERFIADOR), and the browses of headers and guarantors.
#pragma once

#include "framework/finance/TitulosLado.h"
#include "framework/modules/DMClientDataSet.h"

class TnDMConexao;

class TnFprDMFprContaReceberCab : public TnDM<TnFprDMFprContaReceberCab, TnFprDMTitulosCab>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB"); }
    const TnLadoTitulos &Lado() const override { return nFprLadoReceber(); }

    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    // The revenue account typed by code, classification, description or the CPF/CNPJ of its person.
    bool DigitarTexto(TnField *field, const QString &texto) override;
    void nClientDataSetBeforePost() override;
    // The header writes and removes its instalments: an open transaction editor reads the receivable titles again.
    void nClientDataSetAfterPost() override;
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

  protected:
    bool ContaEditavel() const override { return !TemBaixaOuTransacao(); }
    void RegrasLado(bool inserindo, bool plano) override;

  private:
    // Set by the write of a new receivable or of a change that made boletos or notes: the person is asked to print.
    bool FImprimirBoleto = false;
    // The boleto rule on a change of the configuration: true when boletos were made.
    bool AplicarConfiguracaoBoleto(int escrit, int cab, const QVariant &antes, const QVariant &depois);
    // The checks and the instalment editor; true with FPlano holding what the person confirmed.
    bool AbrirEditorParcelas();
    bool TemBaixaOuTransacao() const;
    // The promissory notes of the receivable's instalments: one per instalment, or none.
    void CriarNotasPromissorias(int escrit, int cab);
    void RemoverNotasPromissorias(int escrit, int cab);
};

class TnFprDMFprContaReceber : public TnDM<TnFprDMFprContaReceber, TnFprDMTitulosParcela>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB;CODIGORECEBER"); }
    const TnLadoTitulos &Lado() const override { return nFprLadoReceber(); }

    void nClientDataSetBeforeInsert() override;
    void nClientDataSetBeforeEdit() override;
    // An instalment received, even in part, or negotiated stays; the person is told why.
    void nClientDataSetBeforeDelete() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

  protected:
    // A negotiated receivable keeps its instalments as the negotiation made them.
    bool Editavel() const override;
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
