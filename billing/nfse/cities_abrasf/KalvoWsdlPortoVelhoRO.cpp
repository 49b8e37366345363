// The clients of Porto Velho RO.
#include "billing/nfse/cities_abrasf/KalvoWsdlPortoVelhoRO.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/nfse/Soap.h"
#include "framework/xml/XmlDocument.h"

#include <QUrl>

QString TWsdlServicoRO0017::Cabecalho()
{
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cabecalho xmlns=\"%1\" versao=\"2.00\"><versaoDados>2.00"
             "</versaoDados></cabecalho>")
        .arg(nXml::ConverterXMLParaTexto(nCidadesAbrasf::NsAbrasfCurto()));
}

QString TWsdlServicoRO0017::Operar(const QString &xml, const QString &operacao)
{
    if (Url().trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e de Porto Velho (sistema 37) não está configurado."));
    const QString ns = KalvoCancelamentoNfse::NsAbrasfServico();
    TnOperacaoSoap op;
    op.Namespace = ns;
    op.Operacao = operacao + L("Request");
    op.Argumentos = {{L("nfseCabecMsg"), Cabecalho()}, {L("nfseDadosMsg"), xml}};
    op.SoapAction = ns + u'/' + operacao;
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    QUrl url(r.Url);
    if (url.query().compare(L("wsdl"), Qt::CaseInsensitive) == 0) {
        url.setQuery(QString());
        r.Url = url.toString();
    }
    return nWsNfse::ChamarOperacao(r, op);
}
