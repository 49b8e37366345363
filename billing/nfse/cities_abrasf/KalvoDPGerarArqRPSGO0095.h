// NFS-e system 56 (Goiânia GO): each RPS of the range a GerarNfseEnvio of its own in the city's schema namespace,
// its declaration's inner Rps signed (the signature beside the declaration), sent with the city's GerarNfse; the
// answer carries the NFS-e, stored at once, and only an RPS the city turned into an NFS-e uses up a lot number.
// Municipalities go by the city's own codes (the "Código Secundário" of the municipality register).
// TKalvoDPConsultarLoteRPSGO0095 asks again for each RPS of a recorded lot (ConsultarNfseRps).
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsDireto.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSGO0095 : public TKalvoDPGerarArqRPSAbrasfWSGenerico
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void ValidarCarregarParametros() override;
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void CriarTagRaiz() override;
    void CriarTagsInicio() override {}
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsPrestador() override;
    void CriarTagsTomador() override;
    void GerarRPS() override;
    void SetarValorTagQtdeRps() override {}
    QString PegarAliquotaStr() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    // GerarNfseResposta: its messages other than L000 (refused), else the NFS-e of its InfNfse.
    void MontarRetorno(const QString &resposta, TRetornoWS &r) override;
    // The city gives no protocol: the lot is recorded with a single blank.
    void GravarLoteRPSProtocolo(const QString &protocolo, int numeroLote) override;
    int PegarNroRPSLoteLimite() override { return 1; }
    bool DeveIncrementarNumeroLote() override { return FGerouNFSe; }
    // The city's code of the municipality of IBGE code `rais` (0, reported as a problem of the RPS, when the
    // register has none).
    int PegarCodigoSecundMunicipio(int rais, const QString &contexto);
};

class TKalvoDPConsultarLoteRPSGO0095 : public TKalvoDPConsultarLoteRpsDireto
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    bool ConsultaCadaRpsDoLote() const override { return true; }
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    // The answer about the RPS FNumeroRpsAtual.
    void LerRetornoConsultaLote(const QString &xml, TRetornoWS &r) override;

    QString FNumeroRpsAtual;
};
