// The consultation web service of NFS-e system 51 (RS0399): the SOAP 1.2 interface NFSEconsultaPortType and the lot
// situation and lot services the ABRASF consultation sends its requests through.
#pragma once

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "billing/nfse/core/KalvoWsdlOperacao.h"

namespace nRS0399
{
// One operation of the system's ports: document style, SOAP 1.2, action "urn:" + the operation's name, in the
// provider's namespace (TNFSEconsultaPortType::Namespace), its arguments as texts.
QString ChamarOperacao(const TnEnviarMensagemSoapRequest &base, const QString &operacao,
                       const QList<QPair<QString, QString>> &argumentos);
} // namespace nRS0399

// Each operation takes the text "xml".
class TNFSEconsultaPortType
{
  public:
    explicit TNFSEconsultaPortType(TnEnviarMensagemSoapRequest base) : FBase(std::move(base)) {}
    static QString Namespace();
    QString Chamar(const QString &operacao, const QString &xml);
    QString consultarLoteRps(const QString &xml) { return Chamar(QStringLiteral("consultarLoteRps"), xml); }
    QString consultarNfsePorRps(const QString &xml) { return Chamar(QStringLiteral("consultarNfsePorRps"), xml); }
    QString consultarSituacaoLoteRps(const QString &xml)
    {
        return Chamar(QStringLiteral("consultarSituacaoLoteRps"), xml);
    }
    QString consultarNfse(const QString &xml) { return Chamar(QStringLiteral("consultarNfse"), xml); }

  private:
    TnEnviarMensagemSoapRequest FBase;
};

// The interface at the address; an empty address is a configuration error.
TNFSEconsultaPortType GetNFSEconsultaPortType(const TnEnviarMensagemSoapRequest &base);

// The system's clients: an operation of one of its ports, the port taken at the service's address (through its
// getter, `ObterPorta`) for the one call.
template <auto ObterPorta> class TWsdlServicoRS0399 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;

  protected:
    QString Operar(const QString &xml, const QString &operacao)
    {
        return ObterPorta(RequisicaoSoap()).Chamar(operacao, xml);
    }
};
using TWsdlServicoConsultarSituacaoLoteRS0399 =
    TnWsdlOperacao<TWsdlServicoRS0399<&GetNFSEconsultaPortType>, "consultarSituacaoLoteRps">;
using TWsdlServicoConsultarLoteRS0399 =
    TnWsdlOperacao<TWsdlServicoRS0399<&GetNFSEconsultaPortType>, "consultarLoteRps">;
