// Entity and browse base: fields from the resource and schema, the dataset's events wired to the class's operations,
// apply in a transaction.
#include "framework/modules/DMClientDataSet.h"

#include <QMetaObject>

#include "framework/core/Crypto.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ChaveInstalacao.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/data/TipoCampo.h"
#include "framework/modules/MenuModel.h"

#include <QDateTime>

namespace
{
// Table alias of the select that SelectPadrao builds; each column and each order term is qualified
// with it.
const QString kAlias = QStringLiteral("t_t");

bool mesmoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The typed field object for a column kind; `size` is the scale for decimals.
TnField *novoCampo(TnClientDataSet &ds, const QString &name, TnFieldType t, int size, int precision)
{
    // The type is unknown when neither the resource nor the schema gives one, as for a calculated
    // field declared without a type. Failing here names the field.
    if (t == TnFieldType::Unknown)
        throw EnException(QStringLiteral("O campo \"%1\" não tem tipo declarado.").arg(name));
    TnFieldDef def;
    def.name = name;
    def.type = t;
    def.size = size;
    def.precision = precision;
    if (t == TnFieldType::Decimal)
        def.scale = size;
    return ds.AddField(def);
}
} // namespace

// ---- resource

TnCampoRecurso &TnCampoRecurso::Lookup(const QString &browse, const QString &keyFields, const QString &resultField)
{
    Definicao.TipoControle = ntcLink;
    Definicao.LinkLookupDataSetNome = browse;
    Definicao.LinkLookupKeyFields = keyFields;
    Definicao.LinkLookupResultField = resultField;
    return *this;
}

// Finds the field's entry or adds one, so repeated calls for a name, in any case, refine the same
// entry. The order of first mention matters: CriarCampos creates the fields in it.
TnCampoRecurso &TnRecursoDM::Campo(const QString &fieldName)
{
    for (auto &c : Campos)
        if (mesmoNome(c.FieldName, fieldName))
            return c;
    TnCampoRecurso c;
    c.FieldName = fieldName.toUpper();
    Campos.push_back(std::move(c));
    return Campos.back();
}

const TnCampoRecurso *TnRecursoDM::FindCampo(const QString &fieldName) const
{
    for (const auto &c : Campos)
        if (mesmoNome(c.FieldName, fieldName))
            return &c;
    return nullptr;
}

TnRecursoDM &TnRecursoDM::Menu(const TnPerModulos &hosts, const QString &categoria, const QString &caption, int index)
{
    TnMenuRecurso m;
    m.hosts = hosts;
    m.categoria = categoria;
    m.caption = caption;
    m.index = index;
    DefAdic.Menus.append(m);
    return *this;
}

// Creates an action for each menu entry meant for this host and returns how many were created. A
// shortcut or image is set only when the entry declares one; a negative image index means none.
int nGerarActionsRecurso(TnActionList &list, int host, const QString &className, const TnDefAdic &defAdic,
                         const QString &verificaSelecao)
{
    int n = 0;
    for (const TnMenuRecurso &m : defAdic.Menus) {
        if (!nRamoAtende(m.hosts, host))
            continue;
        TnAction *a = nNovaActionClasse(list, className, m.categoria, m.caption, m.index);
        if (!m.atalho.isEmpty())
            a->SetShortCut(m.atalho);
        if (m.imagem >= 0)
            a->SetImageIndex(m.imagem);
        a->SetSeparador(m.separador);
        a->SetVerificaSelecao(verificaSelecao);
        a->SetCriarMenu(m.criarMenu);
        a->SetControlaDireito(m.controlaDireito);
        ++n;
    }
    return n;
}

QString nNomeClasseRegistrada(const std::type_info &type)
{
    // Compares the type_info objects by value, as their addresses may differ between modules for
    // the same type. An unregistered type gives an empty name.
    for (const TnClassInfo *c : nRegisteredClasses())
        if (c->type && *c->type == type)
            return c->name;
    return QString();
}

// ---- base

TnDMClientDataSet::TnDMClientDataSet() : FDataSet(std::make_unique<TnClientDataSet>()) {}

TnDMClientDataSet::~TnDMClientDataSet()
{
    // FCriado is set at the very end of DataModuleCreate, so an object whose creation was
    // interrupted by an exception does not run the closing handler.
    if (FCriado) {
        try {
            DataModuleDestroy();
        } catch (...) {
            // a destructor must not throw; the handler only releases cursors
        }
    }
}

TnDMConexao &TnDMClientDataSet::Conexao() const
{
    return FCon ? *FCon : nDMConexao();
}

// The steps depend on each other: the permission check comes before anything is built, the fields
// need the resource, and the events are wired once the fields exist. Only an object of type 1 with
// a table gets a provider; without one, posted rows stay in memory and AplicarAlteracoes refuses
// to run.
void TnDMClientDataSet::DataModuleCreate()
{
    TnComponent::DataModuleCreate();
    if (!ClassName().isEmpty())
        nVerificarPodeExecutar(ClassName());
    FRecurso = RecursoDM();
    CriarCampos();
    FDataSet->SetLogChanges(FRecurso.nLogChanges);
    LigarEventos();
    if (TipoObjeto() == 1 && !FRecurso.Tabela.isEmpty()) {
        FProvider = std::make_unique<TnDataSetProvider>(&Conexao());
        FProvider->SetTableName(FRecurso.Tabela);
        FProvider->SetKeyFields(ChavePrimaria());
        // Encryption comes after the class's own handler, so a value the handler changes is
        // encrypted too. It is skipped when the handler reports the row as already applied.
        FProvider->BeforeUpdateRecord = [this](TnDataSetProvider *p, TnClientDataSet *src, TnDelta &d, TnUpdateKind k,
                                               bool &applied) {
            nDataSetProviderBeforeUpdateRecord(p, src, d, k, applied);
            if (!applied)
                Cifrar(d, true);
        };
        // Reverse order of the step before the write: the clear text is restored first, so the
        // class's handler works with readable values.
        FProvider->AfterUpdateRecord = [this](TnDataSetProvider *p, TnClientDataSet *src, TnDelta &d, TnUpdateKind k) {
            Cifrar(d, false);
            nDataSetProviderAfterUpdateRecord(p, src, d, k);
        };
        FDataSet->SetProvider(FProvider.get());
    }
    FCriado = true;
}

// Fields declared in the resource come first, in their declared order, followed by the table's
// remaining columns. For each field the resource's settings win over the schema's.
void TnDMClientDataSet::CriarCampos()
{
    TnClientDataSet &ds = *FDataSet;
    ds.ClearFields();
    const TnTableDef *tab = FRecurso.Tabela.isEmpty() ? nullptr : TnSchema::Instance().Find(FRecurso.Tabela);
    QStringList ordem;
    for (const auto &c : FRecurso.Campos)
        ordem << c.FieldName;
    if (tab)
        for (const TnColumnDef &col : tab->Columns())
            if (!FRecurso.FindCampo(col.name))
                ordem << col.name;

    for (const QString &nome : ordem) {
        const TnCampoRecurso *r = FRecurso.FindCampo(nome);
        const TnColumnDef *col = tab ? tab->FindColumn(nome) : nullptr;
        // The type comes from the resource if it declares one, then from the column; with neither,
        // novoCampo throws.
        TnFieldType tipo = r && r->Tipo != TnFieldType::Unknown ? r->Tipo
                           : col                                ? nTipoCampo(col->type)
                                                                : TnFieldType::Unknown;
        int size = 0, precision = 0;
        if (col) {
            // For a numeric column the size carries the scale: numeric(15,2) gives size 2 and
            // precision 15, and novoCampo copies the 2 into the decimal's scale.
            size = col->type == TnColType::Numeric ? col->scale : col->size;
            precision = col->precision;
        }
        if (r && r->Size >= 0)
            size = r->Size;
        if (r && r->Precision >= 0)
            precision = r->Precision;
        TnField *f = novoCampo(ds, col ? col->name : nome, tipo, size, precision);
        // Required is optional in the resource: left unset, the column's not-null rule applies;
        // set to false, it lifts that rule for the field.
        f->SetRequired(r && r->Required ? *r->Required : (col && col->notNull));
        if (!r)
            continue;
        if (!r->DisplayLabel.isEmpty())
            f->SetDisplayLabel(r->DisplayLabel);
        f->SetDefaultExpression(r->DefaultExpression);
        f->SetDisplayFormat(r->DisplayFormat);
        f->SetVisible(r->Visible);
        f->SetDisplayWidth(r->DisplayWidth);
        f->SetMinValue(r->MinValue);
        f->SetMaxValue(r->MaxValue);
        f->SetConstraintErrorMessage(r->ConstraintErrorMessage);
        f->Definicao() = r->Definicao;
        // The encrypted value is stored as text in the same field, so a number or date could not
        // hold it. The check fails when the fields are created, before any row is read or written.
        if (f->Definicao().Criptografar && tipo != TnFieldType::String && tipo != TnFieldType::Memo)
            throw EnException(QStringLiteral("O campo \"%1\" só pode ser criptografado se for texto.").arg(nome));
    }
}

// Criptografar fields: the row is written with the enciphered text, and the
// dataset keeps the clear one once the row is written.
void TnDMClientDataSet::Cifrar(TnDelta &delta, bool antes)
{
    // A deletion writes no new values, so there is nothing to encrypt.
    if (delta.UpdateKind() == ukDelete)
        return;
    bool conferida = false;
    for (int i = 0; i < delta.FieldCount(); ++i) {
        TnDeltaField &f = delta.Fields(i);
        // Fields that did not change, or are null, are left as they are.
        if (!f.Field() || !f.Field()->Definicao().Criptografar || !f.Changed() || f.IsNull())
            continue;
        // The key is checked at most once per row, and only when there is non-empty text to
        // encrypt, so rows without such text do not depend on it.
        if (antes && !conferida && !f.AsString().isEmpty()) {
            // The database must be protected by this installation's key (or by none yet).
            nChaveInstalacao::ConferirParaGravar(&Conexao());
            conferida = true;
        }
        if (antes)
            f.SetNewValue(nCrypto::Criptografar(f.AsString()));
        else if (nCrypto::EstaCriptografado(f.AsString()))
            f.SetNewValue(nCrypto::Descriptografar(f.AsString()));
    }
}

void TnDMClientDataSet::LigarEventos()
{
    TnClientDataSet &ds = *FDataSet;
    ds.OnNewRecord = [this](TnClientDataSet *) { nClientDataSetNewRecord(); };
    ds.BeforeInsert = [this](TnClientDataSet *) { nClientDataSetBeforeInsert(); };
    ds.AfterInsert = [this](TnClientDataSet *) {
        nClientDataSetAfterInsert();
        // The context defaults come after the class's own handler, and an import does without
        // them.
        if (!FImportacao)
            PadroesContexto();
    };
    ds.BeforeEdit = [this](TnClientDataSet *) { nClientDataSetBeforeEdit(); };
    ds.BeforePost = [this](TnClientDataSet *) { nClientDataSetBeforePost(); };
    ds.AfterPost = [this](TnClientDataSet *) { nClientDataSetAfterPost(); };
    ds.BeforeDelete = [this](TnClientDataSet *) { nClientDataSetBeforeDelete(); };
    ds.AfterDelete = [this](TnClientDataSet *) { nClientDataSetAfterDelete(); };
    ds.BeforeOpen = [this](TnClientDataSet *) { nClientDataSetBeforeOpen(); };
    ds.AfterOpen = [this](TnClientDataSet *) { nClientDataSetAfterOpen(); };
    ds.AfterScroll = [this](TnClientDataSet *) { nClientDataSetAfterScroll(); };
    ds.BeforeCancel = [this](TnClientDataSet *) { nClientDataSetBeforeCancel(); };
    ds.AfterCancel = [this](TnClientDataSet *) { nClientDataSetAfterCancel(); };
    ds.BeforeRefresh = [this](TnClientDataSet *) { nClientDataSetBeforeRefresh(); };
    ds.AfterRefresh = [this](TnClientDataSet *) { nClientDataSetAfterRefresh(); };
    ds.OnFieldChange = [this](TnField *f) { nClientDataSetFieldChange(f); };
}

// Key columns joined with ";", the form used for the provider's key fields and for Locate. Without
// a table, or with a table the schema lacks, the result is empty and callers work without a key.
QString TnDMClientDataSet::ChavePrimaria() const
{
    if (const TnTableDef *t = FRecurso.Tabela.isEmpty() ? nullptr : TnSchema::Instance().Find(FRecurso.Tabela))
        return t->PrimaryKey().join(QLatin1Char(';'));
    return QString();
}

QStringList TnDMClientDataSet::CamposChave() const
{
    QStringList r;
    for (const QString &k : ChavePrimaria().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        r << k.trimmed();
    return r;
}

QString TnDMClientDataSet::SelectPadrao() const
{
    if (!FRecurso.CommandText.isEmpty())
        return FRecurso.CommandText;
    if (FRecurso.Tabela.isEmpty())
        throw EnException(QStringLiteral("A classe \"%1\" não declara tabela nem comando.").arg(ClassName()));
    QStringList cols;
    for (const QString &n : FDataSet->FieldNames())
        cols << kAlias + QLatin1Char('.') + n;
    QStringList ordem;
    for (const QString &k : CamposChave())
        ordem << kAlias + QLatin1Char('.') + k;
    QString sql = QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                  FRecurso.Tabela + QLatin1Char(' ') + kAlias;
    if (!ordem.isEmpty())
        sql += QStringLiteral(" order by ") + ordem.join(QStringLiteral(", "));
    return sql;
}

// Reads into a temporary dataset, deciphers the encrypted columns and hands everything to FDataSet
// in one go. If the query or the deciphering throws, FDataSet keeps the rows it had.
void TnDMClientDataSet::LerLinhas(const QString &sql, const QVariantList &params)
{
    TnClientDataSet *lido = Nutildb::ExecutarSQL(sql, params, &Conexao());
    QList<TnFieldDef> defs;
    QVector<QVariant> cells;
    try {
        QList<int> cifrados;
        for (int c = 0; c < lido->FieldCount(); ++c) {
            defs << lido->Fields(c)->Def();
            // Encrypted columns are recognised by name through this class's own fields, as the
            // definition that marks them is set there by CriarCampos.
            const TnField *meu = FDataSet->FindField(lido->Fields(c)->FieldName());
            if (meu && meu->Definicao().Criptografar)
                cifrados << c;
        }
        // Cells are stored row after row. The product is computed as qsizetype because rows times
        // columns could overflow an int.
        cells.reserve(qsizetype(lido->RecordCount()) * lido->FieldCount());
        for (int r = 0; r < lido->RecordCount(); ++r)
            for (int c = 0; c < lido->FieldCount(); ++c) {
                QVariant v = lido->ValueAt(r, c);
                if (cifrados.contains(c) && !nValor::IsNull(v))
                    v = nChaveInstalacao::Decifrar(v.toString(), &Conexao());
                cells.append(v);
            }
    } catch (...) {
        // lido is a plain pointer, so it has to be released both here and on the normal path.
        Nutildb::DestruirSQL(lido);
        throw;
    }
    Nutildb::DestruirSQL(lido);
    FDataSet->Load(defs, std::move(cells));
}

// PrepararSQL may change the text and its parameters, so the extra filter is wrapped around the
// result afterwards. The SQL is complete before nClientDataSetBeforeOpen runs; a filter set in
// that handler takes effect at the next reading.
void TnDMClientDataSet::nClientDataSetOpen()
{
    QString sql = SelectPadrao();
    QVariantList params;
    PrepararSQL(sql, params);
    AplicarFiltroExtra(sql, params);
    nClientDataSetBeforeOpen();
    LerLinhas(sql, params);
    ConfigurarTabela(FDataSet.get());
    nClientDataSetAfterOpen();
}

void TnDMClientDataSet::Refresh()
{
    // Loading replaces the rows in memory, and changes not yet written would be lost with them.
    if (FDataSet->ChangeCount() > 0)
        throw EnException(QStringLiteral("Há alterações pendentes: grave-as ou cancele-as antes de atualizar."));
    nClientDataSetBeforeRefresh();
    const QStringList chave = CamposChave();
    // The current row's key is noted before the reading so that the cursor can return to it. The
    // search is made only if a value was found for every key column, since Locate needs one value
    // per name.
    QVariantList atual;
    if (!FDataSet->IsEmpty())
        for (const QString &k : chave)
            if (TnField *f = FDataSet->FindField(k))
                atual << f->Value();
    QString sql = SelectPadrao();
    QVariantList params;
    PrepararSQL(sql, params);
    AplicarFiltroExtra(sql, params);
    LerLinhas(sql, params);
    if (!atual.isEmpty() && atual.size() == chave.size())
        FDataSet->Locate(chave.join(QLatin1Char(';')), atual);
    nClientDataSetAfterRefresh();
}

void TnDMClientDataSet::DoFormDestroy()
{
    FForm.reset();
}

// FForm is assigned before the hooks run, so the Ed... helpers already reach the new form inside
// them. Building again destroys the earlier form, and references to it with it. The closing
// ConfigurarCampo(nullptr) stands for the whole record, not one field.
TnFormModel &TnDMClientDataSet::ConstruirForm()
{
    FInterativo = true;
    FForm = std::make_unique<TnFormModel>();
    FForm->Caption = FRecurso.Caption;
    FForm->TipoForm = FRecurso.TipoForm;
    FForm->SetIgnorarLookup(FIgnorarLookup);
    AntesConfigurar(*FForm);
    FForm->Construir(*FDataSet);
    DepoisConfigurar(*FForm);
    ConfigurarCampo(nullptr);
    return *FForm;
}

void TnDMClientDataSet::SetIgnorarLookup(bool v)
{
    FIgnorarLookup = v;
    if (FForm)
        FForm->SetIgnorarLookup(v);
}

// A row being inserted counts as changed even if nothing was typed. In an edit the current values
// are compared with the old ones, so typing a value and putting the old one back is no change.
bool TnDMClientDataSet::HouveAlteracoes() const
{
    const TnDataSetState st = FDataSet->State();
    if (st == dsInsert)
        return true;
    if (st != dsEdit)
        return false;
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        const TnField *f = FDataSet->Fields(i);
        if (nValor::Comparar(f->Value(), f->OldValue()) != 0)
            return true;
    }
    return false;
}

// Acts only for the whole record (null sender), as called before a post, and leaves the user, time
// and origin of an unchanged row alone. Each of the three columns is optional.
void TnDMClientDataSet::ConfigurarAutoValor(TnField *sender)
{
    if (sender)
        return;
    if (!HouveAlteracoes())
        return;
    TnField *usuario = FDataSet->FindField(QStringLiteral("CODIGOUSUARIO"));
    TnField *quando = FDataSet->FindField(QStringLiteral("DATAHORALCTO"));
    TnField *origem = FDataSet->FindField(QStringLiteral("ORIGEMDADO"));
    if (usuario)
        usuario->SetAsInteger(Conexao().CodigoUsuario());
    if (quando) {
        const QDateTime agora = QDateTime::currentDateTime();
        // Subtracting the millisecond part turns 10:20:30.457 into 10:20:30.000.
        quando->SetAsDateTime(agora.addMSecs(-agora.time().msec())); // the stamp keeps whole seconds
    }
    if (origem)
        origem->SetAsInteger(FImportacao ? 3 : 2);
}

// Next free number of a key column within the rows that share the other key columns. If the
// database offers 8 for company 1 and a pending row of that company already holds 8, the result is
// 9.
qint64 TnDMClientDataSet::ProximoNumero(TnField *field) const
{
    QStringList cond;
    QVariantList params;
    QList<TnField *> resto;
    for (const QString &k : CamposChave()) {
        if (mesmoNome(k, field->FieldName()))
            continue;
        TnField *f = FDataSet->FieldByName(k);
        resto << f;
        if (f->IsNull()) {
            // "= ?" with a null matches no row in SQL, so a null key part needs its own condition.
            cond << k + QStringLiteral(" is null");
        } else {
            cond << k + QStringLiteral(" = ?");
            params << f->Value();
        }
    }
    qint64 n = nDMSQLDataSet::PegarProximoCodigo(FRecurso.Tabela, field->FieldName(),
                                                 cond.join(QStringLiteral(" and ")), 0, 0, params, &Conexao());
    // Rows posted here but not applied yet hold numbers too.
    const int col = field->Index();
    for (int r = 0; r < FDataSet->RecordCount(); ++r) {
        bool mesmoResto = true;
        for (TnField *f : resto)
            if (nValor::Comparar(FDataSet->ValueAt(r, f->Index()), f->Value()) != 0) {
                mesmoResto = false;
                break;
            }
        const QVariant v = FDataSet->ValueAt(r, col);
        if (mesmoResto && !nValor::IsNull(v))
            n = qMax(n, nValor::AsInt64(v, field->FieldName()) + 1);
    }
    return n;
}

// Fills the empty auto-numbered fields of a new row; a number the user typed stays. When
// DMAutoIncrementarCheck returns true the field is left to the class. The names go to
// FNumeradosAgora, because only these fields may be renumbered after a clash.
void TnDMClientDataSet::Numerar()
{
    if (FDataSet->State() != dsInsert)
        return;
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TnField *f = FDataSet->Fields(i);
        if (!f->Definicao().AutoIncrementar || !f->IsNull())
            continue;
        if (DMAutoIncrementarCheck(f))
            continue;
        f->SetAsInt64(ProximoNumero(f));
        FNumeradosAgora.append(f->FieldName());
    }
}

// Gives the framework-numbered fields of the rows still pending new numbers
// (after a clash with a number another user stored first). False when there
// is nothing of ours to renumber: the clash is then the user's to solve.
bool TnDMClientDataSet::RenumerarPendentes()
{
    // Must run while FAplicando is set, as each Post below would otherwise start another apply
    // from nClientDataSetAfterPost. Numerar does nothing in an edit, so that handler also leaves
    // FNumerados unchanged while it is being walked.
    const int atual = FDataSet->Bookmark();
    bool algum = false;
    for (auto it = FNumerados.begin(); it != FNumerados.end(); ++it) {
        // Bookmarks whose row is gone, or is no longer a pending insertion, are skipped: a stored
        // row keeps its number.
        if (!FDataSet->GotoBookmark(it.key()) || FDataSet->UpdateStatus() != usInserted)
            continue;
        FDataSet->Edit();
        for (const QString &nome : std::as_const(it.value())) {
            TnField *f = FDataSet->FieldByName(nome);
            // Edit runs nClientDataSetBeforeEdit, which may lock the key fields, so the lock is
            // lifted for the new number and then restored.
            const bool somenteLeitura = f->ReadOnly();
            f->SetReadOnly(false);
            f->Clear();
            f->SetAsInt64(ProximoNumero(f));
            f->SetReadOnly(somenteLeitura);
        }
        FDataSet->Post();
        algum = true;
    }
    FDataSet->GotoBookmark(atual);
    return algum;
}

// Undoes the lock nClientDataSetBeforeEdit may have left on the key fields, so the key of a new
// row can be typed.
void TnDMClientDataSet::nClientDataSetNewRecord()
{
    for (const QString &k : CamposChave())
        if (TnField *f = FDataSet->FindField(k))
            f->SetReadOnly(false);
}

void TnDMClientDataSet::nClientDataSetBeforeEdit()
{
    if (FRecurso.PodeAlterarChave)
        return;
    for (const QString &k : CamposChave())
        if (TnField *f = FDataSet->FindField(k))
            f->SetReadOnly(true);
}

// Numbering comes last, so a row that ValidarDado refuses with an exception takes no number. The
// validation therefore sees an auto-numbered field still empty.
void TnDMClientDataSet::nClientDataSetBeforePost()
{
    ValidarDado();
    ConfigurarAutoValor(nullptr);
    Numerar();
}

// The numbered fields are filed under the row's bookmark before the changes are applied, because
// RenumerarPendentes looks them up there after a clash. With a provider, each post is written at
// once, unless an apply is already running.
void TnDMClientDataSet::nClientDataSetAfterPost()
{
    if (!FNumeradosAgora.isEmpty()) {
        FNumerados.insert(FDataSet->Bookmark(), FNumeradosAgora);
        FNumeradosAgora.clear();
    }
    if (!FAplicando && FDataSet->Provider())
        AplicarAlteracoes();
}

void TnDMClientDataSet::nClientDataSetAfterDelete()
{
    if (!FAplicando && FDataSet->Provider())
        AplicarAlteracoes();
}

void TnDMClientDataSet::nClientDataSetFieldChange(TnField *field)
{
    ConfigurarCampo(field);
}

// Writes the pending changes in one transaction and tries again after a key clash. If two users
// both got number 8, the one who stores second clashes, is given 9 and goes through on the next
// attempt.
void TnDMClientDataSet::AplicarAlteracoes()
{
    if (!FDataSet->Provider())
        throw EnException(QStringLiteral("A classe \"%1\" não tem como gravar as alterações.").arg(ClassName()));
    FAplicando = true;
    // Resets the flag on every way out, exceptions included; left set, it would stop later posts
    // and deletions from being written.
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{FAplicando};
    // Inside a caller's transaction the clash goes to the caller, who owns the
    // transaction; on our own, numbers another user took meanwhile are taken again.
    const bool transacaoDoChamador = Conexao().InTransaction();
    for (int tentativa = 1;; ++tentativa) {
        try {
            TnTransacao t(Conexao());
            const int recusadas = FDataSet->ApplyUpdates(0);
            // A refused row raises an exception before the commit. It is not a key clash, so it
            // leaves the loop without another attempt.
            if (recusadas > 0)
                throw EnDatabase(QStringLiteral("%1 registro(s) não puderam ser gravados.").arg(recusadas));
            t.Commit();
            break;
        } catch (const EnKeyClash &) {
            // The clash is passed on in a caller's transaction, after the fifth attempt, or when
            // no pending row has a number the framework gave.
            if (transacaoDoChamador || tentativa >= 5 || !RenumerarPendentes())
                throw;
        }
    }
    // The record of given numbers is kept while any change is still pending, as those rows may yet
    // have to be renumbered.
    if (FDataSet->ChangeCount() == 0)
        FNumerados.clear();
}

// Copies the current row of origem field by field, matched by name. Fields missing here are
// skipped, and so are read-only ones, such as a key locked during an edit.
void TnDMClientDataSet::SincroCopiarDados(TnClientDataSet *origem)
{
    if (!origem)
        return;
    for (int i = 0; i < origem->FieldCount(); ++i) {
        const TnField *o = origem->Fields(i);
        TnField *d = FDataSet->FindField(o->FieldName());
        if (d && !d->ReadOnly())
            d->SetValue(o->Value());
    }
}

// ---- form helpers

TnControleCampo *TnDMClientDataSet::EdFindFieldControl(const QString &field) const
{
    // The form helpers also work without a form, as in a run with no screen: setters do nothing,
    // and getters return a neutral answer (null here, true for enabled, -1 for a page or detail).
    return FForm ? FForm->EdFindFieldControl(field) : nullptr;
}

void TnDMClientDataSet::EdEnabledField(const QString &field, bool v)
{
    if (FForm)
        FForm->EdEnabledField(field, v);
}

void TnDMClientDataSet::EdVisibleField(const QString &field, bool v)
{
    if (FForm)
        FForm->EdVisibleField(field, v);
}

void TnDMClientDataSet::EdReadOnlyField(const QString &field, bool v)
{
    if (FForm)
        FForm->EdReadOnlyField(field, v);
}

void TnDMClientDataSet::EdRequiredField(const QString &field, bool v)
{
    // Set on the dataset's field even without a form, so the requirement is not tied to a screen
    // being open.
    FDataSet->FieldByName(field)->SetRequired(v);
    if (FForm)
        FForm->EdRequiredField(field, v);
}

bool TnDMClientDataSet::EdEnabledField(const QString &field) const
{
    return FForm ? FForm->EdEnabledField(field) : true;
}

int TnDMClientDataSet::CriarPageControl()
{
    return FForm ? FForm->CriarPageControl() : -1;
}

int TnDMClientDataSet::CriarDetalhe(const QString &classe, const QString &chaves, const QString &caption,
                                    int pageControl, bool opcao)
{
    return FForm ? FForm->CriarDetalhe(classe, chaves, caption, pageControl, opcao) : -1;
}

void TnDMClientDataSet::ChecarConfigurarCampo(TnField *field)
{
    ConfigurarCampo(field);
}

// Runs a handler of the class by name, if the meta-object knows it as a method without parameters.
// "Recalcular" is looked up as "Recalcular()"; an empty or unknown name returns false. The lookup
// comes first so that invokeMethod is not tried on a missing method.
bool TnDMClientDataSet::ExecutarManipulador(const QString &nome)
{
    if (nome.trimmed().isEmpty())
        return false;
    const QByteArray assinatura =
        QMetaObject::normalizedSignature((nome.trimmed() + QStringLiteral("()")).toLatin1().constData());
    if (metaObject()->indexOfMethod(assinatura.constData()) < 0)
        return false;
    // The handler's own exceptions (EnField ...) reach the caller.
    return QMetaObject::invokeMethod(this, nome.trimmed().toLatin1().constData(), Qt::DirectConnection);
}

// Only stores the filter and says whether it changed; the rows stay as they are until the caller
// opens or refreshes. A condition that differs just in outer spaces counts as the same.
bool TnDMClientDataSet::SetFiltroExtra(const QString &condicao, const QVariantList &params)
{
    if (condicao.trimmed() == FFiltroExtra && params == FFiltroExtraParams)
        return false;
    FFiltroExtra = condicao.trimmed();
    FFiltroExtraParams = params;
    return true;
}

// The whole select becomes a subquery, so the condition names its output columns, whatever tables
// and aliases are inside. A subquery's order is not guaranteed to survive, so the key order is
// stated again outside.
void TnDMClientDataSet::AplicarFiltroExtra(QString &sql, QVariantList &params) const
{
    if (FFiltroExtra.isEmpty())
        return;
    QString ordem = CamposChave().join(QStringLiteral(", "));
    sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") t_f WHERE (") + FFiltroExtra + QLatin1Char(')') +
          (ordem.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordem);
    // Appended last because the filter's placeholders come after those of the inner select.
    params += FFiltroExtraParams;
}
