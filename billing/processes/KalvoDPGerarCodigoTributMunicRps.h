// "Gerar Código Tributação Município/Código Municipal do Serviço-RPS": sets or clears the municipal taxation code
// in the RPS complement of a range of generated invoices of one office and series, in one transaction.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QString>

class TnActionList;

class TKalvoDPGerarCodigoTributMunicRps : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Refresh() override;
    void ValidarDado() override;
    void Executar() override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);

    int NotasSelecionadas() const { return FNotasSelecionadas; }

  private:
    void AplicarEscritorioPadrao();
    void AplicarOperacao();

    int FCodigoEscrit = 0;
    QDate FDataIni, FDataFim;
    int FNumeroNSIni = 0, FNumeroNSFim = 0;
    QString FSerieNS, FCodigoTribMunic;
    int FNotasSelecionadas = 0;
};
