// The SimplISS web service.
#include "billing/nfse/cities_abrasf/KalvoWsdlSimplISS.h"

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/xml/AssinaturaXml.h"
#include "framework/xml/XmlDocument.h"

namespace
{
// Text values placed in the markup below pass through here; a login or password with "&" or "<"
// would otherwise break the envelope.
QString Esc(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}
} // namespace

namespace nSimplISS
{
QString NamespaceServico()
{
    return KalvoCancelamentoNfse::NsProvedor(L("SimplISS"), L("urn:simpliss:servico"));
}

QString NamespaceNfse()
{
    return KalvoCancelamentoNfse::NsProvedor(L("SimplISSNfse"), L("urn:simpliss:nfse"));
}

QString NamespaceContrato()
{
    // Derived from the service namespace, so changing that setting moves the contract namespace
    // too.
    return NamespaceServico() + L(".Cn");
}

QString SoapAction(const QString &operacao)
{
    // The slash before the interface is written here because the default namespace does not end in
    // one.
    return NamespaceServico() + L("/INfseService/") + operacao;
}

QString ConsultarLoteRpsEnvio(const QString &login, const QString &protocolo, const QString &inscricaoMunicipal)
{
    // The argument order differs from the element order: the registration fills the second place
    // and the protocol the third. The prefix "sis" is not declared here, so the fragment reads
    // only inside the envelope of MontarEnvelope, whose default namespace also covers the
    // unprefixed elements.
    return L("<sis:ConsultarLoteRpsEnvio><Prestador><Cnpj>%1</Cnpj><InscricaoMunicipal>%2</InscricaoMunicipal>"
             "</Prestador><Protocolo>%3</Protocolo></sis:ConsultarLoteRpsEnvio>")
        .arg(Esc(login), Esc(inscricaoMunicipal), Esc(protocolo));
}
} // namespace nSimplISS

TWsdlServicoSimplISS::TWsdlServicoSimplISS(TnWsdlServicoParams params, QString login, QString senha)
    : TWsdlServico(std::move(params)), FLogin(std::move(login)), FSenha(std::move(senha))
{
    SetMostrarExceptionPadrao(false);
    // The password joins the list that masks the logs, unless it is empty or already there.
    // FParams is used because params has been moved into the base by now.
    if (!FSenha.isEmpty() && !FParams.Segredos.contains(FSenha))
        FParams.Segredos << FSenha;
}

QString TWsdlServicoSimplISS::MontarEnvelope(const QString &xml, const QString &operacao) const
{
    using namespace nSimplISS;
    // Opening and closing are two templates with their own numbering: "%3" is the NFS-e namespace
    // in the first and the operation in the second. The request is joined between them after both
    // are filled, so its percent signs stay as they are.
    return L("<?xml version=\"1.0\" encoding=\"utf-8\" ?><soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:sis=\"%2\" "
             "xmlns:nfse=\"%3\" xmlns:xd=\"%6\" xmlns:sis1=\"%4\"><soapenv:Header/>"
             "<soapenv:Body><sis:%5 xmlns=\"%3\">")
               .arg(L(nSoap::Ns11), Esc(NamespaceServico()), Esc(NamespaceNfse()), Esc(NamespaceContrato()), operacao,
                    L(nAssinaturaXml::kNsDsig)) +
           nXml::RemoverDeclaracao(xml) +
           L("<sis:pParam><sis1:P1>%1</sis1:P1><sis1:P2>%2</sis1:P2></sis:pParam></sis:%3></soapenv:Body>"
             "</soapenv:Envelope>")
               .arg(Esc(FLogin), Esc(FSenha), operacao);
}

QString TWsdlServicoSimplISS::Operar(const QString &xml, const QString &operacao)
{
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    // The login and password in the body identify the caller, so whatever certificate
    // RequisicaoSoap supplied is dropped before sending.
    r.Certificado.clear();
    r.VincularCertificado = false;
    r.Envelope = MontarEnvelope(xml, operacao);
    r.SoapAction = nSimplISS::SoapAction(operacao);
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    const auto doc = TnXMLDocument::CarregarTexto(EnviarMensagemSoap2(r));
    const TnXmlNode body = doc->Raiz().PrimeiroFilho(L("Body"));
    // The result is found by position, the first child of the body's first child, so the same code
    // serves every operation whatever its answer elements are called.
    const TnXmlNode resultado = body.PrimeiroFilho().PrimeiroFilho();
    if (resultado.IsNull())
        throw EnException(L("A resposta do serviço não traz o resultado da operação %1.").arg(operacao));
    // The result element itself is included, so the caller receives markup with a single root.
    return resultado.OuterXml();
}

QString TWsdlServicoSimplISSCancelar::ChamarCancelarNfse(const QString &numeroNfse, const QString &inscricaoMunicipal,
                                                         int codigoMunicipio)
{
    // The first arg call fills the three texts and the second the one place left, the municipality
    // code. Only the invoice number is trimmed. The cancellation code is fixed at 1.
    return ChamarAndLog(
        L("<sis:CancelarNfseEnvio><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>%1</Numero><Cnpj>%2"
          "</Cnpj><InscricaoMunicipal>%3</InscricaoMunicipal><CodigoMunicipio>%4</CodigoMunicipio>"
          "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
          "</sis:CancelarNfseEnvio>")
            .arg(Esc(numeroNfse.trimmed()), Esc(FLogin), Esc(inscricaoMunicipal))
            .arg(codigoMunicipio));
}
