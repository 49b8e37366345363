// The ABRASF send chain on the lot writer: the lot file is signed (every InfRps, then the LoteRps) with the
// office's certificate, sent through the city's web-service client, the answer read, an accepted lot recorded in
// LOTERPSPROTOCOLO and its consultation started with the same certificate.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"

class TKalvoDPGerarArqRPSAbrasfWS : public TKalvoDPGerarArqRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;

    QString FCertificado; // the certificate of the current send

    virtual void GerarNFSe();
    // The lot file as the XML text of its root (no declaration).
    virtual QString PegarConteudoArqXMLLote();
    virtual QString ChamarAssinar(const QString &xml, const QString &certificado);
    // The signed lot as it goes to the client (city generators add a header or a declaration here).
    virtual QString AdicionarCabecalho(const QString &xml);
    virtual void MontarRetorno(const QString &resposta, TRetornoWS &r);
    virtual QString PegarCertificadoAbrasf();
    // The text handed to the client `cliente` for the lot: the lot signed and with its header.
    virtual QString MontarMensagemEnvio(TWsdlServico &cliente);

    // Signs every Inf<FPref> and then the Lote<FPref> of the lot (`somenteLote`: the lot only). The signatures
    // follow their elements (Rps holds InfRps and its Signature; the root holds LoteRps and its Signature).
    QString AssinarLoteRpsAbrasf(const QString &xml, const QString &certificado, bool somenteLote);

  protected:
    bool EnviaLote() const override { return true; }
    // The certificate is chosen before the lot file is written and its number used.
    void AntesDeGravarLote() override;
    // Steps 1 to 7 of a send: the signed lot posted, the answer read (with the lot number of this run).
    TRetornoWS EnviarLote(std::unique_ptr<TWsdlServico> &cliente);
};

// Lots cut into blocks of at most PegarNroRPSLoteLimite invoice numbers, one lot number per block.
class TKalvoDPGerarArqRPSAbrasfWSLimiteRps : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    void Executar() override;
    void InicializarVariaveis() override;
    QString PegarCertificadoAbrasf() override;

    QString FCertificadoLimiteRps;
    // 3 for an office in the municipality of IBGE code 4314902, otherwise 50; 0 means no limit.
    virtual int PegarNroRPSLoteLimite();
    virtual bool DeveIncrementarNumeroLote() { return true; }
    int PegarCodigoRAISEscrit();
};

// The client from the office's configuration (URLEnvio, SoapActionEnvio, ElementoRespostaEnvio), the answer read
// by element names, and a synchronous variant whose answer carries the NFS-e.
class TKalvoDPGerarArqRPSAbrasfWSGenerico : public TKalvoDPGerarArqRPSAbrasfWSLimiteRps
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void GerarNFSe() override;
    void MontarRetorno(const QString &resposta, TRetornoWS &r) override;
    // With the configured client carrying the lot as markup: the whole message, the lot signed inside it.
    QString MontarMensagemEnvio(TWsdlServico &cliente) override;
    virtual void ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc);
    void GerarNFSeSincrono();
    bool TratarRetornoEnvioSincrono(const TRetornoWS &r);

    QString FTemplateEnvio;
    bool FEhSincrono = false;
    bool FGerouNFSe = false;
};
