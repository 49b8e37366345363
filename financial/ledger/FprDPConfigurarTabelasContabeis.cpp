// The bulk configuration of the accounts' accounting tables.
#include "financial/ledger/FprDPConfigurarTabelasContabeis.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"

void TnFprDPConfigurarTabelasContabeis::GerarPrincAction(TnActionList &list, int host)
{
    // One menu entry is built and handed over whole; the class is passed by name as text, so the
    // string must stay equal to the name registered on the last line of the file.
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {51, 53, 54};
    m.categoria = L("01 Cadastros\\40 Contas / Centro de Custos");
    m.caption = L("Configurar Tabelas Contábeis");
    m.index = 11;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TnFprDPConfigurarTabelasContabeis"), d, QString());
}

namespace
{
const char *const kConta = "CONTA";
const char *const kSA = "SA";
const char *const kDescricao = "CLASSIFDESCR";
const char *const kTabela = "CODIGOTABELACTB";
const char *const kOriginal = "TABELAORIGINAL";
} // namespace

void TnFprDPConfigurarTabelasContabeis::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetActionGravar(true);
    SetActionCancelar(true);
    npqPowerParam().SetCaption(L("Configurar Tabelas Contábeis"));
    npqPowerParam().Add({.Alias = L("pTipo"),
                         .Caption = L("Tipo"),
                         .CtrlType = ntcComboBox,
                         .CtrlNameValues = L("Movimentação Financeira=1"),
                         .Requerid = true,
                         .Value = L("1")});

    // The order of the AddField calls is the order in which AppendRow in Executar supplies the
    // values, so a column added or moved here has to be moved there too.
    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(L(kConta))->SetDisplayLabel(L("Conta"));
    ds.AddField<TnStringField>(L(kSA), 1)->SetDisplayLabel(L("S/A"));
    ds.AddField<TnStringField>(L(kDescricao), 200)->SetDisplayLabel(L("Classificação / Descrição"));
    ds.AddField<TnIntegerField>(L(kTabela))->SetDisplayLabel(L("Tabela Contábil"));
    ds.AddField<TnIntegerField>(L(kOriginal))->SetVisible(false);
    ds.CreateDataSet();
    // Changed rows in green.
    AdicionarGrade(
        {.Nome = L("grdContas"),
         .DataSet = &ds,
         .Colunas = {L(kConta), L(kSA), L(kDescricao), L(kTabela)},
         .Editaveis = {L(kTabela)},
         .OnAlterarCelula = [this](int linha, const QString &, const QString &texto) { AlterarTabela(linha, texto); },
         .OnTecla =
             [this](int linha, int tecla, int modificadores) {
                 // The keypad flag is masked out before the comparison, so Ctrl+C still counts
                 // when that flag is present, while Ctrl+Shift+C does not. Keys not handled return
                 // false; a handled key returns true even when the row had nothing to copy or
                 // clear.
                 const bool ctrl = (modificadores & ~int(Qt::KeypadModifier)) == int(Qt::ControlModifier);
                 if (tecla == Qt::Key_Delete && modificadores == 0)
                     Limpar(linha);
                 else if (ctrl && tecla == Qt::Key_C)
                     Copiar(linha);
                 else if (ctrl && tecla == Qt::Key_V)
                     Colar(linha);
                 else
                     return false;
                 return true;
             },
         .CorLinha = [this](int linha) { return LinhaAlterada(linha) ? 0x90EE90 : 0; }});
}

void TnFprDPConfigurarTabelasContabeis::Executar()
{
    TnDMPowerParamTab::Executar();
    // The kind is kept from this load, and actGravarExecute deletes and inserts with it. Changing
    // pTipo on screen therefore does not redirect a save to a kind whose links were not loaded.
    FTipo = Param(L("pTipo")).GetAsIntegerDef(0);
    FCopiado.clear();
    TnClientDataSet &ds = nClientDataSet();
    // A row still being edited is dropped before the rows are emptied.
    if (ds.State() != dsBrowse)
        ds.Cancel();
    ds.EmptyDataSet();
    // The kind is tested in the join and not in a where clause: an account with no link of this
    // kind still comes back, with a null table. In a where clause it would vanish from the grid
    // and could not be given one.
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select C.CODIGOCONTA, C.CLASSIFCONTA, C.TIPOCONTA, C.DESCRCONTA, CT.CODIGOTABELACTB from FPRCONTA C left "
          "join FPRCONTATABELACTB CT on CT.CODIGOCONTA = C.CODIGOCONTA and CT.TIPOCONTACTB = ? order by "
          "C.CLASSIFCONTA, C.DESCRCONTA"),
        {FTipo});
    ConfigurarProgressoTotal(0, r->RecordCount(), L("Carregando Plano de Contas..."));
    for (r->First(); !r->Eof(); r->Next()) {
        // Null stays null so that the cell shows empty instead of 0. The same value fills the
        // typed and the original column, so no row starts out as changed.
        const QVariant tabela = r->Fields(4)->IsNull() ? QVariant() : QVariant(r->Fields(4)->AsInteger());
        ds.AppendRow({r->Fields(0)->AsInteger(), QVariant(r->Fields(2)->AsInteger() == 1 ? L("S") : QString()),
                      QString(r->Fields(1)->AsString() + L("   ") + r->Fields(3)->AsString()), tabela, tabela});
        IncProgressoTotal();
    }
    ds.First();
    FAlterado = false;
    NotificarGrades();
}

int TnFprDPConfigurarTabelasContabeis::Tabela(int linha) const
{
    // A null cell converts to 0, which is why 0 stands for "no table" in the methods that call
    // this.
    const TnClientDataSet &ds = nClientDataSet();
    return ds.ValueAt(linha, ds.FieldIndex(L(kTabela))).toInt();
}

bool TnFprDPConfigurarTabelasContabeis::Sintetica(int linha) const
{
    const TnClientDataSet &ds = nClientDataSet();
    return ds.ValueAt(linha, ds.FieldIndex(L(kSA))).toString() == L("S");
}

bool TnFprDPConfigurarTabelasContabeis::LinhaAlterada(int linha) const
{
    // The range is checked first because the grid's colouring calls this with its own row number.
    // With 12 loaded, typing 15 marks the row and typing 12 again unmarks it, though FAlterado
    // stays true.
    const TnClientDataSet &ds = nClientDataSet();
    return linha >= 0 && linha < ds.RecordCount() &&
           Tabela(linha) != ds.ValueAt(linha, ds.FieldIndex(L(kOriginal))).toInt();
}

void TnFprDPConfigurarTabelasContabeis::SetTabela(int linha, int tabela)
{
    TnClientDataSet &ds = nClientDataSet();
    // An equal value is left alone, which spares an edit and a post for rows that a passed-down
    // table does not change.
    if (Tabela(linha) == tabela)
        return;
    // Rows are counted from 0 here and records from 1. This moves the current record, and Definir
    // puts it back once all its rows are written.
    ds.SetRecNo(linha + 1);
    ds.Edit();
    TnField *f = ds.FieldByName(L(kTabela));
    // No table is stored as null, not as 0, matching what Executar loads for an account without a
    // link.
    if (tabela > 0)
        f->SetAsInteger(tabela);
    else
        f->Clear();
    ds.Post();
}

void TnFprDPConfigurarTabelasContabeis::AlterarTabela(int linha, const QString &texto)
{
    // Empty text never reaches toInt, so ok stays true and the row is cleared. " 12 " gives 12;
    // "12a" raises the field error before any row is touched.
    bool ok = true;
    const int tabela = texto.trimmed().isEmpty() ? 0 : texto.trimmed().toInt(&ok);
    if (!ok)
        throw EnField(L(kTabela), L("Tabela não cadastrada ou inválida para o módulo atual."));
    Definir(linha, tabela);
}

void TnFprDPConfigurarTabelasContabeis::Definir(int linha, int tabela)
{
    const int linhas = nClientDataSet().RecordCount();
    if (linha < 0 || linha >= linhas)
        return;
    // The table is checked before anything changes, so a refused one leaves the rows and FAlterado
    // as they were. Clearing skips the check, since there is no table to look up.
    if (tabela > 0) {
        const QVariant modulo =
            nDMSQLDataSet::PegarValorCampo(L("TABELACTB"), L("CODIGOMODULO"), L("CODIGOTABELACTB = ?"), {tabela});
        if (modulo.isNull() || modulo.toInt() != nHostModule() + 1)
            throw EnField(L(kTabela), L("Tabela não cadastrada ou inválida para o módulo atual."));
    }
    FAlterado = true;
    if (!Sintetica(linha)) {
        SetTabela(linha, tabela);
    } else {
        // A synthetic account's table goes to the accounts under it, up to the next synthetic account.
        SetTabela(linha, 0);
        for (int i = linha + 1; i < linhas && !Sintetica(i); ++i)
            SetTabela(i, tabela);
    }
    nClientDataSet().SetRecNo(linha + 1);
    NotificarGrades();
}

void TnFprDPConfigurarTabelasContabeis::Limpar(int linha)
{
    // A row without a table is left out, so Delete on it does not raise FAlterado.
    if (linha >= 0 && linha < nClientDataSet().RecordCount() && Tabela(linha) != 0)
        Definir(linha, 0);
}

void TnFprDPConfigurarTabelasContabeis::Copiar(int linha)
{
    // A row without a table leaves the earlier copy in place; what is kept is thus a number above
    // 0.
    if (linha >= 0 && linha < nClientDataSet().RecordCount() && Tabela(linha) > 0)
        FCopiado = QString::number(Tabela(linha));
}

void TnFprDPConfigurarTabelasContabeis::Colar(int linha)
{
    // Pasting goes through Definir, so the module check and the passing down from a synthetic row
    // apply as they do to a typed table.
    if (!FCopiado.isEmpty())
        Definir(linha, FCopiado.toInt());
}

void TnFprDPConfigurarTabelasContabeis::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    // The answer is the index of the button: 0 is "Sim", and any other result leaves the database
    // and the grid untouched.
    if (Ndialogs::nMessageDlg(L("Deseja aplicar as alterações?"), mtConfirmation, {L("Sim"), L("Não")}) != 0)
        return;
    TnClientDataSet &ds = nClientDataSet();
    const int linhas = ds.RecordCount(), colConta = ds.FieldIndex(L(kConta));
    TnTransacao tr(nDMConexao());
    // The kind's links are all removed and written anew from the grid, so a cleared row loses its
    // link simply by not being inserted. Delete and inserts share the transaction because the kind
    // has no links in between.
    Nutildb::ExecutarSQLDireto(L("delete from FPRCONTATABELACTB where TIPOCONTACTB = ?"), {FTipo});
    ConfigurarProgressoTotal(0, linhas, L("Atualizando Plano de Contas..."));
    for (int r = 0; r < linhas; ++r) {
        if (Tabela(r) > 0)
            Nutildb::ExecutarSQLDireto(
                L("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (?, ?, ?)"),
                {ds.ValueAt(r, colConta), FTipo, Tabela(r)});
        IncProgressoTotal();
    }
    tr.Commit();
    // What was written is what the rows now started from.
    const int atual = ds.RecNo();
    // This runs after the commit: had the writing failed, the rows would still show as changed
    // against their old originals. The value is copied as it is, so an empty table stays null.
    for (int r = 0; r < linhas; ++r) {
        ds.SetRecNo(r + 1);
        ds.Edit();
        ds.FieldByName(L(kOriginal))->SetValue(ds.FieldByName(L(kTabela))->Value());
        ds.Post();
    }
    ds.SetRecNo(atual);
    FAlterado = false;
    NotificarGrades();
}

void TnFprDPConfigurarTabelasContabeis::actCancelarExecute()
{
    TnDMPowerParamTab::actCancelarExecute();
    // The reload also takes pTipo afresh and clears the copied table, as any run does.
    Executar();
}

KALVO_REGISTER_CLASS(TnFprDPConfigurarTabelasContabeis);
