// Browse of variable services: the rows of the selected period; unit and total values only for users with their right.
#include "shared/KalvoDCServicoVariavel.h"

#include "framework/core/Literal.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"
#include "shared/GarvetConsulta.h"

// Lists the rows of SERVICOVARIAVEL within the dates of the current selection. Recurso defines a
// statement without a where clause and names the two selection parameters; PrepararSQL reads those
// parameters and puts their conditions into the statement before its order by. Before the dataset
// opens, the user's right decides whether the two value columns are shown.
TnRecursoDM TKalvoDCServicoVariavel::Recurso()
{
    TnRecursoDM r = Garvet::RecursoConsulta(L("Serviços Variáveis"), L("KalvoDMServicoVariavel"));
    r.CommandText = L("select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, SERIENS, "
                      "NUMERONS, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR from SERVICOVARIAVEL t_t "
                      "order by CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR");
    // PrepararSQL looks up the same two names; one changed in a single place would leave that
    // bound out of the query without an error.
    r.DefAdic.VerificaSelecao = PegarVerificaSelecao();
    r.Menu({7}, L("02 Movimentos\\03 Faturamento\\00 Consultas"), L("Serviços Variáveis"), 12);
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOESCRIT"))
        .Tipagem(TnFieldType::SmallInt)
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"));
    {
        // The link to the contract takes office and client together, here and in LinkKeyFields, so
        // the client code alone does not identify it.
        TnCampoRecurso &c =
            r.Campo(L("CODIGOCLIENTE"))
                .Tipagem(TnFieldType::Integer)
                .Label(L("Cliente"))
                .Requerido()
                .Lookup(L("KalvoDCServicoContrato"), L("CODIGOESCRIT;CODIGOCLIENTE"), L("RAZAOSOCIALCLIENTE"));
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;CODIGOCLIENTE");
        c.Definicao.LinkLookupCadastro = L("KalvoDMServicoContrato");
    }
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Tipagem(TnFieldType::SmallInt)
        .Label(L("Serviço"))
        .Requerido()
        .Dicionario(L("CODIGOSERVICOESCRIT"));
    r.Campo(L("DATASERVVAR")).Tipagem(TnFieldType::Date).Label(L("Data")).Requerido();
    r.Campo(L("SEQSERVVAR"))
        .Tipagem(TnFieldType::SmallInt)
        .Label(L("Sequência"))
        .Requerido()
        .AutoIncrementar()
        .Dicionario(L("SEQSMALLINT"));
    {
        TnCampoRecurso &c = r.Campo(L("SERIENS")).Tipagem(TnFieldType::FixedChar, 4).Label(L("Série Nota"));
        c.Definicao.Enabled = false;
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS");
    }
    {
        TnCampoRecurso &c = r.Campo(L("NUMERONS")).Tipagem(TnFieldType::Integer).Label(L("Número Nota"));
        c.Definicao.Enabled = false;
        c.Definicao.LinkKeyFields = L("CODIGOESCRIT;SERIENS;NUMERONS");
    }
    r.Campo(L("QTDADESERVVAR")).Tipagem(TnFieldType::Decimal, 2, 18).Label(L("Quantidade")).Requerido();
    r.Campo(L("VALORUNITSERVVAR"))
        .Tipagem(TnFieldType::Decimal, 2, 18)
        .Label(L("Valor Unitário"))
        .Requerido()
        .Formato(L("#,##0.00"));
    r.Campo(L("VALORTOTALSERVVAR"))
        .Tipagem(TnFieldType::Decimal, 2, 18)
        .Label(L("Valor Total"))
        .Requerido()
        .Formato(L("#,##0.00"))
        .Definicao.Enabled = false;
    return r;
}

// The list follows the selection's period of variable services.
void TKalvoDCServicoVariavel::PrepararSQL(QString &sql, QVariantList &params)
{
    TnDMClientDataSet::PrepararSQL(sql, params);
    QStringList cond;
    const TnParams &sel = nSelecaoAtual().GetParams();
    // Either bound may be missing or null and is then skipped: with one filled, the where clause
    // holds that one condition, and with neither the statement stays as it was.
    for (const char *nome : {"DATASERVVAR_MAIORIGUAL", "DATASERVVAR_MENORIGUAL"})
        if (const TnParam *p = sel.FindParam(L(nome)); p && !p->IsNull())
            cond << p->CondicaoSQL(params, L("t_t.DATASERVVAR"));
    if (cond.isEmpty())
        return;
    // A where clause has to stand before the order by. The search runs from the end to find the
    // outermost one; without any, the clause is appended. Recurso's statement has no where of its
    // own, and one added there would clash with the " where " written here.
    const qsizetype ordem = sql.lastIndexOf(L(" order by "), -1, Qt::CaseInsensitive);
    const QString where = L(" where ") + cond.join(L(" and "));
    if (ordem >= 0)
        sql.insert(ordem, where);
    else
        sql += where;
}

void TKalvoDCServicoVariavel::nClientDataSetBeforeOpen()
{
    TnDMClientDataSet::nClientDataSetBeforeOpen();
    // Only the full level shows the values; any other level hides both columns. The right is asked
    // for again at each open.
    const bool mostra = PegarDireito(DireitoValores()) == TnDMDireitoUsuario::NivelTotal();
    Campo(L("VALORUNITSERVVAR"))->SetVisible(mostra);
    Campo(L("VALORTOTALSERVVAR"))->SetVisible(mostra);
}

KALVO_REGISTER_CLASS(TKalvoDCServicoVariavel);
