// Users: stored hashes, sign-in refusals and slow-down, the first administrator, who may change users, groups.
#include "framework/users/Users.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/users/Rights.h"
#include "tests/support/DbTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace
{

// The message of the EnException `f` throws ("<nada>" when it throws none).
QString erro(const std::function<void()> &f)
{
    // Only EnException is turned into text; an exception of another kind leaves this function and
    // fails the test.
    try {
        f();
    } catch (const EnException &e) {
        return e.Message();
    }
    return L("<nada>");
}

// Fixture that runs nUsuarios() with cheap hashes and a clock that moves only when a test or a
// requested wait moves it. Sign-in delays can thus be checked to the millisecond without sleeping.
// Each test starts with nobody signed in and usually calls primeiroAdmin() first, because creating
// users and groups needs an administrator.
class DbUsersTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Kept for TearDown before the connection is signed out on the next lines.
        FUsuarioAntes = Con().CodigoUsuario();
        FLoginAntes = Con().LoginUsuario();
        Con().SetUsuario(0, QString());
        // In field order: 1 iteration, 64 KiB of memory, parallelism 1. The encoded hash lists
        // them in another order, as m=64,t=1,p=1.
        nSenha::SetParametrosParaTestes({1, 64, 1});
        // Both functions hold a pointer to this fixture while the service outlives it, so TearDown
        // has to take them out before the object is destroyed.
        nUsuarios().SetRelogio([this] { return FAgora; });
        // Records the wait and moves the clock by the same amount, as a real sleep would. The next
        // failure is then timed after the wait and not before it.
        nUsuarios().SetEspera([this](qint64 ms) {
            FEsperas.append(ms);
            FAgora = FAgora.addMSecs(ms);
        });
        // Set last, so that TearDown undoes these settings only when they were all made.
        FPronto = true;
    }
    void TearDown() override
    {
        if (FPronto) {
            // Empty functions bring back the system clock and the real sleep. The empty braces for
            // the parameters give the struct's defaults (3 iterations, 65536 KiB, parallelism 1),
            // which SenhaHashTest below expects to find.
            nUsuarios().SetRelogio({});
            nUsuarios().SetEspera({});
            nSenha::SetParametrosParaTestes({});
            Con().SetUsuario(FUsuarioAntes, FLoginAntes);
        }
        KalvoDbTest::TearDown();
    }
    // The first administrator (code 1, login "admin"), signed in.
    static void primeiroAdmin() { nUsuarios().CriarPrimeiroAdministrador(L("admin"), L("senha-do-admin"), L("Admin")); }
    // Reads the given columns of one user's row. A single column comes back as a plain value and
    // several as a list, so the single value is wrapped and callers can use a list in both cases.
    static QVariantList linha(int user, const char *fields)
    {
        const QVariant v = nDMSQLDataSet::PegarValorCampo(L("USUARIO"), L(fields), L("CODIGOUSUARIO = ?"), {user});
        return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList{v};
    }
    static int usuarios() { return nDMSQLDataSet::PegarQtdRegistro(L("USUARIO"), QString(), QString()); }

    // A fixed start makes the DATAHORAALT stamps and the waits the same on every run.
    QDateTime FAgora = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
    // The waits the service asked for, in milliseconds and in order. An attempt that need not wait
    // adds nothing.
    QList<qint64> FEsperas;
    bool FPronto = false;
    int FUsuarioAntes = 0;
    QString FLoginAntes;
};

TEST_F(DbUsersTest, PasswordIsKeptOnlyAsASaltedHashAndSignsIn)
{
    primeiroAdmin();
    // The administrator created above was signed in by that call and has code 1, so the next free
    // codes are 2 and 3. Both users get the same password on purpose, for the salt check below.
    const int ana = nUsuarios().CriarUsuario(L("Ana Souza"), L("Ana.Souza"), L("segredo-da-ana"));
    const int bia = nUsuarios().CriarUsuario(L("Bia"), L("bia"), L("segredo-da-ana"));
    EXPECT_EQ(ana, 2);
    EXPECT_EQ(bia, 3);

    const QString hashAna = linha(ana, "SENHAHASH").value(0).toString();
    const QString hashBia = linha(bia, "SENHAHASH").value(0).toString();
    EXPECT_TRUE(hashAna.startsWith(L("$argon2id$v=19$m=64,t=1,p=1$"))) << hashAna.toStdString();
    EXPECT_FALSE(hashAna.contains(L("segredo")));
    EXPECT_NE(hashAna, hashBia); // the same password, another salt
    EXPECT_TRUE(nSenha::Verificar(hashAna, L("segredo-da-ana")));
    // One capital letter differs: passwords keep letter case, unlike logins.
    EXPECT_FALSE(nSenha::Verificar(hashAna, L("segredo-da-Ana")));
    EXPECT_FALSE(nSenha::Verificar(QString(), QString()));
    EXPECT_FALSE(nSenha::Verificar(L("segredo-da-ana"), L("segredo-da-ana"))); // a clear text is no hash

    // The login is kept in lower case and found whatever the letter case.
    EXPECT_EQ(linha(ana, "LOGIN").value(0).toString(), L("ana.souza"));
    nUsuarios().Sair();
    // Spaces around the login are dropped as well as its letter case, and the connection gets the
    // stored form "ana.souza", not what was typed.
    const TnUsuario u = nUsuarios().Entrar(L(" ANA.souza "), L("segredo-da-ana"));
    EXPECT_EQ(u.codigo, ana);
    EXPECT_EQ(u.nome, L("Ana Souza"));
    EXPECT_FALSE(u.administrador);
    EXPECT_EQ(Con().CodigoUsuario(), ana);
    EXPECT_EQ(Con().LoginUsuario(), L("ana.souza"));
}

TEST_F(DbUsersTest, AHashMadeWithOtherParametersIsRenewedAtSignIn)
{
    primeiroAdmin();
    // The stored hash was made with m=64,t=1. From here on new hashes use m=128,t=2, while the old
    // one must still verify with the parameters written inside it.
    nSenha::SetParametrosParaTestes({2, 128, 1});
    EXPECT_TRUE(nSenha::PrecisaRefazer(linha(1, "SENHAHASH").value(0).toString()));
    // Sign-in is where the renewal can happen, since the clear password is at hand and cannot be
    // derived from the stored hash.
    nUsuarios().Entrar(L("admin"), L("senha-do-admin"));
    const QString renewed = linha(1, "SENHAHASH").value(0).toString();
    EXPECT_TRUE(renewed.startsWith(L("$argon2id$v=19$m=128,t=2,p=1$")));
    EXPECT_FALSE(nSenha::PrecisaRefazer(renewed));
    EXPECT_TRUE(nSenha::Verificar(renewed, L("senha-do-admin")));
}

TEST_F(DbUsersTest, EveryRefusedSignInGivesTheSameMessageAndSignsNobodyIn)
{
    primeiroAdmin();
    const int ana = nUsuarios().CriarUsuario(L("Ana"), L("ana"), L("segredo-da-ana"));
    const int ina = nUsuarios().CriarUsuario(L("Inativa"), L("inativa"), L("segredo-da-ina"));
    // Needs the administrator still signed in, so it comes before Sair().
    nUsuarios().SetAtivo(ina, false);
    // A row written without a password (by hand, by an old import) never signs in.
    Nutildb::ExecutarSQLDireto(L("insert into USUARIO (CODIGOUSUARIO, NOME, LOGIN, ATIVO, ADMINISTRADOR) "
                                 "values (50, 'X', 'semsenha', 1, 1)"));
    nUsuarios().Sair();

    // The first "semsenha" try and the empty password for "ana" cover empty input, with and
    // without a stored hash. The login with quotes must be looked up as plain text: it matches no
    // user and gets the usual message, not a database error.
    struct Case {
        const char *login;
        const char *senha;
    } cases[] = {
        {"ninguem", "segredo-da-ana"}, // unknown login
        {"ana", "segredo-errado"},     // wrong password
        {"inativa", "segredo-da-ina"}, // right password, inactive user
        {"semsenha", ""},
        {"ana", ""},
        {"", ""},
        {"ana' or '1'='1", "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.login);
        EXPECT_EQ(erro([&] { nUsuarios().Entrar(L(c.login), L(c.senha)); }), TnUsuarios::MensagemFalha());
        // Checked after each attempt, so a refused sign-in that still set the connection's user
        // would be caught at its own case.
        EXPECT_EQ(Con().CodigoUsuario(), 0);
    }
    // The right password still works, so the refusals above came from their input and not from a
    // broken setup.
    EXPECT_EQ(nUsuarios().Entrar(L("ana"), L("segredo-da-ana")).codigo, ana);
}

TEST_F(DbUsersTest, RepeatedFailuresWaitLongerPerLoginAndASuccessStartsAgain)
{
    primeiroAdmin();
    nUsuarios().CriarUsuario(L("Ana"), L("ana"), L("segredo-da-ana"));
    nUsuarios().Sair();
    // Fails one sign-in with a wrong password; the waits it causes end up in FEsperas.
    const auto falha = [](const char *login) {
        EXPECT_THROW(nUsuarios().Entrar(L(login), L("errada-errada")), EnException);
    };

    // The count is read before each check, so these three attempts see 0, 1 and 2 earlier failures
    // and none of them waits.
    for (int i = 0; i < 3; ++i)
        falha("ana");
    EXPECT_TRUE(FEsperas.isEmpty()); // the first failures cost nothing
    falha("ana");                    // after 3 failures: 1 s
    falha("ANA");                    // the same login: 2 s
    EXPECT_EQ(FEsperas, (QList<qint64>{1000, 2000}));

    // Another login (even one that does not exist) has a count of its own.
    falha("bia");
    // Still two entries: a first failure for "bia" does not wait, whatever the count of "ana" is.
    EXPECT_EQ(FEsperas.size(), 2);

    // Time already passed since the last failure counts towards the wait.
    FAgora = FAgora.addMSecs(2500); // 5 failures: 4 s due, 2.5 s gone
    falha("ana");
    EXPECT_EQ(FEsperas.last(), 1500);
    // Six failures ask for 8 s, but 60 s have gone by, so the right password is checked at once
    // and no fourth wait is added.
    FAgora = FAgora.addSecs(60);
    EXPECT_NO_THROW(nUsuarios().Entrar(L("ana"), L("segredo-da-ana")));
    EXPECT_EQ(FEsperas.size(), 3);
    // Success removes the login's row altogether instead of leaving a count in it.
    EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(L("TENTATIVALOGIN"), L("LOGIN = ?"), {L("ana")}));
    for (int i = 0; i < 3; ++i)
        falha("ana");
    EXPECT_EQ(FEsperas.size(), 3); // counting from zero again

    // A clock set back does not shorten the wait.
    FAgora = FAgora.addSecs(-3600);
    // Three failures are due 1 s. The last one now lies an hour in the future, and the wait is
    // exactly that 1 s: neither skipped nor stretched by the hour.
    falha("ana");
    EXPECT_EQ(FEsperas.last(), 1000);

    // The delay doubles from the third failure: 7 failures give 1000 ms times 2 four times over,
    // 16000. The eighth would give 32000 and is cut to 30000. The count of 1000 shows that the
    // doubling does not overflow.
    const std::pair<int, qint64> delays[] = {{0, 0},     {2, 0},     {3, 1000},    {4, 2000},
                                             {7, 16000}, {8, 30000}, {1000, 30000}};
    for (auto [falhas, ms] : delays)
        EXPECT_EQ(TnUsuarios::AtrasoFalhasMs(falhas), ms) << falhas;
}

TEST_F(DbUsersTest, TheFirstAdministratorIsMadeOnceOnANewDatabase)
{
    EXPECT_TRUE(nUsuarios().PrecisaPrimeiroAdministrador());
    // An empty database has no built-in account, and its refusal reads like any other.
    EXPECT_EQ(erro([] { nUsuarios().Entrar(L("admin"), L("admin")); }), TnUsuarios::MensagemFalha());
    // "curta" has 5 characters, under the minimum of 8, and the next login has a space and an
    // accented letter. Both are refused before a row is written, so the database still counts as
    // new afterwards.
    EXPECT_THROW(nUsuarios().CriarPrimeiroAdministrador(L("admin"), L("curta")), EnField);
    EXPECT_THROW(nUsuarios().CriarPrimeiroAdministrador(L("não vale"), L("senha-longa")), EnField);
    EXPECT_TRUE(nUsuarios().PrecisaPrimeiroAdministrador());

    // The login is given with a capital and no name is passed; the last line of the test signs in
    // as "chefe".
    const TnUsuario admin = nUsuarios().CriarPrimeiroAdministrador(L("Chefe"), L("senha-do-chefe"));
    EXPECT_EQ(admin.codigo, 1);
    EXPECT_TRUE(admin.administrador && admin.ativo);
    EXPECT_EQ(Con().CodigoUsuario(), 1);
    EXPECT_FALSE(nUsuarios().PrecisaPrimeiroAdministrador());
    EXPECT_TRUE(nDMDireitoUsuario().Administrador(1));

    // Nobody makes themselves administrator later, signed in or not.
    const int ana = nUsuarios().CriarUsuario(L("Ana"), L("ana"), L("segredo-da-ana"));
    nUsuarios().Entrar(L("ana"), L("segredo-da-ana"));
    // Refused because a user exists, not because of who asks: the next attempt, with nobody signed
    // in, fails too.
    EXPECT_THROW(nUsuarios().CriarPrimeiroAdministrador(L("ana2"), L("segredo-da-ana")), EnException);
    nUsuarios().Sair();
    EXPECT_THROW(nUsuarios().CriarPrimeiroAdministrador(L("outro"), L("senha-do-outro")), EnException);
    // Only the administrator and Ana: neither refused attempt left a row.
    EXPECT_EQ(usuarios(), 2);
    EXPECT_FALSE(nDMDireitoUsuario().Administrador(ana));
    EXPECT_EQ(nUsuarios().Entrar(L("chefe"), L("senha-do-chefe")).codigo, 1);
}

TEST_F(DbUsersTest, OnlyASignedInAdministratorChangesUsers)
{
    primeiroAdmin();
    const int ana = nUsuarios().CriarUsuario(L("Ana"), L("ana"), L("segredo-da-ana"));
    // Read while the stored password is known to be the first one, to prove at the end that
    // AlterarSenha changed nothing.
    const QString antes = linha(ana, "SENHAHASH").value(0).toString();
    // One change of each kind, among them Ana raising herself to administrator and switching off
    // the real one. The latter would also break the rule on the last administrator, but the
    // expected message shows that the caller's own right is checked first.
    const std::function<void()> changes[] = {
        [] { nUsuarios().CriarUsuario(L("Bia"), L("bia"), L("segredo-da-bia")); },
        [&] { nUsuarios().SetAdministrador(ana, true); },
        [&] { nUsuarios().AlterarSenha(ana, L("outra-senha")); },
        [&] { nUsuarios().AlterarNome(ana, L("Ana Maria")); },
        [] { nUsuarios().SetAtivo(1, false); },
        [] { nUsuarios().CriarGrupo(L("Caixa")); },
    };
    // Runs all the changes twice, first as an ordinary user and then with nobody signed in.
    for (int who : {ana, 0}) {
        if (who)
            nUsuarios().Entrar(L("ana"), L("segredo-da-ana"));
        else
            nUsuarios().Sair();
        for (const auto &change : changes)
            EXPECT_EQ(erro(change), L("Somente um administrador pode alterar usuários e grupos.")) << who;
    }
    EXPECT_EQ(usuarios(), 2);
    EXPECT_EQ(linha(ana, "NOME, ADMINISTRADOR, SENHAHASH"), (QVariantList{L("Ana"), 0, antes}));
}

TEST_F(DbUsersTest, ChangesAreStampedAndAnInactiveUserStaysOut)
{
    primeiroAdmin();
    const int ana = nUsuarios().CriarUsuario(L("Ana"), L("ana"), L("segredo-da-ana"));
    const int bia = nUsuarios().CriarUsuario(L("Bia"), L("bia"), L("segredo-da-bia"), true);
    // The stamp equals FAgora exactly because the service takes the time from the fixture's clock.
    EXPECT_EQ(linha(ana, "CODIGOUSUARIOALT, DATAHORAALT"), (QVariantList{1, FAgora}));

    // Moves the clock so that the next stamp differs from the first; an update that forgot
    // DATAHORAALT would otherwise go unnoticed.
    FAgora = FAgora.addSecs(90);
    // Signing in replaces the current user, with no Sair() needed in between. Bia is an
    // administrator too, so her code and not 1 must appear in the stamp.
    nUsuarios().Entrar(L("bia"), L("segredo-da-bia"));
    nUsuarios().SetAtivo(ana, false);
    EXPECT_EQ(linha(ana, "ATIVO, CODIGOUSUARIOALT, DATAHORAALT"), (QVariantList{0, bia, FAgora}));
    EXPECT_EQ(erro([] { nUsuarios().Entrar(L("ana"), L("segredo-da-ana")); }), TnUsuarios::MensagemFalha());

    nUsuarios().Entrar(L("admin"), L("senha-do-admin"));
    nUsuarios().SetAtivo(ana, true);
    nUsuarios().AlterarSenha(ana, L("nova-senha-da-ana"));
    EXPECT_EQ(linha(ana, "CODIGOUSUARIOALT").value(0).toInt(), 1);
    // The password set by the administrator replaces the old one at once. The failed attempt is
    // followed by a sign-in with the new one, which makes Ana the current user for the lines
    // below.
    EXPECT_THROW(nUsuarios().Entrar(L("ana"), L("segredo-da-ana")), EnException);
    EXPECT_EQ(nUsuarios().Entrar(L("ana"), L("nova-senha-da-ana")).codigo, ana);

    // Her own change needs the current password.
    EXPECT_THROW(nUsuarios().TrocarMinhaSenha(L("segredo-da-ana"), L("terceira-senha")), EnField);
    nUsuarios().TrocarMinhaSenha(L("nova-senha-da-ana"), L("terceira-senha"));
    EXPECT_EQ(nUsuarios().Entrar(L("ana"), L("terceira-senha")).codigo, ana);
}

TEST_F(DbUsersTest, BadNewUsersAreRefusedAndTheLastAdministratorIsKept)
{
    primeiroAdmin();
    nUsuarios().CriarUsuario(L("Ana"), L("ana"), L("segredo-da-ana"));
    // Each case breaks one rule: a login already taken, an empty one, a space, an accented letter,
    // one character over the limit of 40, and a password that is too short.
    struct Case {
        const char *login;
        const char *senha;
    } cases[] = {
        {"ANA", "segredo-longo"}, // taken, in another case
        {"", "segredo-longo"},     {"com espaço", "segredo-longo"},
        {"joão", "segredo-longo"}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "segredo-longo"}, // 41 characters
        {"bia", "curta"},
    };
    for (const Case &c : cases)
        EXPECT_THROW(nUsuarios().CriarUsuario(L("X"), L(c.login), L(c.senha)), EnField) << c.login;
    EXPECT_EQ(usuarios(), 2);

    // Ana is no administrator, so user 1 is the only one and may be neither switched off nor
    // stripped of the flag, not even by themselves.
    EXPECT_THROW(nUsuarios().SetAtivo(1, false), EnException);
    EXPECT_THROW(nUsuarios().SetAdministrador(1, false), EnException);
    EXPECT_TRUE(nDMDireitoUsuario().Administrador(1));
    const int bia = nUsuarios().CriarUsuario(L("Bia"), L("bia"), L("segredo-da-bia"), true);
    // The same call is accepted now that Bia is a second active administrator.
    nUsuarios().SetAdministrador(1, false);
    EXPECT_FALSE(nDMDireitoUsuario().Administrador(1));
    EXPECT_TRUE(nDMDireitoUsuario().Administrador(bia));
}

TEST_F(DbUsersTest, GroupGrantsReachTheirMembersAtTheirNextSignIn)
{
    primeiroAdmin();
    const int ana = nUsuarios().CriarUsuario(L("Ana"), L("ana"), L("segredo-da-ana"));
    const int bia = nUsuarios().CriarUsuario(L("Bia"), L("bia"), L("segredo-da-bia"));
    const int caixa = nUsuarios().CriarGrupo(L("Caixa"));
    // Compared without surrounding spaces and letter case, so it equals "Caixa".
    EXPECT_THROW(nUsuarios().CriarGrupo(L(" caixa ")), EnField);
    TnDMDireitoUsuario &d = nDMDireitoUsuario();
    d.ConcederDireitoGrupo(caixa, 7, L("dirLctoFatur"));
    d.ConcederDireitoGrupo(caixa, 7, L("dirRecebimentoLeitura"), L("5"));
    // Ana's own level, 3, is set below the group's 5, so that the answer tells which of the two
    // won.
    d.ConcederDireito(ana, 7, L("dirRecebimentoLeitura"), L("3"));
    nUsuarios().IncluirNoGrupo(ana, caixa);
    nUsuarios().IncluirNoGrupo(ana, caixa); // twice: one membership
    EXPECT_EQ(nUsuarios().GruposDoUsuario(ana), QList<int>{caixa});
    EXPECT_EQ(d.DireitosGrupo(caixa, 7).value(L("dirLctoFatur")), L("8"));

    // PegarDireito without a user asks for the connected one, so Ana has to be signed in and the
    // host set first.
    nUsuarios().Entrar(L("ana"), L("segredo-da-ana"));
    nSetHostModule(7);
    EXPECT_EQ(PegarDireito(L("dirlctofatur")), L("8"));
    EXPECT_EQ(PegarDireito(L("dirRecebimentoLeitura")), L("5")); // the higher of her own and the group's
    // Bia is not a member yet, and host 51 has no grant for the group: membership carries the
    // right only for the host it was granted for.
    EXPECT_EQ(d.PegarDireito(bia, 7, L("dirLctoFatur")), QString());
    EXPECT_EQ(d.PegarDireito(ana, 51, L("dirLctoFatur")), QString());

    nUsuarios().Entrar(L("admin"), L("senha-do-admin"));
    nUsuarios().RetirarDoGrupo(ana, caixa);
    nUsuarios().IncluirNoGrupo(bia, caixa);
    // What came from the group is gone, while her own grant of "3" comes back into view because
    // the group's "5" never overwrote it.
    EXPECT_EQ(d.PegarDireito(ana, 7, L("dirLctoFatur")), QString());
    EXPECT_EQ(d.PegarDireito(ana, 7, L("dirRecebimentoLeitura")), L("3"));
    EXPECT_EQ(d.PegarDireito(bia, 7, L("dirLctoFatur")), L("8"));
    nUsuarios().ExcluirGrupo(caixa);
    EXPECT_EQ(d.PegarDireito(bia, 7, L("dirLctoFatur")), QString());
    EXPECT_TRUE(nUsuarios().ListarGrupos().isEmpty());
    // Deleting the group also removes its rows in DIREITOGRUPO, so no grant is left behind for a
    // group that no longer exists.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(L("DIREITOGRUPO"), QString(), QString()), 0);
}

// The program's own parameters (the Db suites use cheap ones).
TEST(SenhaHashTest, TheProgramsParametersHashAndVerify)
{
    // No fixture here: no database is needed, and the parameters must be the defaults, which
    // DbUsersTest puts back after each of its tests.
    const QString hash = nSenha::GerarHash(L("senha-de-verdade"));
    EXPECT_TRUE(hash.startsWith(L("$argon2id$v=19$m=65536,t=3,p=1$"))) << hash.toStdString();
    EXPECT_LE(hash.size(), 255); // fits USUARIO.SENHAHASH
    EXPECT_TRUE(nSenha::Verificar(hash, L("senha-de-verdade")));
    EXPECT_FALSE(nSenha::Verificar(hash, L("senha-de-mentira")));
    EXPECT_FALSE(nSenha::PrecisaRefazer(hash));
}

// The runner's password: the environment first (then removed from it), else one line of input.
TEST(SenhaEntradaTest, ComesFromTheEnvironmentOrOneLineOfInput)
{
    char texto[] = "senha com espaço\r\nsegunda linha\n";
    // One byte less than the array leaves out the terminating zero, so the stream ends right after
    // the last line end.
    std::FILE *in = fmemopen(texto, sizeof texto - 1, "r");
    ASSERT_NE(in, nullptr);

    // The stream is passed along while the variable is set, and the variable wins without a line
    // being read: the next call still gets the first line.
    qputenv("KALVO_PASSWORD", QByteArray("do-ambiente"));
    EXPECT_EQ(LerSenhaDoAmbienteOuEntrada(in), L("do-ambiente"));
    // Asks whether the variable exists at all; one merely set to empty would still count as set.
    EXPECT_FALSE(qEnvironmentVariableIsSet("KALVO_PASSWORD"));
    // Both characters of the "\r\n" line end are dropped, while the spaces and the accented letter
    // inside the password are kept.
    EXPECT_EQ(LerSenhaDoAmbienteOuEntrada(in), L("senha com espaço"));
    EXPECT_EQ(LerSenhaDoAmbienteOuEntrada(in), L("segunda linha"));
    EXPECT_EQ(LerSenhaDoAmbienteOuEntrada(in), QString()); // end of input
    std::fclose(in);
}

} // namespace
