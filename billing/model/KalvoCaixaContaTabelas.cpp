// The office's cash accounts (cash boxes and bank accounts) and the opening balances of the old cash plan.
#include "framework/data/Schema.h"

namespace
{

// clang-format off
// CODIGOCAIXAPLANO is the account of the financial chart (FPRCONTA) the cash
// account books to; it may be empty on databases from before the financial
// module, until the association of cash accounts with the chart fills it.
TnTableDeclarer gCaixaConta([] {
    return TnTableDef(QStringLiteral("CAIXACONTA"))
        .SmallInt(QStringLiteral("CODIGOCAIXACONTA"), true)
        .String(QStringLiteral("DESCRCAIXACONTA"), 50, true)
        .Integer(QStringLiteral("CODIGOCAIXAPLANO"))
        .SmallInt(QStringLiteral("CODIGOBANCO"))
        .Integer(QStringLiteral("NUMEROAGENCIA"))
        .String(QStringLiteral("POSTOBENEFICIARIO"), 2)
        .BigInt(QStringLiteral("NUMEROCONTA"))
        .Char(QStringLiteral("DIGITOCONTA"), 2)
        .Numeric(QStringLiteral("TAXAMULTACONTA"), 18, 2, true).Default(QStringLiteral("0"))
        .Numeric(QStringLiteral("TAXAJUROCONTA"), 18, 2, true).Default(QStringLiteral("0"))
        .Numeric(QStringLiteral("TARIFABANCARIA"), 18, 2, true).Default(QStringLiteral("0"))
        .String(QStringLiteral("NUMEROCONVENIO"), 20)
        .String(QStringLiteral("NUMEROCONVENIOREMESSA"), 20)
        .String(QStringLiteral("CODIGOCEDENTE"), 20)
        .Integer(QStringLiteral("NUMEROARQREM"))
        .Key({QStringLiteral("CODIGOCAIXACONTA")});
});

// Receipt number sequences per office, cash account and expense/revenue kind.
TnTableDeclarer gNumeroRecibo([] {
    return TnTableDef(QStringLiteral("NUMERORECIBO"))
        .SmallInt(QStringLiteral("CODIGOESCRIT"), true)
        .SmallInt(QStringLiteral("CODIGOCAIXACONTA"), true)
        .SmallInt(QStringLiteral("DESPESARECEITA"), true)
        .Integer(QStringLiteral("NUMERORECIBO"), true)
        .Key({QStringLiteral("CODIGOESCRIT"), QStringLiteral("CODIGOCAIXACONTA"), QStringLiteral("DESPESARECEITA"),
              QStringLiteral("NUMERORECIBO")});
});

// Opening balance of a cash-plan account per office (DESPESARECEITA 1 expense, -1 revenue).
TnTableDeclarer gCaixaPlanEscrit([] {
    return TnTableDef(QStringLiteral("CAIXAPLANESCRIT"))
        .Integer(QStringLiteral("CODIGOESCRIT"), true)
        .Integer(QStringLiteral("CODIGOCAIXAPLANO"), true)
        .Date(QStringLiteral("DATASALDO"))
        .SmallInt(QStringLiteral("DESPESARECEITA"), true).Default(QStringLiteral("1"))
        .Numeric(QStringLiteral("SALDOINICIAL"), 18, 2, true).Default(QStringLiteral("0"))
        .Key({QStringLiteral("CODIGOESCRIT"), QStringLiteral("CODIGOCAIXAPLANO")});
});
// clang-format on

} // namespace
