// NFS-e system 74 (São José dos Pinhais PR): the ABRASF 1.0 lot in the city's version-3 namespaces (the lot header
// in its types namespace), identifiers in "Id", the nine-digit service code checked, only the LoteRps signed, sent
// through the city's "nfse" interface (RecepcionarLoteRpsV3). Its consultation signs both requests. The
// cancellation is the core's canceller of the system.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

namespace nPR0350
{
QString NsEnvioLote();
QString NsTipos();
QString NsConsultaSituacao();
QString NsConsultaLote();
} // namespace nPR0350

class TKalvoDPGerarArqRPSPR0350 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void CriarTagsServico() override;
    void GravarLoteEmArquivo() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    void MontarRetorno(const QString &resposta, TRetornoWS &r) override;
};

class TKalvoDPConsultarLoteRPSPR0350 : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString MontarXMLConsultaSituacao() override;
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;

  private:
    QString Requisicao(const QString &raiz, const QString &ns);
};
