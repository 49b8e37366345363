// SQLite and PostgreSQL dialects.
#include "framework/data/Dialect.h"

#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/ComandosGuardados.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/SQLText.h"

#include <algorithm>
#include <memory>

namespace
{

// Builds SQL text and reads the catalog for SQLite and PostgreSQL, so that callers work through
// TnDialect without knowing which database is behind it. nDialeto hands out one of two shared
// objects that hold no state; a catalog method gets its connection as an argument. What both
// databases write alike is built in the base class, which calls down to the concrete dialect where
// they differ, as for the blob type. The DDL, literal and expression methods only return text and
// run nothing. Catalog methods do run a query, through the small helpers here, which fold names to
// upper case so that both databases answer alike.
std::unique_ptr<TnClientDataSet> query(TnDMConexao &con, const QString &sql, const QVariantList &params = {})
{
    TnSQLDataSet q(sql, &con);
    return std::unique_ptr<TnClientDataSet>(q.Open(params));
}

// Reads the first column of every row, in the order the query gives. Folding to upper case matters
// because PostgreSQL stores unquoted names in lower case while SQLite keeps them as they were
// typed.
QStringList column0(TnDMConexao &con, const QString &sql, const QVariantList &params = {})
{
    auto r = query(con, sql, params);
    QStringList out;
    for (r->First(); !r->Eof(); r->Next())
        out.append(r->Fields(0)->AsString().toUpper());
    return out;
}

// Meant for a "SELECT count(*)" query: the first field of the first row decides, and a result
// without rows counts as false.
bool countAboveZero(TnDMConexao &con, const QString &sql, const QVariantList &params)
{
    auto r = query(con, sql, params);
    return !r->IsEmpty() && r->Fields(0)->AsInt64() > 0;
}

// Groups two-column rows by the first column. The map sorts its keys, but each list keeps the
// order of the rows, so the ORDER BY in the query is what puts the columns in table order.
QMap<QString, QStringList> pairs(TnDMConexao &con, const QString &sql)
{
    auto r = query(con, sql);
    QMap<QString, QStringList> out;
    for (r->First(); !r->Eof(); r->Next())
        out[r->Fields(0)->AsString().toUpper()].append(r->Fields(1)->AsString().toUpper());
    return out;
}

// Makes an SQL string literal; an inner quote is doubled so that it does not end the literal: a'b
// becomes 'a''b'.
QString quoted(const QString &s)
{
    QString r = s;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// Local time with three digits of milliseconds always written. SQLite keeps this as text, so the
// fixed width, equal to what its CurrentTimestamp gives, makes comparing texts the same as
// comparing moments.
QString timestampText(const QDateTime &dt)
{
    return dt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Milliseconds are written only when there are some: 08:30:00 stays as it is, and a quarter of a
// second later gives 08:30:00.250. As text the shorter form still sorts first.
QString timeText(const QTime &t)
{
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

class SqliteDialect final : public TnDialect
{
  public:
    TnTipoCon Kind() const override { return TnTipoCon::SQLite; }
    QString Name() const override { return QStringLiteral("SQLite"); }
    QString CurrentDate() const override { return QStringLiteral("date('now','localtime')"); }
    QString CurrentTimestamp() const override
    {
        // %f gives seconds with three decimals (07.042), the same layout as timestampText;
        // 'localtime' is needed because 'now' is UTC.
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')");
    }
    QString DateLiteral(const QDate &d) const override
    {
        return d.isValid() ? quoted(d.toString(Qt::ISODate)) : QStringLiteral("NULL");
    }
    QString TimestampLiteral(const QDateTime &dt) const override
    {
        return dt.isValid() ? quoted(timestampText(dt)) : QStringLiteral("NULL");
    }
    QString TimeLiteral(const QTime &t) const override
    {
        return t.isValid() ? quoted(timeText(t)) : QStringLiteral("NULL");
    }
    QString BlobLiteral(const QByteArray &b) const override
    {
        // Two hexadecimal digits per byte: the bytes 1 and 255 give X'01ff'. An empty array gives
        // X'', an empty blob and not NULL.
        return QStringLiteral("X'") + QString::fromLatin1(b.toHex()) + QLatin1Char('\'');
    }
    QString LikeInsensitive(const QString &expr, const QString &pattern) const override
    {
        // Both sides go through upper(), so the pattern's own letters fold too. The doubled
        // backslash is C++ escaping; SQLite sees a single character, as ESCAPE demands. Filling
        // both places in one arg call keeps a "%2" inside expr from being taken for a placeholder.
        return QStringLiteral("upper(%1) LIKE upper(%2) ESCAPE '\\'").arg(expr, pattern);
    }
    QString BlobTypeDDL() const override { return QStringLiteral("BLOB"); }
    QString BeginTransactionSQL() const override
    {
        // Takes the write lock at once: two writers queue instead of deadlocking on a lock upgrade.
        return QStringLiteral("BEGIN IMMEDIATE");
    }
    bool IsUniqueViolation(const QString &code, const QString &text) const override
    {
        // The code settles it when it is one of the two extended codes; the message is also
        // tested, so a violation reported under another code is still recognised.
        return code == QLatin1String("2067") || code == QLatin1String("1555") ||
               text.contains(QLatin1String("UNIQUE constraint failed"));
    }
    bool IsLockWait(const QString &code, const QString &text) const override
    {
        // SQLITE_BUSY and SQLITE_LOCKED with their extended codes (the low byte is the primary code).
        bool ok = false;
        // Extended codes add multiples of 256 to the primary one: 517 is 2 * 256 + 5, and masking
        // the low byte gives 5, busy. When the code is not a number, ok stays false and only the
        // message decides.
        const int c = code.toInt(&ok);
        return (ok && ((c & 0xff) == 5 || (c & 0xff) == 6)) || text.contains(QLatin1String("database is locked"));
    }
    bool TableExists(TnDMConexao &con, const QString &table) const override
    {
        return countAboveZero(
            con, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND upper(name) = upper(?)"),
            {table});
    }
    QStringList TableNames(TnDMConexao &con) const override
    {
        // Leaves out SQLite's internal tables. The underscore is a LIKE wildcard, so it is
        // escaped; otherwise a table named SQLITEX would be left out as well.
        return column0(
            con, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                "ESCAPE '\\' ORDER BY name"));
    }
    QStringList ColumnNames(TnDMConexao &con, const QString &table) const override
    {
        // Asked before every write of a dataset: read again only when the schema has changed.
        const auto versao = query(con, QStringLiteral("PRAGMA schema_version"));
        // SQLite changes schema_version with each schema change, so the number tells whether a
        // stored column list still holds. The lambda is the full catalog read that supplies a list
        // when one is needed.
        return nColunasGuardadas(con.SqliteHandle(), table, versao->Fields(0)->AsInteger(), [&] {
            return column0(con, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
        });
    }
    QStringList ViewNames(TnDMConexao &con) const override
    {
        return column0(con, QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type = 'view' ORDER BY name"));
    }
    QString DropViewDDL(const QString &view) const override { return QStringLiteral("DROP VIEW IF EXISTS ") + view; }
    bool IndexExists(TnDMConexao &con, const QString &index) const override
    {
        return countAboveZero(
            con, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND upper(name) = upper(?)"),
            {index});
    }
    QMap<QString, QStringList> AllColumns(TnDMConexao &con) const override
    {
        return pairs(con, QStringLiteral("SELECT m.name, p.name FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                                         "WHERE m.type = 'table' ORDER BY m.name, p.cid"));
    }
    QStringList IndexNames(TnDMConexao &con) const override
    {
        return column0(con, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    }
    // Builds lines such as "COLUMN T.A INTEGER NOT NULL KEY1". Column positions are not reported,
    // so two tables that differ only in column order describe alike.
    QStringList DescribeSchema(TnDMConexao &con) const override
    {
        QStringList out;
        for (const QString &t : TableNames(con)) {
            out.append(QStringLiteral("TABLE %1").arg(t));
            // "notnull" is quoted because NOTNULL is an operator in SQLite. pk is 0 outside the
            // primary key and otherwise the column's place in it, counted from 1, which gives
            // KEY1, KEY2 for a composite key.
            auto cols = query(
                con, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {t});
            for (cols->First(); !cols->Eof(); cols->Next())
                out.append(
                    QStringLiteral("COLUMN %1.%2 %3%4%5%6")
                        .arg(t, cols->Fields(0)->AsString().toUpper(), cols->Fields(1)->AsString().toUpper(),
                             cols->Fields(2)->AsInteger() ? QStringLiteral(" NOT NULL") : QString(),
                             cols->Fields(3)->IsNull() ? QString()
                                                       : QStringLiteral(" DEFAULT ") + cols->Fields(3)->AsString(),
                             cols->Fields(4)->AsInteger() ? QStringLiteral(" KEY%1").arg(cols->Fields(4)->AsInteger())
                                                          : QString()));
            // Origin 'c' keeps the indexes made by CREATE INDEX; those SQLite makes itself for a
            // primary key or UNIQUE constraint are left out.
            auto idx =
                query(con, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c'"), {t});
            for (idx->First(); !idx->Eof(); idx->Next()) {
                const QString name = idx->Fields(0)->AsString();
                // seqno is the column's place in the index. The order is kept in the line because
                // an index on (A,B) is not the same as one on (B,A).
                QStringList cs =
                    column0(con, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {name});
                out.append(QStringLiteral("INDEX %1 ON %2 (%3)%4")
                               .arg(name.toUpper(), t, cs.join(QLatin1Char(',')),
                                    idx->Fields(1)->AsInteger() ? QStringLiteral(" UNIQUE") : QString()));
            }
        }
        // Sorting by text removes the effect of creation order, so two descriptions can be
        // compared line by line. It also puts the COLUMN lines first, then INDEX, then TABLE.
        std::sort(out.begin(), out.end());
        return out;
    }
};

class PostgresDialect final : public TnDialect
{
  public:
    TnTipoCon Kind() const override { return TnTipoCon::PostgreSQL; }
    QString Name() const override { return QStringLiteral("PostgreSQL"); }
    QString CurrentDate() const override { return QStringLiteral("CURRENT_DATE"); }
    // PostgreSQL fixes this at the start of the transaction, so every statement in one transaction
    // gets the same value. It has no time zone and follows the session's zone setting.
    QString CurrentTimestamp() const override { return QStringLiteral("LOCALTIMESTAMP"); }
    QString DateLiteral(const QDate &d) const override
    {
        return d.isValid() ? QStringLiteral("DATE ") + quoted(d.toString(Qt::ISODate)) : QStringLiteral("NULL");
    }
    QString TimestampLiteral(const QDateTime &dt) const override
    {
        // The type keyword makes the literal a timestamp without time zone; timestampText has
        // already turned the value into the program's local time.
        return dt.isValid() ? QStringLiteral("TIMESTAMP ") + quoted(timestampText(dt)) : QStringLiteral("NULL");
    }
    QString TimeLiteral(const QTime &t) const override
    {
        return t.isValid() ? QStringLiteral("TIME ") + quoted(timeText(t)) : QStringLiteral("NULL");
    }
    QString BlobLiteral(const QByteArray &b) const override
    {
        // Hexadecimal text through decode() needs no backslashes, so the literal does not depend
        // on how the server reads them in strings.
        return QStringLiteral("decode('%1', 'hex')").arg(QString::fromLatin1(b.toHex()));
    }
    QString LikeInsensitive(const QString &expr, const QString &pattern) const override
    {
        return QStringLiteral("%1 ILIKE %2 ESCAPE '\\'").arg(expr, pattern);
    }
    QString BlobTypeDDL() const override { return QStringLiteral("BYTEA"); }
    QString BeginTransactionSQL() const override { return QStringLiteral("BEGIN"); }
    bool IsUniqueViolation(const QString &code, const QString &) const override
    {
        // This one SQLSTATE covers unique indexes and primary keys. The message is ignored because
        // the server may translate it, while the code stays the same.
        return code == QLatin1String("23505");
    }
    bool IsLockWait(const QString &code, const QString &) const override { return code == QLatin1String("55P03"); }
    bool TableExists(TnDMConexao &con, const QString &table) const override
    {
        return countAboveZero(con,
                              QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                                             "current_schema() AND upper(table_name) = upper(?)"),
                              {table});
    }
    QStringList TableNames(TnDMConexao &con) const override
    {
        // 'BASE TABLE' is needed because information_schema.tables lists views too.
        return column0(con, QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                           "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name"));
    }
    QStringList ViewNames(TnDMConexao &con) const override
    {
        return column0(con, QStringLiteral("SELECT upper(table_name) FROM information_schema.views WHERE "
                                           "table_schema = current_schema() ORDER BY table_name"));
    }
    QString DropViewDDL(const QString &view) const override
    {
        // Without CASCADE PostgreSQL refuses to drop a view that another view reads.
        return QStringLiteral("DROP VIEW IF EXISTS ") + view + QStringLiteral(" CASCADE");
    }
    QStringList ColumnNames(TnDMConexao &con, const QString &table) const override
    {
        return column0(con,
                       QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                      "current_schema() AND upper(table_name) = upper(?) ORDER BY ordinal_position"),
                       {table});
    }
    bool IndexExists(TnDMConexao &con, const QString &index) const override
    {
        return countAboveZero(con,
                              QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                             "AND upper(indexname) = upper(?)"),
                              {index});
    }
    QMap<QString, QStringList> AllColumns(TnDMConexao &con) const override
    {
        return pairs(con, QStringLiteral("SELECT table_name, column_name FROM information_schema.columns WHERE "
                                         "table_schema = current_schema() ORDER BY table_name, ordinal_position"));
    }
    QStringList IndexNames(TnDMConexao &con) const override
    {
        return column0(con, QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"));
    }
    // Gives the same kinds of lines as the SQLite dialect but with PostgreSQL's own type names and
    // layout, so only descriptions from the same kind of database can be compared.
    QStringList DescribeSchema(TnDMConexao &con) const override
    {
        QStringList out;
        for (const QString &t : TableNames(con))
            out.append(QStringLiteral("TABLE %1").arg(t));
        auto cols =
            query(con, QStringLiteral("SELECT upper(table_name), upper(column_name), upper(data_type), "
                                      "character_maximum_length, numeric_precision, numeric_scale, is_nullable, "
                                      "column_default FROM information_schema.columns WHERE table_schema = "
                                      "current_schema()"));
        // The three places in parentheses are length, precision and scale, always in that order,
        // whichever of them the type uses.
        for (cols->First(); !cols->Eof(); cols->Next())
            out.append(
                QStringLiteral("COLUMN %1.%2 %3(%4,%5,%6)%7%8")
                    .arg(cols->Fields(0)->AsString(), cols->Fields(1)->AsString(), cols->Fields(2)->AsString(),
                         cols->Fields(3)->AsString(), cols->Fields(4)->AsString(), cols->Fields(5)->AsString(),
                         cols->Fields(6)->AsString() == QLatin1String("NO") ? QStringLiteral(" NOT NULL") : QString(),
                         cols->Fields(7)->IsNull() ? QString()
                                                   : QStringLiteral(" DEFAULT ") + cols->Fields(7)->AsString()));
        // indexdef is the whole CREATE INDEX statement, with the table qualified by its schema;
        // removing the schema name lets the same index in two schemas give the same line. Primary
        // keys appear here through their own index, as the column lines do not mark them.
        auto idx =
            query(con, QStringLiteral("SELECT upper(indexname), replace(indexdef, current_schema() || '.', '') FROM "
                                      "pg_indexes WHERE schemaname = current_schema()"));
        for (idx->First(); !idx->Eof(); idx->Next())
            out.append(
                QStringLiteral("INDEX %1 %2").arg(idx->Fields(0)->AsString(), idx->Fields(1)->AsString().toUpper()));
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace

// Maps a declared type to the name both databases accept; only the blob type is left to the
// dialect. Precision 15 and scale 2 give NUMERIC(15,2). SQLite takes the sizes but does not
// enforce them. The switch has no default, so a compiler can warn when a new type is left out.
QString TnDialect::ColumnTypeDDL(const TnColumnDef &c) const
{
    switch (c.type) {
    case TnColType::Integer:
        return QStringLiteral("INTEGER");
    case TnColType::SmallInt:
        return QStringLiteral("SMALLINT");
    case TnColType::BigInt:
        return QStringLiteral("BIGINT");
    case TnColType::String:
        return QStringLiteral("VARCHAR(%1)").arg(c.size);
    case TnColType::Char:
        return QStringLiteral("CHAR(%1)").arg(c.size);
    case TnColType::Numeric:
        return QStringLiteral("NUMERIC(%1,%2)").arg(c.precision).arg(c.scale);
    case TnColType::Date:
        return QStringLiteral("DATE");
    case TnColType::Time:
        return QStringLiteral("TIME");
    case TnColType::DateTime:
        return QStringLiteral("TIMESTAMP");
    case TnColType::Memo:
        return QStringLiteral("TEXT");
    case TnColType::Blob:
        return BlobTypeDDL();
    }
    return QString();
}

// Starts with a space so that it can be appended directly: count 50 and offset 100 give " LIMIT 50
// OFFSET 100". An offset of zero or less adds no OFFSET.
QString TnDialect::SelectLimit(qint64 count, qint64 offset) const
{
    QString s = QStringLiteral(" LIMIT %1").arg(count);
    if (offset > 0)
        s += QStringLiteral(" OFFSET %1").arg(offset);
    return s;
}

// The parentheses keep the joined parts together when the result is put inside a larger
// expression. Needs at least one part; in both databases a single NULL part makes the whole result
// NULL.
QString TnDialect::Concat(const QStringList &parts) const
{
    return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

QString TnDialect::Substring(const QString &expr, const QString &start, const QString &length) const
{
    return QStringLiteral("substr(%1, %2, %3)").arg(expr, start, length);
}

QString TnDialect::Upper(const QString &expr) const
{
    return QStringLiteral("upper(%1)").arg(expr);
}

// Puts a backslash before each wildcard so that user text matches literally: 50%_a becomes
// 50\%\_a. The backslash itself is escaped too, or one at the end of the text would disable a
// wildcard appended after it.
QString TnDialect::EscapeLike(const QString &text)
{
    QString r;
    r.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r.append(QLatin1Char('\\'));
        r.append(c);
    }
    return r;
}

// With forAdd, a NOT NULL column that has no default is added as nullable, and the constraint is
// left out silently. The same column in a CREATE TABLE keeps NOT NULL, since a new table has no
// rows to fill.
QString TnDialect::ColumnDDL(const TnColumnDef &col, bool forAdd) const
{
    // The name goes into the statement without quotes, so it is checked before any text is built.
    nValidarIdentificador(col.name, QStringLiteral("coluna"));
    QString s = col.name + QLatin1Char(' ') + ColumnTypeDDL(col);
    if (!col.defaultSql.isEmpty()) {
        nValidarTrechoSQL(col.defaultSql, QStringLiteral("valor padrão de ") + col.name, true);
        s += QStringLiteral(" DEFAULT ") + col.defaultSql;
    }
    // A NOT NULL column added to a table that has rows needs a default to fill them.
    if (col.notNull && (!forAdd || !col.defaultSql.isEmpty()))
        s += QStringLiteral(" NOT NULL");
    return s;
}

// Columns come first, then the key as a table clause, which also serves composite keys. Columns A
// INTEGER NOT NULL and B VARCHAR(10) with key A give "CREATE TABLE T (A INTEGER NOT NULL, B
// VARCHAR(10), PRIMARY KEY (A))". A table without a key simply gets no such clause.
QString TnDialect::CreateTableDDL(const TnTableDef &table) const
{
    nValidarIdentificador(table.Name(), QStringLiteral("tabela"));
    if (table.Columns().isEmpty())
        throw EnException(QStringLiteral("A tabela %1 não tem colunas.").arg(table.Name()));
    QStringList parts;
    for (const TnColumnDef &c : table.Columns())
        parts.append(ColumnDDL(c));
    if (!table.PrimaryKey().isEmpty()) {
        for (const QString &k : table.PrimaryKey())
            nValidarIdentificador(k, QStringLiteral("chave"));
        parts.append(QStringLiteral("PRIMARY KEY (%1)").arg(table.PrimaryKey().join(QStringLiteral(", "))));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.Name(), parts.join(QStringLiteral(", ")));
}

QString TnDialect::AddColumnDDL(const QString &table, const TnColumnDef &col) const
{
    nValidarIdentificador(table, QStringLiteral("tabela"));
    // Passes forAdd as true, because the table may already hold rows.
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, ColumnDDL(col, true));
}

QString TnDialect::CreateIndexDDL(const QString &table, const TnIndexDef &index) const
{
    nValidarIdentificador(table, QStringLiteral("tabela"));
    nValidarIdentificador(index.name, QStringLiteral("índice"));
    if (index.columns.isEmpty())
        throw EnException(QStringLiteral("O índice %1 não tem colunas.").arg(index.name));
    for (const QString &c : index.columns)
        nValidarIdentificador(c, QStringLiteral("coluna do índice ") + index.name);
    // The first place takes "UNIQUE " with its trailing space or nothing, giving "CREATE UNIQUE
    // INDEX I ON T (A, B)" or "CREATE INDEX I ON T (A, B)".
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, table,
             index.columns.join(QStringLiteral(", ")));
}

// The objects are made on the first call and live until the program ends, so callers may keep the
// reference. Any kind other than PostgreSQL gets the SQLite dialect.
const TnDialect &nDialeto(TnTipoCon kind)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    // The cast gives the two branches a common type; the classes are siblings and neither converts
    // to the other.
    return kind == TnTipoCon::PostgreSQL ? static_cast<const TnDialect &>(postgres) : sqlite;
}
