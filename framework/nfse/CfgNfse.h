// An office's NFS-e configuration (a CFGNFSE row): environment, web-service password, the key=value text every
// NFS-e client reads its addresses, SOAP actions and credentials from, and the integrators' certificate.
//
// The office is tied to its configuration by CFGESCRITORIO.CODIGOCFGNFSE. Passwords arrive deciphered; they are
// never logged (the exchange logs mask them).
//
//   auto cfg = PegarCfgNfsePorEscrit(escrit);
//   QString url = cfg->ExtrairURLDaCfgNfse("URLEnvio", true);  // throws naming the key when it is missing
//   QString acao = VarNfse("SoapActionEnvio", escrit);          // empty when absent
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class TnDMConexao;

class TCfgNfse
{
  public:
    int Codigo = 0;
    QString Descricao;
    QString TipoAmbiente = QStringLiteral("1"); // "1" production, "2" homologation
    QString Senha;                              // web-service password, deciphered
    QString Configuracoes;                      // key=value lines
    QString CertNomeArquivo;                    // name of the integrators' certificate file
    QByteArray CertConteudo;                    // its content (PKCS#12)
    QString CertSenha;                          // its password, deciphered

    bool Homologacao() const { return TipoAmbiente.trimmed() == QStringLiteral("2"); }
    // The value of one key (names compared without regard to case, value trimmed); empty when absent. With
    // `obrigatorio`, an absent or empty key throws EnException naming the key and the configuration.
    QString ExtrairURLDaCfgNfse(const QString &chave, bool obrigatorio = false) const;
    // Every key=value pair in order.
    QList<QPair<QString, QString>> Valores() const;
    // Every secret this configuration holds (password, certificate password, keys that look like credentials), for
    // masking exchange logs.
    QStringList Segredos() const;
};

// The office's configuration; throws EnException when the office has none or the row is missing.
std::unique_ptr<TCfgNfse> PegarCfgNfsePorEscrit(int codigoEscrit, TnDMConexao *con = nullptr);
// A configuration by its code.
std::unique_ptr<TCfgNfse> PegarCfgNfse(int codigoCfgNfse, TnDMConexao *con = nullptr);
QString ExtrairURLDaCfgNfse(const TCfgNfse &cfg, const QString &chave, bool obrigatorio = false);
QString VarNfse(const QString &chave, int codigoEscrit, bool obrigatorio = false);

struct TnLoginSenhaNfse {
    QString Login; // key "Login" of the configuration
    QString Senha; // the configuration's web-service password
};
TnLoginSenhaNfse PegarLoginSenhaSistemaNfseEscrit(int codigoEscrit);

// Whether a configuration key names a credential (its value is masked in logs).
bool ChaveEhSegredo(const QString &chave);
