// NFS-e systems 38 and 80 (SimplISS): the ABRASF 1.0 lot of the provider's schema with the service's items, sent
// unsigned with the office's login and password in the provider's RecepcionarLoteRps; the lot number advances only
// for an accepted lot. Its consultation asks the lot alone (ConsultarLoteRps).
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsAbrasfGenerico.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSSimplISS : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void CriarTagRaiz() override;
    void CriarTagsServico() override;
    void CriarTagsTomador() override;
    QString PegarAliquotaStr() override;
    void GerarLote() override;
    void GerarNFSe() override;
    // Nothing is signed: no certificate is asked.
    QString PegarCertificadoAbrasf() override { return QString(); }
    QString ChamarAssinar(const QString &xml, const QString &) override { return xml; }
    void MontarRetorno(const QString &resposta, TRetornoWS &r) override;

    QString FLogin, FSenha;
};

class TKalvoDPConsultarLoteRPSRSSimplISS : public TKalvoDPConsultarLoteRpsAbrasfGenerico
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    QString MontarXMLConsultaLote() override;
    TRetornoWS MontarRetornoWSConsultaLote(const QString &xmlRetorno) override;
    bool ConsultarSituacao() override { return true; }
};
