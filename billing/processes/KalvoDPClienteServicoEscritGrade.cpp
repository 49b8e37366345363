// Per-client service grids: loading every office service with the client's stored row, saving the changed rows in one
// transaction.
#include "billing/processes/KalvoDPClienteServicoEscritGrade.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"

#include <QMap>

namespace
{
// Loads the whole service register merged with one client's stored rows, lets the user edit in
// memory, and writes only the differences. Executar reads the client and calls CarregarGrade,
// which sets the baseline; edits then go through the dataset until actGravarExecute sorts them
// into inserts, deletes and updates for the subclass's Escrever. Saving and cancelling end in a
// reload, so the grid again matches the database. FCodigoCliente, FCarregados and FTemAlteracao
// carry the state between these steps.
const QString kCodigo = QStringLiteral("CODIGOSERVICOESCRIT");
const QString kDescricao = QStringLiteral("DESCRSERVICOESCRIT");
// Exists only in the grid: 1 when the client had a row for the service at load time, otherwise 0.
// The save uses it to choose between insert and update.
const QString kArmazenado = QStringLiteral("ARMAZENADO");
} // namespace

void TKalvoDPClienteServicoEscritGrade::GerarAcaoCliente(TnActionList &list, int host, const QString &classe,
                                                         const QString &caption, int index)
{
    // When the host does not qualify, no action is added to the list at all.
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, classe, L("01 Cadastros\\20 Clientes"), caption, index);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPClienteServicoEscritGrade::CriarParametroCliente(const QString &caption, const QString &dicionario,
                                                              const QString &hint)
{
    // The alias comes from AliasCliente(), the same call Executar uses to read the value back, so
    // a subclass can rename it in one place.
    npqPowerParam().Add({.Alias = AliasCliente(),
                         .Caption = caption,
                         .CtrlType = ntcLink,
                         .Position = 1,
                         .Requerid = true,
                         .Dicionario = dicionario,
                         .Consult = L("KalvoDCCliente"),
                         .ConsultFields = L("CODIGOCLIENTE"),
                         .Hint = hint});
}

// Exactly one row must be touched. A count of 0 means the row vanished after the grid was loaded;
// the exception leaves the save uncommitted, including statements that had already run.
void TKalvoDPClienteServicoEscritGrade::AlterarArmazenado(const QString &sql, const QVariantList &params, int servico)
{
    if (Nutildb::ExecutarSQLDireto(sql, params) != 1)
        throw EnException(
            L("O serviço %1 deste cliente foi excluído por outro usuário; nada foi gravado.").arg(servico));
}

void TKalvoDPClienteServicoEscritGrade::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetMsgTreeExibir(true);
    SetActionGravar(true);
    SetActionCancelar(true);
    CriarParametros();

    TnClientDataSet &ds = nClientDataSet();
    TnField *codigo = ds.AddField(kCodigo, TnFieldType::Integer);
    codigo->SetDisplayLabel(L("Serviço"));
    TnField *descr = ds.AddField(kDescricao, TnFieldType::String, TamanhoDescricao());
    descr->SetDisplayLabel(L("Descrição"));
    // The subclass adds its value fields here, before CreateDataSet fixes the structure. They sit
    // between the description and ARMAZENADO, and their order must match the columns of
    // SelectArmazenados.
    CriarCamposValor(ds);
    TnField *armazenado = ds.AddField(kArmazenado, TnFieldType::Integer);
    armazenado->SetVisible(false);
    armazenado->SetReadOnly(true);
    ds.SetLogChanges(true);
    ds.CreateDataSet();
    ds.SetIndexFieldNames(kCodigo);
    codigo->SetReadOnly(true);
    descr->SetReadOnly(true);
    // Typing in the grid marks the form as changed through this handler, without passing through
    // DefinirValores.
    ds.FieldByName(CampoValor())->OnChange = [this](TnField *) { FTemAlteracao = true; };

    // The window's grid: the value typed where the field takes typing, the keys and the double click of the
    // subclass, and a changed service in green.
    QStringList editaveis;
    // A value field the subclass made read-only, such as BLOQUEAR, is left out of the typed
    // columns and changes only through DefinirValores.
    if (!ds.FieldByName(CampoValor())->ReadOnly())
        editaveis << CampoValor();
    AdicionarGrade({.Nome = L("grdServicos"),
                    .DataSet = &ds,
                    .Editaveis = editaveis,
                    .OnEscolher =
                        [this](int linha) {
                            nClientDataSet().SetRecNo(linha + 1);
                            nDBGridDblClick();
                        },
                    .OnTecla =
                        [this](int linha, int tecla, int modificadores) {
                            if (linha < 0 || !nClientDataSet().Active() || nClientDataSet().IsEmpty())
                                return false;
                            nClientDataSet().SetRecNo(linha + 1);
                            return nDBGridKeyDown(tecla, modificadores);
                        },
                    .CorLinha = [this](int linha) { return LinhaAlterada(linha) ? 0x90EE90 : 0; }});
}

// Compares against FCarregados by service code rather than OldValue, since it must answer for any
// line without moving the cursor. Typing 5 over a loaded 3 makes the line changed; typing 3 again
// clears it.
bool TKalvoDPClienteServicoEscritGrade::LinhaAlterada(int linha) const
{
    const TnClientDataSet &ds = nClientDataSet();
    if (!ds.Active() || linha < 0 || linha >= ds.RecordCount())
        return false;
    const int codigo = ds.ValueAt(linha, ds.FieldIndex(kCodigo)).toInt();
    return nValor::Comparar(ds.ValueAt(linha, ds.FieldIndex(CampoValor())), FCarregados.value(codigo)) != 0;
}

// The flag is reset after the base call, so whatever configuration does to the fields does not
// count as a user's edit.
void TKalvoDPClienteServicoEscritGrade::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    FTemAlteracao = false;
}

TnField *TKalvoDPClienteServicoEscritGrade::CampoGrade(const QString &nome)
{
    return nClientDataSet().FieldByName(nome);
}

// Null is tested first so that the decimal conversion never receives one. Null and zero both mean
// that no row should be stored.
bool TKalvoDPClienteServicoEscritGrade::EhZero(const QVariant &v)
{
    return nValor::IsNull(v) || nValor::AsDecimal(v, QString()).IsZero();
}

void TKalvoDPClienteServicoEscritGrade::Executar()
{
    TnDMPowerParamTab::Executar();
    bool ok = false;
    const int cliente = Param(AliasCliente()).GetAsString().trimmed().toInt(&ok);
    // Text that is not a whole number, empty text included, gives -1. The grid still loads with
    // that code, but actGravarExecute refuses to save under a negative client.
    FCodigoCliente = ok ? cliente : -1;
    CarregarGrade();
}

// Rebuilds the grid from the database and makes the result the new baseline. Edits still in the
// grid are dropped, so callers save or cancel first.
void TKalvoDPClienteServicoEscritGrade::CarregarGrade()
{
    TnClientDataSet &ds = nClientDataSet();
    TnField *codigo = CampoGrade(kCodigo);
    TnField *descr = CampoGrade(kDescricao);
    // Runs on every exit, even when a query throws: code and description become read-only again,
    // and changes raised while filling do not leave the form marked as edited.
    struct Fim {
        TnField *a, *b;
        TKalvoDPClienteServicoEscritGrade *p;
        ~Fim()
        {
            a->SetReadOnly(true);
            b->SetReadOnly(true);
            p->FTemAlteracao = false;
        }
    } fim{codigo, descr, this};
    codigo->SetReadOnly(false);
    descr->SetReadOnly(false);
    // A row still being edited has to be abandoned before the dataset is emptied.
    if (ds.State() != dsBrowse)
        ds.Cancel();
    ds.EmptyDataSet();
    FTemAlteracao = false;

    // The value fields, in grid order, that a stored row fills.
    QStringList valores;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const QString n = ds.Fields(i)->FieldName();
        if (n != kCodigo && n != kDescricao && n != kArmazenado)
            valores << n;
    }

    QMap<int, QVariantList> armazenados;
    {
        Nutildb::TnSQLResult sel = Nutildb::AbrirSQL(SelectArmazenados(), {FCodigoCliente});
        for (sel->First(); !sel->Eof(); sel->Next()) {
            QVariantList v;
            // Column 0 is the service code, so the values start at 1: column 1 goes to valores[0],
            // column 2 to valores[1].
            for (int c = 1; c <= valores.size(); ++c)
                v << sel->Fields(c)->Value();
            armazenados.insert(sel->Fields(0)->AsInteger(), v);
        }
    }
    QMap<int, QString> servicos;
    {
        Nutildb::TnSQLResult sel = Nutildb::AbrirSQL(
            L("select CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT from SERVICOESCRIT order by CODIGOSERVICOESCRIT"));
        for (sel->First(); !sel->Eof(); sel->Next())
            servicos.insert(sel->Fields(0)->AsInteger(), sel->Fields(1)->AsString());
    }

    // Stored rows of services gone from the register keep an empty description.
    QList<int> codigos = servicos.keys();
    for (auto it = armazenados.cbegin(); it != armazenados.cend(); ++it)
        if (!servicos.contains(it.key()))
            codigos << it.key();
    // The codes added just above come after the register's, so the list is sorted again. With 1,
    // 2, 5 in the register and a stored row for 3, the order becomes 1, 2, 3, 5.
    std::sort(codigos.begin(), codigos.end());
    FCarregados.clear();
    for (const int c : codigos) {
        QVariantList linha(ds.FieldCount());
        linha[codigo->Index()] = c;
        linha[descr->Index()] = servicos.value(c);
        const auto a = armazenados.constFind(c);
        for (int i = 0; i < valores.size(); ++i) {
            const QVariant v = a != armazenados.cend() ? a.value().value(i) : QVariant();
            const TnField *f = ds.FieldByName(valores[i]);
            // A missing or null value is shown as zero, and a decimal zero takes the scale of its
            // field. A stored row holding null still gets ARMAZENADO 1, so typing 4 there leads to
            // an update, not a second insert.
            const QVariant zero =
                f->DataType() == TnFieldType::Decimal ? Decimal().WithScale(f->Def().scale).ToVariant() : QVariant(0);
            linha[f->Index()] = nValor::IsNull(v) ? zero : v;
        }
        linha[CampoGrade(kArmazenado)->Index()] = a != armazenados.cend() ? 1 : 0;
        // Keeps the value as displayed, zero included, so an untouched service without a stored
        // row does not count as changed.
        FCarregados.insert(c, linha[ds.FieldByName(CampoValor())->Index()]);
        ds.AppendRow(linha);
    }
    // Without this merge the appended rows would themselves stand as pending changes, and OldValue
    // would not give the loaded value that the save compares with.
    ds.MergeChangeLog();
    ds.First();
}

// Writes to the current row and posts at once. Values pair up by position with CampoValor and then
// CampoValorAnterior; extra ones are ignored. An empty or closed dataset is left alone.
void TKalvoDPClienteServicoEscritGrade::DefinirValores(const QVariantList &valores)
{
    TnClientDataSet &ds = nClientDataSet();
    if (!ds.Active() || ds.IsEmpty())
        return;
    FTemAlteracao = true;
    // A row already being edited is continued, so what was typed in it is posted together with
    // these values.
    if (ds.State() == dsBrowse)
        ds.Edit();
    QStringList campos = {CampoValor()};
    if (!CampoValorAnterior().isEmpty())
        campos << CampoValorAnterior();
    for (int i = 0; i < valores.size() && i < campos.size(); ++i) {
        TnField *f = CampoGrade(campos[i]);
        // The read-only state is lifted just for the assignment and put back as it was, which lets
        // keys and buttons change a column that refuses typing.
        const bool ro = f->ReadOnly();
        f->SetReadOnly(false);
        f->SetValue(valores[i]);
        f->SetReadOnly(ro);
    }
    ds.Post();
}

// Selection is applied last and therefore wins: a changed cell is green, but white while selected.
TnCorCelula TKalvoDPClienteServicoEscritGrade::CorCelula(bool selecionada)
{
    const TnField *f = CampoGrade(CampoValor());
    TnCorCelula cor = TnCorCelula::TextoJanela;
    if (nClientDataSet().Active() && !nClientDataSet().IsEmpty() && nValor::Comparar(f->Value(), f->OldValue()) != 0)
        cor = TnCorCelula::Verde;
    if (selecionada)
        cor = TnCorCelula::Branco;
    return cor;
}

bool TKalvoDPClienteServicoEscritGrade::nDBGridKeyDown(int key, int shift)
{
    // Ctrl+Del clears the value of the current service.
    if (key == Qt::Key_Delete && (shift & ~int(Qt::KeypadModifier)) == int(Qt::ControlModifier)) {
        QVariantList zeros = {0};
        if (!CampoValorAnterior().isEmpty())
            zeros << 0;
        DefinirValores(zeros);
        return true;
    }
    return false;
}

void TKalvoDPClienteServicoEscritGrade::nDBGridDblClick() {}

// Only rows whose value differs from the loaded one are written, and zero means no row. Without a
// stored row, 0 to 5 is an insert; with one, 5 to 7 is an update and 5 to 0 a delete.
void TKalvoDPClienteServicoEscritGrade::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    TnClientDataSet &ds = nClientDataSet();
    if (!ds.Active())
        return;
    // A value still being typed is posted first, or the loop would move off a row with an
    // unfinished edit.
    if (ds.State() != dsBrowse)
        ds.Post();

    QList<TnAlterar> inserir, alterar;
    QList<int> excluir;
    const int col = CampoGrade(CampoValor())->Index();
    const int colAnt = CampoValorAnterior().isEmpty() ? -1 : CampoGrade(CampoValorAnterior())->Index();
    const int colArm = CampoGrade(kArmazenado)->Index();
    const int atual = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const TnField *valor = ds.Fields(col);
        const QVariant novo = valor->Value();
        const QVariant carregado = valor->OldValue();
        if (nValor::Comparar(novo, carregado) == 0)
            continue;
        const int codigo = CampoGrade(kCodigo)->AsInteger();
        const bool armazenado = ds.Fields(colArm)->AsInteger() == 1;
        if (EhZero(novo)) {
            // A cleared service that had no stored row needs no statement.
            if (armazenado)
                excluir << codigo;
        } else if (!armazenado) {
            inserir << TnAlterar{codigo, novo, colAnt >= 0 ? ds.Fields(colAnt)->OldValue() : QVariant(0)};
        } else {
            alterar << TnAlterar{codigo, novo, carregado};
        }
    }
    // The scan moved the cursor, so the user's row is restored before writing; after a failure the
    // grid is still where it was.
    ds.SetRecNo(atual);
    try {
        // Thrown inside the try so that it reaches the message tree like a database error, before
        // a transaction is opened.
        if (FCodigoCliente < 0)
            throw EnException(L("Informe um cliente válido antes de gravar."));
        TnTransacao t(nDMConexao());
        Escrever(inserir, excluir, alterar);
        t.Commit();
    } catch (const EnAbort &) {
        throw;
    } catch (const EnException &e) {
        // Nothing of the save stays in the database; the user's edits stay in
        // the grid, to be saved again or cancelled.
        MsgTree(tmErro, e.Message());
        return;
    }
    MsgTree(tmSucesso, L("Concluído!"));
    FTemAlteracao = false;
    // The reload refreshes ARMAZENADO and the old values. Without it, a service just inserted
    // would still look unsaved, and the next save would insert it again.
    CarregarGrade();
}

// With recarregar false the edits are undone in memory only; with true the grid is also read again
// from the database. When nothing was changed, neither happens.
void TKalvoDPClienteServicoEscritGrade::CancelarAlteracoes(bool recarregar)
{
    TnClientDataSet &ds = nClientDataSet();
    if (!ds.Active())
        return;
    // A row still in edit is cancelled first, because CancelUpdates works on changes already
    // posted to the log.
    if (ds.State() != dsBrowse)
        ds.Cancel();
    if (ds.ChangeCount() > 0 || FTemAlteracao) {
        ds.CancelUpdates();
        FTemAlteracao = false;
        if (recarregar)
            CarregarGrade();
    }
}

void TKalvoDPClienteServicoEscritGrade::actCancelarExecute()
{
    TnDMPowerParamTab::actCancelarExecute();
    CancelarAlteracoes(true);
}
