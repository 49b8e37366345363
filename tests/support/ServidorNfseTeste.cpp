// The strict NFS-e peer: libxml2 reads requests and schemas, the xmlsec1 command verifies signatures.
#include "tests/support/ServidorNfseTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{
const char *kDsig = "http://www.w3.org/2000/09/xmldsig#";
const char *kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
const char *kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

QString S(const xmlChar *t)
{
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
}

QString Nome(xmlNodePtr n)
{
    return S(n->name);
}

QString Ns(xmlNodePtr n)
{
    return n->ns ? S(n->ns->href) : QString();
}

// libxml2's messages of one parse or validation, gathered instead of printed.
void Juntar(void *destino, xmlErrorPtr e)
{
    if (e && e->message && e->level != XML_ERR_WARNING) // warnings (a relative namespace URI) do not refuse
        static_cast<QStringList *>(destino)->append(
            QString::fromUtf8(e->message).trimmed() +
            (e->line > 0 ? QStringLiteral(" (linha %1)").arg(e->line) : QString()));
}

struct TnDocXml {
    xmlDocPtr Doc = nullptr;
    QByteArray Bytes; // the bytes as read (what the signatures are verified on)
    QString Erro;
    TnDocXml() = default;
    TnDocXml(const TnDocXml &) = delete;
    TnDocXml &operator=(const TnDocXml &) = delete;
    ~TnDocXml()
    {
        if (Doc)
            xmlFreeDoc(Doc);
    }
};

void LerXml(TnDocXml &d, const char *codificacao)
{
    QStringList erros;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    xmlSetStructuredErrorFunc(&erros, Juntar);
    d.Doc =
        xmlCtxtReadMemory(ctxt, d.Bytes.constData(), int(d.Bytes.size()), "pedido.xml", codificacao, XML_PARSE_NONET);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeParserCtxt(ctxt);
    if (d.Doc && !erros.isEmpty()) {
        xmlFreeDoc(d.Doc);
        d.Doc = nullptr;
    }
    if (!d.Doc)
        d.Erro = erros.isEmpty() ? QStringLiteral("documento vazio") : erros.join(QStringLiteral("; "));
    else if (d.Doc->intSubset)
        d.Erro = QStringLiteral("o documento traz DOCTYPE");
}

QList<xmlNodePtr> Elementos(xmlNodePtr raiz)
{
    QList<xmlNodePtr> r;
    for (xmlNodePtr n = raiz; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        r.append(n);
        r.append(Elementos(n->children));
    }
    return r;
}

QList<xmlNodePtr> Descendentes(xmlNodePtr n)
{
    return n ? Elementos(n->children) : QList<xmlNodePtr>();
}

xmlNodePtr Filho(xmlNodePtr n, const char *nome, const char *ns)
{
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Nome(c) == QLatin1String(nome) && Ns(c) == QLatin1String(ns))
            return c;
    return nullptr;
}

xmlNodePtr PrimeiroElemento(xmlNodePtr n)
{
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

int Assinaturas(xmlNodePtr n)
{
    int q = 0;
    for (xmlNodePtr e : Descendentes(n))
        q += Nome(e) == QLatin1String("Signature") && Ns(e) == QLatin1String(kDsig);
    return q;
}

// The text of an element that holds only text (escaped markup or CDATA); null when it has child elements.
QString SoTexto(xmlNodePtr n)
{
    QString t;
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            return QString();
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            t += S(c->content);
    }
    return t;
}

// Runs a command with its output gathered; false when it did not exit with 0.
bool Rodar(const QStringList &args, QString &saida)
{
    QTemporaryDir dir;
    const QByteArray arqSaida = dir.filePath(QStringLiteral("saida.txt")).toLocal8Bit();
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, arqSaida.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&acoes, 1, 2);
    QList<QByteArray> guarda;
    std::vector<char *> argv;
    for (const QString &a : args)
        guarda.append(a.toLocal8Bit());
    for (QByteArray &a : guarda)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int erro = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (erro != 0) {
        saida = QStringLiteral("não rodou %1").arg(args.first());
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    QFile f(QString::fromLocal8Bit(arqSaida));
    f.open(QIODevice::ReadOnly);
    saida = QString::fromUtf8(f.readAll()).trimmed();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Verifies every signature of `d` where it stands; answers what failed (empty: all verified) and counts the ones
// verified.
QString VerificarAssinaturas(const TnDocXml &d, const QString &onde, const QString &caPem, int &verificadas,
                             int &vistas)
{
    const QList<xmlNodePtr> todos = Elementos(xmlDocGetRootElement(d.Doc));
    int total = 0;
    // The identifiers the signatures refer to: the elements carrying them are registered by name, as a verifier
    // looking up each reference does (identifiers nobody refers to may repeat).
    QSet<QString> referidos;
    for (xmlNodePtr e : todos)
        if (Nome(e) == QLatin1String("Reference") && Ns(e) == QLatin1String(kDsig)) {
            xmlChar *uri = xmlGetProp(e, BAD_CAST "URI");
            const QString u = S(uri);
            xmlFree(uri);
            if (u.startsWith(u'#'))
                referidos.insert(u.mid(1));
        }
    QStringList ids;
    QSet<QString> vistos;
    for (xmlNodePtr e : todos) {
        total += Nome(e) == QLatin1String("Signature") && Ns(e) == QLatin1String(kDsig);
        for (xmlAttrPtr a = e->properties; a; a = a->next) {
            const QString nome = S(a->name);
            if (a->ns || nome.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
                continue;
            xmlChar *valor = xmlNodeListGetString(d.Doc, a->children, 1);
            const bool referido = referidos.contains(S(valor));
            xmlFree(valor);
            if (!referido)
                continue;
            const QString no = Ns(e).isEmpty() ? Nome(e) : Ns(e) + u':' + Nome(e);
            if (!vistos.contains(nome + u' ' + no)) {
                vistos.insert(nome + u' ' + no);
                ids << QStringLiteral("--id-attr:") + nome << no;
            }
        }
    }
    vistas += total;
    if (total == 0)
        return QString();
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("recebido.xml"));
    QFile f(arq);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("não gravou %1").arg(arq);
    f.write(d.Bytes);
    f.close();
    QStringList falhas;
    for (int i = 1; i <= total; ++i) {
        QString saida;
        const QStringList args =
            QStringList{QStringLiteral("xmlsec1"), QStringLiteral("--verify")} + ids +
            QStringList{QStringLiteral("--trusted-pem"), caPem, QStringLiteral("--node-xpath"),
                        QStringLiteral("(//*[local-name()='Signature' and namespace-uri()='%1'])[%2]")
                            .arg(QLatin1String(kDsig))
                            .arg(i),
                        arq};
        if (Rodar(args, saida) && saida.contains(QLatin1String("OK")))
            ++verificadas;
        else
            falhas << QStringLiteral("a assinatura %1 de %2 em %3 não confere: %4")
                          .arg(i)
                          .arg(total)
                          .arg(onde, saida.right(600));
    }
    return falhas.join(QStringLiteral("; "));
}

QString ParametroContentType(const QString &contentType, const QString &nome)
{
    for (const QString &parte : contentType.split(u';').mid(1)) {
        const QString p = parte.trimmed();
        if (p.section(u'=', 0, 0).trimmed().compare(nome, Qt::CaseInsensitive) == 0) {
            QString v = p.section(u'=', 1).trimmed();
            if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return QString();
}

// A document carried as escaped text in a parameter, read as the city reads it.
struct TnDocEscapado {
    QString Parametro;
    std::unique_ptr<TnDocXml> Doc;
};

QString Validar(const QString &xsd, xmlDocPtr doc, xmlNodePtr elemento)
{
    QStringList erros;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(QFile::encodeName(xsd).constData());
    xmlSchemaSetParserStructuredErrors(pc, Juntar, &erros);
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (!schema)
        return QStringLiteral("o esquema %1 não compila: %2").arg(xsd, erros.join(QStringLiteral("; ")));
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(vc, Juntar, &erros);
    const int r = elemento ? xmlSchemaValidateOneElement(vc, elemento) : xmlSchemaValidateDoc(vc, doc);
    xmlSchemaFreeValidCtxt(vc);
    xmlSchemaFree(schema);
    if (r == 0)
        return QString();
    return QStringLiteral("fora do esquema %1: %2").arg(QFileInfo(xsd).fileName(), erros.join(QStringLiteral("; ")));
}

// Everything the city reads in one message: the whole document, its SOAP parts and its escaped documents.
struct TnMensagem {
    TnDocXml Doc;
    int Soap = 0;               // 11, 12; 0: no envelope
    xmlNodePtr Corpo = nullptr; // the Body (or the root of a plain post)
    std::vector<TnDocEscapado> Escapados;
    QString Erro;

    void Ler(const QByteArray &bytes, const QString &charset)
    {
        Doc.Bytes = bytes;
        const bool temDeclaracao = bytes.trimmed().startsWith("<?xml");
        const QByteArray cod = charset.toLatin1();
        if (!temDeclaracao && !cod.isEmpty() && cod.compare("utf-8", Qt::CaseInsensitive) != 0)
            Doc.Bytes.prepend("<?xml version=\"1.0\" encoding=\"" + cod + "\"?>");
        LerXml(Doc, nullptr);
        if (!Doc.Erro.isEmpty()) {
            Erro = QStringLiteral("a mensagem não é XML bem formado: ") + Doc.Erro;
            return;
        }
        xmlNodePtr raiz = xmlDocGetRootElement(Doc.Doc);
        const QString ns = Ns(raiz);
        if (Nome(raiz) == QLatin1String("Envelope") && (ns == QLatin1String(kSoap11) || ns == QLatin1String(kSoap12))) {
            Soap = ns == QLatin1String(kSoap11) ? 11 : 12;
            Corpo = Filho(raiz, "Body", ns == QLatin1String(kSoap11) ? kSoap11 : kSoap12);
            if (!Corpo) {
                Erro = QStringLiteral("o envelope SOAP não tem Body");
                return;
            }
        } else if (Nome(raiz) == QLatin1String("Envelope")) {
            Erro = QStringLiteral("envelope no namespace \"%1\", que não é de SOAP 1.1 nem 1.2").arg(ns);
            return;
        } else {
            Corpo = raiz;
        }
        for (xmlNodePtr e : QList<xmlNodePtr>{Corpo} + Descendentes(Corpo)) {
            const QString t = SoTexto(e).trimmed();
            if (!t.startsWith(u'<'))
                continue;
            TnDocEscapado d{Nome(e), std::make_unique<TnDocXml>()};
            // A text already decoded: read as UTF-8 whatever its declaration names, and verified so.
            d.Doc->Bytes = t.toUtf8();
            LerXml(*d.Doc, "UTF-8");
            if (!d.Doc->Erro.isEmpty()) {
                Erro = QStringLiteral("o parâmetro %1 não é XML bem formado: %2").arg(d.Parametro, d.Doc->Erro);
                return;
            }
            if (t.startsWith(QLatin1String("<?xml")))
                d.Doc->Bytes =
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + t.mid(t.indexOf(QLatin1String("?>")) + 2).toUtf8();
            Escapados.push_back(std::move(d));
        }
    }

    // The document of that local name: the element in the body's markup, or the root of an escaped parameter (a
    // parameter named as the document it carries is the parameter, not the document).
    std::pair<xmlDocPtr, xmlNodePtr> Documento(const QString &nome) const
    {
        for (xmlNodePtr e : QList<xmlNodePtr>{Corpo} + Descendentes(Corpo))
            if (Nome(e) == nome && !SoTexto(e).trimmed().startsWith(u'<'))
                return {Doc.Doc, e};
        for (const TnDocEscapado &d : Escapados)
            if (Nome(xmlDocGetRootElement(d.Doc->Doc)) == nome)
                return {d.Doc->Doc, nullptr};
        return {nullptr, nullptr};
    }
};

QByteArray Falha(int soap, const QString &motivo)
{
    QString texto = motivo.toHtmlEscaped();
    if (soap == 12)
        return QStringLiteral("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><soap:Fault><soap:Code><soap:Value>"
                              "soap:Sender</soap:Value></soap:Code><soap:Reason><soap:Text xml:lang=\"pt\">%2"
                              "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>")
            .arg(QLatin1String(kSoap12), texto)
            .toUtf8();
    return QStringLiteral("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><soap:Fault><faultcode>soap:Client</faultcode>"
                          "<faultstring>%2</faultstring></soap:Fault></soap:Body></soap:Envelope>")
        .arg(QLatin1String(kSoap11), texto)
        .toUtf8();
}
} // namespace

TnServidorNfseTeste::TnServidorNfseTeste(const TnCertificadosTeste &certs, bool exigirCertificadoCliente)
    : TnServidorHttpsTeste(certs, exigirCertificadoCliente), FCaPem(certs.CaPem)
{
    DefinirExame([this](const TnRequisicaoTeste &req, TnRespostaTeste &r) { Examinar(req, r); });
}

TnServidorNfseTeste::~TnServidorNfseTeste()
{
    Parar();
    for (const TnFalhaConhecida &f : FConhecidas)
        if (f.Vezes == 0 && !f.Caminho.isEmpty() && FCaminhosLidos.contains(f.Caminho))
            ADD_FAILURE() << "a falha conhecida não aconteceu (" << f.Porque.toStdString() << ": \""
                          << f.Trecho.toStdString() << "\"): o pedido passa agora, tire a marca do teste";
}

void TnServidorNfseTeste::FalhaConhecida(const QString &trecho, const QString &porque, const QString &caminho)
{
    QMutexLocker l(&FMutexExame);
    FConhecidas.append({trecho, porque, caminho, 0});
}

void TnServidorNfseTeste::Operacao(const TnOperacaoNfseTeste &operacao)
{
    QMutexLocker l(&FMutexExame);
    FOperacoes.append(operacao);
}

void TnServidorNfseTeste::Adulterar(std::function<QByteArray(const QByteArray &)> adulterar)
{
    QMutexLocker l(&FMutexExame);
    FAdulterar = std::move(adulterar);
}

void TnServidorNfseTeste::LimparOperacoes()
{
    QMutexLocker l(&FMutexExame);
    FOperacoes.clear();
}

QStringList TnServidorNfseTeste::Recusas() const
{
    QMutexLocker l(&FMutexExame);
    return FRecusas;
}

int TnServidorNfseTeste::AssinaturasVerificadas() const
{
    QMutexLocker l(&FMutexExame);
    return FAssinaturas;
}

void TnServidorNfseTeste::Examinar(const TnRequisicaoTeste &enviada, TnRespostaTeste &resposta)
{
    QList<TnOperacaoNfseTeste> operacoes;
    std::function<QByteArray(const QByteArray &)> adulterar;
    {
        QMutexLocker l(&FMutexExame);
        operacoes = FOperacoes;
        adulterar = FAdulterar;
    }
    TnRequisicaoTeste req = enviada;
    if (adulterar)
        req.Corpo = adulterar(enviada.Corpo);
    const QString caminho = req.Caminho.section(u'?', 0, 0);
    const QString contentType = req.Cabecalhos.value(QStringLiteral("content-type"));
    const QString tipo = contentType.section(u';', 0, 0).trimmed().toLower();
    const bool temSoapAction = req.Cabecalhos.contains(QStringLiteral("soapaction"));
    QString acao = req.Cabecalhos.value(QStringLiteral("soapaction")).trimmed();
    if (acao.size() >= 2 && acao.startsWith(u'"') && acao.endsWith(u'"'))
        acao = acao.mid(1, acao.size() - 2);

    TnMensagem m;
    int verificadas = 0, vistas = 0;
    bool declarado = false;
    for (const TnOperacaoNfseTeste &o : operacoes)
        declarado = declarado || o.Caminho.isEmpty() || o.Caminho == caminho;
    const bool xml = tipo.contains(QLatin1String("xml")) || req.Corpo.trimmed().startsWith('<');
    const auto motivo = [&]() -> QString {
        if (!declarado && (req.Metodo != QLatin1String("POST") || !xml))
            return QString(); // a REST or form call: no XML to read
        if (req.Metodo != QLatin1String("POST"))
            return QStringLiteral("método %1 onde o serviço recebe POST").arg(req.Metodo);
        m.Ler(req.Corpo, ParametroContentType(contentType, QStringLiteral("charset")));
        if (!m.Erro.isEmpty())
            return m.Erro;
        if (m.Soap == 11 && (tipo != QLatin1String("text/xml") || !temSoapAction))
            return QStringLiteral("envelope SOAP 1.1 com Content-Type \"%1\"%2 (a versão 1.1 vai em text/xml com o "
                                  "cabeçalho SOAPAction)")
                .arg(contentType, temSoapAction ? QString() : QStringLiteral(" e sem SOAPAction"));
        if (m.Soap == 12 && (tipo != QLatin1String("application/soap+xml") || temSoapAction))
            return QStringLiteral("envelope SOAP 1.2 com Content-Type \"%1\"%2 (a versão 1.2 vai em "
                                  "application/soap+xml, a ação como parâmetro dele)")
                .arg(contentType, temSoapAction ? QStringLiteral(" e cabeçalho SOAPAction") : QString());
        if (m.Soap == 12)
            acao = ParametroContentType(contentType, QStringLiteral("action"));
        // The operation first (a known fault of the signatures does not hide a wrong version or action), then
        // every signature, then the document of the operation.
        const TnOperacaoNfseTeste *op = nullptr;
        if (declarado) {
            const QString operacao = m.Soap ? Nome(PrimeiroElemento(m.Corpo)) : QString();
            QStringList esperadas;
            for (const TnOperacaoNfseTeste &o : operacoes) {
                if (!o.Caminho.isEmpty() && o.Caminho != caminho)
                    continue;
                esperadas << QStringLiteral("ação \"%1\" operação \"%2\" documento \"%3\"")
                                 .arg(o.Acao, o.Operacao, o.Documento);
                if (!op && (o.Acao.isEmpty() || o.Acao == acao) && (o.Operacao.isEmpty() || o.Operacao == operacao) &&
                    (o.Documento.isEmpty() || m.Documento(o.Documento).first))
                    op = &o;
            }
            if (!op)
                return QStringLiteral("nenhum serviço de %1 recebe ação \"%2\" com a operação \"%3\" (a cidade "
                                      "espera: %4)")
                    .arg(caminho, acao, operacao, esperadas.join(QStringLiteral(" | ")));
            if (op->Soap != m.Soap)
                return m.Soap ? QStringLiteral("SOAP %1 onde a cidade recebe %2")
                                    .arg(m.Soap == 11 ? QStringLiteral("1.1") : QStringLiteral("1.2"),
                                         op->Soap == 0    ? QStringLiteral("XML sem envelope")
                                         : op->Soap == 11 ? QStringLiteral("SOAP 1.1")
                                                          : QStringLiteral("SOAP 1.2"))
                              : QStringLiteral("XML sem envelope onde a cidade recebe SOAP %1")
                                    .arg(op->Soap == 11 ? QStringLiteral("1.1") : QStringLiteral("1.2"));
        }
        QStringList falhas;
        const QString f = VerificarAssinaturas(m.Doc, QStringLiteral("mensagem recebida"), FCaPem, verificadas, vistas);
        if (!f.isEmpty())
            falhas << f;
        for (const TnDocEscapado &d : m.Escapados) {
            const QString fe = VerificarAssinaturas(*d.Doc, QStringLiteral("o documento do parâmetro ") + d.Parametro,
                                                    FCaPem, verificadas, vistas);
            if (!fe.isEmpty())
                falhas << fe;
        }
        if (!falhas.isEmpty())
            return falhas.join(QStringLiteral("; "));
        if (!op)
            return QString();
        if (!op->Documento.isEmpty()) {
            const auto [doc, no] = m.Documento(op->Documento);
            if (!op->Esquema.isEmpty()) {
                const QString e = Validar(op->Esquema, doc, no);
                if (!e.isEmpty())
                    return op->Documento + u' ' + e;
            }
            const int q = Assinaturas(no ? no : xmlDocGetRootElement(doc));
            if (q < op->Assinaturas)
                return QStringLiteral("%1 traz %2 assinatura(s), a cidade exige %3")
                    .arg(op->Documento)
                    .arg(q)
                    .arg(op->Assinaturas);
        }
        // The canned answer in the city's shape: a test's own mistake, told but not refused.
        if (!op->DocumentoResposta.isEmpty() && !op->EsquemaResposta.isEmpty() && resposta.Status == 200) {
            TnMensagem a;
            a.Ler(resposta.Corpo, ParametroContentType(resposta.ContentType, QStringLiteral("charset")));
            if (a.Erro.isEmpty()) {
                const auto [doc, no] = a.Documento(op->DocumentoResposta);
                const QString e = doc ? Validar(op->EsquemaResposta, doc, no) : QString();
                if (!e.isEmpty())
                    ADD_FAILURE() << "a resposta de teste de " << caminho.toStdString()
                                  << " não tem a forma da cidade: " << op->DocumentoResposta.toStdString() << ' '
                                  << e.toStdString();
            }
        }
        return QString();
    }();

    QMutexLocker l(&FMutexExame);
    FAssinaturas += verificadas;
    FAssinaturasVistas += vistas;
    FCaminhosLidos.insert(caminho);
    if (motivo.isEmpty())
        return;
    for (TnFalhaConhecida &f : FConhecidas)
        if (motivo.contains(f.Trecho)) {
            ++f.Vezes;
            return;
        }
    FRecusas.append(motivo);
    if (FRecusaFalha)
        ADD_FAILURE() << "o servidor NFS-e de teste recusou o pedido a " << caminho.toStdString() << ": "
                      << motivo.toStdString();
    resposta = TnRespostaTeste{500,
                               m.Soap == 12 ? QStringLiteral("application/soap+xml; charset=utf-8")
                                            : QStringLiteral("text/xml; charset=utf-8"),
                               Falha(m.Soap, QStringLiteral("Pedido recusado: ") + motivo)};
}
