// NFS-e system 46 (Bauhaus): one fixed-width line of 3443 characters per RPS, no header or trailer, in
// "Lote_RPS_<lot>.txt". The service list inside the line is a sub-format of its own: "~UN~1~<description>~<unit
// value>~<total>" per service, then "~@@" and the withheld taxes. Municipalities are written by their secondary
// code, which the municipality register must hold.
#pragma once

#include "billing/nfse/cities_own/KalvoDPGerarArqRPSTxt.h"

class TKalvoDPGerarArqRPSBauhaus : public TKalvoDPGerarArqRPSTxt
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void GerarCabecalho() override {}
    void GerarRodape() override {}
    void GerarRPS() override;
    QString MontarDiscriminacao();
    QDate PegarDataPrestacaoServico();
    qint64 PegarNumeroCMC();
    qint64 PegarCodigoSecundarioMunicipio(int codigoRais, const QString &papel);

    int FQtde = 0;
    Decimal FValorTotal;
};
