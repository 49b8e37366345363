// The services of system 16.
#include "billing/nfse/cities_more/KalvoWsdlFozIguacu.h"

#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/xml/XmlDocument.h"

#include <QRegularExpression>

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
    // The request goes as XML content: parsed first, so that only a well-formed document is sent. Its signatures
    // were made on the document alone; the envelope around it declares default namespaces only, and the document
    // sets its own default (an empty one when it has none), so the namespaces in scope of every signed element
    // are the ones it was signed with and the city verifies it where it stands.
    const auto doc = TnXMLDocument::CarregarTexto(RemoverDeclaracaoXml(xml));
    QString conteudo = nXml::RemoverDeclaracao(doc->Xml()).trimmed();
    static const QRegularExpression fimDoNome(L("[\\s/>]")), padraoDeclarado(L("\\sxmlns\\s*="));
    const qsizetype fimNome = conteudo.indexOf(fimDoNome, 1);
    if (fimNome > 0 && !conteudo.left(conteudo.indexOf(u'>')).contains(padraoDeclarado))
        conteudo.insert(fimNome, L(" xmlns=\"\""));
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Url = endereco;
    r.Envelope = L("<?xml version=\"1.0\" encoding=\"utf-8\"?><Envelope xmlns=\"%1\"><Body><%2 xmlns=\"%3\"><xml>%4"
                   "</xml></%2></Body></Envelope>")
                     .arg(L(nSoap::Ns12), operacao, nXml::ConverterXMLParaTexto(Namespace()), conteudo);
    r.SoapAction = Namespace() + operacao;
    r.Soap12 = true;
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    return nWsNfse::ConteudoRetorno(EnviarMensagemSoap(r).Resposta);
}
