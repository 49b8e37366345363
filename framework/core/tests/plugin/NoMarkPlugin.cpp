// A library without the module mark: the loader must refuse it and withdraw what it registered.
#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"

class TKalvoTesteSemMarca : public TnComponent
{
};

KALVO_REGISTER_CLASS(TKalvoTesteSemMarca);

static const bool gSelecao = nSetSelecaoClass<TKalvoTesteSemMarca>(51);
