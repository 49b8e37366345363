// The web service of the city of NFS-e system 74 (PR0350): its SOAP interface "nfse" and the four services the
// city's generator, consultation and canceller call (send, lot situation, lot, cancel); and the lot-RPS interface
// "loterpswsdlPortType" through which the provider of system 102 reaches its integrator.
#pragma once

#include "billing/nfse/core/KalvoWsdlGenerico.h"

// The interface "nfse": each operation answers a text; the ...V3 ones take a header text and the message text.
class Tnfse
{
  public:
    explicit Tnfse(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    static QString Namespace();
    QString CancelarNfse(const QString &msg);
    QString CancelarNfseV3(const QString &cabec, const QString &msg);
    QString ConsultarLoteRps(const QString &msg);
    QString ConsultarLoteRpsV3(const QString &cabec, const QString &msg);
    QString ConsultarNfse(const QString &msg);
    QString ConsultarNfsePorRps(const QString &msg);
    QString ConsultarNfsePorRpsV3(const QString &cabec, const QString &msg);
    QString ConsultarNfseV3(const QString &cabec, const QString &msg);
    QString ConsultarSituacaoLoteRps(const QString &msg);
    QString ConsultarSituacaoLoteRpsV3(const QString &cabec, const QString &msg);
    QString RecepcionarLoteRps(const QString &msg);
    QString RecepcionarLoteRpsV3(const QString &cabec, const QString &msg);

  private:
    QString Chamar(const QString &operacao, const QString *cabec, const QString &msg);
    TnEnviarMensagemSoapRequest FBase;
};

// The interface bound to the service address (an empty address is a configuration error; the WSDL form is not
// used: the address is the endpoint).
Tnfse GetNfse(bool usarWsdl, const TnEnviarMensagemSoapRequest &base);

class TnWsdlServicoPR0350 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    void GravarArquivoResponse(const QString &xml) override;

  protected:
    Tnfse Servico() const { return GetNfse(false, RequisicaoSoap()); }
};
class TWsdlServicoEnviarPR0350 : public TnWsdlServicoPR0350
{
  public:
    using TnWsdlServicoPR0350::TnWsdlServicoPR0350;
    QString Chamar(const QString &xml) override { return Servico().RecepcionarLoteRpsV3(QString(), xml); }
};
class TWsdlServicoConsultarSituacaoLotePR0350 : public TnWsdlServicoPR0350
{
  public:
    using TnWsdlServicoPR0350::TnWsdlServicoPR0350;
    QString Chamar(const QString &xml) override { return Servico().ConsultarSituacaoLoteRpsV3(QString(), xml); }
};
class TWsdlServicoConsultarLotePR0350 : public TnWsdlServicoPR0350
{
  public:
    using TnWsdlServicoPR0350::TnWsdlServicoPR0350;
    QString Chamar(const QString &xml) override { return Servico().ConsultarLoteRpsV3(QString(), xml); }
};
class TWsdlServicoCancelarNfsePR0350 : public TnWsdlServicoPR0350
{
  public:
    using TnWsdlServicoPR0350::TnWsdlServicoPR0350;
    QString Chamar(const QString &xml) override { return Servico().CancelarNfseV3(QString(), xml); }
};

// The lot-RPS interface of system 102's integrator: namespace "urn:loterpswsdl", ISO-8859-1, SOAP action
// "urn:loterpswsdl#" + the external operation name; internal names hold "_" where the external ones hold ".".
namespace nLoteRpsWsdl
{
inline constexpr const char *Namespace = "urn:loterpswsdl";
inline constexpr const char *Codificacao = "ISO-8859-1";
// "tm_lote_rps_service_testarLoteRPS" -> "tm_lote_rps_service.testarLoteRPS" (and importarLoteRPS,
// consultarLoteRPS, consultarRPS, cancelarNFSE, consultarNFSE, servicoRPS); other names unchanged.
QString NomeExterno(const QString &nomeInterno);
// The operation under its external name and action.
TnOperacaoSoap Operacao(const QString &nomeInterno, const QList<QPair<QString, QString>> &argumentos);
} // namespace nLoteRpsWsdl
