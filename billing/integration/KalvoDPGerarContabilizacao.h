// The process "Gerar Contabilização": the billing entries of an office and a period into one of the three
// destinations. Invoice generation and the financial module reach it through IKalvoGerarContabilizacao.
#pragma once

#include "framework/contracts/GerarContabilizacao.h"
#include "framework/data/ClientDataSet.h"
#include "framework/finance/Contabilizacao.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TKalvoDPGerarContabilizacao : public TnDMPowerParam, public IKalvoGerarContabilizacao
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // The contract.
    void GerarContabilizacaoNota(const TnContabilizacaoNota &nota) override;
    TnClientDataSet *ErrosRateio() override { return &nCdsErroRateio; }
    QList<TnMensagemContabilizacao> GerarContabilizacao(const TnParametrosContabilizacao &params) override;
    bool UltimaGeracaoAbortada() const override { return FAbortada; }
    int UltimaGeracaoGravados() const override { return FGravados; }

    const TnFraListaMensagem &Mensagens() const { return FMensagem; }

  private:
    void AtualizarDestino();
    // The destination of pDestino; nullptr when there is none (the run then writes nothing).
    std::unique_ptr<TnDestinoContab> CriarDestino(TnParametrosContab &params);

    TnClientDataSet nCdsErroRateio;
    TnFraListaMensagem FMensagem;
    int FTipoContabiliza = 3;
    // The destination a caller of the contract asked for (the panel offers only 1 and 2).
    int FDestinoChamador = -1;
    bool FAbortada = false;
    int FGravados = 0;
    int FCodigoEscrit = 0;
    int FCodigoEmpresa = 0;
    int FCodigoEstab = 0;
};
