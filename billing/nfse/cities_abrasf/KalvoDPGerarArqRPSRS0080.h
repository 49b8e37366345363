// The ABRASF 1.0 lot file of NFS-e system 1 (RS0080) and of its variant, system 32: the office uploads the file to
// the city's portal, nothing is sent. The lot is the Betha one, written without a namespace as
// "LOTE_RPS_ABRASF_<lot>_<time>.xml".
#pragma once

#include "billing/nfse/cities_more/KalvoGerarLoteRpsBetha.h"

class TKalvoDPGerarArqRPSRS0080 : public TKalvoGerarLoteRpsBetha
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    // System 1: the code as it is.
    QString FormatarItemListaServico(const QString &codigo) override;
    // The namespace the lot is built in; the file's root declares an empty one.
    static constexpr const char *kNamespace = "http://www.betha.com.br/e-nota-contribuinte-ws";

  protected:
    QString NamespaceLote() override;
    QString IdLote() override;
    QString IdInfRps(const QString &posicao) override;
    QString PrefixoArquivo() override;
    QString TextoArquivo(QString texto) override;
    void DepoisDeGravarLote(TnXMLDocument &lote) override;
};

// System 32: the service code without its dots.
class TKalvoDPGerarArqRPSRS0080Espec : public TKalvoDPGerarArqRPSRS0080
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    QString FormatarItemListaServico(const QString &codigo) override;
};
