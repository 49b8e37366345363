// Users and their rights per host module: the store behind PegarDireito.
//
// Tables (declared in Rights.cpp):
//   USUARIO        CODIGOUSUARIO (key), NOME, LOGIN (unique), ATIVO, ADMINISTRADOR, SENHAHASH
//   DIREITOUSUARIO CODIGOUSUARIO + HOSTMODULO + DIREITO (key), NIVEL
//   GRUPOUSUARIO   CODIGOGRUPO (key), NOME (unique)
//   USUARIOGRUPO   CODIGOUSUARIO + CODIGOGRUPO (key): the members of each group
//   DIREITOGRUPO   CODIGOGRUPO + HOSTMODULO + DIREITO (key), NIVEL
// all with the stamp of the last change (CODIGOUSUARIOALT, DATAHORAALT).
// Right names are compared without regard to letter case.
#pragma once

#include <QMap>
#include <QString>

class TnDMDireitoUsuario
{
  public:
    static QString NivelTotal() { return QStringLiteral("8"); }

    // The connected user's level for a right of the running host module (one
    // character, "8" the full right). An active administrator holds every right
    // at "8". Answers "" (no right) when nobody is signed in, when the user is
    // unknown or inactive, or when no level was granted.
    QString PegarDireito(const QString &right) const;
    // The same for a given user and host module: the highest level among the
    // user's own grant and the grants of the user's groups.
    QString PegarDireito(int user, int host, const QString &right) const;
    bool TemDireito(const QString &right) const { return PegarDireito(right) == NivelTotal(); }

    // Grants (or changes) a right's level; `nivel` is one character. Stamped
    // with the connected user and the time. Throws EnException on a bad
    // argument, and when the connected user is a stored user but not an
    // active administrator (when the connection names no stored user, as
    // during installation or conversion, no person is acting and the call goes through).
    void ConcederDireito(int user, int host, const QString &right, const QString &nivel = NivelTotal());
    // Takes a right away; nothing happens when it was not granted. The same guard.
    void RevogarDireito(int user, int host, const QString &right);

    // The same for a group of users: every member holds the group's rights.
    void ConcederDireitoGrupo(int group, int host, const QString &right, const QString &nivel = NivelTotal());
    void RevogarDireitoGrupo(int group, int host, const QString &right);

    // What is granted directly (not through groups), right name -> level, for
    // the administration form to mark the rights tree.
    QMap<QString, QString> DireitosUsuario(int user, int host) const;
    QMap<QString, QString> DireitosGrupo(int group, int host) const;

    // Active administrator.
    bool Administrador(int user) const;
    // Throws EnException(`mensagem`) unless the connected user is an active administrator.
    void VerificarAdministradorConectado(const QString &mensagem) const;
};

TnDMDireitoUsuario &nDMDireitoUsuario();

// nDMDireitoUsuario().PegarDireito(right).
QString PegarDireito(const QString &right);
