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
    // A valid server certificate of the test CA for another host than 127.0.0.1 (same key).
    QString ServidorOutroNomeCertPem;
    QString ClientePfx;         // modern PKCS#12 (AES-256), password Senha
    QString ClienteLegadoPfx;   // RC2-40 / 3DES PKCS#12, password Senha
    QString ClienteVencidoPfx;  // expired, password Senha
    QString ClienteFuturoPfx;   // valid only from ten days on, password Senha
    QString ClienteSemChavePfx; // the certificate without its private key, password Senha
    QString ClienteIcpPfx;      // an e-CNPJ whose CNPJ travels as the ICP-Brasil other name, password Senha
    QString TitularIcp = QStringLiteral("OUTRA EMPRESA LTDA");
    QString CnpjIcp = QStringLiteral("11222333000181");
    QString Senha = QStringLiteral("Teste@123");
    QString TitularCliente = QStringLiteral("EMPRESA TESTE LTDA:12345678000195");

    // Makes every file in `pasta` (created when missing). Throws std::runtime_error on failure.
    static TnCertificadosTeste Criar(const QString &pasta);
    // One set per test binary, made on first use in a temporary folder removed at exit.
    static const TnCertificadosTeste &Compartilhados();
};
