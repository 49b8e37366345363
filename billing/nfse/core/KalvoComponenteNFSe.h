// The suite's external NFS-e signing and sending component, which some layouts sign, send and cancel through.
//
// This installation has no such component: CriarComponenteNFSe raises ENaoPodeInstalarDLLDsAssinador naming it,
// so the layout reports that it cannot run. Nothing is registered by a script and nothing runs elevated. An
// implementation of our own plugs in with RegistrarComponenteNFSe; the operations each layout calls are declared
// on the interface by that layout's unit.
#pragma once

#include <functional>
#include <memory>

#include "framework/nfse/Registros.h"

class nVarneskNFSE_Interface
{
  public:
    virtual ~nVarneskNFSE_Interface() = default;
};

using TnFabricaComponenteNFSe = std::function<std::unique_ptr<nVarneskNFSE_Interface>()>;

// Installs the factory of the component (empty: none); answers the one it replaces.
TnFabricaComponenteNFSe RegistrarComponenteNFSe(TnFabricaComponenteNFSe fabrica);
// A new component; raises ENaoPodeInstalarDLLDsAssinador when the installation has none.
std::unique_ptr<nVarneskNFSE_Interface> CriarComponenteNFSe();
