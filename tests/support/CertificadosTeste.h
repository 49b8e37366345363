// Test certificates made at test time with OpenSSL: a test CA, a server certificate for 127.0.0.1 and PKCS#12 client
// certificates (modern AES, legacy RC2-40, expired), written into a folder of the test.
#pragma once

#include <QString>

struct TnCertificadosTeste {
    QString Pasta;
    QString CaPem;           // the test CA (trust it to verify the server and signatures)
    QString OutraCaPem;      // an unrelated CA: a peer checked against it does not verify
    QString ServidorCertPem; // server certificate for 127.0.0.1 / localhost, signed by the test CA
    QString ServidorChavePem;
    QString ServidorOutroNomeCertPem; // valid server certificate of the test CA for another host (same key)
    QString ClientePfx;               // modern PKCS#12 (AES-256), password Senha
    QString ClienteLegadoPfx;         // RC2-40 / 3DES PKCS#12, password Senha
    QString ClienteVencidoPfx;        // expired, password Senha
    QString Senha = QStringLiteral("Teste@123");
    QString TitularCliente = QStringLiteral("EMPRESA TESTE LTDA:12345678000195");

    // Makes every file in `pasta` (created when missing). Throws std::runtime_error on failure.
    static TnCertificadosTeste Criar(const QString &pasta);
    // One set per test binary, made on first use in a temporary folder removed at exit.
    static const TnCertificadosTeste &Compartilhados();
};
