// The lot of NFS-e system 82, the provider's version-2 service: an ABRASF 2.02 lot in the provider's namespace, every
// declaration and then the lot signed (enveloped signature, C14N), sent through the version-2 reception service.
// All RPS of the range go into one lot; the rest of the road (answer, protocol row, consultation) is the send
// chain's.
//
// One declaration, in the order written:
//   Rps/InfDeclaracaoPrestacaoServico Id="rpsN": Rps (IdentificacaoRps, DataEmissao, Status, RpsSubstituido),
//   Competencia, Servico (Valores, IssRetido, ResponsavelRetencao, ItemListaServico, CodigoCnae ...), Prestador,
//   Tomador, ConstrucaoCivil, RegimeEspecialTributacao, OptanteSimplesNacional, IncentivoFiscal
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSBethaVersao2 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsPrestador() override;
    void CriarTagsTomador() override;
    void GerarRPS() override;
    QString PegarConteudoArqXMLLote() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;

    // "2" for a cancelled invoice, else "1".
    QString PegarStatusRps();
    // "1" when the invoice's ISS is withheld, else "2".
    QString PegarIndicadorIssRetido();
    void CriarTagsComplementares();
    // The CNAE of the first item that has one (empty when none has).
    QString PegarCnaeItensNota();
    QString PegarCnaeServico();
    // The items' CNAE, else the establishment's, as digits.
    QString PegarCnaeTributacaoMunicipio();
};
