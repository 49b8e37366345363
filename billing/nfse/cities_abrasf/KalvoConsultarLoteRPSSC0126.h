// The lot consultation of NFS-e system 12 (Itajaí SC, Publica provider): the situation and the lot requests signed
// on their Prestador, the lot asked once processed, each NFS-e read by the provider's element order, and every
// NFS-e stored under the series the lot was sent with.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"

// The provider's InfNfse: number, an element of its own, verification code, issue date, RPS identification.
class TConsultadorLoteRPSSC0126 : public TConsultadorLoteRPSPR0094
{
  protected:
    void LerNfse(const TnXmlNode &infNfse, TRetornoWS &r) override;
};

class TKalvoConsultarLoteRPSSC0126 : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    QString MontarXMLConsultaSituacao() override;
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    TnNfseArmazenadas ChamarAtualizarDadosServicoNotaComplem(const TNFSeGeradaArray &lista) override;
    TRetornoWS MontarRetornoWSConsultaLote(const QString &xmlRetorno) override;

  private:
    QString Requisicao(const QString &raiz);
};
