// The lot generation of the object-model providers: the ABRASF chain's run (invoice cursors, lot numbers, blocks,
// lot file, protocol, consultation) with the lot built by the provider's TnGeradorLote from the RPS record sets and
// sent by its TnTransmitidorLote.
//
// Per lot: GerarLote fills FCdsRps / FCdsItensNota from the invoices (GerarRPS per invoice) and runs the generator;
// the chain writes its lot (GravarLoteEmArquivo) and calls GerarNFSe, which sends it when a transmitter exists and
// the run is not file-only.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"

#include <memory>

class TCfgNfse;

class TKalvoDPGerarArqRpsObj : public TKalvoDPGerarArqRPSAbrasfWSGenerico, public IKalvoPonteGeracaoLote
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void SetProvedores(std::unique_ptr<TnGeradorLote> gerador, std::unique_ptr<TnTransmitidorLote> transm) override;
    TnGeradorLote *GeradorLote() const { return FGeradorLote.get(); }
    TnTransmitidorLote *TransmitidorLote() const { return FTransmitidorLote.get(); }

    void Executar() override;
    void GerarLote() override;
    void GerarRPS() override;
    void GravarLoteEmArquivo() override;
    QString PegarExtensaoArquivoLote() override;
    void GerarNFSe() override;
    int PegarNroRPSLoteLimite() override;
    // An integrator's RPS that was not sent leaves the lot number as it was.
    bool DeveIncrementarNumeroLote() override;

    QString FLote;                 // the lot the generator produced
    QString FCertificadoUtilizado; // the certificate the transmitter used in this run (later blocks reuse it)
    QString FExtensao;

  protected:
    bool EnviaLote() const override;
    // The lot number is reserved here, before the chain writes the file: a number another user took makes the
    // generator build the lot again with the number reserved.
    void AntesDeGravarLote() override;

  private:
    // The office's configuration; a file-only run without one uses an empty production configuration.
    std::unique_ptr<TCfgNfse> PegarCfgNfse();
    void ExecutarGeradorLote();
    void PreencherItensNota();

    std::unique_ptr<TnGeradorLote> FGeradorLote;
    std::unique_ptr<TnTransmitidorLote> FTransmitidorLote;
};
