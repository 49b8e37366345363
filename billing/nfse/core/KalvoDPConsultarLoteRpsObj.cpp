// The object-model consultation bridge.
#include "billing/nfse/core/KalvoDPConsultarLoteRpsObj.h"

#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/modules/Progress.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDir>

// Runs a lot consultation through a provider object and reports what it answers. Consultar does
// the base class's part, copies the lot's fields into a request, hands it to the provider set
// through SetConsultador and, for the NFS-e that come back, updates the RPS complements.
// GravarArquivoRetornoConsulta then writes the answer to the destination folder, which is also the
// provider's log folder. The action added here names the class registered at the end of the file.
void TKalvoDPConsultarLoteRpsObj::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRpsObj"));
}

// For lot 12 whose first NFS-e has RPS 345 of series A, systems 40 and 156 write
// consulta_lote_12_rps_345_serie_A_response.txt; the other cases write NFSe_geradas_Lote_12.xml.
QString TKalvoDPConsultarLoteRpsObj::GravarArquivoRetornoConsulta(const TnConsultadorNfseResponse &resposta)
{
    QString nome;
    // Systems 40 and 156 name the file after the first NFS-e; with none it is named like the others.
    if ((FSistemaNF == 40 || FSistemaNF == 156) && !resposta.NfseGeradas.isEmpty()) {
        const TnNfseResumo &n = resposta.NfseGeradas.first();
        nome = L("consulta_lote_%1_rps_%2_serie_%3_response.txt").arg(FParNumeroLoteRPS).arg(n.NumeroNS).arg(n.SerieNS);
    } else {
        nome = L("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS);
    }
    // Creates the folder with its parents when missing; an existing one is no error.
    QDir().mkpath(FParPastaDestino);
    const QString arquivo = QDir(FParPastaDestino).filePath(nome);
    TnUtilNFSE::SalvarArquivoComoUTF8(resposta.XML, arquivo);
    return arquivo;
}

// SetConsultador must have been called before; without a provider the method stops with
// EConsultarLote before any request is built.
void TKalvoDPConsultarLoteRpsObj::Consultar()
{
    TKalvoDPConsultarLoteRPS::Consultar();
    if (!FConsultador)
        throw EConsultarLote(
            L("A consulta de lote RPS do provedor do sistema de NFS-e %1 não foi informada.").arg(FSistemaNF));
    PegarDadosConsulta();
    const std::unique_ptr<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    TnConsultadorNfseRequest req;
    req.CodigoEscrit = FParCodigoEscrit;
    req.NumeroLoteRPS = FParNumeroLoteRPS;
    // The request only borrows the configuration, which cfg owns until this method ends; the same
    // goes for the progress panel below. A provider must not keep either pointer after Exec.
    req.CfgNfse = cfg.get();
    req.NumeroNSInicio = FNumeroNSInicio;
    req.NumeroNSFim = FNumeroNSFim;
    req.SerieRPSOriginal = FSerieRPSOriginal;
    req.Protocolo = FProtocolo;
    req.CnpjEscrit = FCnpjEscrit;
    req.InscrMunicEscrit = FInscrMunicEscrit;
    req.CodigoRAISEscrit = FCodigoRAIS;
    req.CodigoFederal = FCodigoFederal;
    req.PastaLogs = FParPastaDestino;
    req.Certificado = CertSelecionado();
    req.DataEmissao = FDataEmissao;
    req.IDNotaTerceiros = FIDNotaTerceiros;
    TnFraProgresso &progresso = Progresso();
    progresso.SetTextoTotal(L("Consulta NFS-e"));
    req.Progresso = &progresso;

    const TnConsultadorNfseResponse resp = FConsultador->Exec(req);
    // NFS-e, errors, status and links are independent: an answer may bring them all, reported in this order.
    if (!resp.NfseGeradas.isEmpty()) {
        const TnNfseArmazenadas a =
            AtualizarDadosServicoNotaComplem(TnNfseUtils::CriarNFSeGeradaArray(resp.NfseGeradas, FParCodigoEscrit));
        QStringList descr;
        for (const TnNfseResumo &n : resp.NfseGeradas)
            descr << L("NFSe Nº %1 (RPS Nº %2; Série %3)").arg(n.NfseNumero).arg(n.NumeroNS).arg(n.SerieNS);
        // This counts the NFS-e in the answer; those without a complement are reported separately
        // right after.
        MostrarMensagemNaTree(L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ")
                                  .arg(resp.NfseGeradas.size()),
                              tmSucesso, descr);
        RelatarNfseSemComplemento(*ProcessoUser(), a);
    }
    if (!resp.Erros.isEmpty())
        MostrarMensagemNaTree(L("A consulta do lote detectou problemas durante o processamento do lote RPS."), tmErro,
                              resp.Erros);
    if (!resp.Status.isEmpty())
        MostrarMensagemNaTree(L("Situação do Lote: ") + resp.Status, tmInformacao);
    if (!resp.Avisos.isEmpty())
        MostrarMensagemNaTree(L("Link de acesso para NFS-e:"), tmInformacao, resp.Avisos);
    // The file is written whatever the answer brought, errors included, and before the message
    // that names it is shown.
    MostrarMensagemNaTree(L("Para mais informações, consulte o arquivo: ") + GravarArquivoRetornoConsulta(resp),
                          tmInformacao);
    progresso.Esconder();
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRpsObj);
