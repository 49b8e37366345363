// Collective receipt: open receivables of a due-date range listed with their open value, and the marked ones
// received through the receipt entity in one transaction (each receipt validated and booked as that entity does).
#include "billing/processes/KalvoDPRecebimentoColet.h"

#include "billing/model/KalvoDMContaRecebida.h"
#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLText.h"
#include "framework/modules/Action.h"

#include <QDateTime>

namespace
{
namespace A = KalvoServicoVariavelApoio;
// Column names of the grid's dataset, shared by its creation, the listing, the marking and the
// writing. "Baixar" holds the mark as 1 or 0 and decides what is received; "BaixarTxt" only shows
// it as text.
const QString kBaixar = QStringLiteral("Baixar");
const QString kBaixarTxt = QStringLiteral("BaixarTxt");
const QString kEscrit = QStringLiteral("CodigoEscrit");
const QString kDcto = QStringLiteral("NumeroDcto");
const QString kCliente = QStringLiteral("CodigoCliente");
const QString kRazao = QStringLiteral("RazaoSocial");
const QString kValor = QStringLiteral("Valor");
const QString kData = QStringLiteral("DataVcto");
} // namespace

void TKalvoDPRecebimentoColet::GerarPrincAction(TnActionList &list, int host)
{
    const int antes = list.Count();
    A::Acao(list, host, L("TKalvoDPRecebimentoColet"), L("02 Movimentos\\03 Financeiro"), L("Recebimento Coletivo"),
            21);
    // A menu item under the user's rights only beside the financial module. Only its own action: on a host it
    // makes none for, the list's last one is another class's.
    if (list.Count() > antes && !TKalvoDMContaRecebida::HoskelPresente()) {
        TnAction *a = list.At(list.Count() - 1);
        a->SetCriarMenu(false);
        a->SetControlaDireito(false);
    }
}

void TKalvoDPRecebimentoColet::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetMsgTreeExibir(true);
    SetActionGravar(true);
    SetActionCancelar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Recebimento Coletivo"));
    p.Add(A::ParamData(L("pDataInicialVcto"), L("Data Inicial Vencimento"), 0, true));
    p.Add(A::ParamData(L("pDataFinalVcto"), L("Data Final Vencimento"), 1, true));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 2, false, L("Escritório"), true));
    p.Add({.Alias = L("pCodigoContaCaixa"),
           .Caption = L("Conta Caixa"),
           .CtrlType = ntcLink,
           .Position = 3,
           .Requerid = true,
           .Dicionario = L("CODIGOCAIXACONTA"),
           .Consult = L("KalvoDCCaixaConta"),
           .ConsultFields = L("CODIGOCAIXACONTA")});
    p.Add({.Alias = L("pCodigoCaixaPlano"),
           .Caption = L("Plano Despesa / Receita"),
           .CtrlType = ntcLink,
           .Position = 4,
           .Requerid = true,
           .Dicionario = L("CODIGOCAIXAPLANO"),
           .Consult = L("TnFprDCFPRCONTA"),
           .ConsultFields = L("CODIGOCONTA")});
    // Optional: when left blank, Listar takes the due date of each receivable as its receipt date.
    p.Add(A::ParamData(L("pRecebimento"), L("Data Recebimento"), 5, false));
    p.Add({.Alias = L("pObservacao"), .Caption = L("Observação"), .Position = 6, .MaxLength = 50});
    p.Add({.Alias = L("pOrdenar"),
           .Caption = L("Ordenar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Vencimento=1;Razão Social=2;Cliente=3"),
           .Position = 7,
           .Requerid = true,
           .Value = L("1")});
    // A run without a window (command line, scheduled job) cannot press "Gravar": it may receive what it lists.
    p.Add({.Alias = L("pGravar"),
           .Caption = L("Gravar ao listar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Sim=1;Não=0"),
           .Position = 8,
           .Value = L("0"),
           .Hint = L("Sim: grava os recebimentos listados na mesma execução")});

    TnClientDataSet &ds = nClientDataSet();
    // The order of these fields is the order of the values that Listar passes to AppendRow; a
    // column added or moved here must be changed there too.
    ds.AddField<TnIntegerField>(kBaixar)->SetVisible(false);
    ds.AddField<TnStringField>(kBaixarTxt, 3)->SetDisplayLabel(L("Baixar"));
    ds.AddField<TnIntegerField>(kEscrit)->SetDisplayLabel(L("Escritório"));
    ds.AddField<TnStringField>(kDcto, 20)->SetDisplayLabel(L("Número Documento"));
    ds.AddField<TnIntegerField>(kCliente)->SetDisplayLabel(L("Cliente"));
    ds.AddField<TnStringField>(kRazao, 50)->SetDisplayLabel(L("Razão Social"));
    TnField *valor = ds.AddField<TnFMTBCDField>(kValor, 2, 18);
    valor->SetDisplayLabel(L("Valor"));
    valor->SetDisplayFormat(L("#,##0.00"));
    ds.AddField<TnDateField>(kData)->SetDisplayLabel(L("Vencimento"));
    ds.CreateDataSet();
}

void TKalvoDPRecebimentoColet::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    const int escrit = A::EscritorioAtivo();
    if (escrit != 0)
        Param(L("pCodigoEscrit")).SetAsInteger(escrit);
    // The grid is marked by keys: nothing of it is typed.
    for (int i = 0; i < nClientDataSet().FieldCount(); ++i)
        if (nClientDataSet().Fields(i)->FieldName() != kBaixar)
            nClientDataSet().Fields(i)->SetReadOnly(true);
}

// The receipt's account, plan, date and note are copied from the panel at this point, so a later
// "Gravar" uses the values the list was made with, even if the panel has been changed since. The
// listing must come before the writing, because the rows it puts in the dataset are what gets
// written.
void TKalvoDPRecebimentoColet::Executar()
{
    TnDMPowerParamTab::Executar();
    FContaCaixa = Param(L("pCodigoContaCaixa")).GetAsInteger();
    FCaixaPlano = Param(L("pCodigoCaixaPlano")).GetAsInteger();
    FDataRecebimento = Param(L("pRecebimento")).GetAsDate();
    FObservacao = Param(L("pObservacao")).GetAsString().trimmed();
    const bool gravar = Param(L("pGravar")).GetAsBoolean();
    // Run with "Gravar" the receipts are what it makes; only listing, it makes nothing.
    if (gravar)
        PedirItens();
    Listar();
    if (gravar)
        GravarRecebimentos();
}

// Rebuilds the grid from the database. Executar calls it for a new list, and GravarRecebimentos
// after a write or a failure, when the date range, office and order are read from the panel again.
void TKalvoDPRecebimentoColet::Listar()
{
    const QDate inicio = Param(L("pDataInicialVcto")).GetAsDate();
    const QDate fim = Param(L("pDataFinalVcto")).GetAsDate();
    // What a receipt settles is its value plus its discount.
    QVariantList params{inicio, fim};
    // The left join keeps receivables that have no receipt yet, and the grouping brings several
    // receipts of one receivable down to a single row with their total.
    QString sql = L("select cr.CODIGOESCRIT, cr.NUMERODCTOCR, cr.DATAVCTOCR, cr.CODIGOCLIENTE, p.NOME, cr.VALORCR, ") +
                  nSQLValor(L("sum(rc.VALORRCTOCR + rc.DESCONTORCTOCR)")) +
                  L(" as RECEBIDO "
                    "from CONTARECEBER cr "
                    "join PESSOAFINANCEIRO p on p.CODIGOPESSOAFIN = cr.CODIGOCLIENTE "
                    "left join CONTARECEBIDA rc on rc.CODIGOESCRIT = cr.CODIGOESCRIT and "
                    "rc.NUMERODCTOCR = cr.NUMERODCTOCR "
                    "where cr.DATAVCTOCR between ? and ?");
    // The filter adds its own values to params, so it must come after the two dates and before the
    // grouping; otherwise the placeholders and the values would no longer be in the same order.
    sql += A::Filtro(L("cr.CODIGOESCRIT"), Param(L("pCodigoEscrit")).GetAsString(), params);
    sql += L(" group by cr.CODIGOESCRIT, cr.NUMERODCTOCR, cr.DATAVCTOCR, cr.CODIGOCLIENTE, p.NOME, cr.VALORCR");
    switch (Param(L("pOrdenar")).GetAsIntegerDef(1)) {
    case 1:
        sql += L(" order by cr.DATAVCTOCR desc, cr.CODIGOCLIENTE desc, cr.NUMERODCTOCR desc");
        break;
    case 2:
        sql += L(" order by p.NOME desc, cr.DATAVCTOCR desc, cr.NUMERODCTOCR desc");
        break;
    case 3:
        sql += L(" order by cr.CODIGOCLIENTE desc, cr.DATAVCTOCR desc, cr.NUMERODCTOCR desc");
        break;
    default:
        break;
    }
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    TnClientDataSet &ds = nClientDataSet();
    // Without this, the reload after a write would add the receivables a second time.
    ds.EmptyDataSet();
    for (r->First(); !r->Eof(); r->Next()) {
        const TnField *recebido = r->FieldByName(L("RECEBIDO"));
        // A null total counts as zero. A receivable of 500.00 with one receipt of 200.00 plus
        // 10.00 discount and another of 100.00 has 310.00 settled and is listed with 190.00 open.
        const Decimal aberto =
            r->FieldByName(L("VALORCR"))->AsDecimal() - (recebido->IsNull() ? Decimal() : recebido->AsDecimal());
        // Settled: nothing to receive. One received above its value is listed with its sign.
        if (aberto.IsZero())
            continue;
        // This date goes to the last column, which GravarRecebimentos writes as the receipt's
        // date: the one chosen on the panel, or else the due date.
        const QDate data = FDataRecebimento.isValid() ? FDataRecebimento : r->FieldByName(L("DATAVCTOCR"))->AsDate();
        // Rows start marked, so a run that writes at once receives whatever it lists. The name is
        // cut to the 50 characters of its field.
        ds.AppendRow({1, L("Sim"), r->FieldByName(L("CODIGOESCRIT"))->AsInteger(),
                      r->FieldByName(L("NUMERODCTOCR"))->AsString(), r->FieldByName(L("CODIGOCLIENTE"))->AsInteger(),
                      r->FieldByName(L("NOME"))->AsString().left(50), aberto.ToVariant(), data});
        // The rows as lines too, for a run without the grid.
        MsgTree(tmInformacao,
                L("Escritório %1, documento %2, %3: %4 em %5")
                    .arg(r->FieldByName(L("CODIGOESCRIT"))->AsInteger())
                    .arg(r->FieldByName(L("NUMERODCTOCR"))->AsString(), r->FieldByName(L("NOME"))->AsString(),
                         A::FormatarValor(aberto), data.toString(L("dd/MM/yyyy"))));
    }
    // Makes the listed rows the starting point for changes. Otherwise they would count as pending
    // insertions, and actCancelarExecute would remove them from the grid instead of restoring
    // their marks.
    ds.MergeChangeLog();
    ds.First();
    MsgTree(tmInformacao, L("%1 contas a receber em aberto listadas.").arg(ds.RecordCount()));
}

// Receipts are first collected in the dataset of a separate TKalvoDMContaRecebida, then applied
// together and committed. A refusal at either step goes to the one handler below, which discards
// what was collected.
bool TKalvoDPRecebimentoColet::GravarRecebimentos()
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Cancel();
    if (ds.IsEmpty())
        return false;
    std::unique_ptr<TKalvoDMContaRecebida> receb = CriarDMNovoAs<TKalvoDMContaRecebida>(L("TKalvoDMContaRecebida"));
    receb->SetInstanceName(L("RecebimentoColetivo"));
    receb->SetInserirLctoCaixa(false);
    // Written without the financial transaction: the adjustment utility books these receipts.
    receb->SetIntegrarTransacao(false);
    // Posting a receipt in the loop only adds it to the entity's dataset; the explicit
    // AplicarRecebimentos after the loop sends them all.
    receb->SetAplicarAoGravar(false);
    receb->nClientDataSetOpen();
    TnClientDataSet *rds = receb->nClientDataSet();
    ConfigurarProgressoTotal(0, ds.RecordCount(), L("Gravando recebimentos..."));
    // Names the receivable being worked on, for the error line of the handler.
    QString documento;
    int gravados = 0;
    try {
        TnTransacao t(nDMConexao());
        const QDateTime agora = QDateTime::currentDateTime();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // Counts unmarked rows too, since the total was set from the number of rows in the
            // grid.
            IncProgressoTotal();
            if (ds.FieldByName(kBaixar)->AsInteger() == 0)
                continue;
            documento = L("Escritório %1, documento %2")
                            .arg(ds.FieldByName(kEscrit)->AsInteger())
                            .arg(ds.FieldByName(kDcto)->AsString());
            rds->Append();
            receb->Campo(L("CODIGOESCRIT"))->SetAsInteger(ds.FieldByName(kEscrit)->AsInteger());
            receb->Campo(L("NUMERODCTOCR"))->SetAsString(ds.FieldByName(kDcto)->AsString());
            receb->Campo(L("DATARCTOCR"))->SetAsDate(ds.FieldByName(kData)->AsDate());
            receb->Campo(L("VALORRCTOCR"))->SetAsDecimal(ds.FieldByName(kValor)->AsDecimal());
            if (!FObservacao.isEmpty())
                receb->Campo(L("OBSERVRCTO"))->SetAsString(FObservacao);
            receb->Campo(L("CODIGOUSUARIO"))->SetAsInteger(nDMConexao().CodigoUsuario());
            // One moment, taken before the loop, serves all receipts of the run, and its
            // milliseconds are removed: 10:15:30.482 is stored as 10:15:30.
            receb->Campo(L("DATAHORALCTO"))->SetAsDateTime(agora.addMSecs(-agora.time().msec()));
            receb->Campo(L("ORIGEMDADO"))->SetAsInteger(1);
            receb->Campo(L("CODIGOCAIXACONTA"))->SetAsInteger(FContaCaixa);
            receb->Campo(L("CODIGOCAIXAPLANOCR"))->SetAsInteger(FCaixaPlano);
            rds->Post(); // each receipt is validated here; its sequence is taken while it is written
            ++gravados;
        }
        // From here on a failure belongs to the whole batch, so the last receivable of the loop
        // must not be named as its cause.
        documento.clear();
        // Errors come back as a count with texts, not as an exception. They are thrown here to
        // skip the commit and reach the same handler as a failed Post; the separate type for a key
        // clash lets that handler choose its own message.
        if (receb->AplicarRecebimentos() > 0) {
            const QStringList erros = receb->ErrosInserirRecebimento();
            if (receb->ErroDeChave())
                throw EnKeyClash(erros.join(L(" - ")));
            throw EnException(erros.join(L(" - ")));
        }
        ItemGravado(gravados);
        t.Commit();
    } catch (const EnException &e) {
        // A Post that is refused can leave its row still being inserted. That row is dropped
        // first, then the receipts posted before it.
        if (rds->State() == dsEdit || rds->State() == dsInsert)
            rds->Cancel();
        rds->CancelUpdates();
        QString texto =
            dynamic_cast<const EnKeyClash *>(&e) ? KalvoMensagens::KalvoSRecebimentoChaveExistente() : e.Message();
        if (!documento.isEmpty())
            texto = documento + L(": ") + texto;
        MsgTree(tmErro, texto + L(" Nenhum recebimento foi gravado."));
        // The reload marks the listed rows again, so marks the user had removed before the failure
        // have to be removed once more.
        Listar();
        return false;
    }
    MsgTree(tmSucesso, KalvoMensagens::Concluido());
    AtualizarDM(L("TKalvoDMContaRecebida"));
    AtualizarDM(L("TKalvoDMContaReceber"));
    Listar();
    return true;
}

// The result is not needed, as GravarRecebimentos reports through the message lines. Before the
// first Executar the grid is empty and it returns at once, so account fields that are still unset
// are not used.
void TKalvoDPRecebimentoColet::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    GravarRecebimentos();
}

// Undoes the marks changed since the last listing; the rows themselves stay, back to "Sim". With
// no change pending, the current row is left where it is.
void TKalvoDPRecebimentoColet::actCancelarExecute()
{
    TnDMPowerParamTab::actCancelarExecute();
    TnClientDataSet &ds = nClientDataSet();
    if (ds.ChangeCount() == 0)
        return;
    ds.CancelUpdates();
    ds.First();
}

// Acts on the grid's current row and keeps the number and its text in step. It posts at once, so
// the change is in the log that cancelling and colouring depend on.
void TKalvoDPRecebimentoColet::Marcar(int valor)
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.IsEmpty())
        return;
    TnField *b = ds.FieldByName(kBaixar);
    // With -1 a mark of 1 becomes 0 and any other becomes 1; 0 and 1 are taken as given.
    const int novo = valor < 0 ? (b->AsInteger() == 1 ? 0 : 1) : valor;
    ds.Edit();
    b->SetAsInteger(novo);
    TnField *txt = ds.FieldByName(kBaixarTxt);
    // DepoisConfigurar makes this column read-only against typing, so the lock is lifted just for
    // this write. The numeric mark was left writable there and needs no such step.
    txt->SetReadOnly(false);
    txt->SetAsString(novo == 1 ? L("Sim") : L("Não"));
    txt->SetReadOnly(true);
    ds.Post();
}

// Moves through the grid because Marcar works on the current row, and ends on the first one,
// whatever row the user was on.
void TKalvoDPRecebimentoColet::MarcarTodas(int valor)
{
    TnClientDataSet &ds = nClientDataSet();
    ConfigurarProgressoTotal(0, ds.RecordCount(), L("Atualizando..."));
    for (ds.First(); !ds.Eof(); ds.Next()) {
        IncProgressoTotal();
        Marcar(valor);
    }
    ds.First();
}

bool TKalvoDPRecebimentoColet::nDBGridKeyDown(int key, int shift, const QString &coluna)
{
    (void)shift;
    (void)coluna;
    // A key handled here answers true even on an empty grid, where Marcar does nothing; other keys
    // answer false. Modifiers are not looked at.
    if (key == Qt::Key_S)
        Marcar(1);
    else if (key == Qt::Key_N)
        Marcar(0);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Marcar(-1);
    else
        return false;
    return true;
}

int TKalvoDPRecebimentoColet::nDBGridDrawColumnCell(bool selecionada)
{
    if (selecionada)
        return 0xFFFFFF;
    TnClientDataSet &ds = nClientDataSet();
    if (ds.IsEmpty())
        return 0;
    const TnField *b = ds.FieldByName(kBaixar);
    // The old value is the mark as listed. A row set from 1 to 0 turns green, and marking it again
    // makes both values equal and brings back the normal colour.
    return nValor::Comparar(b->Value(), b->OldValue()) != 0 ? 0x00FF00 : 0;
}

KALVO_REGISTER_CLASS(TKalvoDPRecebimentoColet);
