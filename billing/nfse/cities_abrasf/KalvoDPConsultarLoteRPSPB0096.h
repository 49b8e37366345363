// The lot consultation of NFS-e system 41 (João Pessoa PB): the lot asked directly (no situation request), its
// answer read from ListaMensagemRetornoLote or ListaMensagemRetorno, or its ListaNfse stored.
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsDireto.h"
#include "framework/xml/XmlDocument.h"

class TKalvoDPConsultarLoteRPSPB0096 : public TKalvoDPConsultarLoteRpsDireto
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    void LerRetornoConsultaLote(const QString &xml, TRetornoWS &r) override;

  protected:
    // Writes the file of the NFS-e the consultation confirmed (the answer as the city returned it).
    virtual void GravarNfseGeradas(const TnXMLDocument &resposta, const TnXmlNode &listaNfse, const QString &arquivo);
};

// The NFS-e of a lot consultation's ListaNfse as ArrayOfTcCompNfse, one tcCompNfse/Nfse per InfNfse, saved as
// ISO-8859-1 in `arquivo`.
void GravarArrayOfTcCompNfse(const TnXmlNode &listaNfse, const QString &arquivo);
