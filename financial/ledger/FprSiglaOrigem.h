// The short name of a cash entry's origin (FPRCAIXA.ORIGEMLCTOCAIXA) in the ledger's "Origem" column.
#pragma once

#include <QString>

QString nFprSiglaOrigemLctoCaixa(int origem);
