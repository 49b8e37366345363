// The lot consultation of system 2 (Betha, ABRASF 1.0): the situation of the lot, then the lot, each a SOAP 1.1
// request to its own service; the NFS-e of the answer are stored on the invoices' RPS complements.
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/xml/XmlDocument.h"

namespace
{
// Asks the city for a lot in two SOAP exchanges: first the situation, then, if that brought no
// messages, the lot itself. Both go through one local function that sends an envelope built here,
// retries blank answers and returns the answer with the name of its log file. The second answer is
// read into a list of NFS-e, partly by element name and partly by position, and the list is stored
// on the RPS complements in a single call. Refusals and results end as message lines, while a
// connection that yields only blank answers throws EConsultarLote.
QString Envelope(const QString &ns, const QString &corpo)
{
    return L("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:e=\"%1\">"
             "<soapenv:Header/><soapenv:Body>%2</soapenv:Body></soapenv:Envelope>")
        .arg(nXml::ConverterXMLParaTexto(ns), corpo);
}

// The first element of the answer's body, or a null node.
TnXmlNode ConteudoCorpo(const TnXMLDocument &doc)
{
    const TnXmlNode corpo = nXml::PegarNodePorNome(doc.Raiz(), L("Body"));
    return corpo.IsNull() ? TnXmlNode() : corpo.PrimeiroFilho();
}

// A null node or an index past the end gives a null node, so calls can be nested without a check
// at each level. The index must not be negative.
TnXmlNode Filho(const TnXmlNode &n, int i)
{
    if (n.IsNull())
        return {};
    const QList<TnXmlNode> f = n.Filhos();
    return i < f.size() ? f[i] : TnXmlNode();
}
} // namespace

void TKalvoDPConsultarLoteRPS::ConsultarLoteRPSBetha()
{
    // This has to run first: the message and both requests below use the protocol, CNPJ and
    // municipal registration held in the members.
    PegarDadosConsulta();
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    const QString ns = cfg->ExtrairURLDaCfgNfse(L("XmlNs"), true);
    const QString semConexao = L("Não foi possível conectar ao sistema da prefeitura. Você precisará acessar o site da "
                                 "prefeitura para consultar o lote RPS selecionado. O protocolo é: %1.")
                                   .arg(FProtocolo);
    // One exchange; an empty answer is asked again, three more times at most.
    auto postar = [&](const QString &chaveUrl, const QString &descricao, const QString &pedido) {
        TnWsdlServicoParams p;
        p.Url = cfg->ExtrairURLDaCfgNfse(chaveUrl, true);
        p.Descricao = descricao;
        p.PastaLog = FParPastaDestino;
        p.MostrarExceptionPadrao = false;
        p.Homologacao = cfg->Homologacao();
        p.Segredos = cfg->Segredos();
        // The caller passes a complete envelope, so the template is nothing but the placeholder it
        // fills.
        TWsdlServicoGenerico ws(p, QString(), L("{{template}}"), QString());
        ws.IgnorarVincularCertificado = true;
        // The answer has to keep its SOAP envelope, because ConteudoCorpo searches it for the Body
        // element.
        ws.IgnorarDesenveloparSoapRetorno = true;
        QString resposta;
        // The first non-blank answer ends the loop, after four calls at most. The text "#ERRO" is
        // not blank, so it is not asked again but returned to the caller.
        for (int tentativa = 0; tentativa < 4 && resposta.trimmed().isEmpty(); ++tentativa)
            resposta = ws.ChamarAndLog(pedido);
        if (resposta.trimmed().isEmpty())
            throw EConsultarLote(semConexao);
        return std::pair{resposta.trimmed(), ws.PegarNomeArqLogResponse()};
    };
    auto x = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    const QString prestador = L("<Prestador><Cnpj>%1</Cnpj><InscricaoMunicipal>%2</InscricaoMunicipal></Prestador>")
                                  .arg(x(FCnpjEscrit), x(FInscrMunicEscrit));

    // The situation: a message list in the answer means the lot was refused.
    const auto [situacao, arquivoSituacao] =
        postar(L("ConsultaSituacao"), L("BETHA_CONSULTAR_SITUACAO_LOTE_RPS_%1").arg(FParNumeroLoteRPS),
               Envelope(ns, L("<e:ConsultarSituacaoLoteRpsEnvio><Protocolo>%1</Protocolo>%2"
                              "</e:ConsultarSituacaoLoteRpsEnvio>")
                                .arg(x(FProtocolo), prestador)));
    QStringList mensagens;
    // The marker is compared before parsing because it is not XML. It becomes an ordinary message,
    // so it takes the same way out as a refusal by the city.
    if (situacao == L("#ERRO")) {
        mensagens << semConexao;
    } else {
        const auto doc = TnXMLDocument::CarregarTexto(situacao);
        const TnXmlNode lista = nXml::PegarNodePorNome(ConteudoCorpo(*doc), L("ListaMensagemRetorno"));
        for (const TnXmlNode &m : lista.IsNull() ? QList<TnXmlNode>() : lista.Filhos())
            mensagens << (nXml::ValueTagOrEmpty(m, L("Codigo")) + L(" - ") + nXml::ValueTagOrEmpty(m, L("Mensagem")));
    }
    // Any message ends the consultation here: the lot is not requested and nothing is stored.
    if (!mensagens.isEmpty()) {
        for (const QString &m : mensagens)
            MsgTree(tmErro, m);
        MsgTree(tmInformacao, L("Para maiores informações, consulte o arquivo de retorno: ") + arquivoSituacao);
        return;
    }

    // Prestador stands before Protocolo in this request, the reverse of the situation request. The
    // provider block is already escaped, so only the protocol is escaped here.
    const auto [resposta, arquivoLote] =
        postar(L("ConsultaLoteRPS"), L("BETHA_CONSULTAR_LOTE_RPS_%1").arg(FParNumeroLoteRPS),
               Envelope(ns, L("<e:ConsultarLoteRpsEnvio>%1<Protocolo>%2</Protocolo></e:ConsultarLoteRpsEnvio>")
                                .arg(prestador, x(FProtocolo))));
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    TNFSeGeradaArray lista;
    for (const TnXmlNode &c : nXml::PegarNodesPorNome(ConteudoCorpo(*doc), L("ComplNfse"))) {
        const TnXmlNode inf = nXml::PegarNodePorNome(c, L("InfNfse"));
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FParCodigoEscrit);
        n.Status = L("1");
        n.CodigoVerificacao = nXml::ValueTagOrEmpty(inf, L("CodigoVerificacao")).trimmed();
        n.DataEmissao = TransformarDate(nXml::ValueTagOrEmpty(inf, L("DataEmissao")));
        // The number is taken from a direct child of InfNfse, because the RPS identification
        // inside it has a Numero of its own that must not be mistaken for the invoice's.
        n.NumeroNfse = inf.PrimeiroFilho(L("Numero")).Texto().trimmed();
        const TnXmlNode rps = nXml::PegarNodePorNome(inf, L("IdentificacaoRps"));
        n.NumeroRps = rps.PrimeiroFilho(L("Numero")).Texto().trimmed();
        n.SerieRps = rps.PrimeiroFilho(L("Serie")).Texto().trimmed();
        // A cancelled NFS-e carries its cancellation's confirmation after the NFS-e.
        const TnXmlNode confirmacao = Filho(Filho(Filho(c, 1), 0), 1);
        // The path is by position: second child of ComplNfse, its first child, then that one's
        // second child. There the first child must read "true" and the second holds the date. If
        // any level is missing the result is a null node, and the NFS-e keeps status 1.
        if (Filho(confirmacao, 0).Texto().trimmed() == L("true")) {
            n.Status = L("2");
            n.DataCancelamento = TransformarDate(Filho(confirmacao, 1).Texto());
        }
        lista << n;
    }
    if (lista.isEmpty()) {
        MostrarMensagemNaTree(L("Nenhuma nota foi gerada a partir do lote RPS selecionado. O lote pode não ter sido "
                                "recebido/processado até o momento."),
                              tmAviso, {L("Tente novamente mais tarde")});
    } else {
        // The success line counts the NFS-e that were stored, not those listed: 10 in the answer
        // with 8 stored reports 8. The same result then goes to RelatarNfseSemComplemento.
        const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(lista);
        MsgTree(tmSucesso,
                L("A consulta confirmou a geração de %1 NFSe a partir do lote selecionado.").arg(a.Gravadas.size()));
        RelatarNfseSemComplemento(*this, a);
    }
    MsgTree(tmInformacao, L("Para maiores informações, consulte o arquivo de retorno: ") + arquivoLote);
}
