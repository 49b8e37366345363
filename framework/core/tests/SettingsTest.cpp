// The installation's settings file: values written and read back, and a key set to no value taken out.
#include "framework/core/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class SettingsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        TnSettings::Instance().SetConfigDirForTests(FDir.path());
    }
    void TearDown() override { TnSettings::Instance().SetConfigDirForTests(QString()); }
    QString Arquivo() const
    {
        QFile f(FDir.path() + QStringLiteral("/kalvo.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir FDir;
};

TEST_F(SettingsTest, AKeySetToNoValueIsRemovedAndItsDefaultApplies)
{
    TnSettings &s = TnSettings::Instance();
    s.SetValue(QStringLiteral("nfse/arquivoCA"), QStringLiteral("/etc/ca.pem"));
    s.SetValue(QStringLiteral("nfse/timeoutSegundos"), 30);
    EXPECT_EQ(s.Value(QStringLiteral("nfse/arquivoCA")).toString(), QStringLiteral("/etc/ca.pem"));
    EXPECT_EQ(s.Value(QStringLiteral("nfse/timeoutSegundos")).toInt(), 30);

    s.SetValue(QStringLiteral("nfse/arquivoCA"), QVariant());
    EXPECT_FALSE(s.Value(QStringLiteral("nfse/arquivoCA")).isValid());
    EXPECT_EQ(s.Value(QStringLiteral("nfse/arquivoCA"), QStringLiteral("padrão")).toString(), QStringLiteral("padrão"));
    // The other key stays; nothing of the removed one is left in the file.
    EXPECT_EQ(s.Value(QStringLiteral("nfse/timeoutSegundos")).toInt(), 30);
    const QString texto = Arquivo();
    EXPECT_FALSE(texto.contains(QStringLiteral("arquivoCA"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("@Invalid"))) << texto.toStdString();

    // Removing a key that is not there leaves the file as it was.
    s.SetValue(QStringLiteral("nfse/inexistente"), QVariant());
    EXPECT_EQ(Arquivo(), texto);
}

} // namespace
