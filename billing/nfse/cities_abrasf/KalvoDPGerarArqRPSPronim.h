// NFS-e systems 29 and 34, the Pronim provider's first version: the ABRASF 1.0 lot of the send chain without a
// namespace (the root declares the XML Schema prefixes), the taker's first e-mail address, and for the
// municipality of IBGE code 4321709 the withheld ISS last in the values; sent as xmlEnvio of the provider's
// RecepcionarLoteRps. Its consultation asks the situation first and the lot only once it is processed.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSPronim : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    QString PegarEmailTomador() override;
    void CriarTagRaiz() override;
    void CriarTagsServico() override;
};

class TKalvoConsultarLoteRPSPronim : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    QString MontarXMLConsultaSituacao() override;
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
};
