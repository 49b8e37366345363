// Enveloped XML-DSig: canonical forms written from the tree, digests and RSA signatures by OpenSSL.
#include "framework/xml/AssinaturaXml.h"
#include "framework/xml/AssinaturaXmlCanonica.h"

#include "framework/core/Exceptions.h"
#include "framework/xml/XmlDocument.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include <sched.h>

#include <libxml/tree.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>

namespace
{

constexpr char kC14N[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr char kC14NComentarios[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315#WithComments";
constexpr char kExcC14N[] = "http://www.w3.org/2001/10/xml-exc-c14n#";
constexpr char kExcC14NComentarios[] = "http://www.w3.org/2001/10/xml-exc-c14n#WithComments";
constexpr char kEnvelopada[] = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

// What every signature of one call shares: its algorithms and the transforms of its reference.
struct TnForma {
    bool sha256 = false;
    bool exclusiva = false;           // the SignedInfo's canonicalisation
    bool referenciaExclusiva = false; // the reference's: the transform named, inclusive when none is
    bool envelopada = false;
    std::vector<const char *> transformacoes; // algorithm URIs, in order
};

// The transforms a reference may name: the enveloped signature first, then one canonicalisation. A same-document
// reference is a node-set without comments, so a canonicalisation "with comments" writes the same bytes.
TnForma LerForma(const TnOpcoesAssinaturaXml &opcoes)
{
    QStringList nomes = opcoes.Transformacoes.split(u';', Qt::SkipEmptyParts);
    for (QString &t : nomes)
        t = t.trimmed();
    if (nomes.isEmpty())
        nomes = {QStringLiteral("TransformEnvelopedSignature"), QStringLiteral("TransformC14N")};
    TnForma f;
    f.sha256 = opcoes.Algoritmo == TnAlgoritmoAssinatura::RsaSha256;
    f.exclusiva = opcoes.Exclusiva;
    bool canonica = false;
    for (const QString &t : nomes) {
        const auto e = [&](const char *nome) { return t.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; };
        const char *uri = nullptr;
        bool exc = false;
        if (e("TransformEnvelopedSignature")) {
            if (f.envelopada || canonica)
                throw EnException(
                    QStringLiteral("A transformação TransformEnvelopedSignature precisa vir uma vez, antes da "
                                   "canonicalização: %1")
                        .arg(opcoes.Transformacoes));
            f.envelopada = true;
            f.transformacoes.push_back(kEnvelopada);
            continue;
        }
        if (e("TransformC14N"))
            uri = kC14N;
        else if (e("TransformC14NWithComments"))
            uri = kC14NComentarios;
        else if (e("TransformExcC14N"))
            uri = kExcC14N, exc = true;
        else if (e("TransformExcC14NWithComments"))
            uri = kExcC14NComentarios, exc = true;
        else
            throw EnException(QStringLiteral("Transformação de assinatura desconhecida: %1").arg(t));
        if (canonica)
            throw EnException(QStringLiteral("A assinatura aceita uma só canonicalização na referência: %1")
                                  .arg(opcoes.Transformacoes));
        canonica = true;
        f.referenciaExclusiva = exc;
        f.exclusiva = f.exclusiva || exc;
        f.transformacoes.push_back(uri);
    }
    return f;
}

QList<TnXmlNode> Selecionar(const TnXMLDocument &doc, const QString &seletor)
{
    if (seletor.startsWith(QStringLiteral("XPath:"), Qt::CaseInsensitive))
        return nXml::SelectNodes(doc.Raiz(), seletor.mid(6));
    return nXml::PegarNodesPorNome(doc.Raiz(), seletor);
}

xmlAttr *AtributoId(xmlNode *n)
{
    for (const char *nome : {"Id", "id", "ID"})
        if (xmlAttr *a = xmlHasProp(n, BAD_CAST nome))
            return a;
    return nullptr;
}

bool Dentro(const xmlNode *n, const xmlNode *de)
{
    for (const xmlNode *p = n; p; p = p->parent)
        if (p == de)
            return true;
    return false;
}

EVP_PKEY *LerChave(const QByteArray &pkcs12, const QString &senha)
{
    const unsigned char *der = reinterpret_cast<const unsigned char *>(pkcs12.constData());
    PKCS12 *p12 = d2i_PKCS12(nullptr, &der, long(pkcs12.size()));
    if (!p12)
        return nullptr;
    EVP_PKEY *chave = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *cadeia = nullptr;
    const QByteArray pw = senha.toUtf8();
    const int ok = PKCS12_parse(p12, pw.constData(), &chave, &cert, &cadeia);
    PKCS12_free(p12);
    X509_free(cert);
    sk_X509_pop_free(cadeia, X509_free);
    ERR_clear_error();
    if (ok != 1 || !chave || EVP_PKEY_get_base_id(chave) != EVP_PKEY_RSA) {
        EVP_PKEY_free(chave);
        return nullptr;
    }
    return chave;
}

// The key of a certificate and its password, read from the PKCS#12 once: opening the file derives its keys from the
// password (thousands of hash rounds), which made a lot of one RPS cost several times its signatures. The last
// certificate read is kept, under a digest of the file and the password; another certificate or password reads
// again. Kept, the key keeps what OpenSSL prepares on its first use (Montgomery values, blinding). A lot holds its
// share while it signs, so reading another certificate meanwhile frees nothing in use.
std::shared_ptr<EVP_PKEY> CarregarChave(const QByteArray &pkcs12, const QString &senha)
{
    static std::mutex guarda;
    static QByteArray chaveGuardada;
    static std::shared_ptr<EVP_PKEY> lida;
    const QByteArray chave = nAssinaturaXml::ResumoCertificado(pkcs12, senha);
    const std::lock_guard<std::mutex> trava(guarda);
    if (!lida || chaveGuardada != chave) {
        EVP_PKEY *k = LerChave(pkcs12, senha);
        lida = k ? std::shared_ptr<EVP_PKEY>(k, EVP_PKEY_free) : nullptr;
        chaveGuardada = k ? chave : QByteArray();
    }
    return lida;
}

const EVP_MD *Resumo(bool sha256)
{
    // Fetched once: a digest named on each use is looked up in the provider's tables every time.
    static EVP_MD *const sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    static EVP_MD *const sha2 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return sha256 ? sha2 : sha1;
}

std::string Base64(const unsigned char *dados, size_t n)
{
    std::string s(4 * ((n + 2) / 3), '\0');
    const int escritos = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(s.data()), dados, int(n));
    s.resize(size_t(std::max(escritos, 0)));
    return s;
}

// One worker's signing state, made once per lot: the key's signing context set up with its padding and digest, a
// digest context and the buffer canonical forms are written into.
class TnAssinante
{
  public:
    TnAssinante(EVP_PKEY *chave, const TnForma &forma) : FForma(forma), FMd(Resumo(forma.sha256))
    {
        FCtx = EVP_PKEY_CTX_new_from_pkey(nullptr, chave, nullptr);
        FResumo = EVP_MD_CTX_new();
        FOk = FMd && FCtx && FResumo && EVP_PKEY_sign_init(FCtx) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(FCtx, RSA_PKCS1_PADDING) > 0 && EVP_PKEY_CTX_set_signature_md(FCtx, FMd) > 0;
        FTamanho = size_t(std::max(EVP_PKEY_get_size(chave), 0));
    }
    ~TnAssinante()
    {
        EVP_PKEY_CTX_free(FCtx);
        EVP_MD_CTX_free(FResumo);
    }
    TnAssinante(const TnAssinante &) = delete;
    TnAssinante &operator=(const TnAssinante &) = delete;

    bool Ok() const { return FOk; }
    std::string &Texto() { return FTexto; }

    // The digest of the text written, in base64.
    bool Resumir(std::string &saida)
    {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_DigestInit_ex(FResumo, FMd, nullptr) <= 0 ||
            EVP_DigestUpdate(FResumo, FTexto.data(), FTexto.size()) <= 0 || EVP_DigestFinal_ex(FResumo, md, &n) <= 0)
            return false;
        saida = Base64(md, n);
        return true;
    }

    // The signature of the text written, in base64.
    bool Assinar(std::string &saida)
    {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_DigestInit_ex(FResumo, FMd, nullptr) <= 0 ||
            EVP_DigestUpdate(FResumo, FTexto.data(), FTexto.size()) <= 0 || EVP_DigestFinal_ex(FResumo, md, &n) <= 0)
            return false;
        FAssinatura.resize(FTamanho);
        size_t tamanho = FAssinatura.size();
        if (EVP_PKEY_sign(FCtx, FAssinatura.data(), &tamanho, md, n) <= 0)
            return false;
        saida = Base64(FAssinatura.data(), tamanho);
        return true;
    }

    const TnForma &Forma() const { return FForma; }

  private:
    const TnForma &FForma;
    const EVP_MD *FMd;
    EVP_PKEY_CTX *FCtx = nullptr;
    EVP_MD_CTX *FResumo = nullptr;
    bool FOk = false;
    size_t FTamanho = 0;
    std::string FTexto;
    std::vector<unsigned char> FAssinatura;
};

xmlNode *Filho(xmlNode *pai, xmlNs *ns, const char *nome, const char *algoritmo = nullptr)
{
    xmlNode *n = xmlNewChild(pai, ns, BAD_CAST nome, nullptr);
    if (algoritmo)
        xmlNewProp(n, BAD_CAST "Algorithm", BAD_CAST algoritmo);
    return n;
}

// One element on its way: where it stands, where its Signature goes (the last child of `lugar`, or right after the
// element when there is none) and the Signature, built apart from the lot until it is placed.
struct TnElementoAssinado {
    xmlNode *n = nullptr;
    xmlNode *lugar = nullptr;
    QString nome;
    bool porId = false; // referenced by its Id; else as the whole document
    std::unique_ptr<xmlNode, void (*)(xmlNodePtr)> sig{nullptr, xmlFreeNode};
};

// Signs the element: its digest, the Signature with its SignedInfo and certificate, the SignedInfo canonicalised as
// it will stand in the lot and signed. Reads the lot only (the Signature is placed afterwards), so elements apart
// from one another may be signed at once; the digest is taken without the Signature, as the enveloped signature
// transform takes it.
bool AssinarElemento(TnElementoAssinado &e, TnAssinante &a, const QByteArray &certificado)
{
    const TnForma &f = a.Forma();
    std::string &texto = a.Texto();
    texto.clear();
    if (!(e.porId ? nFormaCanonica::Elemento(e.n, f.referenciaExclusiva, texto)
                  : nFormaCanonica::Documento(e.n->doc, f.referenciaExclusiva, texto)))
        return false;
    std::string resumo;
    if (!a.Resumir(resumo))
        return false;

    std::string uri;
    if (e.porId) {
        xmlChar *v = xmlNodeListGetString(e.n->doc, AtributoId(e.n)->children, 1);
        uri = '#' + std::string(reinterpret_cast<const char *>(v ? v : BAD_CAST ""));
        xmlFree(v);
    }
    // No document yet: names and texts of their own, nothing shared with the lot while other workers build theirs.
    xmlNode *sig = xmlNewNode(nullptr, BAD_CAST "Signature");
    e.sig.reset(sig);
    xmlNs *ns = xmlNewNs(sig, BAD_CAST nAssinaturaXml::kNsDsig, nullptr);
    xmlSetNs(sig, ns);
    xmlNode *info = Filho(sig, ns, "SignedInfo");
    Filho(info, ns, "CanonicalizationMethod", f.exclusiva ? kExcC14N : kC14N);
    Filho(info, ns, "SignatureMethod",
          f.sha256 ? "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"
                   : "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    xmlNode *ref = Filho(info, ns, "Reference");
    xmlNewProp(ref, BAD_CAST "URI", BAD_CAST uri.c_str());
    xmlNode *transf = Filho(ref, ns, "Transforms");
    for (const char *t : f.transformacoes)
        Filho(transf, ns, "Transform", t);
    Filho(ref, ns, "DigestMethod",
          f.sha256 ? "http://www.w3.org/2001/04/xmlenc#sha256" : "http://www.w3.org/2000/09/xmldsig#sha1");
    xmlNewTextChild(ref, ns, BAD_CAST "DigestValue", BAD_CAST resumo.c_str());

    texto.clear();
    if (!nFormaCanonica::Elemento(info, f.exclusiva, texto, e.lugar ? e.lugar : e.n->parent))
        return false;
    std::string valor;
    if (!a.Assinar(valor))
        return false;
    xmlNewTextChild(sig, ns, BAD_CAST "SignatureValue", BAD_CAST valor.c_str());
    // KeyInfo is not covered by the signature: it carries the signer's certificate only (no chain).
    xmlNewTextChild(Filho(Filho(sig, ns, "KeyInfo"), ns, "X509Data"), ns, BAD_CAST "X509Certificate",
                    BAD_CAST certificado.constData());
    return true;
}

// Puts the Signature in the lot: as the last child of its place, or right after the element.
void Colocar(TnElementoAssinado &e)
{
    xmlNode *sig = e.sig.release();
    if (e.lugar)
        xmlAddChild(e.lugar, sig);
    else
        xmlAddNextSibling(e.n, sig);
}

// Whether the elements can be signed each apart from the others: every one has its Id, none lies inside another,
// and the place the signatures go is inside none of them.
bool Independentes(const QList<TnXmlNode> &alvos, const TnXmlNode &destino)
{
    std::unordered_set<const xmlNode *> nos;
    for (const TnXmlNode &a : alvos) {
        if (!AtributoId(a.Handle()))
            return false;
        nos.insert(a.Handle());
    }
    const auto dentro = [&](const xmlNode *de) {
        for (const xmlNode *p = de; p; p = p->parent)
            if (nos.count(p))
                return true;
        return false;
    };
    if (destino && dentro(destino.Handle()))
        return false;
    return std::none_of(alvos.cbegin(), alvos.cend(), [&](const TnXmlNode &a) { return dentro(a.Handle()->parent); });
}

// Where and how `alvo` is signed: referenced by its Id, or as the whole document when it has none; its signature
// in the place chosen, else right after it, but inside the root when the root itself is signed (a document has one
// root: a Signature beside it would make two).
TnElementoAssinado Preparar(xmlDoc *d, const TnXmlNode &alvo, const TnXmlNode &destino, const TnForma &f)
{
    TnElementoAssinado e;
    e.n = alvo.Handle();
    e.nome = alvo.LocalName();
    e.porId = AtributoId(e.n) != nullptr;
    e.lugar = destino ? destino.Handle() : (e.n == xmlDocGetRootElement(d) ? e.n : nullptr);
    // A Signature inside what it signs is left out of its digest by the enveloped signature transform only.
    const bool envolvida = !e.porId || (e.lugar && Dentro(e.lugar, e.n));
    if (envolvida && !f.envelopada)
        throw EnException(QStringLiteral("A assinatura do elemento %1 fica dentro do que assina e precisa da "
                                         "transformação TransformEnvelopedSignature.")
                              .arg(e.nome));
    return e;
}

// Workers for a lot of `n` elements: one for a small lot (threads cost more than they save), else up to the
// cores this process may run on, at most 8.
int Trabalhadores(int n)
{
    if (n < 32)
        return 1;
    int nucleos = int(std::thread::hardware_concurrency());
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    if (sched_getaffinity(0, sizeof permitidos, &permitidos) == 0 && CPU_COUNT(&permitidos) > 0)
        nucleos = CPU_COUNT(&permitidos);
    return std::clamp(std::min(nucleos, n / 16), 1, 8);
}

// Signs every element one step selects, on the document as it stands.
void AssinarPasso(TnXMLDocument &doc, const TnOpcoesAssinaturaXml &opcoes, const TnForma &forma,
                  const std::shared_ptr<EVP_PKEY> &chave, const QByteArray &certificado)
{
    xmlDoc *d = doc.Handle();
    const QList<TnXmlNode> alvos = Selecionar(doc, opcoes.Elemento);
    if (alvos.isEmpty())
        throw EnException(QStringLiteral("Elemento a assinar não encontrado no XML: %1").arg(opcoes.Elemento));
    TnXmlNode destino;
    if (!opcoes.Posicao.isEmpty()) {
        const QList<TnXmlNode> l = Selecionar(doc, opcoes.Posicao);
        if (l.isEmpty())
            throw EnException(
                QStringLiteral("Elemento onde colocar a assinatura não encontrado: %1").arg(opcoes.Posicao));
        destino = l.first();
    }
    TnAssinante assinante(chave.get(), forma);
    if (!assinante.Ok())
        throw EnException(QStringLiteral("Não foi possível preparar a assinatura com a chave do certificado digital."));

    std::vector<TnElementoAssinado> elementos;
    elementos.reserve(size_t(alvos.size()));
    for (const TnXmlNode &alvo : alvos)
        elementos.push_back(Preparar(d, alvo, destino, forma));

    // Elements apart from one another (none inside another or holding where a signature goes, each with its Id)
    // are signed side by side, each worker with a key of its own; the signatures then go into the lot in document
    // order. Otherwise each element is signed after the signatures before it are in place, as they may cover them.
    const int trabalhadores = Trabalhadores(int(alvos.size()));
    if (trabalhadores > 1 && Independentes(alvos, destino)) {
        std::atomic<size_t> proximo{0};
        std::atomic<bool> falhou{false};
        const auto trabalhar = [&](TnAssinante &a) {
            for (size_t i = proximo++; i < elementos.size() && !falhou; i = proximo++)
                if (!AssinarElemento(elementos[i], a, certificado))
                    falhou = true;
        };
        // A key of its own per worker: OpenSSL shares the blinding of one RSA key under a lock.
        std::vector<std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY *)>> chaves;
        std::vector<std::unique_ptr<TnAssinante>> assinantes;
        for (int t = 1; t < trabalhadores; ++t) {
            EVP_PKEY *k = EVP_PKEY_dup(chave.get());
            if (!k)
                break;
            chaves.emplace_back(k, EVP_PKEY_free);
            auto a = std::make_unique<TnAssinante>(k, forma);
            if (!a->Ok())
                break;
            assinantes.push_back(std::move(a));
        }
        std::vector<std::thread> threads;
        for (const auto &a : assinantes)
            threads.emplace_back(trabalhar, std::ref(*a));
        trabalhar(assinante);
        for (std::thread &t : threads)
            t.join();
        for (TnElementoAssinado &e : elementos) {
            if (!e.sig || falhou)
                throw EnException(QStringLiteral("Falha ao assinar o elemento %1 do XML.").arg(e.nome));
        }
        for (TnElementoAssinado &e : elementos)
            Colocar(e);
    } else {
        for (TnElementoAssinado &e : elementos) {
            if (!AssinarElemento(e, assinante, certificado))
                throw EnException(QStringLiteral("Falha ao assinar o elemento %1 do XML.").arg(e.nome));
            Colocar(e);
        }
    }
}

} // namespace

namespace nAssinaturaXml
{

QByteArray ResumoCertificado(const QByteArray &pkcs12, const QString &senha)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(pkcs12);
    h.addData(QByteArrayView("\0", 1));
    h.addData(senha.toUtf8());
    return h.result();
}

QString Assinar(const QString &xml, const TnOpcoesAssinaturaXml &opcoes, const QByteArray &pkcs12, const QString &senha,
                const QString &certificadoBase64)
{
    return Assinar(xml, QList<TnOpcoesAssinaturaXml>{opcoes}, pkcs12, senha, certificadoBase64);
}

QString Assinar(const QString &xml, const QList<TnOpcoesAssinaturaXml> &passos, const QByteArray &pkcs12,
                const QString &senha, const QString &certificadoBase64)
{
    if (passos.isEmpty())
        throw EnException(QStringLiteral("Nenhum elemento foi indicado para assinar no XML."));
    const bool tinhaDeclaracao = nXml::TemDeclaracao(xml);
    std::unique_ptr<TnXMLDocument> doc = TnXMLDocument::CarregarTexto(xml);
    std::vector<TnForma> formas;
    for (const TnOpcoesAssinaturaXml &opcoes : passos)
        formas.push_back(LerForma(opcoes));
    const QByteArray certificado = certificadoBase64.toLatin1();

    const std::shared_ptr<EVP_PKEY> chave = CarregarChave(pkcs12, senha);
    if (!chave)
        throw EnException(QStringLiteral("Não foi possível carregar a chave do certificado digital para assinar."));
    // Each step on the tree the steps before it left, as signing the text they wrote would: the text is read and
    // written once for the lot.
    for (qsizetype i = 0; i < passos.size(); ++i)
        AssinarPasso(*doc, passos[i], formas[size_t(i)], chave, certificado);

    QByteArray out = doc->Salvar(TnCodificacaoXml::Utf8, !tinhaDeclaracao);
    return QString::fromUtf8(out);
}

} // namespace nAssinaturaXml
