// AES-256-GCM enciphering of stored values with the installation's key.
#include "framework/core/Crypto.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Settings.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace
{
// Enciphers bytes as one block of IV, tag and ciphertext, and wraps that block as prefixed base64
// for text. Both directions get the key through loadKey, which reads it from the settings into a
// KeyBuf that is wiped on leaving the scope. Only the enciphering path goes through GarantirChave
// and may create a key; deciphering and ImpressaoChave fail without one. The lengths and the order
// of the three parts define the stored format, so changing them makes existing values unreadable.
constexpr int kKeyLen = 32;
constexpr int kIvLen = 12;
constexpr int kTagLen = 16;
const QString kSecretKey = QStringLiteral("crypto/key");

// Lets the unique_ptr free the OpenSSL context on every exit, including the throws of failCipher
// and failDecipher.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Wipes the key bytes when the buffer goes.
struct KeyBuf {
    // Must be the sole holder of its data: data() detaches a shared QByteArray, so the wipe would
    // then clear a fresh copy and leave the key in memory.
    QByteArray bytes;
    ~KeyBuf()
    {
        if (!bytes.isEmpty())
            OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    }
};

// True for an empty text as well; the caller checks the length first.
bool isHex(const QString &s)
{
    for (QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// Answers an empty buffer when no key is set; throws for a key set but unusable.
QByteArray decodeKey(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QByteArray();
    QByteArray key;
    // Hex is tried first because 64 hex digits are also valid base64 characters, which would
    // decode to 48 bytes and be refused. A 32-byte key in base64 takes 44 characters, so the two
    // forms can't be confused.
    if (t.size() == kKeyLen * 2 && isHex(t)) {
        key = QByteArray::fromHex(t.toLatin1());
    } else {
        auto r = QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (r)
            key = *r;
    }
    // Also catches text that failed to decode, since the key is then still empty.
    if (key.size() != kKeyLen)
        throw EnException(QStringLiteral("A chave de criptografia da instalação é inválida: informe 32 bytes em "
                                         "hexadecimal ou base64 em %1.")
                              .arg(nCrypto::OrientacaoChave()));
    return key;
}

// Enciphering creates the key on first need; deciphering never does (a new key cannot read what an old one wrote).
void loadKey(KeyBuf &buf, bool criar)
{
    if (criar)
        nCrypto::GarantirChave();
    // Read after GarantirChave, so that a key created just now is the one used.
    buf.bytes = decodeKey(TnSettings::Instance().Secret(kSecretKey));
    if (buf.bytes.isEmpty())
        throw EnException(QStringLiteral("Esta instalação não tem a chave de criptografia que protege os dados "
                                         "gravados. Copie-a da instalação que os gravou para %1.")
                              .arg(nCrypto::OrientacaoChave()));
}

[[noreturn]] void failCipher()
{
    throw EnException(QStringLiteral("Falha ao criptografar o dado."));
}

[[noreturn]] void failDecipher()
{
    throw EnException(QStringLiteral("Não foi possível descriptografar o dado: ele foi alterado ou "
                                     "gravado com outra chave."));
}
} // namespace

namespace nCrypto
{

QByteArray CriptografarBytes(const QByteArray &dado)
{
    KeyBuf key;
    loadKey(key, true);
    // The block is 28 bytes longer than the value: 5 bytes give 33. The pointers below address its
    // parts in place, so it must not be resized while they are in use.
    QByteArray out(kIvLen + kTagLen + dado.size(), Qt::Uninitialized);
    auto *iv = reinterpret_cast<unsigned char *>(out.data());
    auto *tag = iv + kIvLen;
    auto *ct = tag + kTagLen;
    // GCM loses its protection when an IV repeats under the same key, so a fresh one is drawn on
    // each call and a failed draw stops the enciphering.
    if (RAND_bytes(iv, kIvLen) != 1)
        failCipher();
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order matters: the cipher is chosen first, then the IV length is set, and only then are
    // key and IV given, since the IV is read at the length in force.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.bytes.constData()),
                           iv) != 1)
        failCipher();
    // An empty value skips the update and still gets a tag, giving a block of exactly 28 bytes.
    if (!dado.isEmpty() &&
        EVP_EncryptUpdate(ctx.get(), ct, &len, reinterpret_cast<const unsigned char *>(dado.constData()),
                          int(dado.size())) != 1)
        failCipher();
    int fin = 0;
    // The tag exists only once the final step has run. GCM adds no padding, so the final step
    // writes no further bytes.
    if (EVP_EncryptFinal_ex(ctx.get(), ct + len, &fin) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, tag) != 1)
        failCipher();
    return out;
}

QByteArray DescriptografarBytes(const QByteArray &cifrado)
{
    // Refuses input too short to hold IV and tag, which also keeps ctLen from going negative.
    // Exactly 28 bytes is valid and stands for an empty value.
    if (cifrado.size() < kIvLen + kTagLen)
        failDecipher();
    KeyBuf key;
    loadKey(key, false);
    const auto *iv = reinterpret_cast<const unsigned char *>(cifrado.constData());
    const auto *tag = iv + kIvLen;
    const auto *ct = tag + kTagLen;
    const int ctLen = int(cifrado.size()) - kIvLen - kTagLen;
    QByteArray out(ctLen, Qt::Uninitialized);
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.bytes.constData()),
                           iv) != 1)
        failDecipher();
    if (ctLen > 0 && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len, ct, ctLen) != 1)
        failDecipher();
    // The expected tag must be set before the final step, which compares it with the computed one.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, const_cast<unsigned char *>(tag)) != 1)
        failDecipher();
    int fin = 0;
    // Only here is the data proven authentic. What the update wrote before is unverified, so on
    // failure it is wiped and never returned.
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + len, &fin) != 1) {
        OPENSSL_cleanse(out.data(), size_t(out.size()));
        failDecipher();
    }
    return out;
}

QString Criptografar(const QString &texto)
{
    if (texto.isEmpty())
        return QString();
    // A text of 5 UTF-8 bytes becomes 33 bytes, then 44 base64 characters, and 49 with the prefix;
    // size database columns accordingly.
    return QLatin1String(Prefixo) + QString::fromLatin1(CriptografarBytes(texto.toUtf8()).toBase64());
}

bool EstaCriptografado(const QString &valor)
{
    // Looks at the prefix alone: a damaged value that still starts with it answers true and fails
    // later in Descriptografar.
    return valor.startsWith(QLatin1String(Prefixo));
}

QString Descriptografar(const QString &cifrado)
{
    if (cifrado.isEmpty())
        return QString();
    if (!EstaCriptografado(cifrado))
        throw EnException(QStringLiteral("O dado protegido não está no formato criptografado esperado."));
    // Strict decoding refuses stray characters instead of skipping them.
    auto raw = QByteArray::fromBase64Encoding(cifrado.mid(int(qstrlen(Prefixo))).toLatin1(),
                                              QByteArray::AbortOnBase64DecodingErrors);
    if (!raw)
        failDecipher();
    return QString::fromUtf8(DescriptografarBytes(*raw));
}

bool TemChave()
{
    try {
        return !decodeKey(TnSettings::Instance().Secret(kSecretKey)).isEmpty();
    } catch (const EnException &) {
        // A key that is set but malformed counts as no usable key.
        return false;
    }
}

QString ArquivoSegredos()
{
    return TnSettings::Instance().ConfigDir() + QStringLiteral("/secrets.ini");
}

QString OrientacaoChave()
{
    return QStringLiteral("a configuração \"key\" do grupo [crypto] do arquivo %1 (ou a variável de ambiente "
                          "KALVO_CRYPTO_KEY)")
        .arg(ArquivoSegredos());
}

QString ImpressaoChave()
{
    KeyBuf key;
    loadKey(key, false);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // The fixed label is hashed ahead of the key, so the result differs from a plain hash of the
    // key. Changing the label changes the impression of every key, and stored impressions would no
    // longer match.
    QByteArray dado = QByteArrayLiteral("Kalvo impressao da chave\n") + key.bytes;
    const int ok = EVP_Digest(dado.constData(), size_t(dado.size()), md, &n, EVP_sha256(), nullptr);
    // This buffer holds a copy of the key that KeyBuf doesn't cover, so it is wiped before the
    // result is examined.
    OPENSSL_cleanse(dado.data(), size_t(dado.size()));
    if (ok != 1)
        failCipher();
    // The first 8 bytes of the digest give the 16 hex digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(md), 8).toHex().toUpper());
}

void GarantirChave()
{
    const QString atual = TnSettings::Instance().Secret(kSecretKey);
    if (!atual.trimmed().isEmpty()) {
        decodeKey(atual); // a key set but unusable is said so
        return;
    }
    try {
        nGerarChaveCripto();
    } catch (const EnException &e) {
        throw EnException(QStringLiteral("Não foi possível criar a chave de criptografia da instalação (%1). "
                                         "Informe 32 bytes aleatórios, em hexadecimal ou base64, em %2.")
                              .arg(e.Message(), OrientacaoChave()));
    }
    // Reads the key back, so a write that did not take effect is reported before a value is
    // enciphered with a key that would be lost.
    if (TnSettings::Instance().Secret(kSecretKey).trimmed().isEmpty())
        throw EnException(QStringLiteral("Não foi possível gravar a chave de criptografia da instalação. Informe 32 "
                                         "bytes aleatórios, em hexadecimal ou base64, em %1.")
                              .arg(OrientacaoChave()));
}

bool nGerarChaveCripto()
{
    // Any text that isn't blank counts as set, even an unusable one, so an existing key is never
    // overwritten.
    if (!TnSettings::Instance().Secret(kSecretKey).trimmed().isEmpty())
        return false;
    KeyBuf key;
    key.bytes.resize(kKeyLen);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.bytes.data()), kKeyLen) != 1)
        throw EnException(QStringLiteral("Não foi possível gerar a chave de criptografia."));
    TnSettings::Instance().SetSecret(kSecretKey, QString::fromLatin1(key.bytes.toBase64()));
    return true;
}

} // namespace nCrypto
