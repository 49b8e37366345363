// Cancels or deletes the service invoices of one office and series in a range of emission dates, with
// everything that hangs on them (receivables, items, taxes, tax-base details, variable-service links,
// accounting links, protocol items, fixed-service billing marks), in one database transaction.
//
// Cancelling keeps the invoice row marked cancelled with its values zeroed; deleting removes it and its
// RPS complement, and only the last invoices of the series can go. An invoice with a receipt is left
// (and, when deleting, so is every invoice older than the last received one), and listed.
//
// "Cancelar NFSe/RPS" also asks the office's municipal system to cancel the NFS-e of the cancelled invoices, once
// the database work has committed; until the municipality confirms, their RPS complements stay "cancellation
// requested" (NFSESTATUS "3").
#pragma once

#include "framework/data/BlockCommand.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/nfse/Registros.h"

#include <QDate>
#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class TnActionList;
class TCfgNfse;
class TnXMLDocument;
class TWsdlServico;
class TKalvoCancelarNfseAbrasfGenerico;

class TKalvoDPCancelarExcluirNotaFiscal : public TnDMPowerParam
{
    Q_OBJECT
  public:
    enum TnOperacao { opCancelar = 1, opExcluir = 2, opCancelarNFSe = 3 };

    explicit TKalvoDPCancelarExcluirNotaFiscal(QObject *parent = nullptr);
    ~TKalvoDPCancelarExcluirNotaFiscal() override;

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

    // One cancelled invoice's NFS-e, as the municipal cancellation takes it.
    struct TnNFSe {
        QString Protocolo; // of the lot that carried the RPS
        QString Serie;     // padded to 5
        QString NumeroRps; // "000012"
        QString NumeroNfse;
        QString CodigoMunicipio; // IBGE code of the place of service, else the office's
        QString CodigoMunicipioFederal;
        QString Cnpj;
        QString InscricaoMunicipal;
        QString CodigoVerificacao;
        int NumeroLote = 0;
        int CodigoEscrit = 0;
    };
    using TnNFSeArray = QList<TnNFSe>;
    // An NFS-e the municipality accepted to cancel, with its observation.
    struct TnNFSeCancelada {
        TNFSeGerada Nfse;
        QString Mensagem;
    };
    const TnNFSeArray &NotasNFSe() const { return FNotasNFSe; }

    // Whether operation 3 can run for the system (may set the core's canceller).
    bool EhSistemaNFSeHabilitadoParaCancelamento(int sistemaNFSe);
    TNFSeGerada GerarNFSeGerada(const TnNFSe &nota) const;
    static QString PegaDescNota(const TnNFSe &nota);
    // Records the accepted cancellations on the RPS complements, in a transaction of its own.
    void AtualizarComplementosRPSCancelados(const QList<TnNFSeCancelada> &canceladas);
    QString ArrumarInscrMunicipal(const QString &inscrMunicipal, const QString &codigoRaisMunic) const;
    // The municipal web-service client of the office's system for one request, or nullptr when this installation
    // has none for it.
    std::unique_ptr<TWsdlServico> PegarWsdlServicoCancelarNfse(const QString &nomeLog, const QString &certificado);
    // The generic ABRASF path (also every system the core's canceller serves).
    void WSCancelarNfseAbrasf(const TnNFSeArray &notas);
    // System 30: the NFSE cancel request through the city's Nfse.Execute.
    void CancelarNfseArrayAssessorPublico(const TnNFSeArray &notas);
    // System 108: the signed xmlCancelamentoNfpse through the city's REST service.
    void CancelarNfseSoftplan(const TnNFSeArray &notas);
    // System 80: the SimplISS CancelarNfse, authenticated by the office's municipal login.
    void CancelarNfseSimplIss(const TnNFSeArray &notas);
    // System 2: the signed Betha ABRASF 1.0 CancelarNfseEnvio posted to the address "CancelarNfseEnvio".
    void WSCancelarNfseEnvioArrayBETHA(const TnNFSeArray &notas);
    // System 3: each NFS-e through the provider's CancelarNfse; CancelarNFSeEnvioNotaControl is one exchange.
    void CancelarNFSeArrayNotaControl(const TnNFSeArray &notas);
    TRetornoWS CancelarNFSeEnvioNotaControl(const QString &numeroNFSe, const QString &cnpjPrestador,
                                            const QString &inscrMunicPrestador, const QString &codigoCancelamento,
                                            const QString &cert, const QString &url, const QString &xmlNs,
                                            const QString &nsTiposComplexos);
    // The line (of kind `tipo`) that the NFS-e from `inicio` on must be cancelled on the municipality's site, and
    // one line per NFS-e under it.
    void ListarNfseRestantes(const TnNFSeArray &notas, qsizetype inicio, int tipo = 4);
    // Systems 4 and 5: one request file per NFS-e for the IPM desktop sender, its answers read after a bounded wait.
    void CancelarNFSeArrayIPM(const TnNFSeArray &notas);
    // System 7: each NFS-e through the DSF signing and sending component.
    void CancelarNFSeArrayDFS(const TnNFSeArray &notas);
    // The configuration values `chaves` (all required) and the certificate of a path; false, with the error and the
    // listing of every NFS-e, when either is missing.
    bool PrepararCancelamento(const TnNFSeArray &notas, const QStringList &chaves, QStringList &valores,
                              QString &certificado);
    // The closing lines of a path: the cancelled NFS-e, then the ones without an NFS-e number.
    void RelatarResumoCancelamento(const TnNFSeArray &canceladas, const TnNFSeArray &semNumero);
    // Systems 80 and 108: every NFS-e with a number goes to the city on its own. cancelar answers the cancellation
    // date of an accepted one, or an invalid date once it reported the refusal through erro; the error and the
    // success header lines are created when first needed. What the city accepted stays recorded even when a later
    // call fails.
    using TnErroCancelamento = std::function<void(int tipo, const QString &texto)>;
    void CancelarNfsePorNota(const TnNFSeArray &notas,
                             const std::function<QDate(const TnNFSe &, const TnErroCancelamento &)> &cancelar);

    // The fixed-service billing mark of one invoice of the run's series (client, service, month), empty when none.
    struct TnRetornoNaoExcluir {
        QString CodigoPessoaFin, CodigoServicoEscrit, Competencia;
    };
    TnRetornoNaoExcluir RetornarValorNaoExcluir(int numeroNS);
    // Every mark one invoice of the office holds (the first of them is RetornarValorNaoExcluir's answer).
    QList<TnRetornoNaoExcluir> MarcasDaNota(const QString &serieNS, int numeroNS);

  private:
    void LerParametros();
    QString SistemaNaoSuportado(int sistema) const;
    void CancelarNFSe();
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
    bool FCancelarNFSE = false;
    int FSistemaNFSe = 0;
    QString FParPathRetornoNFSe;
    std::unique_ptr<TCfgNfse> FCfgNFse;
    std::unique_ptr<TKalvoCancelarNfseAbrasfGenerico> FCancelarGenerico;
    std::unique_ptr<TnXMLDocument> nXMLDocAux;
    TnNFSeArray FNotasNFSe;

    std::unique_ptr<TBlockCommand> FBlockCommand;
    std::unique_ptr<TnClientDataSet> cdsServicoNota;
    QSet<int> FNumerosSerie;   // every number of the series still there
    int FMaiorNumeroSerie = 0; // the highest when the run started
    QSet<int> FNumerosRecebidos;
    QMultiHash<int, QString> FChavesContabeis; // invoice number -> FPRCHAVELCTOCTB
    int FUltimoRecebido = 0;
    QList<TnNotaProcessada> FProcessadas, FRecebidas, FAnteriores;
};
