// Grid editors of the per-service tax bases of one withholding exception.
#include "billing/processes/KalvoDPConfigurarExcecao.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

#include <QMap>

namespace
{

// One shared definition per editor, built on first use and handed out by reference; the
// constructor and the menu action read the same one. The sigla drives the names: with "ISS" the
// header builds parameter pCodigoExcecaoISS, column BASEISS, table EXCECAOISSSERVICOESCRIT and key
// CODIGOEXCECAOISS, so changing it redirects the SQL as well as the captions.
const TnEditorExcecao &EditorISS()
{
    static const TnEditorExcecao d{L("TKalvoDPConfigurarExcecaoISS"),
                                   L("ISS"),
                                   L("Configurar Exceções ISS"),
                                   25,
                                   {L("Diminui=-1"), L("Ignora=0"), L("Soma=1")}};
    return d;
}

const TnEditorExcecao &EditorIRRF()
{
    static const TnEditorExcecao d{L("TKalvoDPConfigurarExcecaoIRRF"),
                                   L("IRRF"),
                                   L("Configurar Exceções IRRF"),
                                   30,
                                   {L("Soma=1"), L("Diminui=-1"), L("Ignora=0")}};
    return d;
}

const TnEditorExcecao &EditorINSS()
{
    static const TnEditorExcecao d{L("TKalvoDPConfigurarExcecaoINSS"),
                                   L("INSS"),
                                   L("Configurar Exceções INSS"),
                                   35,
                                   {L("Soma=1"), L("Diminui=-1"), L("Ignora=0")}};
    return d;
}

// A pending change of one service's setting.
struct TnAlterar {
    int codigoServico;
    // Never empty here: a row whose base was emptied goes to the delete list, which holds bare
    // service codes.
    int base;
};

} // namespace

// Keeps its own copy of the definition, from which each parameter, column and table name is
// derived. The cycle is: DataModuleCreate builds the grid, ValidarDado checks the exception code,
// Executar loads the rows, the edit methods change them in memory, and actGravarExecute compares
// each row with its OldValue and writes the differences.
TKalvoDPConfigurarExcecao::TKalvoDPConfigurarExcecao(const TnEditorExcecao &def, QObject *parent)
    : TnDMPowerParamTab(parent), FDef(def)
{
}

// Adds the menu action only when the host belongs to branch 7. The action carries the class as
// text, so def.classe has to match the name registered at the end of the file.
void TKalvoDPConfigurarExcecao::GerarAction(TnActionList &list, int host, const TnEditorExcecao &def)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, def.classe, L("10 Configurações"), def.caption, def.index);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPConfigurarExcecao::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetMsgTreeExibir(true);
    SetActionGravar(true);
    SetActionCancelar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(FDef.caption);
    p.Add({.Alias = Parametro(),
           .Caption = L("Exceção ") + FDef.sigla,
           .CtrlType = ntcLink,
           .Position = 1,
           .Requerid = true,
           .Dicionario = ColunaExcecao(),
           .Consult = L("KalvoDCExcecao") + FDef.sigla,
           .ConsultFields = ColunaExcecao()});

    // The grid is an in-memory dataset: its fields must all be added, with their handlers, before
    // CreateDataSet.
    TnClientDataSet &ds = nClientDataSet();
    ds.AddField(L("CODIGOSERVICOESCRIT"), TnFieldType::SmallInt)->SetDisplayLabel(L("Serviço"));
    ds.AddField(L("DESCRSERVICOESCRIT"), TnFieldType::String, 50)->SetDisplayLabel(L("Descrição"));
    TnField *base = ds.AddField(ColunaBase(), TnFieldType::SmallInt);
    base->SetDisplayLabel(L("Base ") + FDef.sigla);
    base->Definicao().NomesValores = FDef.listaBase;
    base->Definicao().TipoControle = ntcComboBox;
    // A real change of a setting marks the grid as changed.
    base->OnValidate = [this](TnField *f, const QVariant &novo) {
        // Compares the value the field still holds with the incoming one, so picking the same
        // setting again leaves the flag alone.
        if (nValor::Comparar(f->Value(), novo) != 0)
            FTemAlteracao = true;
    };
    // Rows are never deleted: the absent state is the empty base.
    ds.BeforeDelete = [this](TnClientDataSet *) {
        // Abort stops a delete while FAtualizandoTela is true; the flag is false only during the
        // bulk fill and the save.
        if (FAtualizandoTela)
            Abort();
    };
    ds.CreateDataSet();
    ds.SetIndexFieldNames(L("CODIGOSERVICOESCRIT"));
}

// Gives -1 when the parameter is empty or not a number. ValidarDado and Executar both call it, so
// the member follows the parameter whichever runs.
int TKalvoDPConfigurarExcecao::LerCodigo()
{
    FCodigoExcecao = Param(Parametro()).GetAsIntegerDef(-1);
    return FCodigoExcecao;
}

void TKalvoDPConfigurarExcecao::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    const int codigo = LerCodigo();
    // The test for a negative code comes first, so an empty parameter is refused without a query;
    // code 0 is still looked up.
    const bool existe = codigo >= 0 && nDMSQLDataSet::PegarTemRegistro(L("EXCECAO") + FDef.sigla,
                                                                       ColunaExcecao() + L(" = ?"), {codigo});
    if (!existe)
        throw EnField(Parametro(), L("Código da Exceção %1 inválido!").arg(FDef.sigla));
}

void TKalvoDPConfigurarExcecao::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // Whatever the setup above set off does not count as an edit by the user.
    FTemAlteracao = false;
}

void TKalvoDPConfigurarExcecao::Executar()
{
    TnDMPowerParamTab::Executar();
    LerCodigo();
    Carregar();
}

// Every service of the register with the exception's stored setting, in service order.
void TKalvoDPConfigurarExcecao::Carregar()
{
    TnClientDataSet &ds = nClientDataSet();
    TnField *codigo = ds.FieldByName(L("CODIGOSERVICOESCRIT"));
    TnField *descr = ds.FieldByName(L("DESCRSERVICOESCRIT"));
    // Code and description are locked for the user but filled below, so both are opened for the
    // load and locked again once the rows are in.
    codigo->SetReadOnly(false);
    descr->SetReadOnly(false);
    // An edit still open belongs to a row that is about to go, so it is dropped before the dataset
    // is emptied.
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Cancel();
    Nutildb::EmptyDataSetCDS(&ds);
    FTemAlteracao = false;

    // Stored rows first (a service no longer in the register keeps its row), then the services without one.
    QMap<int, QVariantList> linhas;
    {
        Nutildb::TnSQLResult gravadas =
            Nutildb::AbrirSQL(L("select CODIGOSERVICOESCRIT, %1 from %2 where %3 = ? order by CODIGOSERVICOESCRIT")
                                  .arg(ColunaBase(), TabelaServicos(), ColunaExcecao()),
                              {FCodigoExcecao});
        // Each list follows the grid's field order: code, description, base. The description stays
        // null until the register supplies it, so a service missing there shows only its code and
        // setting.
        for (gravadas->First(); !gravadas->Eof(); gravadas->Next())
            linhas.insert(gravadas->Fields(0)->AsInteger(),
                          {gravadas->Fields(0)->Value(), QVariant(), gravadas->Fields(1)->Value()});
    }
    // Without the register table in the schema the grid shows just the stored rows.
    if (TnSchema::Instance().Find(L("SERVICOESCRIT"))) {
        Nutildb::TnSQLResult servicos = Nutildb::AbrirSQL(
            L("select CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT from SERVICOESCRIT order by CODIGOSERVICOESCRIT"));
        for (servicos->First(); !servicos->Eof(); servicos->Next()) {
            const int c = servicos->Fields(0)->AsInteger();
            auto it = linhas.find(c);
            // With 5 stored as 1 and the register holding 5 and 8, service 5 only gains its
            // description and keeps base 1, while 8 enters with a null base.
            if (it == linhas.end())
                linhas.insert(c, {servicos->Fields(0)->Value(), servicos->Fields(1)->Value(), QVariant()});
            else
                (*it)[1] = servicos->Fields(1)->Value();
        }
    }
    // The map runs in ascending key order, so both sources come out merged by service code.
    for (const QVariantList &linha : std::as_const(linhas))
        ds.AppendRow(linha);
    ds.First();
    codigo->SetReadOnly(true);
    descr->SetReadOnly(true);
    FTemAlteracao = false;
}

TnField *TKalvoDPConfigurarExcecao::CampoBase()
{
    return nClientDataSet().FieldByName(ColunaBase());
}

// Changes the current row only and posts at once, so the new base is in the row before a caller
// moves on. A null variant empties the base, which the save takes as "no setting"; 0 is a setting
// of its own. Callers check beforehand that the dataset is usable.
void TKalvoDPConfigurarExcecao::DefinirBase(const QVariant &valor)
{
    TnClientDataSet &ds = nClientDataSet();
    ds.Edit();
    CampoBase()->SetValue(valor);
    ds.Post();
}

void TKalvoDPConfigurarExcecao::actLimparConfiguracoes()
{
    TnClientDataSet &ds = nClientDataSet();
    if (!FAtualizandoTela || !ds.Active() || ds.IsEmpty())
        return;
    DefinirBase(QVariant());
    // OldValue still holds the loaded setting after the post; when that was filled, the save has a
    // row to delete and the change must be marked.
    if (!nValor::IsNull(CampoBase()->OldValue()))
        FTemAlteracao = true;
}

void TKalvoDPConfigurarExcecao::ConfigurarMarcarTodas(int Avalor)
{
    TnClientDataSet &ds = nClientDataSet();
    if (!ds.Active())
        return;
    // Set up front, so the grid counts as changed even if every row already held the value.
    FTemAlteracao = true;
    FAtualizandoTela = false;
    struct Fim {
        TKalvoDPConfigurarExcecao *p;
        // Runs on each way out, an exception in the loop included, so the delete guard comes back
        // and the progress display is hidden.
        ~Fim()
        {
            p->nClientDataSet().First();
            p->FAtualizandoTela = true;
            p->Progresso().Esconder();
        }
    } fim{this};
    ConfigurarProgressoTotal(0, ds.RecordCount(), L("Atualizando..."));
    // -2 becomes null and empties the base; -1, 0 and 1 are passed as they are.
    const QVariant valor = Avalor == -2 ? QVariant() : QVariant(Avalor);
    // Posting does not reorder the rows under the loop, because the index is on the service code
    // and not on the base.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        DefinirBase(valor);
        IncProgressoTotal();
    }
}

bool TKalvoDPConfigurarExcecao::nDBGridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    TnClientDataSet &ds = nClientDataSet();
    if (!ds.Active() || ds.IsEmpty())
        return false;
    // Tested before the modifier filter below, which would otherwise turn Ctrl+Del away. The key
    // counts as used even if the clearing found nothing to do.
    if (key == Qt::Key_Delete && (modifiers & Qt::ControlModifier)) {
        actLimparConfiguracoes();
        return true;
    }
    // Shift is not in the list, so Shift+D acts like D; a letter with Ctrl, Alt or Meta is left to
    // others.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier))
        return false;
    int valor;
    switch (key) {
    case Qt::Key_D:
        valor = -1;
        break;
    case Qt::Key_I:
        valor = 0;
        break;
    case Qt::Key_S:
        valor = 1;
        break;
    default:
        return false;
    }
    FTemAlteracao = true;
    DefinirBase(valor);
    return true;
}

bool TKalvoDPConfigurarExcecao::BaseAlterada() const
{
    // The cast is there only because the accessor is not const; nothing is changed. A row loaded
    // with 0, set to 1 and then back to 0 is unchanged again here, while FTemAlteracao stays true.
    const TnClientDataSet &ds = const_cast<TKalvoDPConfigurarExcecao *>(this)->nClientDataSet();
    if (!ds.Active() || ds.IsEmpty())
        return false;
    const TnField *base = ds.FieldByName(ColunaBase());
    return nValor::Comparar(base->Value(), base->OldValue()) != 0;
}

void TKalvoDPConfigurarExcecao::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    TnClientDataSet &ds = nClientDataSet();
    // A cell still being edited is posted first, or its value would miss the comparison below.
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Post();

    QList<int> excluir;
    QList<TnAlterar> alterar, incluir;
    FAtualizandoTela = false;
    ConfigurarProgressoTotal(0, ds.RecordCount(), L("Atualizando..."));
    TnField *codigo = ds.FieldByName(L("CODIGOSERVICOESCRIT"));
    TnField *base = CampoBase();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QVariant atual = base->Value();
        const QVariant lida = base->OldValue();
        const int servico = codigo->AsInteger();
        // Null means "no row in the table". Loaded 1 and now empty: delete. Loaded 1 and now -1:
        // update. Loaded empty and now 0: insert. Equal values, or empty both times, write
        // nothing.
        if (nValor::IsNull(atual) && !nValor::IsNull(lida))
            excluir << servico;
        else if (!nValor::IsNull(atual) && !nValor::IsNull(lida) && nValor::Comparar(atual, lida) != 0)
            alterar << TnAlterar{servico, base->AsInteger()};
        else if (!nValor::IsNull(atual) && nValor::IsNull(lida))
            incluir << TnAlterar{servico, base->AsInteger()};
        IncProgressoTotal();
    }

    try {
        // The lists are complete before the transaction opens, so it spans only the writes, and
        // Commit comes after the last of them.
        TnTransacao t(nDMConexao());
        // Fixes the binding order: exception code, then service. The update binds the new base
        // ahead of both.
        const QString chave = ColunaExcecao() + L(" = ? and CODIGOSERVICOESCRIT = ?");
        for (int servico : std::as_const(excluir))
            Nutildb::ExecutarSQLDireto(L("delete from %1 where %2").arg(TabelaServicos(), chave),
                                       {FCodigoExcecao, servico});
        for (const TnAlterar &a : std::as_const(alterar))
            Nutildb::ExecutarSQLDireto(L("update %1 set %2 = ? where %3").arg(TabelaServicos(), ColunaBase(), chave),
                                       {a.base, FCodigoExcecao, a.codigoServico});
        for (const TnAlterar &a : std::as_const(incluir))
            Nutildb::ExecutarSQLDireto(L("insert into %1 (%2, CODIGOSERVICOESCRIT, %3) values (?, ?, ?)")
                                           .arg(TabelaServicos(), ColunaExcecao(), ColunaBase()),
                                       {FCodigoExcecao, a.codigoServico, a.base});
        t.Commit();
        MsgTree(tmSucesso, L("Concluído!"));
    } catch (const EnAbort &) {
        // An abort restores the screen state and travels on, skipping the reload, so the user's
        // edits stay in the grid.
        Progresso().Esconder();
        FAtualizandoTela = true;
        throw;
    } catch (const EnException &e) {
        // Other errors are reported and then fall through to the reload, which replaces the
        // pending edits with the stored rows.
        MsgTree(tmErro, e.Message());
    }

    // In every case the grid shows what the database holds now.
    Progresso().Esconder();
    FTemAlteracao = false;
    Carregar();
    ds.First();
    FAtualizandoTela = true;
    AtualizarDM(L("TKalvoDMExcecao%1ServicoEscrit").arg(FDef.sigla), QString(), 0);
}

void TKalvoDPConfigurarExcecao::actCancelarExecute()
{
    TnDMPowerParamTab::actCancelarExecute();
    TnClientDataSet &ds = nClientDataSet();
    if (!ds.Active())
        return;
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Cancel();
    // Posted changes are undone and the rows read again; if only an open edit was cancelled, no
    // query is needed.
    if (ds.ChangeCount() > 0) {
        ds.CancelUpdates();
        Carregar();
    }
    FTemAlteracao = false;
}

// ---------------------------------------------------------------- the three editors

TKalvoDPConfigurarExcecaoISS::TKalvoDPConfigurarExcecaoISS() : TKalvoDPConfigurarExcecao(EditorISS()) {}
void TKalvoDPConfigurarExcecaoISS::GerarPrincAction(TnActionList &list, int host)
{
    // Uses the same definition as the constructor above, so the action's caption and class agree
    // with the editor it opens.
    GerarAction(list, host, EditorISS());
}
KALVO_REGISTER_CLASS(TKalvoDPConfigurarExcecaoISS);

TKalvoDPConfigurarExcecaoIRRF::TKalvoDPConfigurarExcecaoIRRF() : TKalvoDPConfigurarExcecao(EditorIRRF()) {}
void TKalvoDPConfigurarExcecaoIRRF::GerarPrincAction(TnActionList &list, int host)
{
    GerarAction(list, host, EditorIRRF());
}
KALVO_REGISTER_CLASS(TKalvoDPConfigurarExcecaoIRRF);

TKalvoDPConfigurarExcecaoINSS::TKalvoDPConfigurarExcecaoINSS() : TKalvoDPConfigurarExcecao(EditorINSS()) {}
void TKalvoDPConfigurarExcecaoINSS::GerarPrincAction(TnActionList &list, int host)
{
    GerarAction(list, host, EditorINSS());
}
KALVO_REGISTER_CLASS(TKalvoDPConfigurarExcecaoINSS);
