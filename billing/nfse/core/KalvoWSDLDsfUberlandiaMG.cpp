// The lot service of the DSF systems.
#include "billing/nfse/core/KalvoWSDLDsfUberlandiaMG.h"

#include "framework/core/Literal.h"
#include "framework/core/Settings.h"

// Sends each lot operation as a SOAP call with one text argument, under a namespace read from the
// settings at every call.
QString TLoteRps::Namespace()
{
    return TnSettings::Instance().Value(L("nfse/dsf/namespace"), L("urn:nfse.dsf.loterps")).toString();
}

QString TLoteRps::Chamar(const QString &operacao, const QString &mensagemXml)
{
    TnOperacaoSoap op;
    op.Namespace = Namespace();
    op.Operacao = operacao;
    op.Argumentos = {{L("mensagemXml"), mensagemXml}};
    return nWsNfse::ChamarOperacao(FBase, op);
}

TLoteRps GetLoteRps(bool, const TnEnviarMensagemSoapRequest &base)
{
    // An address of blanks counts as empty and throws here, before a client is built or a request
    // is sent.
    if (base.Url.trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de lotes de NFS-e (DSF) não está configurado."));
    return TLoteRps(base);
}
