// Registration of the ABRASF lot writer, its send chain and the consultation base, apart from their code so that
// tests can build on them.
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSAbrasf);
KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSAbrasfWS);
KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSAbrasfWSGenerico);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPS);
