// Test CA, server and client certificates made with the OpenSSL API.
#include "tests/support/CertificadosTeste.h"

#include "framework/nfse/Certificados.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace
{

// Makes two self-signed CAs and, under the first of them, server and client certificates, then
// writes them as PEM and PKCS#12 files. Criar drives the work: each certificate is built and
// signed by NovoCertificado, then handed to GravarPem or GravarPfx, which only read it. Criar
// keeps the OpenSSL objects until all files are written and frees them together. Exigir turns a
// null or failed OpenSSL result into an exception that names the step.
void Exigir(bool ok, const char *o)
{
    if (!ok)
        throw std::runtime_error(std::string("falha ao criar certificado de teste: ") + o);
}

EVP_PKEY *NovaChave()
{
    EVP_PKEY *k = EVP_RSA_gen(2048);
    Exigir(k, "chave RSA");
    return k;
}

void Extensao(X509 *cert, X509 *emissor, int nid, const char *valor)
{
    X509V3_CTX ctx;
    // No configuration database is attached, so `valor` must hold the whole extension text and
    // cannot refer to a configuration section.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, emissor, cert, nullptr, nullptr, 0);
    X509_EXTENSION *e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    Exigir(e, valor);
    // Position -1 appends. X509_add_ext stores a copy, so the extension made here is still ours to
    // free.
    X509_add_ext(cert, e, -1);
    X509_EXTENSION_free(e);
}

// issuer null: self-signed. Validity in days relative to now.
X509 *NovoCertificado(EVP_PKEY *chave, const char *cn, X509 *emissor, EVP_PKEY *chaveEmissor, long deDias, long ateDias,
                      bool ca, const char *san, const char *eku, long serial)
{
    X509 *c = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Days become seconds from now: -1 gives -86400, a start one day ago, so the certificate is
    // valid at once.
    X509_gmtime_adj(X509_getm_notBefore(c), deDias * 86400);
    X509_gmtime_adj(X509_getm_notAfter(c), ateDias * 86400);
    X509_set_pubkey(c, chave);
    X509_NAME *nome = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(nome, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn), -1, -1, 0);
    // A self-signed certificate takes its own subject as issuer, so the subject entries must be
    // complete before this line copies them.
    X509_set_issuer_name(c, emissor ? X509_get_subject_name(emissor) : nome);
    X509 *ext = emissor ? emissor : c;
    if (ca) {
        Extensao(c, ext, NID_basic_constraints, "critical,CA:TRUE");
        Extensao(c, ext, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        Extensao(c, ext, NID_basic_constraints, "CA:FALSE");
        Extensao(c, ext, NID_key_usage, "critical,digitalSignature,keyEncipherment,nonRepudiation");
    }
    if (san)
        Extensao(c, ext, NID_subject_alt_name, san);
    if (eku)
        Extensao(c, ext, NID_ext_key_usage, eku);
    // The signature covers everything set above, so it comes last. Without an issuer key the
    // certificate signs itself with `chave`. X509_sign answers the signature's size, or 0 on
    // failure.
    Exigir(X509_sign(c, chaveEmissor ? chaveEmissor : chave, EVP_sha256()) > 0, "assinatura");
    return c;
}

// Either `cert` or `chave` may be null and is then left out. The key is written unencrypted, as no
// cipher is given.
void GravarPem(const QString &arquivo, X509 *cert, EVP_PKEY *chave)
{
    FILE *f = fopen(QFile::encodeName(arquivo).constData(), "w");
    Exigir(f, "arquivo PEM");
    if (cert)
        PEM_write_X509(f, cert);
    if (chave)
        PEM_write_PrivateKey(f, chave, nullptr, nullptr, 0, nullptr, nullptr);
    fclose(f);
}

void GravarPfx(const QString &arquivo, const QString &senha, EVP_PKEY *chave, X509 *cert, bool legado)
{
    const QByteArray pw = senha.toUtf8();
    // The first algorithm encrypts the key and the second the certificate. The legacy form uses
    // RC2-40 and 3DES with a single MAC iteration; the modern one uses AES-256 for both and 2048
    // MAC iterations.
    PKCS12 *p = legado ? PKCS12_create(pw.constData(), "teste", chave, cert, nullptr, NID_pbe_WithSHA1And40BitRC2_CBC,
                                       NID_pbe_WithSHA1And3_Key_TripleDES_CBC, 2048, 1, 0)
                       : PKCS12_create(pw.constData(), "teste", chave, cert, nullptr, NID_aes_256_cbc, NID_aes_256_cbc,
                                       2048, 2048, 0);
    Exigir(p, legado ? "PKCS#12 legado" : "PKCS#12");
    FILE *f = fopen(QFile::encodeName(arquivo).constData(), "wb");
    Exigir(f, "arquivo PKCS#12");
    i2d_PKCS12_fp(f, p);
    fclose(f);
    PKCS12_free(p);
}

} // namespace

TnCertificadosTeste TnCertificadosTeste::Criar(const QString &pasta)
{
    // Must come before the files are made: in OpenSSL 3, RC2-40 belongs to the legacy provider,
    // which is not loaded by default.
    nCertificados::CarregarProvedoresOpenSSL();
    QDir().mkpath(pasta);
    TnCertificadosTeste t;
    t.Pasta = pasta;
    t.CaPem = pasta + QStringLiteral("/ca.pem");
    t.OutraCaPem = pasta + QStringLiteral("/outra-ca.pem");
    t.ServidorCertPem = pasta + QStringLiteral("/servidor.pem");
    t.ServidorChavePem = pasta + QStringLiteral("/servidor.key");
    t.ServidorOutroNomeCertPem = pasta + QStringLiteral("/servidor-outro-nome.pem");
    t.ClientePfx = pasta + QStringLiteral("/cliente.pfx");
    t.ClienteLegadoPfx = pasta + QStringLiteral("/cliente-legado.pfx");
    t.ClienteVencidoPfx = pasta + QStringLiteral("/cliente-vencido.pfx");
    t.ClienteFuturoPfx = pasta + QStringLiteral("/cliente-futuro.pfx");
    t.ClienteSemChavePfx = pasta + QStringLiteral("/cliente-sem-chave.pfx");
    t.ClienteIcpPfx = pasta + QStringLiteral("/cliente-icp.pfx");

    EVP_PKEY *kCa = NovaChave();
    X509 *ca = NovoCertificado(kCa, "Kalvo CA de Teste", nullptr, nullptr, -1, 30, true, nullptr, nullptr, 1);
    GravarPem(t.CaPem, ca, nullptr);
    EVP_PKEY *kOutra = NovaChave();
    X509 *outra = NovoCertificado(kOutra, "Outra CA", nullptr, nullptr, -1, 30, true, nullptr, nullptr, 2);
    GravarPem(t.OutraCaPem, outra, nullptr);

    EVP_PKEY *kSrv = NovaChave();
    X509 *srv =
        NovoCertificado(kSrv, "127.0.0.1", ca, kCa, -1, 30, false, "IP:127.0.0.1,DNS:localhost", "serverAuth", 3);
    GravarPem(t.ServidorCertPem, srv, nullptr);
    GravarPem(t.ServidorChavePem, nullptr, kSrv);
    X509 *outroNome = NovoCertificado(kSrv, "nfse.prefeitura.invalid", ca, kCa, -1, 30, false,
                                      "DNS:nfse.prefeitura.invalid", "serverAuth", 8);
    GravarPem(t.ServidorOutroNomeCertPem, outroNome, nullptr);

    // Held in a variable because the certificates below read its bytes through constData().
    const QByteArray cn = t.TitularCliente.toUtf8();
    EVP_PKEY *kCli = NovaChave();
    X509 *cli = NovoCertificado(kCli, cn.constData(), ca, kCa, -1, 30, false, nullptr, "clientAuth,emailProtection", 4);
    GravarPfx(t.ClientePfx, t.Senha, kCli, cli, false);
    GravarPfx(t.ClienteLegadoPfx, t.Senha, kCli, cli, true);
    // From -40 to -10 days: the validity ended ten days ago, while key, holder and CA match the
    // valid certificate.
    X509 *vencido = NovoCertificado(kCli, cn.constData(), ca, kCa, -40, -10, false, nullptr, "clientAuth", 5);
    GravarPfx(t.ClienteVencidoPfx, t.Senha, kCli, vencido, false);

    X509 *futuro = NovoCertificado(kCli, cn.constData(), ca, kCa, 10, 40, false, nullptr, "clientAuth", 6);
    GravarPfx(t.ClienteFuturoPfx, t.Senha, kCli, futuro, false);
    // With a null key, PKCS12_create stores the certificate alone.
    GravarPfx(t.ClienteSemChavePfx, t.Senha, nullptr, cli, false);
    const QByteArray cnIcp = t.TitularIcp.toUtf8();
    // With the default CNPJ this gives "otherName:2.16.76.1.3.3;PRINTABLESTRING:11222333000181".
    // TitularIcp carries no number, unlike TitularCliente, so the CNPJ can be read only from this
    // extension.
    const QByteArray sanIcp = "otherName:2.16.76.1.3.3;PRINTABLESTRING:" + t.CnpjIcp.toLatin1();
    X509 *icp = NovoCertificado(kCli, cnIcp.constData(), ca, kCa, -1, 30, false, sanIcp.constData(), "clientAuth", 7);
    GravarPfx(t.ClienteIcpPfx, t.Senha, kCli, icp, false);

    for (X509 *c : {ca, outra, srv, outroNome, cli, vencido, futuro, icp})
        X509_free(c);
    for (EVP_PKEY *k : {kCa, kOutra, kSrv, kCli})
        EVP_PKEY_free(k);
    return t;
}

const TnCertificadosTeste &TnCertificadosTeste::Compartilhados()
{
    // `dir` is declared before `t` because the paths in `t` point into it. Both last until the
    // program exits, so callers may keep the reference.
    static QTemporaryDir dir;
    static const TnCertificadosTeste t = Criar(dir.path());
    return t;
}
