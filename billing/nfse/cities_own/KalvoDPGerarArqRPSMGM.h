// The NFS-e of system 97 (MGM): no lot file; each invoice of the range is one send request of its own, with its own
// lot number, posted to the provider's EnvNfe; an accepted one is recorded, its number stored and the lot consulted
// at once. The first refusal stops the run.
#pragma once

#include "billing/nfse/cities_own/KalvoXMLRPSMGM.h"
#include "billing/nfse/core/KalvoGerarArqRPS.h"
#include "framework/contracts/SimplesNacionalNfse.h"

class TCfgNfse;

class TKalvoDPGerarArqRPSMGM : public TKalvoGerarArqRPS, public IGerarLoteRpsComDadosSimplesNacional
{
    Q_OBJECT
  public:
    TKalvoDPGerarArqRPSMGM();
    ~TKalvoDPGerarArqRPSMGM() override;
    void DataModuleCreate() override;
    void Executar() override;
    void SetDadosSimplesNacional(const TnEscritorioSimplesNacionalDados &dados) override;
    void GravarLoteRPSProtocolo(const QString &protocolo, int numeroLote) override;

  private:
    bool LocalizarItensEComplemento();
    bool ValidarDadosTomador();
    void MontarNfseEnvio();
    QString EnviarNfse();
    QString PegarCodigoServicoItem() const;

    std::unique_ptr<TCfgNfse> FCfgNfse;
    std::unique_ptr<nXmlRpsMGM::TnRequisicaoMGM> FNFSe;
    TnEscritorioSimplesNacionalDados FDadosSimplesNacional;
    bool FTemDadosSimplesNacional = false;
};
