// Cash entries written by their state, with the daily balances they move.
#include "framework/finance/Contas.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QDateTime>

// Queues cash entries in memory and writes them in one pass, each according to its Operacao. The
// daily balance follows every write: a stored entry's old amount is taken out first, then the new
// amount, if there is one, is put in. The list itself changes only after the commit, so a failed
// save can be repeated with the same states.
TConta &TnContas::AddConta(std::unique_ptr<TConta> conta)
{
    if (!conta)
        throw EnException(L("Conta não informada."));
    // The list holds pointers, so the returned reference stays valid as more entries are added,
    // until Clear or a save that deletes the entry.
    FContas.push_back(std::move(conta));
    return *FContas.back();
}

namespace
{
// Takes a stored entry's amount out of its account's daily balance; false when the entry is not stored.
bool EstornarSaldo(int escrit, int codigoCaixa)
{
    auto ds = Nutildb::AbrirSQL(L("select CODIGOCONTA, DATACAIXA, TIPOMOVCAIXA, VALORCAIXA from FPRCAIXA where "
                                  "CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
                                {escrit, codigoCaixa});
    ds->First();
    if (ds->Eof())
        return false;
    // The stored account, date and type are used, not the caller's, so an entry can move. If
    // 100.00 on account 1 becomes 80.00 on account 2, this passes -100.00 for account 1 and the
    // update then passes 80.00 for account 2.
    nFprAjustarSaldoConta(escrit, ds->FieldByName(L("CODIGOCONTA"))->AsInteger(),
                          nValor::AsDate(ds->FieldByName(L("DATACAIXA"))->Value(), L("DATACAIXA")),
                          ds->FieldByName(L("TIPOMOVCAIXA"))->AsInteger(),
                          -nValor::AsDecimal(ds->FieldByName(L("VALORCAIXA"))->Value(), L("VALORCAIXA")));
    return true;
}
} // namespace

void TnContas::SalvarNoDB(const QDate &data, int origemLctoCaixa)
{
    TnDMConexao &con = nDMConexao();
    const QDateTime agora = QDateTime::currentDateTime();
    const QVariant usuario = con.CodigoUsuario() > 0 ? QVariant(con.CodigoUsuario()) : QVariant();
    // New codes wait here by list position, because an exception halfway must not leave entries
    // marked with codes that were never committed.
    std::vector<int> codigos(FContas.size(), 0);
    {
        TnTransacao tr(con);
        for (std::size_t i = 0; i < FContas.size(); ++i) {
            const TConta &c = *FContas[i];
            const QVariant historico = c.CodigoHistorico > 0 ? QVariant(c.CodigoHistorico) : QVariant();
            switch (c.Operacao) {
            case 1:
                codigos[i] = static_cast<int>(nDMSQLDataSet::nProximoCodigoSeguro(
                    L("FPRCAIXA"), L("CODIGOCAIXA"), L("CODIGOESCRIT = ?"), {c.CodigoEscrit}, [&](qint64 codigo) {
                        Nutildb::ExecutarSQLDireto(
                            L("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, "
                              "ORIGEMLCTOCAIXA, CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, LCTOCONCICAIXA, "
                              "CODIGOUSUARIO, DATAHORALCTO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                            {c.CodigoEscrit, codigo, data, c.TipoMovimento, c.CodigoConta, origemLctoCaixa, historico,
                             c.Observacao.left(300), QVariant::fromValue(c.ValorReais()), usuario, agora});
                    }));
                nFprAjustarSaldoConta(c.CodigoEscrit, c.CodigoConta, data, c.TipoMovimento, c.ValorReais());
                break;
            case 2:
                // Must come before the update, which overwrites the account, date and amount that
                // the reversal reads.
                if (!EstornarSaldo(c.CodigoEscrit, c.CodigoCaixa))
                    throw EnException(L("Lançamento de caixa %1 não localizado.").arg(c.CodigoCaixa));
                Nutildb::ExecutarSQLDireto(
                    L("update FPRCAIXA set DATACAIXA = ?, TIPOMOVCAIXA = ?, CODIGOCONTA = ?, ORIGEMLCTOCAIXA = ?, "
                      "CODIGOHISTCTB = ?, HISTORICOCAIXA = ?, VALORCAIXA = ?, CODIGOUSUARIO = ?, DATAHORALCTO = ? "
                      "where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
                    {data, c.TipoMovimento, c.CodigoConta, origemLctoCaixa, historico, c.Observacao.left(300),
                     QVariant::fromValue(c.ValorReais()), usuario, agora, c.CodigoEscrit, c.CodigoCaixa});
                nFprAjustarSaldoConta(c.CodigoEscrit, c.CodigoConta, data, c.TipoMovimento, c.ValorReais());
                codigos[i] = c.CodigoCaixa;
                break;
            case 3:
                // Deleting an entry that is no longer stored is accepted silently, unlike an
                // update, which throws.
                if (EstornarSaldo(c.CodigoEscrit, c.CodigoCaixa))
                    for (const char *tabela : {"FPRCAIXACUSTO", "FPRCAIXA"})
                        Nutildb::ExecutarSQLDireto(
                            L("delete from %1 where CODIGOESCRIT = ? and CODIGOCAIXA = ?").arg(L(tabela)),
                            {c.CodigoEscrit, c.CodigoCaixa});
                break;
            default:
                // Keeps the entry's own code; otherwise the initial 0 would be copied over it
                // after the commit.
                codigos[i] = c.CodigoCaixa;
            }
        }
        tr.Commit();
    }
    // Entries in states 1, 3 and 0 leave two in the list, in their old order. Positions still
    // match the codes because the old list is replaced only at the end.
    std::vector<std::unique_ptr<TConta>> restantes;
    for (std::size_t i = 0; i < FContas.size(); ++i) {
        if (FContas[i]->Operacao == 3)
            continue;
        FContas[i]->CodigoCaixa = codigos[i];
        // Without this reset, a second save would insert the same entry again.
        FContas[i]->Operacao = 0;
        restantes.push_back(std::move(FContas[i]));
    }
    FContas = std::move(restantes);
}
