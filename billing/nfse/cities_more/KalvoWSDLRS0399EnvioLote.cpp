// The lot reception service of system 51.
#include "billing/nfse/cities_more/KalvoWSDLRS0399EnvioLote.h"

#include "framework/core/Literal.h"

QString TNFSEremessaPortType::Namespace()
{
    // One provider namespace for the reception and the consultation services.
    return TNFSEconsultaPortType::Namespace();
}

QString TNFSEremessaPortType::Chamar(const QString &operacao, const QString &xml)
{
    return nRS0399::ChamarOperacao(FBase, operacao, {{L("xml"), xml}});
}

QString TNFSEremessaPortType::recepcionarLoteRpsDocumento(const QString &xml, qint64 numeroDocumento)
{
    return nRS0399::ChamarOperacao(FBase, L("recepcionarLoteRpsDocumento"),
                                   {{L("xml"), xml}, {L("numeroDocumento"), QString::number(numeroDocumento)}});
}

TNFSEremessaPortType GetNFSEremessaPortType(const TnEnviarMensagemSoapRequest &base)
{
    if (base.Url.trimmed().isEmpty())
        throw EnException(L("O endereço de envio do serviço de NFS-e (URLEnvio) não está configurado."));
    return TNFSEremessaPortType(base);
}
