// The installation's settings: a plain INI file for ordinary values and a
// separate secrets file, readable only by its owner, for passwords and keys.
//
// Locations: $KALVO_CONFIG_DIR, else $XDG_CONFIG_HOME/Kalvo, else ~/.config/Kalvo.
// Files: "kalvo.ini" and "secrets.ini". Environment variables named
// KALVO_<GROUP>_<KEY> (upper case, '/' -> '_') override both files, so CI and
// scheduled jobs can pass a password without writing it anywhere.
#pragma once

#include <QString>
#include <QVariant>

class TnSettings
{
  public:
    static TnSettings &Instance();

    QString ConfigDir() const;
    QString DataDir() const; // $KALVO_DATA_DIR, else $XDG_DATA_HOME/Kalvo, else ~/.local/share/Kalvo

    // key as "group/name", e.g. "database/driver".
    QVariant Value(const QString &key, const QVariant &def = QVariant()) const;
    // An invalid value (QVariant()) removes the key: its default applies again.
    void SetValue(const QString &key, const QVariant &value);

    // A secret: from the environment or the secrets file. Throws EnException when
    // the secrets file can be read by others than its owner (the secret is not read).
    QString Secret(const QString &key) const;
    // Writes a secret into the secrets file, creating it with mode 0600.
    void SetSecret(const QString &key, const QString &value);

    // Points the settings at another folder (tests); empty goes back to the default.
    void SetConfigDirForTests(const QString &dir);

  private:
    TnSettings() = default;
    static QString EnvName(const QString &key);
    QString FConfigDirOverride;
};
