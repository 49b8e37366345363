// The ABRASF-family cancellation requests and their answer readers.
#include "billing/processes/KalvoCancelamentoNfseAbrasf.h"

#include "billing/nfse/cities_own/KalvoWsdlCaxiasSul.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWSDLBethaVersao2.h"
#include "framework/core/Literal.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

namespace KalvoCancelamentoNfseAbrasf
{
using namespace KalvoCancelamentoNfse;
using TnLayout = TnLayoutPedidoCancelamento;

namespace
{
// The providers' own namespaces are settings ("nfse/ns<Nome>"); the defaults stand in until each municipality's
// client is installed with the address it publishes.
QString Xmlns(const QString &ns)
{
    return L(" xmlns=\"%1\"").arg(ns);
}

QString NsPronim()
{
    return NsProvedor(L("Pronim"), L("urn:nfse:pronim"));
}
QString NsItajai()
{
    return NsProvedor(L("ItajaiSC"), L("urn:nfse:itajai-sc"));
}
QString NsSinop()
{
    return NsProvedor(L("SinopMT"), L("urn:nfse:sinop-mt"));
}
QString NsOlinda()
{
    return NsProvedor(L("OlindaPE"), L("urn:nfse:olinda-pe"));
}

// The layouts of the ABRASF 2.0x family: the namespace on Pedido for signing, moved to the wrapper.
TnLayout Abrasf2(const char *codigo)
{
    TnLayout l;
    l.DeclaracoesPedido = Xmlns(NsAbrasf2());
    l.AtributoId = L("Id");
    l.CnpjEmCpfCnpj = true;
    l.CodigoCancelamento = L(codigo);
    return l;
}

// Aracaju and Pronim version 2: no namespace, unsigned.
TnLayout SemNamespace(const char *codigo)
{
    TnLayout l;
    l.Declaracao = false;
    l.AtributoId = L("Id");
    l.CnpjEmCpfCnpj = true;
    l.CodigoCancelamento = L(codigo);
    l.Assinar = false;
    return l;
}

QDateTime DataHora(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QDateTime() : nXml::DateTimeXMLToDateTime(texto.trimmed());
}
} // namespace

QString MontarXMLCancelamentoAbrasf(int sistema, const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l;
    l.DeclaracoesPedido = Xmlns(NsAbrasf1());
    l.Inscricao = (sistema == 16 || sistema == 49 || sistema == 67) ? TnLayout::imQuandoPreenchida : TnLayout::imNunca;
    l.CodigoCancelamento = sistema == 51 ? L("E506") : L("0");
    l.Indentacao = 2;
    return MontarPedidoCancelamento(l, nfse, certificado);
}

QString MontarXMLCancelamentoAbrasfAracajuSE(const TNFSeGerada &nfse)
{
    return MontarPedidoCancelamento(SemNamespace("4"), nfse, QString());
}

QString MontarXMLCancelamentoPronimVersao2(const TNFSeGerada &nfse)
{
    return MontarPedidoCancelamento(SemNamespace("4"), nfse, QString());
}

QString MontarXMLCancelamentoErechimRS(const TNFSeGerada &nfse, const QString &certificado)
{
    return MontarPedidoCancelamento(Abrasf2("2"), nfse, certificado);
}

// Betha version 2: the provider's namespace on Pedido for signing, moved to the wrapper; Id "1", code 1.
QString MontarXMLCancelamentoBethaVersao2(const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l = Abrasf2("1");
    l.Declaracao = false;
    l.DeclaracoesPedido = Xmlns(TNfseWS::Namespace());
    l.ValorId = L("1");
    l.Inscricao = TnLayout::imSempre;
    l.Transformacoes = L("TransformEnvelopedSignature;TransformC14N");
    return MontarPedidoCancelamento(l, nfse, certificado);
}

QString MontarXMLCancelamentoBeloHorizonteMG(const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l = Abrasf2("2");
    l.CnpjEmCpfCnpj = false;
    l.Inscricao = TnLayout::imSempre;
    return MontarPedidoCancelamento(l, nfse, certificado);
}

QString MontarXMLCancelamentoJoaoPessoaPB(const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l = Abrasf2("2");
    l.Indentacao = 2;
    return MontarPedidoCancelamento(l, nfse, certificado);
}

QString MontarXMLCancelamentoDigifred(const TNFSeGerada &nfse, const QString &certificado)
{
    return MontarXMLCancelamentoJoaoPessoaPB(nfse, certificado);
}

QString MontarXMLCancelamentoJuizDeForaMG(const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l = Abrasf2("2");
    l.CnpjEmCpfCnpj = false;
    l.Indentacao = 2;
    return MontarPedidoCancelamento(l, nfse, certificado);
}

QString MontarXMLCancelamentoNatalRN(const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l;
    l.Declaracao = false;
    l.DeclaracoesPedido = L(" xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" xmlns=\"%3\"").arg(NsXsi(), NsXsd(), NsAbrasf1());
    l.AtributoId = L("Id");
    l.CodigoCancelamento = L("1");
    l.Transformacoes = L("TransformEnvelopedSignature;TransformC14N");
    l.Indentacao = 2;
    return MontarPedidoCancelamento(l, nfse, certificado);
}

// Pronim takes the request as escaped text inside its own operation.
QString MontarXMLCancelamentoPronim(const TNFSeGerada &nfse)
{
    TnLayout l;
    l.Declaracao = false;
    l.ValorId = QString();
    l.Assinar = false;
    QString pedido = MontarPedidoCancelamento(l, nfse, QString());
    pedido.replace(u'&', L("&amp;")).replace(u'<', L("&lt;")).replace(u'>', L("&gt;"));
    return L("<CancelarNfse") + Xmlns(NsPronim()) + L("><xmlEnvio>") + pedido + L("</xmlEnvio></CancelarNfse>");
}

// Sinop: Pedido alone, with the provider's prefix declared on it. The declaration is in scope of the signed
// element, so it stays where it was signed: removed afterwards it would leave a digest the request no longer
// matches; kept, the request verifies on its own and inside the provider's envelope that declares the prefix.
QString MontarXMLCancelamentoSinopMT(const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l;
    l.Declaracao = false;
    l.Envelopar = false;
    l.MoverDeclaracoes = false;
    l.DeclaracoesPedido = L(" xmlns:fiss=\"%1\"").arg(NsSinop());
    l.CodigoCancelamento = L("5");
    l.Transformacoes = L("TransformEnvelopedSignature;TransformC14N");
    return MontarPedidoCancelamento(l, nfse, certificado);
}

QString MontarXMLCancelamentoItajaiSC(const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l;
    l.DeclaracoesEnvio = Xmlns(NsItajai());
    l.ValorId = L("assinar");
    l.Inscricao = TnLayout::imNunca;
    l.CodigoCancelamento = L("C001");
    l.Indentacao = 4;
    return MontarPedidoCancelamento(l, nfse, certificado);
}

QString MontarXMLCancelamentoMaringaPR(const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l;
    l.DeclaracoesPedido = L(" xmlns=\"%1\" xmlns:ds=\"%2\" xmlns:xsi=\"%3\" xsi:schemaLocation=\"%1 nfse_v2.01.xsd\"")
                              .arg(NsAbrasf2(), NsDsig(), NsXsi());
    // The request carries an identifier its signature can refer to: an empty Id leaves the reference pointing at
    // nothing a verifier can find.
    l.AtributoId = L("Id");
    l.ValorId = L("canc1");
    l.CnpjEmCpfCnpj = true;
    l.CodigoCancelamento = L("1");
    l.Transformacoes = L("TransformEnvelopedSignature;TransformC14N");
    l.Indentacao = 2;
    return MontarPedidoCancelamento(l, nfse, certificado);
}

// Olinda: the signed Pedido goes inside the municipality's SOAP operation, under the declarations it was signed
// with.
QString MontarXMLCancelamentoOlindaPE(const TNFSeGerada &nfse, const QString &certificado)
{
    TnLayout l;
    l.Envelopar = false;
    l.MoverDeclaracoes = false;
    l.DeclaracoesPedido = L(" xmlns=\"%1\" xmlns:SOAP-ENV=\"%2\" xmlns:xsd=\"%3\" xmlns:xsi=\"%4\"")
                              .arg(NsOlinda(), NsSoap11(), NsXsd(), NsXsi());
    l.ValorId = L("1");
    l.CodigoCancelamento = L("C001");
    QString xml = MontarPedidoCancelamento(l, nfse, certificado);
    const QString abertura = L("<Pedido") + l.DeclaracoesPedido + L(">");
    const qsizetype p = xml.indexOf(abertura);
    if (p >= 0)
        xml.replace(p, abertura.size(),
                    L("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" xmlns:xsd=\"%2\" xmlns:xsi=\"%3\"><SOAP-ENV:Body>"
                      "<CancelarNfse xmlns=\"%4\"><Arg><Pedido>")
                        .arg(NsSoap11(), NsXsd(), NsXsi(), NsOlinda()));
    return xml + L("</Arg></CancelarNfse></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

// Caxias do Sul: its own request by the verification code, signed as a whole.
QString MontarXMLCancelamentoCaxiasSulRS(const TNFSeGerada &nfse, const QString &certificado)
{
    TnAssinarXmlRequest a;
    a.Xml = L("<pedCancelaNFSe><CNPJ>%1</CNPJ><chvAcessoNFS-e>%2</chvAcessoNFS-e><motivo>2</motivo></pedCancelaNFSe>")
                .arg(nfse.CnpjPrestador.toHtmlEscaped(), nfse.CodigoVerificacao.trimmed().toHtmlEscaped());
    a.Certificado = certificado;
    a.Opcoes.Elemento = L("pedCancelaNFSe");
    a.Opcoes.Posicao = L("pedCancelaNFSe");
    a.Opcoes.Transformacoes = L("TransformEnvelopedSignature");
    TnUtilNFSE::AssinarTagXML(a);
    return nCaxiasSul::Operacao(L("cancelarNotaFiscal"), nXml::RemoverDeclaracao(a.Xml));
}

QString MontarXMLCancelamento(int sistema, const TNFSeGerada &nfse, const QString &certificado)
{
    switch (sistema) {
    case 106:
        return MontarXMLCancelamentoAbrasfAracajuSE(nfse);
    case 49:
        return MontarXMLCancelamentoErechimRS(nfse, certificado);
    case 62:
    case 66:
        return MontarXMLCancelamentoBeloHorizonteMG(nfse, certificado);
    case 82:
        return MontarXMLCancelamentoBethaVersao2(nfse, certificado);
    case 15:
        return MontarXMLCancelamentoNatalRN(nfse, certificado);
    case 29:
    case 34:
        return MontarXMLCancelamentoPronim(nfse);
    case 95:
    case 96:
        return MontarXMLCancelamentoPronimVersao2(nfse);
    case 67:
        return MontarXMLCancelamentoSinopMT(nfse, certificado);
    case 12:
        return MontarXMLCancelamentoItajaiSC(nfse, certificado);
    case 41:
        return MontarXMLCancelamentoJoaoPessoaPB(nfse, certificado);
    case 25:
        return MontarXMLCancelamentoDigifred(nfse, certificado);
    case 42:
        return MontarXMLCancelamentoJuizDeForaMG(nfse, certificado);
    case 19:
        return MontarXMLCancelamentoMaringaPR(nfse, certificado);
    case 31:
        return MontarXMLCancelamentoOlindaPE(nfse, certificado);
    case 69:
    case 98:
        return MontarXMLCancelamentoCaxiasSulRS(nfse, certificado);
    default:
        return MontarXMLCancelamentoAbrasf(sistema, nfse, certificado);
    }
}

bool SemCertificado(int sistema)
{
    return sistema == 29 || sistema == 34 || sistema == 95 || sistema == 96;
}

void MontarRetornoWSCancelarNFSeAbrasf(const QString &xml, TRetornoWS &r)
{
    LerRetornoCancelamentoAbrasf(xml, r, true);
}

void MontarRetornoWSCancelarNFSeNatalRN(const QString &xml, TRetornoWS &r)
{
    r.Sucesso = false;
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    nXml::LimparNoVazio(doc->Raiz());
    if (!nXml::PegarNodePorNome(doc->Raiz(), L("Confirmacao")).IsNull()) {
        r.Sucesso = true;
        r.DataCancelamento = DataHora(nXml::ValueTagOrEmpty(doc->Raiz(), L("Datahora")));
        return;
    }
    const TnXmlNode lista = nXml::PegarNodePorNome(doc->Raiz(), L("ListaMensagemRetorno"));
    if (!lista.IsNull()) {
        const TnXmlNode m = nXml::PegarNodePorNome(lista, L("MensagemRetorno"));
        r.Titulo = nXml::ValueTagOrEmpty(m, L("Codigo")) + L(" - ") + nXml::ValueTagOrEmpty(m, L("Mensagem"));
        return;
    }
    r.Titulo = L("Erro Desconhecido");
}

// Accepted only with a situation that is there and is not the refusal "200": an answer without "sit" is no
// confirmation.
void MontarRetornoWSCancelarNFSeCaxiasSulRS(const QString &xml, TRetornoWS &r)
{
    r.Sucesso = false;
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    nXml::LimparNoVazio(doc->Raiz());
    const QString sit = nXml::ValueTagOrEmpty(doc->Raiz(), L("sit")).trimmed();
    if (!sit.isEmpty() && sit != L("200")) {
        r.Sucesso = true;
        r.DataCancelamento = DataHora(nXml::ValueTagOrEmpty(doc->Raiz(), L("dhRecbto")));
        return;
    }
    const TnXmlNode mot = nXml::PegarNodePorNome(doc->Raiz(), L("mot"));
    r.Titulo = mot.IsNull() ? L("Erro Desconhecido") : mot.Texto().trimmed();
}

void LerRetorno(int sistema, const QString &xml, TRetornoWS &r)
{
    if (sistema == 15)
        MontarRetornoWSCancelarNFSeNatalRN(xml, r);
    else if (sistema == 69 || sistema == 98)
        MontarRetornoWSCancelarNFSeCaxiasSulRS(xml, r);
    else
        MontarRetornoWSCancelarNFSeAbrasf(xml, r);
}
} // namespace KalvoCancelamentoNfseAbrasf
