/*
 * Turns a client's open titles into a new receivable with its own instalments, and can undo or
 * reload that negotiation. Origins come from four places (financial receivables, rental titles,
 * rent receipts without titles, sale commissions) and share one structure, so the origin kind and
 * the receipt code decide which table a title is read from and written to. TitulosAbertos offers
 * the titles, Salvar recalculates, checks and writes them in one transaction, and Excluir and
 * Carregar find them again through the link tables Salvar filled. Situation 4 marks a negotiated
 * origin, except for receipts, where the link row alone does.
 */
#include "framework/finance/Negociacao.h"

#include "framework/finance/BoletoFinanceiro.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/TitulosPagar.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace nFprNegociacao
{

namespace
{

// Money is brought to two decimals at each step that yields an amount, so that the later exact
// comparisons of totals work on cents.
Decimal R(const Decimal &v)
{
    return Nutil::RoundValor(v, 2);
}

QVariant Dec(const Decimal &v)
{
    return QVariant::fromValue(v);
}

// Null reads as 0, so callers that must tell a missing row from a zero test for null before
// calling this.
int Inteiro(const QVariant &v)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L("código"));
}

Decimal DecimalOuZero(const QVariant &v)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("valor"));
}

// Rent receipts (RE) with the person who pays them (REV, TIPOPESSOA 2) and their generated titles (TI): those
// without titles have TI.CODIGOTITULO null.
QString RecibosSemTitulo()
{
    // Only the joins are here: both users add "TI.CODIGOTITULO is null" themselves. The joins to
    // RT and TI must stay left joins, as inner ones would drop exactly the receipts that are
    // sought.
    return L("RECIBO RE join RECIBOEVENTO REV on REV.CODIGOESCRIT = RE.CODIGOESCRIT and REV.CODIGORECIBO = "
             "RE.CODIGORECIBO and REV.TIPOPESSOA = 2 left join RECIBOTITULOS RT on RT.CODIGOESCRIT = RE.CODIGOESCRIT "
             "and RT.CODIGORECIBO = RE.CODIGORECIBO and RT.CODIGOIMOVEL = RE.CODIGOIMOVEL and RT.CODIGOPESSOAFIN = "
             "REV.CODIGOPESSOAFIN left join TITULOS TI on TI.CODIGOESCRIT = RT.CODIGOESCRIT and TI.CODIGOTITULO = "
             "RT.CODIGOTITULO and TI.CODIGOPESSOAFIN = RT.CODIGOPESSOAFIN");
}

// An origin of `origem` from its codes, due date and open value (also its total until charges are added).
TnTitulo Origem(int origem, int cab, int codigo, const QDate &vencimento, const Decimal &nominal)
{
    // The account is not set here; a caller that has one fills it afterwards.
    TnTitulo t;
    t.Origem = origem;
    t.CodigoReceberCab = cab;
    t.CodigoReceber = codigo;
    t.Vencimento = vencimento;
    t.Nominal = t.Total = nominal;
    return t;
}

// A rent receipt as an origin from a row of its code, property, due date, rent, fine and entry date.
TnTitulo Recibo(TnClientDataSet &q)
{
    TnTitulo t;
    // A receipt shares its origin with the rental titles; only CodigoRecibo above 0 tells them
    // apart, which is why Salvar tests that field before the origin.
    t.Origem = kOrigemLocacao;
    t.CodigoRecibo = t.CodigoReceber = q.Fields(0)->AsInteger();
    t.CodigoImovel = q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsInteger();
    t.Vencimento = q.Fields(2)->AsDate();
    t.Nominal = R(DecimalOuZero(q.Fields(3)->Value()));
    t.Multa = R(DecimalOuZero(q.Fields(4)->Value()));
    // With a rent of 1000.00 and a fine of 100.00 the receipt starts at 1100.00, before any
    // interest or discount.
    t.Total = t.Nominal + t.Multa;
    t.Lancamento = q.Fields(5)->IsNull() ? QDate() : q.Fields(5)->AsDate();
    return t;
}

} // namespace

Decimal CalcularJuro(const QDate &dataNegociacao, const QDate &vencimento, const Decimal &base,
                     const Decimal &taxaMensal)
{
    // A missing date or a rate of zero or less means no interest rather than an error.
    if (!dataNegociacao.isValid() || !vencimento.isValid() || taxaMensal <= Decimal())
        return Decimal();
    // The count is positive only when the first date is after the due date; a title due today or
    // later bears nothing.
    const qint64 dias = vencimento.daysTo(dataNegociacao);
    if (dias <= 0)
        return Decimal();
    // Simple interest with the rate in percent per month of 30 days, hence 3000 = 100 * 30. For
    // 1000.00 at 2 a month and 15 days: 1000 * 2 * 15 / 3000 = 10.00. Dividing last keeps the
    // rounding to one step; callers round the result to cents.
    return (base * taxaMensal * Decimal(static_cast<int>(dias))).Div(Decimal(3000), 10);
}

// Interest falls on the nominal value plus the fine, and the discount comes off last. With
// 1000.00, a fine of 20.00, a rate of 3 and 10 days late, interest is 1020 * 3 * 10 / 3000 =
// 10.20; a discount of 30.20 leaves 1000.00. It starts from the parts and not from the old Total,
// so repeating it does not pile up charges. A large discount can make Total negative, which Salvar
// refuses.
void TnTitulo::Calcular(const QDate &dataNegociacao)
{
    const Decimal base = R(Nominal) + R(Multa);
    Juro = R(CalcularJuro(dataNegociacao, Vencimento, base, TaxaJuro));
    Total = R(base + Juro) - R(Desconto);
}

// Adds the stored totals as they are; after changing a charge, call Calcular on the title first.
Decimal TnNegociacao::TotalEntrada() const
{
    Decimal t;
    for (const TnTitulo &x : Entrada)
        t += x.Total;
    return t;
}

Decimal TnNegociacao::TotalSaida() const
{
    Decimal t;
    for (const TnParcelaNova &x : Saida)
        t += x.Total();
    return t;
}

// Replaces any earlier plan. The instalments share out TotalEntrada, and interest and fee are kept
// beside each Valor, not inside it, because Salvar compares the sum of the Valor fields with the
// origins. The due date is passed as the later date: 500.00 due 60 days after the negotiation at 1
// a month bears 500 * 1 * 60 / 3000 = 10.00.
void TnNegociacao::GerarParcelamento()
{
    Saida.clear();
    const auto parcelas =
        nFprParcelamento::Gerar(TotalEntrada(), Parcelas, PrimeiroVencimento, TipoVencimento, Prazo, DataAcerto);
    for (const nFprParcelamento::TnParcela &p : parcelas) {
        TnParcelaNova n;
        n.Parcela = p;
        // Interest runs from the negotiation to each due date.
        n.Juro = R(CalcularJuro(p.Vencimento, DataAcerto, p.Valor, TaxaJuro));
        n.Tarifa = R(Tarifa);
        Saida << n;
    }
}

// Runs one query per source and merges the results. Its conditions mirror the checks Salvar makes
// again before writing, so a change to what counts as open belongs in both.
QList<TnTitulo> TitulosAbertos(int escrit, int pessoa)
{
    QList<TnTitulo> out;
    auto q = Nutildb::AbrirSQL(L("select CODIGORECEBERCAB, CODIGORECEBER, DATAVENCIMENTOREC, SALDOREC, CODIGOCONTA "
                                 "from FPRCONTARECEBER where CODIGOESCRIT = ? and CODIGOPESSOAFIN = ? and SALDOREC > 0 "
                                 "and SITUACAOREC in (1, 2) order by DATAVENCIMENTOREC, CODIGORECEBER"),
                               {escrit, pessoa});
    for (q->First(); !q->Eof(); q->Next()) {
        TnTitulo t = Origem(kOrigemFinanceira, q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger(),
                            q->Fields(2)->AsDate(), q->Fields(3)->AsDecimal());
        t.CodigoConta = q->Fields(4)->AsInteger();
        out << t;
    }
    // A rental title has no balance column in this query: it is the value less the payments so
    // far. A title of 800.00 with 300.00 paid is offered at 500.00; coalesce makes a title without
    // payments keep its full value instead of turning null.
    q = Nutildb::AbrirSQL(
        L("select T.CODIGOTITULO, T.DTVENCTO, ") +
            nSQLValor(L("T.VLR - coalesce((select sum(B.VLRNOMINAL) from TITULOSBAIXA B where B.CODIGOESCRIT = "
                        "T.CODIGOESCRIT and B.CODIGOTITULO = T.CODIGOTITULO), 0)")) +
            L(" from TITULOS T where T.CODIGOESCRIT = ? and T.CODIGOPESSOAFIN = ? and T.OPERACAO = 1 "
              "and T.SITUACAO in (0, 2) order by T.DTVENCTO, T.CODIGOTITULO"),
        {escrit, pessoa});
    // The situation may still say open when the payments cover the value, so titles without a
    // positive balance are left out here.
    for (q->First(); !q->Eof(); q->Next())
        if (const TnTitulo t = Origem(kOrigemLocacao, 0, q->Fields(0)->AsInteger(), q->Fields(1)->AsDate(),
                                      R(DecimalOuZero(q->Fields(2)->Value())));
            t.Nominal > Decimal())
            out << t;
    // The receipt's fine is its amount with the fine, less the rent.
    q = Nutildb::AbrirSQL(L("select distinct RE.CODIGORECIBO, RE.CODIGOIMOVEL, RE.DTVENCIMENTO, RE.VLRALUGUEL, "
                            "coalesce(RE.VLRMULTA - RE.VLRALUGUEL, 0), RE.DTLANCAMENTO from %1 where TI.CODIGOTITULO "
                            "is null and RE.CODIGOESCRIT = ? and "
                            "REV.CODIGOPESSOAFIN = ? and not exists "
                            "(select 1 from FPRACERTORECIBO N where N.CODIGOESCRIT = RE.CODIGOESCRIT and "
                            "N.CODIGORECIBO = RE.CODIGORECIBO) order by RE.DTVENCIMENTO, RE.CODIGORECIBO")
                              .arg(RecibosSemTitulo()),
                          {escrit, pessoa});
    // Only the rent is tested: a receipt whose rent is zero is not offered, even if it has a fine.
    for (q->First(); !q->Eof(); q->Next())
        if (const TnTitulo t = Recibo(*q); t.Nominal > Decimal())
            out << t;
    // The person is held by the commission's header row, so the join is needed to filter by
    // client.
    q = Nutildb::AbrirSQL(
        L("select RE.CODIGOVENDA, RE.CODIGOCOMISSAOREC, RE.DATAVENCIMENTO, RE.VALOR from "
          "VENDACOMISSAORECEBER RE join VENDACOMISSAORECEBERCAB RC on RC.CODIGOESCRIT = RE.CODIGOESCRIT "
          "and RC.CODIGOVENDA = RE.CODIGOVENDA where RE.CODIGOESCRIT = ? and RC.CODIGOPESSOAFIN = ? "
          "and RE.SITUACAODOC = 1 order by RE.DATAVENCIMENTO, RE.CODIGOVENDA, RE.CODIGOCOMISSAOREC"),
        {escrit, pessoa});
    // The sale code travels in CodigoReceberCab and the commission code in CodigoReceber; Salvar
    // relies on that placing when it looks up, updates and links the commission.
    for (q->First(); !q->Eof(); q->Next())
        if (const TnTitulo t = Origem(kOrigemVenda, q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger(),
                                      q->Fields(2)->AsDate(), R(DecimalOuZero(q->Fields(3)->Value())));
            t.Nominal > Decimal())
            out << t;
    // Each query is sorted only within itself. The stable sort puts all sources in one order by
    // due date, and titles due on the same day keep the order of the queries: financial, rental,
    // receipts, commissions.
    std::stable_sort(out.begin(), out.end(),
                     [](const TnTitulo &a, const TnTitulo &b) { return a.Vencimento < b.Vencimento; });
    return out;
}

// Checks that need no lock on the data come first, then the transaction re-reads the origins and
// writes. `n` is changed on the way: titles are recalculated, a missing account and plan are
// filled in, and the new codes are stored in it.
int Salvar(TnNegociacao &n)
{
    if (n.Entrada.isEmpty())
        throw EnException(TFprMensagens::NegociacaoSemTitulos());
    // Each total follows its charges (a fine changed without a new calculation) and is never below 0; a plan made
    // from other totals is made again.
    const Decimal antes = n.TotalEntrada();
    // A title due after the negotiation date gets no interest here, whatever the caller had put in
    // Juro, since Calcular overwrites it.
    for (TnTitulo &t : n.Entrada) {
        t.Calcular(n.DataAcerto);
        if (t.Total < Decimal())
            throw EnException(TFprMensagens::NegociacaoTotalNegativo(t.CodigoReceber));
    }
    // An emptied plan is built again further down from the new totals; a plan the user adjusted
    // survives only while the total of the origins is unchanged.
    if (n.TotalEntrada() != antes)
        n.Saida.clear();
    // A negotiation may not be dated before the office's start date. The start date itself is
    // accepted, and an office without one has no such limit.
    const QVariant inicio = nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), L("DATAINICIOUTILFPR"),
                                                           L("CODIGOESCRIT = ?"), {n.CodigoEscrit});
    if (!nValor::IsNull(inicio) && nValor::AsDate(inicio, L("DATAINICIOUTILFPR")) > n.DataAcerto)
        throw EnException(
            TFprMensagens::DataMenorQueInicialControleCaixa(nValor::AsDate(inicio, L("DATAINICIOUTILFPR"))));
    if (!nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"), {n.CodigoPessoaFin}))
        throw EnException(TFprMensagens::ClienteFornecedorNaoLocalizada());
    // Without a chosen account the first origin's is used. TitulosAbertos fills it only for
    // financial titles, so the order of Entrada matters; the lookup below refuses an account that
    // does not exist.
    if (n.CodigoConta <= 0)
        n.CodigoConta = n.Entrada.first().CodigoConta;
    const QVariant tipoConta =
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"), {n.CodigoConta});
    // The null test must precede the type test: Inteiro would make 0 of a missing account, and the
    // user would be told it is not analytic instead of not found.
    if (nValor::IsNull(tipoConta))
        throw EnException(TFprMensagens::ContaNaoLocalizada());
    // Only analytic accounts (type 2) take entries; a synthetic one just groups others.
    if (Inteiro(tipoConta) != 2)
        throw EnException(TFprMensagens::ContaAnalitica());
    if (n.Saida.isEmpty())
        n.GerarParcelamento();
    // The comparison is exact and leaves out interest and fees. Three instalments of 33.33 against
    // origins of 100.00 add up to 99.99 and are refused; the missing cent must be in one of them.
    Decimal nominal;
    for (const TnParcelaNova &p : n.Saida)
        nominal += p.Parcela.Valor;
    if (nominal != n.TotalEntrada())
        throw EnException(TFprMensagens::NegociacaoTotalDiferente(n.TotalEntrada(), nominal));

    // Everything from here to Commit belongs to one transaction, and an exception in any step
    // leaves the function before the Commit.
    TnDMConexao &con = nDMConexao();
    TnTransacao tr(con);
    // The origins are checked again inside the write: a title received or negotiated meanwhile is refused.
    QSet<QString> vistos;
    for (const TnTitulo &t : n.Entrada) {
        QVariant linha;
        // This test must come before the one on the origin, because receipts also carry
        // kOrigemLocacao and would otherwise be searched for in TITULOS under a receipt code. The
        // constants 0 and 1 stand in for an open situation and a receivable operation, so the
        // rental check below passes unchanged.
        if (t.CodigoRecibo > 0)
            // Still without titles, not taken by another negotiation, paid by the person: the same row as an open
            // rental title's.
            linha = nDMSQLDataSet::PegarValorCampo(
                RecibosSemTitulo(), L("0, 1, REV.CODIGOPESSOAFIN"),
                L("TI.CODIGOTITULO is null and RE.CODIGOESCRIT = ? and RE.CODIGORECIBO = ? and REV.CODIGOPESSOAFIN = ? "
                  "and not exists (select 1 "
                  "from FPRACERTORECIBO N where N.CODIGOESCRIT = RE.CODIGOESCRIT and N.CODIGORECIBO = "
                  "RE.CODIGORECIBO)"),
                {n.CodigoEscrit, t.CodigoRecibo, n.CodigoPessoaFin}, &con);
        else if (t.Origem == kOrigemLocacao)
            linha = nDMSQLDataSet::PegarValorCampo(L("TITULOS"), L("SITUACAO, OPERACAO, CODIGOPESSOAFIN"),
                                                   L("CODIGOESCRIT = ? and CODIGOTITULO = ?"),
                                                   {n.CodigoEscrit, t.CodigoReceber}, &con);
        else if (t.Origem == kOrigemVenda)
            linha = nDMSQLDataSet::PegarValorCampo(
                L("VENDACOMISSAORECEBER RE join VENDACOMISSAORECEBERCAB RC on RC.CODIGOESCRIT = RE.CODIGOESCRIT and "
                  "RC.CODIGOVENDA = RE.CODIGOVENDA"),
                L("RE.SITUACAODOC, RC.CODIGOPESSOAFIN"),
                L("RE.CODIGOESCRIT = ? and RE.CODIGOVENDA = ? and RE.CODIGOCOMISSAOREC = ?"),
                {n.CodigoEscrit, t.CodigoReceberCab, t.CodigoReceber}, &con);
        else
            linha = nDMSQLDataSet::PegarValorCampo(L("FPRCONTARECEBER"), L("SITUACAOREC, SALDOREC, CODIGOPESSOAFIN"),
                                                   L("CODIGOESCRIT = ? and CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                                                   {n.CodigoEscrit, t.CodigoReceberCab, t.CodigoReceber}, &con);
        // No row means the title is gone, or, for a receipt, that one of the conditions no longer
        // holds, for instance because another negotiation took it.
        if (nValor::IsNull(linha))
            throw EnException(TFprMensagens::TituloNaoLocalizado(t.CodigoReceber));
        const QVariantList l = linha.toList();
        const int situacao = Inteiro(l.value(0));
        bool aberto = false;
        // The columns differ by source: the second value is the operation for rentals, the person
        // for commissions and the balance for financial titles. Change a select above and its
        // branch here together.
        if (t.Origem == kOrigemLocacao)
            aberto = (situacao == 0 || situacao == 2) && Inteiro(l.value(1)) == 1 &&
                     Inteiro(l.value(2)) == n.CodigoPessoaFin;
        else if (t.Origem == kOrigemVenda)
            aberto = situacao == 1 && Inteiro(l.value(1)) == n.CodigoPessoaFin;
        else
            aberto = (situacao == 1 || situacao == 2) && DecimalOuZero(l.value(1)) > Decimal() &&
                     Inteiro(l.value(2)) == n.CodigoPessoaFin;
        // The receipt code is part of the key because a receipt and a rental title can have the
        // same number and the same origin.
        const QString chave =
            L("%1|%2|%3|%4").arg(t.Origem).arg(t.CodigoReceberCab).arg(t.CodigoReceber).arg(t.CodigoRecibo);
        // The same title listed twice in Entrada is refused too; otherwise its debt would be
        // counted twice in the new plan.
        if (!aberto || vistos.contains(chave))
            throw EnException(TFprMensagens::TituloNaoNegociavel(t.CodigoReceber));
        vistos.insert(chave);
    }
    const QDateTime agora = QDateTime::currentDateTime();
    // This is the sum of the new instalments' totals, not of the origins. It goes to VALORACERTO
    // and VALORRECCAB, while VALORNEGOCIACAO receives TotalEntrada.
    const Decimal total = n.TotalSaida();
    n.CodigoAcerto = static_cast<int>(nDMSQLDataSet::nProximoCodigoSeguro(
        L("FPRACERTO"), L("CODIGOACERTO"), L("CODIGOESCRIT = ?"), {n.CodigoEscrit}, [&](qint64 codigo) {
            // TIPOACERTO 2 is what marks the row as a negotiation: Excluir refuses and Carregar
            // ignores a settlement of another type.
            Nutildb::ExecutarSQLDireto(L("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, "
                                         "FINALIDADEACERTO, VALORACERTO, TEMEXTORNO, CODIGOUSUARIO, "
                                         "DATAHORAALTERACAO, ORIGEMDADO) values (?, ?, ?, 2, 1, ?, 0, ?, ?, 2)"),
                                       {n.CodigoEscrit, codigo, n.DataAcerto, Dec(total),
                                        con.CodigoUsuario() > 0 ? QVariant(con.CodigoUsuario()) : QVariant(), agora});
        }));
    // The new receivable, negotiated in origin, holding the plan.
    n.CodigoReceberCab = static_cast<int>(nDMSQLDataSet::nProximoCodigoSeguro(
        L("FPRCONTARECEBERCAB"), L("CODIGORECEBERCAB"), L("CODIGOESCRIT = ?"), {n.CodigoEscrit}, [&](qint64 codigo) {
            // The number of instalments and the first due date come from the plan itself, not from
            // the Parcelas and PrimeiroVencimento fields, so a plan changed by hand is recorded as
            // it stands.
            Nutildb::ExecutarSQLDireto(
                L("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, "
                  "DATALANCAMENTORECCAB, DATAENTRADARECCAB, TIPODOCCAB, CODIGOEMPRESACFGBOLETO, CODIGOCONTA, "
                  "HISTORICOCAIXACAB, ORIGEMREC, TIPOVENCTOCAB, DIASVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, "
                  "VALORRECCAB) values (?, ?, ?, ?, ?, 1, ?, ?, ?, 2, ?, ?, ?, ?, ?)"),
                {n.CodigoEscrit, codigo, n.CodigoPessoaFin, n.DataAcerto, n.DataAcerto,
                 n.ConfigBoleto > 0 ? QVariant(n.ConfigBoleto) : QVariant(), n.CodigoConta, n.Complemento.left(300),
                 n.TipoVencimento, n.Prazo, n.Saida.size(), n.Saida.first().Parcela.Vencimento, Dec(total)});
        }));
    // Filled only now because it needs both codes generated above: the header the instalments hang
    // from and the number shown in the document, such as "NEG 15".
    TnDadosParcelas dados;
    dados.CodigoEscrit = n.CodigoEscrit;
    dados.CodigoCab = n.CodigoReceberCab;
    dados.CodigoConta = n.CodigoConta;
    dados.CodigoPessoaFin = n.CodigoPessoaFin;
    dados.Documento = L("NEG %1").arg(n.CodigoAcerto);
    dados.Historico = n.Complemento;
    dados.Origem = 2;
    QList<nFprParcelamento::TnParcela> parcelas;
    // The instalments are copied, so n.Saida keeps the value without interest.
    for (const TnParcelaNova &p : n.Saida) {
        nFprParcelamento::TnParcela x = p.Parcela;
        x.Lancamento = n.DataAcerto;
        x.Valor = p.Total(); // the plan's interest is part of what the client owes
        parcelas << x;
    }
    const QList<qint64> codigos = nFprContaReceber::GravarParcelas(con, dados, parcelas);
    // A receivable instalment tied to the negotiation: 1 an origin, 2 a new instalment.
    const auto ligar = [&n](int cab, qint64 receber, int operacao) {
        Nutildb::ExecutarSQLDireto(L("insert into FPRACERTOCR (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB, "
                                     "CODIGORECEBER, OPERACAOACERTO) values (?, ?, ?, ?, ?)"),
                                   {n.CodigoEscrit, n.CodigoAcerto, cab, receber, operacao});
    };
    // The codes are matched to the plan by position, so GravarParcelas must receive the
    // instalments in the order of n.Saida and return their codes in that same order.
    for (int i = 0; i < codigos.size(); ++i) {
        if (n.Saida.at(i).Tarifa != Decimal())
            Nutildb::ExecutarSQLDireto(L("update FPRCONTARECEBER set TARIFAREC = ? where CODIGOESCRIT = ? and "
                                         "CODIGORECEBER = ?"),
                                       {Dec(n.Saida.at(i).Tarifa), n.CodigoEscrit, codigos.at(i)});
        // Operation 2 lets Excluir look for payments on the new instalments only, and lets
        // Carregar tell them from the origins.
        ligar(n.CodigoReceberCab, codigos.at(i), 2);
    }
    // The origins are negotiated: their balance stays, to be given back if the negotiation is undone.
    for (const TnTitulo &t : n.Entrada) {
        // As in the check above, the receipt is handled before the origin is looked at. Rent and
        // fine are stored in the link, so Carregar shows the amounts as negotiated.
        if (t.CodigoRecibo > 0) {
            // A receipt has no situation of its own: the link keeps it from being offered again.
            Nutildb::ExecutarSQLDireto(L("insert into FPRACERTORECIBO (CODIGOESCRIT, CODIGOACERTO, CODIGORECIBO, "
                                         "CODIGOIMOVEL, CODIGOPESSOAFIN, VALORRECIBO, MULTARECIBO) values (?, ?, ?, "
                                         "?, ?, ?, ?)"),
                                       {n.CodigoEscrit, n.CodigoAcerto, t.CodigoRecibo,
                                        t.CodigoImovel > 0 ? QVariant(t.CodigoImovel) : QVariant(), n.CodigoPessoaFin,
                                        Dec(t.Nominal), Dec(t.Multa)});
            continue;
        }
        // Situation 4 takes the title out of TitulosAbertos, which lists only 0 and 2; the link
        // row is what lets Excluir find it again.
        if (t.Origem == kOrigemLocacao) {
            Nutildb::ExecutarSQLDireto(L("update TITULOS set SITUACAO = 4 where CODIGOESCRIT = ? and CODIGOTITULO = ?"),
                                       {n.CodigoEscrit, t.CodigoReceber});
            Nutildb::ExecutarSQLDireto(
                L("insert into FPRACERTOTT (CODIGOESCRIT, CODIGOACERTO, CODIGOTITULO) values (?, ?, ?)"),
                {n.CodigoEscrit, n.CodigoAcerto, t.CodigoReceber});
            continue;
        }
        // Commissions are offered only in situation 1, so 4 hides them in the same way.
        if (t.Origem == kOrigemVenda) {
            Nutildb::ExecutarSQLDireto(L("update VENDACOMISSAORECEBER set SITUACAODOC = 4 where CODIGOESCRIT = ? and "
                                         "CODIGOVENDA = ? and CODIGOCOMISSAOREC = ?"),
                                       {n.CodigoEscrit, t.CodigoReceberCab, t.CodigoReceber});
            Nutildb::ExecutarSQLDireto(L("insert into FPRACERTOCOR (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDA, "
                                         "CODIGOCOMISSAOREC) values (?, ?, ?, ?)"),
                                       {n.CodigoEscrit, n.CodigoAcerto, t.CodigoReceberCab, t.CodigoReceber});
            continue;
        }
        // A financial title is addressed by header and instalment code together. Only the
        // situation changes; Excluir later compares the untouched balance with the value to decide
        // how to reopen it.
        Nutildb::ExecutarSQLDireto(L("update FPRCONTARECEBER set SITUACAOREC = 4 where CODIGOESCRIT = ? and "
                                     "CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                                   {n.CodigoEscrit, t.CodigoReceberCab, t.CodigoReceber});
        ligar(t.CodigoReceberCab, t.CodigoReceber, 1);
    }
    // The new instalments' boletos, under the negotiation's configuration, in the same write.
    if (n.ConfigBoleto > 0)
        nFprBoleto::GerarBoletosReceber(con, n.CodigoEscrit, n.CodigoReceberCab, n.ConfigBoleto);
    // Keeps the terms of the negotiation, which the receivable does not hold in full, such as rate
    // and fee, so that Carregar can show them again. Codes of 0 are written as null.
    Nutildb::ExecutarSQLDireto(
        L("insert into FPRACERTONEGOCIACAO (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB, CODIGOPESSOAFIN, "
          "CODIGOCONTA, CODIGOHISTCTB, COMPLEMENTO, PARCELAS, VALORNEGOCIACAO, DATAVENCTO, TIPOVENCTO, DIASVENCTO, "
          "TAXAJURO, TARIFA, CODIGOEMPRESACFGBOLETO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {n.CodigoEscrit, n.CodigoAcerto, n.CodigoReceberCab, n.CodigoPessoaFin, n.CodigoConta,
         n.CodigoHistorico > 0 ? QVariant(n.CodigoHistorico) : QVariant(), n.Complemento.left(300), n.Saida.size(),
         Dec(n.TotalEntrada()), n.PrimeiroVencimento, n.TipoVencimento, n.Prazo, Dec(n.TaxaJuro), Dec(n.Tarifa),
         n.ConfigBoleto > 0 ? QVariant(n.ConfigBoleto) : QVariant()});
    tr.Commit();
    return n.CodigoAcerto;
}

// Reverses Salvar: refuse if the new debt has moved on, reopen the origins, then delete the new
// receivable and the links. The order matters, as the reopening finds the origins through those
// links.
void Excluir(int escrit, int acerto)
{
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRACERTO"), L("TIPOACERTO"),
                                                         L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, acerto});
    // A missing settlement and one of another type get different messages, so null is tested
    // before the type.
    if (nValor::IsNull(tipo))
        throw EnException(TFprMensagens::NegociacaoNaoLocalizada());
    if (Inteiro(tipo) != 2)
        throw EnException(TFprMensagens::NaoEhNegociacao());
    TnDMConexao &con = nDMConexao();
    TnTransacao tr(con);
    // Gives 0 when the negotiation has no terms row; the steps on the new receivable are then
    // skipped.
    const int cab =
        Inteiro(nDMSQLDataSet::PegarValorCampo(L("FPRACERTONEGOCIACAO"), L("CODIGORECEBERCAB"),
                                               L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, acerto}, &con));
    // Two things block the undoing: a payment on one of the new instalments, or the new receivable
    // appearing in a different settlement, which means its instalments were negotiated again. The
    // later negotiation has to be undone first.
    if (nDMSQLDataSet::PegarTemRegistro(
            L("FPRCONTARECEBERBAIXA"),
            L("CODIGOESCRIT = ? and exists (select 1 from FPRACERTOCR L where L.CODIGOESCRIT = "
              "FPRCONTARECEBERBAIXA.CODIGOESCRIT and L.CODIGORECEBERCAB = FPRCONTARECEBERBAIXA.CODIGORECEBERCAB and "
              "L.CODIGORECEBER = FPRCONTARECEBERBAIXA.CODIGORECEBER and L.CODIGOACERTO = ? and L.OPERACAOACERTO = 2)"),
            {escrit, acerto}, &con) ||
        nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCR"),
                                        L("CODIGOESCRIT = ? and CODIGOACERTO <> ? and CODIGORECEBERCAB = ?"),
                                        {escrit, acerto, cab}, &con))
        throw EnException(TFprMensagens::NegociacaoComRecebimento());
    // The origins open again, partly received when they had been.
    Nutildb::ExecutarSQLDireto(
        L("update FPRCONTARECEBER set SITUACAOREC = case when SALDOREC >= VALORREC then 1 else 2 end where "
          "CODIGOESCRIT = ? and SITUACAOREC = 4 and exists (select 1 from FPRACERTOCR L where L.CODIGOESCRIT = "
          "FPRCONTARECEBER.CODIGOESCRIT and L.CODIGORECEBERCAB = FPRCONTARECEBER.CODIGORECEBERCAB and "
          "L.CODIGORECEBER = FPRCONTARECEBER.CODIGORECEBER and L.CODIGOACERTO = ? and L.OPERACAOACERTO = 1)"),
        {escrit, acerto});
    // Rental titles open again (partly paid when they had payments), sale commissions open.
    Nutildb::ExecutarSQLDireto(
        L("update TITULOS set SITUACAO = case when exists (select 1 from TITULOSBAIXA B where B.CODIGOESCRIT = "
          "TITULOS.CODIGOESCRIT and B.CODIGOTITULO = TITULOS.CODIGOTITULO) then 2 else 0 end where CODIGOESCRIT = ? "
          "and SITUACAO = 4 and CODIGOTITULO in (select L.CODIGOTITULO from FPRACERTOTT L where L.CODIGOESCRIT = ? "
          "and L.CODIGOACERTO = ?)"),
        {escrit, escrit, acerto});
    // The test for situation 4 leaves alone a commission whose situation was changed by something
    // else since; the updates of the other origins do the same.
    Nutildb::ExecutarSQLDireto(
        L("update VENDACOMISSAORECEBER set SITUACAODOC = 1 where CODIGOESCRIT = ? and SITUACAODOC = 4 and exists "
          "(select 1 from FPRACERTOCOR L where L.CODIGOESCRIT = VENDACOMISSAORECEBER.CODIGOESCRIT and L.CODIGOVENDA = "
          "VENDACOMISSAORECEBER.CODIGOVENDA and L.CODIGOCOMISSAOREC = VENDACOMISSAORECEBER.CODIGOCOMISSAOREC and "
          "L.CODIGOACERTO = ?)"),
        {escrit, acerto});
    // The boletos go while the instalments they were issued for still exist.
    if (cab > 0)
        nFprBoleto::RemoverBoletosReceber(con, escrit, cab);
    // The instalments are deleted before the header they refer to.
    if (cab > 0)
        for (const char *tabela : {"FPRCONTARECEBER", "FPRCONTARECEBERFIADOR", "FPRCONTARECEBERCAB"})
            Nutildb::ExecutarSQLDireto(
                L("delete from %1 where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?").arg(L(tabela)), {escrit, cab});
    // Only now may the links go, since the updates above read them. Deleting the FPRACERTORECIBO
    // rows is all it takes to reopen receipts, because TitulosAbertos leaves out only those that
    // have one. The FPRACERTO row goes last, after the rows that carry its code.
    for (const char *tabela :
         {"FPRACERTOCR", "FPRACERTOTT", "FPRACERTOCOR", "FPRACERTORECIBO", "FPRACERTONEGOCIACAO", "FPRACERTO"})
        Nutildb::ExecutarSQLDireto(L("delete from %1 where CODIGOESCRIT = ? and CODIGOACERTO = ?").arg(L(tabela)),
                                   {escrit, acerto});
    tr.Commit();
}

// Rebuilds the negotiation from its terms row, the links and the linked registers. When it returns
// false, `n` has been reset to an empty negotiation, so nothing the caller had in it remains.
bool Carregar(int escrit, int acerto, TnNegociacao &n)
{
    n = TnNegociacao();
    const QVariant cab = nDMSQLDataSet::PegarValorCampo(
        L("FPRACERTONEGOCIACAO"),
        L("CODIGORECEBERCAB, CODIGOPESSOAFIN, CODIGOCONTA, COMPLEMENTO, PARCELAS, DATAVENCTO, TIPOVENCTO, DIASVENCTO, "
          "TAXAJURO, TARIFA, CODIGOEMPRESACFGBOLETO, CODIGOHISTCTB"),
        L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, acerto});
    // The type is part of the condition, so a settlement that is not a negotiation counts as not
    // found.
    const QVariant data =
        nDMSQLDataSet::PegarValorCampo(L("FPRACERTO"), L("DATAACERTO"),
                                       L("CODIGOESCRIT = ? and CODIGOACERTO = ? and TIPOACERTO = 2"), {escrit, acerto});
    if (nValor::IsNull(cab) || nValor::IsNull(data))
        return false;
    // The values are taken by position and must follow the column list of the select above; a new
    // column is best added at its end.
    const QVariantList l = cab.toList();
    n.CodigoEscrit = escrit;
    n.CodigoAcerto = acerto;
    n.DataAcerto = nValor::AsDate(data, L("DATAACERTO"));
    n.CodigoReceberCab = Inteiro(l.value(0));
    n.CodigoPessoaFin = Inteiro(l.value(1));
    n.CodigoConta = Inteiro(l.value(2));
    n.Complemento = nValor::AsString(l.value(3));
    n.Parcelas = Inteiro(l.value(4));
    n.PrimeiroVencimento = nValor::IsNull(l.value(5)) ? QDate() : nValor::AsDate(l.value(5), L("DATAVENCTO"));
    n.TipoVencimento = Inteiro(l.value(6));
    n.Prazo = Inteiro(l.value(7));
    n.TaxaJuro = DecimalOuZero(l.value(8));
    n.Tarifa = DecimalOuZero(l.value(9));
    n.ConfigBoleto = Inteiro(l.value(10));
    n.CodigoHistorico = Inteiro(l.value(11));
    // One select serves both sides of the negotiation; the first column says whether the row is an
    // origin (1) or a new instalment (2), and sorting by it brings the origins first.
    auto q = Nutildb::AbrirSQL(
        L("select L.OPERACAOACERTO, R.CODIGORECEBERCAB, R.CODIGORECEBER, R.DATAVENCIMENTOREC, R.SALDOREC, "
          "R.NOMINALREC, R.CODIGOCONTA, R.PARCELAREC, R.DATALANCAMENTOREC, R.TARIFAREC from FPRACERTOCR L join "
          "FPRCONTARECEBER R on R.CODIGOESCRIT = L.CODIGOESCRIT and R.CODIGORECEBERCAB = L.CODIGORECEBERCAB and "
          "R.CODIGORECEBER = L.CODIGORECEBER where L.CODIGOESCRIT = ? and L.CODIGOACERTO = ? order by "
          "L.OPERACAOACERTO, R.DATAVENCIMENTOREC, R.CODIGORECEBER"),
        {escrit, acerto});
    for (q->First(); !q->Eof(); q->Next()) {
        if (q->Fields(0)->AsInteger() == 1) {
            // An origin's balance was left as it was when it was negotiated, so SALDOREC still
            // gives the amount that was open.
            TnTitulo t = Origem(kOrigemFinanceira, q->Fields(1)->AsInteger(), q->Fields(2)->AsInteger(),
                                q->Fields(3)->AsDate(), q->Fields(4)->AsDecimal());
            t.CodigoConta = q->Fields(6)->AsInteger();
            n.Entrada << t;
        } else {
            // Juro is not filled from the row; only the value and the fee are read back.
            TnParcelaNova p;
            p.Parcela.Parcela = q->Fields(7)->AsInteger();
            p.Parcela.Lancamento = q->Fields(8)->AsDate();
            p.Parcela.Vencimento = q->Fields(3)->AsDate();
            p.Parcela.Valor = q->Fields(5)->AsDecimal();
            p.Tarifa = DecimalOuZero(q->Fields(9)->Value());
            n.Saida << p;
        }
    }
    q = Nutildb::AbrirSQL(
        L("select T.CODIGOTITULO, T.DTVENCTO, T.VLR from FPRACERTOTT L join TITULOS T on "
          "T.CODIGOESCRIT = L.CODIGOESCRIT and T.CODIGOTITULO = L.CODIGOTITULO where L.CODIGOESCRIT = "
          "? and L.CODIGOACERTO = ? order by T.DTVENCTO, T.CODIGOTITULO"),
        {escrit, acerto});
    for (q->First(); !q->Eof(); q->Next())
        n.Entrada << Origem(kOrigemLocacao, 0, q->Fields(0)->AsInteger(), q->Fields(1)->AsDate(),
                            DecimalOuZero(q->Fields(2)->Value()));
    // Rent and fine come from the link and the dates from the receipt. The columns must keep the
    // order Recibo reads: code, property, due date, rent, fine, entry date.
    q = Nutildb::AbrirSQL(L("select L.CODIGORECIBO, L.CODIGOIMOVEL, R.DTVENCIMENTO, L.VALORRECIBO, L.MULTARECIBO, "
                            "R.DTLANCAMENTO "
                            "from FPRACERTORECIBO L join RECIBO R on R.CODIGOESCRIT = L.CODIGOESCRIT and "
                            "R.CODIGORECIBO = L.CODIGORECIBO where L.CODIGOESCRIT = ? and L.CODIGOACERTO = ? order by "
                            "R.DTVENCIMENTO, L.CODIGORECIBO"),
                          {escrit, acerto});
    for (q->First(); !q->Eof(); q->Next())
        n.Entrada << Recibo(*q);
    // As in TitulosAbertos, the sale code goes first and the commission code second, to land in
    // the same fields of the title.
    q = Nutildb::AbrirSQL(
        L("select RE.CODIGOVENDA, RE.CODIGOCOMISSAOREC, RE.DATAVENCIMENTO, RE.VALOR from FPRACERTOCOR "
          "L join VENDACOMISSAORECEBER RE on RE.CODIGOESCRIT = L.CODIGOESCRIT and RE.CODIGOVENDA = "
          "L.CODIGOVENDA and RE.CODIGOCOMISSAOREC = L.CODIGOCOMISSAOREC where L.CODIGOESCRIT = ? and "
          "L.CODIGOACERTO = ? order by RE.DATAVENCIMENTO, RE.CODIGOVENDA, RE.CODIGOCOMISSAOREC"),
        {escrit, acerto});
    for (q->First(); !q->Eof(); q->Next())
        n.Entrada << Origem(kOrigemVenda, q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger(), q->Fields(2)->AsDate(),
                            DecimalOuZero(q->Fields(3)->Value()));
    // Entrada is left grouped by source, each group by due date; there is no common sort as in
    // TitulosAbertos.
    return true;
}

} // namespace nFprNegociacao
