// The external NFS-e component: absent unless an implementation is registered.
#include "billing/nfse/core/KalvoComponenteNFSe.h"

namespace
{
TnFabricaComponenteNFSe &Fabrica()
{
    static TnFabricaComponenteNFSe f;
    return f;
}
} // namespace

TnFabricaComponenteNFSe RegistrarComponenteNFSe(TnFabricaComponenteNFSe fabrica)
{
    return std::exchange(Fabrica(), std::move(fabrica));
}

std::unique_ptr<nVarneskNFSE_Interface> CriarComponenteNFSe()
{
    if (Fabrica())
        if (auto c = Fabrica()())
            return c;
    throw ENaoPodeInstalarDLLDsAssinador(QStringLiteral(
        "O componente de assinatura e envio de NFS-e (nVarneskNFSE) não está disponível nesta instalação; o sistema "
        "NFS-e deste escritório depende dele para assinar, enviar e cancelar notas."));
}
