// Test environment of the NFS-e services.
#include "tests/support/AmbienteNfseTeste.h"

#include "framework/core/Settings.h"
#include "framework/nfse/Certificados.h"

// Points the settings and the data folder at a temporary folder while the object lives. The
// destructor clears the settings override and puts the data folder variable back, with its earlier
// value or unset.
TnAmbienteNfseTeste::TnAmbienteNfseTeste()
{
    FTinhaChave = qEnvironmentVariableIsSet("KALVO_CRYPTO_KEY");
    FChave = qgetenv("KALVO_CRYPTO_KEY");
    FTinhaDados = qEnvironmentVariableIsSet("KALVO_DATA_DIR");
    FDados = qgetenv("KALVO_DATA_DIR");
    // A key already in the environment stays in use, so the destructor removes the variable only
    // when it was set here.
    if (!FTinhaChave)
        qputenv("KALVO_CRYPTO_KEY", QByteArray(64, 'a'));
    qputenv("KALVO_DATA_DIR", (FDir.path() + QStringLiteral("/dados")).toUtf8());
    TnSettings::Instance().SetConfigDirForTests(FDir.path() + QStringLiteral("/config"));
}

TnAmbienteNfseTeste::~TnAmbienteNfseTeste()
{
    TnSettings::Instance().SetConfigDirForTests(QString());
    if (FTinhaDados)
        qputenv("KALVO_DATA_DIR", FDados);
    else
        qunsetenv("KALVO_DATA_DIR");
    if (!FTinhaChave)
        qunsetenv("KALVO_CRYPTO_KEY");
}

QString TnAmbienteNfseTeste::Importar(const QString &pfx, const QString &senha)
{
    return nCertificados::Importar(pfx, senha);
}
