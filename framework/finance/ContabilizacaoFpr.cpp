// The financial module's accounting engine over transactions, on the entry group and destinations of billing's.
#include "framework/finance/ContabilizacaoFpr.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/GerarContabilizacao.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/finance/Contabilizacao.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/RegraBaseCalculo.h"

#include <QFile>
#include <QPair>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

// Turns financial documents (transactions, receivables, payables, sales, construction budgets,
// incoming invoices) into one-sided debit or credit entries by the rules of the accounting table
// linked to each account. Executar sorts the requested kinds into two routes: billing's own
// generator, and an origin object that reads the documents and hands their entries to the
// destination chosen by FTipoCtb. Within the origin, each reader ends in Aplicar, and a document
// with any problem yields messages and no entries. Messages and counters gather in the engine
// object across both routes. The functions at the end work on entries already linked to documents:
// totals and imbalances, rebuilding one transaction, rewriting its history text.
QString nCaptionTipoGerarCtb(int tipo)
{
    switch (tipo) {
    case 0:
        return L("Conta Receber");
    case 1:
        return L("Conta Pagar");
    case 2:
        return L("Recebimento");
    case 3:
        return L("Pagamento");
    case 5:
        return L("Faturamento");
    case 6:
        return L("Vendas");
    case 7:
        return L("Empreendimento");
    case 8:
        return L("Nota Entrada");
    default:
        return L("Movimentação");
    }
}

namespace
{

// One row of TABELACTBREGRA. Regras fills it by position, so the order of the fields must stay
// that of the initialiser there.
struct TnRegra {
    // 0 takes the fixed account in Conta, 1 and 2 take an account of the document's person (class
    // C or F). Any other value finds no account, and the rule is reported as a problem.
    int Origem = 0;
    // 1 books a value of zero or more as a debit, any other number as a credit; a negative value
    // swaps the side.
    int Natureza = 1;
    // A null column is read as 0, which Aplicar treats as having no account.
    qint64 Conta = 0;
    int Historico = 0;
    QString Complemento;
    QString Formula;
    int Codigo = 0;
};

// The entries of the transactions of the chosen purposes.
class TnOrigemTransacoes : public TnOrigemContab
{
  public:
    // `somenteNovos`: documents already linked to entries of the financial module are left out (the generation
    // of those entries); an export or an integration takes every document of the period.
    TnOrigemTransacoes(const QDate &inicio, const QDate &fim, int escrit, const QList<int> &finalidades,
                       QList<TnMensagem> &mensagens, int acerto, bool somenteNovos)
        : FInicio(inicio), FFim(fim), FEscrit(escrit), FFinalidades(finalidades), FMsgs(mensagens), FAcerto(acerto),
          FSomenteNovos(somenteNovos)
    {
        FCalculo.RegistrarFPR();
    }

    // The documents left out for the reasons their error lines list.
    int Recusados() const { return FRecusados; }

    // The company and establishment must be known before the first reader runs: Aplicar stamps
    // them on the entries and needs the company to obtain a person's account.
    void Gerar() override
    {
        const QVariant emp = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOEMPRESA, CODIGOESTAB"),
                                                            L("CODIGOESCRIT = ?"), {FEscrit});
        const QVariantList e = emp.toList();
        // A shorter answer than two values leaves the missing code at 0 and the generation goes
        // on.
        FEmpresa = e.size() > 0 ? e[0].toInt() : 0;
        FEstab = e.size() > 1 ? e[1].toInt() : 0;
        if (FReceber)
            Titulos(false);
        if (FPagar)
            Titulos(true);
        for (int tipo : FSuite)
            DocumentosSuite(tipo);
        for (int finalidade : FFinalidades)
            Transacoes(finalidade);
    }

    // Also the financial module's receivables and payables (only `cabecalho` when above 0).
    void SetContasReceber(bool receber, int cabecalho)
    {
        // A cabecalho of 0 means no restriction to one title; the period still applies in both
        // cases.
        FReceber = receber;
        FCabecalho = cabecalho;
    }
    void SetContasPagar(bool pagar, int cabecalho)
    {
        FPagar = pagar;
        FCabecalhoPagar = cabecalho;
    }
    // Also the documents of the sales and incorporation modules of these kinds (6 sales, 7 construction budgets,
    // 8 incoming invoices).
    void SetDocumentosSuite(const QList<int> &tipos) { FSuite = tipos; }

  private:
    // A document that gets no entry: its error line, then each reason beneath it.
    void Recusar(const QString &titulo, const QStringList &problemas)
    {
        // The heading is message kind 0 and the reasons are kind 1, the two kinds
        // RecriarContabilizacaoTransacao gathers into its exception text.
        FMsgs.append({0, titulo, false});
        for (const QString &p : problemas)
            FMsgs.append({1, p, true});
        // Counts documents, however many reasons each one had.
        ++FRecusados;
    }
    // Purposes 1 and 2 take transactions and billing receipts (kinds 1 and 7); movements the other kinds.
    void Transacoes(int finalidade)
    {
        // The kinds are constants pasted into the query through %1, while what varies with the
        // caller is bound to the question marks.
        const QString tipos = finalidade == 3 ? L("1, 2, 4, 5, 6, 8") : L("1, 7");
        // Two conditions are switched off by binding 0: the "not exists" test when linked
        // documents are wanted too, and the transaction code, bound twice, when no single
        // transaction was asked for. The values must follow the order of the markers in the text.
        Nutildb::TnSQLResult t = Nutildb::AbrirSQL(
            L("select A.CODIGOACERTO, A.DATAACERTO from FPRACERTO A where A.CODIGOESCRIT = ? and A.DATAACERTO "
              "between ? and ? and A.FINALIDADEACERTO = ? and A.TIPOACERTO in (%1) and (? = 0 or not exists (select 1 "
              "from FPRACERTOCTB K where K.CODIGOESCRIT = A.CODIGOESCRIT and K.CODIGOACERTO = A.CODIGOACERTO)) and "
              "(? = 0 or A.CODIGOACERTO = ?) order by A.DATAACERTO, A.CODIGOACERTO")
                .arg(tipos),
            {FEscrit, FInicio, FFim, finalidade, FSomenteNovos ? 1 : 0, FAcerto, FAcerto});
        for (t->First(); !t->Eof(); t->Next())
            Transacao(t->Fields(0)->AsInteger(), t->Fields(1)->AsDate());
    }

    // Works in two steps: the entries of all cash lines are collected first and handed over only
    // if none had a problem, so a transaction is never accounted in part.
    void Transacao(int acerto, const QDate &data)
    {
        // The table link is a left join so that a line whose account has no table still comes
        // back, with a null in column 7, and Aplicar can report it instead of the line vanishing.
        Nutildb::TnSQLResult l = Nutildb::AbrirSQL(
            L("select X.CODIGOCONTA, X.VALORCAIXA, X.VALORJURO, X.VALORMULTA, X.VALORDESCONTO, X.VALORTARIFA, "
              "C.HISTORICOCAIXA, T.CODIGOTABELACTB, X.CODIGOCAIXA from FPRACERTOCX X join FPRCAIXA C on "
              "C.CODIGOESCRIT = X.CODIGOESCRIT and C.CODIGOCAIXA = X.CODIGOCAIXA left join FPRCONTATABELACTB T on "
              "T.CODIGOCONTA = X.CODIGOCONTA and T.TIPOCONTACTB = ? where X.CODIGOESCRIT = ? and X.CODIGOACERTO = ? "
              "order by X.CODIGOCAIXA"),
            {kTipoContaCtbMovimento, FEscrit, acerto});
        // A charge booked on a calculated line of its own (interest on the interest account ...) is accounted
        // there, by that account's rules: the origin line's rules see it as 0, so that a rule such as VALOR+JURO
        // does not count it twice.
        QSet<QPair<int, int>> calculadas;
        Nutildb::TnSQLResult k = Nutildb::AbrirSQL(
            L("select CODIGOCAIXAORIGEM, TIPOCALCULO from FPRACERTOCX where CODIGOESCRIT = ? and CODIGOACERTO = ? "
              "and CODIGOCAIXAORIGEM is not null and TIPOCALCULO is not null"),
            {FEscrit, acerto});
        for (k->First(); !k->Eof(); k->Next())
            calculadas.insert({k->Fields(0)->AsInteger(), k->Fields(1)->AsInteger()});
        QList<TnLancamentoContab> lctos;
        QStringList problemas;
        // The list has two values only when a billing receipt leads to a person. Otherwise the
        // person stays 0, and a rule that needs the person's account makes the transaction be
        // refused.
        const QVariantList p = Pessoa(acerto).toList();
        const int pessoa = p.size() == 2 ? p[0].toInt() : 0;
        const QString nome = p.size() == 2 ? p[1].toString() : QString();
        for (l->First(); !l->Eof(); l->Next()) {
            const int caixa = l->Fields(8)->AsInteger();
            // Columns 2 to 5 hold interest, fine, discount and fee: calculation kinds 1 to 4.
            const auto dec = [&](int i) {
                // The column index less one is the calculation kind: column 2 is kind 1, column 5
                // is kind 4. Column 1, the line's value, is never suppressed.
                if (i >= 2 && calculadas.contains({caixa, i - 1}))
                    return Decimal();
                return l->Fields(i)->IsNull() ? Decimal() : l->Fields(i)->AsDecimal();
            };
            // These keys are the names a rule's formula can use. TROCO is supplied as a constant
            // zero.
            const QHash<QString, Decimal> valores{{L("VALOR"), dec(1)},  {L("JURO"), dec(2)},
                                                  {L("MULTA"), dec(3)},  {L("DESCONTO"), dec(4)},
                                                  {L("TARIFA"), dec(5)}, {L("TROCO"), Decimal()}};
            TnLancamentoContab modelo;
            modelo.Tipo = tcRecebimento;
            modelo.CodigoCabecalho = acerto;
            // Transactions of one day get the same grouping text; the suffix keeps them apart from
            // titles (CP, CR) and suite documents (VD, OB, NE) of that day.
            modelo.Agrupamento = data.toString(L("dd/MM/yyyy")) + L("TR");
            Aplicar(l->Fields(0)->AsInteger(), l->Fields(7), valores, modelo, data, l->Fields(6)->AsString(), pessoa,
                    nome, L("a transação"), lctos, problemas);
        }
        if (!problemas.isEmpty()) {
            Recusar(L("Transação %1 não foi contabilizada:").arg(acerto), problemas);
            return;
        }
        for (const TnLancamentoContab &e : lctos)
            Adicionar(e);
    }

    // The receivables and the payables typed in the financial module, on their emission date: the rules of the
    // table linked to the revenue or expense account, over the title's total.
    void Titulos(bool pagar)
    {
        // The two tables differ only in name parts, so one query serves both. For payables,
        // DATALANCAMENTO%2CAB becomes DATALANCAMENTOPAGCAB and %1CTB becomes FPRCONTAPAGARCABCTB,
        // the link table that nTabelaVinculoCtb gives for kind 1.
        const QString tabela = pagar ? L("FPRCONTAPAGARCAB") : L("FPRCONTARECEBERCAB");
        const QString lado = pagar ? L("PAG") : L("REC");
        const QString chave = pagar ? L("CODIGOPAGARCAB") : L("CODIGORECEBERCAB");
        const int cabecalho = pagar ? FCabecalhoPagar : FCabecalho;
        // As in Transacoes, a 0 bound before "or" turns a condition off: first the single title,
        // then the exclusion of titles that already have entries.
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select R.%3, R.DATALANCAMENTO%2CAB, R.CODIGOCONTA, R.VALOR%2CAB, R.HISTORICOCAIXACAB, "
              "T.CODIGOTABELACTB, coalesce(P.CODIGOPESSOA, 0), P.NOME from %1 R left join FPRCONTATABELACTB T on "
              "T.CODIGOCONTA = R.CODIGOCONTA and T.TIPOCONTACTB = ? left join PESSOAFINANCEIRO P on "
              "P.CODIGOPESSOAFIN = R.CODIGOPESSOAFIN where R.CODIGOESCRIT = ? and R.DATALANCAMENTO%2CAB between ? and "
              "? and (? = 0 or R.%3 = ?) and (? = 0 or not exists (select 1 from %1CTB K where K.CODIGOESCRIT = "
              "R.CODIGOESCRIT and K.%3 = R.%3)) order by R.DATALANCAMENTO%2CAB, R.%3")
                .arg(tabela, lado, chave),
            {kTipoContaCtbMovimento, FEscrit, FInicio, FFim, cabecalho, cabecalho, FSomenteNovos ? 1 : 0});
        for (r->First(); !r->Eof(); r->Next()) {
            const int cab = r->Fields(0)->AsInteger();
            const QDate data = r->Fields(1)->AsDate();
            const QHash<QString, Decimal> valores{{L("VALOR"), r->Fields(3)->AsDecimal()}};
            TnLancamentoContab modelo;
            modelo.Tipo = pagar ? tcContaPagar : tcContaReceber;
            modelo.CodigoCabecalho = cab;
            modelo.Agrupamento = data.toString(L("dd/MM/yyyy")) + (pagar ? L("CP") : L("CR"));
            QList<TnLancamentoContab> lctos;
            QStringList problemas;
            Aplicar(r->Fields(2)->AsInteger(), r->Fields(5), valores, modelo, data, r->Fields(4)->AsString(),
                    r->Fields(6)->AsInteger(), r->Fields(7)->AsString(),
                    pagar ? L("a conta a pagar") : L("a conta a receber"), lctos, problemas);
            // One refused title does not stop the others; its collected entries are dropped and
            // the loop goes on.
            if (!problemas.isEmpty()) {
                Recusar((pagar ? L("Conta a pagar %1 não foi contabilizada:")
                               : L("Conta a receber %1 não foi contabilizada:"))
                            .arg(cab),
                        problemas);
                continue;
            }
            for (const TnLancamentoContab &e : std::as_const(lctos))
                Adicionar(e);
        }
    }

    // The sales, the construction budgets and the incoming invoices of the period, on their date: the rules of the
    // table linked to the document's financial account, over its value. A budget is known by its work and date.
    void DocumentosSuite(int tipo)
    {
        // Describes a document kind by the names pasted into the shared query and the texts for
        // messages. The strings become SQL text, so they must remain constants of the code. Pessoa
        // is an SQL expression rather than a plain column name, which is why it carries its own
        // "R." prefix.
        struct Documento {
            const char *Tabela, *Vinculo, *Chave, *Data, *Valor, *Historico, *Pessoa, *Sigla, *Nome, *Falha;
        };
        static const Documento kVenda{
            "VENDA",     "VENDACTB",          "CODIGOVENDA", "DATAVENDA", "VALORVENDA",
            "HISTORICO", "R.CODIGOPESSOAFIN", "VD",          "a venda",   "Venda %1 não foi contabilizada:"};
        // A budget has no person.
        static const Documento kObra{"OBRAORCAMENTO",
                                     "OBRAORCAMENTOCTB",
                                     "CODIGOOBRA",
                                     "DATAORCAMENTO",
                                     "VALORORCAMENTO",
                                     "DESCRICAO",
                                     "null",
                                     "OB",
                                     "o orçamento da obra",
                                     "Orçamento da obra %1 não foi contabilizado:"};
        static const Documento kNota{"NOTAENTRADA",       "NOTAENTRADACTB",
                                     "CODIGONOTAENT",     "DATAENTRADA",
                                     "VALORNOTA",         "HISTORICO",
                                     "R.CODIGOPESSOAFIN", "NE",
                                     "a nota de entrada", "Nota de entrada %1 não foi contabilizada:"};
        // Whatever is neither 6 nor 7 is read as an incoming invoice, so the caller has to pass
        // kinds 6 to 8 only, as TnContabilizacaoFpr::Transacoes does.
        const Documento &d = tipo == 6 ? kVenda : tipo == 7 ? kObra : kNota;
        // One work can have several budgets. Without the date in the link test, a single accounted
        // budget would make the others of the same work count as accounted too.
        const QString mesmaData = tipo == 7 ? L(" and K.DATAORCAMENTO = R.DATAORCAMENTO") : QString();
        // For a budget %7 becomes null, the person join then matches nobody, and coalesce turns
        // the missing person into 0. The replacements go in one arg call, in the order of their
        // numbers.
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select R.%3, R.%4, R.CODIGOCONTA, R.%5, R.%6, T.CODIGOTABELACTB, coalesce(P.CODIGOPESSOA, 0), P.NOME "
              "from %1 R left join FPRCONTATABELACTB T on T.CODIGOCONTA = R.CODIGOCONTA and T.TIPOCONTACTB = ? left "
              "join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = %7 where R.CODIGOESCRIT = ? and R.%4 between ? and ? "
              "and (? = 0 or not exists (select 1 from %2 K where K.CODIGOESCRIT = R.CODIGOESCRIT and K.%3 = "
              "R.%3%8)) order by R.%4, R.%3")
                .arg(L(d.Tabela), L(d.Vinculo), L(d.Chave), L(d.Data), L(d.Valor), L(d.Historico), L(d.Pessoa),
                     mesmaData),
            {kTipoContaCtbMovimento, FEscrit, FInicio, FFim, FSomenteNovos ? 1 : 0});
        for (r->First(); !r->Eof(); r->Next()) {
            const int chave = r->Fields(0)->AsInteger();
            const QDate data = r->Fields(1)->AsDate();
            const QHash<QString, Decimal> valores{
                {L("VALOR"), r->Fields(3)->IsNull() ? Decimal() : r->Fields(3)->AsDecimal()}};
            TnLancamentoContab modelo;
            modelo.Tipo = tipo;
            modelo.CodigoCabecalho = chave;
            // The number must identify the document: a budget of work 12 becomes "12|" followed by
            // the ISO date, while a sale or an invoice is just its key.
            modelo.NumeroDcto =
                tipo == 7 ? L("%1|%2").arg(chave).arg(data.toString(Qt::ISODate)) : QString::number(chave);
            modelo.Agrupamento = data.toString(L("dd/MM/yyyy")) + L(d.Sigla);
            QList<TnLancamentoContab> lctos;
            QStringList problemas;
            // A document without an account is refused with its own message, since there is no
            // account number to put in Aplicar's text.
            if (r->Fields(2)->IsNull())
                problemas << L("%1 não tem conta financeira.").arg(L(d.Nome));
            else
                Aplicar(r->Fields(2)->AsInteger(), r->Fields(5), valores, modelo, data, r->Fields(4)->AsString(),
                        r->Fields(6)->AsInteger(), r->Fields(7)->AsString(), L(d.Nome), lctos, problemas);
            if (!problemas.isEmpty()) {
                Recusar(L(d.Falha).arg(tipo == 7 ? L("%1 de %2").arg(chave).arg(data.toString(L("dd/MM/yyyy")))
                                                 : QString::number(chave)),
                        problemas);
                continue;
            }
            for (const TnLancamentoContab &e : std::as_const(lctos))
                Adicionar(e);
        }
    }

    // The entries the rules of the account's table give for these values (`modelo` holds the document); what the
    // rules cannot account goes to `problemas`.
    void Aplicar(int conta, const TnField *tabelaCampo, const QHash<QString, Decimal> &valores,
                 const TnLancamentoContab &modelo, const QDate &data, const QString &historico, int pessoa,
                 const QString &nome, const QString &documento, QList<TnLancamentoContab> &lctos,
                 QStringList &problemas)
    {
        // Without a table there are no rules to try, so this is the one problem that ends the
        // method at once.
        if (tabelaCampo->IsNull()) {
            problemas << L("A conta %1 não possui tabela contábil.").arg(conta);
            return;
        }
        const int tabela = tabelaCampo->AsInteger();
        // A table with no rules adds neither entries nor problems, so the document passes through
        // here without being counted as refused.
        for (const TnRegra &r : Regras(tabela)) {
            const std::optional<Decimal> v = FCalculo.Avaliar(r.Formula, valores);
            // A formula that cannot be evaluated is noted and the next rule is tried, so one run
            // lists the problems of all the rules.
            if (!v) {
                problemas << L("A regra %1 da tabela %2 tem uma fórmula inválida.").arg(r.Codigo).arg(tabela);
                continue;
            }
            qint64 contaCtb = 0;
            QString nomePessoa;
            // A fixed account comes from the rule itself. A person's account can only be obtained
            // when the document has a person; in the remaining cases contaCtb stays 0 and is
            // reported below.
            if (r.Origem == 0) {
                contaCtb = r.Conta;
            } else if ((r.Origem == 1 || r.Origem == 2) && pessoa != 0) {
                contaCtb = nContabilizacao::GerarNovaContaCtbParaPessoa(FEmpresa, pessoa, r.Origem == 1 ? u'C' : u'F');
                // Set only when the account is the person's, so under a fixed account [NomePessoa]
                // is replaced by an empty text.
                nomePessoa = nome;
            }
            if (!contaCtb) {
                problemas << L("A regra %1 da tabela %2 não tem conta contábil para %3.")
                                 .arg(r.Codigo)
                                 .arg(tabela)
                                 .arg(documento);
                continue;
            }
            // Each rule gives one entry with one side filled, so a document balances only if its
            // table has rules for both debit and credit.
            TnLancamentoContab e = modelo;
            e.CodigoEscrit = FEscrit;
            e.CodigoEmpresa = FEmpresa;
            e.CodigoEstab = FEstab;
            e.Origem = L("FP");
            e.Data = data;
            e.CodigoHistorico = r.Historico;
            e.Complemento = Complemento(r.Complemento, historico, nomePessoa, data);
            // The amount is stored without sign, and the sign moves to the choice of side just
            // below.
            e.Valor = v->Abs();
            // With Natureza 1, 50 is a debit of 50 and -50 a credit of 50; with another Natureza,
            // 50 is a credit and -50 a debit of 50. Zero counts as positive.
            const bool debito = (r.Natureza == 1) == (*v >= Decimal());
            (debito ? e.ContaDebito : e.ContaCredito) = contaCtb;
            lctos.append(e);
        }
    }

    // Reads a table's rules once per origin object and then serves them from FRegras. An empty
    // result is stored too, so a table without rules is not queried again for each document.
    QList<TnRegra> Regras(int tabela)
    {
        auto it = FRegras.find(tabela);
        if (it != FRegras.end())
            return *it;
        QList<TnRegra> regras;
        // The order by rule code fixes the order of the entries and of the problems listed for a
        // document.
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select ORIGEMCONTACTB, NATUREZAREGRA, CONTACTB, CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR, "
              "CODIGOREGRA from TABELACTBREGRA where CODIGOTABELACTB = ? order by CODIGOREGRA"),
            {tabela});
        for (r->First(); !r->Eof(); r->Next())
            regras.append({r->Fields(0)->AsInteger(), r->Fields(1)->AsInteger(),
                           r->Fields(2)->IsNull() ? 0 : r->Fields(2)->AsInt64(),
                           r->Fields(3)->IsNull() ? 0 : r->Fields(3)->AsInteger(), r->Fields(4)->AsString(),
                           r->Fields(5)->AsString(), r->Fields(6)->AsInteger()});
        FRegras.insert(tabela, regras);
        return regras;
    }

    // The person (suite person code and name) of a billing receipt's transaction.
    QVariant Pessoa(int acerto) const
    {
        // The joined tables are passed as if they were a single table name. A transaction that
        // settles no billing receipt has no row in FPRACERTOCXFINCR and thus no person.
        return nDMSQLDataSet::PegarValorCampo(
            L("FPRACERTOCXFINCR F join CONTARECEBER R on R.CODIGOESCRIT = F.CODIGOESCRIT and R.NUMERODCTOCR = "
              "F.NUMERODCTOCR join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = R.CODIGOCLIENTE"),
            L("coalesce(P.CODIGOPESSOA, 0), P.NOME"), L("F.CODIGOESCRIT = ? and F.CODIGOACERTO = ?"),
            {FEscrit, acerto});
    }

    // Takes the text by value because it edits it in place. The history goes in first, so macros
    // written inside the history are expanded by the replacements that follow.
    static QString Complemento(QString texto, const QString &historico, const QString &pessoa, const QDate &data)
    {
        texto.replace(L("[HistFin]"), historico, Qt::CaseInsensitive);
        texto.replace(L("[NomePessoa]"), pessoa, Qt::CaseInsensitive);
        texto.replace(L("[DataPgto]"), data.toString(L("dd/MM/yyyy")), Qt::CaseInsensitive);
        // Macros of documents this engine does not read are left out.
        texto.remove(QRegularExpression(L("\\[[A-Za-z]+\\]")));
        // Closes the gaps left by removed macros: "Rec. [Xyz] [HistFin]" with the history
        // "Aluguel" ends as "Rec. Aluguel".
        return texto.simplified();
    }

    // Both ends belong to the period, as the queries use "between".
    QDate FInicio, FFim;
    int FEscrit;
    QList<int> FFinalidades;
    // Belongs to the caller and must outlive this object. Refusals are written to it during Gerar,
    // so they stand before the destination's messages, which are copied afterwards.
    QList<TnMensagem> &FMsgs;
    int FRecusados = 0;
    // 0 stands for the whole period; above 0 only that transaction is read.
    int FAcerto = 0;
    bool FSomenteNovos = true;
    bool FReceber = false;
    int FCabecalho = 0;
    bool FPagar = false;
    int FCabecalhoPagar = 0;
    QList<int> FSuite;
    // Zero until Gerar reads the office's record.
    int FEmpresa = 0, FEstab = 0;
    TnDMRegraBaseCalculo FCalculo;
    // Rules already read, keyed by table code; changes made to a table during the run are not
    // seen.
    QHash<int, QList<TnRegra>> FRegras;
};

} // namespace

// Stores the request and does no work. CodigoAcerto, CodigoReceberCab, CodigoPagarCab and
// GerarInscFederal are read when Executar runs, so they have to be set between construction and
// that call.
TnContabilizacaoFpr::TnContabilizacaoFpr(const QDate &inicio, const QDate &fim, int escrit, int tipoCtb,
                                         const QList<int> &gerar, const QString &arquivo)
    : FInicio(inicio), FFim(fim), FEscrit(escrit), FTipoCtb(tipoCtb), FGerar(gerar), FArquivo(arquivo)
{
}

void TnContabilizacaoFpr::Executar()
{
    // Messages and counters start afresh, so running the same object again does not add to the
    // previous outcome.
    FMensagens.clear();
    FGravados = FRecusados = 0;
    QList<int> finalidades;
    bool faturamento = false;
    bool receber = false;
    bool pagar = false;
    bool suite = false;
    for (int tipo : FGerar) {
        if (tipo == 5) {
            faturamento = true;
            continue;
        }
        if (tipo == 0) {
            receber = true;
            continue;
        }
        if (tipo == 1) {
            pagar = true;
            continue;
        }
        // Only the need for the route is noted here; Transacoes goes through FGerar again to pick
        // out the kinds themselves.
        if (tipo >= 6 && tipo <= 8) {
            suite = true;
            continue;
        }
        // Kind 2 becomes purpose 1, kind 3 purpose 2 and the rest purpose 3. Different kinds can
        // give the same purpose, and the check for a repeated one keeps its transactions from
        // being read twice.
        const int f = tipo == 2 ? 1 : tipo == 3 ? 2 : 3;
        if (!finalidades.contains(f))
            finalidades.append(f);
    }
    // Into an export file the invoices' lines follow the transactions' lines in the one file: each route writes
    // a file of its own beside it, joined at the end.
    const bool exportar = FTipoCtb == 1;
    const QString destino = FArquivo.trimmed();
    // Checked before either route starts, so a missing file name fails with nothing generated.
    if (exportar && destino.isEmpty())
        throw EnException(L("Informe o arquivo de destino da exportação."));
    const QString arquivoFaturamento = exportar ? destino + L(".faturamento") : FArquivo;
    const QString arquivoTransacoes = exportar ? destino + L(".transacoes") : FArquivo;
    // Parts left by an interrupted run must go first, because Juntar takes in whichever part files
    // it finds.
    if (exportar)
        for (const QString &a : {arquivoFaturamento, arquivoTransacoes})
            QFile::remove(a);
    // Runs first although its lines come last in the file; the order in the export is set by the
    // list given to Juntar.
    if (faturamento)
        Faturamento(arquivoFaturamento);
    if (!finalidades.isEmpty() || receber || pagar || suite)
        Transacoes(finalidades, receber, pagar, arquivoTransacoes);
    if (exportar)
        Juntar(destino, {arquivoTransacoes, arquivoFaturamento});
}

// Joins the part files in the order given, removes them, and writes the destination only if there
// is content.
void TnContabilizacaoFpr::Juntar(const QString &destino, const QStringList &partes)
{
    QByteArray bytes;
    for (const QString &a : partes) {
        QFile f(a);
        // A part is absent when its route did not run or produced no file, and that is no error.
        if (!f.exists())
            continue;
        if (!f.open(QIODevice::ReadOnly))
            throw EnException(L("Não foi possível ler o arquivo %1: %2").arg(a, f.errorString()));
        bytes += f.readAll();
        // Closed before removal, since Windows refuses to delete a file that is still open.
        f.close();
        QFile::remove(a);
    }
    // A route with nothing to write says so itself; only the whole export's outcome is told.
    FMensagens.removeIf([](const TnMensagem &m) { return m.Mensagem == nContabilizacao::MsgNadaExportar(); });
    // Returns before the destination is opened, so an existing file there stays as it was.
    if (bytes.isEmpty()) {
        Msg(0, nContabilizacao::MsgNadaExportar());
        return;
    }
    // QSaveFile writes to a temporary file and replaces the destination only on commit, so a
    // failed write does not leave a half-written export.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EnException(L("Não foi possível gravar o arquivo %1: %2").arg(destino, f.errorString()));
}

// Sets up origin, parameters and destination, lets TnGerente run the one into the other, then
// moves the outcome into this object's messages and counters.
void TnContabilizacaoFpr::Transacoes(const QList<int> &finalidades, bool receber, bool pagar, const QString &arquivo)
{
    // Origin and destination hold pointers to this list. Declared first, it is destroyed last and
    // stays valid for both.
    TnFraListaMensagem lista;
    // The last argument is true only for destination 3, where already linked documents are
    // skipped; destinations 1 and 2 take them again.
    TnOrigemTransacoes origem(FInicio, FFim, FEscrit, finalidades, FMensagens, CodigoAcerto, FTipoCtb == 3);
    origem.SetContasReceber(receber, CodigoReceberCab);
    origem.SetContasPagar(pagar, CodigoPagarCab);
    QList<int> suite;
    // A kind repeated in FGerar is taken once; the origin reads the documents once per list
    // element and would otherwise deliver them twice.
    for (int tipo : FGerar)
        if (tipo >= 6 && tipo <= 8 && !suite.contains(tipo))
            suite << tipo;
    origem.SetDocumentosSuite(suite);
    origem.SetMensagem(&lista);
    TnParametrosContab params;
    params.CodigoEscrit = FEscrit;
    params.DataInicial = FInicio;
    params.DataFinal = FFim;
    params.DataInicialTexto = FInicio.toString(Qt::ISODate);
    params.Destino = FTipoCtb;
    params.CaminhoArquivo = arquivo;
    params.GerarInscFederal = GerarInscFederal;
    std::unique_ptr<TnDestinoContab> destino;
    // 1 writes the export file, 2 integrates, and other values take the last branch. Value 3 is
    // the one RecriarContabilizacaoTransacao uses, and it then expects the transaction to be
    // linked in FPRACERTOCTB.
    if (FTipoCtb == 1) {
        destino = std::make_unique<TnDestinoContabImport>(&lista);
    } else if (FTipoCtb == 2) {
        const QVariantList e = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOEMPRESA, CODIGOESTAB"),
                                                              L("CODIGOESCRIT = ?"), {FEscrit})
                                   .toList();
        // Only the integration gets the company and establishment in its parameters; the origin
        // reads them for its entries by itself.
        params.CodigoEmpresa = e.size() > 0 ? e[0].toInt() : 0;
        params.CodigoEstab = e.size() > 1 ? e[1].toInt() : 0;
        destino = std::make_unique<TnDestinoContabIntegra>(&lista, false);
    } else {
        destino = std::make_unique<TnDestinoContabPrevia>(&lista);
    }
    const int documentos = TnGerente().Gerar(origem, destino.get(), params);
    FGravados += documentos;
    FRecusados += origem.Recusados();
    for (const TnMensagemContab &m : lista.Itens())
        Msg(m.Tipo, m.Texto);
    // The first matching case names the count, while the number is that of the whole run.
    const QString contadas = !finalidades.isEmpty() ? L("Transações contabilizadas: %1")
                             : receber && pagar     ? L("Contas a receber e a pagar contabilizadas: %1")
                             : pagar                ? L("Contas a pagar contabilizadas: %1")
                             : receber              ? L("Contas a receber contabilizadas: %1")
                                                    : L("Documentos contabilizados: %1");
    // Kind 4 keeps this closing line out of the texts RecriarContabilizacaoTransacao gathers,
    // which stop at kind 1.
    Msg(4, contadas.arg(documentos));
}

// Invoices are accounted by the billing module's generation, into the same kind of accounting.
void TnContabilizacaoFpr::Faturamento(const QString &arquivo)
{
    const QString classe = L("TKalvoDPGerarContabilizacao");
    // The generator is looked up by class name, so a program without it gets a message and the
    // other route still runs.
    if (!nClasseDisponivel(classe)) {
        Msg(1, L("Faturamento: a geração da contabilização do faturamento não está disponível."));
        return;
    }
    std::unique_ptr<IKalvoGerarContabilizacao> g = CriarDMNovoAs<IKalvoGerarContabilizacao>(classe);
    TnParametrosContabilizacao p;
    p.CodigoEscrit = FEscrit;
    p.DataInicial = FInicio;
    p.DataFinal = FFim;
    p.Destino = FTipoCtb;
    p.Gerar = L("0");
    p.CaminhoArquivo = arquivo;
    p.GerarInscFederal = GerarInscFederal;
    QList<TnMensagemContabilizacao> msgs = g->GerarContabilizacao(p);
    // Read after GerarContabilizacao, as it tells the result of the latest generation. This route
    // adds to FGravados only, not to FRecusados.
    FGravados += g->UltimaGeracaoGravados();
    // Whether the export holds anything is told once, for the whole file.
    msgs.removeIf([](const TnMensagemContabilizacao &m) { return m.Texto == nContabilizacao::MsgNadaExportar(); });
    // Avoids a heading with nothing beneath it.
    if (msgs.isEmpty())
        return;
    Msg(1, L("Faturamento:"));
    for (const TnMensagemContabilizacao &m : msgs)
        Msg(m.Tipo, m.Texto, true);
}

std::unique_ptr<TnContabilizacaoFpr>
TnFactoryContabilizacaoFpr::NovaContabilizacao(const QDate &inicio, const QDate &fim, int escrit, int tipoCtb,
                                               const QList<int> &gerar, const QString &arquivo, int)
{
    return std::make_unique<TnContabilizacaoFpr>(inicio, fim, escrit, tipoCtb, gerar, arquivo);
}

namespace
{
// The columns that name the document of a kind's link table.
const char *ChavesVinculo(int tipo)
{
    // The CC alias is the one DerivadaDocumentos gives the link table, and each case must name
    // columns of the table nTabelaVinculoCtb returns for the same kind. A new kind has to be added
    // to both.
    switch (tipo) {
    case 0:
        // Kind 0 depends on the product: product 0 means billing's receivables, known by document
        // number, and otherwise the financial module's titles. nTabelaVinculoCtb makes the same
        // test.
        return PegarProduto() == 0 ? "CC.NUMERODCTOCR" : "CC.CODIGORECEBERCAB";
    case 1:
        return "CC.CODIGOPAGARCAB";
    case 5:
        return "CC.SERIENS, CC.NUMERONS";
    case 6:
        return "CC.CODIGOVENDA";
    case 7:
        return "CC.CODIGOOBRA, CC.DATAORCAMENTO";
    case 8:
        return "CC.CODIGONOTAENT";
    default:
        return "CC.CODIGOACERTO";
    }
}
} // namespace

// Kinds without a case of their own, such as 2, 3 and 4, are transactions and share FPRACERTOCTB;
// DerivadaDocumentos recognises them by that name.
QString nTabelaVinculoCtb(int tipo)
{
    switch (tipo) {
    case 0:
        return PegarProduto() == 0 ? L("CONTARECEBERCTB") : L("FPRCONTARECEBERCABCTB");
    case 1:
        return L("FPRCONTAPAGARCABCTB");
    case 5:
        return L("SERVICONOTACTB");
    case 6:
        return L("VENDACTB");
    case 7:
        return L("OBRAORCAMENTOCTB");
    case 8:
        return L("NOTAENTRADACTB");
    default:
        return L("FPRACERTOCTB");
    }
}

namespace
{
// Per document of a kind linked to entries dated in the period: its office, its key columns and the totals of its
// debit and credit sides ("... TAB"); `params` receives the values the text binds.
QString DerivadaDocumentos(int tipo, const QDate &inicio, const QDate &fim, QVariantList &params)
{
    const QString tabela = nTabelaVinculoCtb(tipo);
    const bool transacao = tabela == L("FPRACERTOCTB");
    // The binding order is the order in the text: the two dates, then the purpose for
    // transactions. Callers append the office last, because their condition stands outside the
    // derived table.
    params << inicio << fim;
    QString filtro;
    if (transacao) {
        filtro = L(" and TR.FINALIDADEACERTO = ?");
        // Several kinds share the transaction link table, so the purpose tells them apart, with
        // the same mapping as in Executar.
        params << (tipo == 2 ? 1 : tipo == 3 ? 2 : 3);
    }
    // Sums each side over the entries linked to a document: a debit of 100 with credits of 60 and
    // 40 gives 100 and 100. An entry with both accounts filled counts on both sides.
    return QString(L("(select CC.CODIGOESCRIT, %2, ") +
                   nSQLValor(L("sum(case when CT.CONTACTBDEB is not null then CT.VALORLCTOCTB else 0 end)")) +
                   L(" as VALORDEBITO, ") +
                   nSQLValor(L("sum(case when CT.CONTACTBCRED is not null then CT.VALORLCTOCTB else 0 end)")) +
                   L(" as VALORCREDITO from %1 CC join FPRLCTOCTB CT on CT.CODIGOESCRIT = CC.CODIGOESCRIT and "
                     "CT.FPRCHAVELCTOCTB "
                     "= CC.FPRCHAVELCTOCTB%3 where CT.DATALCTOCTB between ? and ?%4 group by CC.CODIGOESCRIT, %2) TAB"))
        .arg(tabela, L(ChavesVinculo(tipo)),
             transacao ? L(" join FPRACERTO TR on TR.CODIGOESCRIT = CC.CODIGOESCRIT and TR.CODIGOACERTO = "
                           "CC.CODIGOACERTO")
                       : QString(),
             filtro);
}

// Two zero totals are equal, so the zero tests are needed to catch a document of 0 and 0 besides
// one of 100 and 60. The single marker is the office, bound after the derived table's values.
const char *const kFiltroDivergencia =
    "TAB.CODIGOESCRIT = ? and (TAB.VALORDEBITO <> TAB.VALORCREDITO or TAB.VALORDEBITO = 0 or TAB.VALORCREDITO = 0)";
} // namespace

int FprQtdDocumentosDivergentes(int tipo, int escrit, const QDate &inicio, const QDate &fim)
{
    QVariantList params;
    const QString derivada = DerivadaDocumentos(tipo, inicio, fim, params);
    params << escrit;
    return nDMSQLDataSet::PegarQtdRegistro(derivada, QString(), L(kFiltroDivergencia), params);
}

// Returns one element per document, with or without the filter that FprQtdDocumentosDivergentes
// counts by, so the filtered list and that count follow the same condition.
QList<TnTotaisDocumentoCtb> FprTotaisDocumentosCtb(int tipo, int escrit, const QDate &inicio, const QDate &fim,
                                                   bool somenteDiferenca)
{
    QVariantList params;
    const QString derivada = DerivadaDocumentos(tipo, inicio, fim, params);
    params << escrit;
    // Column 1 is the office, so "order by 2" sorts by the first key column whatever the kind.
    Nutildb::TnSQLResult r =
        Nutildb::AbrirSQL(L("select * from %1 where %2 order by 2")
                              .arg(derivada, somenteDiferenca ? L(kFiltroDivergencia) : L("TAB.CODIGOESCRIT = ?")),
                          params);
    QList<TnTotaisDocumentoCtb> out;
    for (r->First(); !r->Eof(); r->Next()) {
        const int n = r->FieldCount();
        QStringList chave;
        // The columns are office, one or two keys, debit, credit, so the keys are what lies
        // between the first and the last two. An invoice has 5 columns: 1 and 2 are its keys, and
        // series A with number 15 gives "A/15".
        for (int i = 1; i < n - 2; ++i)
            chave << r->Fields(i)->AsString().trimmed();
        const auto dec = [&](int i) { return r->Fields(i)->IsNull() ? Decimal() : r->Fields(i)->AsDecimal(); };
        out.append({tipo, chave.join(u'/'), dec(n - 2), dec(n - 1)});
    }
    return out;
}

// Deletes the transaction's entries and links, runs the engine for that transaction alone, and
// commits only if a new link exists.
void nContabilizacao::RecriarContabilizacaoTransacao(int escrit, int acerto)
{
    const QVariantList t = nDMSQLDataSet::PegarValorCampo(L("FPRACERTO"), L("DATAACERTO, FINALIDADEACERTO"),
                                                          L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, acerto})
                               .toList();
    if (t.size() < 2)
        throw EnException(L("Transação %1 não encontrada.").arg(acerto));
    const QDate data = t[0].toDate();
    const int finalidade = t[1].toInt();
    // Spans the deletes and the new generation; an exception thrown on the way leaves before the
    // Commit at the end.
    TnTransacao tr(nDMConexao());
    const QString chaves = L("select FPRCHAVELCTOCTB from FPRACERTOCTB where CODIGOESCRIT = ? and CODIGOACERTO = ?");
    // Entries go before links, because the subquery finds their keys through FPRACERTOCTB. With
    // the links deleted first it would match nothing and the old entries would stay.
    for (const char *tabela : {"FPRLCTOGER", "FPRLCTOCTB"})
        Nutildb::ExecutarSQLDireto(
            L("delete from %1 where CODIGOESCRIT = ? and FPRCHAVELCTOCTB in (%2)").arg(L(tabela), chaves),
            {escrit, escrit, acerto});
    // The link has to go as well: with destination 3 the engine skips transactions that still have
    // one.
    Nutildb::ExecutarSQLDireto(L("delete from FPRACERTOCTB where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                               {escrit, acerto});
    // Turns the purpose back into a kind: 1 to 2, 2 to 3, the rest to 4, which Executar maps to
    // purposes 1, 2 and 3 again. The period is the transaction's own day.
    TnContabilizacaoFpr engine(data, data, escrit, 3, {finalidade == 1 ? 2 : finalidade == 2 ? 3 : 4}, QString());
    // Must be set before Executar; left at 0, the other transactions of that day and purpose would
    // be generated too.
    engine.CodigoAcerto = acerto;
    engine.Executar();
    // A refusal shows up as messages and not as an exception, so success is judged by whether a
    // link now exists.
    if (!nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCTB"), L("CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                         {escrit, acerto})) {
        QStringList textos;
        // Kinds 0 and 1 carry the refusal and its reasons; the count line of kind 4 is left out.
        for (const TnMensagem &m : engine.Mensagens())
            if (m.Tipo <= 1)
                textos << m.Mensagem;
        throw EnException(textos.isEmpty() ? L("Nenhum lançamento contábil foi gerado para a transação %1.").arg(acerto)
                                           : textos.join(L(" ")));
    }
    tr.Commit();
}

// Completes a text from its beginning: looks for an entry of the transaction whose complement
// starts with it and gives that full complement to all the transaction's entries.
void nContabilizacao::AjustarComplementoTransacao(int escrit, int acerto, const QString &texto)
{
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select L.COMPLHISTCTB from FPRLCTOCTB L join FPRACERTOCTB K on K.CODIGOESCRIT = L.CODIGOESCRIT and "
          "K.FPRCHAVELCTOCTB = L.FPRCHAVELCTOCTB where K.CODIGOESCRIT = ? and K.CODIGOACERTO = ? order by "
          "L.FPRCHAVELCTOCTB"),
        {escrit, acerto});
    QString complemento;
    // Stops at the first match in entry key order. The comparison is case-sensitive, and an empty
    // complement never ends the search.
    for (r->First(); !r->Eof() && complemento.isEmpty(); r->Next())
        if (r->Fields(0)->AsString().startsWith(texto))
            complemento = r->Fields(0)->AsString();
    // Thrown before the update, so without a match the entries keep their texts.
    if (complemento.isEmpty())
        throw EnException(
            L("Nenhum lançamento da transação %1 tem o complemento iniciado por \"%2\".").arg(acerto).arg(texto));
    Nutildb::ExecutarSQLDireto(
        L("update FPRLCTOCTB set COMPLHISTCTB = ? where CODIGOESCRIT = ? and FPRCHAVELCTOCTB in "
          "(select FPRCHAVELCTOCTB from FPRACERTOCTB where CODIGOESCRIT = ? and CODIGOACERTO = ?)"),
        {complemento, escrit, escrit, acerto});
}
