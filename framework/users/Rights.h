// Users and their rights per host module: the store behind PegarDireito.
//
// Tables (declared in Rights.cpp):
//   USUARIO        CODIGOUSUARIO (key), NOME, LOGIN (unique), ATIVO, ADMINISTRADOR, SENHAHASH
//   DIREITOUSUARIO CODIGOUSUARIO + HOSTMODULO + DIREITO (key), NIVEL
// both with the stamp of the last change (CODIGOUSUARIOALT, DATAHORAALT).
// Right names are compared without regard to letter case.
#pragma once

#include <QString>

class TnDMDireitoUsuario {
public:
    static QString NivelTotal() { return QStringLiteral("8"); }

    // The connected user's level for a right of the running host module (one
    // character, "8" the full right). An active administrator holds every right
    // at "8". Answers "" (no right) when nobody is signed in, when the user is
    // unknown or inactive, or when no level was granted.
    QString PegarDireito(const QString &right) const;
    // The same for a given user and host module.
    QString PegarDireito(int user, int host, const QString &right) const;
    bool TemDireito(const QString &right) const { return PegarDireito(right) == NivelTotal(); }

    // Grants (or changes) a right's level; `nivel` is one character. Stamped
    // with the connected user and the time. Throws EnException on a bad argument.
    void ConcederDireito(int user, int host, const QString &right, const QString &nivel = NivelTotal());
    // Takes a right away; nothing happens when it was not granted.
    void RevogarDireito(int user, int host, const QString &right);

    // Active administrator.
    bool Administrador(int user) const;
};

TnDMDireitoUsuario &nDMDireitoUsuario();

// nDMDireitoUsuario().PegarDireito(right).
QString PegarDireito(const QString &right);
