/*
 * Moves old payables and old cash entries into the financial tables, one source row at a time in
 * key order. The payables pass writes a header, one instalment and its settlements for each
 * document; the cash pass writes a two-sided transaction for each entry. The passes meet in
 * CONTAPAGA, whose CHAVERELACCAIXA tells the cash pass which entries were payments. Nothing here
 * opens or commits a transaction: a row that cannot be moved raises EnException and leaves the
 * undoing to the caller. The payables pass can also read the backup tables, while the cash pass
 * reads CAIXA and CONTAPAGA under those names only, so it has to run before they are renamed.
 */
#include "shared/KalvoDPConverterFinanceiroMigracao.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/TitulosPagar.h"
#include "framework/finance/Transacao.h"

namespace
{

// Null becomes 0, which the callers here treat as "no code", just like a negative one.
int Inteiro(const QVariant &v)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L("código"));
}

// Null counts as zero, so amounts can be summed and compared without a test at each use.
Decimal DecimalOuZero(const QVariant &v)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("valor"));
}

// The financial person of an old person code: the one made for it, else the same code when it is a financial
// person already; 0 when there is none.
int PessoaFinanceira(int pessoa)
{
    // min() settles on the same person each time when several were made for one old code, and
    // gives null when none was, which leads to the fallback below.
    const QVariant feita = nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("min(CODIGOPESSOAFIN)"),
                                                          L("CODIGOPESSOA = ?"), {pessoa});
    if (!nValor::IsNull(feita))
        return Inteiro(feita);
    return nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"), {pessoa}) ? pessoa : 0;
}

// The chart account of an old cash account (0 when it has none).
int ContaDoCaixa(const QVariant &caixaConta)
{
    return Inteiro(nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOCAIXAPLANO"), L("CODIGOCAIXACONTA = ?"),
                                                  {caixaConta}));
}

// The key with which a payment names the cash entry it was booked from.
QString ChaveCaixa(int escrit, int seq)
{
    // Office 12 and entry 345 give CX0012000345. The text is compared for equality with
    // CHAVERELACCAIXA, so prefix, widths and zero padding must stay as they are. The widths are
    // minimums: a longer number is not cut.
    return L("CX%1%2").arg(escrit, 4, 10, QLatin1Char('0')).arg(seq, 6, 10, QLatin1Char('0'));
}

} // namespace

void TKalvoMigracaoContasPagar::Migrar()
{
    TnDMConexao &con = nDMConexao();
    // Before the conversion retires them the old tables are read; afterwards (a rerun) their backups.
    const auto existe = [&](const char *t) { return con.Dialect().TableExists(con, L(t)); };
    // This one flag picks both table names, so documents and payments come from the same
    // generation, never one live and one backup.
    const bool antes = existe("CONTAPAGAR");
    if (!antes && !existe("CONTAPAGARBACKUP"))
        return;
    const QString tabelaDocs = antes ? L("CONTAPAGAR") : L("CONTAPAGARBACKUP");
    const QString tabelaPgtos = antes ? L("CONTAPAGA") : L("CONTAPAGABACKUP");
    // Without a payments table the documents are still moved, as unpaid.
    const bool temPgtos = existe(antes ? "CONTAPAGA" : "CONTAPAGABACKUP");
    auto docs = Nutildb::AbrirSQL(L("select CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, VALORCP, DATAVCTOCP, "
                                    "CODIGOCAIXAPLANO from %1 order by CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP")
                                      .arg(tabelaDocs));
    for (docs->First(); !docs->Eof(); docs->Next()) {
        const int escrit = docs->Fields(0)->AsInteger();
        const int pessoaAntiga = docs->Fields(1)->AsInteger();
        const QString documento = docs->Fields(2)->AsString().trimmed();
        const QString qual =
            L("documento %1 do fornecedor %2 no escritório %3").arg(documento).arg(pessoaAntiga).arg(escrit);
        const int pessoa = PessoaFinanceira(pessoaAntiga);
        if (pessoa <= 0)
            throw EnException(L("Contas a pagar: o fornecedor do %1 não tem cadastro financeiro.").arg(qual));
        struct Pagamento {
            QDate data;
            Decimal valor, juro, multa, desconto;
            int plano;
            QString observacao;
        };
        // This text is stored in the header and is also part of the test for a document already
        // moved, so changing its wording would make a rerun insert the document again. The number
        // is cut to 100 characters in the test exactly as in the insert, or long numbers would not
        // match.
        const QString historico = L("Documento %1 migrado do caixa").arg(documento);
        // A document moved by an earlier run stays as it is.
        if (nDMSQLDataSet::PegarTemRegistro(L("FPRCONTAPAGARCAB"),
                                            L("CODIGOESCRIT = ? and CODIGOPESSOAFIN = ? and TIPODOCCAB = 99 and "
                                              "DESCRTIPODOCCAB = ? and HISTORICOCAIXACAB = ?"),
                                            {escrit, pessoa, documento.left(100), historico}, &con))
            continue;
        QList<Pagamento> pagamentos;
        Decimal pago;
        if (temPgtos) {
            // The lookup uses the document number as stored, not the trimmed copy, because the
            // payments are matched on the raw key. The order by SEQCP matters: the first payment
            // supplies the fallback account and dates below.
            auto pg = Nutildb::AbrirSQL(L("select DATAPGTOCP, VALORPGTOCP, JUROPGTOCP, MULTAPGTOCP, DESCONTOPGTOCP, "
                                          "CODIGOCAIXAPLANOCP, OBSERVPGTO from %1 where CODIGOESCRIT = ? and "
                                          "CODIGOPESSOA = ? and NUMERODCTOCP = ? order by SEQCP")
                                            .arg(tabelaPgtos),
                                        {escrit, pessoaAntiga, docs->Fields(2)->Value()});
            for (pg->First(); !pg->Eof(); pg->Next()) {
                pagamentos << Pagamento{pg->Fields(0)->AsDate(),
                                        DecimalOuZero(pg->Fields(1)->Value()),
                                        DecimalOuZero(pg->Fields(2)->Value()),
                                        DecimalOuZero(pg->Fields(3)->Value()),
                                        DecimalOuZero(pg->Fields(4)->Value()),
                                        Inteiro(pg->Fields(5)->Value()),
                                        pg->Fields(6)->AsString().trimmed()};
                pago += pagamentos.last().valor;
            }
        }
        int conta = Inteiro(docs->Fields(5)->Value());
        // A document without an account of its own takes the one of its first payment; whichever
        // is used must already exist in FPRCONTA.
        if (conta <= 0 && !pagamentos.isEmpty())
            conta = pagamentos.first().plano;
        if (conta <= 0 || !nDMSQLDataSet::PegarTemRegistro(L("FPRCONTA"), L("CODIGOCONTA = ?"), {conta}))
            throw EnException(L("Contas a pagar: o %1 não tem plano de despesa no plano de contas.").arg(qual));
        // The larger of the document's value and the total paid, so the settlements fit in the
        // instalment. A document of 100 with payments of 60 and 50 is written as 110; with a
        // single payment of 30 it stays 100 and 70 remains open.
        const Decimal valor = std::max(DecimalOuZero(docs->Fields(3)->Value()), pago);
        if (valor <= Decimal())
            continue; // nothing owed and nothing paid: nothing to keep
        QDate vencimento = docs->Fields(4)->IsNull() ? QDate() : docs->Fields(4)->AsDate();
        // Without a usable due date the first payment's date stands in, and today's date when
        // there are no payments.
        if (!vencimento.isValid())
            vencimento = pagamentos.isEmpty() ? QDate::currentDate() : pagamentos.first().data;
        // The issue date is the earlier of due date and first payment: due on 10 March and paid on
        // 5 March gives 5 March.
        const QDate emissao = std::min(vencimento, pagamentos.isEmpty() ? vencimento : pagamentos.first().data);
        // Header codes are numbered within the office. The lambda inserts the header under the
        // code it is handed, and the returned code ties the instalment and settlements to it.
        const int cab = static_cast<int>(nDMSQLDataSet::nProximoCodigoSeguro(
            L("FPRCONTAPAGARCAB"), L("CODIGOPAGARCAB"), L("CODIGOESCRIT = ?"), {escrit}, [&](qint64 codigo) {
                con.ExecuteDirect(L("insert into FPRCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, "
                                    "DATALANCAMENTOPAGCAB, TIPODOCCAB, DESCRTIPODOCCAB, CODIGOCONTA, "
                                    "HISTORICOCAIXACAB, ORIGEMPAG, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTOPAGCAB, "
                                    "VALORPAGCAB, SITUACAOPAG) values (?, ?, ?, ?, 99, ?, ?, ?, 1, 0, 1, ?, ?, 1)"),
                                  {escrit, codigo, pessoa, emissao, documento.left(100), conta, historico, vencimento,
                                   QVariant::fromValue(valor)});
            }));
        TnDadosParcelas dados;
        dados.CodigoEscrit = escrit;
        dados.CodigoCab = cab;
        dados.CodigoConta = conta;
        dados.CodigoPessoaFin = pessoa;
        dados.Documento = documento;
        dados.Historico = historico;
        nFprParcelamento::TnParcela parcela;
        parcela.Parcela = 1;
        parcela.Lancamento = emissao;
        parcela.Vencimento = vencimento;
        parcela.Valor = valor;
        // One instalment goes in, so the first returned code is the title that all the payments
        // settle.
        const QList<qint64> codigos = nFprContaPagar::GravarParcelas(con, dados, {parcela});
        for (const Pagamento &p : pagamentos) {
            // A payment with no positive amount writes no settlement.
            if (p.valor <= Decimal())
                continue;
            TnBaixaTitulo b;
            b.CodigoEscrit = escrit;
            b.CodigoCab = cab;
            b.CodigoTitulo = static_cast<int>(codigos.first());
            b.Data = p.data;
            b.Valor = p.valor;
            b.Juro = p.juro;
            b.Multa = p.multa;
            b.Desconto = p.desconto;
            b.Historico = p.observacao;
            nFprContaPagar::Baixar(con, b);
        }
    }
}

void TKalvoMigracaoFpr::Migrar()
{
    auto caixa = Nutildb::AbrirSQL(L("select CODIGOESCRIT, SEQLCTO, DATALCTO, CODIGOCLIENTE, CODIGOCAIXACONTA, "
                                     "CODIGOCAIXAPLANO, VALORLCTO from CAIXA order by CODIGOESCRIT, SEQLCTO"));
    for (caixa->First(); !caixa->Eof(); caixa->Next()) {
        const int escrit = caixa->Fields(0)->AsInteger();
        const int seq = caixa->Fields(1)->AsInteger();
        const QString qual = L("lançamento %1 do caixa do escritório %2").arg(seq).arg(escrit);
        const Decimal valor = DecimalOuZero(caixa->Fields(6)->Value());
        // Zero entries are passed over before the account checks, so one lacking an account does
        // not stop the run.
        if (valor == Decimal())
            continue;
        const int contaCaixa = ContaDoCaixa(caixa->Fields(4)->Value());
        if (contaCaixa <= 0)
            throw EnException(L("Caixa: a conta caixa do %1 não tem conta no plano de contas.").arg(qual));
        const int plano = Inteiro(caixa->Fields(5)->Value());
        if (plano <= 0)
            throw EnException(L("Caixa: o %1 não tem plano de contas.").arg(qual));
        // An entry named by a payable's payment starts as a payment, any other as a receipt, and
        // the sign may then flip it. A linked entry of -50 ends with purpose 1, an unlinked one of
        // -50 with purpose 2.
        const bool pagamento = nDMSQLDataSet::PegarTemRegistro(
            L("CONTAPAGA"), L("CODIGOESCRIT = ? and CHAVERELACCAIXA = ?"), {escrit, ChaveCaixa(escrit, seq)});
        // A negative value turns a receipt into a payment and back.
        const bool saida = pagamento != (valor < Decimal());
        TTransacao t;
        t.VerificarDireitos = false;
        t.CodigoEscrit = escrit;
        t.FinalidadeAcerto = saida ? 2 : 1;
        t.OrigemDado = 3;
        t.DataTransacao = caixa->Fields(2)->AsDate();
        t.CodigoPessoaFin = Inteiro(caixa->Fields(3)->Value());
        // The plan account is the origin, the cash account the destination; the purpose gives their sides.
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, plano);
        // The sign is already spent on choosing the purpose, so both sides carry the same absolute
        // value.
        t.SetValorConta(o, valor.Abs());
        o.Observacao = L("Migrado do caixa: lançamento %1").arg(seq);
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, contaCaixa);
        t.SetValorConta(d, valor.Abs());
        d.Observacao = o.Observacao;
        // A refused save is reported by the return value, so it is turned into an exception here;
        // otherwise the loop would go on and the entry would be lost silently.
        if (!t.Salvar())
            throw EnException(L("Caixa: o %1 não pôde ser migrado: %2").arg(qual, t.TextoMensagens()));
    }
}

KALVO_REGISTER_CLASS(TKalvoMigracaoContasPagar);
KALVO_REGISTER_CLASS(TKalvoMigracaoFpr);
