// The lot consultation of providers whose services the office's NFS-e configuration describes entirely: the lot's
// situation, and for a processed lot (situation 3 or 4) the lot itself, each through the configured SOAP client with
// the address, SOAP action and answer element of its own configuration keys; the request's wrapper (a text holding
// "{{template}}") is the provider's, set by the subclass before the run.
//
//   URLConsultaSituacaoLote, SoapActionConsultaSituacaoLote, ElementoRetornoConsultaSituacaoLote
//   URLConsultaLote, SoapActionConsultaLote, ElementoRetornoConsultaLote
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"

class TKalvoDPConsultarLoteRpsAbrasfGenerico : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    TRetornoWS MontarRetornoWSSituacao(const QString &xmlRetorno) override;
    // The situation exchange; true when the lot was processed (situation 3 or 4), else its situation is shown.
    virtual bool ConsultarSituacao();
    // The lot exchange; the NFS-e of an answer are stored.
    virtual void ConsultarLote();

    QString FTemplateConsultaSituacaoLote, FTemplateConsultaLote;

  protected:
    // The configured client of one exchange: the keys of its address, SOAP action and answer element.
    std::unique_ptr<TWsdlServico> CriarServico(const char *chaveUrl, const char *chaveSoapAction,
                                               const char *chaveElemento, const QString &nomeLog,
                                               const QString &modelo);
    void MostrarArquivoResposta(const QString &arquivo);
};
