// The RPS lot of NFS-e systems 6 and 58 (Ginfes version 3, also GISS Online): the ABRASF 1.0 lot with the message
// root and LoteRps under the prefix "p" (setting NsEnviarLoteRpsEnvio) and everything below them under "p1"
// (NsTipos), written in ISO-8859-1 as "GINFES_ENVIAR_LOTE_RPS_ENVIO_<lot>_<time>.xml"; the LoteRps signed, sent with
// the version-3 header (NsCabecalho) through the office's Ginfes wrapper, the accepted lot recorded and consulted.
#pragma once

#include "billing/nfse/cities_more/KalvoGerarLoteRpsEnviado.h"

class TKalvoDPGerarArqRPSGinfesGissOnline : public TKalvoGerarLoteRpsEnviado
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString MontarCabecalho();

  protected:
    QString FormatarItemListaServico(const QString &codigo) override;
    QString NamespaceLote() override;
    QString IdLote() override;
    QString IdInfRps(const QString &posicao) override;
    QString PrefixoArquivo() override;
    QString TextoArquivo(QString texto) override;
    QString TelefoneTomador() override;
    QString NumeroEnderecoTomador() override;
    QString AliquotaSemValor() override;
    QString NomeArquivoLote() override;
    QString EnviarLoteAssinado(const QString &xml, const QString &certificado) override;
    QString FragmentoResposta() override;
    void DepoisDeAceito(const QString &certificado) override;

  private:
    QString FNsEnvio, FNsTipos;
};
