// Test environment of the NFS-e services: settings, data folder (certificate store, logs) and the cipher key in a
// folder of the test, put back afterwards.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TnAmbienteNfseTeste
{
  public:
    TnAmbienteNfseTeste();
    ~TnAmbienteNfseTeste();
    QString Pasta() const { return FDir.path(); }
    // Imports a certificate file into the test's store and answers its identifier.
    QString Importar(const QString &pfx, const QString &senha);

  private:
    QTemporaryDir FDir;
    QByteArray FChave, FDados;
    bool FTinhaChave, FTinhaDados;
};
