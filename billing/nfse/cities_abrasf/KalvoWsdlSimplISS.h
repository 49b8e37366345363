// The web service of the SimplISS provider (NFS-e systems 38 and 80): the interface INfseService of the service
// namespace (setting nfse/nsSimplISS), document/literal SOAP 1.1; every operation takes its request and the access
// parameters pParam (P1 login, P2 password, in the contract namespace: the service namespace + ".Cn"). No
// certificate and no signature: the office's login and password authenticate every call (masked in the logs).
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

namespace nSimplISS
{
QString NamespaceServico();
QString NamespaceNfse(); // the provider's NFS-e schema (setting nfse/nsSimplISSNfse)
QString NamespaceContrato();
QString SoapAction(const QString &operacao);
// The lot consultation's request (ConsultarLoteRpsEnvio) for a protocol; the provider takes the login as the
// provider's CNPJ.
QString ConsultarLoteRpsEnvio(const QString &login, const QString &protocolo, const QString &inscricaoMunicipal);
} // namespace nSimplISS

class TWsdlServicoSimplISS : public TWsdlServico
{
  public:
    TWsdlServicoSimplISS(TnWsdlServicoParams params, QString login, QString senha);
    // The operation's envelope: the request (already in the NFS-e schema's namespace) and the access parameters.
    QString MontarEnvelope(const QString &xml, const QString &operacao) const;

  protected:
    // Posts the operation and answers its result element (markup): Envelope / Body / response / result.
    QString Operar(const QString &xml, const QString &operacao);
    QString FLogin, FSenha;
};

using TWsdlServicoSimplISSEnviar = TnWsdlOperacao<TWsdlServicoSimplISS, "RecepcionarLoteRps">;
// The lot consultation: the request of ConsultarLoteRps (nSimplISS::ConsultarLoteRpsEnvio) built by the caller.
using TWsdlServicoSimplISSConsultar = TnWsdlOperacao<TWsdlServicoSimplISS, "ConsultarLoteRps">;

// The cancellation of an NFS-e (code 1), with the login as the provider's CNPJ; answers the operation's result.
class TWsdlServicoSimplISSCancelar : public TnWsdlOperacao<TWsdlServicoSimplISS, "CancelarNfse">
{
  public:
    using TnWsdlOperacao::TnWsdlOperacao;
    QString ChamarCancelarNfse(const QString &numeroNfse, const QString &inscricaoMunicipal, int codigoMunicipio);
};
