// Registration of the generator base, apart from its code so that tests can build generators on the base.
#include "billing/nfse/core/KalvoGerarArqRPS.h"

KALVO_REGISTER_CLASS(TKalvoGerarArqRPS);
