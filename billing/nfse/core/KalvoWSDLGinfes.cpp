// The Ginfes version-3 interfaces and their wrappers.
#include "billing/nfse/core/KalvoWSDLGinfes.h"

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/xml/XmlDocument.h"

// Carries Ginfes operations from an office's configuration to the SOAP call. The factory picks a
// wrapper by system number; on each call the wrapper reads the configuration into a
// TnEnderecoGinfes, builds an interface object from it and forwards the texts. The two interfaces
// differ in how they name the arguments, and both end in ChamarGinfes. The wrappers hold only a
// pointer to the configuration, so it must stay alive as long as they are used.
TnEnderecoGinfes TnEnderecoGinfes::DaConfiguracao(const TCfgNfse &cfg, const QString &certificado)
{
    TnEnderecoGinfes e;
    e.Namespace = cfg.ExtrairURLDaCfgNfse(L("URLRegistro"), true);
    e.Url = cfg.ExtrairURLDaCfgNfse(L("URLAmbiente"), true);
    e.Certificado = certificado;
    e.Homologacao = cfg.Homologacao();
    e.Segredos = cfg.Segredos();
    return e;
}

namespace
{
QString ChamarGinfes(const TnEnderecoGinfes &e, const QString &operacao,
                     const QList<QPair<QString, QString>> &argumentos)
{
    TnEnviarMensagemSoapRequest base;
    base.Url = e.Url;
    base.Certificado = e.Certificado;
    // Binding follows from the certificate text: an empty one, as Fortaleza's wrapper passes,
    // sends the request without binding a certificate.
    base.VincularCertificado = !e.Certificado.isEmpty();
    base.Homologacao = e.Homologacao;
    base.Segredos = e.Segredos;
    TnOperacaoSoap op;
    op.Namespace = e.Namespace;
    op.Operacao = operacao;
    op.Argumentos = argumentos;
    return nWsNfse::ChamarOperacao(base, op);
}
} // namespace

QString ServiceGinfesImpl::Chamar(const QString &operacao, const QString *cabec, const QString &msg)
{
    QList<QPair<QString, QString>> args;
    // A null pointer means the operation has no header; an empty header is still sent as an
    // argument.
    if (cabec)
        args << qMakePair(L("arg0"), *cabec);
    // The names are positional, so the message moves up: it is arg1 after a header, but arg0 when
    // it stands alone.
    args << qMakePair(cabec ? L("arg1") : L("arg0"), msg);
    return ChamarGinfes(FEndereco, operacao, args);
}

ServiceGinfesImpl GetServiceGinfesImpl(const TnEnderecoGinfes &e)
{
    return ServiceGinfesImpl(e);
}

// Unlike the standard interface, the message argument has its own name per operation, which the
// caller must supply.
QString ServiceGinfes::Chamar(const QString &operacao, const QString &nomeEnvio, const QString *cabec,
                              const QString &msg)
{
    QList<QPair<QString, QString>> args;
    if (cabec)
        args << qMakePair(L("Cabecalho"), *cabec);
    args << qMakePair(nomeEnvio, msg);
    return ChamarGinfes(FEndereco, operacao, args);
}

// clang-format off
QString ServiceGinfes::ConsultarSituacaoLoteRpsV3(const QString &c, const QString &m) { return Chamar(L("ConsultarSituacaoLoteRpsV3"), L("ConsultarSituacaoLoteRpsEnvio"), &c, m); }
// The one operation here without a header, hence the null pointer; the others pass the address of
// theirs.
QString ServiceGinfes::CancelarNfse(const QString &m) { return Chamar(L("CancelarNfse"), L("CancelarNfseEnvio"), nullptr, m); }
QString ServiceGinfes::ConsultarLoteRpsV3(const QString &c, const QString &m) { return Chamar(L("ConsultarLoteRpsV3"), L("ConsultarLoteRpsEnvio"), &c, m); }
// The argument name cannot be derived from the operation: "Por" is missing here, and
// RecepcionarLoteRpsV3 takes EnviarLoteRpsEnvio.
QString ServiceGinfes::ConsultarNfsePorRpsV3(const QString &c, const QString &m) { return Chamar(L("ConsultarNfsePorRpsV3"), L("ConsultarNfseRpsEnvio"), &c, m); }
QString ServiceGinfes::ConsultarNfseV3(const QString &c, const QString &m) { return Chamar(L("ConsultarNfseV3"), L("ConsultarNfseEnvio"), &c, m); }
QString ServiceGinfes::RecepcionarLoteRpsV3(const QString &c, const QString &m) { return Chamar(L("RecepcionarLoteRpsV3"), L("EnviarLoteRpsEnvio"), &c, m); }
// clang-format on

ServiceGinfes GetServiceGinfes(const TnEnderecoGinfes &e)
{
    return ServiceGinfes(e);
}

// A new client per call, from the configuration as it is now.
ServiceGinfesImpl TnWsdlGinfesPadrao::PegarObjService() const
{
    // The certificate is also read at this moment, so SetCertificado affects the calls made after
    // it, not an interface object already handed out.
    return GetServiceGinfesImpl(TnEnderecoGinfes::DaConfiguracao(*FCfgNfse, FCertificado));
}

// clang-format off
QString TnWsdlGinfesPadrao::ConsultarSituacaoLoteRpsV3(const QString &c, const QString &m) { return PegarObjService().ConsultarSituacaoLoteRpsV3(c, m); }
// Each forwarder uses a temporary client that lives until the answer has been returned.
QString TnWsdlGinfesPadrao::CancelarNfse(const QString &m) { return PegarObjService().CancelarNfse(m); }
QString TnWsdlGinfesPadrao::ConsultarLoteRpsV3(const QString &c, const QString &m) { return PegarObjService().ConsultarLoteRpsV3(c, m); }
QString TnWsdlGinfesPadrao::ConsultarNfsePorRpsV3(const QString &c, const QString &m) { return PegarObjService().ConsultarNfsePorRpsV3(c, m); }
QString TnWsdlGinfesPadrao::ConsultarNfseV3(const QString &c, const QString &m) { return PegarObjService().ConsultarNfseV3(c, m); }
QString TnWsdlGinfesPadrao::RecepcionarLoteRpsV3(const QString &c, const QString &m) { return PegarObjService().RecepcionarLoteRpsV3(c, m); }
// clang-format on

// Fortaleza's service takes no client certificate.
ServiceGinfes TnWsdlGinfesFortalezaCE::Servico() const
{
    // The empty certificate turns off VincularCertificado in ChamarGinfes.
    return GetServiceGinfes(TnEnderecoGinfes::DaConfiguracao(*FCfgNfse, QString()));
}

// clang-format off
QString TnWsdlGinfesFortalezaCE::ConsultarSituacaoLoteRpsV3(const QString &c, const QString &m) { return Servico().ConsultarSituacaoLoteRpsV3(c, m); }
QString TnWsdlGinfesFortalezaCE::CancelarNfse(const QString &m) { return Servico().CancelarNfse(m); }
QString TnWsdlGinfesFortalezaCE::ConsultarLoteRpsV3(const QString &c, const QString &m) { return Servico().ConsultarLoteRpsV3(c, m); }
QString TnWsdlGinfesFortalezaCE::ConsultarNfsePorRpsV3(const QString &c, const QString &m) { return Servico().ConsultarNfsePorRpsV3(c, m); }
QString TnWsdlGinfesFortalezaCE::ConsultarNfseV3(const QString &c, const QString &m) { return Servico().ConsultarNfseV3(c, m); }
QString TnWsdlGinfesFortalezaCE::RecepcionarLoteRpsV3(const QString &c, const QString &m) { return Servico().RecepcionarLoteRpsV3(c, m); }
// clang-format on

std::unique_ptr<TnWsdlGinfes> TnWsdlGinfesFactory::Build(const TCfgNfse &cfg, int sistemaNFSe, const QString &)
{
    // The certificate argument is ignored for both wrappers; a caller that needs one sets it on
    // TnWsdlGinfesPadrao before the first call.
    if (sistemaNFSe == 58)
        return std::make_unique<TnWsdlGinfesFortalezaCE>(cfg);
    return std::make_unique<TnWsdlGinfesPadrao>(cfg);
}

QString MontarCabecalhoGinfes(const QString &nsCabecalho)
{
    // Only the outer element carries the ns2 prefix; versaoDados has none and no default namespace
    // is declared, so it belongs to no namespace. The given URI lands inside a quoted attribute
    // and is converted first.
    return L("<ns2:cabecalho versao=\"3\" xmlns:ns2=\"%1\"><versaoDados>3</versaoDados></ns2:cabecalho>")
        .arg(nXml::ConverterXMLParaTexto(nsCabecalho));
}
