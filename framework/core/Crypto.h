// Enciphering of values stored at rest (Criptografar): AES-256-GCM with the installation's key.
#pragma once

#include <QByteArray>
#include <QString>

// The key is the secret "crypto/key" of the installation (TnSettings::Secret:
// the environment variable KALVO_CRYPTO_KEY or the secrets file), 32 bytes
// written as 64 hex digits or as base64. It is never built into the code. The
// first value enciphered creates it (random bytes, secrets.ini with mode 0600);
// when it cannot be written, the error names the file and the setting to fill.
// Machines sharing one database must share one key: the database keeps the
// key's impression (nChaveInstalacao, framework/data), so a database whose
// values another installation's key protects says so before a new key is made
// up or a value is written with another one.
//
// Text form of a value: "enc1:" + base64(iv[12] | tag[16] | ciphertext), a
// fresh random IV per value, so the same text never gives the same stored form.
namespace nCrypto
{
inline constexpr const char *Prefixo = "enc1:";

// Empty text stays empty (nothing to hide, and "is it filled" checks keep working).
QString Criptografar(const QString &texto);
// Throws EnException for a value that is not in the text form, was altered, or
// was enciphered with another key. Empty stays empty.
QString Descriptografar(const QString &cifrado);
bool EstaCriptografado(const QString &valor);

// The same on bytes; the result is iv | tag | ciphertext.
QByteArray CriptografarBytes(const QByteArray &dado);
QByteArray DescriptografarBytes(const QByteArray &cifrado);

// Whether the installation has a usable key (throws nothing).
bool TemChave();
// A short public impression of the key (16 hex digits of a hash; reveals nothing of it). Throws without a key.
QString ImpressaoChave();
// The key, created when the installation has none. Throws in words naming the secrets file and the setting when it
// can be neither read nor created.
void GarantirChave();
// The installation's secrets file and the setting that holds the key, for messages.
QString ArquivoSegredos();
QString OrientacaoChave(); // "a configuração key do grupo [crypto] de <file> (ou a variável KALVO_CRYPTO_KEY)"
// Creates a random key in the secrets file when there is none; answers false
// (and changes nothing) when one is already set.
bool nGerarChaveCripto();
} // namespace nCrypto
