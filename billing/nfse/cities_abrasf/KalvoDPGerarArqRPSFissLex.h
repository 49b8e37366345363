// NFS-e system 67 (the FISS-LEX provider, as Sinop MT uses it): the ABRASF 1.0 lot in the schema namespace whose
// path is /nfse.xsd with the lot version 1.00, the lot "Id" made of its number and the moment it was written, each
// InfRps numbered by its place in sixteen digits; every RPS and the lot signed, sent through the provider's
// reception port and consulted by TKalvoDPConsultarLoteRPSFissLex (the lot at once).
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsDireto.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSFissLex : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    QString PegarEmailTomador() override;
    void CriarTagRaiz() override;
    void CriarTagsLoteRps() override;
    void CriarTagsTomador() override;
    // The service code without its dots (17.01 is 1701).
    QString PegarCodigoMunicipalValidar() override;
};

class TKalvoDPConsultarLoteRPSFissLex : public TKalvoDPConsultarLoteRpsDireto
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    void LerRetornoConsultaLote(const QString &xml, TRetornoWS &r) override;
};
