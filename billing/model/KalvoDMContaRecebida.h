// Receipts of receivables: one payment of a receivable (entity, browse, and the variant that processes insert
// through), with what a written receipt changes: the receivable's state, the client's credit as a variable
// service and the receipt's financial transaction.
#pragma once

#include "billing/model/KalvoMensagens.h"

#include "framework/contracts/ContaRecebidaRetorno.h"
#include "framework/core/Decimal.h"
#include "framework/modules/DMClientDataSet.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class IKalvoIntegracaoRecebimentoCR;
class EnException;

namespace KalvoContaRecebida
{
// The receivable's state for what its receipts settled (received plus discount): 1 open, 2 partly, 3 settled.
int StatusConta(const Decimal &totalBaixado, const Decimal &valorConta);
// The observation that ties a receipt's credit (a variable service) to the receipt: "CR", the office in four
// digits, the document padded with blanks to 15 and the sequence in four digits.
QString ChaveCredito(int codigoEscrit, const QString &numeroDctoCR, int seqCR);
// Received plus discount of the stored receipts of a receivable.
Decimal SomaBaixada(int codigoEscrit, const QString &numeroDctoCR, TnDMConexao *con = nullptr);
// What is still open of a receivable of value `valorConta`: the value less its stored receipts and discounts (never
// below zero). A boleto or a remittance of a partly received title carries this.
Decimal ValorEmAberto(int codigoEscrit, const QString &numeroDctoCR, const Decimal &valorConta,
                      TnDMConexao *con = nullptr);
// Writes the receivable's state from its stored receipts.
void AtualizarStatusConta(int codigoEscrit, const QString &numeroDctoCR, TnDMConexao *con = nullptr);
// The same, for a caller that has just read the receivable's value.
void AtualizarStatusConta(int codigoEscrit, const QString &numeroDctoCR, const Decimal &valorConta,
                          TnDMConexao *con = nullptr);
} // namespace KalvoContaRecebida

class TKalvoDMContaRecebida : public TnDM<TKalvoDMContaRecebida>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    TKalvoDMContaRecebida();
    ~TKalvoDMContaRecebida() override;

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMERODCTOCR;SEQCR"); }
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ConfigurarAutoRequerido(TnField *sender) override;
    void ValidarDado() override;
    void FiltroLookup(const QString &campo, QString &condicao, QVariantList &params) override;
    void nClientDataSetAfterInsert() override;
    void PadroesContexto() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterDelete() override;
    void nClientDataSetAfterScroll() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    Q_INVOKABLE void nClientDataSetNUMERODCTOCRDefIntExit();
    Q_INVOKABLE void nClientDataSetVALORRCTOCRDefIntExit();
    Q_INVOKABLE void nClientDataSetDATARCTOCRDefIntExit();

    // Switches the callers steer the writes with.
    bool ProcessoRetorno() const { return FProcessoRetorno; }
    void SetProcessoRetorno(bool v) { FProcessoRetorno = v; }
    // Receipts are booked as financial transactions (when their office integrates receipts with the cash).
    bool IntegrarTransacao() const { return FIntegrarTransacao; }
    void SetIntegrarTransacao(bool v) { FIntegrarTransacao = v; }
    bool InserirLctoCaixa() const { return FIncluirLctoCaixa; }
    void SetInserirLctoCaixa(bool v) { FIncluirLctoCaixa = v; }
    // The distinct messages of the receipts the latest AplicarRecebimentos could not write.
    const QStringList &ErrosInserirRecebimento() const { return FErrosInserirRecebimento; }
    // Whether a receipt of the latest AplicarRecebimentos clashed with a key another user stored first.
    bool ErroDeChave() const { return FErroDeChave; }

    // false: a post keeps the receipt pending until AplicarRecebimentos (several receipts in one write).
    void SetAplicarAoGravar(bool v) { FAplicarAoGravar = v; }
    // Writes the pending receipts with no error limit: a refused receipt is left out (its writes undone), its
    // message kept once in ErrosInserirRecebimento. Answers how many were refused.
    int AplicarRecebimentos();
    // The reconcile handler AplicarRecebimentos hooks: skip the row, keep its message once.
    TnReconcileAction DoReconcileErrorContaRecebida(TnClientDataSet *dataSet, const EnException &erro,
                                                    TnUpdateKind kind, TnDelta &delta);

    // Received plus discount of the stored receipts of the current record's receivable.
    void SomaValorRecebido();
    Decimal SomaValor() const { return FSomaValor; }
    // The credit owed back to the client after the current record (VALORDEVOLVER), and the fields it governs.
    void CalcularCredito();

    // What the information panel shows of the current record's receivable.
    struct TnInformacoesConta {
        QString Caption, ValorTotal, ValorPago, DataEmissao, DataVcto, Situacao;
    };
    void InserirValores();
    const TnInformacoesConta &Informacoes() const { return FInformacoes; }
    // The same by name: Caption, ValorTotal, ValorPago, DataEmissao, DataVcto, Situacao.
    Q_INVOKABLE QVariantMap InformacoesConta() const;
    // The receipt of the current record (its document, on its date), in the layout the person chooses.
    Q_INVOKABLE void ImprimirRecibo();

    // The folder searched for the sibling financial module (the program's folder when empty).
    Q_INVOKABLE void SetPastaPrograma(const QString &pasta);
    static bool HoskelPresente();

  private:
    struct TnContaReceber {
        bool existe = false;
        QDate emissao, vencimento;
        Decimal valor;
        int status = 0;
        bool daNota = false;
        int cliente = 0;
        QVariant caixaConta;
    };
    TnContaReceber LerConta(const QVariant &escrit, const QVariant &documento) const;
    void LerIntegracao(const QVariant &escrit);
    void VerificarPlano(const char *coluna, int codigoEscrit);
    void VerificarLimites(int codigoEscrit, const QDate &data);
    void VerificarPeriodo() const;
    void VerificarIntegrado(const QVariant &escrit, const QVariant &documento, const QVariant &seq) const;
    void AplicarRegrasCampos();
    IKalvoIntegracaoRecebimentoCR &Integracao();

    bool FProcessoRetorno = false;
    bool FIntegrarTransacao = true;
    bool FIncluirLctoCaixa = false;
    bool FAplicarAoGravar = true;
    QStringList FErrosInserirRecebimento;
    bool FErroDeChave = false;

    bool FUsaIntegracao = false;
    QString FCodigoCaixaPlanoRctoJuro, FCodigoCaixaPlanoRctoMulta, FCodigoCaixaPlanoRctoDcto,
        FCodigoCaixaPlanoRctoTarifa;
    QVariant FValorConta;
    Decimal FSomaValor;
    Decimal FValorDev;
    bool FRecalcularSomaValorRcdo = false;
    QDate FDataInicial, FDataFinal;
    int FEscritLimites = -1;
    TnInformacoesConta FInformacoes;
    std::unique_ptr<IKalvoIntegracaoRecebimentoCR> FIntegracaoFprRecebCR;
    bool FPreparouTransacao = false;
    // The refresh of the windows that show receipts, asked of the transaction in progress and not yet run or undone.
    std::shared_ptr<bool> FAtualizacaoPedida;
};

// The variant other processes create by name to insert receipts without a form: it opens with no row, and
// writes each receipt of a bank return inside the caller's transaction.
class TKalvoDMContaRecebidaTransacao : public TnDM<TKalvoDMContaRecebidaTransacao, TKalvoDMContaRecebida>,
                                       public IKalvoContaRecebidaRetorno
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static QString PegarVerificaSelecao() { return QString(); }

    void DataModuleCreate() override;
    void PrepararSQL(QString &sql, QVariantList &params) override;

    void IniciarRetorno() override;
    void Inserir(const TnRecebimentoRetorno &recebimento) override;
    void FinalizarRetorno() override;
};

class TKalvoDCContaRecebida : public TnDM<TKalvoDCContaRecebida>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;NUMERODCTOCR;SEQCR"); }
};
