// The lot of system 2.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSBetha.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Settings.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/net/Http.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Soap.h"
#include "framework/nfse/UtilNFSE.h"

#include <QThread>

using nAbrasf2::Campo;
using nAbrasf2::Nulo;

namespace
{
// The SOAP 1.1 envelope the provider's requests travel in.
QString EnvelopeBetha(const QString &mensagem)
{
    // The arg call applies to the opening tags only and the message is appended afterwards, so
    // percent signs in it, as in a service description, are left alone.
    return L("<soapenv:Envelope xmlns:soapenv=\"%1\"><soapenv:Body>").arg(L(nSoap::Ns11)) + mensagem +
           L("</soapenv:Body></soapenv:Envelope>");
}

// The municipality whose registrations keep their dash.
constexpr int kMunicipioInscricaoComTraco = 4204202;

QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

// Sub-lots of this many RPS; the municipality below takes larger ones.
constexpr int kRpsPorSubLote = 5;
constexpr int kRpsPorSubLoteGrande = 50;
constexpr int kMunicipioSubLoteGrande = 4215802;
constexpr int kTentativasSituacao = 3;

// Shared by the places in TratarRetornoEnvioLote where the answer cannot be read, so the user sees
// one wording for all of them.
const QString kMsgXmlInvalido = QStringLiteral("Erro: retorno do Web Service não é um XML válido.");

QString X(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

// An element's markup without the default namespace declaration it may carry: inside the sent message the
// elements below the prefixed root are unqualified.
QString SemNamespace(const TnXmlNode &n, const QString &ns)
{
    QString t = n.OuterXml();
    // The namespace is escaped before the search because that is how it stands in the serialised
    // markup. Only the first occurrence is removed, and text without the declaration comes back
    // unchanged.
    const QString decl = L(" xmlns=\"") + X(ns) + u'"';
    const qsizetype i = t.indexOf(decl);
    if (i >= 0)
        t.remove(i, decl.size());
    return t;
}

// The first element of the answer's SOAP body, or a null node.
TnXmlNode PrimeiroDoCorpo(const TnXMLDocument &doc)
{
    // Both a missing Body and an empty one end as a null node, which the callers that read an
    // answer's status test with IsNull.
    const TnXmlNode corpo = nXml::PegarNodePorNome(doc.Raiz(), L("Body"));
    return corpo.IsNull() ? TnXmlNode() : corpo.PrimeiroFilho();
}

// The pause between two status requests of a sub-lot: two seconds, or the setting "nfse/esperaSituacaoLoteMs".
void EsperarSituacao()
{
    bool ok = false;
    // The setting is held between 0 and 60000: 500 waits half a second, -5 does not wait and 90000
    // waits one minute. Text that is no number leaves ok false and gives the two seconds. The wait
    // blocks the calling thread.
    const int ms = TnSettings::Instance().Value(L("nfse/esperaSituacaoLoteMs"), 2000).toInt(&ok);
    QThread::msleep(ok ? unsigned(qBound(0, ms, 60000)) : 2000u);
}
} // namespace

void TKalvoDPGerarArqRPSBetha::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TKalvoDPGerarArqRPSBetha"), L("00 Arquivos"), L("Gerar Arquivo RPS (Betha)"), -1);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPGerarArqRPSBetha::Executar()
{
    // Clears the municipality of an earlier run. NamespaceLote fills it again from the current
    // note, and EnviarLotes picks the sub-lot size by it; left at 0 it means the small size.
    FCodigoMunicipioRaisEscrit = 0;
    TKalvoGerarLoteRpsBetha::Executar();
}

QString TKalvoDPGerarArqRPSBetha::FormatarItemListaServico(const QString &codigo)
{
    QString c = codigo;
    const int i = c.indexOf(u'.');
    if (i >= 0)
        c.remove(i, 1);
    c = c.trimmed();
    return c.size() < 4 ? L("0") + c : c;
}

QString TKalvoDPGerarArqRPSBetha::NamespaceLote()
{
    // A side effect the name does not show: the municipality is remembered here for the later
    // choice of sub-lot size in EnviarLotes.
    FCodigoMunicipioRaisEscrit = Nota("CODIGORAISESCRIT").toInt();
    return PegarCfgNfsePorEscrit(FParCodigoEscrit)->ExtrairURLDaCfgNfse(L("XmlNs"));
}

QString TKalvoDPGerarArqRPSBetha::IdLote()
{
    return L("Lote1");
}

QString TKalvoDPGerarArqRPSBetha::IdInfRps(const QString &posicao)
{
    return L("rps") + posicao;
}

QString TKalvoDPGerarArqRPSBetha::PrefixoArquivo()
{
    return L("LOTE_RPS_BETHA_");
}

QString TKalvoDPGerarArqRPSBetha::TextoArquivo(QString texto)
{
    return texto;
}

// The client's field may hold several addresses separated by semicolons; only the part before the
// first one is sent.
QString TKalvoDPGerarArqRPSBetha::EmailTomador()
{
    const QString e = Nota("EMAILCLIENTE");
    const int i = e.indexOf(u';');
    return i >= 0 ? e.left(i) : e;
}

QString TKalvoDPGerarArqRPSBetha::TelefoneTomador()
{
    return Nota("DDDFONECLIENTE").trimmed() + Nota("NUMEROFONECLIENTE").trimmed();
}

QString TKalvoDPGerarArqRPSBetha::LimparInscricaoMunicipal(const QString &inscricao)
{
    // For the one municipality that keeps the dash, 12.345-6 becomes 12345-6; elsewhere the value
    // goes through LimparStrToInteger.
    if (Nota("CODIGORAISESCRIT").toInt() != kMunicipioInscricaoComTraco)
        return Nutil::LimparStrToInteger(inscricao);
    QString r;
    for (const QChar c : inscricao)
        if (c.isDigit() || c == u'-')
            r += c;
    return r;
}

// "{[[Descricao=...][Quantidade=...][ValorUnitario=...]]...}", the due date and observations after the last item.
QString TKalvoDPGerarArqRPSBetha::MontarDiscriminacaoRps()
{
    TnItemDiscriminacaoArray itens = GerarItensDiscriminacao();
    const QString obs = MontarDescrVencimentoObs();
    // The due date and observations have no element of their own, so they ride on the last item's
    // description; with no items there is nothing to attach them to and they are dropped.
    if (!itens.isEmpty() && !obs.trimmed().isEmpty())
        itens.last().Descricao += L(" \r\n\r\n\r\n") + obs;
    QString r;
    for (const TnItemDiscriminacao &i : itens) {
        r += L("[[Descricao=") + i.Descricao + L("][Quantidade=") + Dois(i.Quantidade) + L("][ValorUnitario=") +
             Dois(i.ValorUnitario) + u']';
        // The discount group is written only for a value above zero, and it has to come before the
        // bracket that closes the item.
        if (i.DescontoIncondicionado > Decimal())
            r += L("[DescontoIncondicionado=") + Dois(i.DescontoIncondicionado) + u']';
        // Closes the outer bracket opened before Descricao. Without items the result is just the
        // pair of braces.
        r += L("]\r\n");
    }
    return u'{' + r + u'}';
}

QString TKalvoDPGerarArqRPSBetha::AliquotaSemValor()
{
    return Nulo(curCFGESCRITORIO(), "ALIQUOTAISSPADRAO") ? QString() : L("{exc}0.00{/exc}");
}

void TKalvoDPGerarArqRPSBetha::MontarCondicaoPagamento(nXmlRpsBetha::IXMLInfRpsType inf)
{
    nXmlRpsBetha::IXMLCondicaoPagamentoType cond = inf.CondicaoPagamento();
    // Only the value 2 means payment in instalments. Anything else, including an empty field that
    // converts to 0, is written as one cash instalment due on the issue date for the net value.
    if (Nota("VISTAPRAZO").toInt() != 2) {
        cond.SetCondicao(L("A_VISTA"));
        cond.SetQtdParcela(L("1"));
        cond.Parcelas().SetParcela(L("1"));
        TnField *emissao = curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
        cond.Parcelas().SetDataVencimento(emissao && !emissao->IsNull() ? emissao->AsDate().toString(L("dd/MM/yyyy"))
                                                                        : QString());
        cond.Parcelas().SetValor(Dois(NotaValor("VALORLIQUIDO")));
        return;
    }
    cond.SetCondicao(L("A_PRAZO"));
    // Left empty until the instalments have been counted; the real count replaces it at the end if
    // at least one was found.
    cond.SetQtdParcela(QString());
    // The cursor is opened once for the whole range of notes and then reused for the following
    // ones, which is why the loop below has to pick out the rows of the current note.
    if (!CurCONDICAOPAGAMENTO())
        AbrirCurCondicaoPagamento(FParCodigoEscrit, FParSerieNF, FParNumNotaInicio, FParNumNotaFinal);
    TnClientDataSet *cr = CurCONDICAOPAGAMENTO();
    int parcelas = 0;
    const QString numero = Nota("NUMERONS");
    for (cr->First(); !cr->Eof(); cr->Next()) {
        if (Campo(cr, "NUMERONS") != numero)
            continue;
        const QString doc = Campo(cr, "NUMERODCTOCR");
        const int traco = doc.indexOf(u'-');
        // The instalment number is what follows the first dash of the document number: 1234-2
        // gives 2. With no dash, or nothing after it, the instalment is written as 1.
        const QString parte = traco >= 0 ? doc.mid(traco + 1) : QString();
        nXmlRpsBetha::IXMLParcelaType p = cond.AdicionarParcelas();
        p.SetParcela(parte.isEmpty() ? L("1") : parte);
        TnField *venc = cr->FindField(L("DATAVENCIMENTO"));
        p.SetDataVencimento(venc && !venc->IsNull() ? venc->AsDate().toString(L("dd/MM/yyyy")) : QString());
        p.SetValor(Dois(cr->FindField(L("VALOR"))->AsDecimal()));
        ++parcelas;
    }
    if (parcelas > 0)
        cond.SetQtdParcela(QString::number(parcelas));
}

void TKalvoDPGerarArqRPSBetha::DepoisDeGravarLote(TnXMLDocument &lote)
{
    EnviarLotes(lote);
}

// The lot number is part of the label, for instance "EnviarLoteRpsEnvio (Lote 12)". The returned
// name is what the messages show the user as the file to consult.
QString TKalvoDPGerarArqRPSBetha::GravarArquivo(const QString &prefixo, int lote, const QString &conteudo)
{
    return CriarArquivoNomeTemporal(conteudo, FParPath, L("xml"), L("%1 (Lote %2)").arg(prefixo).arg(lote));
}

// Cuts the written lot into sub-lots, and for each one reserves a number, signs, posts, reads the
// answer and, if it was accepted, follows its status. The addresses and the certificate are
// obtained before the first reservation, so a configuration problem ends the run without a number
// taken. A communication failure ends the run too, leaving later sub-lots unsent, whereas a
// refused sub-lot does not stop the next one.
void TKalvoDPGerarArqRPSBetha::EnviarLotes(TnXMLDocument &lote)
{
    // The lot file alone is no item written: the run counts the sub-lots the city takes.
    DescontarLote(FNumeroLote.toInt(), false);
    // Told to the user when no RPS has reached the provider: addresses missing, no certificate, or
    // the very first post failed.
    const auto naoChegou = [this] {
        MsgTree(tmErro,
                L("O lote RPS não chegou à prefeitura. O arquivo do lote foi mantido em ") + FArquivoLote + L("."));
    };
    try {
        // All four settings are read together, although the last two addresses are needed only
        // after a sub-lot is accepted, so that a gap in the configuration shows up before anything
        // is sent.
        const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
        FUrlEnvio = cfg->ExtrairURLDaCfgNfse(L("EnvioLote"), true);
        FUrlSituacao = cfg->ExtrairURLDaCfgNfse(L("ConsultaSituacao"), true);
        FUrlConsultaLote = cfg->ExtrairURLDaCfgNfse(L("ConsultaLoteRPS"), true);
        FXmlNs = cfg->ExtrairURLDaCfgNfse(L("XmlNs"), true);
    } catch (const EnException &e) {
        MsgTree(tmErro, L("Não foi possível enviar o lote RPS: ") + e.Message());
        naoChegou();
        return;
    }
    const int tamanho = FCodigoMunicipioRaisEscrit == kMunicipioSubLoteGrande ? kRpsPorSubLoteGrande : kRpsPorSubLote;

    // Our own signer stands in for the outside signing component: the office's certificate, else the user's.
    QString certificado;
    try {
        certificado = PegarCertificadoEnvio();
    } catch (const EnException &e) {
        TnMsgTreeNode *aviso =
            MsgTree(tmAviso, L("Para enviar o Lote RPS, você deve escolher um certificado da lista."));
        MsgTree(tmInformacao, e.Message(), aviso);
        naoChegou();
        return;
    }

    nXmlRpsBetha::IXMLLoteRpsType loteRps = nXmlRpsBetha::IXMLEnviarLoteRpsEnvioType(lote.Raiz()).LoteRps();
    const QList<TnXmlNode> rps = loteRps.ListaRps().Node().Filhos(L("Rps"));
    // Rounds up: 12 RPS in sub-lots of 5 give (12 + 5 - 1) / 5 = 3, and in sub-lots of 50 they
    // give 1.
    const int subLotes = int((rps.size() + tamanho - 1) / tamanho);
    ConfigurarProgressoTotal(0, subLotes, L("Enviando Lotes RPS"));
    const QString cnpj = loteRps.Cnpj();
    const QString inscricao = loteRps.InscricaoMunicipal();

    QString textoRps;
    QList<TRPS> enviados;
    bool chegou = false; // some sub-lot reached the provider
    for (int i = 0; i < rps.size(); ++i) {
        textoRps += SemNamespace(rps[i], FXmlNs);
        const TnXmlNode ident = nXml::PegarNodePorNome(rps[i], L("IdentificacaoRps"));
        enviados << TRPS{ident.PrimeiroFilho(L("Numero")).Texto(), ident.PrimeiroFilho(L("Serie")).Texto()};
        // Keeps collecting until the sub-lot is full or the RPS run out. With 12 RPS and a size of
        // 5 the code below runs at i = 4, 9 and 11.
        if ((i + 1) % tamanho != 0 && i + 1 != rps.size())
            continue;

        // The sub-lot's number is taken for this office before it travels (the next free one on a clash).
        const int numero = ReservarNumeroLote();
        // The size of the current sub-lot: at i = 11 with sub-lots of 5 it is 11 % 5 + 1 = 2. The
        // count and the number are written into the shared lot document, so both must be set
        // before the header is serialised just below.
        loteRps.SetQuantidadeRps(QString::number(i % tamanho + 1));
        loteRps.SetNumeroLote(QString::number(numero));
        QString cabecalho = SemNamespace(loteRps.Node(), FXmlNs);
        // The document still holds the RPS of the whole lot. Its list is serialised the same way
        // as the header so that it can be found inside it as text and replaced by the RPS of this
        // sub-lot alone.
        const QString lista = SemNamespace(loteRps.ListaRps().Node(), FXmlNs);
        const qsizetype p = cabecalho.indexOf(lista);
        if (p >= 0)
            cabecalho.replace(p, lista.size(), L("<ListaRps>") + textoRps + L("</ListaRps>"));
        // The message as the provider's schema has it: the root qualified by the prefix e, everything below it
        // unqualified. It is signed where it travels, inside the envelope, so the signatures hold for what the
        // provider receives (the envelope's namespace in scope).
        QString mensagem =
            L("<e:EnviarLoteRpsEnvio xmlns:e=\"%1\">%2</e:EnviarLoteRpsEnvio>").arg(X(FXmlNs), cabecalho);
        TnAssinarXmlRequest a;
        // From here on a.Xml is the text that counts: it goes in as the unsigned envelope and is
        // read back signed after the next call.
        a.Xml = EnvelopeBetha(mensagem);
        a.Certificado = certificado;
        try {
            // InfRps is named before LoteRps, which contains it: a signature added within the lot
            // after the lot itself had been signed would change the content that the outer
            // signature covers.
            TnUtilNFSE::AssinarTagsXML(a, {L("InfRps"), L("LoteRps")});
        } catch (...) {
            // Gives the reserved number back before the exception travels on, since nothing was
            // sent under it.
            LiberarReservaLote(numero);
            throw;
        }
        // EnviarXmlWebService recognises a finished envelope by its first characters, so no XML
        // declaration may stand in front of it. The message cut out on the next line serves only
        // for the file copy; the signed envelope is what is posted.
        const QString envelope = nXml::RemoverDeclaracao(a.Xml);
        mensagem = Nutil::RecortarEntre(envelope, L("<e:EnviarLoteRpsEnvio"), L("</e:EnviarLoteRpsEnvio>"));

        GravarArquivo(L("EnviarLoteRpsEnvio"), numero, mensagem);
        QString erro, resposta;
        if (!EnviarXmlWebService(envelope, FUrlEnvio, erro, resposta)) {
            LiberarReservaLote(numero);
            MsgTree(tmErro, erro);
            if (!chegou)
                naoChegou(); // the lot file is all the run made: no RPS went to the provider
            return;
        }
        // Set as soon as any answer arrives, even a refusal, so a later communication failure no
        // longer claims that nothing reached the city.
        chegou = true;
        QString protocolo;
        bool aceito = false;
        try {
            // Three outcomes: true for accepted with the protocol filled in, false for a refusal
            // already reported to the user, and an exception when the answer cannot be understood.
            aceito = TratarRetornoEnvioLote(resposta, enviados, protocolo);
        } catch (...) {
            LiberarReservaLote(numero);
            DescontarLote(numero, false); // the answer cannot tell whether it was taken
            throw;
        }
        if (aceito) {
            // The protocol has to be stored first, because ExecutarConsultaSituacao ends by
            // updating the status of that row.
            GravarLoteRPSProtocolo(protocolo, numero);
            ExecutarConsultaSituacao(cnpj, inscricao, protocolo, numero);
        } else {
            LiberarReservaLote(numero);
        }
        // The number was spent on a sub-lot the provider answered, accepted or not; a refused one is no item written.
        FNumeroLote = QString::number(numero);
        IncrementarNumeroLote();
        if (!aceito)
            DescontarLote(numero, true);
        // The next sub-lot starts from nothing; otherwise its message would repeat the RPS already
        // sent.
        textoRps.clear();
        enviados.clear();
        IncProgressoTotal();
    }
}

// Returns true only with a non-blank answer in resposta; otherwise erro holds the text to show. A
// SOAP fault counts as an answer and returns true, so the caller has to look for it. Problems
// raised as EnException during the exchange become text in erro and do not reach the caller.
bool TKalvoDPGerarArqRPSBetha::EnviarXmlWebService(const QString &mensagem, const QString &url, QString &erro,
                                                   QString &resposta)
{
    if (url.trimmed().isEmpty()) {
        erro = L("A URL do Web Service não pode ser nula.");
        return false;
    }
    if (mensagem.trimmed().isEmpty()) {
        erro = L("A Mensagem de envio para o Web Service não pode ser nula.");
        return false;
    }
    TnHttpRequisicao h;
    h.Url = url.trimmed();
    // The signed lot arrives in its envelope and is posted as it stands, since wrapping it again
    // would alter what was signed. The status and lot queries arrive bare and are wrapped here.
    h.Corpo = (mensagem.startsWith(L("<soapenv:Envelope")) ? mensagem : EnvelopeBetha(mensagem)).toUtf8();
    h.Cabecalhos = {{L("Content-Type"), L("text/xml; charset=utf-8")}, {L("SOAPAction"), L("\"\"")}};
    h.Homologacao = EhAmbienteHomologacao();
    h.TimeoutSegundos = TnSettings::Instance().Value(L("nfse/timeoutSegundos"), 120).toInt();
    try {
        const TnHttpResposta a = nHttp::Enviar(h);
        resposta = QString::fromUtf8(a.Corpo);
        // A SOAP fault arrives with HTTP 500: it is the provider's answer, read as such.
        bool fault = false;
        // Only tells whether the body is a fault. Any other EnException from this check is
        // swallowed, leaving the HTTP status to decide: an HTML page with status 500 becomes an
        // error, while a fault with status 500 passes.
        try {
            nSoap::VerificarFault(resposta);
        } catch (const EnSoapFault &) {
            fault = true;
        } catch (const EnException &) {
        }
        if (!a.Sucesso() && !fault)
            throw EnHttp(L("o serviço respondeu com o erro HTTP %1.").arg(a.Status), a.Status, a.Corpo);
    } catch (const EnException &e) {
        erro = L("Ocorreu um erro durante a comunicação com o Web Service: ") + e.Message();
        return false;
    }
    // A successful status with a blank body still counts as no connection.
    if (resposta.trimmed().isEmpty()) {
        erro = L("Não foi possível conectar o Web Service.");
        return false;
    }
    return true;
}

// Checks in a fixed order: a fault, then return messages, then a missing protocol, and only what
// is left is an acceptance. The protocolo argument is written in that last case alone.
bool TKalvoDPGerarArqRPSBetha::TratarRetornoEnvioLote(const QString &resposta, const QList<TRPS> &rps,
                                                      QString &protocolo)
{
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(resposta);
    } catch (const EnException &) {
        throw EnException(kMsgXmlInvalido);
    }
    const TnXmlNode primeiro = PrimeiroDoCorpo(*doc);
    if (primeiro.IsNull())
        throw EnException(kMsgXmlInvalido);
    bool aceito = false;
    if (primeiro.LocalName() == L("Fault")) {
        const TnXmlNode causa = nXml::PegarNodePorNome(primeiro, L("faultstring"));
        if (causa.IsNull())
            throw EnException(kMsgXmlInvalido);
        MsgTree(tmErro, L("Lote RPS não foi aceito devido ao seguinte problema: Arquivo XML do Lote RPS está fora do "
                          "padrão. Causa: ") +
                            causa.Texto().trimmed());
    } else {
        const TnXmlNode r = nXml::PegarNodePorNome(primeiro, L("EnviarLoteRpsResposta"));
        if (r.IsNull())
            throw EnException(kMsgXmlInvalido);
        const TnXmlNode lista = nXml::PegarNodePorNome(r, L("ListaMensagemRetorno"));
        // An empty ListaMensagemRetorno is not a refusal; the answer goes on to the protocol
        // check.
        if (!lista.IsNull() && lista.TemFilhos()) {
            // Only the first message of the list is shown; the full answer is in the file named at
            // the end.
            const TnXmlNode m =
                nXml::PegarNodePorNome(nXml::PegarNodePorNome(lista, L("MensagemRetorno")), L("Mensagem"));
            if (m.IsNull())
                throw EnException(kMsgXmlInvalido);
            QString texto = m.Texto();
            // Line breaks become blanks so that the provider's text stays on one line in the
            // message tree.
            texto.replace(u'\n', u' ');
            MsgTree(tmErro, L("Lote RPS não foi aceito devido ao seguinte problema: ") + texto.trimmed());
        } else if (nXml::PegarNodePorNome(r, L("Protocolo")).IsNull() ||
                   nXml::ValueTagOrEmpty(r, L("Protocolo")).trimmed().isEmpty()) {
            MsgTree(tmErro, L("Erro na comunicação com o Web Service da Prefeitura. Tente novamente mais tarde."));
        } else {
            const TnXmlNode numero = nXml::PegarNodePorNome(r, L("NumeroLote"));
            // Even with a protocol present, an answer without NumeroLote is treated as unreadable,
            // so protocolo is still unset when this throws.
            if (numero.IsNull())
                throw EnException(kMsgXmlInvalido);
            protocolo = nXml::ValueTagOrEmpty(r, L("Protocolo")).trimmed();
            TnMsgTreeNode *ok = MsgTree(tmInformacao, L("O lote RPS número %1 foi enviado com sucesso. O protocolo "
                                                        "de recebimento é: %2.")
                                                          .arg(numero.Texto().trimmed(), protocolo));
            for (const TRPS &n : rps)
                MsgTree(tmInformacao, L("Nota nº %1, série %2").arg(n.Numero, n.Serie), ok);
            aceito = true;
        }
    }
    // Reached for accepted and refused answers alike; the exceptions above leave before it.
    const QString arquivo = GravarArquivo(L("EnviarLoteRpsResposta"), FNumeroLote.toInt(), resposta);
    MsgTree(tmInformacao, L("Para maiores informações, consulte o arquivo de retorno: ") + arquivo);
    return aceito;
}

// Asks for the sub-lot's status up to three times, stopping early at 3 or 4. Status 4 leads on to
// fetching the NFS-e, while 1 or 2 after the last attempt gives only a warning. The last status is
// then stored in the protocol row.
void TKalvoDPGerarArqRPSBetha::ExecutarConsultaSituacao(const QString &cnpj, const QString &inscricao,
                                                        const QString &protocolo, int lote)
{
    // The element is left out altogether when there is no registration, so no empty tag is sent.
    const QString parteInscricao =
        inscricao.trimmed().isEmpty() ? QString() : L("<InscricaoMunicipal>%1</InscricaoMunicipal>").arg(X(inscricao));
    const QString pedido = L("<e:ConsultarSituacaoLoteRpsEnvio xmlns:e=\"%1\"><Prestador><Cnpj>%2</Cnpj>%3</Prestador>"
                             "<Protocolo>%4</Protocolo></e:ConsultarSituacaoLoteRpsEnvio>")
                               .arg(X(FXmlNs), X(cnpj), parteInscricao, X(protocolo));
    QString situacao, resposta;
    for (int tentativa = 0; tentativa < kTentativasSituacao; ++tentativa) {
        QString erro;
        if (!EnviarXmlWebService(pedido, FUrlSituacao, erro, resposta)) {
            // The protocol row of the accepted sub-lot stays (received, status unknown): the lot can be consulted
            // later from "Consultar Lote de RPS".
            MsgTree(tmErro, erro);
            MsgTree(tmInformacao, L("Para consultar o status do lote RPS, acesse o site da Prefeitura."));
            return;
        }
        // The pause comes after every answered request, the last one included, so three attempts
        // at the default setting hold the run for about six seconds.
        EsperarSituacao();
        situacao = TratarRetornoSituacaoLote(resposta);
        // Status 3 also stands for an answer that TratarRetornoSituacaoLote could not use, so such
        // an answer is not asked for again. As an example, 1, 2 and 4 in turn use all three
        // attempts and end in the lot query.
        if (situacao == L("3") || situacao == L("4"))
            break;
    }
    if (situacao == L("1") || situacao == L("2")) {
        MsgTree(tmAviso, L("Atenção: Lote RPS enviado, porém ainda não foi recebido/processado pelo sistema da "
                           "Prefeitura. Acesse o site da Prefeitura para verificar a situação do lote."));
    } else if (situacao == L("4")) {
        MsgTree(tmSucesso, L("Lote RPS processado com sucesso."));
        ExecutarConsultaLote(cnpj, inscricao, protocolo, lote);
    }
    {
        // The inner block ends the transaction object's life right after the commit, before the
        // files are written. The row is found by office and sub-lot number, the same number under
        // which the protocol was stored.
        TnTransacao t(nDMConexao());
        Nutildb::ExecutarSQLDireto(
            L("update LOTERPSPROTOCOLO set STATUS = ? where CODIGOESCRIT = ? and NUMEROLOTERPS = ?"),
            {situacao, FParCodigoEscrit, lote});
        t.Commit();
    }
    // The request is identical in every attempt, so it is saved once, together with the last
    // answer received.
    GravarArquivo(L("ConsultarSituacaoLoteRpsEnvio"), lote, pedido);
    const QString arquivo = GravarArquivo(L("ConsultarSituacaoLoteRpsResposta"), lote, resposta);
    MsgTree(tmInformacao, L("Para maiores informações, consulte o arquivo de retorno: ") + arquivo);
}

// Returns the provider's status text, or "3" after reporting a problem when the answer is not XML,
// has no usable body, is a fault or brings return messages. An empty Situacao also becomes "3", so
// the caller never sees an empty status.
QString TKalvoDPGerarArqRPSBetha::TratarRetornoSituacaoLote(const QString &resposta)
{
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(resposta);
    } catch (const EnException &) {
        MsgTree(tmErro, L("Erro: arquivo XML da consulta não está no padrão."));
        return L("3");
    }
    const TnXmlNode primeiro = PrimeiroDoCorpo(*doc);
    if (primeiro.IsNull() || primeiro.LocalName() == L("Fault")) {
        MsgTree(tmErro, L("Erro: arquivo XML da consulta não está no padrão."));
        return L("3");
    }
    const TnXmlNode r = nXml::PegarNodePorNome(primeiro, L("ConsultarSituacaoLoteRpsResposta"));
    const TnXmlNode lista = nXml::PegarNodePorNome(r, L("ListaMensagemRetorno"));
    if (!lista.IsNull() && lista.TemFilhos()) {
        MsgTree(
            tmErro,
            L("Erro ao processar Lote RPS: ") +
                nXml::ValueTagOrEmpty(nXml::PegarNodePorNome(lista, L("MensagemRetorno")), L("Mensagem")).trimmed());
        return L("3");
    }
    const QString s = nXml::ValueTagOrEmpty(r, L("Situacao")).trimmed();
    return s.isEmpty() ? L("3") : s;
}

// Runs only after status 4. Failed communication and unusable answers are reported in the tree and
// not thrown, so the caller still goes on to store the status.
void TKalvoDPGerarArqRPSBetha::ExecutarConsultaLote(const QString &cnpj, const QString &inscricao,
                                                    const QString &protocolo, int lote)
{
    const QString parteInscricao =
        inscricao.trimmed().isEmpty() ? QString() : L("<InscricaoMunicipal>%1</InscricaoMunicipal>").arg(X(inscricao));
    const QString pedido =
        L("<e:ConsultarLoteRpsEnvio xmlns:e=\"%1\"><Prestador><Cnpj>%2</Cnpj>%3</Prestador><!--Optional:-->"
          "<Protocolo>%4</Protocolo></e:ConsultarLoteRpsEnvio>")
            .arg(X(FXmlNs), X(cnpj), parteInscricao, X(protocolo));
    QString erro, resposta;
    if (!EnviarXmlWebService(pedido, FUrlConsultaLote, erro, resposta)) {
        MsgTree(tmErro, erro);
        MsgTree(tmErro, L("Para obter mais informações sobre o lote já emitido, acesse o site da Prefeitura."));
        return;
    }
    // Both files are written before the answer is parsed, so the text remains available even when
    // the parsing below fails.
    GravarArquivo(L("ConsultarLoteRPSEnvio"), lote, pedido);
    GravarArquivo(L("ConsultarLoteRPSResposta"), lote, resposta);

    // Every NFS-e of the answer, all stored or none; an answer that lacks what an NFS-e needs is said in words.
    try {
        std::unique_ptr<TnXMLDocument> doc;
        try {
            doc = TnXMLDocument::CarregarTexto(resposta);
        } catch (const EnException &) {
            throw EnException(L("a resposta não é um XML válido."));
        }
        TNFSeGeradaArray lista;
        for (const TnXmlNode &c : nXml::PegarNodesPorNome(PrimeiroDoCorpo(*doc), L("ComplNfse"))) {
            const TnXmlNode inf = nXml::PegarNodePorNome(c, L("InfNfse"));
            const TnXmlNode ident = nXml::PegarNodePorNome(inf, L("IdentificacaoRps"));
            TNFSeGerada n;
            n.CodigoEscrit = QString::number(FParCodigoEscrit);
            n.Status = L("1");
            // Taken as a direct child of InfNfse because IdentificacaoRps, inside the same
            // element, has a Numero of its own, which is the RPS number read below.
            n.NumeroNfse = inf.PrimeiroFilho(L("Numero")).Texto().trimmed();
            n.CodigoVerificacao = nXml::ValueTagOrEmpty(inf, L("CodigoVerificacao")).trimmed();
            // Keeps date and time and drops what follows, such as an offset:
            // 2024-03-20T10:00:00-03:00 becomes 2024-03-20T10:00:00.
            n.DataEmissao = nXml::ValueTagOrEmpty(inf, L("DataEmissao")).trimmed().left(19);
            n.NumeroRps = ident.PrimeiroFilho(L("Numero")).Texto().trimmed();
            n.SerieRps = ident.PrimeiroFilho(L("Serie")).Texto().trimmed();
            // Thrown while the list is still being built, so one incomplete note keeps the whole
            // answer from being stored. The series is not required.
            if (n.NumeroNfse.isEmpty() || n.CodigoVerificacao.isEmpty() || n.NumeroRps.isEmpty())
                throw EnException(L("uma NFS-e da resposta não traz número, código de verificação ou RPS."));
            lista << n;
        }
        if (!lista.isEmpty()) {
            // The whole list goes in one call, and the count shown comes from the notes it reports
            // as stored, not from the number received.
            const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(lista);
            MsgTree(
                tmSucesso,
                L("%1 NFS-e do lote RPS nº %2 gravada(s) nos complementos dos RPS.").arg(a.Gravadas.size()).arg(lote));
            RelatarNfseSemComplemento(*this, a);
        }
    } catch (const EnException &e) {
        MsgTree(tmErro, L("As NFS-e do lote RPS nº %1 não foram gravadas: %2").arg(lote).arg(e.Message()));
        MsgTree(tmErro, L("Para obter mais informações sobre o lote já emitido, acesse o site da Prefeitura."));
    }
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSBetha);
