// NFS-e system 156, an integrator's REST API worked under the installation's integrator account: every
// synchronisation logs in (a bearer token), registers or updates the office as a company, sets its municipal login
// and sends its certificate (Base64); notes are saved, emitted, consulted and cancelled by the integer id the
// integrator gives them. Success is the answer's member "success" reading true.
// Settings of the installation: "nfse/vhsys/url" (base address ending in "/"), "nfse/vhsys/login"; secrets
// "nfse/vhsys/senha" and "nfse/vhsys/secretKey" (secrets.ini or the environment, never logged).
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"
#include "billing/nfse/providers/KalvoNfseIntegrador.h"

#include <QHash>

namespace nVHSys
{
struct TnWSLoginResponse {
    bool Sucesso = false;
    QString Token, TipoToken, Erro, Codigo;
};

struct TnWSCadastroCertificadoRequest {
    QString Base64, Senha, ConsumerId, SecretKey, Authorization;
};

struct TnWSCadastroCertificadoResponse {
    bool Sucesso = false;
    QString Id, Erro, CodigoErro;
    QDate DataExpiracao;
};

struct TnDadosEmpresaResponse {
    bool Sucesso = false;
    QString Id, ConsumerId, Token, Erro, CodigoErro;
    QDate CertificadoVencimento;
};

struct TnMunicipioResponse {
    QString ID;
    bool Sucesso = false;
    QString Erro, CodigoErro;
};

struct TnWSConsultadorNotaResponse {
    bool Sucesso = false;
    QString Erro, CodigoErro, NumeroNfse, SerieNfse;
    int NumeroRps = 0, NumeroLote = 0;
    QDateTime DataEmissao;
    QString ChaveVerificacao, Status, Json;
};

struct TnEmissaoResponse {
    bool Sucesso = false;
    int Id = 0;
    QString Erro;
};

struct TnWSCanceladorNotaResponse {
    bool Sucesso = false;
    QString Erro, CodigoErro;
    QDateTime DataCancelamento;
    QString Json;
};

// The integrator account of the installation.
struct TnContaIntegrador {
    QString Login, Senha, SecretKey;
    static TnContaIntegrador DasConfiguracoes();
};

TnWSLoginResponse Login(const QString &usuario, const QString &senha, const QString &secretKey,
                        const QString &pastaLog = QString());
TnWSCadastroCertificadoResponse CadastrarCertificado(const TnWSCadastroCertificadoRequest &req,
                                                     const QString &pastaLog = QString());

// City ids at the integrator by IBGE code.
class TnWSConsultadorMunicipio
{
  public:
    virtual ~TnWSConsultadorMunicipio() = default;
    virtual TnMunicipioResponse Exec(const QString &codigoIbge, const QString &token);
    TnMunicipioResponse GetId(const QString &codigoIbge, const QString &token) { return Exec(codigoIbge, token); }
};

// The same, each code asked once while the object lives (a failed answer too).
class TnWSConsultadorMunicipioCache : public TnWSConsultadorMunicipio
{
  public:
    TnMunicipioResponse Exec(const QString &codigoIbge, const QString &token) override;

  private:
    QHash<QString, TnMunicipioResponse> FDic;
};

TnDadosEmpresaResponse SincronizarEmpresa(int codigoEscrit, const QString &pastaLog = QString());
TnEmissaoResponse Emitir(const TnGeradorLoteRequest &req, const QString &json, int idAtualizar,
                         const QString &consumerId, const QString &token);
TnWSConsultadorNotaResponse ConsultarNota(int id, const QString &consumerId, const QString &token,
                                          const QString &pastaLog);
TnWSCanceladorNotaResponse CancelarNota(int id, const QString &consumerId, const QString &token,
                                        const QString &pastaLog);
} // namespace nVHSys

class TnGeradorLoteVHSys : public TnGeradorLote
{
  public:
    TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override;
    int PegarQtdeMaximaRps() override { return 1; }
    QString MontarJson(const TnGeradorLoteRequest &req);

  private:
    nVHSys::TnWSConsultadorMunicipioCache FWSMunic;
    bool FSincronizou = false;
    nVHSys::TnDadosEmpresaResponse FRespSinc;
    int FIdNota = 0, FIdTotal = 0;
};

class TnConsultadorNfseVHSys : public TnConsultadorNfse
{
  public:
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override;

  private:
    bool FSincronizou = false;
    nVHSys::TnDadosEmpresaResponse FRespSinc;
};

class TnCanceladorNfseVHSys : public TnCanceladorNfse
{
  public:
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) override;

  private:
    bool FSincronizou = false;
    nVHSys::TnDadosEmpresaResponse FRespSinc;
};
