/*
 * Builds one SQL query from the filters that are filled in, then loads a full transaction for each
 * key the query returns. The text conditions and the parameter list grow side by side, and since
 * the markers are positional, each added condition must append its parameters at the same moment
 * and in the same order. Filters on the transaction itself test table A, while those on its lines
 * use subqueries tied to A by office and transaction code.
 */
#include "framework/finance/ConferenciaTransacoes.h"

#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"

std::vector<std::unique_ptr<TTransacao>> TnConferenciaTransacoes::Consultar() const
{
    QString sql = L("select A.CODIGOESCRIT, A.CODIGOACERTO from FPRACERTO A where A.DATAACERTO between ? and ?");
    QVariantList params{DataInicial, DataFinal};
    // A blank filter adds nothing; otherwise FilterInterval gives both the condition and its
    // parameters, which must be added together.
    const auto lista = [&](const QString &texto, const char *coluna) {
        if (texto.trimmed().isEmpty())
            return;
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L(coluna), texto);
        sql += L(" and ") + c.sql;
        params += c.params;
    };
    lista(CodigoEscrit, "A.CODIGOESCRIT");
    lista(TipoOperacao, "A.FINALIDADEACERTO");
    lista(CodigoAcerto, "A.CODIGOACERTO");
    // Zero or a negative bound means no limit, so only a positive value adds a condition.
    if (ValorMinimo.Sign() > 0) {
        sql += L(" and A.VALORACERTO >= ?");
        params << QVariant::fromValue(ValorMinimo);
    }
    if (ValorMaximo.Sign() > 0) {
        sql += L(" and A.VALORACERTO <= ?");
        params << QVariant::fromValue(ValorMaximo);
    }
    // Conditions on the transaction's lines, each its own "exists".
    const QString linhas = L(" and exists (select 1 from FPRACERTOCX X ");
    const QString daTransacao = L("X.CODIGOESCRIT = A.CODIGOESCRIT and X.CODIGOACERTO = A.CODIGOACERTO");
    // Separate subqueries mean that two line filters may be met by two different lines of the same
    // transaction.
    const auto existe = [&](const QString &juncao, const QString &texto, const char *coluna) {
        if (texto.trimmed().isEmpty())
            return;
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L(coluna), texto);
        sql += linhas + juncao + L(" where ") + daTransacao + L(" and ") + c.sql + L(")");
        params += c.params;
    };
    const QString caixa = L("join FPRCAIXA C on C.CODIGOESCRIT = X.CODIGOESCRIT and C.CODIGOCAIXA = X.CODIGOCAIXA");
    // Left joins, because a line may match a receivable, a payable or neither; inner joins would
    // demand both.
    const QString titulos = L("left join FPRCONTARECEBER R on R.CODIGOESCRIT = X.CODIGOESCRIT and R.CODIGORECEBERCAB "
                              "= X.CODIGORECEBERCAB and R.CODIGORECEBER = X.CODIGORECEBER left join FPRCONTAPAGAR P "
                              "on P.CODIGOESCRIT = X.CODIGOESCRIT and P.CODIGOPAGARCAB = X.CODIGOPAGARCAB and "
                              "P.CODIGOPAGAR = X.CODIGOPAGAR");
    existe(QString(), CodigoConta, "X.CODIGOCONTA");
    existe(caixa, CodigoHistCtb, "C.CODIGOHISTCTB");
    if (!CodigoPessoaFin.trimmed().isEmpty()) {
        // The person may be on either title, so the same filter is built twice, and the parameters
        // of R go before those of P.
        const Nutilinclusao::TnCondicaoSQL r = Nutilinclusao::FilterInterval(L("R.CODIGOPESSOAFIN"), CodigoPessoaFin);
        const Nutilinclusao::TnCondicaoSQL p = Nutilinclusao::FilterInterval(L("P.CODIGOPESSOAFIN"), CodigoPessoaFin);
        sql += linhas + titulos + L(" where ") + daTransacao + L(" and (") + r.sql + L(" or ") + p.sql + L("))");
        params += r.params;
        params += p.params;
    }
    if (!Documento.trimmed().isEmpty()) {
        sql += linhas + titulos + L(" where ") + daTransacao + L(" and (R.DOCUMENTOREC = ? or P.DOCUMENTOPAG = ?))");
        params << Documento.trimmed() << Documento.trimmed();
    }
    if (!ComplHistorico.trimmed().isEmpty()) {
        sql += linhas + caixa + L(" where ") + daTransacao + L(" and upper(C.HISTORICOCAIXA) like ?)");
        // Both sides are in upper case, so the search ignores case and finds the text anywhere in
        // the history.
        params << QString(L("%") + ComplHistorico.trimmed().toUpper() + L("%"));
    }
    sql += Ordenar == 2 ? L(" order by A.DATAACERTO, A.CODIGOESCRIT, A.CODIGOACERTO")
                        : L(" order by A.CODIGOESCRIT, A.CODIGOACERTO");
    std::vector<std::unique_ptr<TTransacao>> out;
    auto ds = Nutildb::AbrirSQL(sql, params);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto t = std::make_unique<TTransacao>();
        t->CodigoEscrit = ds->Fields(0)->AsInteger();
        t->CodigoTransacao = ds->Fields(1)->AsInteger();
        // A transaction that fails to load is left out of the list without an error.
        if (t->CarregarTransacao())
            out.push_back(std::move(t));
    }
    return out;
}
