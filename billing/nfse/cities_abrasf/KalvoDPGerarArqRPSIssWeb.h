// NFS-e system 44 (IssWeb): one ABRASF 2 GerarNfseEnvio per invoice, its declaration signed, sent with the office's
// user name and password inside the provider's gerarNfse; the answer carries the NFS-e, stored at once. Its
// consultation asks the NFS-e of the lot's first RPS (consultarNfsePorRps), without a situation step. The provider's
// service namespace is the setting nfse/nsIssWeb.
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsAbrasfGenerico.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSIssWeb : public TKalvoDPGerarArqRPSAbrasfWSGenerico
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString Namespace();
    QString PegarEnderTomador(int tam) override;
    QString PegarBairroTomador(int tam) override;
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    QString PegarInscrMunicEscrit() override;
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsPrestador() override;
    QString PegarTelefoneCliente() override;
    void GerarRPS() override;
    void SetarValorTagQtdeRps() override;
    void GravarLoteEmArquivo() override;
    QString PegarAliquotaStr() override;
    void GerarNFSe() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    int PegarNroRPSLoteLimite() override;
    void ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc) override;

    void CriarTagsFimRps();
};

class TKalvoDPConsultarLoteRpsIssWeb : public TKalvoDPConsultarLoteRpsAbrasfGenerico
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    QString MontarXMLConsultaLote() override;
    TRetornoWS MontarRetornoWSConsultaLote(const QString &xmlRetorno) override;
    // Each RPS is its own lot and its NFS-e comes with the send: no situation to ask.
    bool ConsultarSituacao() override { return true; }
};
