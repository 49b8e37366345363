// Registration of the object-model generation bridge, apart from its code so that tests can reach its members.
#include "billing/nfse/core/KalvoDPGerarArqRpsObj.h"

#include "framework/core/Registry.h"

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRpsObj);
