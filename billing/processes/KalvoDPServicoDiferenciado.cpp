// "Serviços Diferenciados": one client's own price of every office service, saved as rows of SERVICODIFERENCIADO.
#include "billing/processes/KalvoDPServicoDiferenciado.h"

#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"

void TKalvoDPServicoDiferenciado::GerarPrincAction(TnActionList &list, int host)
{
    GerarAcaoCliente(list, host, L("TKalvoDPServicoDiferenciado"), L("Serviços Diferenciados"), 31);
}

void TKalvoDPServicoDiferenciado::CriarParametros()
{
    npqPowerParam().SetCaption(L("Serviço Diferenciado"));
    CriarParametroCliente(L("Cliente"), L("CodigoCliente"));
}

void TKalvoDPServicoDiferenciado::CriarCamposValor(TnClientDataSet &ds)
{
    // Exact decimals with the table's six places; shown with two.
    TnField *valor = ds.AddField<TnFMTBCDField>(L("VALORSERVICO"), 6, 18);
    valor->SetDisplayLabel(L("Valor"));
    valor->SetDisplayFormat(L("#,##0.00"));
    // Hidden and read-only in the grid: it carries the previous price beside the current one, and
    // is not for typing.
    TnField *anterior = ds.AddField<TnFMTBCDField>(L("VALORANTSERVICO"), 6, 18);
    anterior->SetVisible(false);
    anterior->SetReadOnly(true);
}

// The one open parameter is the client's code, which the caller has to bind.
QString TKalvoDPServicoDiferenciado::SelectArmazenados() const
{
    return L("select CODIGOSERVICOESCRIT, VALORSERVICODIFEREN, VALORANTERIORDIFEREN from SERVICODIFERENCIADO "
             "where CODIGOCLIENTE = ? order by CODIGOSERVICOESCRIT");
}

// Writes the three kinds of difference for the current client, one statement per service. No
// transaction is opened here, so keeping the statements together if one fails is up to the caller.
void TKalvoDPServicoDiferenciado::Escrever(const QList<TnAlterar> &inserir, const QList<int> &excluir,
                                           const QList<TnAlterar> &alterar)
{
    for (const TnAlterar &a : inserir)
        Nutildb::ExecutarSQLDireto(L("insert into SERVICODIFERENCIADO (CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
                                     "VALORSERVICODIFEREN, VALORANTERIORDIFEREN) values (?, ?, ?, ?)"),
                                   {CodigoCliente(), a.FCodigoServicoEscrit, a.FValorServico, a.FValorAntServico});
    for (const int s : excluir)
        Nutildb::ExecutarSQLDireto(
            L("delete from SERVICODIFERENCIADO where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
            {CodigoCliente(), s});
    // The values follow the placeholders: the two prices first, then client and service, the
    // reverse of the insert above. The service code is given once more on its own, as a separate
    // argument of AlterarArmazenado.
    for (const TnAlterar &a : alterar)
        AlterarArmazenado(L("update SERVICODIFERENCIADO set VALORSERVICODIFEREN = ?, VALORANTERIORDIFEREN = ? "
                            "where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
                          {a.FValorServico, a.FValorAntServico, CodigoCliente(), a.FCodigoServicoEscrit},
                          a.FCodigoServicoEscrit);
}

// The menu item sends Ctrl+Delete to the grid's key handler, so menu and keyboard share one path
// and a change to that key's handling applies to both.
void TKalvoDPServicoDiferenciado::miExcluirSerDifClick()
{
    nDBGridKeyDown(Qt::Key_Delete, int(Qt::ControlModifier));
}

KALVO_REGISTER_CLASS(TKalvoDPServicoDiferenciado);
