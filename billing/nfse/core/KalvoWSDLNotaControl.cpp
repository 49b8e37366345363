// The NotaControl SOAP interface.
#include "billing/nfse/core/KalvoWSDLNotaControl.h"

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"

// Sends each NotaControl operation as a SOAP 1.2 call whose single argument is the request
// document. The public methods only fix the operation name; Chamar adds namespace and action, and
// GetServicosSoap supplies the client with a checked address.
QString ServicosSoap::Namespace()
{
    return TnSettings::Instance()
        .Value(L("nfse/notacontrol/namespace"), L("http://www.notacontrol.com.br/webservice/nfd"))
        .toString();
}

QString ServicosSoap::Chamar(const QString &operacao, const QString &xml)
{
    TnOperacaoSoap op;
    op.Namespace = Namespace();
    op.Operacao = operacao;
    op.Argumentos << qMakePair(L("xml"), xml);
    // The action is built from the same namespace setting as the operation, with %operationName%
    // as the place of the name, so the two stay in step.
    op.SoapAction = nWsNfse::AcaoDaOperacao(Namespace() + L("/%operationName%"), operacao);
    op.Soap12 = true;
    return nWsNfse::ChamarOperacao(FBase, op);
}

// clang-format off
QString ServicosSoap::RecepcionarLoteRps(const QString &x) { return Chamar(L("RecepcionarLoteRps"), x); }
QString ServicosSoap::ConsultaSituacaoLoteRPS(const QString &x) { return Chamar(L("ConsultaSituacaoLoteRPS"), x); }
// Consulta and Consultar are distinct operation names sent exactly as spelled, so neither method
// can stand in for the other.
QString ServicosSoap::ConsultarSituacaoLoteRPS(const QString &x) { return Chamar(L("ConsultarSituacaoLoteRPS"), x); }
QString ServicosSoap::ConsultaNFSePorRPS(const QString &x) { return Chamar(L("ConsultaNFSePorRPS"), x); }
QString ServicosSoap::ConsultarNFSePorRPS(const QString &x) { return Chamar(L("ConsultarNFSePorRPS"), x); }
QString ServicosSoap::ConsultarLoteRps(const QString &x) { return Chamar(L("ConsultarLoteRps"), x); }
QString ServicosSoap::ConsultarNfse(const QString &x) { return Chamar(L("ConsultarNfse"), x); }
QString ServicosSoap::CancelarNfse(const QString &x) { return Chamar(L("CancelarNfse"), x); }
// clang-format on

ServicosSoap GetServicosSoap(const QString &addr, TnEnviarMensagemSoapRequest base)
{
    // The address is checked before it replaces any Url already in `base`; the other fields of
    // `base` are kept.
    if (addr.trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e do provedor (URLAmbiente) não está configurado."));
    base.Url = addr.trimmed();
    return ServicosSoap(std::move(base));
}
