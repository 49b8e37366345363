// NFS-e system configurations: the settings text of one municipal system and its environment.
#include "framework/data/Schema.h"

namespace
{

// clang-format off
// SENHA and CERTSENHA are stored enciphered (the entity declares them Criptografar): their columns hold the
// enciphered text, longer than the password itself. CERTCONTEUDO names the integrators' certificate file,
// FOTOGRANDE holds its content.
TnTableDeclarer gCfgNfse([] {
    return TnTableDef(QStringLiteral("CFGNFSE"))
        .SmallInt(QStringLiteral("CODIGOCFGNFSE"), true)
        .String(QStringLiteral("DESCRICAO"), 100, true)
        .String(QStringLiteral("CONFIGURACOES"), 4000)
        .Char(QStringLiteral("TIPOAMBIENTE"), 1, true).Default(QStringLiteral("'1'"))
        .String(QStringLiteral("SENHA"), 255)
        .String(QStringLiteral("CERTCONTEUDO"), 200)
        .String(QStringLiteral("CERTSENHA"), 255)
        .Blob(QStringLiteral("FOTOGRANDE"))
        .Key({QStringLiteral("CODIGOCFGNFSE")});
});
// clang-format on

} // namespace
