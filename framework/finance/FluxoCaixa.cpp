/*
 * Gathers an office's cash flow from cash entries already made and instalments still open. A
 * shared account condition decides which current accounts count, so the opening balance and the
 * listed entries cover the same accounts. The balance is summed by the accounts class and totalled
 * by the items class, which loads it separately from the items. Filters are plain fields and must
 * be set before either load; the two loads can run in any order.
 */
#include "framework/finance/FluxoCaixa.h"

#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLText.h"

#include <algorithm>

namespace
{
// The current accounts of the office, as a condition on FPRCONTA aliased CO.
Nutilinclusao::TnCondicaoSQL ContasCorrentes(int escrit, const QString &contas)
{
    // The condition's first question mark is the office and those of the account filter follow, so
    // callers must place c.params where c.sql stands in their statement. Accounts with no office,
    // null or 0, are accepted for whichever office is asked.
    Nutilinclusao::TnCondicaoSQL c;
    c.sql = L("CO.TIPOCONTA = 2 and CO.MODALIDADECONTA in (1, 4) and (CO.CODIGOESCRITORIO is null or "
              "CO.CODIGOESCRITORIO = 0 or CO.CODIGOESCRITORIO = ?)");
    c.params << escrit;
    if (!contas.trimmed().isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL f = Nutilinclusao::FilterInterval(L("CO.CODIGOCONTA"), contas);
        c.sql += L(" and ") + f.sql;
        c.params += f.params;
    }
    return c;
}

// Appends to both the text and the values, so it must run after the earlier conditions have added
// theirs and before any "group by" or "order by" is attached. The statement must alias FPRCAIXA as
// CA.
void FiltrarOrigens(QString &sql, QVariantList &params, const QString &origens)
{
    if (origens.trimmed().isEmpty())
        return;
    const Nutilinclusao::TnCondicaoSQL f = Nutilinclusao::FilterInterval(L("CA.ORIGEMLCTOCAIXA"), origens);
    sql += L(" and ") + f.sql;
    params += f.params;
}
} // namespace

// Works in two steps: first the accounts with their limits and a zero balance, then the sums of
// earlier entries matched to them by code. An account without earlier entries is absent from the
// sums and keeps its zero.
void TnDadosContasCorrentes::CarregarItensCC()
{
    FContas.clear();
    const Nutilinclusao::TnCondicaoSQL cc = ContasCorrentes(CodigoEscrit, CodigoConta);
    // The left join keeps accounts that have no matching bank account, such as cash; their limit
    // comes back null and becomes zero.
    auto ds = Nutildb::AbrirSQL(L("select CO.CODIGOCONTA, CO.DESCRCONTA, PB.LIMITE from FPRCONTA CO left join "
                                  "PESSOACONTABANC PB on PB.CODIGOPESSOAFIN = CO.CODIGOPESSOACONTA and "
                                  "PB.CODIGOCONTABANC = CO.CODIGOCONTABANC where ") +
                                    cc.sql + L(" order by CO.CODIGOCONTA"),
                                cc.params);
    for (ds->First(); !ds->Eof(); ds->Next())
        FContas << TnContaCorrente{ds->Fields(0)->AsInteger(), ds->Fields(1)->AsString().trimmed(),
                                   ds->Fields(2)->IsNull() ? Decimal() : ds->Fields(2)->AsDecimal(), Decimal()};
    // Without an initial date there is no "before", so the accounts stay listed with zero
    // balances.
    if (FContas.isEmpty() || !DataInicial.isValid())
        return;
    // Multiplying by TIPOMOVCAIXA gives each entry its sign: an entry of 100 with type 1 and one
    // of 30 with type -1 leave 70. The entry date is compared with "<", so entries of the initial
    // day belong to the period and are not counted twice.
    QString sql = L("select CA.CODIGOCONTA, ") + nSQLValor(L("sum(CA.VALORCAIXA * CA.TIPOMOVCAIXA)")) +
                  L(" from FPRCAIXA CA join FPRCONTA CO on CO.CODIGOCONTA = CA.CODIGOCONTA where CA.CODIGOESCRIT = ? "
                    "and CA.DATACAIXA < ? and ") +
                  cc.sql;
    QVariantList params = QVariantList{CodigoEscrit, DataInicial} + cc.params;
    FiltrarOrigens(sql, params, Origens);
    auto s = Nutildb::AbrirSQL(sql + L(" group by CA.CODIGOCONTA"), params);
    for (s->First(); !s->Eof(); s->Next())
        for (TnContaCorrente &c : FContas)
            if (c.Codigo == s->Fields(0)->AsInteger() && !s->Fields(1)->IsNull())
                c.Saldo = s->Fields(1)->AsDecimal();
}

// Passes its own filters to the accounts class and adds up the balances found. All four are
// needed: leaving one out would make the balance cover different entries from those CarregarItens
// lists. With an invalid initial date the result is zero.
void TnItensFluxoCaixa::CarregarSaldoAnterior()
{
    TnDadosContasCorrentes cc;
    cc.CodigoEscrit = CodigoEscrit;
    cc.DataInicial = DataInicial;
    cc.CodigoConta = CodigoConta;
    cc.Origens = Origens;
    cc.CarregarItensCC();
    FSaldoAnterior = Decimal();
    for (const TnContaCorrente &c : cc.Contas())
        FSaldoAnterior += c.Saldo;
}

void TnItensFluxoCaixa::CarregarItens()
{
    FItens.clear();
    // Adds the limits that are valid, both days included, and pushes each value right after its
    // question mark. An invalid date leaves that end of the period open.
    const auto periodo = [this](const char *coluna, QString &sql, QVariantList &params) {
        if (DataInicial.isValid()) {
            sql += L(" and %1 >= ?").arg(L(coluna));
            params << DataInicial;
        }
        if (DataFinal.isValid()) {
            sql += L(" and %1 <= ?").arg(L(coluna));
            params << DataFinal;
        }
    };
    {
        const Nutilinclusao::TnCondicaoSQL cc = ContasCorrentes(CodigoEscrit, CodigoConta);
        QString sql = L("select CA.DATACAIXA, CA.TIPOMOVCAIXA, CA.VALORCAIXA, CO.DESCRCONTA, CA.HISTORICOCAIXA from "
                        "FPRCAIXA CA join FPRCONTA CO on CO.CODIGOCONTA = CA.CODIGOCONTA where CA.CODIGOESCRIT = ? "
                        "and ") +
                      cc.sql;
        QVariantList params = QVariantList{CodigoEscrit} + cc.params;
        periodo("CA.DATACAIXA", sql, params);
        FiltrarOrigens(sql, params, Origens);
        auto ds = Nutildb::AbrirSQL(sql + L(" order by CA.DATACAIXA, CA.CODIGOCAIXA"), params);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // The sign of the movement type picks the field, paid below zero and received
            // otherwise. The other three amounts of the item stay zero.
            TnItemFluxoCaixa i;
            i.Data = ds->Fields(0)->AsDate();
            (ds->Fields(1)->AsInteger() < 0 ? i.Pago : i.Recebido) = ds->Fields(2)->AsDecimal();
            const QString hist = ds->Fields(4)->AsString().trimmed();
            i.Descricao = ds->Fields(3)->AsString().trimmed() + (hist.isEmpty() ? QString() : L(" - ") + hist);
            FItens << i;
        }
    }
    // The same query runs for receivables and then payables, changing only suffix, table and
    // target field. The account and origin filters are not applied here: open instalments are
    // selected by office, situation, remaining balance and due date.
    for (const bool receber : {true, false}) {
        const QString s = receber ? L("REC") : L("PAG");
        QString sql = L("select T.DATAVENCIMENTO%1, T.SALDO%1, P.NOME, T.DOCUMENTO%1 from %2 T left join "
                        "PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = T.CODIGOPESSOAFIN where T.CODIGOESCRIT = ? and "
                        "T.SITUACAO%1 in (1, 2) and T.SALDO%1 > 0")
                          .arg(s, receber ? L("FPRCONTARECEBER") : L("FPRCONTAPAGAR"));
        QVariantList params{CodigoEscrit};
        periodo(receber ? "T.DATAVENCIMENTOREC" : "T.DATAVENCIMENTOPAG", sql, params);
        auto ds = Nutildb::AbrirSQL(sql + L(" order by 1"), params);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TnItemFluxoCaixa i;
            i.Data = ds->Fields(0)->AsDate();
            (receber ? i.Receber : i.Pagar) = ds->Fields(1)->AsDecimal();
            const QString doc = ds->Fields(3)->AsString().trimmed();
            i.Descricao = (receber ? L("Receber: ") : L("Pagar: ")) + ds->Fields(2)->AsString().trimmed() +
                          (doc.isEmpty() ? QString() : L(" - ") + doc);
            FItens << i;
        }
    }
    // The items were added as cash entries, receivables, payables, each group already by date. A
    // stable sort merges the groups while keeping that order within a day; a plain sort could
    // shuffle items of the same date.
    std::stable_sort(FItens.begin(), FItens.end(),
                     [](const TnItemFluxoCaixa &a, const TnItemFluxoCaixa &b) { return a.Data < b.Data; });
}
