// Tax control: taxes a company owes and their payments; the status of a tax follows the sum of its payments (entities
// and browses).
#pragma once

#include "billing/model/KalvoMensagens.h"

#include "framework/core/Decimal.h"
#include "framework/modules/DMClientDataSet.h"

#include <QPair>

class TnDMConexao;

namespace KalvoImpostoControle
{
// Texts of the tax-control rules.
using KalvoMensagens::KalvoSChaveImpostoControleNull;
using KalvoMensagens::KalvoSDataApuracao;
using KalvoMensagens::KalvoSDataVCtoImposto;
using KalvoMensagens::KalvoSImpostoPago;

// The status a tax takes from the sum of its payments: 1 open (nothing above
// 0 paid), 2 partly paid (below the value), 3 paid (at least the value).
int StatusImposto(const Decimal &pago, const Decimal &valor);
// The sum of the payments of a tax, exact (0 when none).
Decimal TotalPago(int chave, TnDMConexao *con = nullptr);
// Recomputes and stores the status of a tax from its stored payments, on `con`
// (inside the caller's transaction). The tax row is locked first, so that two
// users paying the same tax at once read each other's payments. Answers the status.
int AtualizarStatusImposto(int chave, TnDMConexao *con = nullptr);
} // namespace KalvoImpostoControle

class TKalvoDMImpostoControle : public TnDM<TKalvoDMImpostoControle>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CHAVECONTROLEIMPOSTO"); }
    void DepoisConfigurar(TnFormModel &form) override;
    void ValidarDado() override;
};

class TKalvoDCImpostoControle : public TnDM<TKalvoDCImpostoControle>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CHAVECONTROLEIMPOSTO"); }
};

class TKalvoDMImpostoBaixa : public TnDM<TKalvoDMImpostoBaixa>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CHAVECONTROLEIMPOSTO;SEQIMPOSTOBAIXA"); }
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void FiltroLookup(const QString &campo, QString &condicao, QVariantList &params) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // Leaving the tax of a new payment: refuses a tax already paid and proposes its due date and open balance.
    Q_INVOKABLE void nClientDataSetCHAVECONTROLEIMPOSTODefIntExit();

    // The display of the tax being paid, caption and text in form order:
    // "Empresa", "Filial", "Imposto", "Variação", "Data Inicial Apuração",
    // "Data Final Apuração", "Data Vencimento", "Valor Imposto", "Situação".
    QList<QPair<QString, QString>> InformacoesImposto() const;
    // The display as the form last showed it (filled while the module has a form).
    const QList<QPair<QString, QString>> &Informacoes() const { return FInformacoes; }
    // The same as "caption=text" lines.
    Q_INVOKABLE QStringList InformacoesTexto() const;

  private:
    void InserirValores();
    QList<QPair<QString, QString>> FInformacoes;
};

class TKalvoDCImpostoBaixa : public TnDM<TKalvoDCImpostoBaixa>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CHAVECONTROLEIMPOSTO;SEQIMPOSTOBAIXA"); }
};
