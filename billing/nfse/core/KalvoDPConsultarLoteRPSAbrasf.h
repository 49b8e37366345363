// The ABRASF lot consultation: the situation of the lot, then the lot, whose NFS-e are stored on the invoices' RPS
// complements. Cities replace its requests, its services and its answer readers.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "framework/nfse/WsdlServico.h"

#include <memory>

class TKalvoDPConsultarLoteRPSAbrasf : public TKalvoDPConsultarLoteRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;

    QString FUrlConsulta;
    bool FConsultarLoteSomenteQuandoProcessado = false;

    virtual QString MontarXMLConsultaSituacao();
    virtual QString MontarXMLConsultaLote();
    virtual std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote();
    virtual std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote();
    virtual TnNfseArmazenadas ChamarAtualizarDadosServicoNotaComplem(const TNFSeGeradaArray &lista);
    virtual TRetornoWS MontarRetornoWSSituacao(const QString &xmlRetorno);
    virtual TRetornoWS MontarRetornoWSConsultaLote(const QString &xmlRetorno);

  protected:
    QString MontarXMLConsulta(const QString &raiz) const;
    // A consultation service's parameters: URLConsulta, the destination folder, the log name, the certificate.
    // The service's parameters. With `certificadoObrigatorio` false (services that bind no client certificate of
    // their own) nobody is asked: the certificate of the send, else the office's own, else none.
    TnWsdlServicoParams ParametrosConsulta(const QString &nomeLog, bool certificadoObrigatorio = true);
};

// The same consultation under the class name the version-2 system registers.
class TKalvoDPConsultarLoteRPSBetha2 : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
};
