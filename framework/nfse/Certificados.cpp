// The certificate store and PKCS#12 loading on OpenSSL 3.
#include "framework/nfse/Certificados.h"

#include "framework/core/Crypto.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/xml/AssinaturaXml.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTimeZone>

#include <mutex>
#include <optional>

#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace
{

// Keeps A1 certificates (PKCS#12) in a folder of the installation, opens them for use, and records
// which one each office uses. Importing opens and checks the file, then writes it under its
// thumbprint, with an index group of the same name holding the enciphered password and the
// holder's data. Carregar goes the way back: index, file, password, the single-entry cache in
// Aberto, and a validity check. Listar and Existe read only the index, so index and files must
// stay in step. An office refers to its certificate by that same id in CFGESCRITORIO.
QString NomeComum(X509_NAME *nome)
{
    if (!nome)
        return QString();
    const int i = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    // Without a common name the whole name is given in one line, as "/C=BR/O=...", cut to the
    // buffer.
    if (i < 0) {
        char buf[512];
        X509_NAME_oneline(nome, buf, sizeof buf);
        return QString::fromUtf8(buf);
    }
    unsigned char *utf8 = nullptr;
    // Converts whatever string type the entry has into a newly allocated UTF-8 buffer, which must
    // be freed here. On failure the length is negative and the result empty.
    const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i)));
    QString s = n > 0 ? QString::fromUtf8(reinterpret_cast<const char *>(utf8), n) : QString();
    OPENSSL_free(utf8);
    return s;
}

QDateTime DeAsn1(const ASN1_TIME *t)
{
    struct tm tm {
    };
    // The null test matters: ASN1_TIME_to_tm takes a null time as "now". An invalid date is
    // returned instead, and the validity checks skip that bound.
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    // tm_year counts from 1900 and tm_mon from 0: March 2025 arrives as 125 and 2. The fields are
    // in UTC.
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     QTimeZone::utc());
}

// SHA-1 of the encoded certificate: 20 bytes, 40 uppercase hex digits. This is the id used as file
// name, index group and database value, so another digest or letter case would no longer match
// what is stored.
QString Impressao(X509 *cert)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    X509_digest(cert, EVP_sha1(), md, &n);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(md), int(n)).toHex().toUpper());
}

QString ErroOpenSSL()
{
    // Takes the most recent error, then empties the thread's queue so that old entries do not turn
    // up in a later message. With nothing queued the text is empty.
    const unsigned long e = ERR_peek_last_error();
    char buf[256] = {0};
    if (e)
        ERR_error_string_n(e, buf, sizeof buf);
    ERR_clear_error();
    return QString::fromLatin1(buf);
}

QString SoDigitos(const QString &s)
{
    return Nutil::LimparStrToInteger(s);
}

QString TextoAsn1(const ASN1_TYPE *t)
{
    if (!t)
        return QString();
    const ASN1_STRING *s = nullptr;
    // Only types whose bytes are read as text are accepted; other types count as no value. The
    // data is not assumed to end in a zero, so its length is passed along.
    switch (t->type) {
    case V_ASN1_OCTET_STRING:
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_UTF8STRING:
    case V_ASN1_IA5STRING:
        s = t->value.asn1_string;
        break;
    default:
        return QString();
    }
    return QString::fromLatin1(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
}

// The holder's CNPJ: the ICP-Brasil "other name" 2.16.76.1.3.3 of the subject alternative name, else the 14 digits
// after the last ":" of the common name ("RAZAO SOCIAL:12345678000195"), else the subject's serial number.
QString CnpjDoCertificado(X509 *cert, const QString &titular)
{
    // Null when the extension is absent, and the search goes on with the common name. The list is
    // a new copy that this function must free.
    if (auto *nomes = static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr))) {
        QString achado;
        ASN1_OBJECT *oid = OBJ_txt2obj("2.16.76.1.3.3", 1);
        // Stops at the first entry with this identifier that yields exactly 14 digits; shorter or
        // longer values are passed over.
        for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && achado.isEmpty(); ++i) {
            const GENERAL_NAME *n = sk_GENERAL_NAME_value(nomes, i);
            if (n->type == GEN_OTHERNAME && oid && OBJ_cmp(n->d.otherName->type_id, oid) == 0) {
                const QString d = SoDigitos(TextoAsn1(n->d.otherName->value));
                if (d.size() == 14)
                    achado = d;
            }
        }
        ASN1_OBJECT_free(oid);
        GENERAL_NAMES_free(nomes);
        if (!achado.isEmpty())
            return achado;
    }
    // The last colon counts because the name itself may hold one: "A:B LTDA:12345678000195" gives
    // the 14 digits.
    const int dp = titular.lastIndexOf(u':');
    if (dp >= 0) {
        const QString d = titular.mid(dp + 1).trimmed();
        // Punctuation or another length rejects the text: "NOME:12345678901" has 11 digits, so the
        // next source is tried.
        if (d.size() == 14 && SoDigitos(d) == d)
            return d;
    }
    // This is the serialNumber attribute of the subject's name, not the serial number of the
    // certificate. If it fails too, the CNPJ stays empty, which does not stop an import.
    X509_NAME *nome = X509_get_subject_name(cert);
    const int i = nome ? X509_NAME_get_index_by_NID(nome, NID_serialNumber, -1) : -1;
    if (i >= 0) {
        const ASN1_STRING *s = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i));
        const QString d = SoDigitos(
            QString::fromLatin1(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s)));
        if (d.size() == 14)
            return d;
    }
    return QString();
}

QString Indice()
{
    // Goes through PastaCertificados, so asking for the index path also creates the folder.
    return nCertificados::PastaCertificados() + QStringLiteral("/certificados.ini");
}

void GravarPrivado(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EnException(
            QStringLiteral("Não foi possível gravar o certificado em %1: %2").arg(arquivo, f.errorString()));
    // Narrowed to the owner while the file is still empty, before the private key is written into
    // it.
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

// Gives as text the state that VerificarValidade enforces. Both bounds are inclusive, and an
// invalid date leaves its side unchecked.
QString TnCertificadoInfo::Situacao(const QDateTime &agora) const
{
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    // Compared as instants but shown in local time: an end at 02:00 UTC on 31/12 reads 30/12 in a
    // zone three hours behind.
    if (ValidoAte.isValid() && agora > ValidoAte)
        return QStringLiteral("vencido em %1").arg(ValidoAte.toLocalTime().toString(fmt));
    if (ValidoDe.isValid() && agora < ValidoDe)
        return QStringLiteral("válido a partir de %1").arg(ValidoDe.toLocalTime().toString(fmt));
    return QStringLiteral("válido");
}

TnCertificadoA1 TnCertificadoA1::DePkcs12(const QByteArray &pfx, const QString &senha)
{
    // Must come before the file is opened: older .pfx files use ciphers that OpenSSL 3 keeps in
    // its legacy provider.
    nCertificados::CarregarProvedoresOpenSSL();
    ERR_clear_error();
    // d2i_PKCS12 moves the pointer it is given, so it gets a separate variable.
    const unsigned char *der = reinterpret_cast<const unsigned char *>(pfx.constData());
    PKCS12 *p12 = d2i_PKCS12(nullptr, &der, long(pfx.size()));
    if (!p12) {
        ERR_clear_error();
        throw EnException(QStringLiteral("O arquivo informado não é um certificado digital A1 (PKCS#12/.pfx) válido."));
    }
    const QByteArray pw = senha.toUtf8();
    // A file without a password may have been made with an empty one or with none at all.
    const char *p = pw.constData();
    // p settles which form the calls below use. If neither form fits, it stays the empty text and
    // the next check reports a wrong password.
    if (senha.isEmpty() && PKCS12_verify_mac(p12, p, 0) != 1 && PKCS12_verify_mac(p12, nullptr, 0) == 1)
        p = nullptr;
    // Checking the MAC separately lets a wrong password have its own message; a failure of
    // PKCS12_parse below then means something else.
    if (PKCS12_verify_mac(p12, p, p ? int(pw.size()) : 0) != 1) {
        PKCS12_free(p12);
        ERR_clear_error();
        throw EnException(QStringLiteral("A senha do certificado digital está incorreta."));
    }
    EVP_PKEY *chave = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *cadeia = nullptr;
    const int ok = PKCS12_parse(p12, p, &chave, &cert, &cadeia);
    // Freed on success and failure alike; the key, certificate and chain that were parsed out do
    // not depend on it.
    PKCS12_free(p12);
    if (ok != 1) {
        const QString e = ErroOpenSSL();
        throw EnException(QStringLiteral("Não foi possível abrir o certificado digital: %1").arg(e));
    }
    TnCertificadoA1 c;
    // Wrapped before the checks below so that their throws release everything. The deleters also
    // run for null pointers, which these OpenSSL functions accept. Copies of the object share the
    // same key, certificate and chain.
    c.FChave = std::shared_ptr<EVP_PKEY>(chave, EVP_PKEY_free);
    c.FCert = std::shared_ptr<X509>(cert, X509_free);
    c.FCadeia = std::shared_ptr<STACK_OF(X509)>(cadeia, [](STACK_OF(X509) * s) { sk_X509_pop_free(s, X509_free); });
    // Without a key the certificates of the file come as the chain: the file has them but not the private key.
    if (!cert && !chave && (!cadeia || sk_X509_num(cadeia) == 0))
        throw EnException(QStringLiteral("O arquivo informado não contém nenhum certificado digital."));
    // Comes after the test for an empty file, so this message means that certificates were found
    // but no key.
    if (!chave)
        throw EnException(QStringLiteral("O arquivo do certificado digital não contém a chave privada: exporte-o de "
                                         "novo incluindo a chave privada (arquivo .pfx ou .p12)."));
    if (!cert)
        throw EnException(QStringLiteral("O arquivo informado não contém o certificado da chave privada."));
    c.FInfo.Id = Impressao(cert);
    c.FInfo.Titular = NomeComum(X509_get_subject_name(cert));
    // Needs Titular already filled in, since the common name is one of the places searched.
    c.FInfo.Cnpj = CnpjDoCertificado(cert, c.FInfo.Titular);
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
    // With a null output pointer OpenSSL allocates the buffer, to be freed here. The result is the
    // bare encoded certificate in base64, without PEM header lines; a failed encoding gives an
    // empty text.
    const int n = i2d_X509(FCert.get(), &der);
    QByteArray b(reinterpret_cast<const char *>(der), n > 0 ? n : 0);
    OPENSSL_free(der);
    return QString::fromLatin1(b.toBase64());
}

// Called on import and at each Carregar. Opening with DePkcs12 alone does not check dates, so an
// expired file can still be read for its data.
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
    // Loaded once for the process and given back when it ends, before OpenSSL's own clean-up (which frees only
    // providers nobody holds any more).
    struct Provedores {
        OSSL_PROVIDER *legado = OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading a provider explicitly turns off OpenSSL's automatic loading of the default one,
        // so it has to be asked for too.
        OSSL_PROVIDER *padrao = OSSL_PROVIDER_load(nullptr, "default");
        ~Provedores()
        {
            // Each pointer is null if its provider could not be loaded; loading itself raises no
            // error here.
            if (padrao)
                OSSL_PROVIDER_unload(padrao);
            if (legado)
                OSSL_PROVIDER_unload(legado);
        }
    };
    // A local static is initialised once even when several threads arrive together, so later calls
    // cost almost nothing.
    static const Provedores provedores;
}

QString PastaCertificados()
{
    const QString pasta = TnSettings::Instance().DataDir() + QStringLiteral("/certificados");
    // Does nothing when the folder exists. The permissions are set again at each call; the owner
    // needs the execute bit to enter a folder on Unix.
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
    // An expired or not yet valid certificate is refused before anything reaches the store.
    c.VerificarValidade();
    const QString id = c.Info().Id;
    const QString senhaCifrada = nCrypto::Criptografar(senha); // before anything is written: no key, no import
    // The file is written before the index: if this fails, a new certificate gets no index entry
    // that points to nothing. Importing the same certificate again gives the same id and replaces
    // its file and password.
    GravarPrivado(PastaCertificados() + u'/' + id + QStringLiteral(".pfx"), pfx);
    QSettings ini(Indice(), QSettings::IniFormat);
    ini.beginGroup(id);
    ini.setValue(QStringLiteral("senha"), senhaCifrada);
    ini.setValue(QStringLiteral("titular"), c.Info().Titular);
    ini.setValue(QStringLiteral("emissor"), c.Info().Emissor);
    ini.setValue(QStringLiteral("cnpj"), c.Info().Cnpj);
    ini.setValue(QStringLiteral("validoDe"), c.Info().ValidoDe);
    ini.setValue(QStringLiteral("validoAte"), c.Info().ValidoAte);
    ini.endGroup();
    // Writes the index to disk now, so that the permissions on the next line apply to the file as
    // written.
    ini.sync();
    QFile::setPermissions(Indice(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return id;
}

QList<TnCertificadoInfo> Listar()
{
    QList<TnCertificadoInfo> out;
    QSettings ini(Indice(), QSettings::IniFormat);
    // Each group is one certificate and its name is the id. The data was recorded at import, so no
    // .pfx is opened and no password is needed.
    for (const QString &id : ini.childGroups()) {
        TnCertificadoInfo i;
        i.Id = id;
        i.Titular = ini.value(id + QStringLiteral("/titular")).toString();
        i.Emissor = ini.value(id + QStringLiteral("/emissor")).toString();
        i.Cnpj = ini.value(id + QStringLiteral("/cnpj")).toString();
        i.ValidoDe = ini.value(id + QStringLiteral("/validoDe")).toDateTime();
        i.ValidoAte = ini.value(id + QStringLiteral("/validoAte")).toDateTime();
        out.append(i);
    }
    return out;
}

bool Existe(const QString &id)
{
    // Looks only at the index; a .pfx that has gone missing shows up in Carregar, when the file is
    // opened.
    return !id.isEmpty() && QSettings(Indice(), QSettings::IniFormat).childGroups().contains(id);
}

// The last certificate opened from the store, kept under a digest of its file and password: opening a PKCS#12
// derives its keys from the password (thousands of hash rounds, milliseconds), and a lot asks for its certificate at
// each element it signs. Another file or password opens again; validity is checked by the caller every time.
static TnCertificadoA1 Aberto(const QByteArray &pfx, const QString &senha)
{
    static std::mutex guarda;
    static QByteArray chaveGuardada;
    static std::optional<TnCertificadoA1> aberto;
    const QByteArray chave = nAssinaturaXml::ResumoCertificado(pfx, senha);
    // Held while the file is opened, so threads that ask for the same certificate wait and share
    // the result instead of each deriving the keys.
    const std::lock_guard<std::mutex> trava(guarda);
    if (!aberto || chaveGuardada != chave) {
        // Emptied first and the digest stored last: if DePkcs12 throws, nothing is left cached and
        // the next call tries again. There is one entry, so alternating between two certificates
        // opens them each time.
        aberto.reset();
        aberto = TnCertificadoA1::DePkcs12(pfx, senha);
        chaveGuardada = chave;
    }
    // The copy is made while the lock is held. It shares the OpenSSL objects, so it stays usable
    // after the cache moves on to another certificate.
    return *aberto;
}

// Gives an open certificate ready for signing or TLS, or throws with a message meant for the user;
// an empty id is reported as "(nenhum)".
TnCertificadoA1 Carregar(const QString &id)
{
    if (!Existe(id))
        throw EnException(QStringLiteral("Certificado digital não encontrado: %1")
                              .arg(id.isEmpty() ? QStringLiteral("(nenhum)") : id));
    QFile f(PastaCertificados() + u'/' + id + QStringLiteral(".pfx"));
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(QStringLiteral("Não foi possível ler o certificado digital %1: %2").arg(id, f.errorString()));
    QString senha;
    try {
        senha = nCrypto::Descriptografar(
            QSettings(Indice(), QSettings::IniFormat).value(id + QStringLiteral("/senha")).toString());
    } catch (const EnException &e) {
        // The store's passwords are enciphered with this installation's key: a key replaced since leaves them
        // unreadable.
        const QString titular =
            QSettings(Indice(), QSettings::IniFormat).value(id + QStringLiteral("/titular")).toString();
        throw EnException(QStringLiteral("A senha guardada do certificado digital de %1 não pôde ser lida com a chave "
                                         "desta instalação (%2). Instale o certificado de novo em %3.")
                              .arg(titular.isEmpty() ? id : titular, e.Message(), CaminhoMenuCertificados()));
    }
    TnCertificadoA1 c = Aberto(f.readAll(), senha);
    // Repeated at every call, because a cached certificate may have expired since it was opened.
    c.VerificarValidade();
    return c;
}

// Takes away the file and the index group, but not the database link: an office still holding this
// id gets the "not installed" error from CertificadoEscritorioSemPerguntar.
void Remover(const QString &id)
{
    QFile::remove(PastaCertificados() + u'/' + id + QStringLiteral(".pfx"));
    QSettings ini(Indice(), QSettings::IniFormat);
    // Removes the whole group with its keys; the change is saved at the latest when ini is
    // destroyed.
    ini.remove(id);
}

QString CaminhoMenuCertificados()
{
    return QStringLiteral("Cadastros > NFSe > Certificados Digitais");
}

namespace
{
bool TemColunaCertificado()
{
    const TnTableDef *cfg = TnSchema::Instance().Find(QStringLiteral("CFGESCRITORIO"));
    // Asks the schema definition, not the database, so installations without the table or column
    // never run SQL that names them.
    return cfg && cfg->FindColumn(QStringLiteral("CERTIFICADONFSE"));
}
} // namespace

QString CertificadoEscritorio(int codigoEscrit)
{
    // Without a database (a run that only signs) no office has a certificate of its own.
    if (codigoEscrit <= 0 || !TemColunaCertificado() || !nDMConexao().IsOpen())
        return QString();
    const QVariant v =
        nDMSQLDataSet::PegarValorCampo(QStringLiteral("CFGESCRITORIO"), QStringLiteral("CERTIFICADONFSE"),
                                       QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit});
    // Null and blank both mean that the office has no certificate of its own.
    return nValor::IsNull(v) ? QString() : nValor::AsString(v).trimmed();
}

void DefinirCertificadoEscritorio(int codigoEscrit, const QString &id)
{
    if (!TemColunaCertificado())
        throw EnException(QStringLiteral("A configuração do escritório não está disponível nesta instalação."));
    if (!id.isEmpty() && !Existe(id))
        throw EnException(QStringLiteral("Certificado digital não encontrado: %1").arg(id));
    // Needed because an update that matches no row raises no error: the choice would be lost
    // without notice.
    if (!nDMSQLDataSet::PegarTemRegistro(QStringLiteral("CFGESCRITORIO"), QStringLiteral("CODIGOESCRIT = ?"),
                                         {codigoEscrit}))
        throw EnException(QStringLiteral("O escritório %1 não tem configuração. Cadastre-a em Configurações > "
                                         "Configuração Escritório.")
                              .arg(codigoEscrit));
    // An empty id is stored as null, which removes the office's certificate.
    Nutildb::ExecutarSQLDireto(QStringLiteral("update CFGESCRITORIO set CERTIFICADONFSE = ? where CODIGOESCRIT = ?"),
                               {id.isEmpty() ? QVariant() : QVariant(id), codigoEscrit});
}

QList<int> EscritoriosDoCertificado(const QString &id)
{
    QList<int> out;
    // An empty id returns no offices instead of searching for those with a blank value.
    if (id.isEmpty() || !TemColunaCertificado())
        return out;
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        QStringLiteral("select CODIGOESCRIT from CFGESCRITORIO where CERTIFICADONFSE = ? order by CODIGOESCRIT"), {id});
    for (r->First(); !r->Eof(); r->Next())
        out << r->Fields(0)->AsInteger();
    return out;
}

// Empty means none is configured, which the caller must handle; a configured one missing from the
// index throws. No dialog is opened, so it suits runs without a user.
QString CertificadoEscritorioSemPerguntar(int codigoEscrit)
{
    const QString id = CertificadoEscritorio(codigoEscrit);
    if (!id.isEmpty() && !Existe(id))
        throw EnException(QStringLiteral("O certificado digital do escritório %1 (%2) não está instalado nesta "
                                         "instalação. Instale-o em %3.")
                              .arg(codigoEscrit)
                              .arg(id, CaminhoMenuCertificados()));
    return id;
}

QString PegarCertificadoEscritorio(int codigoEscrit)
{
    const QString id = CertificadoEscritorioSemPerguntar(codigoEscrit);
    // The user is asked only when the office has none configured. The choice is not saved to the
    // office, and the result is empty if the user cancels.
    return id.isEmpty() ? PegarCertificado() : id;
}

QString PegarCertificado()
{
    const QList<TnCertificadoInfo> l = Listar();
    if (l.isEmpty())
        throw EnException(QStringLiteral("Nenhum certificado digital foi instalado nesta instalação. Instale o "
                                         "certificado do escritório em %1.")
                              .arg(CaminhoMenuCertificados()));
    // Built in the same order as l, because the position chosen in the dialog is used below as an
    // index into l.
    QStringList textos;
    for (const TnCertificadoInfo &i : l)
        textos << i.Descricao();
    int escolha = -1;
    // Cancelling is not an error: the empty id tells the caller that nothing was chosen.
    if (!Ndialogs::nInputQueryListBox(QStringLiteral("Selecione o certificado digital"), textos, escolha))
        return QString();
    return l[escolha].Id;
}

} // namespace nCertificados
