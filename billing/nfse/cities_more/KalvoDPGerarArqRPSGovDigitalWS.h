// NFS-e system 17 (GovDigital, web service): Coplan's ABRASF 2.01 synchronous lot with ValorIss and the service
// code as registered, posted through the office's configured service (URLEnvio, SoapActionEnvio,
// ElementoRespostaEnvio) in the provider's envelope; every Nfse of the answer is stored on its RPS complement. Its
// consultation asks for the NFS-e of each RPS of a lot and keeps every answer in a folder of its own.
#pragma once

#include "billing/nfse/cities_more/KalvoDPGerarArqRPSCoplan.h"
#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"

class TKalvoDPGerarArqRPSGovDigitalWS : public TKalvoDPGerarArqRPSCoplan
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void GerarNFSe() override;
    void ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc) override;
    static QStringList MontarArrayDescrNFSeGeradas(const TNFSeGeradaArray &lista);
};

class TKalvoDPConsultarLoteRPSGovDigitalWS : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    bool ConsultaCadaRpsDoLote() const override { return true; }

    TNFSeGeradaArray FNFSeGeradaArray;
    QString FPastaConsultas;
    QStringList FListaMensagemRetorno;

  private:
    void ConsultarRpsDoLote();
    void ConsultarRps(TWsdlServico &servico, int numero);
    QString MontarXMLConsultaRps(int numero);
};

namespace nGovDigital
{
// The issue date of an answer ("yyyy-mm-ddThh:nn:ss" or a date) as "dd/MM/yyyy HH:mm:ss".
QString DataEmissao(const QString &texto);
} // namespace nGovDigital
