// The consultation services of system 51.
#include "billing/nfse/core/KalvoWSDLRS0399ConsultarNFSe.h"

#include "framework/core/Literal.h"
#include "framework/core/Settings.h"

// Turns an operation name and one XML text into a SOAP 1.2 call. The port keeps the request it was
// built with; each call adds the operation, its single argument xml and the configured namespace,
// then hands over to the shared caller in nWsNfse. For consultarLoteRps the action becomes
// urn:consultarLoteRps. The getter raises on a blank address, before a port exists.
QString TNFSEconsultaPortType::Namespace()
{
    return TnSettings::Instance().Value(L("nfse/rs0399/namespace"), L("urn:nfse.rs0399")).toString();
}

QString nRS0399::ChamarOperacao(const TnEnviarMensagemSoapRequest &base, const QString &operacao,
                                const QList<QPair<QString, QString>> &argumentos)
{
    TnOperacaoSoap op;
    op.Namespace = TNFSEconsultaPortType::Namespace(); // one provider namespace for all its services
    op.Operacao = operacao;
    op.Argumentos = argumentos;
    op.SoapAction = nWsNfse::AcaoDaOperacao(L("urn:%operationName%"), operacao);
    op.Soap12 = true;
    return nWsNfse::ChamarOperacao(base, op);
}

QString TNFSEconsultaPortType::Chamar(const QString &operacao, const QString &xml)
{
    return nRS0399::ChamarOperacao(FBase, operacao, {{L("xml"), xml}});
}

TNFSEconsultaPortType GetNFSEconsultaPortType(const TnEnviarMensagemSoapRequest &base)
{
    if (base.Url.trimmed().isEmpty())
        throw EnException(L("O endereço de consulta do serviço de NFS-e (URLConsulta) não está configurado."));
    return TNFSEconsultaPortType(base);
}
