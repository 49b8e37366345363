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

namespace {

// Right names are kept as the catalogue spells them and matched in upper case,
// so "dirLctoFatur" and "DIRLCTOFATUR" are one right.
const QString KeyCondition =
    QStringLiteral("CODIGOUSUARIO = ? and HOSTMODULO = ? and upper(DIREITO) = ?");

QString checkedRight(const QString &right)
{
    const QString r = right.trimmed();
    if (r.isEmpty() || r.size() > 80)
        throw EnException(QStringLiteral("Nome de direito inválido: \"%1\".").arg(right));
    return r;
}

} // namespace

bool TnDMDireitoUsuario::Administrador(int user) const
{
    if (user <= 0)
        return false;
    const QVariant row = nDMSQLDataSet::PegarValorCampo(
        QStringLiteral("USUARIO"), QStringLiteral("ATIVO, ADMINISTRADOR"), QStringLiteral("CODIGOUSUARIO = ?"), {user});
    if (row.isNull())
        return false;
    const QVariantList v = row.toList();
    return v.value(0).toInt() == 1 && v.value(1).toInt() == 1;
}

QString TnDMDireitoUsuario::PegarDireito(int user, int host, const QString &right) const
{
    const QString r = right.trimmed();
    if (user <= 0 || r.isEmpty())
        return QString();
    const QVariant row = nDMSQLDataSet::PegarValorCampo(
        QStringLiteral("USUARIO"), QStringLiteral("ATIVO, ADMINISTRADOR"), QStringLiteral("CODIGOUSUARIO = ?"), {user});
    if (row.isNull())
        return QString();   // unknown user
    const QVariantList u = row.toList();
    if (u.value(0).toInt() != 1)
        return QString();   // inactive: not even an administrator keeps rights
    if (u.value(1).toInt() == 1)
        return NivelTotal();
    const QVariant nivel = nDMSQLDataSet::PegarValorCampo(QStringLiteral("DIREITOUSUARIO"), QStringLiteral("NIVEL"),
                                                          KeyCondition, {user, host, r.toUpper()});
    return nivel.isNull() ? QString() : nivel.toString().trimmed();
}

QString TnDMDireitoUsuario::PegarDireito(const QString &right) const
{
    return PegarDireito(nDMConexao().CodigoUsuario(), nHostModule(), right);
}

void TnDMDireitoUsuario::ConcederDireito(int user, int host, const QString &right, const QString &nivel)
{
    const QString r = checkedRight(right);
    if (nivel.size() != 1 || nivel == QStringLiteral(" "))
        throw EnException(QStringLiteral("Nível de direito inválido: \"%1\" (um caractere).").arg(nivel));
    if (!nDMSQLDataSet::PegarTemRegistro(QStringLiteral("USUARIO"), QStringLiteral("CODIGOUSUARIO = ?"), {user}))
        throw EnException(QStringLiteral("Usuário %1 não cadastrado.").arg(user));

    TnDMConexao &con = nDMConexao();
    const QVariantList stamp{con.CodigoUsuario() > 0 ? QVariant(con.CodigoUsuario()) : QVariant(),
                             QDateTime::currentDateTime()};
    const QString update = QStringLiteral("update DIREITOUSUARIO set NIVEL = ?, CODIGOUSUARIOALT = ?, DATAHORAALT = ? "
                                          "where ") +
                           KeyCondition;
    const QVariantList updateParams = QVariantList{nivel} + stamp + QVariantList{user, host, r.toUpper()};

    TnTransacao tx(con);
    if (Nutildb::ExecutarSQLDireto(update, updateParams) == 0) {
        // Another administrator may insert the same right at the same moment:
        // the key refuses the second insert, which then becomes an update.
        TnSavepoint sp(con);
        try {
            Nutildb::ExecutarSQLDireto(QStringLiteral("insert into DIREITOUSUARIO (CODIGOUSUARIO, HOSTMODULO, "
                                                      "DIREITO, NIVEL, CODIGOUSUARIOALT, DATAHORAALT) "
                                                      "values (?, ?, ?, ?, ?, ?)"),
                                       QVariantList{user, host, r, nivel} + stamp);
            sp.Release();
        } catch (const EnKeyClash &) {
            sp.RollbackTo();
            Nutildb::ExecutarSQLDireto(update, updateParams);
        }
    }
    tx.Commit();
}

void TnDMDireitoUsuario::RevogarDireito(int user, int host, const QString &right)
{
    const QString r = checkedRight(right);
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from DIREITOUSUARIO where ") + KeyCondition,
                               {user, host, r.toUpper()});
}

TnDMDireitoUsuario &nDMDireitoUsuario()
{
    static TnDMDireitoUsuario *rights = new TnDMDireitoUsuario;
    return *rights;
}

QString PegarDireito(const QString &right)
{
    return nDMDireitoUsuario().PegarDireito(right);
}
