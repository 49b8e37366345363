// A module library for the loader tests: two classes and the two per-host hooks, like a real module.
#include "framework/core/Hooks.h"
#include "framework/core/ModuleInfo.h"
#include "framework/core/Registry.h"

#include "framework/core/GlobalValues.h"

// Gives the module loader something visible to load: static initialisers register two classes and
// set two hooks for host 7 as the library is loaded. Both action callbacks leave the host number
// in the shared Values map, where a test can read it.
class TKalvoTestePluginDM : public TnComponent
{
  public:
    static int PegarTipoObjeto() { return 1; }
    static QString PegarVerificaSelecao() { return QStringLiteral("DataMovFin_MAIORIGUAL;DataMovFin_MENORIGUAL"); }
    static void GerarPrincAction(TnActionList &, int host)
    {
        nDMDBXDataModel().Values[QStringLiteral("pluginGerarPrincAction")] = host;
    }
};

class TKalvoTestePluginDP : public TnComponent
{
  public:
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

class TKalvoTestePluginSelecao : public TnComponent
{
};

KALVO_REGISTER_CLASS(TKalvoTestePluginDM);
KALVO_REGISTER_CLASS(TKalvoTestePluginDP);

static const bool gSelecao = nSetSelecaoClass<TKalvoTestePluginSelecao>(7);
// Set is called for its effect; the comma operator then yields true, which gives the call a
// variable to initialise at load time.
static const bool gDireitos =
    (FOnGerarPrincActionMods().Set(
         7, [](TnActionList &, int host) { nDMDBXDataModel().Values[QStringLiteral("pluginDireitos")] = host; }),
     true);

KALVO_MODULE()
