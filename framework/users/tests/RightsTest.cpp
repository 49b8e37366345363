// Users' rights per host module: who holds what, administrators, inactive users, grants and revocations.
#include "framework/users/Rights.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "tests/support/DbTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Checks which right level a user gets for a host module, and who may grant or revoke rights,
// against rows in the database. The fixture writes four users straight into USUARIO and signs the
// active administrator in on the connection; the tests then change rights through
// nDMDireitoUsuario() and read back either the answered level or the rows of DIREITOUSUARIO. The
// connected user and the host module are shared through global functions, so the fixture sets both
// again after each test. Desconhecido gets no row, which makes it the code of a user that does not
// exist.
enum : int { Comum = 101, Admin = 102, Inativo = 103, AdminInativo = 104, Desconhecido = 999 };

class DbRightsTest : public KalvoDbTest
{
  protected:
    // The users are inserted only after the base fixture is ready; when it skipped the test or
    // failed, nothing below it runs.
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(Comum, "comum", 1, 0);
        addUser(Admin, "admin", 1, 1);
        addUser(Inativo, "inativo", 0, 0);
        addUser(AdminInativo, "admininativo", 0, 1);
        // Read before the administrator is signed in below, as that call replaces both values.
        FUsuarioAntes = nDMConexao().CodigoUsuario();
        FLoginAntes = nDMConexao().LoginUsuario();
        // Rights are changed by a signed-in administrator; cases that need another user sign in as it.
        nDMConexao().SetUsuario(Admin, QStringLiteral("admin"));
    }
    // Puts back the user found at the start and host 7, which one test leaves for 51, before the
    // base fixture ends. Without this a later test in the same process could start with another
    // user or host.
    void TearDown() override
    {
        nDMConexao().SetUsuario(FUsuarioAntes, FLoginAntes);
        nSetHostModule(7);
        KalvoDbTest::TearDown();
    }
    // Plain SQL bypasses nUsuarios(), so fixed codes and an inactive administrator can be set up
    // without anyone signed in. No password is written, because the tests set the user on the
    // connection directly.
    static void addUser(int code, const char *login, int ativo, int admin)
    {
        const QString l = QString::fromLatin1(login);
        Nutildb::ExecutarSQLDireto(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOME, LOGIN, ATIVO, "
                                                  "ADMINISTRADOR) values (?, ?, ?, ?, ?)"),
                                   {code, l.toUpper(), l, ativo, admin});
    }
    // Counts the user's grants over all hosts, so a row written for the wrong host would show as
    // well.
    static int rows(int user)
    {
        return nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("DIREITOUSUARIO"), QString(),
                                               QStringLiteral("CODIGOUSUARIO = ?"), {user});
    }
    int FUsuarioAntes = 0;
    QString FLoginAntes;
};

TEST_F(DbRightsTest, LevelsAnsweredPerUserHostAndRight)
{
    // Leaving out the level grants the full right, "8". The inactive user gets a real grant, so
    // the empty answer expected below comes from the ATIVO flag and not from a missing row.
    TnDMDireitoUsuario &d = nDMDireitoUsuario();
    d.ConcederDireito(Comum, 7, QStringLiteral("dirLctoFatur"));
    d.ConcederDireito(Comum, 51, QStringLiteral("dirValorServVariavel"));
    d.ConcederDireito(Comum, 7, QStringLiteral("dirRecebimentoLeitura"), QStringLiteral("5"));
    d.ConcederDireito(Inativo, 7, QStringLiteral("dirLctoFatur"));

    struct Case {
        int user;
        int host;
        const char *right;
        const char *expected;
    };
    // An empty string means no right. The last row shows that even an administrator gets nothing
    // for an empty right name, although any other name answers "8".
    const Case cases[] = {
        {Comum, 7, "dirLctoFatur", "8"},
        {Comum, 7, "DIRLCTOFATUR", "8"}, // names ignore letter case
        {Comum, 51, "dirLctoFatur", ""}, // granted for another host only
        {Comum, 51, "dirValorServVariavel", "8"},
        {Comum, 7, "dirValorServVariavel", ""},
        {Comum, 7, "dirRecebimentoLeitura", "5"}, // a level other than the full right
        {Comum, 7, "dirNuncaConcedido", ""},
        {Admin, 7, "dirNuncaConcedido", "8"}, // an administrator holds every right
        {Admin, 51, "qualquer", "8"},
        {Inativo, 7, "dirLctoFatur", ""}, // an inactive user holds nothing
        {AdminInativo, 7, "dirLctoFatur", ""},
        {Desconhecido, 7, "dirLctoFatur", ""},
        {0, 7, "dirLctoFatur", ""}, // nobody signed in
        {Admin, 7, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " " << c.host << " " << c.right);
        EXPECT_EQ(d.PegarDireito(c.user, c.host, QString::fromLatin1(c.right)), QString::fromLatin1(c.expected));
    }
    EXPECT_TRUE(d.Administrador(Admin));
    // The flag alone is not enough: this user has ADMINISTRADOR 1 but ATIVO 0.
    EXPECT_FALSE(d.Administrador(AdminInativo));
    EXPECT_FALSE(d.Administrador(Comum));
}

TEST_F(DbRightsTest, PegarDireitoAsksForTheConnectedUserAndTheRunningHost)
{
    nDMDireitoUsuario().ConcederDireito(Comum, 7, QStringLiteral("dirLctoFatur"));
    nDMConexao().SetUsuario(Comum, QStringLiteral("comum"));
    EXPECT_EQ(PegarDireito(QStringLiteral("dirLctoFatur")), QStringLiteral("8"));
    EXPECT_TRUE(nDMDireitoUsuario().TemDireito(QStringLiteral("dirlctofatur")));
    // The grant was made for host 7, so moving the running host to 51 loses the right although the
    // user stays the same.
    nSetHostModule(51);
    EXPECT_EQ(PegarDireito(QStringLiteral("dirLctoFatur")), QString());
    nSetHostModule(7);
    nDMConexao().SetUsuario(Inativo, QStringLiteral("inativo"));
    EXPECT_EQ(PegarDireito(QStringLiteral("dirLctoFatur")), QString());
}

TEST_F(DbRightsTest, GrantingAgainChangesTheOneRowAndRevokingRemovesIt)
{
    TnDMDireitoUsuario &d = nDMDireitoUsuario();
    nDMConexao().SetUsuario(Admin, QStringLiteral("admin"));
    d.ConcederDireito(Comum, 7, QStringLiteral("dirPagamentoLeitura"), QStringLiteral("5"));
    // No level is given, so the row goes from "5" to the default "8". A comparison by exact
    // spelling would have added a second row here.
    d.ConcederDireito(Comum, 7, QStringLiteral("DIRPAGAMENTOLEITURA")); // the same right, another spelling
    EXPECT_EQ(rows(Comum), 1);
    EXPECT_EQ(d.PegarDireito(Comum, 7, QStringLiteral("dirPagamentoLeitura")), QStringLiteral("8"));

    const QVariantList stamp = nDMSQLDataSet::PegarValorCampo(QStringLiteral("DIREITOUSUARIO"),
                                                              QStringLiteral("DIREITO, CODIGOUSUARIOALT, DATAHORAALT"),
                                                              QStringLiteral("CODIGOUSUARIO = ?"), {Comum})
                                   .toList();
    // Must stop the test on failure, since the indexes below need all three fields.
    ASSERT_EQ(stamp.size(), 3);
    EXPECT_EQ(stamp[0].toString(), QStringLiteral("dirPagamentoLeitura")); // the spelling first granted
    EXPECT_EQ(stamp[1].toInt(), int(Admin));
    EXPECT_FALSE(stamp[2].isNull());

    d.RevogarDireito(Comum, 51, QStringLiteral("dirPagamentoLeitura")); // another host's: untouched
    EXPECT_EQ(rows(Comum), 1);
    d.RevogarDireito(Comum, 7, QStringLiteral("dirpagamentoleitura"));
    EXPECT_EQ(rows(Comum), 0);
    EXPECT_EQ(d.PegarDireito(Comum, 7, QStringLiteral("dirPagamentoLeitura")), QString());
    d.RevogarDireito(Comum, 7, QStringLiteral("dirPagamentoLeitura")); // nothing left to revoke: no error
}

TEST_F(DbRightsTest, BadGrantsAreRefusedAndWriteNothing)
{
    TnDMDireitoUsuario &d = nDMDireitoUsuario();
    // Each call has one bad argument: an unknown user, an empty name, a name of 81 characters, an
    // empty level and a level of two characters. The rest of the call is acceptable, so the
    // refusal can be tied to that argument.
    EXPECT_THROW(d.ConcederDireito(Desconhecido, 7, QStringLiteral("dirLctoFatur")), EnException);
    EXPECT_THROW(d.ConcederDireito(Comum, 7, QString()), EnException);
    EXPECT_THROW(d.ConcederDireito(Comum, 7, QString(81, QLatin1Char('x'))), EnException);
    EXPECT_THROW(d.ConcederDireito(Comum, 7, QStringLiteral("dirLctoFatur"), QString()), EnException);
    EXPECT_THROW(d.ConcederDireito(Comum, 7, QStringLiteral("dirLctoFatur"), QStringLiteral("88")), EnException);
    // Counts the whole table without a condition, so a row written for any user would fail the
    // test.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("DIREITOUSUARIO"), QString(), QString()), 0);
}

TEST_F(DbRightsTest, AGrantInsideTheCallersTransactionGoesWithIt)
{
    TnDMConexao &con = nDMConexao();
    con.StartTransaction();
    nDMDireitoUsuario().ConcederDireito(Comum, 7, QStringLiteral("dirLctoFatur"));
    // The count runs on the connection that holds the open transaction, so it sees the row before
    // any commit. If granting committed by itself, the row would outlive the RollBack and the last
    // count would be 1.
    EXPECT_EQ(rows(Comum), 1);
    con.RollBack();
    EXPECT_EQ(rows(Comum), 0);
}

TEST_F(DbRightsTest, OnlyAnActiveAdministratorChangesRights)
{
    TnDMDireitoUsuario &d = nDMDireitoUsuario();
    nDMConexao().SetUsuario(Admin, QStringLiteral("admin"));
    // Gives the third change below something real to revoke.
    d.ConcederDireito(Comum, 7, QStringLiteral("dirLctoFatur"));

    const std::function<void()> changes[] = {
        [&] { d.ConcederDireito(Comum, 7, QStringLiteral("dirValorServVariavel")); }, // to himself
        [&] { d.ConcederDireito(Inativo, 7, QStringLiteral("dirLctoFatur")); },
        [&] { d.RevogarDireito(Comum, 7, QStringLiteral("dirLctoFatur")); },
    };
    // Nobody signed in, and a code the store does not know, are refused too.
    for (int who : {int(Comum), int(Inativo), int(AdminInativo), 0, 999}) {
        // Sets the user without a password check, so even users who could not sign in reach the
        // rights service. The login is "x" for all of them; only the code differs.
        nDMConexao().SetUsuario(who, QStringLiteral("x"));
        for (const auto &change : changes) {
            try {
                change();
                // Reached only when the change threw nothing; the loop goes on, so each
                // combination of user and change is tried.
                ADD_FAILURE() << who << ": the change went through";
            } catch (const EnException &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Somente um administrador pode conceder ou revogar direitos."));
            }
        }
    }
    // After 15 refused attempts the one grant is still there and nothing was added. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(d.DireitosUsuario(Comum, 7),
              (QMap<QString, QString>{{QStringLiteral("dirLctoFatur"), QStringLiteral("8")}}));
    EXPECT_TRUE(d.DireitosUsuario(Inativo, 7).isEmpty());
}

} // namespace
