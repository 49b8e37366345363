// NFS-e system 31 (Olinda PE): the plain ABRASF 1.0 lot file; for sending, its LoteRps goes into the city's
// operation RecepcionarLoteRps/Arg inside a SOAP envelope and only the lot is signed. The consultation
// (TKalvoConsultarLoteRPSPE0111) asks the situation and the lot in the same wrappers, each at its own address, and
// stores the NFS-e under the series the lot was sent with.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSPE0111 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    QString PegarConteudoArqXMLLote() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    void MontarRetorno(const QString &resposta, TRetornoWS &r) override;
};

class TKalvoConsultarLoteRPSPE0111 : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    QString MontarXMLConsultaSituacao() override;
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    // The RPS numbers as numbers and the series of the lot as it was sent (the answer's series is not kept).
    TRetornoWS MontarRetornoWSConsultaLote(const QString &xmlRetorno) override;

  private:
    QString Requisicao(const QString &operacao) const;
    TnWsdlServicoParams Parametros(const char *chave, const QString &nomeLog);
};
