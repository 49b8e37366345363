// The finance runner, bound to the custom-query action type while the library is loaded.
#include "grids/KalvoDPConsultaPersonalizada.h"

#include "grids/KalvoConstrutorConsultaPersonalizada.h"

namespace
{

struct Vinculo {
    Vinculo()
    {
        SetActionPowerInfo(kTipoActionConsultaPersonalizada,
                           [] { return std::make_unique<TKalvoDPConsultaPersonalizada>(); });
    }
    ~Vinculo() { RemoveActionPowerInfo(kTipoActionConsultaPersonalizada); }
};
const Vinculo gVinculo;

} // namespace

void TKalvoDPConsultaPersonalizada::CreateContructor()
{
    TnDPConsultaPersonalizada::CreateContructor();
    SetConstrutor(std::make_unique<TKalvoConstrutorConsultaPersonalizada>(*ConsultaAtual(), &npqPowerParam()));
}
