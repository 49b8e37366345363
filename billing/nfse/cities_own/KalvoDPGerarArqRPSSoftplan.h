// NFS-e system 108 (Florianópolis-SC): every RPS travels alone. For each invoice of the range one
// xmlProcessamentoNfpse document is built, signed and posted to the city's REST service; the answer carries the
// NFS-e at once, stored on the invoice's RPS complement with a lot protocol row of its own lot number. No lot file,
// no consultation. The office's AEDF is checked before anything is built or sent; a refusal or a building problem
// ends the run after that RPS, the RPS issued before it stay issued.
#pragma once

#include "billing/nfse/core/KalvoGerarArqRPS.h"
#include "framework/nfse/CfgNfse.h"

#include <memory>

class TKalvoDPGerarArqRPSSoftplan : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    void ValidarCarregarParametros() override;
    QString MontarDescrVencimentoObs() override;

    // The document of the current invoice (no declaration, one line).
    QString PegarConteudoArqXMLLote();
    // The layout's tax situation code for the office's SITUACAOTRIBUTARIAIPM.
    static QString CstSoftplan(int situacao);
    // The service's answer: the NFS-e, or the service's message.
    TRetornoWS MontarRetorno(const QString &resposta);

  private:
    // Builds, signs, sends and stores one RPS; false when the run must stop.
    bool GerarNFSe();
    Decimal ValorIss();

    std::unique_ptr<TCfgNfse> FCfgNfse;
    QString FCertificado, FAEDF;
};
