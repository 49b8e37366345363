// The RPS lot of NFS-e system 2, Betha in its ABRASF 1.0 form: the Betha lot in the namespace of the office's NFS-e
// setting "XmlNs", with the payment condition of each invoice, written as "LOTE_RPS_BETHA_<lot>_<time>.xml".
#pragma once

#include "billing/nfse/cities_more/KalvoGerarLoteRpsBetha.h"

class TKalvoDPGerarArqRPSBetha : public TKalvoGerarLoteRpsBetha
{
    Q_OBJECT
  public:
    TKalvoDPGerarArqRPSBetha() { FOrdemBetha = true; }
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    // The IBGE code of the issuing establishment's municipality (first invoice row).
    int FCodigoMunicipioRaisEscrit = 0;

  protected:
    QString FormatarItemListaServico(const QString &codigo) override;
    QString NamespaceLote() override;
    QString IdLote() override;
    QString IdInfRps(const QString &posicao) override;
    QString PrefixoArquivo() override;
    QString TextoArquivo(QString texto) override;
    QString EmailTomador() override;
    QString TelefoneTomador() override;
    QString LimparInscricaoMunicipal(const QString &inscricao) override;
    QString MontarDiscriminacaoRps() override;
    QString AliquotaSemValor() override;
    void MontarCondicaoPagamento(nXmlRpsBetha::IXMLInfRpsType inf) override;
};
