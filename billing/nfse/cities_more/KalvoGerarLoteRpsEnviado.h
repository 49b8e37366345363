// The Betha-form ABRASF 1.0 lot of the layouts that sign it and send it in one call: the certificate is chosen and
// the lot number reserved before the file is written (a run that cannot send writes nothing), the file is kept in
// ISO-8859-1, the signed LoteRps goes out through the layout's service and the answer is read: a
// ListaMensagemRetorno is a refusal ("code - message" each), anything else must bring a protocol to be an
// acceptance. Refusals, failed exchanges and unreadable answers release the reservation: no protocol row, the
// office's lot number unchanged.
#pragma once

#include "billing/nfse/cities_more/KalvoGerarLoteRpsBetha.h"

class TKalvoGerarLoteRpsEnviado : public TKalvoGerarLoteRpsBetha
{
    Q_OBJECT
  public:
    // The full path of the lot file written by the last run.
    QString FPathArquivoGerado;

    // Signs the lot file's LoteRps and sends it; reports and records the answer.
    void GerarNFSE(const QString &arquivo);
    // Reads the answer into `r` and keeps it in the lot folder as `fragmento`_<time>.xml.
    void CriarRetornoEnviarLoteRPS(const QString &resposta, const QString &fragmento, TRetornoWS &r);

  protected:
    // The name of the lot file (folder and time stamp included).
    virtual QString NomeArquivoLote() = 0;
    // Saves the signed lot and posts it; answers the service's answer document.
    virtual QString EnviarLoteAssinado(const QString &xml, const QString &certificado) = 0;
    // The fragment of the answer file's name.
    virtual QString FragmentoResposta() = 0;
    // After an acceptance was recorded.
    virtual void DepoisDeAceito(const QString &certificado);
    // After a refusal was reported.
    virtual void DepoisDeRecusado(const TRetornoWS &r);

    // The lot's markup as built (every element in the default namespace `nsInterno`) with the elements below
    // LoteRps under `prefixoInterno`, the root and LoteRps under `prefixoRaiz` (empty: none) and the root declaring
    // `declaracoes`.
    static QString PrefixarLote(QString texto, const QString &nsInterno, const QString &prefixoInterno,
                                const QString &prefixoRaiz, const QString &declaracoes);

    void AntesDeGravarLote() override;
    QString GravarArquivoLote(const QString &texto) override;
    void DepoisDeGravarLote(TnXMLDocument &lote) override;

    QString FCertificado;
    int FLoteReservado = 0;
};
