// The balance of a cost centre's account is what the cost shares of the office's cash entries up to the base date
// hold (debit minus credit), with the managerial zeroings already written; each zeroing row brings one balance to
// zero. The rows are numbered inside the run's own write.
#include "financial/ledger/FprZeramentoSaldoGer.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/ConclusaoAnteriores.h"
#include "framework/modules/MsgTree.h"

#include <limits>
#include <map>

namespace
{
// One row to be written. Valor holds the amount without sign and Natureza its direction, 1 or -1;
// later runs rebuild the effect as VALOR * NATUREZA.
struct TnItemZeramento {
    qint64 Centro = 0;
    int Conta = 0;
    int Natureza = 0;
    Decimal Valor;
};

// Shared by the zeroing and its cancellation, whose LerEConferir methods read these same aliases.
void Parametros(TnpqPowerParam &p, const char *caption)
{
    p.SetCaption(L(caption));
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .Position = 0,
           .Requerid = true,
           .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pDataBase"),
           .Caption = L("Data Base"),
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Hint = L("Informe a data do zeramento")});
}
} // namespace

void TnFprDPZeramentoSaldoGer::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPZeramentoSaldoGer"), L("05 Utilitários\\03 Zeramento"),
                                    L("Zeramento dos Saldos Gerenciais"), 20);
    a->SetSeparador(true);
}

QString TnFprDPZeramentoSaldoGer::PegarVerificaSelecao()
{
    return PegarProduto() == 2 ? L("CodigoEscrit") : QString();
}

void TnFprDPZeramentoSaldoGer::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    Parametros(npqPowerParam(), "Zeramento dos Saldos Gerenciais");
    SetMsgTreeExibir(true);
}

// Fills FDataBase and FCodigoEscrit, on which the queries of ValidarDado and Executar depend.
// False means the user declined or the date came too early, and nothing may be written.
bool TnFprDPZeramentoSaldoGer::LerEConferir(const QString &pergunta)
{
    if (Ndialogs::nMessageDlg(pergunta, mtConfirmation, {L("Sim"), L("Não")}) != 0)
        return false;
    FDataBase = Param(L("pDataBase")).GetAsDate();
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const QVariant inicio = nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), L("DATAINICIOUTILFPR"),
                                                           L("CODIGOESCRIT = ?"), {FCodigoEscrit});
    // An office with no start date has no lower limit; a base date equal to the start date is
    // accepted.
    if (!nValor::IsNull(inicio) && FDataBase < nValor::AsDate(inicio, L("DATAINICIOUTILFPR"))) {
        MsgTree(tmAviso, L("Data Base é menor que a data incial de utilização do financeiro. Verifique!"));
        return false;
    }
    return true;
}

void TnFprDPZeramentoSaldoGer::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FSeguir = LerEConferir(L("Deseja continuar com o zeramento para esta Data Base?"));
    FJaGravados = 0;
    if (FSeguir) {
        // Only rows of this exact date block the run. Zeroings of earlier dates do not, because
        // Executar counts them into the balances.
        FJaGravados =
            nDMSQLDataSet::PegarValorCampo(L("FPRZERAMENTOGER"), L("count(*)"),
                                           L("CODIGOESCRIT = ? and DATAZERAGER = ?"), {FCodigoEscrit, FDataBase})
                .toInt();
        if (FJaGravados > 0) {
            MsgTree(tmAviso, L("Não houve lançamentos para o zeramento. Verifique se o zeramento já foi realizado."));
            FSeguir = false;
        }
    }
}

void TnFprDPZeramentoSaldoGer::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each zeroing entry is an item; those of a zeroing already made for the date count as done
    ItemGravado(FJaGravados);
    if (!FSeguir)
        return;
    // The balances (debit minus credit) per cost centre and account up to the base date.
    std::map<std::pair<qint64, int>, Decimal> saldos;
    // Adds to whatever the key already holds, so the two queries merge into one balance per cost
    // centre and account: shares of 500 and an earlier zeroing of -500 leave 0. A null sum is
    // passed over.
    const auto somar = [&saldos](const QString &sql, const QVariantList &params) {
        auto ds = Nutildb::AbrirSQL(sql, params);
        for (ds->First(); !ds->Eof(); ds->Next())
            if (!ds->Fields(2)->IsNull())
                saldos[{ds->Fields(0)->AsInt64(), ds->Fields(1)->AsInteger()}] += ds->Fields(2)->AsDecimal();
    };
    // The share carries the cost centre, amount and direction, while the account and date belong
    // to the cash entry; the join therefore needs both the office and the entry code.
    somar(L("select CC.CODIGOCENTROCUSTO, C.CODIGOCONTA, ") + nSQLValor(L("sum(CC.VALORCUSTO * CC.NATURLCTOCUSTO)")) +
              L(" from FPRCAIXACUSTO CC join FPRCAIXA C on C.CODIGOESCRIT = CC.CODIGOESCRIT and C.CODIGOCAIXA = "
                "CC.CODIGOCAIXA where "
                "CC.CODIGOESCRIT = ? and C.DATACAIXA <= ? group by CC.CODIGOCENTROCUSTO, C.CODIGOCONTA"),
          {FCodigoEscrit, FDataBase});
    // Earlier zeroings must be part of the balance, or each new run would cancel again what was
    // already cancelled.
    somar(L("select CODIGOCENTROCUSTO, CODIGOCONTA, ") + nSQLValor(L("sum(VALOR * NATUREZA)")) +
              L(" from FPRZERAMENTOGER where CODIGOESCRIT = ? and DATAZERAGER <= ? group by CODIGOCENTROCUSTO, "
                "CODIGOCONTA"),
          {FCodigoEscrit, FDataBase});

    // Indexed directly by group 1 to 9, with position 0 left over. The value 1 stays in force when
    // FPRCFGCENTROCUSTO has no row.
    int natureza[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    {
        QStringList cols;
        for (int g = 1; g <= 9; ++g)
            cols << L("NATURGRUPO%1").arg(g);
        auto ds = Nutildb::AbrirSQL(L("select ") + cols.join(L(", ")) + L(" from FPRCFGCENTROCUSTO"));
        ds->First();
        if (!ds->Eof())
            for (int g = 1; g <= 9; ++g)
                natureza[g] = ds->Fields(g - 1)->AsInteger();
    }
    // The cost centres depth first: in the order of their classifications, a parent before its children.
    QList<TnItemZeramento> itens;
    auto centros = Nutildb::AbrirSQL(L("select CODIGOCENTROCUSTO, CLASSIFCENTROCUSTO from FPRCENTROCUSTO order by "
                                       "CLASSIFCENTROCUSTO, CODIGOCENTROCUSTO"));
    ConfigurarProgressoTotal(0, centros->RecordCount(), L("Zeramento dos Saldos Gerenciais..."));
    for (centros->First(); !centros->Eof(); centros->Next()) {
        IncProgressoTotal();
        const qint64 centro = centros->Fields(0)->AsInt64();
        const QString classif = centros->Fields(1)->AsString().trimmed();
        // The group is the first digit of the classification: "3.01" gives 3, while a blank one,
        // "0.1" or "A1" falls back to group 1.
        const int grupo =
            !classif.isEmpty() && classif.at(0).isDigit() && classif.at(0) != u'0' ? classif.at(0).digitValue() : 1;
        // The map is ordered by cost centre and then by account, so starting at the smallest
        // possible account finds the centre's first balance, and the loop ends when the centre
        // changes.
        for (auto it = saldos.lower_bound({centro, std::numeric_limits<int>::min()});
             it != saldos.end() && it->first.first == centro; ++it) {
            // The balance is first turned to the group's nature, and the next line undoes that
            // turn, so for natures 1 and -1 the row opposes the original balance. With 80, nature
            // 1 keeps 80 and gives -1; nature -1 makes it -80 and also gives -1. With -80, both
            // give 1.
            const Decimal saldo = it->second * Decimal(natureza[grupo] == -1 ? -1 : 1);
            const int nat = natureza[grupo] == 1 ? (saldo.Sign() >= 0 ? -1 : 1) : (saldo.Sign() > 0 ? 1 : -1);
            itens << TnItemZeramento{centro, it->first.second, nat, saldo.Abs()};
        }
    }
    // Reached when no cost centre in the table has a balance entry, for instance in an office
    // without cost shares up to the date.
    if (itens.isEmpty()) {
        MsgTree(tmAviso, L("Não houve lançamentos para o zeramento. "));
        return;
    }
    int n = 0;
    // The insert runs inside the numbering call, so each row is written with the code just handed
    // to it. Codes are sought per office, and `n` grows only after an insert has returned.
    for (const TnItemZeramento &i : itens)
        nDMSQLDataSet::nProximoCodigoSeguro(
            L("FPRZERAMENTOGER"), L("CODIGOZERAGER"), L("CODIGOESCRIT = ?"), {FCodigoEscrit}, [&](qint64 codigo) {
                Nutildb::ExecutarSQLDireto(
                    L("insert into FPRZERAMENTOGER (CODIGOESCRIT, CODIGOZERAGER, DATAZERAGER, "
                      "CODIGOCENTROCUSTO, CODIGOCONTA, NATUREZA, VALOR) values (?, ?, ?, ?, "
                      "?, ?, ?)"),
                    {FCodigoEscrit, codigo, FDataBase, i.Centro, i.Conta, i.Natureza, QVariant::fromValue(i.Valor)});
                ++n;
            });
    ItemGravado(n);
    MsgTree(tmSucesso, L("Zeramento com sucesso! Foram criados %1  lançamentos automáticos.").arg(n));
}

QString TnFprDPZeramentoSaldoGer::TextoConclusao(const TnResultadoExecucao &r) const
{
    return nConclusaoComAnteriores(TnDMPowerParam::TextoConclusao(r), r, FJaGravados, L("nenhum lançamento novo"));
}

KALVO_REGISTER_CLASS(TnFprDPZeramentoSaldoGer);

// ---------------------------------------------------------------- cancellation

void TnFprDPCancelarZeramentoSaldoGer::GerarPrincAction(TnActionList &list, int host)
{
    if (nRamoAtende({7, 51}, host))
        nNovaActionClasse(list, L("TnFprDPCancelarZeramentoSaldoGer"), L("05 Utilitários\\03 Zeramento"),
                          L("Cancelar Zeramento dos Saldos Gerenciais"), 20);
}

void TnFprDPCancelarZeramentoSaldoGer::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    Parametros(npqPowerParam(), "Cancelar Zeramento dos Saldos Gerenciais");
    SetMsgTreeExibir(true);
}

void TnFprDPCancelarZeramentoSaldoGer::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // There is no search for existing rows here, unlike in the zeroing; the number of rows deleted
    // in Executar tells whether there were any.
    FSeguir = LerEConferir(L("Deseja continuar com o cancelamento do zeramento para esta Data Base?"));
    FJaGravados = 0;
}

void TnFprDPCancelarZeramentoSaldoGer::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each zeroing entry removed is an item
    if (!FSeguir)
        return;
    // Removes the rows of this exact date and office only. Zeroings of later dates were calculated
    // with these rows in their balances, and they stay as they were written.
    const int n = Nutildb::ExecutarSQLDireto(
        L("delete from FPRZERAMENTOGER where CODIGOESCRIT = ? and DATAZERAGER = ?"), {FCodigoEscrit, FDataBase});
    ItemGravado(n);
    if (n <= 0)
        MsgTree(tmAviso, L("Não foram encontrados lançamentos de zeramento nesta data."));
    else
        MsgTree(tmSucesso, L("Foram cancelados %1 lançamentos de zeramento.").arg(n));
}

KALVO_REGISTER_CLASS(TnFprDPCancelarZeramentoSaldoGer);
