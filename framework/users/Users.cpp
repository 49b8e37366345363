// Users of the database: argon2id password hashes, sign-in and its slow-down, the first administrator, groups.
#include "framework/users/Users.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/users/Rights.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>
#include <QVariantList>

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <string>
#include <termios.h>
#include <unistd.h>

// Failed sign-ins per login (also for logins that do not exist, so that the
// slow-down tells nothing about which logins are real).
static TnTableDeclarer gTentativaLogin([] {
    // The width of 40 matches the cut Entrar makes before using a login as key, so whatever was
    // typed fits. A row lasts from the first failure until the next successful sign-in deletes it.
    return TnTableDef(QStringLiteral("TENTATIVALOGIN"))
        .String(QStringLiteral("LOGIN"), 40, true)
        .Integer(QStringLiteral("FALHAS"), true)
        .Default(QStringLiteral("0"))
        .DateTime(QStringLiteral("ULTIMAFALHA"))
        .Key({QStringLiteral("LOGIN")});
});

namespace
{

// Both sizes go into the length calculation and into the hashing call in GerarHash and must agree
// there. Stored hashes made with other sizes still verify, because the encoded text carries its
// own salt and hash.
constexpr std::size_t SaltBytes = 16;
constexpr std::size_t HashBytes = 32;

// Guards gParams. Readers take a copy through Parametros() and work on that, so a change cannot
// reach them halfway through a hash.
QMutex gParamsMutex;
nSenha::TnParametros gParams;

// OPENSSL_cleanse is used because a plain memset before the release may be optimised away. Pass an
// array that shares its buffer with no other: data() would detach, and the wipe would hit the new
// copy instead.
void cleanse(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), std::size_t(bytes.size()));
    bytes.clear();
}

QString encodedPrefix(const nSenha::TnParametros &p)
{
    // Must match the start of what the argon2 library writes, character for character. Costs of
    // 65536, 3 and 1 give "$argon2id$v=19$m=65536,t=3,p=1$". The closing $ matters: without it,
    // p=1 would also match a hash made with p=10.
    return QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=%3$").arg(p.memoriaKiB).arg(p.iteracoes).arg(p.paralelismo);
}

// A hash of a random password with the current parameters: checked when the
// login is unknown, so that the answer takes as long as for a real user.
QString dummyHash()
{
    static QMutex mutex;
    static QString hash;
    static QString madeWith;
    // The lock stays held while the hash is made, so simultaneous first calls produce one hash and
    // the others wait for it. GerarHash takes gParamsMutex inside this lock; do not take the two
    // in the opposite order anywhere.
    QMutexLocker lock(&mutex);
    const QString prefix = encodedPrefix(nSenha::Parametros());
    // Made once and reused until the parameters change. With outdated costs, the check for an
    // unknown login would take a different time from that for a real one.
    if (hash.isEmpty() || madeWith != prefix) {
        unsigned char random[24];
        if (RAND_bytes(random, sizeof random) != 1)
            throw EnException(QStringLiteral("Não foi possível gerar números aleatórios."));
        QByteArray raw(reinterpret_cast<const char *>(random), sizeof random);
        OPENSSL_cleanse(random, sizeof random);
        // Base64 turns the 24 random bytes into 32 plain characters, so the password is valid text
        // whatever the bytes are. It is wiped after hashing, as nobody needs to know it.
        QString pwd = QString::fromLatin1(raw.toBase64());
        cleanse(raw);
        hash = nSenha::GerarHash(pwd);
        nSenha::Apagar(pwd);
        madeWith = prefix;
    }
    return hash;
}

const QRegularExpression &loginPattern()
{
    // Has no capitals because callers pass the result of normalLogin(). The upper limit of 40 is
    // the width of the LOGIN columns.
    static const QRegularExpression re(QStringLiteral("^[a-z0-9._@-]{1,40}$"));
    return re;
}

QString normalLogin(const QString &login)
{
    return login.trimmed().toLower();
}

QString checkedLogin(const QString &login)
{
    // Returns the normal form, and callers must store that one: " Caixa.01 " becomes "caixa.01".
    // An accented letter stays accented in lower case and is refused.
    const QString l = normalLogin(login);
    if (!loginPattern().match(l).hasMatch())
        throw EnField(QStringLiteral("LOGIN"),
                      QStringLiteral("Login inválido: use de 1 a 40 letras sem acento, algarismos ou . _ - @."));
    return l;
}

QString checkedName(const QString &nome, const QString &fallback)
{
    // A blank name is replaced by the login, which has at most 40 characters and so passes the
    // limit of 100, the width of NOME.
    const QString n = nome.trimmed().isEmpty() ? fallback : nome.trimmed();
    if (n.size() > 100)
        throw EnField(QStringLiteral("NOME"), QStringLiteral("O nome pode ter no máximo 100 caracteres."));
    return n;
}

// Applied when a password is set, not at sign-in, so raising the minimum does not shut out users
// with shorter ones. Blanks count, as the text is not trimmed.
void checkPassword(const QString &senha)
{
    if (senha.size() < TnUsuarios::TamanhoMinimoSenha)
        throw EnField(QStringLiteral("SENHA"),
                      QStringLiteral("A senha deve ter ao menos %1 caracteres.").arg(TnUsuarios::TamanhoMinimoSenha));
    if (senha.size() > 1024)
        throw EnField(QStringLiteral("SENHA"), QStringLiteral("A senha pode ter no máximo 1024 caracteres."));
}

void requireAdministrator()
{
    nDMDireitoUsuario().VerificarAdministradorConectado(
        QStringLiteral("Somente um administrador pode alterar usuários e grupos."));
}

QVariant connectedUser()
{
    const int code = nDMConexao().CodigoUsuario();
    // The stamp column gets null, not 0, when nobody is connected, so it does not point to a user
    // code that does not exist.
    return code > 0 ? QVariant(code) : QVariant();
}

bool loginTaken(const QString &login)
{
    // Only the column is lowered, so the login must already be in its normal form or an existing
    // one is missed.
    return nDMSQLDataSet::PegarTemRegistro(QStringLiteral("USUARIO"), QStringLiteral("lower(LOGIN) = ?"), {login});
}

std::optional<TnUsuario> readUser(const QString &condition, const QVariantList &params)
{
    // The column order here and the indexes below belong together. The password hash is left out,
    // so it does not travel with the TnUsuario values handed to callers.
    const QVariant row = nDMSQLDataSet::PegarValorCampo(
        QStringLiteral("USUARIO"), QStringLiteral("CODIGOUSUARIO, NOME, LOGIN, ATIVO, ADMINISTRADOR"), condition,
        params);
    if (row.isNull())
        return std::nullopt;
    const QVariantList v = row.toList();
    return TnUsuario{v.value(0).toInt(), v.value(1).toString(), v.value(2).toString(), v.value(3).toInt() == 1,
                     v.value(4).toInt() == 1};
}

// For callers that cannot go on without the user. Some ignore the result and call it just for the
// exception.
TnUsuario existingUser(int codigo)
{
    std::optional<TnUsuario> u = readUser(QStringLiteral("CODIGOUSUARIO = ?"), {codigo});
    if (!u)
        throw EnException(QStringLiteral("Usuário %1 não cadastrado.").arg(codigo));
    return *u;
}

void checkGroupExists(int grupo)
{
    if (!nDMSQLDataSet::PegarTemRegistro(QStringLiteral("GRUPOUSUARIO"), QStringLiteral("CODIGOGRUPO = ?"), {grupo}))
        throw EnException(QStringLiteral("Grupo de usuários %1 não cadastrado.").arg(grupo));
}

// Refuses to leave the database without an active administrator: nobody could
// manage users and rights any more.
void keepOneAdministrator(const TnUsuario &u)
{
    // A user who is not an active administrator does not count towards the total, so changing that
    // user cannot remove the last one.
    if (!u.ativo || !u.administrador)
        return;
    // Counts the others, so it must run before the update. With users 1 and 4 as active
    // administrators, demoting 4 finds one other and passes; demoting 1 afterwards finds none and
    // is refused.
    const int others = nDMSQLDataSet::PegarQtdRegistro(
        QStringLiteral("USUARIO"), QString(), QStringLiteral("ATIVO = 1 and ADMINISTRADOR = 1 and CODIGOUSUARIO <> ?"),
        {u.codigo});
    if (others == 0)
        throw EnException(QStringLiteral("O último administrador ativo não pode ser desativado nem perder a "
                                         "condição de administrador."));
}

constexpr int MaxUserCode = 32767; // the record stamps keep the user in a small integer

} // namespace

// ---------------------------------------------------------------- passwords

nSenha::TnParametros nSenha::Parametros()
{
    QMutexLocker lock(&gParamsMutex);
    return gParams;
}

// Takes effect from the next hash on. Stored hashes keep verifying with the costs written in them,
// and Entrar renews them as their users sign in.
void nSenha::SetParametrosParaTestes(const TnParametros &p)
{
    QMutexLocker lock(&gParamsMutex);
    gParams = p;
}

QString nSenha::GerarHash(const QString &senha)
{
    // One copy serves both the length calculation and the hashing, so the buffer still fits if the
    // parameters are changed in between.
    const TnParametros p = Parametros();
    unsigned char salt[SaltBytes];
    if (RAND_bytes(salt, sizeof salt) != 1)
        throw EnException(QStringLiteral("Não foi possível gerar números aleatórios."));
    const std::size_t length =
        argon2_encodedlen(p.iteracoes, p.memoriaKiB, p.paralelismo, SaltBytes, HashBytes, Argon2_id);
    QByteArray encoded(qsizetype(length) + 1, '\0');
    QByteArray pwd = senha.toUtf8();
    const int rc =
        argon2id_hash_encoded(p.iteracoes, p.memoriaKiB, p.paralelismo, pwd.constData(), std::size_t(pwd.size()), salt,
                              sizeof salt, HashBytes, encoded.data(), std::size_t(encoded.size()));
    // Password and salt are wiped before the result is looked at, so the failing path leaves no
    // copy of them here either.
    cleanse(pwd);
    OPENSSL_cleanse(salt, sizeof salt);
    if (rc != ARGON2_OK)
        throw EnException(QStringLiteral("Não foi possível gerar o hash da senha (%1).")
                              .arg(QString::fromLatin1(argon2_error_message(rc))));
    // Reads up to the terminating zero, so the unused end of the buffer does not get into the
    // stored text.
    return QString::fromLatin1(encoded.constData());
}

bool nSenha::Verificar(const QString &hash, const QString &senha)
{
    // An empty hash, or one of another kind, is an ordinary mismatch and not an error. It returns
    // at once, without the cost of argon2, which is why Entrar handles a missing hash separately.
    if (!hash.startsWith(QStringLiteral("$argon2id$")))
        return false;
    const QByteArray encoded = hash.toLatin1();
    QByteArray pwd = senha.toUtf8();
    // Costs, salt and expected result are read from the encoded text, not from the current
    // parameters, so older hashes stay valid after a change.
    const int rc = argon2id_verify(encoded.constData(), pwd.constData(), std::size_t(pwd.size()));
    cleanse(pwd);
    return rc == ARGON2_OK;
}

bool nSenha::PrecisaRefazer(const QString &hash)
{
    // Compares just the variant, version and three costs. A hash made with t=2 needs renewing once
    // the current value is t=3, although it still verifies.
    return !hash.startsWith(encodedPrefix(Parametros()));
}

void nSenha::Apagar(QString &texto)
{
    // When the text is shared, data() would detach and the wipe would reach only the fresh copy,
    // so a shared string is merely released. The size is in QChar units of two bytes: 12
    // characters wipe 24 bytes.
    if (!texto.isEmpty() && texto.isDetached())
        OPENSSL_cleanse(texto.data(), std::size_t(texto.size()) * sizeof(QChar));
    texto.clear();
}

// ---------------------------------------------------------------- sign-in

qint64 TnUsuarios::AtrasoFalhasMs(int falhas)
{
    if (falhas < 3)
        return 0;
    // The third failure costs 1000 ms, then 2000, 4000, 8000 and 16000, and from the eighth on
    // 30000. The test for 5 comes before the shift because a large count would shift beyond the
    // width of the number: 100 failures would mean 97 places.
    const int doublings = falhas - 3;
    return doublings >= 5 ? 30000 : std::min<qint64>(30000, qint64(1000) << doublings);
}

void TnUsuarios::SetRelogio(TnRelogio relogio)
{
    FRelogio = std::move(relogio);
}

void TnUsuarios::SetEspera(TnEspera espera)
{
    FEspera = std::move(espera);
}

QDateTime TnUsuarios::Agora() const
{
    // Gives the time for the stamps and for the sign-in delay alike, so a clock set through
    // SetRelogio moves both together. An empty function means the system clock.
    return FRelogio ? FRelogio() : QDateTime::currentDateTime();
}

TnUsuario TnUsuarios::Entrar(const QString &login, const QString &senha)
{
    // Used as the key for counting failures even when it is no valid login, hence the cut to the
    // column width.
    const QString chave = normalLogin(login).left(40);

    // Slow down a login that keeps failing, counted from its last failure.
    const QVariant tries = nDMSQLDataSet::PegarValorCampo(
        QStringLiteral("TENTATIVALOGIN"), QStringLiteral("FALHAS, ULTIMAFALHA"), QStringLiteral("LOGIN = ?"), {chave});
    if (!tries.isNull()) {
        const QVariantList t = tries.toList();
        const qint64 delay = AtrasoFalhasMs(t.value(0).toInt());
        const QDateTime last = t.value(1).toDateTime();
        // Five failures mean 4000 ms; if the last was 1500 ms ago, 2500 ms remain. Without a valid
        // time the elapsed part is 0 and the whole delay applies.
        const qint64 elapsed = last.isValid() ? last.msecsTo(Agora()) : 0;
        const qint64 wait = elapsed < 0 ? delay : delay - elapsed; // a clock set back waits the whole delay
        if (wait > 0) {
            // Without a replacement set by SetEspera, the calling thread sleeps. The wait comes
            // before the password is checked, so a correct password waits as well.
            if (FEspera)
                FEspera(wait);
            else
                QThread::msleep(static_cast<unsigned long>(wait));
        }
    }

    std::optional<TnUsuario> user;
    QString hash;
    // A text that cannot be a login skips the user query, but goes on to the dummy check and is
    // counted as a failure like the rest.
    if (loginPattern().match(chave).hasMatch()) {
        user = readUser(QStringLiteral("lower(LOGIN) = ?"), {chave});
        if (user)
            hash = nDMSQLDataSet::PegarValorCampo(QStringLiteral("USUARIO"), QStringLiteral("SENHAHASH"),
                                                  QStringLiteral("CODIGOUSUARIO = ?"), {user->codigo})
                       .toString();
    }
    bool ok;
    // The password is verified before ativo is looked at: the other way round, && would skip the
    // hashing and an inactive account would answer faster. A user with no stored hash cannot sign
    // in and takes the dummy path.
    if (user && !hash.isEmpty())
        ok = nSenha::Verificar(hash, senha) && user->ativo;
    else {
        nSenha::Verificar(dummyHash(), senha); // the same work as for a real user
        ok = false;
    }

    TnDMConexao &con = nDMConexao();
    if (!ok) {
        // The database does the addition, so two failures at the same moment are both counted,
        // where reading and writing back could lose one.
        const QString update =
            QStringLiteral("update TENTATIVALOGIN set FALHAS = FALHAS + 1, ULTIMAFALHA = ? where LOGIN = ?");
        const QVariantList params{Agora(), chave};
        TnTransacao tx(con);
        if (Nutildb::ExecutarSQLDireto(update, params) == 0) {
            TnSavepoint sp(con); // another instance may count the first failure at the same moment
            // No row was updated, so this is the first failure and starts at 1. If another
            // instance inserts first, the rollback to the savepoint keeps the transaction usable
            // and the update raises its 1 to 2.
            try {
                Nutildb::ExecutarSQLDireto(
                    QStringLiteral("insert into TENTATIVALOGIN (LOGIN, FALHAS, ULTIMAFALHA) values (?, 1, ?)"),
                    {chave, Agora()});
                sp.Release();
            } catch (const EnKeyClash &) {
                sp.RollbackTo();
                Nutildb::ExecutarSQLDireto(update, params);
            }
        }
        // Commit before throwing, or the count would be lost and the next attempt would not be
        // slowed. The message is the same for an unknown login, a wrong password and an inactive
        // user.
        tx.Commit();
        throw EnException(MensagemFalha());
    }

    // Clearing the failures and renewing the hash form one transaction. The renewal has to happen
    // here because it needs the plain password.
    TnTransacao tx(con);
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from TENTATIVALOGIN where LOGIN = ?"), {chave});
    if (nSenha::PrecisaRefazer(hash)) // made with other parameters: bring it to the current ones
        Nutildb::ExecutarSQLDireto(QStringLiteral("update USUARIO set SENHAHASH = ? where CODIGOUSUARIO = ?"),
                                   {nSenha::GerarHash(senha), user->codigo});
    tx.Commit();
    // Set after the commit, so a database error leaves the connection without the new user. The
    // login passed on is the stored spelling, not the typed one.
    con.SetUsuario(user->codigo, user->login);
    return *user;
}

void TnUsuarios::Sair()
{
    // Code 0 stands for nobody: PegarDireito then answers "" and the administrator check refuses.
    nDMConexao().SetUsuario(0, QString());
}

// ---------------------------------------------------------------- first administrator

bool TnUsuarios::PrecisaPrimeiroAdministrador() const
{
    // Counts every row, inactive users included, so deactivating users does not open the way to
    // another first administrator.
    return nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("USUARIO"), QString(), QString()) == 0;
}

TnUsuario TnUsuarios::CriarPrimeiroAdministrador(const QString &login, const QString &senha, const QString &nome)
{
    const QString refused = QStringLiteral("O banco de dados já tem usuários: o primeiro administrador já foi criado.");
    const QString l = checkedLogin(login);
    const QString n = checkedName(nome, l);
    checkPassword(senha);
    // Asked before hashing to refuse early, and again inside the transaction because the slow hash
    // leaves time for another instance to create the user. No administrator is required, since
    // none can exist yet.
    if (!PrecisaPrimeiroAdministrador())
        throw EnException(refused);
    const QString hash = nSenha::GerarHash(senha);

    // Always code 1: two instances racing on a new database clash on the key,
    // so only one of them makes an administrator.
    TnDMConexao &con = nDMConexao();
    TnTransacao tx(con);
    if (!PrecisaPrimeiroAdministrador())
        throw EnException(refused);
    // The record is stamped with its own code, 1, as the user who made the change. A clash means
    // that another instance won, and it is reported like the earlier refusals.
    try {
        Nutildb::ExecutarSQLDireto(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOME, LOGIN, ATIVO, "
                                                  "ADMINISTRADOR, SENHAHASH, CODIGOUSUARIOALT, DATAHORAALT) "
                                                  "values (1, ?, ?, 1, 1, ?, 1, ?)"),
                                   {n, l, hash, Agora()});
    } catch (const EnKeyClash &) {
        throw EnException(refused);
    }
    tx.Commit();
    con.SetUsuario(1, l);
    return TnUsuario{1, n, l, true, true};
}

// ---------------------------------------------------------------- users

int TnUsuarios::CriarUsuario(const QString &nome, const QString &login, const QString &senha, bool administrador)
{
    requireAdministrator();
    const QString l = checkedLogin(login);
    const QString n = checkedName(nome, l);
    checkPassword(senha);
    const QString taken = QStringLiteral("O login \"%1\" já está cadastrado.").arg(l);
    // This first look avoids the slow hash for a login that is already taken and gives a field
    // error that a form can show beside the login.
    if (loginTaken(l))
        throw EnField(QStringLiteral("LOGIN"), taken);
    const QString hash = nSenha::GerarHash(senha); // slow: before the transaction

    nDMSQLDataSet::TnFaixaCodigo range;
    range.low = 1;
    range.high = MaxUserCode;
    // The lambda receives the proposed code and must do the insert itself with it. The code that
    // comes back is the new user's, and the range ends at 32767, so the cast to int loses nothing.
    const qint64 code = nDMSQLDataSet::nProximoCodigoSeguro(
        QStringLiteral("USUARIO"), QStringLiteral("CODIGOUSUARIO"), QString(), {},
        [&](qint64 c) {
            // Checked again under the savepoint: another administrator may have
            // taken the login meanwhile (the unique index is the last guard).
            if (loginTaken(l))
                throw EnField(QStringLiteral("LOGIN"), taken);
            Nutildb::ExecutarSQLDireto(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOME, LOGIN, ATIVO, "
                                                      "ADMINISTRADOR, SENHAHASH, CODIGOUSUARIOALT, DATAHORAALT) "
                                                      "values (?, ?, ?, 1, ?, ?, ?, ?)"),
                                       {c, n, l, administrador ? 1 : 0, hash, connectedUser(), Agora()});
        },
        range);
    return int(code);
}

void TnUsuarios::AlterarNome(int usuario, const QString &nome)
{
    requireAdministrator();
    // The row is read for its login too, which becomes the name when the new one is blank.
    const TnUsuario u = existingUser(usuario);
    Nutildb::ExecutarSQLDireto(QStringLiteral("update USUARIO set NOME = ?, CODIGOUSUARIOALT = ?, DATAHORAALT = ? "
                                              "where CODIGOUSUARIO = ?"),
                               {checkedName(nome, u.login), connectedUser(), Agora(), usuario});
}

void TnUsuarios::AlterarSenha(int usuario, const QString &novaSenha)
{
    requireAdministrator();
    // Length and existence are checked before the slow hash is made. The old password is not asked
    // for, since an administrator is acting; users changing their own go through TrocarMinhaSenha.
    checkPassword(novaSenha);
    existingUser(usuario);
    Nutildb::ExecutarSQLDireto(QStringLiteral("update USUARIO set SENHAHASH = ?, CODIGOUSUARIOALT = ?, "
                                              "DATAHORAALT = ? where CODIGOUSUARIO = ?"),
                               {nSenha::GerarHash(novaSenha), connectedUser(), Agora(), usuario});
}

void TnUsuarios::TrocarMinhaSenha(const QString &senhaAtual, const QString &novaSenha)
{
    const int me = nDMConexao().CodigoUsuario();
    if (me <= 0)
        throw EnException(QStringLiteral("Nenhum usuário conectado."));
    // A user without a stored hash gets an empty text, which Verificar refuses, so such a user
    // cannot set a first password here; an administrator has to use AlterarSenha.
    const QString hash = nDMSQLDataSet::PegarValorCampo(QStringLiteral("USUARIO"), QStringLiteral("SENHAHASH"),
                                                        QStringLiteral("CODIGOUSUARIO = ?"), {me})
                             .toString();
    if (!nSenha::Verificar(hash, senhaAtual))
        throw EnField(QStringLiteral("SENHAATUAL"), QStringLiteral("A senha atual não confere."));
    checkPassword(novaSenha);
    Nutildb::ExecutarSQLDireto(QStringLiteral("update USUARIO set SENHAHASH = ?, CODIGOUSUARIOALT = ?, "
                                              "DATAHORAALT = ? where CODIGOUSUARIO = ?"),
                               {nSenha::GerarHash(novaSenha), me, Agora(), me});
}

void TnUsuarios::SetAtivo(int usuario, bool ativo)
{
    requireAdministrator();
    // The transaction takes in the read, the count of the other administrators and the update, in
    // that order. Activating skips the count, as it cannot reduce the number of administrators.
    TnTransacao tx(nDMConexao());
    const TnUsuario u = existingUser(usuario);
    if (!ativo)
        keepOneAdministrator(u);
    Nutildb::ExecutarSQLDireto(QStringLiteral("update USUARIO set ATIVO = ?, CODIGOUSUARIOALT = ?, DATAHORAALT = ? "
                                              "where CODIGOUSUARIO = ?"),
                               {ativo ? 1 : 0, connectedUser(), Agora(), usuario});
    tx.Commit();
}

void TnUsuarios::SetAdministrador(int usuario, bool administrador)
{
    requireAdministrator();
    TnTransacao tx(nDMConexao());
    const TnUsuario u = existingUser(usuario);
    // Granting the condition needs no count. Taking it from an inactive user passes, because that
    // user was not among the active administrators.
    if (!administrador)
        keepOneAdministrator(u);
    Nutildb::ExecutarSQLDireto(QStringLiteral("update USUARIO set ADMINISTRADOR = ?, CODIGOUSUARIOALT = ?, "
                                              "DATAHORAALT = ? where CODIGOUSUARIO = ?"),
                               {administrador ? 1 : 0, connectedUser(), Agora(), usuario});
    tx.Commit();
}

std::optional<TnUsuario> TnUsuarios::PegarUsuario(int codigo) const
{
    return readUser(QStringLiteral("CODIGOUSUARIO = ?"), {codigo});
}

// Inactive users are listed as well; callers must look at ativo if they want only those who can
// sign in.
QList<TnUsuario> TnUsuarios::Listar() const
{
    QList<TnUsuario> out;
    Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(QStringLiteral("select CODIGOUSUARIO, NOME, LOGIN, ATIVO, "
                                                               "ADMINISTRADOR from USUARIO order by CODIGOUSUARIO"));
    for (ds->First(); !ds->Eof(); ds->Next())
        out.append(TnUsuario{ds->FieldByName(QStringLiteral("CODIGOUSUARIO"))->AsInteger(),
                             ds->FieldByName(QStringLiteral("NOME"))->AsString(),
                             ds->FieldByName(QStringLiteral("LOGIN"))->AsString(),
                             ds->FieldByName(QStringLiteral("ATIVO"))->AsInteger() == 1,
                             ds->FieldByName(QStringLiteral("ADMINISTRADOR"))->AsInteger() == 1});
    return out;
}

// ---------------------------------------------------------------- groups

int TnUsuarios::CriarGrupo(const QString &nome)
{
    requireAdministrator();
    const QString n = nome.trimmed();
    if (n.isEmpty() || n.size() > 60)
        throw EnField(QStringLiteral("NOME"), QStringLiteral("Informe o nome do grupo (até 60 caracteres)."));
    const QString taken = QStringLiteral("O grupo \"%1\" já está cadastrado.").arg(n);
    // Compares in upper case, so "Caixa" and "CAIXA" are the same group. It is run before a code
    // is sought and again just before the insert, when another administrator may have added the
    // name.
    const auto exists = [&] {
        return nDMSQLDataSet::PegarTemRegistro(QStringLiteral("GRUPOUSUARIO"), QStringLiteral("upper(NOME) = ?"),
                                               {n.toUpper()});
    };
    if (exists())
        throw EnField(QStringLiteral("NOME"), taken);
    const qint64 code = nDMSQLDataSet::nProximoCodigoSeguro(
        QStringLiteral("GRUPOUSUARIO"), QStringLiteral("CODIGOGRUPO"), QString(), {}, [&](qint64 c) {
            if (exists())
                throw EnField(QStringLiteral("NOME"), taken);
            Nutildb::ExecutarSQLDireto(QStringLiteral("insert into GRUPOUSUARIO (CODIGOGRUPO, NOME, "
                                                      "CODIGOUSUARIOALT, DATAHORAALT) values (?, ?, ?, ?)"),
                                       {c, n, connectedUser(), Agora()});
        });
    return int(code);
}

void TnUsuarios::ExcluirGrupo(int grupo)
{
    requireAdministrator();
    TnTransacao tx(nDMConexao());
    // Grants and members go before the group itself. If they stayed behind, a later group with the
    // same code would inherit them. The names are fixed literals because a table name cannot be a
    // bound parameter.
    for (const char *table : {"DIREITOGRUPO", "USUARIOGRUPO", "GRUPOUSUARIO"})
        Nutildb::ExecutarSQLDireto(QStringLiteral("delete from ") + QString::fromLatin1(table) +
                                       QStringLiteral(" where CODIGOGRUPO = ?"),
                                   {grupo});
    tx.Commit();
}

void TnUsuarios::IncluirNoGrupo(int usuario, int grupo)
{
    requireAdministrator();
    existingUser(usuario);
    checkGroupExists(grupo);
    TnDMConexao &con = nDMConexao();
    TnTransacao tx(con);
    // Adding a user who is already a member changes nothing and keeps the stamp of the first time.
    if (!nDMSQLDataSet::PegarTemRegistro(QStringLiteral("USUARIOGRUPO"),
                                         QStringLiteral("CODIGOUSUARIO = ? and CODIGOGRUPO = ?"), {usuario, grupo})) {
        TnSavepoint sp(con);
        // On a clash the wanted membership already exists, so undoing the failed insert is enough;
        // grant() has to update afterwards because its row also carries a level.
        try {
            Nutildb::ExecutarSQLDireto(QStringLiteral("insert into USUARIOGRUPO (CODIGOUSUARIO, CODIGOGRUPO, "
                                                      "CODIGOUSUARIOALT, DATAHORAALT) values (?, ?, ?, ?)"),
                                       {usuario, grupo, connectedUser(), Agora()});
            sp.Release();
        } catch (const EnKeyClash &) {
            sp.RollbackTo(); // another administrator added the same member
        }
    }
    tx.Commit();
}

void TnUsuarios::RetirarDoGrupo(int usuario, int grupo)
{
    requireAdministrator();
    // Removing someone who is not a member deletes no rows and is not an error.
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from USUARIOGRUPO where CODIGOUSUARIO = ? and CODIGOGRUPO = ?"),
                               {usuario, grupo});
}

QList<TnGrupoUsuario> TnUsuarios::ListarGrupos() const
{
    QList<TnGrupoUsuario> out;
    Nutildb::TnSQLResult ds =
        Nutildb::AbrirSQL(QStringLiteral("select CODIGOGRUPO, NOME from GRUPOUSUARIO order by CODIGOGRUPO"));
    for (ds->First(); !ds->Eof(); ds->Next())
        out.append(TnGrupoUsuario{ds->FieldByName(QStringLiteral("CODIGOGRUPO"))->AsInteger(),
                                  ds->FieldByName(QStringLiteral("NOME"))->AsString()});
    return out;
}

// Gives the codes alone, in ascending order. A user in no group and an unknown user both get an
// empty list.
QList<int> TnUsuarios::GruposDoUsuario(int usuario) const
{
    QList<int> out;
    Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
        QStringLiteral("select CODIGOGRUPO from USUARIOGRUPO where CODIGOUSUARIO = ? order by CODIGOGRUPO"), {usuario});
    for (ds->First(); !ds->Eof(); ds->Next())
        out.append(ds->FieldByName(QStringLiteral("CODIGOGRUPO"))->AsInteger());
    return out;
}

TnUsuarios &nUsuarios()
{
    // One object for the process, so a clock or wait set on it applies to every caller. It is not
    // deleted, which keeps it usable during exit.
    static TnUsuarios *users = new TnUsuarios;
    return *users;
}

// ---------------------------------------------------------------- command line

QString LerSenhaDoAmbienteOuEntrada(std::FILE *entrada)
{
    static const char *const Var = "KALVO_PASSWORD";
    // A variable that is set but empty counts as an answer: the result is an empty password and
    // the input is not read.
    if (qEnvironmentVariableIsSet(Var)) {
        QByteArray value = qgetenv(Var);
        // Removed once read, so processes started later do not inherit the password. A second call
        // finds it gone and reads the input.
        qunsetenv(Var);
        QString senha = QString::fromUtf8(value);
        cleanse(value);
        return senha;
    }
    if (!entrada)
        return QString();

    const int fd = fileno(entrada);
    termios saved{};
    // True only when the settings were really read, so what is restored later is valid. Input from
    // a pipe or file skips the terminal steps.
    const bool terminal = fd >= 0 && isatty(fd) && tcgetattr(fd, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards what was typed before the echo went off, so stray keys do not
        // end up in the password.
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::string line;
    line.reserve(2048); // no reallocation leaving unwiped copies for any sensible password
    // Reads one line and leaves the rest of the input alone. The variable is an int because EOF
    // must differ from every byte; as a char, the byte 0xFF could be taken for the end.
    for (int c = std::fgetc(entrada); c != EOF && c != '\n'; c = std::fgetc(entrada))
        line.push_back(char(c));
    // Echo must come back before returning, or the shell would stay silent. The user's Enter was
    // not shown either, so a line break goes to stderr, which keeps stdout free for results.
    if (terminal) {
        tcsetattr(fd, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    // A line ending in CR LF would otherwise leave an invisible character at the end of the
    // password, and it would not match.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString senha = QString::fromUtf8(line.data(), qsizetype(line.size()));
    // Wipes the raw bytes, but the returned string still holds the password: the caller should
    // pass it to nSenha::Apagar when done.
    if (!line.empty())
        OPENSSL_cleanse(line.data(), line.size());
    return senha;
}
