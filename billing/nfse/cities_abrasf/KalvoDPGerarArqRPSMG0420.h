// NFS-e system 42 (Juiz de Fora MG): the ABRASF 1.00 lot in the schema namespace whose path is /nfse.xsd, the lot
// "Id" "lote" with its version, each InfRps numbered by its place in the lot, the taker's municipal registration only
// for a taker of the municipality of the service, the lot file in ISO-8859-1; sent in the city's CDATA envelope and
// consulted by TKalvoDPConsultarLoteRPSMG0420 (situation first, the lot once processed).
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSMG0420 : public TKalvoDPGerarArqRPSAbrasfWS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void CriarTagRaiz() override;
    void CriarTagsLoteRps() override;
    void CriarTagsTomador() override;
    QString PegarTelefoneCliente() override;
    void GravarLoteEmArquivo() override;
    QString AdicionarCabecalho(const QString &xml) override;
};

class TKalvoDPConsultarLoteRPSMG0420 : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    QString MontarXMLConsultaSituacao() override;
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarSituacaoLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;

  private:
    QString Requisicao(const QString &raiz) const;
};
