// Declaration of the database schema: every table is declared once in code by
// the module that owns it; the conversion (Conversion.h) makes the database match.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TnDMConexao;

enum class TnColType {
    Integer, // 32-bit
    SmallInt,
    BigInt,
    String,  // VARCHAR(size)
    Char,    // CHAR(size)
    Numeric, // NUMERIC(precision, scale): exact decimal (Decimal)
    Date,
    Time,
    DateTime, // timestamp without time zone
    Memo,     // long text
    Blob,
};

struct TnColumnDef {
    QString name; // upper case, as the system names its columns
    TnColType type = TnColType::Integer;
    int size = 0;      // String/Char
    int precision = 0; // Numeric
    int scale = 0;     // Numeric
    bool notNull = false;
    QString defaultSql; // optional SQL default expression, portable ("0", "'E'")
};

struct TnIndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
};

// One table. Built fluently:
//   TnTableDef("VERSAO").String("CHAVE", 20, true).Memo("DADO").Key({"CHAVE"})
class TnTableDef
{
  public:
    explicit TnTableDef(QString name = QString()) : FName(std::move(name).toUpper()) {}

    TnTableDef &Integer(const QString &col, bool notNull = false);
    TnTableDef &SmallInt(const QString &col, bool notNull = false);
    TnTableDef &BigInt(const QString &col, bool notNull = false);
    TnTableDef &String(const QString &col, int size, bool notNull = false);
    TnTableDef &Char(const QString &col, int size, bool notNull = false);
    TnTableDef &Numeric(const QString &col, int precision, int scale, bool notNull = false);
    TnTableDef &Date(const QString &col, bool notNull = false);
    TnTableDef &Time(const QString &col, bool notNull = false);
    TnTableDef &DateTime(const QString &col, bool notNull = false);
    TnTableDef &Memo(const QString &col, bool notNull = false);
    TnTableDef &Blob(const QString &col, bool notNull = false);
    TnTableDef &Column(TnColumnDef def);
    TnTableDef &Default(const QString &sql);     // default of the column added last
    TnTableDef &Key(const QStringList &columns); // primary key
    TnTableDef &Index(const QString &name, const QStringList &columns, bool unique = false);
    TnTableDef &Version(int version); // schema version of this table (default 1)
    // A step the conversion runs, in a transaction, on a database whose table is
    // older than `toVersion` (after adding the missing columns, before the
    // missing indexes). Steps must be safe to run again.
    TnTableDef &Upgrade(int toVersion, std::function<void(TnDMConexao &)> step);

    struct UpgradeStep {
        int toVersion;
        std::function<void(TnDMConexao &)> step;
    };

    const QString &Name() const { return FName; }
    const QList<TnColumnDef> &Columns() const { return FColumns; }
    const TnColumnDef *FindColumn(const QString &name) const; // case-insensitive
    const QStringList &PrimaryKey() const { return FKey; }
    const QList<TnIndexDef> &Indexes() const { return FIndexes; }
    int TableVersion() const { return FVersion; }
    const QList<UpgradeStep> &Upgrades() const { return FUpgrades; }

  private:
    QString FName;
    QList<TnColumnDef> FColumns;
    QStringList FKey;
    QList<TnIndexDef> FIndexes;
    int FVersion = 1;
    QList<UpgradeStep> FUpgrades;
};

// The schema of the running program: the framework's tables, the suite tables
// it reads, and the tables of every loaded module (removed when it unloads).
// A view of the suite: a name other code reads like a table, and the SELECT it stands for.
// The SELECT is portable SQL (SQLite and PostgreSQL) over declared tables and earlier views.
struct TnViewDef {
    QString name;
    QString select;
};

class TnSchema
{
  public:
    static TnSchema &Instance();

    // Declares (or, for the same owner, replaces) a table. A second owner
    // declaring the same table merges its columns in.
    void Declare(const TnTableDef &table, const QString &owner);
    void Remove(const QString &table, const QString &owner); // one owner's declaration of one table
    void RemoveOwner(const QString &owner);
    const TnTableDef *Find(const QString &table) const; // case-insensitive
    QList<TnTableDef> Tables() const;                   // in declaration order

    // Views, by name (upper case); a second declaration of a name replaces the first.
    void DeclareView(const TnViewDef &view, const QString &owner);
    void RemoveView(const QString &view, const QString &owner);
    QList<TnViewDef> Views() const; // in declaration order

  private:
    TnSchema() = default;
    struct Entry {
        TnTableDef table; // merged declaration
        QStringList owners;
        QList<QPair<QString, TnTableDef>> defs; // each owner's own declaration
    };
    static void Rebuild(Entry &e);
    QList<Entry> FEntries;
    QList<QPair<QString, TnViewDef>> FViews; // (owner, view)
};

// Declares tables from a unit's static initialisation, owned by the module
// being loaded (or the framework), and withdraws them when the unit unloads.
//   static TnTableDeclarer decl([] { return TnTableDef("X").Integer("A", true).Key({"A"}); });
// Declares a view from a unit's static initialisation, as TnTableDeclarer does a table.
class TnViewDeclarer
{
  public:
    TnViewDeclarer(const QString &name, const QString &select);
    ~TnViewDeclarer();
    TnViewDeclarer(const TnViewDeclarer &) = delete;
    TnViewDeclarer &operator=(const TnViewDeclarer &) = delete;

  private:
    QString FView;
    QString FOwner;
};

class TnTableDeclarer
{
  public:
    explicit TnTableDeclarer(const std::function<TnTableDef()> &make);
    ~TnTableDeclarer();
    TnTableDeclarer(const TnTableDeclarer &) = delete;
    TnTableDeclarer &operator=(const TnTableDeclarer &) = delete;

  private:
    QString FTable;
    QString FOwner;
};
