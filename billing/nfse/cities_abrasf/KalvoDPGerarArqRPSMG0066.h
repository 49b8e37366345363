// NFS-e system 62 (Belo Horizonte MG): the invoices of the range cut into blocks (50 RPS, 3 in the municipality
// 4314902), each block a GerarNfseEnvio of its own in the ABRASF schema namespace whose path is /nfse.xsd, every
// RPS and the lot signed, sent with the city's GerarNfse operation; an accepted block is consulted by
// TKalvoDPConsultarLoteRPSMG0066 (the lot at once, no situation request), which system 66 uses too.
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsDireto.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSMG0066 : public TKalvoDPGerarArqRPSAbrasfWSLimiteRps
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    QString PegarEmailTomador() override;
    void CriarTagRaiz() override;
    void CriarTagsTomador() override;
    QString PegarTelefoneCliente() override { return QString(); }
    // GerarNfseResposta: the messages of its message list (refused), else the lot's number, protocol and receipt.
    void MontarRetorno(const QString &resposta, TRetornoWS &r) override;
    // One message of the city: "Nota <serie><numero> erro <codigo>: <mensagem>" for each Mensagem it holds.
    static QStringList MontarMensagemRetorno(const TnXmlNode &mensagem);
};

class TKalvoDPConsultarLoteRPSMG0066 : public TKalvoDPConsultarLoteRpsDireto
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    void LerRetornoConsultaLote(const QString &xml, TRetornoWS &r) override;
};
