// NFS-e system 41 (João Pessoa PB): an ABRASF 2 EnviarLoteRpsEnvio whose RPS are InfDeclaracaoPrestacaoServico,
// every element written with the prefix "nfse"; the lot signed, declared UTF-8, sent with its version in place of
// its identifier in João Pessoa's CDATA envelope. Consulted by TKalvoDPConsultarLoteRPSPB0096 (the lot directly).
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSPB0096 : public TKalvoDPGerarArqRPSAbrasfWS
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
    QString PegarCodigoMunicipalValidar() override;
    QString PegarAliquotaStr() override;
    void GravarLoteEmArquivo() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    QString AdicionarCabecalho(const QString &xml) override;

  private:
    TnXmlNode FNodeDeclaracao; // InfDeclaracaoPrestacaoServico of the current RPS
};

// The ABRASF 2 namespace of the lot (setting "nfse/nsJoaoPessoaLote").
QString NsLoteJoaoPessoa();
