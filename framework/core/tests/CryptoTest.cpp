// Enciphering of stored values: round trip, fresh IV, tampering, wrong or missing key.
#include "framework/core/Crypto.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Gives each test its own empty settings folder and no key in the environment, since a
// KALVO_CRYPTO_KEY set there would win over what SetKey writes to the secrets file.
class CryptoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // When the folder can't be made the body is skipped but TearDown still runs; FEnv is then
        // empty, so the variable is left as it was.
        ASSERT_TRUE(FDir.isValid());
        FEnv = qgetenv("KALVO_CRYPTO_KEY");
        qunsetenv("KALVO_CRYPTO_KEY");
        TnSettings::Instance().SetConfigDirForTests(FDir.path());
    }
    void TearDown() override
    {
        // The settings object is shared by the whole process and outlives FDir, so it must stop
        // pointing there before the folder is deleted.
        TnSettings::Instance().SetConfigDirForTests(QString());
        if (!FEnv.isEmpty())
            qputenv("KALVO_CRYPTO_KEY", FEnv);
    }
    static void SetKey(const QString &k) { TnSettings::Instance().SetSecret(QStringLiteral("crypto/key"), k); }

    QTemporaryDir FDir;
    QByteArray FEnv;
};

// 64 hex digits, that is 32 bytes.
const QString kHexKey = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

TEST_F(CryptoTest, RoundTripWithFreshIvPerValue)
{
    SetKey(kHexKey);
    // Plain ASCII, characters outside Latin-1, and a text far longer than the others.
    for (const QString &plain : {QStringLiteral("senha123"), QStringLiteral("Ação çãõ € 漢字"), QString(2000, u'x')}) {
        const QString a = nCrypto::Criptografar(plain);
        const QString b = nCrypto::Criptografar(plain);
        EXPECT_TRUE(a.startsWith(QStringLiteral("enc1:")));
        EXPECT_NE(a, b) << "same text must not give the same stored form";
        EXPECT_FALSE(a.contains(plain.left(8)));
        EXPECT_EQ(nCrypto::Descriptografar(a), plain);
        EXPECT_EQ(nCrypto::Descriptografar(b), plain);
    }
    // Empty text passes through both ways and gets no "enc1:" prefix.
    EXPECT_EQ(nCrypto::Criptografar(QString()), QString());
    EXPECT_EQ(nCrypto::Descriptografar(QString()), QString());
}

TEST_F(CryptoTest, Base64KeyIsAccepted)
{
    // The 32 bytes take 44 characters in Base64 against 64 in hex.
    SetKey(QString::fromLatin1(QByteArray::fromHex(kHexKey.toLatin1()).toBase64()));
    const QString c = nCrypto::Criptografar(QStringLiteral("x"));
    SetKey(kHexKey); // the same 32 bytes written in hex
    EXPECT_EQ(nCrypto::Descriptografar(c), QStringLiteral("x"));
}

TEST_F(CryptoTest, AlteredValueWrongKeyAndClearTextAreRefused)
{
    SetKey(kHexKey);
    const QString c = nCrypto::Criptografar(QStringLiteral("segredo"));
    // mid(5) skips the five characters of "enc1:".
    QByteArray raw = QByteArray::fromBase64(c.mid(5).toLatin1());
    // Flips one bit of the last byte and encodes it again as valid Base64, so the refusal must
    // come from checking the content, not from decoding.
    raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
    const QString altered = QStringLiteral("enc1:") + QString::fromLatin1(raw.toBase64());
    EXPECT_THROW(nCrypto::Descriptografar(altered), EnException);
    // Three malformed inputs: no prefix, valid Base64 that holds only three bytes, and text that
    // is not Base64.
    EXPECT_THROW(nCrypto::Descriptografar(QStringLiteral("segredo")), EnException);
    EXPECT_THROW(nCrypto::Descriptografar(QStringLiteral("enc1:AAAA")), EnException);
    EXPECT_THROW(nCrypto::Descriptografar(QStringLiteral("enc1:!!!")), EnException);

    // A well-formed key, 64 hex digits, so what fails here is deciphering with it and not reading
    // it.
    SetKey(QString(64, u'1'));
    EXPECT_THROW(nCrypto::Descriptografar(c), EnException);
}

TEST_F(CryptoTest, FirstValueCreatesTheKeyInAnOwnerOnlyFile)
{
    // No key was set: enciphering makes one and stores it.
    const QString c = nCrypto::Criptografar(QStringLiteral("segredo"));
    ASSERT_TRUE(nCrypto::TemChave());
    const QString arquivo = FDir.path() + QStringLiteral("/secrets.ini");
    EXPECT_EQ(nCrypto::ArquivoSegredos(), arquivo);
    // Qt may report the current user's rights beside the owner's, so those two bits are masked
    // out; what remains must be exactly 0600.
    EXPECT_EQ(QFile::permissions(arquivo) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A generated key is stored as Base64, unlike kHexKey.
    const QByteArray chave =
        QByteArray::fromBase64(TnSettings::Instance().Secret(QStringLiteral("crypto/key")).toLatin1());
    EXPECT_EQ(chave.size(), 32);
    EXPECT_EQ(nCrypto::Descriptografar(c), QStringLiteral("segredo"));
    // The impression is stable and tells nothing of the key.
    const QString impressao = nCrypto::ImpressaoChave();
    EXPECT_EQ(impressao.size(), 16);
    EXPECT_EQ(nCrypto::ImpressaoChave(), impressao);
    EXPECT_FALSE(QString::fromLatin1(chave.toHex()).contains(impressao, Qt::CaseInsensitive));
}

TEST_F(CryptoTest, MissingOrMalformedKeyNamesTheFileAndSetting)
{
    SetKey(kHexKey);
    const QString c = nCrypto::Criptografar(QStringLiteral("x"));
    // An empty secret counts as no key.
    SetKey(QString());
    EXPECT_FALSE(nCrypto::TemChave());
    // Reading never makes up a key: the message says which file and setting to fill.
    try {
        nCrypto::Descriptografar(c);
        // FAIL() returns from the test and throws nothing, so the catch below can't swallow it.
        FAIL() << "deciphered without a key";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(nCrypto::ArquivoSegredos())) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("[crypto]"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("KALVO_CRYPTO_KEY"))) << e.Message().toStdString();
    }
    // The failed read must not have stored a key, as Criptografar would have done.
    EXPECT_FALSE(nCrypto::TemChave());
    // Too short, one hex digit short of 64, and valid Base64 of only three bytes.
    for (const QString &bad : {QStringLiteral("curta"), QString(63, u'a'), QStringLiteral("AAAA")}) {
        SetKey(bad);
        EXPECT_FALSE(nCrypto::TemChave()) << bad.toStdString();
        try {
            nCrypto::Criptografar(QStringLiteral("x"));
            FAIL() << "enciphered with a malformed key " << bad.toStdString();
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().contains(nCrypto::ArquivoSegredos())) << e.Message().toStdString();
        }
        // A malformed key is never replaced behind the user's back.
        EXPECT_EQ(TnSettings::Instance().Secret(QStringLiteral("crypto/key")), bad);
    }
}

TEST_F(CryptoTest, GeneratedKeyIsKeptAndNotReplaced)
{
    // True means a key was made, false that one was already there. Replacing it would leave c
    // undecipherable.
    EXPECT_TRUE(nCrypto::nGerarChaveCripto());
    EXPECT_TRUE(nCrypto::TemChave());
    const QString key = TnSettings::Instance().Secret(QStringLiteral("crypto/key"));
    const QString c = nCrypto::Criptografar(QStringLiteral("x"));
    EXPECT_FALSE(nCrypto::nGerarChaveCripto());
    EXPECT_EQ(TnSettings::Instance().Secret(QStringLiteral("crypto/key")), key);
    EXPECT_EQ(nCrypto::Descriptografar(c), QStringLiteral("x"));
}

} // namespace
