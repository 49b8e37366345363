// The transaction browse: every transaction whose purpose the user may read.
#include "financial/transactions/FprDCFprAcerto.h"
#include "framework/core/Literal.h"

#include "framework/finance/FprDireitos.h"

// Product 2 is asked for the office alone; any other product for a date range, with a lower and an
// upper bound on DATAACERTO.
QString TnFprDCFprAcerto::PegarVerificaSelecao()
{
    return PegarProduto() == 2 ? L("CodigoEscrit") : L("DataAcerto_MAIORIGUAL;DataAcerto_MENORIGUAL");
}

TnRecursoDM TnFprDCFprAcerto::Recurso()
{
    TnRecursoDM r;
    r.Caption = L("Transação");
    r.CadCons = L("nFprDMFprAcerto");
    r.TipoForm = ntfConGrid;
    r.nLogChanges = false;
    // The text has no where clause and ends in its ORDER BY. PrepararSQL counts on both, and on
    // the alias t_t, when it inserts its condition.
    r.CommandText = L("Select t_t.CODIGOESCRIT, t_t.CODIGOACERTO, t_t.DATAACERTO, t_t.TIPOACERTO, "
                      "t_t.FINALIDADEACERTO, t_t.VALORACERTO, t_t.TEMEXTORNO, t_t.CODIGOUSUARIO, "
                      "t_t.DATAHORAALTERACAO, t_t.ORIGEMDADO from FPRACERTO t_t ORDER BY t_t.CODIGOESCRIT, "
                      "t_t.CODIGOACERTO");
    r.Indexs = {{L("Acerto"), L("CODIGOESCRIT;CODIGOACERTO")}};
    r.Menu({7, 51}, L("01 Cadastros\\00 Consultas"), L("Transação"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOESCRIT"))
        .Tipagem(TnFieldType::Integer)
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("CODIGOACERTO"))
        .Tipagem(TnFieldType::Integer)
        .Label(L("Transação"))
        .Requerido()
        .Dicionario(L("CODIGOACERTO"));
    r.Campo(L("DATAACERTO")).Tipagem(TnFieldType::Date).Label(L("Data")).Requerido().Dicionario(L("DICDATA"));
    r.Campo(L("TIPOACERTO")).Tipagem(TnFieldType::SmallInt).Label(L("Tipo")).Requerido().Dicionario(L("TIPOACERTO"));
    // These values are the ones PrepararSQL tests from 1 to 3; a purpose added here has to be
    // added to that loop too, or it is never filtered.
    r.Campo(L("FINALIDADEACERTO"))
        .Tipagem(TnFieldType::SmallInt)
        .Label(L("Finalidade"))
        .Dicionario(L("FINALIDADEACERTO"))
        .Combo({L("Recebimento=1"), L("Pagamento=2"), L("Movimentação=3")});
    r.Campo(L("VALORACERTO")).Tipagem(TnFieldType::Decimal, 2, 18).Label(L("Valor")).Dicionario(L("DICVALOR"));
    r.Campo(L("TEMEXTORNO")).Tipagem(TnFieldType::SmallInt).Oculto();
    r.Campo(L("CODIGOUSUARIO")).Tipagem(TnFieldType::SmallInt).Label(L("Usuário")).Dicionario(L("CODIGOUSUARIO"));
    r.Campo(L("DATAHORAALTERACAO")).Tipagem(TnFieldType::DateTime).Label(L("Última Alteração"));
    r.Campo(L("ORIGEMDADO"))
        .Tipagem(TnFieldType::SmallInt)
        .Label(L("Origem"))
        .Dicionario(L("ORIGEMDADO"))
        .Combo({L("Automático=1"), L("Digitado=2"), L("Importado=3")});
    return r;
}

// The purposes the user may not read are left out; the condition is its own clause, bound.
void TnFprDCFprAcerto::PrepararSQL(QString &sql, QVariantList &params)
{
    TnDMClientDataSet::PrepararSQL(sql, params);
    QStringList marcas;
    // One marker and one value go in per refused purpose. A user refused only 2 gets "not in (?)"
    // with 2 bound; a user refused nothing leaves the statement as it was.
    for (int finalidade = 1; finalidade <= 3; ++finalidade)
        if (!UsuarioTemDireito(0, finalidade)) {
            marcas << L("?");
            params << finalidade;
        }
    if (marcas.isEmpty())
        return;
    // The clause must stand before the ordering; with no ORDER BY the position is negative and it
    // goes at the end.
    const qsizetype pos = sql.indexOf(L(" ORDER BY"), 0, Qt::CaseInsensitive);
    // A null purpose would make "not in" unknown and drop the row. Read as 0, which is never in
    // the list, such a transaction stays visible.
    sql.insert(pos < 0 ? sql.size() : pos,
               L(" where coalesce(t_t.FINALIDADEACERTO, 0) not in (") + marcas.join(L(", ")) + L(")"));
}

KALVO_REGISTER_CLASS(TnFprDCFprAcerto);
