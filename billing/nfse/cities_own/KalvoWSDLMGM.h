// The web service of NFS-e system 97 (MGM): three RPC operations (EnvNfe, ConsultaNfe, CancelaNfe), each a service
// of its own with its namespace and SOAP action, every parameter a plain text, answered by an array whose first
// item's "okk" is the answer. The configured address is the location of the provider's WSDL, from which the
// endpoint of service "webservice", port "webservicePort", is read. The requests go in ISO-8859-1, as the
// provider's WSDL declares.
#pragma once

#include "billing/nfse/cities_own/KalvoXMLRPSMGM.h"
#include "framework/nfse/WsdlServico.h"

namespace nMGM
{
// What the client reads from the WSDL for one operation.
struct TnOperacaoWsdl {
    QString Endereco, Namespace, SoapAction;
};
// The endpoint of service "webservice", port "webservicePort", and the operation's namespace and action as the
// WSDL gives them (empty when it gives none). Throws when the document is not a WSDL with that port.
TnOperacaoWsdl LerWsdl(const QString &wsdl, const QString &operacao);
// The RPC envelope of an operation with its text parameters, in ISO-8859-1 (characters beyond it as references).
QByteArray Envelope(const QString &operacao, const QString &ns, const QList<QPair<QString, QString>> &parametros);
// The "okk" of the first item of the answer; empty when the array is empty.
QString LerOkk(const QByteArray &resposta);
} // namespace nMGM

class TnWsdlServicoMGM : public TWsdlServico
{
  public:
    TnWsdlServicoMGM(TnWsdlServicoParams params, const nXmlRpsMGM::IXMLNfseMGM &objetoDado)
        : TWsdlServico(std::move(params)), FObjetoDado(objetoDado)
    {
    }

  protected:
    // Reads the WSDL at the client's address and calls the operation; the service path names its namespace and
    // action when the WSDL does not.
    QString ChamarOperacao(const QString &operacao, const QString &caminhoServico,
                           const QList<QPair<QString, QString>> &parametros);
    nXmlRpsMGM::IXMLNfseMGM FObjetoDado;
};

// EnvNfe with the 110 values of the send document (members never written go empty).
class TnWsdlServicoMGMEnvio : public TnWsdlServicoMGM
{
  public:
    using TnWsdlServicoMGM::TnWsdlServicoMGM;
    QString Chamar(const QString &xml) override;
};

// ConsultaNfe with the five common values and "tipo" 2.
class TnWsdlServicoMGMConsulta : public TnWsdlServicoMGM
{
  public:
    using TnWsdlServicoMGM::TnWsdlServicoMGM;
    QString Chamar(const QString &xml) override;
};
