// NFS-e system configurations: the settings text of one municipal system and its environment.
#include "framework/data/Schema.h"

namespace
{

// clang-format off
// SENHA is stored enciphered (the entity and browse declare it Criptografar).
TnTableDeclarer gCfgNfse([] {
    return TnTableDef(QStringLiteral("CFGNFSE"))
        .SmallInt(QStringLiteral("CODIGOCFGNFSE"), true)
        .String(QStringLiteral("DESCRICAO"), 100, true)
        .String(QStringLiteral("CONFIGURACOES"), 4000)
        .Char(QStringLiteral("TIPOAMBIENTE"), 1, true).Default(QStringLiteral("'1'"))
        .String(QStringLiteral("SENHA"), 255)
        .Key({QStringLiteral("CODIGOCFGNFSE")});
});
// clang-format on

} // namespace
