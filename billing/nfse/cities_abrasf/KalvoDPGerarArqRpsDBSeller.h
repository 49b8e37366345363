// NFS-e system 59 (DBSeller): the ABRASF 1.0 lot of the configured send chain in blocks, the lot alone signed and
// declared as UTF-8, travelling as the text of a CDATA section inside the provider's RecepcionarLoteRps; and its
// lot consultation, the configured one with the provider's wrappers. The provider's service namespace is the
// setting nfse/nsDBSeller.
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsAbrasfGenerico.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRpsDBSeller : public TKalvoDPGerarArqRPSAbrasfWSGenerico
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString Namespace();
    void GerarNFSe() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    QString AdicionarCabecalho(const QString &xml) override;
    // The provider's own error answer (ErroWebServiceResposta with a CodigoErro) is a refusal with its message.
    void ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc) override;
};

class TKalvoDPConsultarLoteRpsDBSeller : public TKalvoDPConsultarLoteRpsAbrasfGenerico
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    QString MontarXMLConsultaSituacao() override;
    QString MontarXMLConsultaLote() override;
};
