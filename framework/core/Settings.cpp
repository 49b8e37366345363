// The installation's settings and secrets.
#include "framework/core/Settings.h"

#include "framework/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

// Looks up settings and secrets by key, first in an environment variable derived from the key,
// then in an INI file under the configuration directory. Ordinary settings and secrets have
// separate files, and only the secrets file has its permissions checked on reading and restricted
// on writing. Writes go to the file alone, so while a key's variable is non-empty, reads keep
// answering the variable whatever was stored. The directory is worked out again on each call, so a
// changed override or variable takes effect at once.
TnSettings &TnSettings::Instance()
{
    static TnSettings settings;
    return settings;
}

// An XDG variable replaces the home part only: with /x it gives /x/Kalvo, and unset or empty it
// gives fallback under the home directory, such as ~/.config/Kalvo.
static QString homeSub(const char *xdgVar, const QString &fallback)
{
    const QString xdg = qEnvironmentVariable(xdgVar);
    return (xdg.isEmpty() ? QDir::homePath() + fallback : xdg) + QStringLiteral("/Kalvo");
}

QString TnSettings::ConfigDir() const
{
    if (!FConfigDirOverride.isEmpty())
        return FConfigDirOverride;
    // Taken as it stands, with no /Kalvo appended.
    const QString env = qEnvironmentVariable("KALVO_CONFIG_DIR");
    return env.isEmpty() ? homeSub("XDG_CONFIG_HOME", QStringLiteral("/.config")) : env;
}

QString TnSettings::DataDir() const
{
    const QString env = qEnvironmentVariable("KALVO_DATA_DIR");
    return env.isEmpty() ? homeSub("XDG_DATA_HOME", QStringLiteral("/.local/share")) : env;
}

// A key "db/host" becomes KALVO_DB_HOST.
QString TnSettings::EnvName(const QString &key)
{
    QString n = QStringLiteral("KALVO_") + key.toUpper();
    n.replace(QLatin1Char('/'), QLatin1Char('_'));
    return n;
}

QVariant TnSettings::Value(const QString &key, const QVariant &def) const
{
    const QByteArray env = qgetenv(EnvName(key).toLatin1().constData());
    // An empty variable counts as unset; otherwise the answer is always a string, whatever the
    // type of def.
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    QSettings s(ConfigDir() + QStringLiteral("/kalvo.ini"), QSettings::IniFormat);
    return s.value(key, def);
}

void TnSettings::SetValue(const QString &key, const QVariant &value)
{
    QDir().mkpath(ConfigDir());
    QSettings s(ConfigDir() + QStringLiteral("/kalvo.ini"), QSettings::IniFormat);
    // No value is no setting: the key goes (QSettings would keep it as "@Invalid()", read back as empty).
    if (!value.isValid())
        s.remove(key);
    else
        s.setValue(key, value);
}

QString TnSettings::Secret(const QString &key) const
{
    const QByteArray env = qgetenv(EnvName(key).toLatin1().constData());
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    const QString path = ConfigDir() + QStringLiteral("/secrets.ini");
    QFileInfo fi(path);
    // A missing file is no error: the secret reads as empty.
    if (!fi.exists())
        return QString();
    const auto others =
        QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // One of these bits is enough to refuse: mode 0640 throws, 0600 passes.
    if (fi.permissions() & others)
        throw EnException(QStringLiteral("O arquivo de segredos \"%1\" pode ser lido por outros usuários; "
                                         "restrinja-o ao dono (chmod 600).")
                              .arg(path));
    QSettings s(path, QSettings::IniFormat);
    return s.value(key).toString();
}

void TnSettings::SetSecret(const QString &key, const QString &value)
{
    QDir().mkpath(ConfigDir());
    const QString path = ConfigDir() + QStringLiteral("/secrets.ini");
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw EnException(QStringLiteral("Não foi possível criar \"%1\".").arg(path));
        f.close();
    }
    // Restricted while a new file is still empty, before the secret is written into it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSettings s(path, QSettings::IniFormat);
    s.setValue(key, value);
    // Writes now rather than in the destructor, so that status() below can report a failed write.
    s.sync();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (s.status() != QSettings::NoError)
        throw EnException(QStringLiteral("Não foi possível gravar \"%1\".").arg(path));
}

// Moves the configuration directory only; DataDir ignores it. An empty dir restores the normal
// lookup.
void TnSettings::SetConfigDirForTests(const QString &dir)
{
    FConfigDirOverride = dir;
}
