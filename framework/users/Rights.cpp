// Users and their rights per host module, with the two tables they live in.
#include "framework/users/Rights.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

#include <QDateTime>
#include <QVariantList>

// Declares the user, group, membership and grant tables, then reads and changes the level a user
// or group holds for a named right in a host module. Changes to user and group grants share one
// path, steered by a Holder that names the table and key column, and each first checks that the
// connected user is an active administrator. Lookups start from the user's row, then weigh the
// user's own grant against those of the user's groups. The class keeps no state of its own: what
// it answers comes from the database and the current connection, so the connection must carry the
// signed-in user before rights are asked for.
static TnTableDeclarer gUsuario([] {
    return TnTableDef(QStringLiteral("USUARIO"))
        .Integer(QStringLiteral("CODIGOUSUARIO"), true)
        .String(QStringLiteral("NOME"), 100)
        .String(QStringLiteral("LOGIN"), 40, true)
        .SmallInt(QStringLiteral("ATIVO"), true)
        .Default(QStringLiteral("1"))
        .SmallInt(QStringLiteral("ADMINISTRADOR"), true)
        .Default(QStringLiteral("0"))
        .String(QStringLiteral("SENHAHASH"), 255)
        .Integer(QStringLiteral("CODIGOUSUARIOALT"))
        .DateTime(QStringLiteral("DATAHORAALT"))
        .Key({QStringLiteral("CODIGOUSUARIO")})
        .Index(QStringLiteral("USUARIO_LOGIN"), {QStringLiteral("LOGIN")}, true);
});

// The key holds DIREITO as it was spelled at the first grant, while lookups compare it in upper
// case. grant() therefore tries an update before it inserts, so another spelling changes the
// existing row.
static TnTableDeclarer gDireitoUsuario([] {
    return TnTableDef(QStringLiteral("DIREITOUSUARIO"))
        .Integer(QStringLiteral("CODIGOUSUARIO"), true)
        .Integer(QStringLiteral("HOSTMODULO"), true)
        .String(QStringLiteral("DIREITO"), 80, true)
        .Char(QStringLiteral("NIVEL"), 1, true)
        .Integer(QStringLiteral("CODIGOUSUARIOALT"))
        .DateTime(QStringLiteral("DATAHORAALT"))
        .Key({QStringLiteral("CODIGOUSUARIO"), QStringLiteral("HOSTMODULO"), QStringLiteral("DIREITO")});
});

static TnTableDeclarer gGrupoUsuario([] {
    return TnTableDef(QStringLiteral("GRUPOUSUARIO"))
        .Integer(QStringLiteral("CODIGOGRUPO"), true)
        .String(QStringLiteral("NOME"), 60, true)
        .Integer(QStringLiteral("CODIGOUSUARIOALT"))
        .DateTime(QStringLiteral("DATAHORAALT"))
        .Key({QStringLiteral("CODIGOGRUPO")})
        .Index(QStringLiteral("GRUPOUSUARIO_NOME"), {QStringLiteral("NOME")}, true);
});

// The two-column key keeps a user from being in the same group twice. The extra index serves
// access by group alone, which the key, led by the user, does not help.
static TnTableDeclarer gUsuarioGrupo([] {
    return TnTableDef(QStringLiteral("USUARIOGRUPO"))
        .Integer(QStringLiteral("CODIGOUSUARIO"), true)
        .Integer(QStringLiteral("CODIGOGRUPO"), true)
        .Integer(QStringLiteral("CODIGOUSUARIOALT"))
        .DateTime(QStringLiteral("DATAHORAALT"))
        .Key({QStringLiteral("CODIGOUSUARIO"), QStringLiteral("CODIGOGRUPO")})
        .Index(QStringLiteral("USUARIOGRUPO_GRUPO"), {QStringLiteral("CODIGOGRUPO")});
});

// Same shape as DIREITOUSUARIO with the group code in place of the user code. The Holder functions
// depend on this: a column renamed in one of the two tables breaks the SQL they share.
static TnTableDeclarer gDireitoGrupo([] {
    return TnTableDef(QStringLiteral("DIREITOGRUPO"))
        .Integer(QStringLiteral("CODIGOGRUPO"), true)
        .Integer(QStringLiteral("HOSTMODULO"), true)
        .String(QStringLiteral("DIREITO"), 80, true)
        .Char(QStringLiteral("NIVEL"), 1, true)
        .Integer(QStringLiteral("CODIGOUSUARIOALT"))
        .DateTime(QStringLiteral("DATAHORAALT"))
        .Key({QStringLiteral("CODIGOGRUPO"), QStringLiteral("HOSTMODULO"), QStringLiteral("DIREITO")});
});

namespace
{

const QString MsgSomenteAdministrador = QStringLiteral("Somente um administrador pode conceder ou revogar direitos.");

// Where the grants of one kind of holder live: a user's own, or a group's.
struct Holder {
    QString table;      // DIREITOUSUARIO | DIREITOGRUPO
    // The column must have this same name in both table and ownerTable, because grant() uses it to
    // look up the holder and to write the grant.
    QString column;     // CODIGOUSUARIO | CODIGOGRUPO
    QString ownerTable; // USUARIO | GRUPOUSUARIO
    QString unknown;    // message when the holder does not exist
};

const Holder &UserHolder()
{
    // The values are positional and all strings, so the compiler does not notice two of them
    // swapped. Keep the order table, column, ownerTable, unknown.
    static const Holder h{QStringLiteral("DIREITOUSUARIO"), QStringLiteral("CODIGOUSUARIO"), QStringLiteral("USUARIO"),
                          QStringLiteral("Usuário %1 não cadastrado.")};
    return h;
}

const Holder &GroupHolder()
{
    static const Holder h{QStringLiteral("DIREITOGRUPO"), QStringLiteral("CODIGOGRUPO"), QStringLiteral("GRUPOUSUARIO"),
                          QStringLiteral("Grupo de usuários %1 não cadastrado.")};
    return h;
}

// Right names are kept as the catalogue spells them and matched in upper case,
// so "dirLctoFatur" and "DIRLCTOFATUR" are one right.
QString keyCondition(const Holder &h)
{
    // Binds three values in a fixed order: holder code, host module, right name. The caller must
    // pass the name already in upper case, since only the column side is converted here.
    return h.column + QStringLiteral(" = ? and HOSTMODULO = ? and upper(DIREITO) = ?");
}

QString checkedRight(const QString &right)
{
    // The limit of 80 is the width of the DIREITO columns and is measured after trimming, so 80
    // letters with blanks around them pass and 81 letters are refused. The message quotes the name
    // as it was given.
    const QString r = right.trimmed();
    if (r.isEmpty() || r.size() > 80)
        throw EnException(QStringLiteral("Nome de direito inválido: \"%1\".").arg(right));
    return r;
}

// Grants may be changed by an active administrator. When the connection names
// no stored user (nobody signed in: installation, conversion, maintenance
// jobs) no person is acting and the call goes through.
// Only a signed-in, active administrator changes rights (nobody signed in, or
// a user the store does not know, is refused too).
void checkMayChangeRights()
{
    nDMDireitoUsuario().VerificarAdministradorConectado(MsgSomenteAdministrador);
}

void grant(const Holder &h, int owner, int host, const QString &right, const QString &nivel)
{
    checkMayChangeRights();
    const QString r = checkedRight(right);
    // A blank level is refused because levels are trimmed when read back: it would come out as "",
    // which means no right.
    if (nivel.size() != 1 || nivel == QStringLiteral(" "))
        throw EnException(QStringLiteral("Nível de direito inválido: \"%1\" (um caractere).").arg(nivel));
    // Checked here so that a grant for a code without a user or group row ends in a clear message
    // instead of an orphan row.
    if (!nDMSQLDataSet::PegarTemRegistro(h.ownerTable, h.column + QStringLiteral(" = ?"), {owner}))
        throw EnException(h.unknown.arg(owner));

    TnDMConexao &con = nDMConexao();
    const QVariantList stamp{con.CodigoUsuario() > 0 ? QVariant(con.CodigoUsuario()) : QVariant(),
                             QDateTime::currentDateTime()};
    const QString update = QStringLiteral("update ") + h.table +
                           QStringLiteral(" set NIVEL = ?, CODIGOUSUARIOALT = ?, DATAHORAALT = ? where ") +
                           keyCondition(h);
    // The order follows the placeholders: level, changing user and time for the set part, then
    // holder, host and upper-case name for keyCondition(). The insert below binds the name as
    // spelled instead, and puts the stamp last.
    const QVariantList updateParams = QVariantList{nivel} + stamp + QVariantList{owner, host, r.toUpper()};

    TnTransacao tx(con);
    if (Nutildb::ExecutarSQLDireto(update, updateParams) == 0) {
        // Another administrator may insert the same right at the same moment:
        // the key refuses the second insert, which then becomes an update.
        TnSavepoint sp(con);
        // The savepoint confines a refused insert. Rolling back to it keeps the outer transaction
        // usable, so the update can still run and be committed.
        try {
            Nutildb::ExecutarSQLDireto(QStringLiteral("insert into ") + h.table + QStringLiteral(" (") + h.column +
                                           QStringLiteral(", HOSTMODULO, DIREITO, NIVEL, CODIGOUSUARIOALT, "
                                                          "DATAHORAALT) values (?, ?, ?, ?, ?, ?)"),
                                       QVariantList{owner, host, r, nivel} + stamp);
            sp.Release();
        } catch (const EnKeyClash &) {
            sp.RollbackTo();
            Nutildb::ExecutarSQLDireto(update, updateParams);
        }
    }
    tx.Commit();
}

// A right that was not granted, or a holder that does not exist, deletes no rows and raises no
// error. Members of a group may keep the right through another group or through a grant of their
// own.
void revoke(const Holder &h, int owner, int host, const QString &right)
{
    checkMayChangeRights();
    const QString r = checkedRight(right);
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from ") + h.table + QStringLiteral(" where ") + keyCondition(h),
                               {owner, host, r.toUpper()});
}

// Lists stored rows as they are, without looking at ATIVO, ADMINISTRADOR or membership. An
// administrator without explicit grants thus gets an empty map here although PegarDireito answers
// "8".
QMap<QString, QString> granted(const Holder &h, int owner, int host)
{
    QMap<QString, QString> out;
    Nutildb::TnSQLResult ds =
        Nutildb::AbrirSQL(QStringLiteral("select DIREITO, NIVEL from ") + h.table + QStringLiteral(" where ") +
                              h.column + QStringLiteral(" = ? and HOSTMODULO = ?"),
                          {owner, host});
    for (ds->First(); !ds->Eof(); ds->Next())
        out.insert(ds->FieldByName(QStringLiteral("DIREITO"))->AsString(),
                   ds->FieldByName(QStringLiteral("NIVEL"))->AsString().trimmed());
    return out;
}

} // namespace

bool TnDMDireitoUsuario::Administrador(int user) const
{
    if (user <= 0)
        return false;
    // Two columns are asked for in one read, and the values come back as a list in the order of
    // the select text: index 0 is ATIVO, index 1 ADMINISTRADOR. Both must be 1.
    const QVariant row = nDMSQLDataSet::PegarValorCampo(
        QStringLiteral("USUARIO"), QStringLiteral("ATIVO, ADMINISTRADOR"), QStringLiteral("CODIGOUSUARIO = ?"), {user});
    if (row.isNull())
        return false;
    const QVariantList v = row.toList();
    return v.value(0).toInt() == 1 && v.value(1).toInt() == 1;
}

void TnDMDireitoUsuario::VerificarAdministradorConectado(const QString &mensagem) const
{
    // With nobody signed in the code is 0, for which Administrador() answers false, so the
    // exception is thrown in that case too.
    if (!Administrador(nDMConexao().CodigoUsuario()))
        throw EnException(mensagem);
}

QString TnDMDireitoUsuario::PegarDireito(int user, int host, const QString &right) const
{
    // A blank name is answered with "" here, where granting it would throw: asking for a right
    // does not fail on a bad name.
    const QString r = right.trimmed();
    if (user <= 0 || r.isEmpty())
        return QString();
    const QVariant row = nDMSQLDataSet::PegarValorCampo(
        QStringLiteral("USUARIO"), QStringLiteral("ATIVO, ADMINISTRADOR"), QStringLiteral("CODIGOUSUARIO = ?"), {user});
    if (row.isNull())
        return QString(); // unknown user
    const QVariantList u = row.toList();
    if (u.value(0).toInt() != 1)
        return QString(); // inactive: not even an administrator keeps rights
    if (u.value(1).toInt() == 1)
        return NivelTotal();
    // The user's own grant comes first, and a full one ends the search without the query over the
    // groups.
    const QVariant own = nDMSQLDataSet::PegarValorCampo(QStringLiteral("DIREITOUSUARIO"), QStringLiteral("NIVEL"),
                                                        keyCondition(UserHolder()), {user, host, r.toUpper()});
    const QString ownLevel = own.isNull() ? QString() : own.toString().trimmed();
    if (ownLevel == NivelTotal())
        return ownLevel;
    // max() gives one row even when no group grants the right, with a null value that becomes ""
    // below. The join repeats no grant, since a user is in a group at most once.
    const QVariant viaGroup = nDMSQLDataSet::PegarValorCampo(
        QStringLiteral("DIREITOGRUPO g join USUARIOGRUPO m on m.CODIGOGRUPO = g.CODIGOGRUPO"),
        QStringLiteral("max(g.NIVEL)"),
        QStringLiteral("m.CODIGOUSUARIO = ? and g.HOSTMODULO = ? and upper(g.DIREITO) = ?"), {user, host, r.toUpper()});
    const QString groupLevel = viaGroup.isNull() ? QString() : viaGroup.toString().trimmed();
    // Levels are compared as text, which works because they are one character long, and "" sorts
    // below them all. Own "3" with groups at "2" and "5" gives "5"; own "3" with no group grant
    // stays "3".
    return groupLevel > ownLevel ? groupLevel : ownLevel;
}

QString TnDMDireitoUsuario::PegarDireito(const QString &right) const
{
    return PegarDireito(nDMConexao().CodigoUsuario(), nHostModule(), right);
}

void TnDMDireitoUsuario::ConcederDireito(int user, int host, const QString &right, const QString &nivel)
{
    grant(UserHolder(), user, host, right, nivel);
}

void TnDMDireitoUsuario::RevogarDireito(int user, int host, const QString &right)
{
    revoke(UserHolder(), user, host, right);
}

// The grant is stored once under the group and not copied to its members. PegarDireito joins the
// membership at each call, so members gain or lose the right with the group's row.
void TnDMDireitoUsuario::ConcederDireitoGrupo(int group, int host, const QString &right, const QString &nivel)
{
    grant(GroupHolder(), group, host, right, nivel);
}

void TnDMDireitoUsuario::RevogarDireitoGrupo(int group, int host, const QString &right)
{
    revoke(GroupHolder(), group, host, right);
}

QMap<QString, QString> TnDMDireitoUsuario::DireitosUsuario(int user, int host) const
{
    return granted(UserHolder(), user, host);
}

QMap<QString, QString> TnDMDireitoUsuario::DireitosGrupo(int group, int host) const
{
    return granted(GroupHolder(), group, host);
}

TnDMDireitoUsuario &nDMDireitoUsuario()
{
    // Created at the first call and not deleted, so it can still be used while other static
    // objects are being destroyed at exit.
    static TnDMDireitoUsuario *rights = new TnDMDireitoUsuario;
    return *rights;
}

QString PegarDireito(const QString &right)
{
    return nDMDireitoUsuario().PegarDireito(right);
}
