// The after-conversion hook of the finance program.
#include "launcher/KalvoJobCadastro.h"

#include "framework/core/Hooks.h"
#include "framework/ui/JobCadastro.h"

namespace
{

// Once per program: the hook stays installed until the program ends.
const bool gDepoisConverterInstalado = [] {
    FDepoisConverter() = [] { TKalvoJobCadastro::DepoisConverter(nullptr); };
    return true;
}();

} // namespace

void TKalvoJobCadastro::DepoisConverter(QObject *sender)
{
    TnInserirOuAtualizarJobCadastroPadrao::Executar(sender);
}
