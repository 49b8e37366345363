// The chart of accounts (FPRCONTA): the entity that edits it with its classification, modality and specific-plan
// rules, and the browses that serve as lookup lists of account fields.
#pragma once

#include "framework/finance/Classificacao.h"
#include "framework/modules/DMClientDataSet.h"

class TnFprDMFPRCONTA : public TnDM<TnFprDMFPRCONTA>
{
    Q_OBJECT
  public:
    TnFprDMFPRCONTA();
    static TnRecursoDM Recurso();
    static QString PegarVerificaSelecao();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTA"); }

    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ValidarDado() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    // After a post and a delete an open transaction editor reads the chart again.
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetFieldChange(TnField *field) override;
    void DepoisSincronizar() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // The nine masks of the structure, read each time they are needed.
    QStringList Mascaras() const;
    // True when the structure row exists (the chart can then be edited).
    bool EstruturaConfigurada() const;
    // True when the account (an analytic one) or an account below it (a synthetic one) is named by a receivable, a
    // payable or a cash entry.
    bool ContaEmUso() const;
    // Whether a change of the modality, currency or bank account of a saved account matters for its entries.
    static bool AlteracaoSignificativa(int modalidadeAntiga, int modalidadeNova, bool outrosMudaram);
    const QString &MensagemForm() const { return FMensagemForm; }

  private:
    void RegrasModalidade(bool limpar);
    void ReinicioSintetica();
    void PadroesPlanoEspecifico();
    bool PaiEspecifico() const;
    bool Editando() const;

    TnClassification FClassification;
    bool FAtualizarDM = false;
    QString FMensagemForm;
};

// The lookup list of account fields: the combined "classification  .  description" text.
class TnFprDCFPRCONTA : public TnDM<TnFprDCFPRCONTA>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static QString PegarVerificaSelecao() { return TnFprDMFPRCONTA::PegarVerificaSelecao(); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTA"); }
    void PrepararSQL(QString &sql, QVariantList &params) override;
    void SincroCopiarDados(TnClientDataSet *origem) override;
    // The combined text of a row as the list shows it (an analytic row's "  .  " read as five blanks).
    static QString TextoCombinado(const QString &classif, int tipo, const QString &descr);
};

// The default plan only: accounts of no office's specific plan.
class TnFprDCFprContaPlanoPadrao : public TnDM<TnFprDCFprContaPlanoPadrao>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTA"); }
    void SincroCopiarDados(TnClientDataSet *origem) override;
};

// Accounts that take cash movements and the synthetic accounts above them.
class TnFprDCFPRCONTAMovCaixa : public TnDM<TnFprDCFPRCONTAMovCaixa>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static QString PegarVerificaSelecao() { return TnFprDMFPRCONTA::PegarVerificaSelecao(); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTA"); }
    void PrepararSQL(QString &sql, QVariantList &params) override;
    void SincroCopiarDados(TnClientDataSet *origem) override;
};
