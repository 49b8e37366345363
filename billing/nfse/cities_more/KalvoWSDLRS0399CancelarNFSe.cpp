// The cancellation service of system 51.
#include "billing/nfse/cities_more/KalvoWSDLRS0399CancelarNFSe.h"

#include "framework/core/Literal.h"

QString TNFSEcancelamentoPortType::Chamar(const QString &operacao, const QString &xml)
{
    return nRS0399::ChamarOperacao(FBase, operacao, {{L("xml"), xml}});
}

TNFSEcancelamentoPortType GetNFSEcancelamentoPortType(const TnEnviarMensagemSoapRequest &base)
{
    if (base.Url.trimmed().isEmpty())
        throw EnException(L("O endereço de cancelamento do serviço de NFS-e (sistema 51) não está configurado."));
    return TNFSEcancelamentoPortType(base);
}
