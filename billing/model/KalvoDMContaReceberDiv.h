// The instalment split of an invoice's receivable: the instalment editor and the split that the receivable entity
// runs with it (plain, or with PIS, COFINS and CSLL withheld per instalment).
#pragma once

#include "billing/model/KalvoRetidosParcela.h"

#include "framework/modules/DMClientDataSet.h"

#include <QDate>
#include <QStringList>
#include <memory>
#include <optional>

class TKalvoDMContaReceber;
class TKalvoDivisaoContaReceber;

// The editor of the instalments: rows in memory (office, document, due date, value and, with withholding, the
// balances, bases and amounts of the three taxes). Its rules are the split's.
class TKalvoDMContaReceberDiv : public TnDM<TKalvoDMContaReceberDiv>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMERODCTOCR;DATAVCTOCR"); }

    void SetDivisao(TKalvoDivisaoContaReceber *d) { FDivisao = d; }
    void DataModuleCreate() override;
    void nClientDataSetBeforeInsert() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforeEdit() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterDelete() override;
    void nClientDataSetFieldChange(TnField *field) override;

  private:
    TKalvoDivisaoContaReceber *FDivisao = nullptr;
};

// One split, from its opening on the current receivable to its writing or closing. Owned by the receivable entity.
class TKalvoDivisaoContaReceber
{
  public:
    explicit TKalvoDivisaoContaReceber(TKalvoDMContaReceber &cr);
    ~TKalvoDivisaoContaReceber();

    // Opens the split on the entity's current receivable. A refusal throws EnException with its text and opens
    // nothing.
    void Abrir();
    bool Aberta() const { return bool(FEditor); }
    bool ComRetidos() const { return FComRetidos; }
    TKalvoDMContaReceberDiv *Editor() const { return FEditor.get(); }
    // Plain split: what the receivable being split keeps.
    const Decimal &Restante() const { return FRestante; }
    // Withholding mode: the running totals.
    const TKalvoRetidosParcela *Retidos() const { return FRetidos.get(); }
    const TnContaReceberOrigem &Origem() const { return FOrigem; }

    // Writes the receivable as instalment 1 and one receivable per further instalment in one transaction (with
    // withholding, the invoice's sums too), then closes the split. A refusal throws before anything is written;
    // a failure while writing rolls everything back, leaves the split open and goes on to the caller.
    void Gravar();
    // Closes without writing.
    void Fechar();
    // Texts the user was told while writing (the deduction of the last instalment).
    const QStringList &Avisos() const { return FAvisos; }

    // The instalment document n: the receivable's document, a hyphen and n.
    static QString DocumentoParcela(const QString &documento, int n);

    // After the receivable entity moved: back once to the receivable being split, and the typed rows dropped.
    void DepoisMover();

    // ---- the editor's events
    void AntesInserir();
    void NovaParcela();
    void AntesEditar();
    void AntesGravarParcela();
    void ParcelaGravada();
    void AntesExcluirParcela();
    void ParcelaExcluida();
    void CampoAlterado(TnField *field);
    void ValidarVencimento(const QVariant &valor);
    void ValidarValor(const QVariant &valor);

  private:
    void CarregarDadosNotaFiscal();
    TnParcelaRetido ParcelaAtual() const;
    QList<TnParcelaRetido> Parcelas() const;
    void EscreverRetidos(TnField *csll, TnField *pis, TnField *cofins, const TnBasesRetido &v);
    void GravarNaTransacao(const QList<TnParcelaRetido> &parcelas);
    void Avisar(const QString &texto);

    TKalvoDMContaReceber &FCR;
    std::unique_ptr<TKalvoDMContaReceberDiv> FEditor;
    std::unique_ptr<TKalvoRetidosParcela> FRetidos;
    TnContaReceberOrigem FOrigem;
    bool FComRetidos = false;
    QDate FVencimento; // due date of the receivable being split
    Decimal FValorOrigem;
    Decimal FRestante;
    Decimal FValorAntesPost;
    int FRecNoParcelar = 0;
    int FQtdParcelas = 0; // instalments posted in the editor
    bool FEraInsercao = false;
    bool FProgramatico = false; // the split itself writes editor fields
    bool FGravando = false;
    QStringList FAvisos;
};
