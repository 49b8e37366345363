// The NFS-e issue requests of system 18 (Florianópolis SC): one InfRequisicao document of the city's schema 2.0 per
// RPS, each saved as a UTF-8 file with its own lot number ("Requisicao_<lot>_<time>.xml"); nothing is signed or
// sent.
#pragma once

#include "billing/nfse/core/KalvoGerarArqRPS.h"

class TKalvoDPGerarArqRPSSC0088 : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    QString MontarDescrVencimentoObs() override;
    // The base's items, grouped by CNAE (summed quantity, average unit value) when there are two or more.
    TnItemDiscriminacaoArray GerarItensDiscriminacao() override;
    // The city's request namespace (schema 2.0).
    static constexpr const char *kNamespace = "http://nfps-e.pmf.sc.gov.br/nfse/versao?tipo=xsd-2_0";

    QStringList FXMLRequisicoesArray;
    QStringList FNomesArquivosGerados;
    int FQtdeRequisicoesGeradas = 0;

  private:
    void ZerarRequisicoes();
    void GerarRequisicoesDoLote();
    void GerarRequisicao();
    QString PegarAEDF();
    int PegarCFPS();
    void GravarArquivosRequisicao();
    void MostrarArquivosGerados();
    void GravarUltimoNumeroLote();
};
