// The web service of the city of NFS-e system 74 (PR0350): its SOAP interface "nfse" and the four services the
// city's generator, consultation and canceller call (send, lot situation, lot, cancel); and the lot-RPS interface
// "loterpswsdlPortType" through which the provider of system 102 reaches its integrator.
#pragma once

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "billing/nfse/core/KalvoWsdlOperacao.h"

// The interface "nfse": each operation answers a text; the ...V3 ones take a header text and the message text.
class Tnfse : public TnInterfaceNfseV3<Tnfse>
{
  public:
    explicit Tnfse(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    static QString Namespace();
    // One operation by its name: with a header (nfseCabecMsg, nfseDadosMsg) or the message alone (msg).
    QString Chamar(const QString &operacao, const QString *cabec, const QString &msg);

  private:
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
    // A version-3 operation, with an empty header.
    QString Operar(const QString &xml, const QString &operacao)
    {
        const QString cabecalho;
        return GetNfse(false, RequisicaoSoap()).Chamar(operacao, &cabecalho, xml);
    }
};
using TWsdlServicoEnviarPR0350 = TnWsdlOperacao<TnWsdlServicoPR0350, "RecepcionarLoteRpsV3">;
using TWsdlServicoConsultarSituacaoLotePR0350 = TnWsdlOperacao<TnWsdlServicoPR0350, "ConsultarSituacaoLoteRpsV3">;
using TWsdlServicoConsultarLotePR0350 = TnWsdlOperacao<TnWsdlServicoPR0350, "ConsultarLoteRpsV3">;
using TWsdlServicoCancelarNfsePR0350 = TnWsdlOperacao<TnWsdlServicoPR0350, "CancelarNfseV3">;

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
