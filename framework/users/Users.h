// Users of the database: password hashing, sign-in with slow-down of repeated failures, the first administrator and
// groups.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

// Passwords are kept only as argon2id hashes in their encoded form
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), each with a random 16-byte salt.
namespace nSenha
{
struct TnParametros {
    std::uint32_t iteracoes = 3;
    std::uint32_t memoriaKiB = 64 * 1024;
    std::uint32_t paralelismo = 1;
};

// Hash of `senha` with the current parameters. Throws EnException (without
// the password) when hashing fails.
QString GerarHash(const QString &senha);
// Constant-time check of `senha` against an encoded hash; false for a hash that
// is empty or not in the encoded form.
bool Verificar(const QString &hash, const QString &senha);
// Whether `hash` was made with parameters other than the current ones (it is
// rewritten at the next successful sign-in).
bool PrecisaRefazer(const QString &hash);

TnParametros Parametros();
// Cheaper parameters keep the test suites fast; the program never calls it.
void SetParametrosParaTestes(const TnParametros &p);

// Overwrites the text's characters before clearing it, when this copy is the
// only holder of its buffer (best effort: shared copies are only cleared).
void Apagar(QString &texto);
} // namespace nSenha

struct TnUsuario {
    int codigo = 0;
    QString nome;
    QString login;
    bool ativo = true;
    bool administrador = false;
};

struct TnGrupoUsuario {
    int codigo = 0;
    QString nome;
};

// The users service. Logins are kept in lower case and are unique without
// regard to letter case; they hold letters, digits and . _ - @ (1 to 40).
// Changes of users and groups require a signed-in active administrator and are
// stamped with that user and the time (CODIGOUSUARIOALT, DATAHORAALT).
class TnUsuarios
{
  public:
    // The one answer to every refused sign-in, whatever the reason.
    static QString MensagemFalha() { return QStringLiteral("Usuário ou senha inválidos."); }
    static constexpr int TamanhoMinimoSenha = 8;

    // Sign-in. On success the connection's user is set (nDMConexao().SetUsuario)
    // and the failure count of the login is cleared. Unknown login, wrong
    // password and inactive user all throw EnException(MensagemFalha()) after
    // the same work (a dummy hash is checked when the login is unknown). Before
    // checking, a login with repeated failures waits for AtrasoFalhasMs(count)
    // counted from its last failure; the count is kept in the database
    // (TENTATIVALOGIN) so that every instance of the program shares it.
    TnUsuario Entrar(const QString &login, const QString &senha);
    // Nobody signed in any more.
    void Sair();

    // No user exists yet: a new database.
    bool PrecisaPrimeiroAdministrador() const;
    // Creates the first user, an active administrator, and signs it in. Refused
    // once any user exists (also when another instance created one first).
    TnUsuario CriarPrimeiroAdministrador(const QString &login, const QString &senha, const QString &nome = QString());

    // Answers the new user's code (the next free one, safe for two administrators at once).
    int CriarUsuario(const QString &nome, const QString &login, const QString &senha, bool administrador = false);
    void AlterarNome(int usuario, const QString &nome);
    // An administrator sets another user's password.
    void AlterarSenha(int usuario, const QString &novaSenha);
    // The signed-in user changes their own password, giving the current one.
    void TrocarMinhaSenha(const QString &senhaAtual, const QString &novaSenha);
    // The last active administrator can neither be deactivated nor lose the flag.
    void SetAtivo(int usuario, bool ativo);
    void SetAdministrador(int usuario, bool administrador);

    std::optional<TnUsuario> PegarUsuario(int codigo) const;
    QList<TnUsuario> Listar() const; // by code

    int CriarGrupo(const QString &nome);
    // Removes the group with its memberships and rights.
    void ExcluirGrupo(int grupo);
    void IncluirNoGrupo(int usuario, int grupo); // already a member: nothing happens
    void RetirarDoGrupo(int usuario, int grupo);
    QList<TnGrupoUsuario> ListarGrupos() const; // by code
    QList<int> GruposDoUsuario(int usuario) const;

    // The wait before checking a login that failed `falhas` times in a row:
    // none for the first two failures, then 1 s doubling up to 30 s.
    static qint64 AtrasoFalhasMs(int falhas);

    // Clock and wait used by the slow-down; tests replace them (empty goes
    // back to the system clock and a real sleep).
    using TnRelogio = std::function<QDateTime()>;
    using TnEspera = std::function<void(qint64 ms)>;
    void SetRelogio(TnRelogio relogio);
    void SetEspera(TnEspera espera);

  private:
    QDateTime Agora() const;
    TnRelogio FRelogio;
    TnEspera FEspera;
};

TnUsuarios &nUsuarios();

// The password for the command-line runner: the environment variable
// KALVO_PASSWORD when set (it is then removed from the environment, so child
// processes do not inherit it), else one line of `entrada` (without the line
// end; echo is turned off while reading from a terminal). Never from the
// program's arguments.
QString LerSenhaDoAmbienteOuEntrada(std::FILE *entrada = stdin);
