// The cancellation service of system 51.
#include "billing/nfse/cities_more/KalvoWSDLRS0399CancelarNFSe.h"

#include "billing/nfse/core/KalvoWSDLRS0399ConsultarNFSe.h"
#include "framework/core/Literal.h"

QString TNFSEcancelamentoPortType::cancelarNfse(const QString &xml)
{
    TnOperacaoSoap op;
    op.Namespace = TNFSEconsultaPortType::Namespace(); // one provider namespace for all its services
    op.Operacao = L("cancelarNfse");
    op.Argumentos = {{L("xml"), xml}};
    op.SoapAction = L("urn:cancelarNfse");
    op.Soap12 = true;
    return nWsNfse::ChamarOperacao(FBase, op);
}

TNFSEcancelamentoPortType GetNFSEcancelamentoPortType(const TnEnviarMensagemSoapRequest &base)
{
    if (base.Url.trimmed().isEmpty())
        throw EnException(L("O endereço de cancelamento do serviço de NFS-e (sistema 51) não está configurado."));
    return TNFSEcancelamentoPortType(base);
}
