// The lot of NFS-e system 19 (Maringá PR): an ABRASF 2.01 EnviarLoteRpsSincronoEnvio whose LoteRps (Id "InfRps1")
// is the one signed element, sent with the city's EnviarLoteRpsSincrono. The answer is read like a receipt (lot
// number, protocol, date); the accepted lot is recorded and consulted by TKalvoDPConsultarLoteRPSPR0209, which
// stores the NFS-e and writes the generated NFS-e file.
//
// One declaration, in the order written:
//   Rps/InfDeclaracaoPrestacaoServico: Rps Id="rps" (IdentificacaoRps, DataEmissao = the day of the run, Status 1),
//   Competencia (the invoice's date), Servico, Prestador, Tomador, RegimeEspecialTributacao,
//   OptanteSimplesNacional, IncentivoFiscal
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSPR0209 : public TKalvoDPGerarArqRPSAbrasfWS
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
    QString PegarDataEmissao() override;
    QString PegarConteudoArqXMLLote() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    void MontarRetorno(const QString &resposta, TRetornoWS &r) override;

  private:
    // A problem of the current RPS: reported, and the lot is not written.
    void Problema(const QString &texto);
};
