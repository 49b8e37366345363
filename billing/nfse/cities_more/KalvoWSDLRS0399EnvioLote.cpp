// The lot reception service of system 51.
#include "billing/nfse/cities_more/KalvoWSDLRS0399EnvioLote.h"

#include "billing/nfse/core/KalvoWSDLRS0399ConsultarNFSe.h"
#include "framework/core/Literal.h"

QString TNFSEremessaPortType::Namespace()
{
    // One provider namespace for the reception and the consultation services.
    return TNFSEconsultaPortType::Namespace();
}

QString TNFSEremessaPortType::Chamar(const QString &operacao, const QList<QPair<QString, QString>> &argumentos)
{
    TnOperacaoSoap op;
    op.Namespace = Namespace();
    op.Operacao = operacao;
    op.Argumentos = argumentos;
    op.SoapAction = nWsNfse::AcaoDaOperacao(L("urn:%operationName%"), operacao);
    op.Soap12 = true;
    return nWsNfse::ChamarOperacao(FBase, op);
}

QString TNFSEremessaPortType::recepcionarLoteRps(const QString &xml)
{
    return Chamar(L("recepcionarLoteRps"), {{L("xml"), xml}});
}

QString TNFSEremessaPortType::recepcionarLoteRpsDocumento(const QString &xml, qint64 numeroDocumento)
{
    return Chamar(L("recepcionarLoteRpsDocumento"),
                  {{L("xml"), xml}, {L("numeroDocumento"), QString::number(numeroDocumento)}});
}

QString TNFSEremessaPortType::recepcionarLoteRpsLimitado(const QString &xml)
{
    return Chamar(L("recepcionarLoteRpsLimitado"), {{L("xml"), xml}});
}

TNFSEremessaPortType GetNFSEremessaPortType(const TnEnviarMensagemSoapRequest &base)
{
    if (base.Url.trimmed().isEmpty())
        throw EnException(L("O endereço de envio do serviço de NFS-e (URLEnvio) não está configurado."));
    return TNFSEremessaPortType(base);
}
