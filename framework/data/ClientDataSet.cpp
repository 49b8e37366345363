// Client dataset: rows in memory, the view and cursor, editing states and the change log.
#include "framework/data/ClientDataSet.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Provider.h"
#include "framework/data/SQLStatement.h"

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>

namespace
{

// Stored values are normalised to their field's type, so equal values have
// the same kind; Decimals compare by value (1.50 == 1.5).
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Nulls are settled first: two nulls are the same and a null differs from every value. The
    // metatype test then keeps values of different types apart even where Comparar finds them
    // equal.
    const bool na = nValor::IsNull(a), nb = nValor::IsNull(b);
    if (na || nb)
        return na == nb;
    return nValor::Comparar(a, b) == 0 && a.metaType() == b.metaType();
}

// Order of two cells; integers (most keys) without the call.
inline int compararCelulas(const QVariant &a, const QVariant &b)
{
    // Nulls are kept out of the shortcut because their data is no real value. The integers are
    // compared and not subtracted, as a difference could overflow.
    if (nValor::TipoId(a) == QMetaType::Int && nValor::TipoId(b) == QMetaType::Int && !a.data_ptr().is_null &&
        !b.data_ptr().is_null) {
        const int x = *static_cast<const int *>(a.constData()), y = *static_cast<const int *>(b.constData());
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return nValor::Comparar(a, b);
}

// A DefaultExpression: 'text' (quotes doubled inside) or a bare literal.
QVariant parseDefault(const QString &expr)
{
    const QString t = expr.trimmed();
    // The size test stops a lone quote from counting as both the opening and the closing one. For
    // example '''' has four characters, keeps the two in the middle, and these become a single
    // quote.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return t;
}

// Runs an event guard: the flag is reset however the handler ends.
struct TnFlag {
    // Held by reference, so the flag has to outlive the guard. It does not nest: the destructor
    // clears the flag whatever it was before, which is why FireFieldChange tests it first.
    bool &flag;
    explicit TnFlag(bool &f) : flag(f) { flag = true; }
    ~TnFlag() { flag = false; }
};

} // namespace

TnClientDataSet::TnClientDataSet() = default;
TnClientDataSet::~TnClientDataSet() = default;

// ---- structure

TnField *TnClientDataSet::MakeField(int index, const TnFieldDef &def)
{
    switch (def.type) {
    case TnFieldType::Integer:
        return new TnIntegerField(this, index, def);
    case TnFieldType::SmallInt:
        return new TnSmallIntField(this, index, def);
    case TnFieldType::LargeInt:
        return new TnLargeIntField(this, index, def);
    case TnFieldType::String:
    case TnFieldType::FixedChar:
        return new TnStringField(this, index, def);
    case TnFieldType::Memo:
        return new TnMemoField(this, index, def);
    case TnFieldType::Decimal:
        return new TnFMTBCDField(this, index, def);
    case TnFieldType::Float:
        return new TnFloatField(this, index, def);
    case TnFieldType::Boolean:
        return new TnBooleanField(this, index, def);
    case TnFieldType::Date:
        return new TnDateField(this, index, def);
    case TnFieldType::Time:
        return new TnTimeField(this, index, def);
    case TnFieldType::DateTime:
        return new TnSQLTimeStampField(this, index, def);
    case TnFieldType::Blob:
        return new TnBlobField(this, index, def);
    // Leaves the switch and gets the plain TnField below.
    case TnFieldType::Unknown:
        break;
    }
    return new TnField(this, index, def);
}

TnField *TnClientDataSet::AddField(const TnFieldDef &def)
{
    // Rows are laid out by the number of fields, so a new field would shift the cells of stored
    // rows and outgrow the insert buffer. FRecs also keeps deleted rows, so a set that shows no
    // rows can still refuse.
    if (!FRecs.empty() || FState == dsInsert)
        throw EnException(
            QStringLiteral("Não é possível incluir o campo \"%1\" num conjunto de dados com registros.").arg(def.name));
    if (def.name.trimmed().isEmpty())
        throw EnException(QStringLiteral("Campo sem nome."));
    if (FindField(def.name))
        throw EnException(QStringLiteral("O campo \"%1\" já existe.").arg(def.name));
    FFields.emplace_back(MakeField(int(FFields.size()), def));
    // Tells Load to keep these fields and match the result columns to them by name, where it could
    // otherwise replace them.
    FDeclaredFields = true;
    ++FStructureVersion;
    return FFields.back().get();
}

TnField *TnClientDataSet::AddField(const QString &name, TnFieldType type, int size, int precision, int scale)
{
    TnFieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.precision = precision;
    def.scale = scale;
    return AddField(def);
}

void TnClientDataSet::ClearFields()
{
    ClearRows();
    FActive = false;
    FFields.clear();
    FDeclaredFields = false;
    FIndexFieldNames.clear();
    FIndexCols.clear();
    FRangeActive = false;
    // Makes FieldIndex rebuild its hash and turns any rollback function handed out earlier into
    // one that does nothing.
    ++FStructureVersion;
}

void TnClientDataSet::CopyStructure(const TnClientDataSet &other)
{
    // Also drops the index and the range of this set. Only field definitions are copied, no rows.
    ClearFields();
    for (const auto &f : other.FFields)
        AddField(f->Def());
    CreateDataSet();
}

TnField *TnClientDataSet::Fields(int index) const
{
    if (index < 0 || index >= int(FFields.size()))
        throw EnException(QStringLiteral("Campo de índice %1 inexistente.").arg(index));
    return FFields[size_t(index)].get();
}

int TnClientDataSet::FieldIndex(const QString &name) const
{
    // Hot loops look fields up by name: the names as declared and upper-cased are kept in a hash, rebuilt when
    // the structure changes; another spelling falls back to the case-insensitive scan.
    if (FPosicaoCampoVersao != FStructureVersion) {
        // The cache is rebuilt inside a const method, so even a plain lookup can write to the
        // object.
        FPosicaoCampo.clear();
        for (size_t i = FFields.size(); i-- > 0;) { // the first field of a name wins
            const QString &nome = FFields[i]->FieldName();
            FPosicaoCampo[nome] = int(i);
            FPosicaoCampo[nome.toUpper()] = int(i);
        }
        FPosicaoCampoVersao = FStructureVersion;
    }
    const auto it = FPosicaoCampo.constFind(name);
    // A remembered miss is stored as -1, which passes this test and is returned as not found.
    if (it != FPosicaoCampo.cend() && *it < int(FFields.size()))
        return *it;
    const QStringView n = QStringView(name).trimmed();
    int achado = -1;
    for (size_t i = 0; i < FFields.size() && achado < 0; ++i)
        if (QStringView(FFields[i]->FieldName()).compare(n, Qt::CaseInsensitive) == 0)
            achado = int(i);
    // The spelling is remembered, found or not (a loop asking for a column the set lacks must not scan every time);
    // the names asked are the code's own, few, and the hash is rebuilt with the structure.
    if (FPosicaoCampo.size() < 4 * qsizetype(FFields.size()) + 64)
        FPosicaoCampo.insert(name, achado);
    // Once the hash holds four entries per field plus 64, new spellings are no longer remembered
    // and are scanned for each time; with 10 fields that happens at 104 entries.
    return achado;
}

TnField *TnClientDataSet::FindField(const QString &name) const
{
    const int i = FieldIndex(name);
    return i < 0 ? nullptr : FFields[size_t(i)].get();
}

TnField *TnClientDataSet::FieldByName(const QString &name) const
{
    TnField *f = FindField(name);
    if (!f)
        throw EnException(QStringLiteral("Campo \"%1\" não encontrado.").arg(name));
    return f;
}

QStringList TnClientDataSet::FieldNames() const
{
    QStringList out;
    for (const auto &f : FFields)
        out.append(f->FieldName());
    return out;
}

// ---- opening and content

void TnClientDataSet::ClearRows()
{
    // Rollback functions from MergeAppliedRestoravel compare this number, so they leave alone the
    // rows that come after. Their record numbers would otherwise point at unrelated rows.
    ++*FGeracao;
    LiberarCopiasRestauraveis();
    FRecs.clear();
    FCells.clear();
    FView.clear();
    FLog.clear();
    FBuffer.clear();
    FEditRec = -1;
    FInsertBefore = -1;
    FState = dsBrowse;
    FCurrent = 0;
    // An empty set is at its beginning and its end at once, so loops that test either flag stop
    // immediately.
    FEof = FBof = true;
    FMaxOrd = 0;
    FSavedBookmark = -1;
}

void TnClientDataSet::CreateDataSet()
{
    // Fields, index names, range and filter survive; what goes is rows, cursor, change log and
    // editing state.
    ClearRows();
    FActive = true;
}

void TnClientDataSet::EmptyDataSet()
{
    ClearRows();
}

void TnClientDataSet::Open()
{
    if (FActive)
        return;
    if (BeforeOpen)
        BeforeOpen(this);
    // The provider wins over a stored SQL source, and with neither the set opens empty in memory.
    // If loading throws, AfterOpen does not fire.
    if (FProvider) {
        FProvider->Open(*this);
    } else if (HasSource()) {
        TnSQLDataSet st(FSourceSql, FSourceCon);
        st.SetParams(FSourceParams);
        st.OpenInto(*this);
    } else {
        CreateDataSet();
    }
    FActive = true;
    if (AfterOpen)
        AfterOpen(this);
    if (AfterScroll)
        AfterScroll(this);
}

void TnClientDataSet::Close()
{
    if (FActive && BeforeClose)
        BeforeClose(this);
    // Closing a set that is not active still clears its rows but fires neither event, so the old
    // state is noted before it changes.
    const bool was = FActive;
    ClearRows();
    FActive = false;
    if (was && AfterClose)
        AfterClose(this);
}

void TnClientDataSet::Refresh()
{
    CheckActive();
    // An open edit is posted first. With change logging on it then counts as pending, and the
    // check below refuses the refresh instead of losing it.
    CheckBrowseMode();
    if (ChangeCount() > 0)
        throw EnException(
            QStringLiteral("Há alterações não gravadas: grave-as ou cancele-as antes de atualizar os dados."));
    if (!FProvider && !HasSource())
        return;
    if (BeforeRefresh)
        BeforeRefresh(this);
    // Only provider keys that exist as fields can find the row again. A plain SQL source gives
    // none, so the old record number decides.
    QStringList keys;
    if (FProvider)
        for (const QString &k : FProvider->KeyFieldList())
            if (FindField(k))
                keys.append(k);
    QVariantList keyValues;
    for (const QString &k : keys)
        keyValues.append(FieldByName(k)->Value());
    // Key values and record number are read now because reloading replaces the rows and the
    // cursor.
    const int recNo = RecNo();
    if (FProvider) {
        FProvider->Open(*this);
    } else {
        TnSQLDataSet st(FSourceSql, FSourceCon);
        st.SetParams(FSourceParams);
        st.OpenInto(*this);
    }
    bool found = false;
    // A null first key value identifies no row, so the search is skipped.
    if (!keys.isEmpty() && !FView.isEmpty() && !nValor::IsNull(keyValues.value(0))) {
        QList<int> cols;
        for (const QString &k : keys)
            cols.append(FieldIndex(k));
        for (int i = 0; i < FView.size() && !found; ++i) {
            bool all = true;
            for (int c = 0; c < cols.size() && all; ++c)
                all = sameValue(Cell(FView[i], cols[c]), keyValues[c]);
            if (all) {
                FCurrent = i;
                found = true;
            }
        }
    }
    // The number is limited to the rows that came back: from record 8 with 5 rows now, min(8, 5) -
    // 1 gives index 4, the last row.
    if (!found && !FView.isEmpty() && recNo > 0)
        FCurrent = std::min(recNo, int(FView.size())) - 1;
    FEof = FBof = FView.isEmpty();
    if (AfterRefresh)
        AfterRefresh(this);
    if (AfterScroll)
        AfterScroll(this);
}

qsizetype TnClientDataSet::StoreRow(const QVector<QVariant> &values)
{
    // Cells lie in one flat vector, a row being as many consecutive values as there are fields. A
    // new version of a row goes at the end and the old one stays, so offsets held in cell, orig
    // and the log keep their meaning until Compact.
    const qsizetype at = FCells.size();
    FCells.append(values);
    return at;
}

void TnClientDataSet::AppendRow(const QVariantList &values)
{
    if (values.size() > int(FFields.size()))
        throw EnException(
            QStringLiteral("Registro com %1 valores para %2 campos.").arg(values.size()).arg(FFields.size()));
    CheckBrowseMode();
    // The values go straight into the cells: a value the field refuses leaves them as they were.
    const qsizetype at = FCells.size();
    try {
        for (qsizetype i = 0; i < values.size(); ++i)
            FCells.append(nValor::Normalizar(values.at(i), FFields[size_t(i)]->Def()));
    } catch (...) {
        FCells.resize(at);
        throw;
    }
    // Missing trailing values become nulls: with 5 fields and 3 values, two empty cells complete
    // the row.
    FCells.resize(at + qsizetype(FFields.size()));
    TnRec r;
    r.cell = at;
    // Equal offsets mark the row as unchanged, so rows added here are not pending for the
    // provider.
    r.orig = r.cell;
    r.ord = ++FMaxOrd;
    FRecs.push_back(r);
    FActive = true;
    const int rec = int(FRecs.size()) - 1;
    // A row the range or filter hides is stored all the same, but the cursor then stays where it
    // was.
    if (Visible(rec)) {
        PlaceInView(rec);
        FEof = FBof = false;
    }
}

// A new row filled by `preencher` and posted; on any failure the row is dropped.
void TnClientDataSet::NovoRegistroCom(bool noFim, const std::function<void()> &preencher)
{
    // Stays outside the try because NovoRegistro itself goes back to browsing when a default or
    // OnNewRecord throws.
    NovoRegistro(noFim);
    try {
        preencher();
        Post();
    } catch (...) {
        // If an AfterPost handler threw, the row is already stored and the state is browse, so
        // there is nothing to cancel.
        if (FState == dsInsert)
            Cancel();
        throw;
    }
}

void TnClientDataSet::PreencherEmOrdem(const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        FFields[size_t(i)]->SetValue(values[i]);
}

void TnClientDataSet::ChecarQuantidade(const QVariantList &values) const
{
    if (values.size() > int(FFields.size()))
        throw EnException(
            QStringLiteral("Registro com %1 valores para %2 campos.").arg(values.size()).arg(FFields.size()));
}

void TnClientDataSet::AppendRecord(const QVariantList &values)
{
    // Checked before the new record starts, so a bad call neither posts an open edit nor fires
    // insert events.
    ChecarQuantidade(values);
    NovoRegistroCom(true, [&] { PreencherEmOrdem(values); });
}

void TnClientDataSet::AppendRecord(const QVariantMap &values)
{
    // Names are resolved first, so an unknown field throws before any record is opened.
    QList<TnField *> fields;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        fields.append(FieldByName(it.key()));
    NovoRegistroCom(true, [&] {
        // Both loops walk the map in the same key order, which pairs fields[i] with its value.
        // Values are therefore set in order of name and not of field position, which matters to
        // change handlers that read other fields.
        qsizetype i = 0;
        for (auto it = values.cbegin(); it != values.cend(); ++it, ++i)
            fields[i]->SetValue(it.value());
    });
}

void TnClientDataSet::InsertRecord(const QVariantList &values)
{
    ChecarQuantidade(values);
    NovoRegistroCom(false, [&] { PreencherEmOrdem(values); });
}

// ---- cursor

void TnClientDataSet::CheckActive() const
{
    if (!FActive)
        throw EnException(QStringLiteral("O conjunto de dados não está aberto."));
}

void TnClientDataSet::CheckBrowseMode()
{
    // Cursor moves and changes of index, range or filter come through here, so a pending edit is
    // posted and not lost. If Post throws, the caller stops before moving.
    if (FState == dsEdit || FState == dsInsert)
        Post();
}

bool TnClientDataSet::Move(int index)
{
    // The index is a position in FView, counted from zero. One out of range answers false with no
    // event and no cursor change.
    if (index < 0 || index >= FView.size())
        return false;
    if (BeforeScroll)
        BeforeScroll(this);
    FCurrent = index;
    FEof = FBof = false;
    if (AfterScroll)
        AfterScroll(this);
    return true;
}

void TnClientDataSet::First()
{
    CheckBrowseMode();
    if (BeforeScroll && !FView.isEmpty())
        BeforeScroll(this);
    // The position is set directly because Move would clear FBof and refuse an empty view.
    FCurrent = 0;
    FBof = true;
    FEof = FView.isEmpty();
    if (AfterScroll && !FView.isEmpty())
        AfterScroll(this);
}

void TnClientDataSet::Next()
{
    CheckBrowseMode();
    if (FCurrent + 1 < FView.size()) {
        Move(FCurrent + 1);
    } else {
        // On the last row the cursor stays and just the flag changes: with 3 rows, Next from index
        // 2 leaves FCurrent at 2. A loop that runs until the end flag is set therefore still
        // processes the last row.
        FEof = true;
        if (FView.isEmpty())
            FBof = true;
    }
}

void TnClientDataSet::Prior()
{
    CheckBrowseMode();
    if (FCurrent > 0 && FCurrent < FView.size()) {
        Move(FCurrent - 1);
    } else {
        FBof = true;
        if (FView.isEmpty())
            FEof = true;
    }
}

void TnClientDataSet::Last()
{
    CheckBrowseMode();
    if (!FView.isEmpty())
        Move(int(FView.size()) - 1);
    // Set again after Move, whose AfterScroll handler may have moved the cursor. FEof also has to
    // come after it because Move clears both flags.
    FCurrent = FView.isEmpty() ? 0 : int(FView.size()) - 1;
    FEof = true;
    FBof = FView.isEmpty();
}

void TnClientDataSet::SetRecNo(int recNo)
{
    // Record numbers start at 1 and view positions at 0. Move tests the range again, since posting
    // an edit can change the view.
    if (recNo < 1 || recNo > FView.size())
        throw EnException(QStringLiteral("Registro %1 inexistente.").arg(recNo));
    CheckBrowseMode();
    Move(recNo - 1);
}

bool TnClientDataSet::Locate(const QString &fields, const QVariantList &values, TnLocateOptions options)
{
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw EnException(
            QStringLiteral("Localizar: %1 campo(s) e %2 valor(es).").arg(names.size()).arg(values.size()));
    QList<int> cols;
    QList<bool> prefix;
    QVariantList wanted;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const TnField *f = FieldByName(names[i]);
        cols.append(f->Index());
        const bool text = f->DataType() == TnFieldType::String || f->DataType() == TnFieldType::FixedChar ||
                          f->DataType() == TnFieldType::Memo;
        // Partial matching applies to text alone; a number or date given with partialKey is still
        // compared whole.
        prefix.append(options.partialKey && text);
        QVariant w = values[i];
        if (!prefix.last()) {
            try {
                w = nValor::Normalizar(values[i], f->Def());
            } catch (const EnException &) {
                return false; // a value the field cannot hold matches no row
            }
        }
        wanted.append(w);
    }
    // Posting waits until the arguments have been accepted: a wrong count, an unknown field or an
    // unconvertible value leaves an open edit untouched.
    CheckBrowseMode();
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Walks the view in its order, so rows hidden by the range or filter are not found and the
    // first match wins. A miss leaves the cursor in place.
    for (int r = 0; r < FView.size(); ++r) {
        bool all = true;
        for (qsizetype i = 0; i < cols.size() && all; ++i) {
            const QVariant &v = Cell(FView[r], cols[i]);
            // A null cell matches no prefix, not even an empty one.
            if (prefix[i])
                all = !nValor::IsNull(v) && nValor::AsString(v).startsWith(nValor::AsString(wanted[i]), cs);
            else
                all = nValor::Iguais(v, wanted[i], options.caseInsensitive);
        }
        if (all)
            return Move(r);
    }
    return false;
}

bool TnClientDataSet::Locate(const QString &fields, const QVariantList &values, bool caseInsensitive)
{
    return Locate(fields, values, TnLocateOptions{caseInsensitive, false});
}

bool TnClientDataSet::Locate(const QString &field, const QVariant &value, bool caseInsensitive)
{
    return Locate(field, QVariantList{value}, TnLocateOptions{caseInsensitive, false});
}

int TnClientDataSet::Bookmark() const
{
    // A bookmark is a record number in FRecs and not a view position, so it survives sorting and
    // filtering. ClearRows starts the numbering anew.
    if (FState == dsEdit)
        return FEditRec;
    return FView.isEmpty() ? -1 : FView[FCurrent];
}

bool TnClientDataSet::GotoBookmark(int bookmark)
{
    CheckBrowseMode();
    // Gives -1 when the row is deleted or hidden, and the answer is then false.
    const int i = ViewIndexOf(bookmark);
    return i >= 0 && Move(i);
}

void TnClientDataSet::SetSavePoint()
{
    // Remembers a place and no data, in a single slot that a second call overwrites. Undoing
    // changes is the work of the overload that takes a number.
    FSavedBookmark = Bookmark();
}

void TnClientDataSet::RestoreSavePoint()
{
    if (FSavedBookmark >= 0)
        GotoBookmark(FSavedBookmark);
}

// ---- view: index, range, filter

bool TnClientDataSet::Visible(int rec)
{
    const TnRec &r = FRecs[size_t(rec)];
    if (!r.live)
        return false;
    // Both bounds are inclusive. A bound with fewer values than the index compares just its
    // leading columns.
    if (FRangeActive && (CompareKey(rec, FRangeStart) < 0 || CompareKey(rec, FRangeEnd) > 0))
        return false;
    if (FFilter) {
        // While FProbe is set, CurrentValue reads the probed row, so the filter sees its fields
        // without a cursor move. The old value is put back on every path, or later field reads
        // would stay on that row.
        const int saved = FProbe;
        FProbe = rec;
        bool ok = false;
        try {
            ok = FFilter(this);
        } catch (...) {
            FProbe = saved;
            throw;
        }
        FProbe = saved;
        return ok;
    }
    return true;
}

int TnClientDataSet::CompareRecs(int a, int b) const
{
    for (int col : FIndexCols) {
        const int c = compararCelulas(Cell(a, col), Cell(b, col));
        if (c)
            return c;
    }
    // Rows with equal keys fall back to their natural order, so the ordering has no ties to leave
    // open and the binary search in ViewPosition finds one definite place.
    const double oa = FRecs[size_t(a)].ord, ob = FRecs[size_t(b)].ord;
    return oa < ob ? -1 : (oa > ob ? 1 : 0);
}

int TnClientDataSet::CompareKey(int rec, const QVariantList &key) const
{
    // A short key compares equal to every row that shares its leading values: on index A;B the key
    // {5} matches all rows where A is 5.
    for (qsizetype i = 0; i < key.size() && i < FIndexCols.size(); ++i) {
        const int c = compararCelulas(Cell(rec, FIndexCols[i]), key[i]);
        if (c)
            return c;
    }
    return 0;
}

QVariantList TnClientDataSet::IndexKey(const QVariantList &values) const
{
    if (FIndexCols.isEmpty())
        throw EnException(QStringLiteral("O conjunto de dados não tem índice: informe IndexFieldNames."));
    if (values.size() > FIndexCols.size())
        throw EnException(QStringLiteral("Foram dados %1 valores para um índice de %2 campo(s).")
                              .arg(values.size())
                              .arg(FIndexCols.size()));
    QVariantList key;
    key.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        key.append(nValor::Normalizar(values[i], FFields[size_t(FIndexCols[i])]->Def()));
    return key;
}

int TnClientDataSet::ViewPosition(int rec) const
{
    // Rows mostly arrive in the index's order: one comparison places a row after the last.
    if (!FView.isEmpty() && CompareRecs(FView.last(), rec) < 0)
        return int(FView.size());
    // Finds the first position whose row is not below rec, so the view has to be sorted already.
    int lo = 0, hi = int(FView.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (CompareRecs(FView[mid], rec) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void TnClientDataSet::PlaceInView(int rec)
{
    // The row must not be in the view yet, or it would appear twice. The cursor moves to it.
    const int pos = ViewPosition(rec);
    FView.insert(pos, rec);
    FCurrent = pos;
}

int TnClientDataSet::ViewIndexOf(int rec) const
{
    if (rec < 0)
        return -1;
    // The row sought is often the current one, which saves the linear search.
    if (FCurrent >= 0 && FCurrent < FView.size() && FView[FCurrent] == rec)
        return FCurrent;
    return int(FView.indexOf(rec));
}

void TnClientDataSet::RemoveFromView(int rec)
{
    const int i = ViewIndexOf(rec);
    if (i < 0)
        return;
    FView.remove(i);
    // Keeps the cursor on the same row when one before it goes: with the cursor at 4, removing
    // position 2 makes it 3.
    if (i < FCurrent)
        --FCurrent;
    if (FCurrent >= FView.size())
        FCurrent = std::max(0, int(FView.size()) - 1);
}

void TnClientDataSet::RebuildView(int keepRec)
{
    FView.clear();
    for (int rec = 0; rec < int(FRecs.size()); ++rec)
        if (Visible(rec))
            FView.append(rec);
    const auto less = [this](int a, int b) { return CompareRecs(a, b) < 0; };
    // Rows usually stand in order already, and testing that takes one pass, which is cheaper than
    // sorting.
    if (!std::is_sorted(FView.begin(), FView.end(), less))
        std::sort(FView.begin(), FView.end(), less);
    // With -1, or when the kept row is no longer visible, the cursor goes to the first row.
    const int i = keepRec >= 0 ? int(FView.indexOf(keepRec)) : -1;
    if (i >= 0) {
        FCurrent = i;
        FEof = FBof = false;
    } else {
        FCurrent = 0;
        FBof = true;
        FEof = FView.isEmpty();
    }
}

// Natural place for a row inserted before `rec`: between it and the row before it.
double TnClientDataSet::OrdBefore(int rec)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Takes the midpoint to the nearest lower neighbour: between 1 and 2 a row gets 1.5, and
        // the next one before 2 gets 1.75. With no row below, prev is target - 1, so a row before
        // 1 gets 0.5.
        const double target = FRecs[size_t(rec)].ord;
        double prev = target - 1.0;
        bool any = false;
        for (const TnRec &r : FRecs)
            if (r.ord < target && (!any || r.ord > prev)) {
                prev = r.ord;
                any = true;
            }
        const double mid = (prev + target) / 2;
        // Repeated halving ends when a double can no longer hold a value strictly between the two.
        // The rows are then numbered 1, 2, 3 and so on, and the second attempt finds room.
        if (mid > prev && mid < target)
            return mid;
        // Out of room between two neighbours: number every row again.
        std::vector<int> order(FRecs.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return FRecs[size_t(a)].ord < FRecs[size_t(b)].ord; });
        for (size_t i = 0; i < order.size(); ++i)
            FRecs[size_t(order[i])].ord = double(i + 1);
        // Brought in line with the new numbers so that the next appended row sorts after all the
        // others.
        FMaxOrd = double(order.size());
    }
    return ++FMaxOrd; // not reached
}

void TnClientDataSet::SetIndexFieldNames(const QString &fields)
{
    CheckBrowseMode();
    // Columns are collected apart first, so an unknown name throws while the old index is still
    // whole.
    QList<int> cols;
    for (const QString &n : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        cols.append(FieldByName(n)->Index());
    FIndexFieldNames = fields;
    FIndexCols = cols;
    // The range bounds hold values for the old index columns and mean nothing for the new ones.
    FRangeActive = false;
    RebuildView(Bookmark());
}

bool TnClientDataSet::FindKey(const QVariantList &values)
{
    if (FIndexCols.isEmpty() || values.size() > FIndexCols.size())
        IndexKey(values); // throws the reason
    // The key converted to the index fields' kinds, held on the stack (a lookup per row must not allocate).
    QVarLengthArray<QVariant, 4> key;
    try {
        for (qsizetype i = 0; i < values.size(); ++i)
            key.append(nValor::Normalizar(values[i], FFields[size_t(FIndexCols[i])]->Def()));
    } catch (const EnException &) {
        return false; // a value the index field cannot hold
    }
    CheckBrowseMode();
    const auto comparar = [&](int rec) {
        for (qsizetype i = 0; i < key.size(); ++i) {
            const int c = compararCelulas(Cell(rec, FIndexCols[i]), key[i]);
            if (c)
                return c;
        }
        return 0;
    };
    // The row sought is often the current one or the next (lookups made in the index's order): the first row of the
    // key is known without a search when the one before it is below the key.
    if (FCurrent >= 0 && FCurrent < FView.size()) {
        const int c = comparar(FView[FCurrent]);
        // Equality alone is not enough, because the first of several equal rows is wanted. With
        // keys 10, 20, 20, 30 and the cursor on 10, seeking 20 takes the second shortcut and moves
        // to position 1.
        if (c == 0 && (FCurrent == 0 || comparar(FView[FCurrent - 1]) < 0))
            return Move(FCurrent);
        if (c < 0 && FCurrent + 1 < FView.size() && comparar(FView[FCurrent + 1]) == 0)
            return Move(FCurrent + 1);
    }
    int lo = 0, hi = int(FView.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (comparar(FView[mid]) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The position found may lie past the end or on a higher key; then the answer is false and the
    // cursor stays.
    if (lo < FView.size() && comparar(FView[lo]) == 0)
        return Move(lo);
    return false;
}

void TnClientDataSet::FindNearest(const QVariantList &values)
{
    const QVariantList key = IndexKey(values);
    CheckBrowseMode();
    int lo = 0, hi = int(FView.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (CompareKey(FView[mid], key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // A key above all rows gives the last one: with 3 rows, lo is 3 and min(3, 2) is 2. On an
    // empty view the index is -1, which Move refuses.
    Move(std::min(lo, int(FView.size()) - 1));
}

void TnClientDataSet::SetRange(const QVariantList &start, const QVariantList &end)
{
    // Both bounds are converted before anything changes, so a bad value leaves the old range in
    // force.
    const QVariantList s = IndexKey(start), e = IndexKey(end);
    CheckBrowseMode();
    FRangeStart = s;
    FRangeEnd = e;
    FRangeActive = true;
    // The cursor goes to the first row of the range.
    RebuildView(-1);
}

void TnClientDataSet::CancelRange()
{
    CheckBrowseMode();
    if (!FRangeActive)
        return;
    // Cleared before the rebuild, because Visible reads it for every row. The current row stays
    // current.
    FRangeActive = false;
    RebuildView(Bookmark());
}

void TnClientDataSet::SetFilter(std::function<bool(TnClientDataSet *)> accept)
{
    CheckBrowseMode();
    // An empty function takes the filter away, as Visible then skips the test.
    FFilter = std::move(accept);
    RebuildView(-1);
}

// ---- editing

void TnClientDataSet::ApplyDefaults()
{
    // Written straight into the buffer, so defaults pass the type conversion but fire no
    // validation or change events.
    for (const auto &f : FFields)
        if (!f->DefaultExpression().trimmed().isEmpty())
            FBuffer[f->Index()] = f->Converter(parseDefault(f->DefaultExpression()));
}

void TnClientDataSet::Insert()
{
    NovoRegistro(false);
}

void TnClientDataSet::Append()
{
    NovoRegistro(true);
}

// Insert (before the current row) or Append (at the end).
void TnClientDataSet::NovoRegistro(bool noFim)
{
    CheckActive();
    CheckBrowseMode();
    if (BeforeInsert)
        BeforeInsert(this);
    // Kept as a record number, which later cursor moves do not alter. -1 stands for the end.
    FInsertBefore = noFim || FView.isEmpty() ? -1 : FView[FCurrent];
    // The new row exists in this buffer alone until Post, with every field null.
    FBuffer = QVector<QVariant>(qsizetype(FFields.size()));
    FEditRec = -1;
    // Has to come before the defaults and OnNewRecord, because SetFieldValue refuses writes
    // outside edit or insert.
    FState = dsInsert;
    try {
        ApplyDefaults();
        if (OnNewRecord)
            OnNewRecord(this);
    } catch (...) {
        FState = dsBrowse;
        FBuffer.clear();
        throw;
    }
    if (AfterInsert)
        AfterInsert(this);
}

void TnClientDataSet::Edit()
{
    CheckActive();
    if (FState == dsEdit || FState == dsInsert)
        return;
    // With no row to edit, the call turns into an insert, so callers can end up in dsInsert.
    if (FView.isEmpty()) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(this);
    FEditRec = FView[FCurrent];
    const qsizetype cell = FRecs[size_t(FEditRec)].cell;
    // Edits go to this copy and the stored cells stay as they are, so Cancel merely has to discard
    // it.
    FBuffer = FCells.mid(cell, qsizetype(FFields.size()));
    FState = dsEdit;
    if (AfterEdit)
        AfterEdit(this);
}

void TnClientDataSet::Post()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    // Runs before the check of required fields, so a handler can still fill them in. An exception
    // here or in the check leaves the record in edit or insert.
    if (BeforePost)
        BeforePost(this);
    for (const auto &f : FFields)
        if (f->Required() && nValor::IsNull(FBuffer[f->Index()]))
            throw EnField(f->FieldName(), QStringLiteral("O campo \"%1\" deve ser preenchido.").arg(f->DisplayLabel()));
    const int n = int(FFields.size());
    int rec;
    if (FState == dsEdit) {
        rec = FEditRec;
        TnRec &r = FRecs[size_t(rec)];
        const auto equalTo = [&](qsizetype cell) {
            for (int i = 0; i < n; ++i)
                if (!sameValue(FBuffer[i], FCells[cell + i]))
                    return false;
            return true;
        };
        // Posting without a real difference stores no new version and makes no log entry.
        if (!equalTo(r.cell)) {
            const qsizetype prev = r.cell;
            const qint64 prevSeq = r.changeSeq;
            const bool wasUnchanged = r.orig >= 0 && r.cell == r.orig;
            if (FLogChanges) {
                // Going back to the original values reuses the original offset: after 10, 12 and
                // 10 again, cell equals orig and the row is no longer pending.
                r.cell = (r.orig >= 0 && equalTo(r.orig)) ? r.orig : StoreRow(FBuffer);
                // Numbered only when it first departs from its original, so a row edited many
                // times keeps its turn in PendingChanges.
                if (wasUnchanged)
                    r.changeSeq = ++FSeq;
                FLog.push_back({TnLogEntry::Posted, rec, prev, prevSeq});
            } else {
                // Nothing keeps the old values: written in place.
                std::copy(FBuffer.cbegin(), FBuffer.cend(), FCells.begin() + r.cell);
                r.orig = r.cell;
            }
        }
        FState = dsBrowse;
        FBuffer.clear();
        FEditRec = -1;
        // A row that keeps its place in the order (the usual case: a field
        // outside the index changed) stays where it is; moving it would cost
        // a pass over the whole view for every edit.
        const int at = ViewIndexOf(rec);
        if (at >= 0 && Visible(rec) && (at == 0 || CompareRecs(FView[at - 1], rec) < 0) &&
            (at + 1 >= FView.size() || CompareRecs(rec, FView[at + 1]) < 0)) {
            FCurrent = at;
            FEof = FBof = false;
            if (AfterPost)
                AfterPost(this);
            return;
        }
        // The row has to leave its old place before it is put at the new one, or the view would
        // list it twice.
        RemoveFromView(rec);
    } else {
        TnRec r;
        // With an index the sort decides the place and the natural order just breaks ties, so a
        // number at the end is enough.
        r.ord = (FInsertBefore >= 0 && FIndexCols.isEmpty()) ? OrdBefore(FInsertBefore) : ++FMaxOrd;
        r.cell = StoreRow(FBuffer);
        // A negative orig marks a row that has no original yet. Without logging it starts out
        // unchanged.
        r.orig = FLogChanges ? -1 : r.cell;
        r.changeSeq = ++FSeq;
        FRecs.push_back(r);
        rec = int(FRecs.size()) - 1;
        if (FLogChanges)
            FLog.push_back({TnLogEntry::Inserted, rec, -1, 0});
        FState = dsBrowse;
        FBuffer.clear();
        FInsertBefore = -1;
    }
    // A row the range or filter rejects is stored but not shown, and the cursor does not follow
    // it.
    if (Visible(rec))
        PlaceInView(rec);
    FEof = FBof = FView.isEmpty();
    if (AfterPost)
        AfterPost(this);
}

void TnClientDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    // The handler still sees the record in edit or insert with its buffer filled.
    if (BeforeCancel)
        BeforeCancel(this);
    const bool wasInsert = FState == dsInsert;
    FState = dsBrowse;
    FBuffer.clear();
    FEditRec = -1;
    FInsertBefore = -1;
    if (AfterCancel)
        AfterCancel(this);
    // Dropping an insert makes the row under the cursor current again, so listeners are told to
    // show it.
    if (wasInsert && AfterScroll && !FView.isEmpty())
        AfterScroll(this);
}

void TnClientDataSet::Delete()
{
    CheckActive();
    // A record still being inserted was never stored, so cancelling it is all the deletion it
    // needs.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FState == dsEdit)
        Cancel();
    if (FView.isEmpty())
        throw EnException(QStringLiteral("Não há registro para excluir."));
    if (BeforeDelete)
        BeforeDelete(this);
    // Read after BeforeDelete, so a cursor moved by the handler is taken into account.
    const int rec = FView[FCurrent];
    TnRec &r = FRecs[size_t(rec)];
    // The row stays in FRecs as dead, because bookmarks and log entries refer to rows by their
    // index there.
    r.live = false;
    if (FLogChanges)
        FLog.push_back({TnLogEntry::Deleted, rec, r.cell, r.changeSeq});
    else
        r.orig = -1;
    FView.remove(FCurrent);
    // The following row slides into the freed position; after deleting the last row the cursor
    // steps back by one.
    if (FCurrent >= FView.size())
        FCurrent = std::max(0, int(FView.size()) - 1);
    FEof = FBof = FView.isEmpty();
    if (AfterDelete)
        AfterDelete(this);
    if (AfterScroll && !FView.isEmpty())
        AfterScroll(this);
}

void TnClientDataSet::SetFieldValue(TnField *field, const QVariant &value)
{
    if (FState != dsEdit && FState != dsInsert)
        throw EnField(field->FieldName(),
                      QStringLiteral("O campo \"%1\" só pode ser alterado com o registro em edição ou inclusão.")
                          .arg(field->DisplayLabel()));
    if (field->ReadOnly())
        throw EnField(field->FieldName(),
                      QStringLiteral("O campo \"%1\" não pode ser alterado.").arg(field->DisplayLabel()));
    // Conversion and validation come before the write, so an exception from either leaves the
    // buffer as it was. OnValidate receives the converted value.
    const QVariant v = field->Converter(value);
    if (field->OnValidate)
        field->OnValidate(field, v);
    // Stored before the events fire, so change handlers read the new value.
    FBuffer[field->Index()] = v;
    FireFieldChange(field);
}

void TnClientDataSet::FireFieldChange(TnField *field)
{
    // A handler that assigns its own field again stores the value but does not fire the events a
    // second time, which would recurse without end. Other fields it sets fire as usual.
    if (field->FInChange)
        return;
    TnFlag guard(field->FInChange);
    if (field->OnChange)
        field->OnChange(field);
    if (OnFieldChange)
        OnFieldChange(field);
}

// ---- change log

TnClientDataSet::TnRowStatus TnClientDataSet::StatusOf(int rec) const
{
    const TnRec &r = FRecs[size_t(rec)];
    // Tested first, so a row that was inserted and then deleted is also reported as deleted.
    if (!r.live)
        return TnRowStatus::Deleted;
    if (r.orig < 0)
        return TnRowStatus::Inserted;
    return r.cell == r.orig ? TnRowStatus::Unchanged : TnRowStatus::Modified;
}

void TnClientDataSet::SetLogChanges(bool v)
{
    // Switching the log off accepts everything pending, so it posts an open edit and turns current
    // values into originals.
    if (!v)
        MergeChangeLog();
    FLogChanges = v;
}

int TnClientDataSet::ChangeCount() const
{
    // Counts rows and not log entries: two edits of one row count once, and a row inserted and
    // then deleted counts zero. An edit still in the buffer is not seen.
    int n = 0;
    for (const TnRec &r : FRecs)
        if (r.live ? (r.orig < 0 || r.cell != r.orig) : r.orig >= 0)
            ++n;
    return n;
}

TnUpdateStatus TnClientDataSet::UpdateStatus() const
{
    if (FState == dsInsert)
        return usInserted;
    const int rec = Bookmark();
    if (rec < 0)
        return usUnmodified;
    // During an edit this is the status of the stored row, so values still in the buffer do not
    // show.
    switch (StatusOf(rec)) {
    case TnRowStatus::Inserted:
        return usInserted;
    case TnRowStatus::Modified:
        return usModified;
    case TnRowStatus::Deleted:
        return usDeleted;
    case TnRowStatus::Unchanged:
        break;
    }
    return usUnmodified;
}

void TnClientDataSet::RevertRec(int rec)
{
    TnRec &r = FRecs[size_t(rec)];
    // An inserted row has no original to return to and is marked dead; any other gets its original
    // cells back and lives again even if it was deleted. Log and view are left to the caller.
    if (r.orig < 0) {
        r.live = false;
    } else {
        r.cell = r.orig;
        r.live = true;
    }
}

void TnClientDataSet::CancelUpdates()
{
    Cancel();
    for (int rec = 0; rec < int(FRecs.size()); ++rec)
        RevertRec(rec);
    FLog.clear();
    // The view is still the old one here, so Bookmark gives the row that was current. If that row
    // was an undone insert, the cursor goes to the first row.
    RebuildView(Bookmark());
}

void TnClientDataSet::RevertRecord()
{
    Cancel();
    const int rec = Bookmark();
    if (rec < 0)
        return;
    RevertRec(rec);
    // The row's entries have to go with it, or a later SetSavePoint with a number would undo
    // changes that are no longer there.
    FLog.erase(std::remove_if(FLog.begin(), FLog.end(), [rec](const TnLogEntry &e) { return e.rec == rec; }),
               FLog.end());
    RebuildView(rec);
}

void TnClientDataSet::MergeChangeLog()
{
    CheckBrowseMode();
    for (TnRec &r : FRecs) {
        // Current values become the originals. A dead row loses its original, so it is no longer a
        // pending deletion.
        if (r.live)
            r.orig = r.cell;
        else
            r.orig = -1;
    }
    FLog.clear();
    Compact();
}

// With nothing pending, only the current values of the live rows are needed.
void TnClientDataSet::Compact()
{
    const qsizetype n = qsizetype(FFields.size());
    qsizetype live = 0;
    for (const TnRec &r : FRecs)
        live += r.live ? 1 : 0;
    // Copying is put off until over half of a large store is waste: 100 live rows of 10 fields are
    // left alone up to 3024 cells.
    if (FCells.size() <= 2 * live * n + 1024)
        return;
    QVector<QVariant> cells;
    cells.reserve(live * n);
    for (TnRec &r : FRecs) {
        if (!r.live) {
            // Dead rows keep their place in FRecs so that record numbers do not shift; their
            // offset is no longer meaningful.
            r.cell = 0;
            continue;
        }
        const qsizetype at = cells.size();
        cells.append(FCells.mid(r.cell, n));
        // Original values are thrown away here, so this may run only with an empty log and no
        // pending row.
        r.cell = r.orig = at;
    }
    FCells = std::move(cells);
}

int TnClientDataSet::SavePoint() const
{
    // A save point is simply the length of the log, so going back means undoing entries until that
    // length is reached.
    return int(FLog.size());
}

void TnClientDataSet::UndoEntry(const TnLogEntry &e)
{
    // Each entry restores the state just before it, so entries have to be undone from the newest
    // to the oldest.
    TnRec &r = FRecs[size_t(e.rec)];
    switch (e.kind) {
    case TnLogEntry::Posted:
        r.cell = e.prevCell;
        r.changeSeq = e.prevSeq;
        break;
    case TnLogEntry::Inserted:
        r.live = false;
        break;
    case TnLogEntry::Deleted:
        r.live = true;
        r.changeSeq = e.prevSeq;
        break;
    }
}

void TnClientDataSet::SetSavePoint(int point)
{
    if (point < 0 || point > int(FLog.size()))
        throw EnException(QStringLiteral("Ponto de salvamento %1 inválido (o registro de alterações tem %2).")
                              .arg(point)
                              .arg(FLog.size()));
    // An open edit is discarded and not posted, as posting would add an entry to the log being
    // undone.
    Cancel();
    const int keep = Bookmark();
    // With 5 entries and point 3, the fifth is undone first, then the fourth.
    while (int(FLog.size()) > point) {
        UndoEntry(FLog.back());
        FLog.pop_back();
    }
    RebuildView(keep);
}

QList<TnClientDataSet::TnPending> TnClientDataSet::PendingChanges() const
{
    QList<QPair<qint64, TnPending>> deletes, others;
    for (int rec = 0; rec < int(FRecs.size()); ++rec) {
        const TnRec &r = FRecs[size_t(rec)];
        if (!r.live) {
            // A row inserted and deleted before any apply has no original and leaves nothing to
            // send.
            if (r.orig >= 0)
                deletes.append({r.changeSeq, {rec, ukDelete}});
        } else if (r.orig < 0) {
            others.append({r.changeSeq, {rec, ukInsert}});
        } else if (r.cell != r.orig) {
            others.append({r.changeSeq, {rec, ukModify}});
        }
    }
    const auto bySeq = [](const auto &a, const auto &b) { return a.first < b.first; };
    std::stable_sort(deletes.begin(), deletes.end(), bySeq);
    std::stable_sort(others.begin(), others.end(), bySeq);
    QList<TnPending> out;
    // Deletions come first, so an insert can reuse a key that a deleted row still holds in the
    // database.
    for (const auto &p : deletes)
        out.append(p.second);
    for (const auto &p : others)
        out.append(p.second);
    return out;
}

QVariant TnClientDataSet::OldValueAt(int rec, int column) const
{
    const TnRec &r = FRecs[size_t(rec)];
    return r.orig < 0 ? QVariant() : FCells[r.orig + column];
}

QVariant TnClientDataSet::NewValueAt(int rec, int column) const
{
    return Cell(rec, column);
}

void TnClientDataSet::MergeApplied(const QList<QPair<int, QVector<QVariant>>> &applied, const QList<int> &cancelled)
{
    const int keep = Bookmark();
    for (const auto &[rec, values] : applied) {
        TnRec &r = FRecs[size_t(rec)];
        if (r.live) {
            // Values given here replace the whole row, so there has to be one for each field; an
            // empty list keeps the current cells.
            if (!values.isEmpty())
                r.cell = StoreRow(values);
            r.orig = r.cell;
        } else {
            r.orig = -1;
        }
    }
    for (int rec : cancelled)
        RevertRec(rec);
    // Rows that were neither applied nor cancelled stay pending through cell and orig, but can no
    // longer be undone by save point.
    FLog.clear();
    // Compact discards originals, so it has to wait until no row needs them.
    if (ChangeCount() == 0)
        Compact();
    RebuildView(keep);
}

// State from before a merge, kept as values and not as offsets alone, since Compact may move the
// cells. The structure and generation numbers tell whether the copy still fits the dataset.
struct TnClientDataSet::TnCopiaRestauravel {
    struct TnLinha {
        int rec;
        TnRec r;
        QVector<QVariant> atual, original;
    };
    struct TnEntrada {
        TnLogEntry e;
        QVector<QVariant> anterior;
    };
    std::vector<TnLinha> linhas;
    std::vector<TnEntrada> log;
    int estrutura = 0;
    qint64 geracao = 0;
};

void TnClientDataSet::LiberarCopiasRestauraveis()
{
    // The rollback functions own the copies and may live on, so their contents are emptied here to
    // free the memory.
    for (const std::weak_ptr<TnCopiaRestauravel> &w : FCopiasRestauraveis)
        if (const std::shared_ptr<TnCopiaRestauravel> copia = w.lock()) {
            copia->linhas = {};
            copia->log = {};
        }
    FCopiasRestauraveis.clear();
    FCopiasPodar = 64;
}

std::function<void()> TnClientDataSet::MergeAppliedRestoravel(const QList<QPair<int, QVector<QVariant>>> &applied,
                                                              const QList<int> &cancelled)
{
    // Only what the merge changes is kept for the rollback: the rows it touches (with their values) and the change
    // log. Many applies in one transaction then cost what they write, not a copy of every row each time.
    const qsizetype n = qsizetype(FFields.size());
    auto copia = std::make_shared<TnCopiaRestauravel>();
    copia->estrutura = FStructureVersion;
    copia->geracao = *FGeracao;
    const auto valores = [&](qsizetype at) {
        // An offset outside the cells, such as the -1 of an inserted row's original, gives an
        // empty list.
        return at < 0 || at + n > FCells.size() ? QVector<QVariant>() : FCells.mid(at, n);
    };
    QSet<int> vistos;
    const auto guardar = [&](int rec) {
        // A record listed twice is saved once.
        if (rec < 0 || size_t(rec) >= FRecs.size() || vistos.contains(rec))
            return;
        vistos.insert(rec);
        const TnRec &r = FRecs[size_t(rec)];
        // The original values are left out when they are the same cells as the current ones; the
        // rollback sees that from the equal offsets.
        copia->linhas.push_back({rec, r, valores(r.cell), r.orig == r.cell ? QVector<QVariant>() : valores(r.orig)});
    };
    for (const auto &a : applied)
        guardar(a.first);
    for (int rec : cancelled)
        guardar(rec);
    copia->log.reserve(FLog.size());
    for (const TnLogEntry &e : FLog)
        copia->log.push_back({e, e.kind == TnLogEntry::Inserted ? QVector<QVariant>() : valores(e.prevCell)});
    // Runs after the copy is complete, because it clears the log and may compact the cells.
    MergeApplied(applied, cancelled);
    if (FCopiasRestauraveis.size() >= FCopiasPodar) {
        std::erase_if(FCopiasRestauraveis, [](const std::weak_ptr<TnCopiaRestauravel> &w) { return w.expired(); });
        // The threshold follows the number of live copies so that pruning stays rare: 50 left give
        // 100, 20 left give 64.
        FCopiasPodar = std::max<size_t>(64, 2 * FCopiasRestauraveis.size());
    }
    FCopiasRestauraveis.push_back(copia);
    // Expires together with the dataset, so the function returned can tell that this is gone
    // before it reads any member.
    const std::weak_ptr<qint64> vida = FGeracao;
    return [this, copia, vida] {
        const std::shared_ptr<qint64> geracao = vida.lock();
        if (!geracao || *geracao != copia->geracao || FStructureVersion != copia->estrutura)
            return; // gone, or its rows or fields were rebuilt: nothing of the apply is left to put back
        if (FState != dsBrowse)
            Cancel();
        const int keep = Bookmark();
        // Values go back as new cells: a compaction since may have moved the old ones.
        for (const TnCopiaRestauravel::TnLinha &l : copia->linhas) {
            if (size_t(l.rec) >= FRecs.size())
                continue;
            TnRec r = l.r;
            r.ord = FRecs[size_t(l.rec)].ord; // rows may have been numbered again since
            r.cell = l.atual.isEmpty() ? 0 : StoreRow(l.atual);
            // Equal offsets have to stay equal, because that is how StatusOf recognises an
            // unchanged row. An orig of -1 is kept as it is, and the row is an insert again.
            if (l.r.orig == l.r.cell)
                r.orig = r.cell;
            else if (l.r.orig >= 0)
                r.orig = l.original.isEmpty() ? r.cell : StoreRow(l.original);
            FRecs[size_t(l.rec)] = r;
        }
        // The log goes back to its content before the merge, so entries made since then are
        // dropped.
        FLog.clear();
        for (const TnCopiaRestauravel::TnEntrada &e : copia->log) {
            if (size_t(e.e.rec) >= FRecs.size())
                continue;
            TnLogEntry entrada = e.e;
            if (entrada.kind != TnLogEntry::Inserted)
                entrada.prevCell = e.anterior.isEmpty() ? 0 : StoreRow(e.anterior);
            FLog.push_back(entrada);
        }
        RebuildView(keep < int(FRecs.size()) ? keep : -1);
    };
}

QVariant TnClientDataSet::OldValueOf(int column) const
{
    if (column < 0 || column >= int(FFields.size()))
        return QVariant();
    // Within a filter the probed row is meant and not the current one. A record being inserted has
    // no old value.
    int rec = FProbe;
    if (rec < 0) {
        if (FState == dsInsert)
            return QVariant();
        rec = Bookmark();
    }
    return rec < 0 ? QVariant() : OldValueAt(rec, column);
}

// ---- provider

int TnClientDataSet::ApplyUpdates(int maxErrors)
{
    CheckActive();
    // Posts an open edit so that it is among the changes the provider writes.
    CheckBrowseMode();
    if (!FProvider)
        throw EnException(QStringLiteral("O conjunto de dados não tem provedor para gravar as alterações."));
    if (BeforeApplyUpdates)
        BeforeApplyUpdates(this);
    const int errors = FProvider->ApplyUpdates(*this, maxErrors);
    if (AfterApplyUpdates)
        AfterApplyUpdates(this);
    return errors;
}

// ---- values

const QVariant &TnClientDataSet::CurrentValue(int column) const
{
    // Gives the returned reference something to refer to when there is no row or column.
    static const QVariant null;
    if (column < 0 || column >= int(FFields.size()))
        return null;
    // The order matters: a row under filter test wins over the edit buffer, which wins over the
    // stored row. The reference is good only until the buffer or the cells change.
    if (FProbe >= 0)
        return Cell(FProbe, column);
    if (FState == dsEdit || FState == dsInsert)
        return FBuffer[column];
    if (FView.isEmpty())
        return null;
    return Cell(FView[FCurrent], column);
}

QVariant TnClientDataSet::ValueAt(int row, int column) const
{
    // Takes a view position from zero and names the record from one in the message. A bad row
    // throws, while a bad column below gives null.
    if (row < 0 || row >= FView.size())
        throw EnException(QStringLiteral("Registro %1 inexistente.").arg(row + 1));
    if (column < 0 || column >= int(FFields.size()))
        return QVariant();
    return Cell(FView[row], column);
}

TnClientDataSet::TnRowStatus TnClientDataSet::RowStatus(int row) const
{
    if (row < 0 || row >= FView.size())
        throw EnException(QStringLiteral("Registro %1 inexistente.").arg(row + 1));
    return StatusOf(FView[row]);
}

void TnClientDataSet::SetSource(TnDMConexao *con, const QString &sql, const QVariantList &params)
{
    // Nothing is read yet. The pointer is used at the next Open or Refresh, so the connection has
    // to be alive then.
    FSourceCon = con;
    FSourceSql = sql;
    FSourceParams = params;
}

void TnClientDataSet::Load(const QList<TnFieldDef> &defs, QVector<QVariant> &&cells)
{
    const int n = int(defs.size());
    // The cells arrive as one flat list, row after row: 12 cells in 3 columns are 4 rows. Zero
    // columns are handled apart to avoid dividing by zero.
    const qsizetype rows = n == 0 ? 0 : cells.size() / n;
    // Which result column feeds each kept field; empty: the fields are replaced.
    QList<int> from;
    if (!FFields.empty()) {
        // Each declared field needs a column of its name and surplus columns are ignored. A
        // missing one throws before ClearRows, so the old rows remain.
        if (FDeclaredFields) {
            for (const auto &f : FFields) {
                int c = -1;
                for (int i = 0; i < n && c < 0; ++i)
                    if (defs[i].name.compare(f->FieldName(), Qt::CaseInsensitive) == 0)
                        c = i;
                if (c < 0)
                    throw EnException(
                        QStringLiteral("O campo \"%1\" não está entre as colunas do comando.").arg(f->FieldName()));
                from.append(c);
            }
        } else if (n == int(FFields.size())) {
            bool same = true;
            for (int i = 0; i < n && same; ++i)
                same = defs[i].name.compare(FFields[size_t(i)]->FieldName(), Qt::CaseInsensitive) == 0 &&
                       defs[i].type == FFields[size_t(i)]->DataType();
            // With the same names and types the field objects are kept and just their definitions
            // renewed, so pointers and handlers on them survive a reload.
            if (same)
                for (int i = 0; i < n; ++i) {
                    from.append(i);
                    TnFieldDef &def = FFields[size_t(i)]->MutableDef();
                    def = defs[i];
                    if (def.type == TnFieldType::Decimal && def.scale >= 0)
                        def.size = def.scale;
                }
        }
    }
    ClearRows();
    if (from.isEmpty() && !(FDeclaredFields && !FFields.empty())) {
        // Destroys the old field objects, so pointers taken from FieldByName before this no longer
        // hold.
        FFields.clear();
        for (const TnFieldDef &def : defs)
            FFields.emplace_back(MakeField(int(FFields.size()), def));
        FDeclaredFields = false;
        // Has to come before the FieldIndex calls below, which would otherwise answer from the
        // hash of the old fields.
        ++FStructureVersion;
        QList<int> cols;
        bool ok = true;
        for (const QString &name : FIndexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int i = FieldIndex(name);
            ok = ok && i >= 0;
            cols.append(i);
        }
        // One missing column drops the whole index, and the range with it, since its bounds follow
        // the index columns.
        if (!ok) {
            FIndexFieldNames.clear();
            cols.clear();
            FRangeActive = false;
        }
        FIndexCols = cols;
        FCells = std::move(cells);
    } else if (FDeclaredFields) {
        const int m = int(FFields.size());
        // Columns are picked and reordered through from: a command giving A, B, C for fields C, A
        // yields {2, 0}, so the second row's cells 2 and 3 come from source cells 5 and 3.
        FCells.resize(rows * m);
        for (qsizetype r = 0; r < rows; ++r)
            for (int i = 0; i < m; ++i)
                FCells[r * m + i] = nValor::Normalizar(cells[r * n + from[i]], FFields[size_t(i)]->Def());
    } else {
        FCells = std::move(cells);
    }
    const int m = int(FFields.size());
    FRecs.resize(size_t(rows));
    for (qsizetype r = 0; r < rows; ++r) {
        TnRec &rec = FRecs[size_t(r)];
        // Loaded rows start unchanged, with current and original values in the same cells.
        rec.cell = rec.orig = r * m;
        rec.ord = double(r + 1);
    }
    FMaxOrd = double(rows);
    FActive = true;
    // Applies the index, range and filter still in force to the new rows and goes to the first
    // one.
    RebuildView(-1);
}
