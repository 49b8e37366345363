// Service invoices: the invoice entity (header, items, taxes, totals, due date), its browse and the series browse.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/DMClientDataSet.h"

#include <QDate>
#include <QPointer>
#include <functional>

class TnDMConexao;

// Recomputes, on `con` (inside the caller's transaction), the amounts of one
// invoice from its items: VALORSERVICO the items of billing services,
// VALORBONIF the items of discount and credit services (type below 1),
// VALORBRUTO their difference and VALORLIQUIDO the gross value less the
// withheld taxes (never below 0). Nothing happens when the invoice does not
// exist. A total that does not fit its column is refused (EnException) and
// nothing is written.
void RecalcularTotaisServicoNota(int codigoEscrit, const QString &serieNS, int numeroNS, TnDMConexao *con = nullptr);

// Whether an invoice has rows hanging on it (items, taxes, RPS complement,
// receivables, accumulated-base details); answers their descriptions.
QStringList DependentesServicoNota(int codigoEscrit, const QString &serieNS, int numeroNS, TnDMConexao *con = nullptr);

// Text of an amount with the mask "##,###,##0.00" (thousands ".", decimals ",").
QString FormatarValorNota(const Decimal &valor);

// One line of the tax grid of the invoice form: the caption and the three columns shown beside it.
struct TnLinhaImpostoNota {
    QString caption;
    QString base;
    QString aliquota;
    QString valor;
};

// A toolbar button the invoice form adds.
struct TnBotaoNota {
    QString caption;
    QString hint;
    QString atalho;
    int imagem = -1;
    std::function<void()> acao;
};

// Besides the virtual operations, what other modules reach by name: the two
// buttons' operations (Q_INVOKABLE) and what the form shows beside the fields (properties).
class TKalvoDMServicoNota : public TnDM<TKalvoDMServicoNota>
{
    Q_OBJECT
    Q_PROPERTY(bool TemControlesTotais READ TemControlesTotais)
    Q_PROPERTY(QString ValorImpostosTexto READ ValorImpostosTexto)
    Q_PROPERTY(QString DataVencimentoTexto READ DataVencimentoTexto)
    Q_PROPERTY(QString TextoStatus READ TextoStatus)
    Q_PROPERTY(QStringList GradeImpostosTexto READ GradeImpostosTexto)
    Q_PROPERTY(QStringList BotoesTexto READ BotoesTexto)
    Q_PROPERTY(QObject *ModuloContabil READ ModuloContabil)
  public:
    static TnRecursoDM Recurso();

    ~TKalvoDMServicoNota() override;

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS"); }
    void AntesConfigurar(TnFormModel &form) override;
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void Refresh() override;
    void DoFormDestroy() override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void nClientDataSetBeforeDelete() override;

    // The sum of the withheld taxes of the current invoice (IRRF, INSS, CSLL, PIS, COFINS, withheld ISS).
    Q_INVOKABLE Decimal CalcularSomaImpostos();
    // The due date of the current invoice (null when there is none); fills the form's control.
    Q_INVOKABLE QDate BuscarDataVencimento();
    // F6: the receivables of the invoice with their withheld taxes.
    Q_INVOKABLE void VisualizarRetidosParcelas();
    // Ctrl+I: the accounting entries of the invoice.
    Q_INVOKABLE void AbrirIntegracaoContabil();

    // What the form shows besides the fields (empty while there is no form).
    bool TemControlesTotais() const { return FControlesTotais; }
    const QString &ValorImpostosTexto() const { return FValorImpostos; }
    const QString &DataVencimentoTexto() const { return FDataVencimento; }
    const QString &TextoStatus() const { return FTextoStatus; }
    const QList<TnLinhaImpostoNota> &GradeImpostos() const { return FGradeImpostos; }
    const QList<TnBotaoNota> &Botoes() const { return FBotoes; }
    TnComponent *ModuloContabil() const { return FModuloContabil; }
    // One line per row: "caption|base|rate|value" and "caption|hint|shortcut|image".
    QStringList GradeImpostosTexto() const;
    QStringList BotoesTexto() const;

  private:
    void AtualizarStatus();
    void EsquecerControles();

    bool FControlesTotais = false;
    QString FValorImpostos;
    QString FDataVencimento;
    QString FTextoStatus;
    QList<TnLinhaImpostoNota> FGradeImpostos;
    QList<TnBotaoNota> FBotoes;
    // The accounting-entry module: a handle from CriarDM (shared with whoever opened it), given back by DestruirDM.
    QPointer<TnComponent> FModuloContabil;
    void LiberarModuloContabil();
};

class TKalvoDCServicoNota : public TnDM<TKalvoDCServicoNota>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS"); }
};

class TKalvoDCServicoNotaSerie : public TnDM<TKalvoDCServicoNotaSerie>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SERIENS"); }
};
