// The lot consultation base: the office and lot data a consultation needs, the dispatch on the office's NFS-e
// system, the shared operations (files, dates, certificate, signing, messages) and the store of the NFS-e of an
// answer on the invoices' RPS complements, all of one answer or none.
#pragma once

#include "framework/modules/PowerParam.h"
#include "framework/nfse/Registros.h"
#include "framework/nfse/SistemaNFSe.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>

class TnActionList;

// What the store did with a list of NFS-e: the ones written, and the ones whose RPS has no complement row (nothing
// written for them).
struct TnNfseArmazenadas {
    TNFSeGeradaArray Gravadas;
    TNFSeGeradaArray SemComplemento;
    // Of the ones written, those whose complement already held them as the city gives them (an earlier
    // consultation stored them).
    int Anteriores = 0;
};

// Stores number, verification code, emission date, status and cancellation data of each NFS-e on its RPS
// complement (office, series, number) in one transaction: a failure on any leaves none written and is raised.
// Dates are read in the hand-over form "yyyy-MM-ddTHH:mm:ss" (or "dd/MM/yyyy[ HH:mm:ss]"); an empty one is
// written as null, an unreadable one is an error.
TnNfseArmazenadas AtualizarDadosServicoNotaComplem(const TNFSeGeradaArray &lista);
// What the store did, told to the run. A lot consultation run by itself (window, command line) tallies it: each
// NFS-e stored is an item written (those an earlier consultation stored count as written before), each whose RPS
// has no complement an item refused on an error line. Elsewhere (an RPS generator storing what the city answered
// its send, or consulting the lot it just sent) each NFS-e not stored is a warning and the generator's own tally
// stands. Answers whether it tallied them for a consultation's run.
bool RelatarNfseSemComplemento(TnDMPowerParam &processo, const TnNfseArmazenadas &a);

// The tally a lot consultation keeps beside the run's: whether it counts the NFS-e it stores, and how many of them
// were stored already.
class TnApuracaoConsultaLote
{
  public:
    virtual ~TnApuracaoConsultaLote() = default;
    // Off while an RPS generator consults the lot it just sent: its run counts lots, not NFS-e.
    bool FApurarNfse = true;
    int FNfseAnteriores = 0;

  protected:
    // The last line of a consultation: nothing stored names why (the last line the consultation wrote: the lot
    // still in processing, the city's refusal); NFS-e stored before are named beside the new ones.
    QString ConclusaoConsulta(const TnDMPowerParam &run, const QString &base, const TnResultadoExecucao &r) const;
};

class TKalvoDPConsultarLoteRPS : public TnDMPowerParam, public TnApuracaoConsultaLote
{
    Q_OBJECT
    Q_PROPERTY(QString CertSelecionado READ CertSelecionado WRITE SetCertSelecionado)
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    // The hidden action of a consultation class (created by name for the consultation menu process).
    static void AcaoConsultarLote(TnActionList &list, int host, const QString &classe);
    // The panel of a lot consultation: office, lot, destination folder and the origin file (shown for system 21).
    static void AdicionarParametrosConsulta(TnpqPowerParam &p);
    void DataModuleCreate() override;
    void Executar() override;
    QString TextoConclusao(const TnResultadoExecucao &r) const override;

    virtual void Consultar();
    // Whether the consultation asks the city for each RPS of the lot on its own (it then needs no protocol and can
    // tell what the city received of a lot whose send never ended).
    virtual bool ConsultaCadaRpsDoLote() const { return false; }
    // System 82: the lot through the version-2 service, its NFS-e stored.
    void ConsultarLoteRPSBethaVersao2();
    // System 13 (the Curitiba family): the situation and the lot through the city's own client; its NFS-e stored.
    void ConsultarLoteRPSAbrasf();
    // System 2: the lot's situation, then the lot, from Betha's ABRASF 1.0 services; its NFS-e stored.
    void ConsultarLoteRPSBetha();
    // Systems 3, 6 and 58: the situation (system 3) and the lot through the provider's own interface or the Ginfes
    // version-3 wrapper, the NFS-e of the saved answer stored.
    void ExecutarNotaControl();
    TRetornoWS ConsultarSituacaoLoteRPSNotaControl(const QString &cnpj, const QString &inscricao,
                                                   const QString &protocolo);
    TRetornoWS ConsultarLoteRPSNotaControl(const QString &cnpj, const QString &inscricao, const QString &protocolo);
    TRetornoWS ConsultarLoteRPSGiss(const QString &cnpj, const QString &inscricao, const QString &protocolo);
    QString MontarCabecalhoGiss();
    // System 7: the provider's ReqConsultaLote through its LoteRps service; errors, NFS-e and alerts of the answer.
    void ConsultarLoteRPSDSF();
    // Systems 4 and 5: the IPM desktop sender's answer of each RPS of the lot, its NFS-e stored RPS by RPS.
    void ConsultarLoteRPSIPM();
    // An IPM answer file up to its first "<codigo_html>", closed by "</retorno>" (the whole text when it has none).
    static QString ExtrairXmlRelevanteDeRetornoIPM(const QString &nomeArqXML);
    void CarregarParametros();
    // Office, lot protocol, series, RPS range and integrator identifier; EConsultarLote when the office or the
    // lot's protocol is missing (a lot number reserved by a run that was never accepted has none, and is taken only
    // with FConsultarReserva).
    void PegarDadosConsulta();
    void TratarRetornoWSAtualizarRPS(const TRetornoWS &r);
    // <folder><system>_<service>_LOTE-<lot>_<yymmddhhnnsszzz>.xml
    QString SalvarXmlWS(const QString &conteudo, const QString &nomeSistemaNFSe, const QString &nomeServico);
    // An XML date-time in the one hand-over form of the store ("yyyy-MM-ddTHH:mm:ss").
    static QString TransformarDate(const QString &data);
    // Element 0 empty, then the pieces of `texto` between the separators; an empty text gives none.
    static QStringList Split(const QString &texto, QChar separador);
    QString PegarCert();
    void AssinarTagXML(QString &xml, const QString &nomeTag);
    void MostrarMensagemNaTree(const QString &mensagem, int tipo, const QStringList &secundarias = {});
    static QStringList MontarArrayDescrNFSeGeradas(const TNFSeGeradaArray &lista);
    bool EhAmbienteHomologacao();

    TnDMPowerParam *ProcessoUser() const
    {
        return FProcessoUser ? FProcessoUser.data() : const_cast<TKalvoDPConsultarLoteRPS *>(this);
    }
    void SetProcessoUser(TnDMPowerParam *p) { FProcessoUser = p; }
    QString CertSelecionado() const { return FCertSelecionado; }
    void SetCertSelecionado(const QString &c) { FCertSelecionado = c; }

    int FParCodigoEscrit = 0;
    int FParNumeroLoteRPS = 0;
    QString FCnpjEscrit, FInscrMunicEscrit, FProtocolo, FCert, FCertSelecionado, FSerieRPSOriginal;
    QString FParPastaDestino, FParNomeArquivoOrigem, FIDNotaTerceiros, FCodigoRAIS;
    int FCodigoFederal = 0;
    int FNumeroNSInicio = 0, FNumeroNSFim = 0;
    // The lot may be a reservation without a protocol (consulted RPS by RPS).
    bool FConsultarReserva = false;
    QDateTime FDataEmissao;
    TnSistemaNFSe FSistemaNF = 0;
    QObject *FForm = nullptr;

  private:
    QPointer<TnDMPowerParam> FProcessoUser;
};
