// NFS-e system 12 (Itajaí SC, Publica provider): the ABRASF 1.00 lot in the provider's namespace, written as UTF-8
// under "<yyyyMMdd><CNPJ><lot in 10 digits>rps.xml", the nature of operation in the provider's codes, only the
// LoteRps signed; sent through the provider's RecepcionarLoteRps and consulted by TKalvoConsultarLoteRPSSC0126.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSSC0126 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsTomador() override;
    void GerarRPS() override;
    void GravarLoteEmArquivo() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;

    // The provider's code of a nature of operation (1 -> "101" ... 11 -> "701"; any other -> "0").
    static QString NaturezaItajai(int natureza);
};
