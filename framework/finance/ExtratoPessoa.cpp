/*
 * Builds a person's running statement with one query that merges the instalments and their
 * settlements as dated movements, sorted by person and date. One pass over the rows adds up what
 * falls before the initial date and lists the rest. Each person's opening row goes into the list
 * before its value is known and is filled in when the next person starts or the rows end. The
 * filters must therefore be set before loading, and the pass depends on the query's order.
 */
#include "framework/finance/ExtratoPessoa.h"

#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"

#include <map>

// The receivable and payable tables mirror each other, so one SQL text serves both sides, with
// table names, key columns and the REC/PAG suffix filled in from FTipo. Each call starts from an
// empty list, so the object can be loaded again with other filters.
void TnExtratoPessoa::CarregarItens()
{
    FItens.clear();
    const bool cliente = FTipo == Tipo::Cliente;
    // Titles and settlements of one side, with the office and the person's names.
    const QString t = cliente ? L("FPRCONTARECEBER") : L("FPRCONTAPAGAR");
    const QString b = cliente ? L("FPRCONTARECEBERBAIXA") : L("FPRCONTAPAGARBAIXA");
    const QString cab = cliente ? L("CODIGORECEBERCAB") : L("CODIGOPAGARCAB");
    const QString cod = cliente ? L("CODIGORECEBER") : L("CODIGOPAGAR");
    const QString suf = cliente ? L("REC") : L("PAG");
    // The condition tests the instalment in both halves of the union. A settlement has no test of
    // its own and drops out together with its instalment.
    QString cond = L("T.SITUACAO%1 not in (4, 5)").arg(suf);
    QVariantList params;
    if (CodigoEscrit > 0) {
        cond += L(" and T.CODIGOESCRIT = ?");
        params << CodigoEscrit;
    }
    if (!CodigoPessoa.trimmed().isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("T.CODIGOPESSOAFIN"), CodigoPessoa);
        cond += L(" and ") + c.sql;
        params += c.params;
    }
    // Only the final date limits the query. Movements before DataInicial must still be read,
    // because the opening balance is summed from them.
    QString datas;
    QVariantList pdatas;
    if (DataFinal.isValid()) {
        datas = L(" and DATAMOV <= ?");
        pdatas << DataFinal;
    }
    // 0 the title, 1 a settlement: a title comes before what settles it on the same day.
    const QString sql =
        L("select * from (select T.CODIGOESCRIT, T.CODIGOPESSOAFIN, T.DATALANCAMENTO%1 DATAMOV, 0 TIPO, T.%2 CAB, "
          "T.%3 ITEM, 0 BAIXA, T.VALOR%1 VALOR, T.DOCUMENTO%1 DOCUMENTO, T.HISTORICO%1 HISTORICO, 0 CODIGOACERTO "
          "from %4 T where %6 union all select T.CODIGOESCRIT, T.CODIGOPESSOAFIN, B.DATALANCAMENTOBAIXA DATAMOV, 1 "
          "TIPO, T.%2 CAB, T.%3 ITEM, B.CODIGO%7BAIXA BAIXA, B.VALORBAIXA VALOR, T.DOCUMENTO%1 DOCUMENTO, "
          "B.HISTORICOBAIXA HISTORICO, B.CODIGOACERTO from %5 B join %4 T on T.CODIGOESCRIT = B.CODIGOESCRIT and "
          "T.%2 = B.%2 and T.%3 = B.%3 where %6) M where 1 = 1%8 order by CODIGOPESSOAFIN, DATAMOV, TIPO, "
          "CODIGOESCRIT, CAB, ITEM, BAIXA")
            .arg(suf, cab, cod, t, b, cond, cliente ? L("REC") : L("PAG"), datas);
    // The values follow the order of the question marks: the condition appears once in each half
    // of the union, so its values go in twice, and the final date comes last. A new filter must
    // keep this order.
    auto ds = Nutildb::AbrirSQL(sql, params + params + pdatas);

    // Names are looked up once per code and kept for the rest of the load. Offices are read from
    // the same table as persons, so both share the cache. Name and federal registration are held
    // as one text split by a tab; a code not found gives an empty text, and value(0) and value(1)
    // then return empty strings.
    std::map<int, QString> nomes;
    const auto nome = [&nomes](int codigo) {
        auto it = nomes.find(codigo);
        if (it == nomes.end()) {
            auto n = Nutildb::AbrirSQL(L("select NOME, INSCFEDERAL from PESSOAFINANCEIRO where CODIGOPESSOAFIN = ?"),
                                       {codigo});
            n->First();
            it = nomes
                     .emplace(codigo, n->Eof() ? QString()
                                               : n->Fields(0)->AsString().trimmed() + u'\t' +
                                                     n->Fields(1)->AsString().trimmed())
                     .first;
        }
        return it->second;
    };
    // The side that raises the balance: a client's debts are debits, a supplier's credits.
    const QString ladoTitulo = cliente ? L("D") : L("C"), ladoBaixa = cliente ? L("C") : L("D");
    // The opening row is remembered by its index, since appending to FItens may move its elements
    // and leave a pointer or reference dangling. An index of -1 means no person has been started,
    // which makes the first closing call do nothing.
    int pessoa = -1;
    qsizetype abertura = -1;
    Decimal anterior;
    const auto fecharAbertura = [&] {
        if (abertura < 0)
            return;
        // The running balance is debits minus credits. A client with an earlier instalment of 500
        // and a settlement of 200 reaches 300, shown as 300 "D"; a supplier with the same figures
        // reaches -300, shown as 300 "C". A zero balance is shown as "D".
        TnItemExtrato &a = FItens[abertura];
        a.Valor = anterior.Abs();
        a.CredDeb = anterior.Sign() < 0 ? L("C") : L("D");
    };
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int p = ds->FieldByName(L("CODIGOPESSOAFIN"))->AsInteger();
        const int escrit = ds->FieldByName(L("CODIGOESCRIT"))->AsInteger();
        const QStringList np = nome(p).split(u'\t');
        const QStringList ne = nome(escrit).split(u'\t');
        TnItemExtrato item;
        item.CodigoEscrit = escrit;
        item.NomeEmpresa = ne.value(0);
        item.InscrFederalEmpresa = ne.value(1);
        item.CodigoPessoa = p;
        item.NomePessoa = np.value(0);
        // A change of code closes the previous person and opens a new one, which works only
        // because the rows come sorted by person. The opening row keeps an invalid date and, when
        // every office is taken, the office of the person's first row.
        if (p != pessoa) {
            fecharAbertura();
            pessoa = p;
            anterior = Decimal();
            TnItemExtrato a = item;
            a.Historico = L("Saldo Anterior");
            a.CodigoEscrit = CodigoEscrit > 0 ? CodigoEscrit : escrit;
            abertura = FItens.size();
            FItens << a;
        }
        const bool baixa = ds->FieldByName(L("TIPO"))->AsInteger() == 1;
        const Decimal valor = ds->FieldByName(L("VALOR"))->AsDecimal();
        const QDate data = ds->FieldByName(L("DATAMOV"))->AsDate();
        // Earlier movements only feed the balance and add no row, so a person whose movements all
        // precede the period is left with the opening row alone. With an invalid initial date
        // nothing is summed and the opening value stays zero.
        if (DataInicial.isValid() && data < DataInicial) {
            anterior += (baixa ? ladoBaixa : ladoTitulo) == L("D") ? valor : -valor;
            continue;
        }
        item.Data = data;
        item.Documento = ds->FieldByName(L("DOCUMENTO"))->AsString().trimmed();
        const QString hist = ds->FieldByName(L("HISTORICO"))->AsString().trimmed();
        item.Historico = !hist.isEmpty() ? hist : baixa ? (cliente ? L("Recebimento") : L("Pagamento")) : L("Título");
        item.Valor = valor;
        item.CredDeb = baixa ? ladoBaixa : ladoTitulo;
        item.CodigoAcerto = baixa ? ds->FieldByName(L("CODIGOACERTO"))->AsInteger() : 0;
        item.CodigoCab = ds->FieldByName(L("CAB"))->AsInteger();
        FItens << item;
    }
    // The last person has no following one to trigger the closing, so its opening row is filled in
    // here.
    fecharAbertura();
}
