// The ABRASF 1.0 lot of NFS-e system 51 (RS0399): written and declared as ISO-8859-1, the ISS rate a fraction with
// four decimals, an XML declaration in front of the signed lot, sent through the city's reception service. Its
// lots are consulted by the ABRASF consultation.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"
#include "framework/nfse/WsdlServico.h"

class TKalvoDPGerarArqRPSRS0399 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void GravarLoteEmArquivo() override;
    QString AdicionarCabecalho(const QString &xml) override;
};

// The send client's parameters of the city layouts: URLEnvio of the office's configuration (required), the lot
// folder, "Envio_Lote_<lot>", the send's certificate, the environment and the secrets to mask.
TnWsdlServicoParams ParametrosEnvioCidade(TKalvoDPGerarArqRPSAbrasfWS &gerador);
// The lot file of the ISO-8859-1 layouts: empty elements removed, declared and written as ISO-8859-1.
void GravarLoteIso88591(TKalvoDPGerarArqRPSAbrasf &gerador, const QByteArray &texto);
