// The office's Simples Nacional data as the office tables hold them, for the lots that carry them.
#pragma once

#include "framework/contracts/SimplesNacionalNfse.h"

class TnEscritorioSimplesNacionalRepository
{
  public:
    virtual ~TnEscritorioSimplesNacionalRepository() = default;
    // Whether the office's lots include its Simples Nacional data: the office opted for Simples Nacional in its
    // configuration and its NFS-e system's lot carries them (system 97). Fills the start of activity of the
    // office's establishment (null when not recorded); gross revenue and annex are not kept in the office tables
    // (zero and empty: the user types them).
    virtual bool PegarDados(int codigoEscrit, TnEscritorioSimplesNacionalDados &dados) const;
};

// The office's data from the service the fiscal module installed (SetEscritorioSimplesNacional), or from the
// office tables when none is installed.
bool PegarDadosSimplesNacionalEscritorio(int codigoEscrit, TnEscritorioSimplesNacionalDados &dados);
