/*
 * Writes the instalments of payable and receivable titles, settles them, undoes settlements and
 * keeps the stored balances, situations and header totals in step with those rows. The work is
 * done once in file-local functions that take a side description; the two public namespaces only
 * bind the payable or the receivable one. A settlement runs from its own row to the instalment's
 * balance, then its situation, then the header, and each step reads what the previous one stored,
 * so the order matters. The code here neither begins nor commits a transaction on the connection
 * it receives, so a caller that needs all the steps to hold together must supply one. The last
 * function is separate: it lets the user pick an account.
 */
#include "framework/finance/TitulosPagar.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"

#include <QList>

namespace
{

// A sum over no rows comes back as null, and here that counts as zero; any other value is
// converted under the name of `campo`.
Decimal DecimalOuZero(const QVariant &v, const QString &campo)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, campo);
}

// The tables and columns of one side; the names are constants of this unit, never typed by anyone.
struct TnLado {
    const char *Cab, *Tit, *Baixa, *Link;
    const char *ChaveCab, *ChaveTit, *ChaveBaixa;
    const char *Sufixo; // PAG or REC: SALDOPAG, VALORPAG, SITUACAOPAG, VALORPAGCAB...
    // False makes AtualizarCabecalho stop after the count and the total, leaving the header
    // without a computed situation.
    bool SituacaoNoCabecalho;
};

// Filled by position: all the names are plain strings, so two swapped entries would still compile
// and send the SQL to the wrong table or column.
const TnLado kPagar{"FPRCONTAPAGARCAB",
                    "FPRCONTAPAGAR",
                    "FPRCONTAPAGARBAIXA",
                    "FPRACERTOCP",
                    "CODIGOPAGARCAB",
                    "CODIGOPAGAR",
                    "CODIGOPAGBAIXA",
                    "PAG",
                    true};
const TnLado kReceber{"FPRCONTARECEBERCAB",
                      "FPRCONTARECEBER",
                      "FPRCONTARECEBERBAIXA",
                      "FPRACERTOCR",
                      "CODIGORECEBERCAB",
                      "CODIGORECEBER",
                      "CODIGORECBAIXA",
                      "REC",
                      false};

// The text with %C header table, %T instalment table, %B settlement table, %L link table, %K header key,
// %I instalment key, %N settlement key and %S the side's column suffix.
QString Sql(const TnLado &l, const char *texto)
{
    QString s = QString::fromUtf8(texto);
    // None of the substituted names contains a percent sign, so one replacement cannot disturb a
    // later one. On the payable side "VALOR%SCAB" becomes VALORPAGCAB. A literal percent followed
    // by one of these letters, as in a LIKE pattern, would be replaced too.
    s.replace(L("%C"), L(l.Cab))
        .replace(L("%T"), L(l.Tit))
        .replace(L("%B"), L(l.Baixa))
        .replace(L("%L"), L(l.Link))
        .replace(L("%K"), L(l.ChaveCab))
        .replace(L("%I"), L(l.ChaveTit))
        .replace(L("%N"), L(l.ChaveBaixa))
        .replace(L("%S"), L(l.Sufixo));
    return s;
}

void AtualizarCabecalho(const TnLado &l, TnDMConexao &con, int escrit, int cab)
{
    const QVariantList chave = {escrit, cab};
    // Count and total are recomputed from the instalment rows instead of adjusted, so repeating
    // the call gives the same result. A header left with no instalments gets 0 in both, the
    // coalesce covering the null sum.
    con.ExecuteDirect(Sql(l, "update %C set PARCELASCAB = (select count(*) from %T P where P.CODIGOESCRIT = "
                             "%C.CODIGOESCRIT and P.%K = %C.%K), VALOR%SCAB = coalesce((select ") +
                          nSQLValor(Sql(l, "sum(P.VALOR%S)")) +
                          Sql(l, " from %T P where P.CODIGOESCRIT = %C.CODIGOESCRIT and P.%K = %C.%K), 0) where "
                                 "CODIGOESCRIT = ? and %K = ?"),
                      chave);
    if (!l.SituacaoNoCabecalho)
        return;
    // What was paid comes from the settlement rows, not from the balances, so those rows must
    // already be inserted or deleted when this runs.
    const Decimal pago =
        DecimalOuZero(nDMSQLDataSet::PegarValorCampo(L(l.Baixa), nSQLValor(L("sum(VALORBAIXA)")),
                                                     Sql(l, "CODIGOESCRIT = ? and %K = ?"), chave, &con),
                      L("VALORBAIXA"));
    // Read back after the update above, so the comparison uses the new total.
    const Decimal total =
        DecimalOuZero(nDMSQLDataSet::PegarValorCampo(L(l.Cab), Sql(l, "VALOR%SCAB"),
                                                     Sql(l, "CODIGOESCRIT = ? and %K = ?"), chave, &con),
                      Sql(l, "VALOR%SCAB"));
    // With a total of 100.00, nothing paid gives 1 (open), 40.00 gives 2 (partly settled) and
    // 100.00 or more gives 3 (settled). The test for nothing paid comes first, so a header with a
    // total of 0 and no settlement stays open.
    const int situacao = pago <= Decimal() ? 1 : pago >= total ? 3 : 2;
    con.ExecuteDirect(Sql(l, "update %C set SITUACAO%S = ? where CODIGOESCRIT = ? and %K = ?"),
                      {situacao, escrit, cab});
}

// Inserts one row per planned instalment and returns the new codes in the order of the plan. The
// header's count and total are not touched here; AtualizarCabecalho does that.
QList<qint64> GravarParcelas(const TnLado &l, TnDMConexao &con, const TnDadosParcelas &d,
                             const QList<nFprParcelamento::TnParcela> &parcelas)
{
    QList<qint64> codigos;
    // Instalment codes are numbered within the office, not within the header; the insert runs
    // inside the callback, with the code it is handed.
    for (const nFprParcelamento::TnParcela &p : parcelas)
        codigos << nDMSQLDataSet::nProximoCodigoSeguro(
            L(l.Tit), L(l.ChaveTit), L("CODIGOESCRIT = ?"), {d.CodigoEscrit},
            [&](qint64 codigo) {
                // A new instalment starts open: balance and nominal equal its value, situation is
                // 1 and the interest, fine, discount and fee columns are 0. The document is cut to
                // 20 characters and the history to 100.
                con.ExecuteDirect(
                    Sql(l, "insert into %T (CODIGOESCRIT, %K, %I, PARCELA%S, DATALANCAMENTO%S, DATAVENCIMENTO%S, "
                           "VALOR%S, SALDO%S, NOMINAL%S, SITUACAO%S, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTO%S, "
                           "HISTORICO%S, JURO%S, MULTA%S, DESCONTO%S, TARIFA%S, ORIGEM%S) values (?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, 1, ?, ?, ?, ?, 0, 0, 0, 0, ?)"),
                    {d.CodigoEscrit, d.CodigoCab, codigo, p.Parcela, p.Lancamento, p.Vencimento,
                     QVariant::fromValue(p.Valor), QVariant::fromValue(p.Valor), QVariant::fromValue(p.Valor),
                     d.CodigoConta, d.CodigoPessoaFin, d.Documento.left(20), d.Historico.left(100), d.Origem});
            },
            {}, &con);
    return codigos;
}

bool TemBaixa(const TnLado &l, TnDMConexao &con, int escrit, int cab, int titulo)
{
    // Instalment 0 asks about the whole header: a settlement of any of its instalments is enough.
    if (titulo > 0)
        return nDMSQLDataSet::PegarTemRegistro(L(l.Baixa), Sql(l, "CODIGOESCRIT = ? and %K = ? and %I = ?"),
                                               {escrit, cab, titulo}, &con);
    return nDMSQLDataSet::PegarTemRegistro(L(l.Baixa), Sql(l, "CODIGOESCRIT = ? and %K = ?"), {escrit, cab}, &con);
}

Decimal Saldo(const TnLado &l, TnDMConexao &con, int escrit, int titulo, bool *existe)
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L(l.Tit), Sql(l, "SALDO%S"),
                                                      Sql(l, "CODIGOESCRIT = ? and %I = ?"), {escrit, titulo}, &con);
    // A null balance is reported as not existing. The function returns zero in that case too, so
    // only `existe` tells a missing instalment from a fully settled one; callers that don't need
    // this may pass null.
    if (existe)
        *existe = !nValor::IsNull(v);
    return DecimalOuZero(v, Sql(l, "SALDO%S"));
}

// The instalment's balance moved by `delta`, worked out exactly here: SQLite keeps NUMERIC as REAL, so the
// arithmetic is not left to the database (33.34 - 20.00 - 13.34 is not 0 there).
void MoverSaldo(const TnLado &l, TnDMConexao &con, int escrit, int cab, int titulo, const Decimal &delta)
{
    // A settlement passes a negative delta and an undo a positive one. The stored balance is read
    // anew on each call, so several moves of the same instalment add up.
    const QVariantList chave = {escrit, cab, titulo};
    const Decimal saldo =
        DecimalOuZero(nDMSQLDataSet::PegarValorCampo(L(l.Tit), Sql(l, "SALDO%S"),
                                                     Sql(l, "CODIGOESCRIT = ? and %K = ? and %I = ?"), chave, &con),
                      Sql(l, "SALDO%S"));
    con.ExecuteDirect(Sql(l, "update %T set SALDO%S = ? where CODIGOESCRIT = ? and %K = ? and %I = ?"),
                      {QVariant::fromValue(Nutil::RoundValor(saldo + delta, 2)), escrit, cab, titulo});
}

// Open while nothing was settled, settled at a balance of 0, partly settled in between.
void AtualizarSituacaoParcela(const TnLado &l, TnDMConexao &con, int escrit, int cab, int titulo)
{
    // Judged from the stored balance, so it must follow MoverSaldo. For a value of 100.00, a
    // balance of 100.00 gives 1, 60.00 gives 2 and 0 gives 3. The zero test comes first, so an
    // instalment with a value of 0 counts as settled.
    con.ExecuteDirect(Sql(l, "update %T set SITUACAO%S = case when SALDO%S <= 0 then 3 when SALDO%S >= VALOR%S then "
                             "1 else 2 end where CODIGOESCRIT = ? and %K = ? and %I = ?"),
                      {escrit, cab, titulo});
}

void Baixar(const TnLado &l, TnDMConexao &con, const TnBaixaTitulo &b)
{
    // Settlement codes are numbered within their instalment, so the same code can occur under
    // different instalments.
    nDMSQLDataSet::nProximoCodigoSeguro(
        L(l.Baixa), L(l.ChaveBaixa), Sql(l, "CODIGOESCRIT = ? and %K = ? and %I = ?"),
        {b.CodigoEscrit, b.CodigoCab, b.CodigoTitulo},
        [&](qint64 codigo) {
            con.ExecuteDirect(Sql(l, "insert into %B (CODIGOESCRIT, %K, %I, %N, DATALANCAMENTOBAIXA, VALORBAIXA, "
                                     "VALORJUROBAIXA, VALORMULTABAIXA, VALORDESCBAIXA, CODIGOACERTO, HISTORICOBAIXA) "
                                     "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {b.CodigoEscrit, b.CodigoCab, b.CodigoTitulo, codigo, b.Data,
                               QVariant::fromValue(b.Valor), QVariant::fromValue(b.Juro), QVariant::fromValue(b.Multa),
                               QVariant::fromValue(b.Desconto), b.CodigoAcerto, b.Historico.left(100)});
        },
        {}, &con);
    // Only the settled value lowers the balance; interest, fine and discount are just stored in
    // the settlement row. Settling 40.00 of an open 100.00 leaves 60.00, whatever interest came
    // with it.
    MoverSaldo(l, con, b.CodigoEscrit, b.CodigoCab, b.CodigoTitulo, -b.Valor);
    // The transaction's link to the instalment it settled (operation 1); one row however many lines settle it.
    if (b.CodigoAcerto > 0 &&
        !nDMSQLDataSet::PegarTemRegistro(L(l.Link),
                                         Sql(l, "CODIGOESCRIT = ? and CODIGOACERTO = ? and "
                                                "%K = ? and %I = ?"),
                                         {b.CodigoEscrit, b.CodigoAcerto, b.CodigoCab, b.CodigoTitulo}, &con))
        con.ExecuteDirect(Sql(l, "insert into %L (CODIGOESCRIT, CODIGOACERTO, %K, %I, OPERACAOACERTO) values (?, ?, ?, "
                                 "?, 1)"),
                          {b.CodigoEscrit, b.CodigoAcerto, b.CodigoCab, b.CodigoTitulo});
    // The balance has moved and the settlement row exists by now; the instalment's situation
    // depends on the first, the header's on the second.
    AtualizarSituacaoParcela(l, con, b.CodigoEscrit, b.CodigoCab, b.CodigoTitulo);
    AtualizarCabecalho(l, con, b.CodigoEscrit, b.CodigoCab);
}

// Undoes everything one transaction settled in an office: its links and settlement rows go, and
// the values return to the balances.
void EstornarBaixas(const TnLado &l, TnDMConexao &con, int escrit, int acerto)
{
    struct Linha {
        int cab, titulo;
        Decimal valor;
    };
    // The rows are copied before the delete, since their values are what must be given back.
    QList<Linha> linhas;
    auto ds = Nutildb::AbrirSQL(Sql(l, "select %K, %I, VALORBAIXA from %B where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                {escrit, acerto}, &con);
    for (ds->First(); !ds->Eof(); ds->Next())
        linhas << Linha{ds->Fields(0)->AsInteger(), ds->Fields(1)->AsInteger(), ds->Fields(2)->AsDecimal()};
    // Only links of operation 1, the kind Baixar writes, are removed. This happens before the
    // empty check, so such links go even when the transaction has no settlement rows.
    con.ExecuteDirect(Sql(l, "delete from %L where CODIGOESCRIT = ? and CODIGOACERTO = ? and OPERACAOACERTO = 1"),
                      {escrit, acerto});
    if (linhas.isEmpty())
        return;
    // All the rows go before the loop, so each header refresh already sees the paid sum without
    // them.
    con.ExecuteDirect(Sql(l, "delete from %B where CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, acerto});
    // One instalment may appear in several rows, each returning its own share. With 33.34 settled
    // by 20.00 and 13.34, the balance goes from 0 to 20.00 (situation 2) and then to 33.34
    // (situation 1).
    for (const Linha &x : linhas) {
        MoverSaldo(l, con, escrit, x.cab, x.titulo, x.valor);
        AtualizarSituacaoParcela(l, con, escrit, x.cab, x.titulo);
        AtualizarCabecalho(l, con, escrit, x.cab);
    }
}

} // namespace

namespace nFprContaPagar
{

QList<qint64> GravarParcelas(TnDMConexao &con, const TnDadosParcelas &dados,
                             const QList<nFprParcelamento::TnParcela> &parcelas)
{
    // The leading :: picks the shared function above, not this namespace's function of the same
    // name.
    return ::GravarParcelas(kPagar, con, dados, parcelas);
}

void AtualizarCabecalho(TnDMConexao &con, int escrit, int cab)
{
    ::AtualizarCabecalho(kPagar, con, escrit, cab);
}

bool TemPagamento(TnDMConexao &con, int escrit, int cab, int pagar)
{
    return TemBaixa(kPagar, con, escrit, cab, pagar);
}

Decimal Saldo(TnDMConexao &con, int escrit, int pagar, bool *existe)
{
    return ::Saldo(kPagar, con, escrit, pagar, existe);
}

void Baixar(TnDMConexao &con, const TnBaixa &b)
{
    ::Baixar(kPagar, con, b);
}

void EstornarBaixas(TnDMConexao &con, int escrit, int acerto)
{
    ::EstornarBaixas(kPagar, con, escrit, acerto);
}

} // namespace nFprContaPagar

namespace nFprContaReceber
{

QList<qint64> GravarParcelas(TnDMConexao &con, const TnDadosParcelas &dados,
                             const QList<nFprParcelamento::TnParcela> &parcelas)
{
    return ::GravarParcelas(kReceber, con, dados, parcelas);
}

void AtualizarCabecalho(TnDMConexao &con, int escrit, int cab)
{
    ::AtualizarCabecalho(kReceber, con, escrit, cab);
}

bool TemRecebimento(TnDMConexao &con, int escrit, int cab, int receber)
{
    return TemBaixa(kReceber, con, escrit, cab, receber);
}

// Looks at the transaction links, not at the settlements TemRecebimento checks, and accepts a link
// of any operation, so the two can give different answers.
bool TemTransacao(TnDMConexao &con, int escrit, int cab)
{
    return nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCR"), L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
                                           {escrit, cab}, &con);
}

Decimal Saldo(TnDMConexao &con, int escrit, int receber, bool *existe)
{
    return ::Saldo(kReceber, con, escrit, receber, existe);
}

void Baixar(TnDMConexao &con, const TnBaixa &b)
{
    ::Baixar(kReceber, con, b);
}

void EstornarBaixas(TnDMConexao &con, int escrit, int acerto)
{
    ::EstornarBaixas(kReceber, con, escrit, acerto);
}

} // namespace nFprContaReceber

// Returns the code of the account the user picked, or 0 when the dialog is cancelled, cannot be
// answered or ends with nothing selected.
int nFprSolicitarConta(const QString &pergunta, int escrit, TnDMConexao *con)
{
    QStringList opcoes;
    QList<int> codigos;
    // An account flagged in EHPLANOESPEC is offered only if it belongs to this office or to none
    // (0 or null); the others are offered to every office.
    auto ds = Nutildb::AbrirSQL(L("select CODIGOCONTA, CLASSIFCONTA, DESCRCONTA from FPRCONTA where TIPOCONTA = 2 and "
                                  "MODALIDADECONTA between 1 and 4 and (coalesce(EHPLANOESPEC, '0') <> '1' or "
                                  "coalesce(CODIGOESCRITORIO, 0) in (0, ?)) order by CLASSIFCONTA"),
                                {escrit}, con);
    // Both lists grow together, so the position chosen in the dialog is also the position of the
    // account's code.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        codigos << ds->Fields(0)->AsInteger();
        opcoes << L("%1 - %2 %3").arg(ds->Fields(0)->AsString(), ds->Fields(1)->AsString(), ds->Fields(2)->AsString());
    }
    int escolhida = -1;
    try {
        if (!Ndialogs::nInputQueryListBox(pergunta, opcoes, escolhida))
            return 0;
    } catch (const EnException &) {
        return 0; // a dialog nobody answers counts as no answer
    }
    // The index starts at -1, and the range check turns an untouched selection or an empty list
    // into 0.
    return escolhida >= 0 && escolhida < codigos.size() ? codigos.at(escolhida) : 0;
}
