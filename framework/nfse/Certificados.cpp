// The certificate store and PKCS#12 loading on OpenSSL 3.
#include "framework/nfse/Certificados.h"

#include "framework/core/Crypto.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTimeZone>

#include <mutex>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

namespace
{

QString NomeComum(X509_NAME *nome)
{
    if (!nome)
        return QString();
    const int i = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    if (i < 0) {
        char buf[512];
        X509_NAME_oneline(nome, buf, sizeof buf);
        return QString::fromUtf8(buf);
    }
    unsigned char *utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i)));
    QString s = n > 0 ? QString::fromUtf8(reinterpret_cast<const char *>(utf8), n) : QString();
    OPENSSL_free(utf8);
    return s;
}

QDateTime DeAsn1(const ASN1_TIME *t)
{
    struct tm tm {
    };
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     QTimeZone::utc());
}

QString Impressao(X509 *cert)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    X509_digest(cert, EVP_sha1(), md, &n);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(md), int(n)).toHex().toUpper());
}

QString ErroOpenSSL()
{
    const unsigned long e = ERR_peek_last_error();
    char buf[256] = {0};
    if (e)
        ERR_error_string_n(e, buf, sizeof buf);
    ERR_clear_error();
    return QString::fromLatin1(buf);
}

QString Indice()
{
    return nCertificados::PastaCertificados() + QStringLiteral("/certificados.ini");
}

void GravarPrivado(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EnException(
            QStringLiteral("Não foi possível gravar o certificado em %1: %2").arg(arquivo, f.errorString()));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(dados) != dados.size())
        throw EnException(
            QStringLiteral("Não foi possível gravar o certificado em %1: %2").arg(arquivo, f.errorString()));
}

} // namespace

QString TnCertificadoInfo::Descricao() const
{
    return QStringLiteral("%1 (válido até %2)")
        .arg(Titular, ValidoAte.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
}

TnCertificadoA1 TnCertificadoA1::DePkcs12(const QByteArray &pfx, const QString &senha)
{
    nCertificados::CarregarProvedoresOpenSSL();
    ERR_clear_error();
    const unsigned char *der = reinterpret_cast<const unsigned char *>(pfx.constData());
    PKCS12 *p12 = d2i_PKCS12(nullptr, &der, long(pfx.size()));
    if (!p12) {
        ERR_clear_error();
        throw EnException(QStringLiteral("O arquivo informado não é um certificado digital A1 (PKCS#12/.pfx) válido."));
    }
    const QByteArray pw = senha.toUtf8();
    // A file without a password may have been made with an empty one or with none at all.
    const char *p = pw.constData();
    if (senha.isEmpty() && PKCS12_verify_mac(p12, p, 0) != 1 && PKCS12_verify_mac(p12, nullptr, 0) == 1)
        p = nullptr;
    if (PKCS12_verify_mac(p12, p, p ? int(pw.size()) : 0) != 1) {
        PKCS12_free(p12);
        ERR_clear_error();
        throw EnException(QStringLiteral("A senha do certificado digital está incorreta."));
    }
    EVP_PKEY *chave = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *cadeia = nullptr;
    const int ok = PKCS12_parse(p12, p, &chave, &cert, &cadeia);
    PKCS12_free(p12);
    if (ok != 1) {
        const QString e = ErroOpenSSL();
        throw EnException(QStringLiteral("Não foi possível abrir o certificado digital: %1").arg(e));
    }
    TnCertificadoA1 c;
    c.FChave = std::shared_ptr<EVP_PKEY>(chave, EVP_PKEY_free);
    c.FCert = std::shared_ptr<X509>(cert, X509_free);
    c.FCadeia = std::shared_ptr<STACK_OF(X509)>(cadeia, [](STACK_OF(X509) * s) { sk_X509_pop_free(s, X509_free); });
    if (!chave || !cert)
        throw EnException(QStringLiteral("O certificado digital não contém a chave privada e o certificado."));
    c.FInfo.Id = Impressao(cert);
    c.FInfo.Titular = NomeComum(X509_get_subject_name(cert));
    c.FInfo.Emissor = NomeComum(X509_get_issuer_name(cert));
    c.FInfo.ValidoDe = DeAsn1(X509_get0_notBefore(cert));
    c.FInfo.ValidoAte = DeAsn1(X509_get0_notAfter(cert));
    c.FPkcs12 = pfx;
    c.FSenha = senha;
    return c;
}

QString TnCertificadoA1::CertificadoBase64() const
{
    unsigned char *der = nullptr;
    const int n = i2d_X509(FCert.get(), &der);
    QByteArray b(reinterpret_cast<const char *>(der), n > 0 ? n : 0);
    OPENSSL_free(der);
    return QString::fromLatin1(b.toBase64());
}

void TnCertificadoA1::VerificarValidade() const
{
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    if (FInfo.ValidoAte.isValid() && agora > FInfo.ValidoAte)
        throw EnException(QStringLiteral("O certificado digital de %1 venceu em %2.")
                              .arg(FInfo.Titular, FInfo.ValidoAte.toLocalTime().toString(fmt)));
    if (FInfo.ValidoDe.isValid() && agora < FInfo.ValidoDe)
        throw EnException(QStringLiteral("O certificado digital de %1 só é válido a partir de %2.")
                              .arg(FInfo.Titular, FInfo.ValidoDe.toLocalTime().toString(fmt)));
}

namespace nCertificados
{

void CarregarProvedoresOpenSSL()
{
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
    });
}

QString PastaCertificados()
{
    const QString pasta = TnSettings::Instance().DataDir() + QStringLiteral("/certificados");
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return pasta;
}

QString Importar(const QString &arquivoPfx, const QString &senha)
{
    QFile f(arquivoPfx);
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(QStringLiteral("Não foi possível ler o certificado %1: %2").arg(arquivoPfx, f.errorString()));
    return ImportarBytes(f.readAll(), senha);
}

QString ImportarBytes(const QByteArray &pfx, const QString &senha)
{
    const TnCertificadoA1 c = TnCertificadoA1::DePkcs12(pfx, senha);
    c.VerificarValidade();
    const QString id = c.Info().Id;
    const QString senhaCifrada = nCrypto::Criptografar(senha); // before anything is written: no key, no import
    GravarPrivado(PastaCertificados() + u'/' + id + QStringLiteral(".pfx"), pfx);
    QSettings ini(Indice(), QSettings::IniFormat);
    ini.beginGroup(id);
    ini.setValue(QStringLiteral("senha"), senhaCifrada);
    ini.setValue(QStringLiteral("titular"), c.Info().Titular);
    ini.setValue(QStringLiteral("emissor"), c.Info().Emissor);
    ini.setValue(QStringLiteral("validoDe"), c.Info().ValidoDe);
    ini.setValue(QStringLiteral("validoAte"), c.Info().ValidoAte);
    ini.endGroup();
    ini.sync();
    QFile::setPermissions(Indice(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return id;
}

QList<TnCertificadoInfo> Listar()
{
    QList<TnCertificadoInfo> out;
    QSettings ini(Indice(), QSettings::IniFormat);
    for (const QString &id : ini.childGroups()) {
        TnCertificadoInfo i;
        i.Id = id;
        i.Titular = ini.value(id + QStringLiteral("/titular")).toString();
        i.Emissor = ini.value(id + QStringLiteral("/emissor")).toString();
        i.ValidoDe = ini.value(id + QStringLiteral("/validoDe")).toDateTime();
        i.ValidoAte = ini.value(id + QStringLiteral("/validoAte")).toDateTime();
        out.append(i);
    }
    return out;
}

bool Existe(const QString &id)
{
    return !id.isEmpty() && QSettings(Indice(), QSettings::IniFormat).childGroups().contains(id);
}

TnCertificadoA1 Carregar(const QString &id)
{
    if (!Existe(id))
        throw EnException(QStringLiteral("Certificado digital não encontrado: %1")
                              .arg(id.isEmpty() ? QStringLiteral("(nenhum)") : id));
    QFile f(PastaCertificados() + u'/' + id + QStringLiteral(".pfx"));
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(QStringLiteral("Não foi possível ler o certificado digital %1: %2").arg(id, f.errorString()));
    const QString senha = nCrypto::Descriptografar(
        QSettings(Indice(), QSettings::IniFormat).value(id + QStringLiteral("/senha")).toString());
    TnCertificadoA1 c = TnCertificadoA1::DePkcs12(f.readAll(), senha);
    c.VerificarValidade();
    return c;
}

void Remover(const QString &id)
{
    QFile::remove(PastaCertificados() + u'/' + id + QStringLiteral(".pfx"));
    QSettings ini(Indice(), QSettings::IniFormat);
    ini.remove(id);
}

QString PegarCertificado()
{
    const QList<TnCertificadoInfo> l = Listar();
    if (l.isEmpty())
        throw EnException(QStringLiteral("Nenhum certificado digital foi importado nesta instalação."));
    QStringList textos;
    for (const TnCertificadoInfo &i : l)
        textos << i.Descricao();
    int escolha = -1;
    if (!Ndialogs::nInputQueryListBox(QStringLiteral("Selecione o certificado digital"), textos, escolha))
        return QString();
    return l[escolha].Id;
}

} // namespace nCertificados
