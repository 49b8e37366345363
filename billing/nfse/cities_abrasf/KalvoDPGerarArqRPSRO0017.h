// The lot of NFS-e system 37 (Porto Velho RO): an ABRASF 2.00 EnviarLoteRpsEnvio (LoteRps Id "lote1", version
// 2.00), every InfDeclaracaoPrestacaoServico (Id "rps<n>") and then the lot signed, sent behind an ISO-8859-1
// declaration with the city's RecepcionarLoteRps. The accepted lot is consulted by TKalvoDPConsultarLoteRPSRO0017.
//
// One declaration, in the order written:
//   Rps/InfDeclaracaoPrestacaoServico: Rps (IdentificacaoRps, DataEmissao = the day of the run, Status),
//   Competencia (the invoice's date), Servico, Prestador, Tomador, RegimeEspecialTributacao,
//   OptanteSimplesNacional, IncentivoFiscal
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSRO0017 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    QString PegarEmailTomador() override;
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsPrestador() override;
    void CriarTagsTomador() override;
    QString PegarTelefoneCliente() override;
    QString PegarAliquotaStr() override;
    QString PegarConteudoArqXMLLote() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    QString AdicionarCabecalho(const QString &xml) override;

    // The office's municipal registration as the city reads it: its digits as a 32-bit number ("0" when it has
    // none or does not fit), so leading zeros go.
    static QString InscricaoComoNumero(const QString &inscricao);
    QString PegarRegimeEspecialTributacao();
};
