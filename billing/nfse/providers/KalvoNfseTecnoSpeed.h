// NFS-e system 159, an integrator's REST API: before its first call each provider object synchronises the office
// (city served, certificate registered and valid, company registered and up to date), then emits the RPS, consults
// the note, cancels it and fetches its XML. Every call carries "x-api-key" = the office's configuration key
// "TokenApi".
// Settings of the installation: "nfse/tecnospeed/urlProducao" and "nfse/tecnospeed/urlSandbox" (base addresses
// ending in "/"; the production one is used).
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"
#include "billing/nfse/providers/KalvoNfseIntegrador.h"

namespace nTecnoSpeed
{
using nIntegradorNfse::TnResponseComum;

struct TnWSReqComDadosBanco {
    int CodigoEscrit = 0;
    QString Numero, Serie, NumeroLote, PathDir;
};

struct TnDadosEmpresaResponse {
    QString Authorization;
    TnResponseComum ResponseComum;
};

struct TnWSConsultarCertificadoResponse {
    QDate DataExpiracao;
    QString IDCertificado;
    bool CertificadoExpirado = false;
    TnResponseComum ResponseComum;
};

struct TnWSCadastroCertificadoResponse {
    QString Id;
    TnResponseComum ResponseComum;
};

struct TnWSConsultadorNotaResponse {
    int NumeroRps = 0, NumeroLote = 0;
    QDateTime DataEmissao, DataCancelamento;
    QString ChaveVerificacao, NumeroNfse, SerieNfse, Status, Json, MSGRetorno, SituacaoNota;
    TnResponseComum ResponseComum;
};

struct TnWSBuscarXmlNotaResponse {
    QString XML;
    TnResponseComum ResponseComum;
};

struct TnWSCanceladorNotaRequest {
    QString Id, Token, SerieNS, Protocolo, NumeroLote;
    int NumeroNS = 0, Escritorio = 0;
    QString PastaLog;
};

struct TnWSCanceladorNotaResponse {
    TnResponseComum ResponseComum;
    QString Json;
    QDateTime DataCancelamento;
    bool SomenteSolicitacao = false;
};

// The front: base address of the settings + relative path, the HTTP point with its log folder and the token.
class TnWebServiceTecnoSpeed
{
  public:
    TnWebServiceTecnoSpeed(const QString &token, const QString &pastaLog, const QStringList &segredos = {});
    nIntegradorNfse::TnResponseJson Get(const QString &url, const QString &nomeLog = QString());
    nIntegradorNfse::TnResponseJson Post(const QString &url, const QString &json, const QString &nomeLog = QString());
    nIntegradorNfse::TnResponseJson Patch(const QString &url, const QString &json, const QString &nomeLog = QString());
    nIntegradorNfse::TnResponseJson PostMultipart(const QString &url,
                                                  const nIntegradorNfse::TnHttpPointIntegrador::TnParteArquivo &a,
                                                  const QList<QPair<QString, QString>> &campos,
                                                  const QString &nomeLog = QString());
    int FTipoAmbiente = 0; // 0 production, any other the sandbox (nothing selects it)

  private:
    QString Base() const;
    nIntegradorNfse::TnHeaders FHeaders;
    nIntegradorNfse::TnHttpPointIntegrador FHttp;
};

// The office synchronised with the integrator; `consultarSomente`: an existing company is left as it is.
TnDadosEmpresaResponse SincronizarEmpresa(const TnWSReqComDadosBanco &req, bool consultarSomente);
// Writes the certificate id of the office in ESCRITORIOAPITERCEIROS.
void GravarIdCertificado(int codigoEscrit, const QString &id);

TnWSConsultadorNotaResponse ConsultarNota(const QString &idNota, const QString &token, const QString &pastaLog);
TnWSBuscarXmlNotaResponse BuscarXmlNota(const QString &idNota, const QString &token, const QString &pastaLog);
TnWSCanceladorNotaResponse CancelarNota(const TnWSCanceladorNotaRequest &req);
} // namespace nTecnoSpeed

class TnGeradorLoteTecnoSpeed : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
    // The RPS JSON (an array of one object) of the current RPS.
    static QString MontarJsonRps(const TnGeradorLoteRequest &req);

  private:
    bool FSincronizou = false;
    nTecnoSpeed::TnDadosEmpresaResponse FRespSinc;
};

class TnConsultadorNfseTecnoSpeed : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;

  private:
    bool FSincronizou = false;
    nTecnoSpeed::TnDadosEmpresaResponse FRespSinc;
};

class TnCanceladorNfseTecnoSpeed : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;

  private:
    bool FSincronizou = false;
    nTecnoSpeed::TnDadosEmpresaResponse FRespSinc;
};
