// NFS-e system 106 (Aracaju SE): the ABRASF 1.0 lot in the city's short ABRASF namespace, the lot "Id" "lote" and
// its number, identifiers in "Id", the service item as digits; every InfRps and the LoteRps signed and the lot sent
// as UTF-8 in the city's CDATA envelope. Its consultation (TKalvoConsultarLoteRPSAracajuSE) stops at a lot not yet
// processed.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqAracajuSE : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void CriarTagRaiz() override;
    QString PegarCodigoMunicipalValidar() override;
    void GravarLoteEmArquivo() override;
};

class TKalvoConsultarLoteRPSAracajuSE : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString MontarXMLConsultaSituacao() override;
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    // A lot received but not processed yet (situation 1 or 2) ends the consultation.
    TRetornoWS MontarRetornoWSSituacao(const QString &xmlRetorno) override;
    TRetornoWS MontarRetornoWSConsultaLote(const QString &xmlRetorno) override;

  private:
    QString Requisicao(const QString &raiz) const;
};
