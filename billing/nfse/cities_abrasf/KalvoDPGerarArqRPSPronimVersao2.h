// NFS-e systems 95 and 96, the Pronim provider's second version: an ABRASF 2.02 lot (2.03 for system 96) without a
// namespace, every declaration and then the lot signed, sent through the provider's envelope with the data version
// in its header; the consultation asks the lot alone (no situation step). System 96 also writes the rate, the
// taker's checked telephone and e-mail, and the emission date as the competence.
#pragma once

#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsAbrasfGenerico.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSPronimVersao2 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString PegarEnderTomador(int tam) override;
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsPrestador() override;
    void CriarTagsTomadorComplemEnder() override;
    void CriarTagsTomadorEmail() override;
    QString PegarTelefoneCliente() override;
    void GerarRPS() override;
    QString PegarDataEmissao() override;
    QString PegarConteudoArqXMLLote() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;

    // 96: the emission date; 95: the invoice's base date.
    QString PegarCompetenciaConformeVersao();
    bool EhVersao203() const;

    QString FTargetNameSpace; // always empty: no element of the lot has a namespace
};

// The lot's answer of the second version: messages of ListaMensagemRetornoLote (RPS, code, text), NFS-e read by
// element names, the RPS from the declaration the NFS-e carries.
class TKalvoConsultarLoteRPSPronimVersao2 : public TKalvoDPConsultarLoteRpsAbrasfGenerico
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    QString MontarXMLConsultaLote() override;
    TRetornoWS MontarRetornoWSConsultaLote(const QString &xmlRetorno) override;
    bool ConsultarSituacao() override { return true; }
};
