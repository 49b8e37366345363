// The system-13 family client and its answer readers.
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/nfse/Soap.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDir>

namespace
{
// Posts lot, consultation and cancellation requests as SOAP messages and turns the answers into
// TRetornoWS results. The base class wraps and posts a message, keeps the chosen certificate and
// loads an answer into FXmlDoc, which the readers search and then reset. A consultation takes up
// to four posts: validation and query for the situation, then the same pair for the lot. The
// readers take the answer as text, so they also work on an answer that was not posted from here.
// One TRetornoWS runs through all steps of a consultation, and its Sucesso decides whether the
// next one runs.
const char *kNsXsi = "http://www.w3.org/2001/XMLSchema-instance";

QString Esc(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

// A child by local name, or its position when no child has that name (answers that lost their names to a prefix
// mapping still read).
TnXmlNode FilhoOuPosicao(const TnXmlNode &pai, const QString &nome, int posicao)
{
    TnXmlNode n = pai.PrimeiroFilho(nome);
    if (!n.IsNull())
        return n;
    // The position counts from 0, so Situacao with position 1 falls back to the second child; a
    // position past the end gives a null node.
    const QList<TnXmlNode> filhos = pai.Filhos();
    return posicao < filhos.size() ? filhos[posicao] : TnXmlNode();
}

// A list element without children counts as absent, so callers need only test IsNull to know
// whether the answer carries messages.
TnXmlNode ListaComFilhos(const TnXmlNode &inicio, const QString &nome)
{
    const TnXmlNode l = inicio.IsNull() ? TnXmlNode() : inicio.PrimeiroFilho(nome);
    return !l.IsNull() && l.TemFilhos() ? l : TnXmlNode();
}

// The one date form of hand-overs; an unreadable text stays as it came so that the store refuses it.
QString DataHandover(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return QString();
    try {
        return nXml::DateTimeToDateTimeXML(nXml::DateTimeXMLToDateTime(texto));
    } catch (const EnException &) {
        return texto.trimmed();
    }
}
} // namespace

QString MontarMensagem(const TnXmlNode &mensagem)
{
    // Blank values are skipped, so no separator is left dangling: the children A, blank and B give
    // "A - B".
    QStringList partes;
    for (const TnXmlNode &f : mensagem.Filhos()) {
        const QString t = f.Texto().trimmed();
        if (!t.isEmpty())
            partes << t;
    }
    return partes.join(L(" - "));
}

// Missing parent folders are created as well; an empty log path creates nothing.
void TWebServicePR0094::CriarPastaLog() const
{
    if (!FPathLog.isEmpty() && !QDir(FPathLog).exists())
        QDir().mkpath(FPathLog);
}

QString TWebServicePR0094::EnviarMensagem(const QString &mensagem, const QString &nomeLog, const QString &soapAction)
{
    TnEnviarMensagemSoapRequest r;
    TnEnvelopeSoap envelope;
    envelope.Soap12 = FSoap12;
    envelope.Corpo = mensagem;
    // A message that already holds a prefixed Envelope is posted unchanged. The cancellation
    // depends on this, because it arrives signed inside its envelope and a second wrapping would
    // change what surrounds the signature.
    r.Envelope = mensagem.contains(L(":Envelope>")) ? mensagem : nSoap::Envelopar(envelope);
    r.Soap12 = FSoap12;
    r.Url = FUrl;
    r.SoapAction = soapAction;
    r.PastaLog = FPathLog;
    r.NomeLog = nomeLog;
    r.Certificado = FCertSelecionado;
    r.VincularCertificado = true;
    r.Homologacao = FHomologacao;
    r.Segredos = FSegredos;
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    const TnEnviarMensagemSoapResponse resp = EnviarMensagemSoap(r);
    // Keeps the certificate the post ended up with, so later posts of the same object, such as the
    // validation and lot steps of a consultation, start from that choice.
    FCertSelecionado = resp.Certificado;
    return resp.Resposta;
}

TnXmlNode TWebServicePR0094::CarregarResposta(const QString &xml, bool limparVazios)
{
    // The document must outlive this call: NoInicio and GetNodesNfse start again from the root of
    // FXmlDoc.
    FXmlDoc = TnXMLDocument::CarregarTexto(xml);
    TnXmlNode raiz = FXmlDoc->Raiz();
    // A result carried as escaped text inside the envelope is the message itself.
    if (raiz.LocalName() == L("Envelope")) {
        const TnXmlNode resultado = raiz.PrimeiroFilho(L("Body")).PrimeiroFilho().PrimeiroFilho();
        // All three conditions are needed: a result that already has child elements is read in
        // place, and plain text that does not begin with "<" cannot be parsed as a message.
        if (!resultado.IsNull() && !resultado.TemFilhos() && resultado.Texto().trimmed().startsWith(u'<')) {
            FXmlDoc = TnXMLDocument::CarregarTexto(resultado.Texto().trimmed());
            raiz = FXmlDoc->Raiz();
        }
    }
    // Only the consultation readers ask for this; the send and cancellation readers see the answer
    // with its empty elements.
    if (limparVazios)
        nXml::LimparNoVazio(raiz);
    return raiz;
}

// ---- send -------------------------------------------------------------------------------------------------------

TRetornoWS TEnviadorLoteRPSPR0094::Enviar()
{
    CriarPastaLog();
    const QString resposta = EnviarMensagem(FXMLLoteRPS, L("EnviarLoteRPS_%1").arg(FLote), FSoapAction);
    TRetornoWS r;
    // The empty start name makes the reader take the result element three levels below the root.
    MontarRetornoWS(resposta, QString(), r);
    return r;
}

void TEnviadorLoteRPSPR0094::MontarRetornoWS(const QString &xml, const QString &nomeNoInicio, TRetornoWS &r)
{
    const TnXmlNode raiz = CarregarResposta(xml, false);
    r.Mensagens.clear();
    r.Sucesso = false;
    // Without a name the path is three first children down from the root: in a SOAP answer the
    // body, the response element and its result.
    TnXmlNode inicio = !nomeNoInicio.isEmpty() ? nXml::PegarNodePorNome(raiz, nomeNoInicio)
                                               : raiz.PrimeiroFilho().PrimeiroFilho().PrimeiroFilho();
    // Set before any check, so a refused or unreadable answer also names its file.
    r.NomeArquivoResposta = FPathLog + L("EnviarLoteRPS_%1_response.xml").arg(FLote);
    if (inicio.IsNull()) {
        r.Mensagens << L("A resposta da prefeitura não traz o elemento %1.")
                           .arg(nomeNoInicio.isEmpty() ? L("de resultado") : nomeNoInicio);
        FXmlDoc.reset();
        return;
    }
    const TnXmlNode lista = ListaComFilhos(inicio, L("ListaMensagemRetorno"));
    // Messages take precedence: when there are any, Sucesso stays false and neither lot number nor
    // protocol is read.
    if (!lista.IsNull()) {
        for (const TnXmlNode &m : lista.Filhos())
            if (m.TemFilhos())
                r.Mensagens << MontarMensagem(m);
    } else {
        // The round trip through int normalises the number: "0012" becomes "12", and a missing or
        // non-numeric value becomes "0".
        r.NumeroLote = QString::number(nXml::ValueTagOrEmpty(inicio, L("NumeroLote")).trimmed().toInt());
        r.Protocolo = nXml::ValueTagOrEmpty(inicio, L("Protocolo")).trimmed();
        const QString recebimento = nXml::ValueTagOrEmpty(inicio, L("DataRecebimento"));
        // Only a blank date is tolerated. There is no catch here, unlike in DataHandover, so an
        // error raised by the conversion reaches the caller.
        if (!recebimento.trimmed().isEmpty())
            r.DataRecebimento = nXml::DateTimeXMLToDateTime(recebimento);
        // An empty message list is no acceptance unless the lot got its protocol.
        r.Sucesso = !r.Protocolo.isEmpty();
        if (!r.Sucesso)
            r.Mensagens << L("A resposta da prefeitura não traz o protocolo de recebimento do lote.");
    }
    FXmlDoc.reset();
}

// ---- consultation -----------------------------------------------------------------------------------------------

QString TConsultadorLoteRPSPR0094::MontarXMLConsulta(const QString &operacao) const
{
    // All values go in through one arg call, so a value that itself contains text such as %3 is
    // not substituted again. The operation name fills both levels: ConsultarLoteRps gives that
    // element with ConsultarLoteRpsEnvio inside it.
    return L("<%1 xmlns=\"%2\"> <%1Envio xmlns=\"%3\" xmlns:xsi=\"%4\" xsi:schemaLocation=\"%3 %3\"> <Prestador> "
             "<Cnpj>%5</Cnpj> <InscricaoMunicipal>%6</InscricaoMunicipal> </Prestador> <Protocolo>%7</Protocolo> "
             "</%1Envio></%1>")
        .arg(operacao, Esc(FNsServico), Esc(FNsSchema), L(kNsXsi), Esc(FCnpjPrestador), Esc(FInscrMunicPrestador),
             Esc(FProtocolo));
}

QString TConsultadorLoteRPSPR0094::MontarXMLConsultarLote() const
{
    return MontarXMLConsulta(L("ConsultarLoteRps"));
}

QString TConsultadorLoteRPSPR0094::MontarXMLConsultarSituacao() const
{
    return MontarXMLConsulta(L("ConsultarSituacaoLoteRps"));
}

TRetornoWS TConsultadorLoteRPSPR0094::Consultar()
{
    CriarPastaLog();
    TRetornoWS r;
    // Without a situation action the lot is asked for directly, and its reader alone decides the
    // outcome.
    if (FSoapActionSituacao.trimmed().isEmpty()) {
        EnviarConsultaLote(r);
        return r;
    }
    EnviarConsultaSituacao(r);
    // Stops on a refused validation as well as on an answer without a usable situation; r then
    // already holds the title to show.
    if (!r.Sucesso)
        return r;
    // The situation reader reports success for 1 to 4, but only 3 and 4 mean that processing has
    // ended. For 1 and 2 the result is turned into a failure here while the title, such as "Lote
    // ainda não processado", stays. Situation 3 still fetches the lot, because that answer carries
    // the error messages.
    const int situacao = r.Situacao.toInt();
    if (situacao == 3 || situacao == 4)
        EnviarConsultaLote(r);
    else
        r.Sucesso = false;
    return r;
}

QString TConsultadorLoteRPSPR0094::MontarXMLValidacao(const QString &requisicao) const
{
    const auto doc = TnXMLDocument::CarregarTexto(requisicao);
    // Takes the operation's wrapper off, so that what is validated is the inner Envio element and
    // not the service call around it.
    const QString interno = doc->Raiz().PrimeiroFilho().OuterXml();
    return L("<ValidarXml xmlns=\"%1\"><xml><![CDATA[%2]]></xml></ValidarXml>").arg(Esc(FNsServico), interno);
}

bool TConsultadorLoteRPSPR0094::ValidarXmlEnvio(const QString &requisicao, const QString &passo, TRetornoWS &r)
{
    // Without a validation action the service offers no validation: the request goes as it is.
    if (FSoapActionValidarXml.trimmed().isEmpty())
        return true;
    // For lot 12 the lot step logs as "Validacao_Consultar o Lote RPS 12_Lote_12"; with lot 0 the
    // suffix is left out.
    QString nomeLog = L("Validacao_") + passo;
    if (FLote != 0)
        nomeLog += L("_Lote_%1").arg(FLote);
    const QString resposta = EnviarMensagem(MontarXMLValidacao(requisicao), nomeLog, FSoapActionValidarXml);
    TnXMLDocument::CarregarTexto(resposta); // a malformed answer raises
    // Acceptance rests on this exact sentence appearing anywhere in the answer; any other
    // well-formed answer counts as a refusal and stops the step.
    r.Sucesso = resposta.contains(L("O xml enviado é válido"));
    if (!r.Sucesso)
        r.Titulo = L("Ocorreram problemas ao ") + passo;
    r.NomeArquivoResposta = FPathLog + nomeLog + L("_response.xml");
    return r.Sucesso;
}

void TConsultadorLoteRPSPR0094::EnviarConsultaSituacao(TRetornoWS &r)
{
    // This text serves as the log name of the post, and the reader builds the answer file name
    // from the same words, so the two must change together.
    const QString passo = L("Consultar Situação do Lote RPS %1").arg(FLote);
    const QString requisicao = MontarXMLConsultarSituacao();
    if (!ValidarXmlEnvio(requisicao, passo, r))
        return;
    MontarRetornoWSSituacao(EnviarMensagem(requisicao, passo, FSoapActionSituacao), r);
}

void TConsultadorLoteRPSPR0094::EnviarConsultaLote(TRetornoWS &r)
{
    const QString passo = L("Consultar o Lote RPS %1").arg(FLote);
    const QString requisicao = MontarXMLConsultarLote();
    // On a refusal the query is not posted, and r keeps the title and answer file set by the
    // validation.
    if (!ValidarXmlEnvio(requisicao, passo, r))
        return;
    MontarRetornoWSConsultaLote(EnviarMensagem(requisicao, passo, FSoapAction), QString(), r);
}

TnXmlNode TConsultadorLoteRPSPR0094::NoInicio(const QString &resposta, const QString &resultado) const
{
    // Needs a document loaded by CarregarResposta. The response element is preferred; the result
    // element is the fallback for answers that do not carry it.
    const TnXmlNode raiz = FXmlDoc->Raiz();
    const TnXmlNode n = nXml::PegarNodePorNome(raiz, resposta);
    return n.IsNull() ? nXml::PegarNodePorNome(raiz, resultado) : n;
}

void TConsultadorLoteRPSPR0094::MontarRetornoWSSituacao(const QString &xmlRetorno, TRetornoWS &r)
{
    r.Sucesso = false;
    r.Mensagens.clear();
    // The returned root is not needed, since NoInicio searches from FXmlDoc.
    CarregarResposta(xmlRetorno, true);
    const TnXmlNode inicio = NoInicio(L("ConsultarSituacaoLoteRpsResposta"), L("ConsultarSituacaoLoteRpsResult"));
    r.NomeArquivoResposta = FPathLog + L("Consultar Situação do Lote RPS %1_response.xml").arg(FLote);
    const TnXmlNode lista = ListaComFilhos(inicio, L("ListaMensagemRetorno"));
    // Two different failures share this exit: no start element gives a fixed message, while a
    // filled message list gives the service's own messages.
    if (inicio.IsNull() || !lista.IsNull()) {
        r.Titulo = L("Ocorreram problemas durante a consulta da situação do lote RPS.");
        if (inicio.IsNull())
            r.Mensagens << L("A resposta da prefeitura não traz a situação do lote.");
        else
            for (const TnXmlNode &m : lista.Filhos())
                if (m.TemFilhos())
                    r.Mensagens << MontarMensagem(m);
        FXmlDoc.reset();
        return;
    }
    r.NumeroLote = QString::number(FilhoOuPosicao(inicio, L("NumeroLote"), 0).Texto().trimmed().toInt());
    // "04" becomes "4", and a missing or non-numeric situation becomes "0", which ends in the
    // default branch below.
    r.Situacao = QString::number(FilhoOuPosicao(inicio, L("Situacao"), 1).Texto().trimmed().toInt());
    switch (r.Situacao.toInt()) {
    case 1:
        r.Titulo = L("Lote ainda não recebido");
        break;
    case 2:
        r.Titulo = L("Lote ainda não processado");
        break;
    case 3:
        r.Titulo = L("Lote processado com erros");
        break;
    case 4:
        r.Titulo = L("Lote processado com sucesso");
        break;
    default:
        r.Titulo = L("Situação do lote desconhecida: ") + r.Situacao;
        r.Sucesso = false;
        FXmlDoc.reset();
        return;
    }
    // Success here means that the situation is known, not that the lot was processed: situations 1
    // and 2 pass too, and Consultar tells them apart.
    r.Sucesso = true;
    FXmlDoc.reset();
}

void TConsultadorLoteRPSPR0094::LerMensagemRetorno(const TnXmlNode &mensagem, TRetornoWS &r)
{
    r.Mensagens << MontarMensagem(mensagem);
}

void TConsultadorLoteRPSPR0094::LerNfse(const TnXmlNode &infNfse, TRetornoWS &r)
{
    // The caller must have appended the entry first; on an empty list there is no last element to
    // fill.
    TNFSeGerada &n = r.Nfse.last();
    n.NumeroNfse = FilhoOuPosicao(infNfse, L("Numero"), 0).Texto().trimmed();
    n.CodigoVerificacao = FilhoOuPosicao(infNfse, L("CodigoVerificacao"), 1).Texto().trimmed();
    n.DataEmissao = DataHandover(FilhoOuPosicao(infNfse, L("DataEmissao"), 2).Texto());
    const TnXmlNode rps = FilhoOuPosicao(infNfse, L("IdentificacaoRps"), 3);
    n.NumeroRps = FilhoOuPosicao(rps, L("Numero"), 0).Texto().trimmed();
    n.SerieRps = FilhoOuPosicao(rps, L("Serie"), 1).Texto().trimmed();
    // Starts as "1" and changes to "2" only when a cancellation element is found below.
    n.Status = L("1");
    // A cancelled NFS-e carries its cancellation beside InfNfse.
    const TnXmlNode comp = infNfse.Pai().Pai();
    const TnXmlNode cancelamento = comp.IsNull() ? TnXmlNode() : comp.PrimeiroFilho(L("NfseCancelamento"));
    if (!cancelamento.IsNull()) {
        n.Status = L("2");
        n.DataCancelamento = DataHandover(nXml::ValueTagOrEmpty(cancelamento, L("DataHora")));
    }
}

QList<TnXmlNode> TConsultadorLoteRPSPR0094::GetNodesNfse()
{
    const TnXmlNode inicio = NoInicio(L("ConsultarLoteRpsResposta"), L("ConsultarLoteRpsResult"));
    // Takes the direct children of ListaNfse whatever their names; the reader later looks for
    // InfNfse inside each. No start element or no list gives an empty result.
    const TnXmlNode lista = inicio.IsNull() ? TnXmlNode() : inicio.PrimeiroFilho(L("ListaNfse"));
    return lista.IsNull() ? QList<TnXmlNode>() : lista.Filhos();
}

QList<TnXmlNode> TConsultadorLoteRPSEspecCuritibaPR::GetNodesNfse()
{
    QList<TnXmlNode> r;
    const TnXmlNode raiz = FXmlDoc->Raiz();
    // Searches at any depth and compares local names, so neither a namespace prefix nor the
    // enclosing list element matters.
    for (const TnXmlNode &n : nXml::SelectNodes(raiz, L(".//*[local-name()='Nfse' or local-name()='NFSE']")))
        r << n;
    return r;
}

void TConsultadorLoteRPSPR0094::MontarRetornoWSConsultaLote(const QString &xmlRetorno,
                                                            const QString &listaMensagemRetorno, TRetornoWS &r)
{
    r.NomeArquivoResposta = FPathLog + L("Consultar o Lote RPS %1_response.xml").arg(FLote);
    // After a situation step r still carries Sucesso as true, so it is cleared before the answer
    // is parsed.
    r.Sucesso = false;
    r.Mensagens.clear();
    r.Nfse.clear();
    CarregarResposta(xmlRetorno, true);
    const TnXmlNode inicio = NoInicio(L("ConsultarLoteRpsResposta"), L("ConsultarLoteRpsResult"));
    // A blank name selects the usual list; a caller whose service names its list differently
    // passes that name.
    const QString tag = listaMensagemRetorno.trimmed().isEmpty() ? L("ListaMensagemRetorno") : listaMensagemRetorno;
    const QString cabecalhoProblema = L("A consulta do lote detectou problemas durante o processamento do lote RPS.");
    const TnXmlNode lista = ListaComFilhos(inicio, tag.trimmed());
    // A filled message list ends the reading at once, so no NFS-e are taken from an answer that
    // reports problems.
    if (!lista.IsNull()) {
        r.Titulo = cabecalhoProblema;
        for (const TnXmlNode &m : lista.Filhos())
            if (m.TemFilhos())
                LerMensagemRetorno(m, r);
        FXmlDoc.reset();
        return;
    }
    const QList<TnXmlNode> nos = GetNodesNfse();
    // Neither messages nor NFS-e is reported as a failure with a request to try later, not as a
    // lot with zero NFS-e.
    if (nos.isEmpty()) {
        r.Titulo = cabecalhoProblema;
        r.Mensagens << L("A consulta não conseguiu obter no momento informações sobre problemas no processamento do "
                         "lote. Por favor tente mais tarde.");
        FXmlDoc.reset();
        return;
    }
    r.Sucesso = true;
    QString comps;
    for (const TnXmlNode &no : nos) {
        const TnXmlNode inf = nXml::PegarNodePorNome(no, L("InfNfse"));
        // Nodes without InfNfse are left out of both the file and the count: three nodes, one of
        // them without it, give two NFS-e in the title.
        if (inf.IsNull())
            continue;
        comps += L("<tcCompNfse><Nfse>") + inf.OuterXml() + L("</Nfse></tcCompNfse>");
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FCodigoEscrit);
        // The entry has to be in the list before LerNfse runs, because that method fills the last
        // one.
        r.Nfse << n;
        LerNfse(inf, r);
    }
    r.Titulo = L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(r.Nfse.size());
    const QString arquivo = FPath + L("NFSe_geradas_Lote_%1.xml").arg(FLote);
    // Only the opening tag goes through arg, and the collected NFS-e are joined afterwards, so
    // percent signs in their texts are not taken for placeholders.
    const auto saida =
        TnXMLDocument::CarregarTexto(L("<ArrayOfTcCompNfse xmlns:xsi=\"%1\" xmlns:xsd=\"http://www.w3.org/2001/"
                                       "XMLSchema\">")
                                         .arg(L(kNsXsi)) +
                                     comps + L("</ArrayOfTcCompNfse>"));
    saida->SalvarArquivo(arquivo, TnCodificacaoXml::Iso88591);
    // From here the result names the generated file, for lot 12 FPath followed by
    // "NFSe_geradas_Lote_12.xml", in place of the logged answer set at the start.
    r.NomeArquivoResposta = arquivo;
    FXmlDoc.reset();
}

// ---- cancellation -----------------------------------------------------------------------------------------------

QString TCanceladorNFSePR0094::MontarXMLCancelarNfse() const
{
    // Raised while the request is still being built, so a cancellation without a number is neither
    // signed nor posted.
    if (FNFSe.NumeroNfse.trimmed().isEmpty())
        throw ENumeroNFSe(L("No Value."));
    const QString pedido =
        L("<Pedido xmlns=\"%1\"> <InfPedidoCancelamento id=\"c1\"> <IdentificacaoNfse> <Numero>%2</Numero> "
          "<Cnpj>%3</Cnpj> <InscricaoMunicipal>%4</InscricaoMunicipal> <CodigoMunicipio>%5</CodigoMunicipio> "
          "</IdentificacaoNfse> <CodigoCancelamento>%6</CodigoCancelamento> </InfPedidoCancelamento></Pedido>")
            .arg(Esc(FNsSchema), Esc(FNFSe.NumeroNfse.trimmed()), Esc(FNFSe.CnpjPrestador),
                 Esc(FNFSe.InscricaoMunicipalPrestador), Esc(FNFSe.CodigoMunicipio), Esc(FCodigoCancelamento));
    // Signed where it travels, in the envelope that is posted: the city verifies the signature with the envelope's
    // and the request's namespaces in scope.
    TnAssinarXmlRequest a;
    a.Xml = nSoap::EnveloparParaSoapPadrao(L("<CancelarNfse xmlns=\"%1\"><CancelarNfseEnvio xmlns=\"%2\" "
                                             "xmlns:xsi=\"%3\" xsi:schemaLocation=\"%2 %2\">%4</CancelarNfseEnvio>"
                                             "</CancelarNfse>")
                                               .arg(Esc(FNsServico), Esc(FNsSchema), L(kNsXsi), pedido));
    a.Certificado = FCertSelecionado;
    // The signature is asked for the inner element, the one with the id c1, and not for the whole
    // envelope.
    a.Opcoes.Elemento = L("InfPedidoCancelamento");
    return TnUtilNFSE::AssinarXml2(a);
}

TRetornoWS TCanceladorNFSePR0094::Cancelar()
{
    CriarPastaLog();
    const QString requisicao = MontarXMLCancelarNfse();
    TRetornoWS r;
    MontarRetornoWSCancelarNFSe(
        EnviarMensagem(requisicao, L("CancelarNFSe_") + FNFSe.NumeroNfse.trimmed(), FSoapAction), r);
    // A refused cancellation leaves the date in FNFSe as it was.
    if (r.Sucesso)
        FNFSe.DataCancelamento = nXml::DateTimeToDateTimeXML(r.DataCancelamento);
    return r;
}

void TCanceladorNFSePR0094::MontarRetornoWSCancelarNFSe(const QString &xml, TRetornoWS &r)
{
    r.Sucesso = false;
    const TnXmlNode raiz = CarregarResposta(xml, false);
    TnXmlNode inicio = nXml::PegarNodePorNome(raiz, L("CancelarNfseResposta"));
    // When the named element is not found, the start falls back to the same three steps below the
    // root as in the send reader.
    if (inicio.IsNull())
        inicio = raiz.PrimeiroFilho().PrimeiroFilho().PrimeiroFilho();
    const TnXmlNode confirmacao = nXml::PegarNodePorNome(inicio, L("Confirmacao"));
    // Only a Confirmacao that has children proves the cancellation; an empty one is handled like a
    // refusal.
    if (!confirmacao.IsNull() && confirmacao.TemFilhos()) {
        r.Sucesso = true;
        r.DataCancelamento = nXml::DateTimeXMLToDateTime(nXml::ValueTagOrEmpty(confirmacao, L("DataHoraCancelamento")));
    } else {
        const TnXmlNode lista = ListaComFilhos(inicio, L("ListaMensagemRetorno"));
        // The title is the Mensagem text of the first entry, while Mensagens receives every entry
        // in full. Without a filled list the title is "Erro desconhecido" and no message is added.
        r.Titulo = lista.IsNull() ? L("Erro desconhecido")
                                  : nXml::ValueTagOrEmpty(lista.PrimeiroFilho(), L("Mensagem")).trimmed();
        if (!lista.IsNull())
            for (const TnXmlNode &m : lista.Filhos())
                r.Mensagens << MontarMensagem(m);
    }
    FXmlDoc.reset();
}
