// The lot consultation of NFS-e system 19 (Maringá PR): the ABRASF 2.01 ConsultarLoteRpsEnvio (the office's CNPJ and
// the lot's protocol) through the city's ConsultarLoteRps; the answer read as João Pessoa's, its NFS-e stored and
// kept in "NFSe_geradas_Lote_<lot>.xml" (ArrayOfTcCompNfse).
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRPSPB0096.h"

class TKalvoDPConsultarLoteRPSPR0209 : public TKalvoDPConsultarLoteRPSPB0096
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;

  protected:
    void GravarNfseGeradas(const TnXMLDocument &resposta, const TnXmlNode &listaNfse, const QString &arquivo) override;
};
