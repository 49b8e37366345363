// "Bloquear Serviços": the grid of every office service with whether it is blocked for one client, saved as rows of
// CLIENTESERVICOESCRIT.
#include "billing/processes/KalvoDPClienteServicoEscrit.h"

#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"

// Shows blocking as a 0 or 1 column over a table that holds only the blocked services: a row means
// blocked, no row means not blocked. Keys, double click and the three buttons all end in
// DefinirValores, which edits the grid alone. The database changes when the base class saves and
// hands Escrever the services to insert and delete.
void TKalvoDPClienteServicoEscrit::GerarPrincAction(TnActionList &list, int host)
{
    GerarAcaoCliente(list, host, L("TKalvoDPClienteServicoEscrit"), L("Bloquear Serviços"), 31);
}

// The base call comes first because it builds the parameters, the dataset and the grid that these
// buttons act on.
void TKalvoDPClienteServicoEscrit::DataModuleCreate()
{
    TKalvoDPClienteServicoEscritGrade::DataModuleCreate();
    // The menu of "Alterar bloqueio do serviço" as buttons beside the grid.
    AdicionarBotao({.Nome = L("btnInverterSelecao"),
                    .Caption = L("&Inverter Seleção"),
                    .Hint = L("Alterar bloqueio do serviço: inverte o bloqueio de todos os serviços"),
                    .Atalho = L("Ctrl+Ins"),
                    .OnClick = [this] { actMarcarTodasExecuteClick(); }});
    AdicionarBotao({.Nome = L("btnMarcarTodasSim"), .Caption = L("Marcar todas para &Sim"), .OnClick = [this] {
                        actMarcarTodasSimExecuteClick();
                    }});
    AdicionarBotao({.Nome = L("btnMarcarTodasNao"), .Caption = L("Marcar todas para &Não"), .OnClick = [this] {
                        actMarcarTodasNaoExecuteClick();
                    }});
}

void TKalvoDPClienteServicoEscrit::CriarParametros()
{
    npqPowerParam().SetCaption(L("Bloquear Serviços"));
    CriarParametroCliente(L("Cliente"), L("CodigoCliente"));
}

void TKalvoDPClienteServicoEscrit::CriarCamposValor(TnClientDataSet &ds)
{
    TnField *f = ds.AddField(L("BLOQUEAR"), TnFieldType::Integer);
    f->SetDisplayLabel(L("Bloquear Serviço"));
    // The captions map to the stored numbers, and the rest of the class relies on 1 being Sim and
    // 0 being Não.
    f->Definicao().NomesValores = {L("Não=0"), L("Sim=1")};
    f->Definicao().TipoControle = ntcComboBox;
    // The grid is changed only through the keys and the menu below.
    f->SetReadOnly(true);
}

// The table has no BLOQUEAR column, so a constant 1 stands for the row's existence. Services
// without a row get 0 from CarregarGrade.
QString TKalvoDPClienteServicoEscrit::SelectArmazenados() const
{
    return L("select CODIGOSERVICOESCRIT, 1 as BLOQUEAR from CLIENTESERVICOESCRIT where CODIGOCLIENTE = ? "
             "order by CODIGOSERVICOESCRIT");
}

// The third list is ignored because a stored row loads as 1: its only other value is 0, which the
// save turns into a delete, so no update can arise.
void TKalvoDPClienteServicoEscrit::Escrever(const QList<TnAlterar> &inserir, const QList<int> &excluir,
                                            const QList<TnAlterar> &)
{
    for (const TnAlterar &a : inserir)
        Nutildb::ExecutarSQLDireto(
            L("insert into CLIENTESERVICOESCRIT (CODIGOCLIENTE, CODIGOSERVICOESCRIT) values (?, ?)"),
            {CodigoCliente(), a.FCodigoServicoEscrit});
    for (const int s : excluir)
        Nutildb::ExecutarSQLDireto(
            L("delete from CLIENTESERVICOESCRIT where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
            {CodigoCliente(), s});
}

// Returns true only for the keys it handles. The base version is not called, so its Ctrl+Del does
// nothing in this grid.
bool TKalvoDPClienteServicoEscrit::nDBGridKeyDown(int key, int shift)
{
    int novo = -1;
    const int atual = CampoGrade(CampoValor())->AsInteger();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        novo = atual == 1 ? 0 : 1;
        break;
    case Qt::Key_S:
        novo = 1;
        break;
    case Qt::Key_N:
        novo = 0;
        break;
    default:
        return false;
    }
    (void)shift;
    DefinirValores({novo});
    return true;
}

void TKalvoDPClienteServicoEscrit::nDBGridDblClick()
{
    nDBGridKeyDown(Qt::Key_Return, 0);
}

QStringList TKalvoDPClienteServicoEscrit::actAcoesExecute() const
{
    return {L("Inverter Seleção"), L("Marcar todas para Sim"), L("Marcar todas para Não")};
}

// Goes through DefinirValores row by row, so each change is posted before the cursor moves on and
// can still be saved or cancelled like a typed one.
void TKalvoDPClienteServicoEscrit::MarcarTodas(int modo)
{
    TnClientDataSet &ds = nClientDataSet();
    if (!ds.Active())
        return;
    SetTemAlteracao(true);
    TnField *f = CampoGrade(CampoValor());
    ConfigurarProgressoTotal(0, ds.RecordCount(), L("Atualizando..."));
    // The destructor hides the progress bar on every way out, including an exception in the loop.
    struct Fim {
        TKalvoDPClienteServicoEscrit *p;
        ~Fim() { p->SetProgressoVisivel(false); }
    } fim{this};
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // With modo -1 a row at 1 becomes 0 and a row at 0 becomes 1; with modo 1 both end at 1.
        const int novo = modo < 0 ? (f->AsInteger() == 1 ? 0 : 1) : modo;
        // Rows already at the target are left out, so they gain no needless edit. A null is
        // written even when it reads as the target number.
        if (f->AsInteger() != novo || f->IsNull())
            DefinirValores({novo});
        IncProgressoTotal();
    }
    ds.First();
}

void TKalvoDPClienteServicoEscrit::actMarcarTodasExecuteClick()
{
    MarcarTodas(-1);
}
void TKalvoDPClienteServicoEscrit::actMarcarTodasSimExecuteClick()
{
    MarcarTodas(1);
}
void TKalvoDPClienteServicoEscrit::actMarcarTodasNaoExecuteClick()
{
    MarcarTodas(0);
}

KALVO_REGISTER_CLASS(TKalvoDPClienteServicoEscrit);
