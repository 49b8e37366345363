// "Quantidades Serviços Desconsiderar": the quantity of every office service not charged to one client, saved as rows
// of CLISERVDESCONS.
#include "billing/processes/KalvoDPClienteServicoDesconsiderar.h"

#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"

// Supplies the quantity-specific parts of a per-client service grid: the client parameter, one
// whole-number column, the query for stored rows and the statements that save changes. The base
// grid calls them, the parameter and column while it is being created, the query on a load, and
// Escrever inside its save transaction. A quantity of zero is kept as no row at all.
void TKalvoDPClienteServicoDesconsiderar::GerarPrincAction(TnActionList &list, int host)
{
    GerarAcaoCliente(list, host, L("TKalvoDPClienteServicoDesconsiderar"), L("Quantidades Serviços Desconsiderar"), 30);
}

void TKalvoDPClienteServicoDesconsiderar::CriarParametros()
{
    npqPowerParam().SetCaption(L("Quantidades Serviços Desconsiderar"));
    CriarParametroCliente(L("Código Cliente"), L("CODIGOCLIENTE"), L("Código Cliente"));
}

void TKalvoDPClienteServicoDesconsiderar::CriarCamposValor(TnClientDataSet &ds)
{
    // Whole numbers only: a fraction typed is refused by the field, never cut.
    TnField *f = ds.AddField(L("QUANTIDADEDESCONSIDERAR"), TnFieldType::Integer);
    f->SetDisplayLabel(L("Quantidade Desconsiderar"));
}

// CarregarGrade reads the result by position: column 0 is the service and column 1 fills the first
// value field added in CriarCamposValor, so both must keep the same order.
QString TKalvoDPClienteServicoDesconsiderar::SelectArmazenados() const
{
    return L("select CODIGOSERVICOESCRIT, QUANTIDADEDESCONSIDERAR from CLISERVDESCONS where CODIGOCLIENTE = ? "
             "order by CODIGOSERVICOESCRIT");
}

// Runs inside the transaction of actGravarExecute, so a throw from one statement leaves none of
// them committed. A service is in only one of the three lists.
void TKalvoDPClienteServicoDesconsiderar::Escrever(const QList<TnAlterar> &inserir, const QList<int> &excluir,
                                                   const QList<TnAlterar> &alterar)
{
    auto inteiro = [](const QVariant &v) { return nValor::AsInteger(v, QStringLiteral("QUANTIDADEDESCONSIDERAR")); };
    for (const TnAlterar &a : inserir)
        Nutildb::ExecutarSQLDireto(L("insert into CLISERVDESCONS (CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
                                     "QUANTIDADEDESCONSIDERAR) values (?, ?, ?)"),
                                   {CodigoCliente(), a.FCodigoServicoEscrit, inteiro(a.FValorServico)});
    for (const int s : excluir)
        Nutildb::ExecutarSQLDireto(L("delete from CLISERVDESCONS where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
                                   {CodigoCliente(), s});
    // The value comes first because parameters bind by position. An update that does not touch
    // exactly one row throws and ends the save.
    for (const TnAlterar &a : alterar)
        AlterarArmazenado(L("update CLISERVDESCONS set QUANTIDADEDESCONSIDERAR = ? "
                            "where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
                          {inteiro(a.FValorServico), CodigoCliente(), a.FCodigoServicoEscrit}, a.FCodigoServicoEscrit);
}

// Sends the same Ctrl+Del the grid handles, so the menu item and the key share one path.
void TKalvoDPClienteServicoDesconsiderar::miExcluirSerDifClick()
{
    nDBGridKeyDown(Qt::Key_Delete, int(Qt::ControlModifier));
}

KALVO_REGISTER_CLASS(TKalvoDPClienteServicoDesconsiderar);
