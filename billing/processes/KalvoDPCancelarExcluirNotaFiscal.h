// Cancels or deletes the service invoices of one office and series in a range of emission dates, with
// everything that hangs on them (receivables, items, taxes, tax-base details, variable-service links,
// accounting links, protocol items, fixed-service billing marks), in one database transaction.
//
// Cancelling keeps the invoice row marked cancelled with its values zeroed; deleting removes it and its
// RPS complement, and only the last invoices of the series can go. An invoice with a receipt is left
// (and, when deleting, so is every invoice older than the last received one), and listed.
#pragma once

#include "framework/data/BlockCommand.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <memory>

class TnActionList;

class TKalvoDPCancelarExcluirNotaFiscal : public TnDMPowerParam
{
    Q_OBJECT
  public:
    enum TnOperacao { opCancelar = 1, opExcluir = 2, opCancelarNFSe = 3 };

    explicit TKalvoDPCancelarExcluirNotaFiscal(QObject *parent = nullptr);

    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void Executar() override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);

    // One invoice as the run lists it.
    struct TnNotaProcessada {
        int CodigoEscrit = 0;
        QString SerieNS;
        int NumeroNS = 0;
        int CodigoCliente = 0;
        QDate Competencia; // first day of the month the invoice billed
    };
    // The lists of the last run.
    const QList<TnNotaProcessada> &NotasProcessadas() const { return FProcessadas; }
    const QList<TnNotaProcessada> &NotasRecebidas() const { return FRecebidas; }
    const QList<TnNotaProcessada> &NotasAnteriores() const { return FAnteriores; }
    // The statements of the last run, in the order they ran.
    const TBlockCommand *Comandos() const { return FBlockCommand.get(); }

    // "  A 000012": the series left-padded to 5 and the six-digit number.
    static QString FormatarNota(const QString &serie, int numero);

  private:
    void LerParametros();
    bool ValidarOperacao();
    bool ConfirmarOperacao();
    bool VerificarNotasProtocoladas();
    QString CondicaoSelecao(QVariantList &params, const QString &alias) const;
    void AbrirSelecao();
    int UltimoDocumentoRecebido() const;
    void AbrirDadosTrabalho();
    void DesfazerNota(const TnNotaProcessada &nota, qint64 protocolo, int seqItemPro);
    void ExcluirTransacaoCaixa(const TnNotaProcessada &nota);
    void ExcluirLancamentosContabeis(const TnNotaProcessada &nota);
    void ExcluirServicoFixoFaturado();
    void ExecutarComandos();
    void Relatar();

    int FCodigoEscrit = 0;
    QDate FDataInicial, FDataFinal;
    QString FSerieNS, FNumeroNS, FCodigoCliente;
    int FOperacao = opCancelar;
    bool FCancelarNota = true;

    std::unique_ptr<TBlockCommand> FBlockCommand;
    std::unique_ptr<TnClientDataSet> cdsServicoNota;
    QSet<int> FNumerosSerie;   // every number of the series still there
    int FMaiorNumeroSerie = 0; // the highest when the run started
    QSet<int> FNumerosRecebidos;
    QMultiHash<int, QString> FChavesContabeis; // invoice number -> FPRCHAVELCTOCTB
    int FUltimoRecebido = 0;
    QList<TnNotaProcessada> FProcessadas, FRecebidas, FAnteriores;
};
