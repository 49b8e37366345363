// The Ginfes version-3 web service (NFS-e systems 6 and 58, also GISS Online): its two SOAP interfaces, the
// standard one (which takes the client certificate) and Fortaleza's, and the wrapper that hides which one an office
// speaks. Each call is built afresh from the office's NFS-e configuration: the namespace the operations are
// declared in is its key URLRegistro, the address its key URLAmbiente (an empty one is a configuration error).
//
//   std::unique_ptr<TnWsdlGinfes> ws = TnWsdlGinfesFactory::Build(*cfg, sistema, QString());
//   if (auto *p = dynamic_cast<TnWsdlGinfesPadrao *>(ws.get())) p->SetCertificado(certificado);
//   QString resposta = ws->RecepcionarLoteRpsV3(cabecalho, loteAssinado);
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/Soap.h"

#include <QString>
#include <memory>

class TCfgNfse;

// What every call of the two interfaces needs: the namespace of the operations, the address, the certificate the
// connection presents (empty: none) and the environment and secrets of the configuration.
struct TnEnderecoGinfes {
    QString Namespace, Url, Certificado;
    bool Homologacao = false;
    QStringList Segredos;
    static TnEnderecoGinfes DaConfiguracao(const TCfgNfse &cfg, const QString &certificado);
};

// The standard interface: text in, text out; the V3 operations take the header and then the message. RPC style,
// arguments arg0 (and arg1), an empty SOAP action.
class ServiceGinfesImpl : public TnInterfaceNfseV3<ServiceGinfesImpl>
{
  public:
    explicit ServiceGinfesImpl(TnEnderecoGinfes e) : FEndereco(std::move(e)) {}

  private:
    friend class TnInterfaceNfseV3<ServiceGinfesImpl>;
    QString Chamar(const QString &operacao, const QString *cabec, const QString &msg);
    TnEnderecoGinfes FEndereco;
};
ServiceGinfesImpl GetServiceGinfesImpl(const TnEnderecoGinfes &e);

// Fortaleza's interface: the same version-3 operations with named arguments, no client certificate.
class ServiceGinfes
{
  public:
    explicit ServiceGinfes(TnEnderecoGinfes e) : FEndereco(std::move(e)) {}
    QString ConsultarSituacaoLoteRpsV3(const QString &cabecalho, const QString &envio);
    QString CancelarNfse(const QString &envio);
    QString ConsultarLoteRpsV3(const QString &cabecalho, const QString &envio);
    QString ConsultarNfsePorRpsV3(const QString &cabecalho, const QString &envio);
    QString ConsultarNfseV3(const QString &cabecalho, const QString &envio);
    QString RecepcionarLoteRpsV3(const QString &cabecalho, const QString &envio);

  private:
    QString Chamar(const QString &operacao, const QString &nomeEnvio, const QString *cabec, const QString &msg);
    TnEnderecoGinfes FEndereco;
};
ServiceGinfes GetServiceGinfes(const TnEnderecoGinfes &e);

// The version-3 operations an office's Ginfes service offers; the configuration is the caller's and must outlive
// the wrapper.
class TnWsdlGinfes
{
  public:
    explicit TnWsdlGinfes(const TCfgNfse &cfg) : FCfgNfse(&cfg) {}
    virtual ~TnWsdlGinfes() = default;
    virtual QString ConsultarSituacaoLoteRpsV3(const QString &cabecalho, const QString &envio) = 0;
    virtual QString CancelarNfse(const QString &envio) = 0;
    virtual QString ConsultarLoteRpsV3(const QString &cabecalho, const QString &envio) = 0;
    virtual QString ConsultarNfsePorRpsV3(const QString &cabecalho, const QString &envio) = 0;
    virtual QString ConsultarNfseV3(const QString &cabecalho, const QString &envio) = 0;
    virtual QString RecepcionarLoteRpsV3(const QString &cabecalho, const QString &envio) = 0;

  protected:
    const TCfgNfse *FCfgNfse;
};

class TnWsdlGinfesPadrao : public TnWsdlGinfes
{
  public:
    using TnWsdlGinfes::TnWsdlGinfes;
    QString Certificado() const { return FCertificado; }
    void SetCertificado(const QString &c) { FCertificado = c; }
    QString ConsultarSituacaoLoteRpsV3(const QString &cabecalho, const QString &envio) override;
    QString CancelarNfse(const QString &envio) override;
    QString ConsultarLoteRpsV3(const QString &cabecalho, const QString &envio) override;
    QString ConsultarNfsePorRpsV3(const QString &cabecalho, const QString &envio) override;
    QString ConsultarNfseV3(const QString &cabecalho, const QString &envio) override;
    QString RecepcionarLoteRpsV3(const QString &cabecalho, const QString &envio) override;
    ServiceGinfesImpl PegarObjService() const;

  private:
    QString FCertificado;
};

class TnWsdlGinfesFortalezaCE : public TnWsdlGinfes
{
  public:
    using TnWsdlGinfes::TnWsdlGinfes;
    QString ConsultarSituacaoLoteRpsV3(const QString &cabecalho, const QString &envio) override;
    QString CancelarNfse(const QString &envio) override;
    QString ConsultarLoteRpsV3(const QString &cabecalho, const QString &envio) override;
    QString ConsultarNfsePorRpsV3(const QString &cabecalho, const QString &envio) override;
    QString ConsultarNfseV3(const QString &cabecalho, const QString &envio) override;
    QString RecepcionarLoteRpsV3(const QString &cabecalho, const QString &envio) override;

  private:
    ServiceGinfes Servico() const;
};

struct TnWsdlGinfesFactory {
    // System 58 speaks Fortaleza's interface, every other system the standard one; the certificate is set by the
    // caller on the standard wrapper.
    static std::unique_ptr<TnWsdlGinfes> Build(const TCfgNfse &cfg, int sistemaNFSe, const QString &certificado);
};

// The one-line version-3 header: <ns2:cabecalho versao="3" xmlns:ns2="NS"><versaoDados>3</versaoDados>...
QString MontarCabecalhoGinfes(const QString &nsCabecalho);
