// The object-model cancellation bridge.
#include "billing/nfse/core/KalvoDPCancelarNfseObj.h"

#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDir>

// Goes from the office to its establishment and from there to the municipality, and returns
// CODIGORAIS. The municipality is matched by state and code together, so both conditions of the
// last join are needed.
QString TKalvoDPCancelarNfseObj::PegarCodigoMunicipioEscrit() const
{
    return nDMSQLDataSet::PegarValorCampo(L("ESTAB e inner join ESCRITORIO es on es.CODIGOEMPRESA = e.CODIGOEMPRESA "
                                            "and es.CODIGOESTAB = e.CODIGOESTAB inner join MUNICIPIO m on "
                                            "m.SIGLAESTADO = e.SIGLAESTADO and m.CODIGOMUNIC = e.CODIGOMUNIC"),
                                          L("m.CODIGORAIS"), L("es.CODIGOESCRIT = ?"), {FCodigoEscrit})
        .toString();
}

// Turns the generated note into a provider request and the provider's response into the classic
// result. A note without a number gives a failed result with a title, while a missing canceller is
// an error of the caller and throws.
TRetornoWS TKalvoDPCancelarNfseObj::Cancelar(const TNFSeGerada &nfse)
{
    TRetornoWS r;
    r.NomeArquivoResposta.clear();
    if (nfse.NumeroNfse.trimmed().isEmpty()) {
        r.Sucesso = false;
        r.Titulo = L("RPS nº %1 série %2 não possui o número de NFS-e informado no complemento")
                       .arg(nfse.NumeroRps.trimmed(), nfse.SerieRps.trimmed());
        return r;
    }
    if (!FCancelador)
        throw EnException(L("O cancelador de NFS-e do provedor não foi informado."));
    // The request keeps only a raw pointer to this configuration, so cfg must stay alive until
    // Exec has returned.
    const std::unique_ptr<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCodigoEscrit);
    TnCanceladorNfseRequest req;
    req.CodigoEscrit = FCodigoEscrit;
    req.Certificado = FCertificado;
    req.CnpjEscrit = nfse.CnpjPrestador;
    req.CodigoMunicipioEscrit = PegarCodigoMunicipioEscrit();
    req.InscrMunicipalEscrit = nfse.InscricaoMunicipalPrestador;
    req.CodigoMunicipioNota = nfse.CodigoMunicipio;
    req.NfseResumo.NfseNumero = nfse.NumeroNfse.trimmed();
    req.NfseResumo.CodigoVerif = nfse.CodigoVerificacao;
    // An RPS number that is not numeric becomes 0 here, without an error.
    req.NfseResumo.NumeroNS = nfse.NumeroRps.trimmed().toInt();
    req.NfseResumo.SerieNS = nfse.SerieRps.trimmed();
    req.CfgNfse = cfg.get();
    req.PastaLogs = FPathLog;

    const TnCanceladorNfseResponse resp = FCancelador->Exec(req);
    r.Sucesso = resp.Sucesso;
    r.DataCancelamento = resp.DataCancelamento;
    r.StatusComplemento = resp.ComplementoStatus;
    // Only the first error reaches the title; whether the cancellation worked is told by Sucesso
    // alone.
    if (!resp.Erros.isEmpty())
        r.Titulo = resp.Erros.first();
    // The provider has only received a request to cancel, so the status is "3"; otherwise
    // StatusCodigo is left as it was.
    if (resp.SomenteSolicitacao)
        r.StatusCodigo = L("3");
    // A blank extension means "xml". Taking the part after the last dot accepts "xml" and ".xml"
    // alike, so note 123 gives "Cancelar_Nfse_123.xml" in both cases.
    const QString ext = resp.ExtensaoArquivo.trimmed().isEmpty() ? L("xml") : resp.ExtensaoArquivo.trimmed();
    QDir().mkpath(FPathLog);
    r.NomeArquivoResposta =
        QDir(FPathLog).filePath(L("Cancelar_Nfse_") + req.NfseResumo.NfseNumero + L(".") + ext.section(u'.', -1));
    // The answer is written whether or not the cancellation succeeded, so a refusal can be read
    // too. A second attempt for the same note uses the same file name.
    TnUtilNFSE::SalvarArquivoComoUTF8(resp.Conteudo, r.NomeArquivoResposta);
    return r;
}

namespace
{
// Being at namespace scope, this object is constructed at program start and registers the class
// under the text given, which has to match the name used to ask for it.
const TnRegistrarCanceladorNfse<TKalvoDPCancelarNfseObj> kPonte(L("TKalvoDPCancelarNfseObj"));
} // namespace
