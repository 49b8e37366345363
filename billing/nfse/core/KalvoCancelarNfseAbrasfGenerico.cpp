// The ABRASF cancellation request writer, its answer reader and the cancellation base.
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"

#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

namespace KalvoCancelamentoNfse
{
namespace
{
// The setting's key is "nfse/ns" followed by the name, so "Abrasf1" is looked up as
// nfse/nsAbrasf1; `padrao` applies when the setting is absent.
QString Ns(const char *nome, const char *padrao)
{
    return TnSettings::Instance().Value(L("nfse/ns") + L(nome), L(padrao)).toString();
}

// Escapes the double quote as well as <, > and &, so the result fits both element text and the
// quoted Id attribute.
QString Esc(const QString &t)
{
    return t.toHtmlEscaped();
}
} // namespace

QString NsAbrasf1()
{
    return Ns("Abrasf1", "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
}
QString NsAbrasf2()
{
    return Ns("Abrasf2", "http://www.abrasf.org.br/nfse.xsd");
}
QString NsAbrasfServico()
{
    return Ns("AbrasfServico", "http://nfse.abrasf.org.br");
}
QString NsXsi()
{
    return L("http://www.w3.org/2001/XMLSchema-instance");
}
QString NsXsd()
{
    return L("http://www.w3.org/2001/XMLSchema");
}
QString NsDsig()
{
    return L(nAssinaturaXml::kNsDsig);
}
QString NsSoap11()
{
    return L("http://schemas.xmlsoap.org/soap/envelope/");
}
QString NsProvedor(const QString &nome, const QString &padrao)
{
    return TnSettings::Instance().Value(L("nfse/ns") + nome, padrao).toString();
}

// Builds the request in a fixed order: text, optional envelope, optional service message,
// signature, moved declarations, XML declaration. What comes before the signature is in scope when
// the digest is computed, so moving a step across it can invalidate the signature.
QString MontarPedidoCancelamento(const TnLayoutPedidoCancelamento &l, const TNFSeGerada &nfse,
                                 const QString &certificado)
{
    // Indentation is blanks only, with no line breaks: with Indentacao 2, level 3 gives six
    // blanks, and with 0 nothing. These blanks inside the signed element are part of its digest.
    const auto ind = [&](int nivel) { return QString(nivel * l.Indentacao, u' '); };
    const auto el = [](const char *nome, const QString &valor) { return L("<%1>%2</%1>").arg(L(nome), Esc(valor)); };
    QString id;
    if (!l.AtributoId.isEmpty())
        id = L(" %1=\"%2\"").arg(l.AtributoId, Esc(l.ValorId));
    // Inside CpfCnpj the Cnpj element sits one level deeper, which changes only its blanks.
    const int nCnpj = l.CnpjEmCpfCnpj ? 4 : 3;
    QString cnpj = ind(nCnpj) + el("Cnpj", nfse.CnpjPrestador);
    if (l.CnpjEmCpfCnpj)
        cnpj = ind(3) + L("<CpfCnpj>") + cnpj + ind(3) + L("</CpfCnpj>");
    const QString im = nfse.InscricaoMunicipalPrestador.trimmed();
    // With imSempre the element is written even when empty; with imQuandoPreenchida it needs a
    // non-blank registration; any other choice leaves it out.
    const bool comIm = l.Inscricao == TnLayoutPedidoCancelamento::imSempre ||
                       (l.Inscricao == TnLayoutPedidoCancelamento::imQuandoPreenchida && !im.isEmpty());

    // The whole document is signed as it will be sent (the namespaces in scope of the signed element are part of
    // its digest); declarations written on Pedido for signing then move to the wrapper, still in scope.
    const QString aberturaPedido = L("<Pedido") + l.DeclaracoesPedido + L(">");
    const QString aberturaEnvio = L("<CancelarNfseEnvio") + l.DeclaracoesEnvio + L(">");
    QString xml = aberturaPedido + ind(1) + L("<InfPedidoCancelamento") + id + L(">") + ind(2) +
                  L("<IdentificacaoNfse>") + ind(3) + el("Numero", nfse.NumeroNfse) + cnpj +
                  (comIm ? el("InscricaoMunicipal", im) : QString()) + ind(3) +
                  el("CodigoMunicipio", nfse.CodigoMunicipio) + ind(2) + L("</IdentificacaoNfse>") + ind(2) +
                  el("CodigoCancelamento", l.CodigoCancelamento) + ind(1) + L("</InfPedidoCancelamento></Pedido>");
    if (l.Envelopar)
        xml = aberturaEnvio + xml + L("</CancelarNfseEnvio>");
    // The service's message is put around the request before signing, so the signature is made
    // with the message's namespaces already in scope.
    if (l.Mensagem)
        xml = l.Mensagem(xml);
    if (l.Assinar) {
        TnAssinarXmlRequest a;
        a.Xml = xml;
        a.Certificado = certificado;
        a.Opcoes.Elemento = L("InfPedidoCancelamento");
        a.Opcoes.Transformacoes = l.Transformacoes;
        TnUtilNFSE::AssinarTagXML(a);
        xml = a.Xml;
    }
    // The opening tags are searched exactly as they were written above. With Envelopar, <Pedido
    // xmlns="u"> becomes <Pedido>, and <CancelarNfseEnvio> becomes <CancelarNfseEnvio xmlns="u">.
    // A tag not found in that form is left as it is.
    if (l.MoverDeclaracoes && !l.DeclaracoesPedido.isEmpty()) {
        const qsizetype p = xml.indexOf(aberturaPedido);
        if (p >= 0)
            xml.replace(p, aberturaPedido.size(), L("<Pedido>"));
        const qsizetype e = l.Envelopar ? xml.indexOf(aberturaEnvio) : -1;
        if (e >= 0)
            xml.replace(e, aberturaEnvio.size(),
                        L("<CancelarNfseEnvio") + l.DeclaracoesPedido + l.DeclaracoesEnvio + L(">"));
    }
    // An XML declaration may only open a document, so it is not put before a text that Mensagem
    // has already wrapped. It lies outside the signed element and can be added after signing.
    if (l.Declaracao && !l.Mensagem)
        xml = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
    return xml;
}

// Reads the answer in order: a missing response element, the city's messages, then two shapes of
// confirmation. Sucesso turns true only where a cancellation date element was found; every other
// way out leaves it false with Titulo set from the answer or to the unknown error.
void LerRetornoCancelamentoAbrasf(const QString &xml, TRetornoWS &r, bool padraoProcesso)
{
    r.Sucesso = false;
    QString texto = xml;
    if (padraoProcesso) {
        // Only the first OK message is removed. Left in, it would be taken below for a reason of
        // refusal, since a message list with children ends the reading.
        const QString ok = L("<Mensagem>OK</Mensagem>");
        const qsizetype p = texto.indexOf(ok);
        if (p >= 0)
            texto.remove(p, ok.size());
    }
    const auto doc = TnXMLDocument::CarregarTexto(texto);
    nXml::LimparNoVazio(doc->Raiz());
    TnXmlNode resp = nXml::PegarNodePorNome(doc->Raiz(), L("CancelarNfseResposta"));
    if (resp.IsNull() && padraoProcesso)
        resp = nXml::PegarNodePorNome(doc->Raiz(), L("CancelarNfseResult"));
    if (resp.IsNull()) {
        r.Titulo = L("Erro desconhecido");
        return;
    }
    const TnXmlNode lista = resp.PrimeiroFilho(L("ListaMensagemRetorno"));
    // Messages win over a confirmation in the same answer, and only the first one becomes the
    // title, which is empty if it has no Mensagem.
    if (!lista.IsNull() && lista.TemFilhos()) {
        r.Titulo = nXml::ValueTagOrEmpty(lista.Filhos().first(), L("Mensagem"));
        return;
    }
    const TnXmlNode ret = nXml::PegarNodePorNome(resp, L("RetCancelamento"));
    const TnXmlNode conf = nXml::PegarNodePorNome(resp, L("Confirmacao"));
    const TnXmlNode dataHora = nXml::PegarNodePorNome(resp, L("DataHora"));
    // First shape: RetCancelamento, Confirmacao and DataHora must all be present.
    if (!ret.IsNull() && !conf.IsNull() && !dataHora.IsNull()) {
        r.DataCancelamento = nXml::DateTimeXMLToDateTime(dataHora.Texto().trimmed());
        r.Sucesso = true;
        return;
    }
    // Second shape: Cancelamento holding Confirmacao with DataHoraCancelamento. A blank date does
    // not count as a cancellation and falls to the unknown error.
    const TnXmlNode cancelamento = resp.PrimeiroFilho(L("Cancelamento"));
    const TnXmlNode confirmacao = cancelamento.IsNull() ? TnXmlNode() : cancelamento.PrimeiroFilho(L("Confirmacao"));
    if (!confirmacao.IsNull() && confirmacao.TemFilhos()) {
        const QString data = nXml::ValueTagOrEmpty(confirmacao, L("DataHoraCancelamento")).trimmed();
        if (!data.isEmpty()) {
            r.DataCancelamento = nXml::DateTimeXMLToDateTime(data);
            r.Sucesso = true;
            return;
        }
    }
    r.Titulo = L("Erro desconhecido");
}
} // namespace KalvoCancelamentoNfse

TKalvoCancelarNfseAbrasfGenerico::TKalvoCancelarNfseAbrasfGenerico(int codigoEscrit, const QString &pathLog,
                                                                   TnXMLDocument *xmlDocAux)
    : FCodigoEscrit(codigoEscrit), FXmlDocAux(xmlDocAux), FPathLog(pathLog)
{
}

TKalvoCancelarNfseAbrasfGenerico::~TKalvoCancelarNfseAbrasfGenerico() = default;

void TKalvoCancelarNfseAbrasfGenerico::CarregarAmbiente()
{
    std::unique_ptr<TCfgNfse> cfg;
    try {
        cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCodigoEscrit);
    } catch (const EnException &) {
        // No configuration: production, nothing to mask; the empty address stops the call.
    }
    FHomologacao = cfg && cfg->Homologacao();
    FSegredos = cfg ? cfg->Segredos() : QStringList();
}

// Cancelar does not call this, so the address, action and response element must be loaded before
// it runs.
void TKalvoCancelarNfseAbrasfGenerico::CarregarCfgNfse()
{
    FURLCancelamento = TnUtilNFSE::VarNfse(L("URLCancelamento"), FCodigoEscrit);
    FSoapActionCancelamento = TnUtilNFSE::VarNfse(L("SoapActionCancelamento"), FCodigoEscrit);
    FElementoRespostaCancelamento = TnUtilNFSE::VarNfse(L("ElementoRespostaCancelamento"), FCodigoEscrit);
    CarregarAmbiente();
}

void TKalvoCancelarNfseAbrasfGenerico::ValidarNumeroNFSe()
{
    if (FNFSeGerada.NumeroNfse.trimmed().isEmpty())
        throw ENumeroNFSe(QString());
}

// The first certificate found is kept in FCertificado, so the service and the signature of one
// cancellation use the same one. A certificate already set there takes precedence over the
// office's.
QString TKalvoCancelarNfseAbrasfGenerico::PegarCertificadoCancelamento()
{
    if (FCertificado.isEmpty())
        FCertificado = nCertificados::PegarCertificadoEscritorio(FCodigoEscrit);
    if (FCertificado.isEmpty())
        throw EnException(L("Nenhum certificado digital foi escolhido para assinar o cancelamento da NFS-e."));
    return FCertificado;
}

// The ABRASF 1.0 request. InscricaoMunicipal is left out when the office has none: the schema refuses an empty
// element.
QString TKalvoCancelarNfseAbrasfGenerico::MontarXMLCancelamento()
{
    KalvoCancelamentoNfse::TnLayoutPedidoCancelamento l;
    l.DeclaracoesPedido = L(" xmlns=\"%1\"").arg(KalvoCancelamentoNfse::NsAbrasf1());
    l.Indentacao = 2;
    l.Mensagem = Mensagem();
    return KalvoCancelamentoNfse::MontarPedidoCancelamento(l, FNFSeGerada, PegarCertificadoCancelamento());
}

std::unique_ptr<TWsdlServico> TKalvoCancelarNfseAbrasfGenerico::CriarServicoGenerico(TnWsdlServicoParams params,
                                                                                     const QString &soapAction,
                                                                                     const QString &templateEnvio,
                                                                                     const QString &elementoResposta)
{
    auto ws = std::make_unique<TWsdlServicoGenerico>(std::move(params), soapAction, templateEnvio, elementoResposta);
    ws->IgnorarDesenveloparSoapRetorno = elementoResposta.trimmed().isEmpty();
    return ws;
}

TnWsdlServicoParams TKalvoCancelarNfseAbrasfGenerico::ParamsServico(const QString &nomeLog,
                                                                    const QString &certificado) const
{
    return {.Url = FURLCancelamento,
            .Descricao = nomeLog,
            .PastaLog = FPathLog,
            .MostrarExceptionPadrao = false,
            .Certificado = certificado,
            .Homologacao = FHomologacao,
            .Segredos = FSegredos};
}

std::unique_ptr<TWsdlServico> TKalvoCancelarNfseAbrasfGenerico::PegarWsdlServicoCancelarNfse()
{
    return CriarServicoGenerico(
        ParamsServico(L("Cancelar_NFSE_") + FNFSeGerada.NumeroNfse.trimmed(), PegarCertificadoCancelamento()),
        FSoapActionCancelamento, FTemplateCancelamento, FElementoRespostaCancelamento);
}

QString TKalvoCancelarNfseAbrasfGenerico::NomeLogComRps() const
{
    return L("Cancelar_Nfse_%1_Rps_%2_Serie_%3")
        .arg(FNFSeGerada.NumeroNfse.trimmed(), FNFSeGerada.NumeroRps.trimmed(), FNFSeGerada.SerieRps.trimmed());
}

void TKalvoCancelarNfseAbrasfGenerico::LerRetorno(const QString &xml, TRetornoWS &r)
{
    KalvoCancelamentoNfse::LerRetornoCancelamentoAbrasf(xml, r);
}

// Wraps the request with the service that will send it. The flag tells Cancelar that the envelope
// is already there; the request's own declaration goes because it would be malformed in the middle
// of the message.
QString TKalvoCancelarNfseAbrasfGenerico::NaMensagem(const QString &pedido)
{
    if (!FClienteMarcacao)
        return pedido;
    FPedidoNaMensagem = true;
    return FClienteMarcacao->MontarRequisicao(nXml::RemoverDeclaracao(pedido));
}

// An empty function, not one that returns its input, is what MontarPedidoCancelamento needs here:
// it tests Mensagem both to wrap and to omit the XML declaration.
std::function<QString(const QString &)> TKalvoCancelarNfseAbrasfGenerico::Mensagem()
{
    if (!FClienteMarcacao)
        return {};
    return [this](const QString &pedido) { return NaMensagem(pedido); };
}

TRetornoWS TKalvoCancelarNfseAbrasfGenerico::Cancelar(const TNFSeGerada &nfse)
{
    // Stored first because the number check, the log name and the request all read FNFSeGerada.
    FNFSeGerada = nfse;
    ValidarNumeroNFSe();
    // The service is created before the request because the request may have to be signed inside
    // that service's message.
    std::unique_ptr<TWsdlServico> ws = PegarWsdlServicoCancelarNfse();
    auto *configurado = dynamic_cast<TWsdlServicoGenerico *>(ws.get());
    FClienteMarcacao = configurado && configurado->LevaComoMarcacao() ? configurado : nullptr;
    FPedidoNaMensagem = false;
    QString pedido;
    try {
        pedido = MontarXMLCancelamento();
    } catch (...) {
        // `ws` is destroyed as the exception leaves, so the member must not keep pointing at it.
        FClienteMarcacao = nullptr;
        throw;
    }
    FClienteMarcacao = nullptr;
    // The flag is raised only while FClienteMarcacao is set, and that is `configurado`, so the
    // pointer is not null here. MensagemPronta marks the text as already holding the service's
    // message.
    if (FPedidoNaMensagem)
        configurado->MensagemPronta = true;
    const QString resposta = ws->ChamarAndLog(pedido);
    TRetornoWS r;
    LerRetorno(resposta, r);
    r.NomeArquivoResposta = ws->PegarNomeArqLogResponse();
    return r;
}
