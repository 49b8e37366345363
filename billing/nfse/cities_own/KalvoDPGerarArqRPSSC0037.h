// NFS-e system 10 (Nota Blu, Blumenau SC): the RPS text file of the city. Every RPS becomes a row of the read
// model's record set cdsRPS (each field a text of the layout's width), and the file is written from those rows:
// header "1", one line per RPS whose last field (the service description, up to 1000 characters) ends the line,
// trailer "9" with the totals, in "LOTE_RPS_NOTABLU_BLUMENAU-SC<lot in 5 digits>.txt" (Windows-1252).
#pragma once

#include "billing/nfse/cities_own/KalvoLinhaTextoRps.h"
#include "billing/nfse/core/KalvoGerarArqRPS.h"

class TKalvoDPGerarArqRPSSC0037 : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    TKalvoDPGerarArqRPSSC0037();
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;

    static QString PegarSituacaoRPSLetra(const QString &situacao);
    // A value's digits (two decimals) or a text's digits, "0" on the left to the width; a value wider than its
    // field is a problem of the RPS.
    QString FormatarNumeroZeros(const Decimal &valor, int largura);
    QString FormatarNumeroZeros(const QString &texto, int largura);
    // "105" is "1.05": the city's codes carry their point.
    static QString PontuarCodigoMunicipal(const QString &codigo);
    QString GravarArquivoNotaBlu();

  private:
    void GerarRegistroRps();
    QString FCabecalho;
    int FQtde = 0;
    Decimal FTotais[7];
    TnLinhaTextoRps FLinha;
};
