// Receivables: one title a client owes an office (entity and browse).
#pragma once

#include "billing/model/KalvoMensagens.h"

#include "framework/contracts/LancamentoContabil.h"
#include "framework/modules/DMClientDataSet.h"

#include <QPointer>
#include <QSet>

class TnDMConexao;
class TKalvoDivisaoContaReceber;

namespace KalvoContaReceber
{
using KalvoMensagens::KalvoSCaixaPlanoSintetico;
using KalvoMensagens::KalvoSDataVctoDataEmiss;
using KalvoMensagens::KalvoSDocumentoExistente;
using KalvoMensagens::KalvoSExcluirContaNotaNaoCancelada;

// The next free automatic document number of the office: the largest document
// made of digits only, between 1 and 99999, plus one (1 when there is none).
// Documents with a letter or an instalment suffix do not count. Throws when
// the next number would pass 99999.
qint64 ProximoDocumento(int codigoEscrit, TnDMConexao *con = nullptr);
} // namespace KalvoContaReceber

class TKalvoDMContaReceber : public TnDM<TKalvoDMContaReceber>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();

    ~TKalvoDMContaReceber() override;

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMERODCTOCR"); }
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void Refresh() override;
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ValidarDado() override;
    bool DMAutoIncrementarCheck(TnField *field) override;
    void PadroesContexto() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetBeforeCancel() override;
    void nClientDataSetAfterCancel() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterScroll() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // CODIGOCAIXAPLANO is required for hand-entered receivables only.
    void GerenciarCampoCodigoConta();
    // Shows the accounting entries of the current receivable; nothing for office 0.
    Q_INVOKABLE void AbrirIntegracaoContabil();
    // The "Integração Contábil" button: enabled for a hand-entered receivable only.
    Q_INVOKABLE bool IntegracaoContabilHabilitada() const { return FIntegracaoCtbHabilitada; }

    // Whether the office posts its accounting on the accrual basis (CONTABILIZA 1): the financial
    // configuration's switch, else the office configuration's.
    static bool ContabilizaCompetencia(int codigoEscrit);

    // While instalments are written by the split every character is accepted in the document.
    Q_INVOKABLE void SetGravando(bool v) { FGravando = v; }
    bool Gravando() const { return FGravando; }

    // The instalment split of the current invoice receivable ("Dividir Contas a Receber", F6): opens the
    // instalment editor, writes the instalments ("Dividir Contas", F9) or closes it ("Cancelar", F10).
    // Virtual so that callers reach them through the class's declaration alone.
    Q_INVOKABLE virtual void ProcessarContasReceber();
    Q_INVOKABLE virtual void GravarParcelas();
    Q_INVOKABLE virtual void FecharFormParcela();
    // The form's button "Dividir Contas a Receber" (F6): the split's window for the current receivable.
    Q_INVOKABLE void AbrirDivisao();
    // The split object (open or closed), nullptr before the first split.
    TKalvoDivisaoContaReceber *Divisao() const { return FDivisao.get(); }

  private:
    bool DaNotaFiscal() const;
    void AplicarRegrasEdicao();
    void SomenteDigitos(bool v) { FSomenteDigitos = v; }
    IKalvoLancamentoContabil *ModuloIntegracaoCtb(bool criar);
    void PreencherParametrosCtb(const QVariant &escrit, const QVariant &documento, const QVariant &cliente,
                                const QVariant &emissao, const QVariant &valor);

    bool FGravando = false;
    bool FEstavaInsert = false;
    bool FSomenteDigitos = false;
    bool FNumerouAgora = false;
    bool FIntegracaoCtbHabilitada = false;
    // Rows whose document the entity numbered ("office|document"): numbered again inside the write.
    QSet<QString> FNumeradosAuto;
    TnDMPosse<TnComponent> FDMIntegracaoCtb;
    std::unique_ptr<TKalvoDivisaoContaReceber> FDivisao;
    // Documents stored by the last write for an office that posts accounting entries, while the
    // accounting module is not there: the user is told none were made.
    QStringList FSemContabilizacao;
};

class TKalvoDCContaReceber : public TnDM<TKalvoDCContaReceber>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMERODCTOCR"); }
    void AntesConfigurar(TnFormModel &form) override;
};
