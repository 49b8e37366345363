// A1 digital certificates (PKCS#12 files): the installation's certificate store, loading with OpenSSL 3 (legacy
// RC2-40 files included) and the user's choice of one.
//
// The store keeps each imported file under the data folder ("certificados/<id>.pfx", mode 0600) and its password
// enciphered with the installation's key (nCrypto::Criptografar) in "certificados/certificados.ini". A certificate
// is named everywhere by its identifier: the SHA-1 thumbprint of the certificate, 40 upper-case hex digits.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

struct evp_pkey_st;
struct x509_st;
struct stack_st_X509;

struct TnCertificadoInfo {
    QString Id;      // SHA-1 thumbprint
    QString Titular; // subject common name
    QString Emissor; // issuer common name
    QString Cnpj;    // the holder's CNPJ (14 digits) when the certificate carries one, else empty
    QDateTime ValidoDe, ValidoAte;
    QString Descricao() const; // "Titular (válido até dd/MM/yyyy)"
    // "válido", "vencido em dd/MM/yyyy" or "válido a partir de dd/MM/yyyy", at `agora`.
    QString Situacao(const QDateTime &agora = QDateTime::currentDateTimeUtc()) const;
};

// A certificate with its private key, loaded in memory.
class TnCertificadoA1
{
  public:
    // Throws EnException in words: wrong password, not a PKCS#12 file, no private key, no certificate inside.
    static TnCertificadoA1 DePkcs12(const QByteArray &pfx, const QString &senha);

    evp_pkey_st *Chave() const { return FChave.get(); }
    x509_st *Certificado() const { return FCert.get(); }
    stack_st_X509 *Cadeia() const { return FCadeia.get(); } // may be null
    const TnCertificadoInfo &Info() const { return FInfo; }
    QByteArray Pkcs12() const { return FPkcs12; } // the file as loaded
    QString Senha() const { return FSenha; }
    // The certificate in DER, base64 (the text of an X509Certificate element).
    QString CertificadoBase64() const;
    // Throws EnException when the certificate is not valid now (expired or not yet valid).
    void VerificarValidade() const;

  private:
    std::shared_ptr<evp_pkey_st> FChave;
    std::shared_ptr<x509_st> FCert;
    std::shared_ptr<stack_st_X509> FCadeia;
    TnCertificadoInfo FInfo;
    QByteArray FPkcs12;
    QString FSenha;
};

namespace nCertificados
{
// Loads OpenSSL's "legacy" and "default" providers once (old RC2-40 files need the first).
void CarregarProvedoresOpenSSL();

// Imports a PKCS#12 file (checked with its password, refused when expired or not yet valid) and answers its
// identifier. Importing the same certificate again replaces the stored file and password.
QString Importar(const QString &arquivoPfx, const QString &senha);
QString ImportarBytes(const QByteArray &pfx, const QString &senha);
QList<TnCertificadoInfo> Listar();
bool Existe(const QString &id);
// The stored certificate, checked for validity. Throws EnException for an unknown identifier or an expired one.
TnCertificadoA1 Carregar(const QString &id);
void Remover(const QString &id);

// The certificate the user picks from the store (the dialogs service's list box; "--answer" in tests). Answers its
// identifier, or an empty text when the user cancels. Throws EnException when the store is empty.
QString PegarCertificado();

// Folder of the store.
QString PastaCertificados();

// Where a clerk manages the store (menu caption).
QString CaminhoMenuCertificados();

// The office's own certificate: the identifier kept in its configuration (CFGESCRITORIO.CERTIFICADONFSE), empty when
// none is chosen. DefinirCertificadoEscritorio stores it (empty clears it); the certificate must be in the store.
QString CertificadoEscritorio(int codigoEscrit);
void DefinirCertificadoEscritorio(int codigoEscrit, const QString &id);
// The offices whose certificate is `id`.
QList<int> EscritoriosDoCertificado(const QString &id);

// The certificate an office signs and connects with: its own when one is chosen (an error in words when that one is
// not in this installation's store), else the one the user picks (PegarCertificado). Empty when the user cancels.
QString PegarCertificadoEscritorio(int codigoEscrit);
// The same without asking anybody: the office's own, else empty (exchanges that need no certificate).
QString CertificadoEscritorioSemPerguntar(int codigoEscrit);
} // namespace nCertificados
