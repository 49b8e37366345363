// Enciphering of stored values: round trip, fresh IV, tampering, wrong or missing key.
#include "framework/core/Crypto.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class CryptoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FEnv = qgetenv("KALVO_CRYPTO_KEY");
        qunsetenv("KALVO_CRYPTO_KEY");
        TnSettings::Instance().SetConfigDirForTests(FDir.path());
    }
    void TearDown() override
    {
        TnSettings::Instance().SetConfigDirForTests(QString());
        if (!FEnv.isEmpty())
            qputenv("KALVO_CRYPTO_KEY", FEnv);
    }
    static void SetKey(const QString &k) { TnSettings::Instance().SetSecret(QStringLiteral("crypto/key"), k); }

    QTemporaryDir FDir;
    QByteArray FEnv;
};

const QString kHexKey = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

TEST_F(CryptoTest, RoundTripWithFreshIvPerValue)
{
    SetKey(kHexKey);
    for (const QString &plain : {QStringLiteral("senha123"), QStringLiteral("Ação çãõ € 漢字"), QString(2000, u'x')}) {
        const QString a = nCrypto::Criptografar(plain);
        const QString b = nCrypto::Criptografar(plain);
        EXPECT_TRUE(a.startsWith(QStringLiteral("enc1:")));
        EXPECT_NE(a, b) << "same text must not give the same stored form";
        EXPECT_FALSE(a.contains(plain.left(8)));
        EXPECT_EQ(nCrypto::Descriptografar(a), plain);
        EXPECT_EQ(nCrypto::Descriptografar(b), plain);
    }
    EXPECT_EQ(nCrypto::Criptografar(QString()), QString());
    EXPECT_EQ(nCrypto::Descriptografar(QString()), QString());
}

TEST_F(CryptoTest, Base64KeyIsAccepted)
{
    SetKey(QString::fromLatin1(QByteArray::fromHex(kHexKey.toLatin1()).toBase64()));
    const QString c = nCrypto::Criptografar(QStringLiteral("x"));
    SetKey(kHexKey); // the same 32 bytes written in hex
    EXPECT_EQ(nCrypto::Descriptografar(c), QStringLiteral("x"));
}

TEST_F(CryptoTest, AlteredValueWrongKeyAndClearTextAreRefused)
{
    SetKey(kHexKey);
    const QString c = nCrypto::Criptografar(QStringLiteral("segredo"));
    QByteArray raw = QByteArray::fromBase64(c.mid(5).toLatin1());
    raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
    const QString altered = QStringLiteral("enc1:") + QString::fromLatin1(raw.toBase64());
    EXPECT_THROW(nCrypto::Descriptografar(altered), EnException);
    EXPECT_THROW(nCrypto::Descriptografar(QStringLiteral("segredo")), EnException);
    EXPECT_THROW(nCrypto::Descriptografar(QStringLiteral("enc1:AAAA")), EnException);
    EXPECT_THROW(nCrypto::Descriptografar(QStringLiteral("enc1:!!!")), EnException);

    SetKey(QString(64, u'1'));
    EXPECT_THROW(nCrypto::Descriptografar(c), EnException);
}

TEST_F(CryptoTest, MissingOrMalformedKeyIsAClearError)
{
    EXPECT_FALSE(nCrypto::TemChave());
    try {
        nCrypto::Criptografar(QStringLiteral("x"));
        FAIL() << "enciphered without a key";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("crypto/key")));
    }
    for (const QString &bad : {QStringLiteral("curta"), QString(63, u'a'), QStringLiteral("AAAA")}) {
        SetKey(bad);
        EXPECT_FALSE(nCrypto::TemChave()) << bad.toStdString();
        EXPECT_THROW(nCrypto::Criptografar(QStringLiteral("x")), EnException) << bad.toStdString();
    }
}

TEST_F(CryptoTest, GeneratedKeyIsKeptAndNotReplaced)
{
    EXPECT_TRUE(nCrypto::nGerarChaveCripto());
    EXPECT_TRUE(nCrypto::TemChave());
    const QString key = TnSettings::Instance().Secret(QStringLiteral("crypto/key"));
    const QString c = nCrypto::Criptografar(QStringLiteral("x"));
    EXPECT_FALSE(nCrypto::nGerarChaveCripto());
    EXPECT_EQ(TnSettings::Instance().Secret(QStringLiteral("crypto/key")), key);
    EXPECT_EQ(nCrypto::Descriptografar(c), QStringLiteral("x"));
}

} // namespace
