// Declaration of the database schema.
#include "framework/data/Schema.h"

#include "framework/core/Exceptions.h"
#include "framework/core/ModuleContext.h"

namespace
{

// Shared builder for the typed methods below. Whatever a type does not use stays zero: size
// belongs to text columns, precision and scale to Numeric.
TnColumnDef column(const QString &name, TnColType type, bool notNull, int size = 0, int precision = 0, int scale = 0)
{
    TnColumnDef c;
    c.name = name.trimmed().toUpper();
    c.type = type;
    c.size = size;
    c.precision = precision;
    c.scale = scale;
    c.notNull = notNull;
    return c;
}

} // namespace

// Like the other typed methods, this one only fills a definition and passes it to Column(), which
// does the checking. A bad size or scale therefore throws from there, while the table is being
// built.
TnTableDef &TnTableDef::Integer(const QString &col, bool notNull)
{
    return Column(column(col, TnColType::Integer, notNull));
}

TnTableDef &TnTableDef::SmallInt(const QString &col, bool notNull)
{
    return Column(column(col, TnColType::SmallInt, notNull));
}

TnTableDef &TnTableDef::BigInt(const QString &col, bool notNull)
{
    return Column(column(col, TnColType::BigInt, notNull));
}

TnTableDef &TnTableDef::String(const QString &col, int size, bool notNull)
{
    return Column(column(col, TnColType::String, notNull, size));
}

TnTableDef &TnTableDef::Char(const QString &col, int size, bool notNull)
{
    return Column(column(col, TnColType::Char, notNull, size));
}

// The size argument is passed as 0 because the digits of a NUMERIC travel in precision and scale.
TnTableDef &TnTableDef::Numeric(const QString &col, int precision, int scale, bool notNull)
{
    return Column(column(col, TnColType::Numeric, notNull, 0, precision, scale));
}

TnTableDef &TnTableDef::Date(const QString &col, bool notNull)
{
    return Column(column(col, TnColType::Date, notNull));
}

TnTableDef &TnTableDef::Time(const QString &col, bool notNull)
{
    return Column(column(col, TnColType::Time, notNull));
}

TnTableDef &TnTableDef::DateTime(const QString &col, bool notNull)
{
    return Column(column(col, TnColType::DateTime, notNull));
}

TnTableDef &TnTableDef::Memo(const QString &col, bool notNull)
{
    return Column(column(col, TnColType::Memo, notNull));
}

TnTableDef &TnTableDef::Blob(const QString &col, bool notNull)
{
    return Column(column(col, TnColType::Blob, notNull));
}

// The single entry point for columns, used by the typed methods and by Rebuild(). The name is
// normalised again because a caller may pass a definition filled in by hand.
TnTableDef &TnTableDef::Column(TnColumnDef def)
{
    def.name = def.name.trimmed().toUpper();
    // "Valor" after "VALOR" counts as a repeat, since FindColumn() ignores case.
    if (FindColumn(def.name))
        throw EnException(QStringLiteral("Coluna %1 declarada duas vezes na tabela %2.").arg(def.name, FName));
    if ((def.type == TnColType::String || def.type == TnColType::Char) && def.size <= 0)
        throw EnException(QStringLiteral("A coluna %1.%2 precisa de um tamanho.").arg(FName, def.name));
    // The scale must fit inside the precision and stay within 18: (38, 18) passes, while (2, 3)
    // and (20, 19) throw.
    if (def.type == TnColType::Numeric &&
        (def.precision <= 0 || def.precision > 38 || def.scale < 0 || def.scale > def.precision || def.scale > 18))
        throw EnException(QStringLiteral("Precisão ou escala inválida na coluna %1.%2.").arg(FName, def.name));
    // The definition is moved from here, so the checks that read it have to come first.
    FColumns.append(std::move(def));
    return *this;
}

TnTableDef &TnTableDef::Default(const QString &sql)
{
    // last() below needs a non-empty list, so a default before any column is refused.
    if (FColumns.isEmpty())
        throw EnException(QStringLiteral("Valor padrão sem coluna na tabela %1.").arg(FName));
    // The default goes to the column added last, so call order matters:
    // Integer("A").Default("0").String("B", 5) gives the default to A and none to B.
    FColumns.last().defaultSql = sql;
    return *this;
}

// A second call replaces the key instead of extending it. The names are not looked up, so the key
// may be given before its columns.
TnTableDef &TnTableDef::Key(const QStringList &columns)
{
    FKey.clear();
    for (const QString &c : columns)
        FKey.append(c.trimmed().toUpper());
    return *this;
}

TnTableDef &TnTableDef::Index(const QString &name, const QStringList &columns, bool unique)
{
    TnIndexDef idx;
    idx.name = name.trimmed().toUpper();
    for (const QString &c : columns)
        idx.columns.append(c.trimmed().toUpper());
    idx.unique = unique;
    // Compared after normalising, so names that differ only in case or outer blanks collide. Only
    // this table's indexes are searched.
    for (const TnIndexDef &i : FIndexes)
        if (i.name == idx.name)
            throw EnException(QStringLiteral("Índice %1 declarado duas vezes.").arg(idx.name));
    FIndexes.append(idx);
    return *this;
}

TnTableDef &TnTableDef::Version(int version)
{
    FVersion = version;
    return *this;
}

TnTableDef &TnTableDef::Upgrade(int toVersion, std::function<void(TnDMConexao &)> step)
{
    // Steps are kept in the order of the calls, not sorted by toVersion.
    FUpgrades.append({toVersion, std::move(step)});
    return *this;
}

// The pointer leads into FColumns, so it must not be kept across a later Column() call, which may
// move the list's storage.
const TnColumnDef *TnTableDef::FindColumn(const QString &name) const
{
    for (const TnColumnDef &c : FColumns)
        if (c.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// --- TnSchema ---

TnSchema &TnSchema::Instance()
{
    // Built on first use, so declarers in static initialisation can reach it whatever order their
    // units start in. Each declarer's constructor calls this, so the schema is complete before the
    // declarer is and outlives it at exit.
    static TnSchema schema;
    return schema;
}

// Merges from scratch out of e.defs, which is how the columns of a withdrawn owner disappear
// again. e.defs must not be empty, because first() is read at once; the removing methods drop an
// emptied entry instead of calling this.
void TnSchema::Rebuild(Entry &e)
{
    // The first owner's declaration leads; later owners add the columns and indexes it lacks.
    TnTableDef merged = e.defs.first().second;
    for (qsizetype i = 1; i < e.defs.size(); ++i) {
        const TnTableDef &other = e.defs[i].second;
        // When two owners declare the same column differently, the earlier owner's type, size and
        // default stay.
        for (const TnColumnDef &c : other.Columns())
            if (!merged.FindColumn(c.name))
                merged.Column(c);
        for (const TnIndexDef &idx : other.Indexes()) {
            bool have = false;
            for (const TnIndexDef &m : merged.Indexes())
                have = have || m.name == idx.name;
            if (!have)
                merged.Index(idx.name, idx.columns, idx.unique);
        }
        // The key is taken whole from the first owner that has one; keys of several owners are
        // never combined.
        if (merged.PrimaryKey().isEmpty())
            merged.Key(other.PrimaryKey());
        // The highest version wins: owners at 1, 3 and 2 give 3.
        if (other.TableVersion() > merged.TableVersion())
            merged.Version(other.TableVersion());
        for (const auto &u : other.Upgrades())
            merged.Upgrade(u.toVersion, u.step);
    }
    e.table = merged;
    e.owners.clear();
    for (const auto &d : e.defs)
        e.owners.append(d.first);
}

void TnSchema::Declare(const TnTableDef &table, const QString &owner)
{
    if (table.Name().isEmpty())
        throw EnException(QStringLiteral("Tabela declarada sem nome."));
    for (Entry &e : FEntries) {
        if (e.table.Name() != table.Name())
            continue;
        bool replaced = false;
        for (auto &d : e.defs)
            if (d.first == owner) {
                // Replaced in place, so the owner keeps its rank in the merge and a leading
                // declaration goes on leading.
                d.second = table;
                replaced = true;
            }
        if (!replaced)
            e.defs.append({owner, table});
        Rebuild(e);
        return;
    }
    Entry e;
    e.defs.append({owner, table});
    Rebuild(e);
    FEntries.append(e);
}

// Withdraws one owner's share. The table stays, merged anew, while another owner still declares
// it; an unknown table is ignored.
void TnSchema::Remove(const QString &table, const QString &owner)
{
    const QString name = table.trimmed().toUpper();
    for (qsizetype i = 0; i < FEntries.size(); ++i) {
        Entry &e = FEntries[i];
        if (e.table.Name() != name)
            continue;
        e.defs.removeIf([&](const auto &d) { return d.first == owner; });
        if (e.defs.isEmpty())
            FEntries.removeAt(i);
        else
            Rebuild(e);
        // Stops here because Declare() keeps one entry per name, and because `e` no longer refers
        // to this entry after removeAt().
        return;
    }
}

void TnSchema::RemoveOwner(const QString &owner)
{
    FViews.removeIf([&](const QPair<QString, TnViewDef> &e) { return e.first == owner; });
    // Walks backwards so that removeAt() shifts only entries already visited: with A, B, C,
    // removing B at 1 moves C to 1, and the loop goes on to 0.
    for (qsizetype i = FEntries.size() - 1; i >= 0; --i) {
        Entry &e = FEntries[i];
        e.defs.removeIf([&](const auto &d) { return d.first == owner; });
        if (e.defs.isEmpty())
            FEntries.removeAt(i);
        else
            Rebuild(e);
    }
}

// Returns the merged table inside FEntries, or null when nobody declares it. Declaring or removing
// tables can change or move it, so look it up again afterwards.
const TnTableDef *TnSchema::Find(const QString &table) const
{
    const QString name = table.trimmed().toUpper();
    for (const Entry &e : FEntries)
        if (e.table.Name() == name)
            return &e.table;
    return nullptr;
}

// Hands out copies, which stay usable when declarations change later.
QList<TnTableDef> TnSchema::Tables() const
{
    QList<TnTableDef> out;
    for (const Entry &e : FEntries)
        out.append(e.table);
    return out;
}

TnTableDeclarer::TnTableDeclarer(const std::function<TnTableDef()> &make)
{
    const TnTableDef def = make();
    FTable = def.Name();
    // The owner is stored for the destructor, so the withdrawal names the same module even if
    // nCurrentModule() answers differently by then.
    FOwner = nCurrentModule();
    TnSchema::Instance().Declare(def, FOwner);
}

TnTableDeclarer::~TnTableDeclarer()
{
    TnSchema::Instance().Remove(FTable, FOwner);
}

void TnSchema::DeclareView(const TnViewDef &view, const QString &owner)
{
    TnViewDef v{view.name.trimmed().toUpper(), view.select};
    for (auto &e : FViews)
        if (e.second.name == v.name) {
            // Keeps the position in the list but hands the view to the new owner. Order matters
            // because a view may read earlier ones.
            e = {owner, v};
            return;
        }
    FViews.append({owner, v});
}

void TnSchema::RemoveView(const QString &view, const QString &owner)
{
    const QString name = view.trimmed().toUpper();
    // Both name and owner must match. If A declares a view and B then redeclares it, A's
    // withdrawal leaves B's view in place.
    FViews.removeIf([&](const QPair<QString, TnViewDef> &e) { return e.second.name == name && e.first == owner; });
}

QList<TnViewDef> TnSchema::Views() const
{
    QList<TnViewDef> out;
    for (const auto &e : FViews)
        out.append(e.second);
    return out;
}

TnViewDeclarer::TnViewDeclarer(const QString &name, const QString &select)
    : FView(name.trimmed().toUpper()), FOwner(nCurrentModule())
{
    TnSchema::Instance().DeclareView({FView, select}, FOwner);
}

TnViewDeclarer::~TnViewDeclarer()
{
    TnSchema::Instance().RemoveView(FView, FOwner);
}
