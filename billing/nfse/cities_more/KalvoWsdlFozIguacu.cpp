// The services of system 16.
#include "billing/nfse/cities_more/KalvoWsdlFozIguacu.h"

#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/xml/XmlDocument.h"

QString TWsdlServicoFozIguacu::Namespace()
{
    return TnSettings::Instance().Value(L("nfse/pr0119/namespace"), L("urn:nfse.pr0119")).toString();
}

QString TWsdlServicoFozIguacu::RemoverDeclaracaoXml(const QString &texto)
{
    return nXml::RemoverDeclaracao(texto).trimmed();
}

QString TWsdlServicoFozIguacu::ChamarOperacao(int codigo, const QString &endereco, const QString &xml)
{
    static const char *operacoes[] = {"RecebeLoteRPS", "ConsultarLoteRPS", "ConsultarSituacaoLoteRPS",
                                      "CancelamentoNFSE"};
    if (codigo < 0 || codigo > 3)
        throw EnException(L("Operação %1 desconhecida no serviço de NFS-e do sistema 16.").arg(codigo));
    if (endereco.trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e do município (sistema 16) não está configurado."));
    const QString operacao = L(operacoes[codigo]);
    // The request goes as XML content: parsed first, so that only a well-formed document is sent.
    const QString conteudo = TnXMLDocument::CarregarTexto(RemoverDeclaracaoXml(xml))->Xml();
    TnEnvelopeSoap e;
    e.Soap12 = true;
    e.Corpo =
        L("<%1 xmlns=\"%2\"><xml>%3</xml></%1>").arg(operacao, nXml::ConverterXMLParaTexto(Namespace()), conteudo);
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Url = endereco;
    r.Envelope = nSoap::Envelopar(e);
    r.SoapAction = Namespace() + operacao;
    r.Soap12 = true;
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    return nWsNfse::ConteudoRetorno(EnviarMensagemSoap(r).Resposta);
}
