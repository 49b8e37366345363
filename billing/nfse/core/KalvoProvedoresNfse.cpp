// The module's one registry of object-model NFS-e providers.
#include "billing/nfse/core/KalvoProvedoresNfse.h"

TnTabelasProvedoresNfse &TabelasProvedoresNfseDoModulo()
{
    static TnTabelasProvedoresNfse t;
    return t;
}

namespace
{
// The handle of the module's tables, as the class registry creates it.
class TnRegistroProvedoresNfseModulo : public TnRegistroProvedoresNfse
{
  public:
    TnRegistroProvedoresNfseModulo() : TnRegistroProvedoresNfse(&TabelasProvedoresNfseDoModulo()) {}
};

const TnRegistrar<TnRegistroProvedoresNfseModulo> kRegistro(TnRegistroProvedoresNfse::NomeClasse());
} // namespace
