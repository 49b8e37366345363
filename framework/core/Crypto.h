// Enciphering of values stored at rest (Criptografar): AES-256-GCM with the installation's key.
#pragma once

#include <QByteArray>
#include <QString>

// The key is the secret "crypto/key" of the installation (TnSettings::Secret:
// the environment variable KALVO_CRYPTO_KEY or the secrets file), 32 bytes
// written as 64 hex digits or as base64. It is never built into the code and
// never generated behind the user's back: a missing key is an error, because
// machines sharing one database must share one key (a key made up silently on
// one of them would leave values the others cannot read). The installation
// creates it once with nGerarChaveCripto.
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
// Creates a random key in the secrets file when there is none; answers false
// (and changes nothing) when one is already set.
bool nGerarChaveCripto();
} // namespace nCrypto
