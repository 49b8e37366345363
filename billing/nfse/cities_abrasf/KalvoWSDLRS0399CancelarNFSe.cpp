// The cancellation service of system 51.
#include "billing/nfse/cities_abrasf/KalvoWSDLRS0399CancelarNFSe.h"

#include "billing/nfse/core/KalvoWSDLRS0399ConsultarNFSe.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"

QString TWsdlServicoCancelarNFSeRS0399::Chamar(const QString &xml)
{
    if (Url().trimmed().isEmpty())
        throw EnException(L("O endereço de cancelamento do serviço de NFS-e (URLCancelamento) não está configurado."));
    TnOperacaoSoap op;
    op.Namespace = TNFSEconsultaPortType::Namespace();
    op.Operacao = L("cancelarNfse");
    op.Argumentos = {{L("xml"), xml}};
    op.SoapAction = L("urn:cancelarNfse");
    op.Soap12 = true;
    return nWsNfse::ChamarOperacao(RequisicaoSoap(), op);
}
