// The lot of NFS-e system 49 (Erechim RS): an ABRASF 2.01 EnviarLoteRpsSincronoEnvio whose LoteRps is signed and
// sent with its version 2.01; the city answers at once with the NFS-e, which are stored on the RPS complements.
// There is no protocol and no consultation: an answer with NFS-e uses the lot number and advances "Número
// Sequencial RPS Enviada" (pIdUnicoNfse, the Id of the first RPS of the lot); anything else leaves both.
//
// One declaration, in the order written:
//   Rps/InfDeclaracaoPrestacaoServico Id=<sequential>: Rps (IdentificacaoRps, DataEmissao, Status), Competencia,
//   Servico, Prestador, Tomador (InscricaoMunicipal "000000"), ConstrucaoCivil, RegimeEspecialTributacao,
//   OptanteSimplesNacional, IncentivoFiscal
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSRS0148 : public TKalvoDPGerarArqRPSAbrasfWS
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
    QString PegarAliquotaStr() override;
    void GerarLote() override;
    void GerarNFSe() override;
    QString PegarConteudoArqXMLLote() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    QString AdicionarCabecalho(const QString &xml) override;

    // Reads the city's answer: refused with its messages, or its NFS-e stored. True when NFS-e were issued.
    bool LerRetornoEnvioSincrono(const QString &resposta, const QString &arquivoResposta);

    int FIdRpsUnico = 1; // Id of the next RPS

  private:
    void CriarTagsFimRps();
};
