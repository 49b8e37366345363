// The version-2 services of system 82.
#include "billing/nfse/core/KalvoWSDLBethaVersao2.h"

#include "framework/core/Literal.h"
#include "framework/core/Settings.h"

// Wraps a header and a data message into a SOAP operation and sends it through
// nWsNfse::ChamarOperacao. The service classes obtain a new client from Servico for each call and
// pass it the text of PegarCabecalho with their XML.
QString TNfseWS::Namespace()
{
    return TnSettings::Instance()
        .Value(L("nfse/bethaVersao2/namespace"), L("http://www.betha.com.br/e-nota-contribuinte-ws"))
        .toString();
}

QString TNfseWS::SoapAction(const QString &operacao)
{
    if (operacao == L("ConsultarNfsePorRps"))
        return L("ConsultarNfseRpsEnvio");
    return operacao + L("Envio");
}

QString TNfseWS::Chamar(const QString &operacao, const QString &nfseCabecMsg, const QString &nfseDadosMsg)
{
    TnOperacaoSoap op;
    op.Namespace = Namespace();
    op.Operacao = operacao;
    op.Argumentos = {{L("nfseCabecMsg"), nfseCabecMsg}, {L("nfseDadosMsg"), nfseDadosMsg}};
    op.SoapAction = SoapAction(operacao);
    return nWsNfse::ChamarOperacao(FBase, op);
}

TNfseWS GetNfseWS(bool, const TnEnviarMensagemSoapRequest &base)
{
    // Fails before a client exists, so a blank address is reported as a configuration error.
    if (base.Url.trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e versão 2 (sistema 82) não está configurado."));
    return TNfseWS(base);
}

QString TWsdlServicoBethaVersao2::PegarCabecalho()
{
    // The header takes its namespace from the same setting as the operation, so changing the
    // setting moves both together.
    return L("<cabecalho xmlns=\"%1\" versao=\"2.02\"><versaoDados>2.02</versaoDados></cabecalho>")
        .arg(TNfseWS::Namespace());
}

TNfseWS TWsdlServicoBethaVersao2::Servico()
{
    SetMostrarExceptionPadrao(false);
    return GetNfseWS(false, RequisicaoSoap());
}
