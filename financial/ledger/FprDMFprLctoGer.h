// Management entries (FPRLCTOGER): the split of an accounting entry per cost centre, whose total per side never
// passes the entry's value; and the links of transactions and payables to their accounting entries.
#pragma once

#include "framework/contracts/LancamentoGerencial.h"
#include "framework/modules/DMClientDataSet.h"

#include <QPointer>

class TnFprDMFprLctoGer : public TnDM<TnFprDMFprLctoGer>, public IKalvoLancamentoGerencial
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;FPRCHAVELCTOCTB;CODIGOCENTROCUSTO;SEQ");
    }
    void AntesConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void PrepararSQL(QString &sql, QVariantList &params) override;
    void nClientDataSetBeforeInsert() override;
    void nClientDataSetNewRecord() override;
    void nClientDataSetBeforeEdit() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // The accounting entry the row splits: its accounts (0 when absent), value and date.
    struct TnMestre {
        bool existe = false;
        qint64 ContaDebito = 0, ContaCredito = 0;
        Decimal Valor;
        QDate Data;
        // Where the entry comes from (kOrigemNotaServico: billing, whose splits name the office's service).
        int Origem = 0;
    };
    // The entry given by SetMestre, else the one of the row, read from the database.
    TnMestre Mestre() const;
    // The accounting entry whose splits the module shows (office, entry key and what it holds), as the
    // accounting-entry window that opens the module gives it; without one the module reads no rows.
    void SetMestre(int escrit, qint64 chave, const TnMestre &mestre);
    // The same, by name (an accounting-entry window of another module): the accounts (0 when absent), the value as
    // text ("100.00") and the date.
    Q_INVOKABLE void DefinirMestre(int escrit, qint64 chave, qint64 contaDebito, qint64 contaCredito,
                                   const QString &valor, const QDate &data);
    // The stored accounting entry of that key as master (the record form opened from the browse).
    void DefinirLancamento(int escrit, qint64 chave) override;
    // Where that entry comes from (TnMestre::Origem), once it is given.
    void DefinirOrigem(int origem) override;
    // The splits kept in memory while the entry itself is still being edited: posting a row writes nothing, the
    // side totals come from the rows in memory, and the owner applies the rows (AplicarAlteracoes) once it is
    // back to the database mode.
    Q_INVOKABLE void SetEmMemoria(bool emMemoria);
    // The accounting-entry module the splits came from: a refresh reads its entries again too.
    void SetMestreModulo(TnComponent *mestre) { FMestreModulo = mestre; }
    void Refresh() override;
    // The browse ("Consulta") shows the same entry's splits.
    void PrepararCadCons(TnDMClientDataSet &browse) override;
    bool EmMemoria() const { return FEmMemoria; }
    // What the entry's side already holds in the database, leaving out one cost centre (0: none left out).
    Decimal TotalLado(int natureza, qint64 excetoCentro = 0) const;
    // The totals panel: "Total Crédito " and "Total Débito ", from memory or from the database.
    Q_INVOKABLE QString TotalCredito() const;
    Q_INVOKABLE QString TotalDebito() const;

  private:
    TnMestre LerMestre(const QVariant &escrit, const QVariant &chave) const;
    // The totals of the entry's rows in memory, per side.
    void SomarEmMemoria();
    Decimal TotalPainel(int natureza) const;
    bool FEmMemoria = false;
    TnDataSetProvider *FProviderGuardado = nullptr;
    bool FTemMestre = false;
    int FMestreEscrit = 0;
    qint64 FMestreChave = 0;
    TnMestre FMestre;
    QPointer<TnComponent> FMestreModulo;
    Decimal FTotalDebito, FTotalCredito;
    // The edited row's side and value before the edit.
    int FLadoAntes = 0;
    Decimal FValorAntes;
};

class TnFprDCFprLctoGer : public TnDM<TnFprDCFprLctoGer>, public IKalvoLancamentoGerencial
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;FPRCHAVELCTOCTB;CODIGOCENTROCUSTO;SEQ");
    }
    // The splits of one accounting entry; opened alone, the browse reads no rows.
    void DefinirLancamento(int escrit, qint64 chave) override;
    // Where that entry comes from: the service column is shown for a billing entry's splits only, and the record
    // form opened from the browse gets the same origin.
    void DefinirOrigem(int origem) override;
    void AntesConfigurar(TnFormModel &form) override;
    // The record form ("Cadastro") edits the same entry's splits.
    void PrepararCadCons(TnDMClientDataSet &entidade) override;
    void PrepararSQL(QString &sql, QVariantList &params) override;

  private:
    int FEscrit = 0;
    qint64 FChave = 0;
    bool FServicoVisivel = true;
    int FOrigem = -1;
};

class TnFprDMFprAcertoCtb : public TnDM<TnFprDMFprAcertoCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOACERTO;FPRCHAVELCTOCTB"); }
};

class TnFprDMFPRContaPagarCabCtb : public TnDM<TnFprDMFPRContaPagarCabCtb>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOPAGARCAB;FPRCHAVELCTOCTB"); }
};
