// Conversion of the database to the declared schema.
#include "framework/data/Conversion.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLStatement.h"
#include "framework/data/Schema.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <memory>

namespace
{

// The framework's own table. Other units add rows of their own ('V', 'J').
TnTableDeclarer gVersao([] {
    // VERSAO holds one row per key, with its version kept as text in DADO. Its primary key on
    // CHAVE is why RecordVersion must tell an update from an insert.
    return TnTableDef(QStringLiteral("VERSAO"))
        .String(QStringLiteral("CHAVE"), 60, true)
        .String(QStringLiteral("DADO"), 255)
        .Key({QStringLiteral("CHAVE")});
});

// Row for the schema as a whole. The other rows carry a prefix, "T:" for tables, "V:" for views
// and "D:" for data loads, so a table and a view of the same name have separate rows.
const QString kProgramKey = QStringLiteral("KALVO");

// A data load runs when the version recorded under "D:" plus key is lower than this one. With no
// row the recorded version counts as 0, so the first declared version must be at least 1.
struct CargaDados {
    QString key;
    int version;
    std::function<void(TnDMConexao &)> load;
};
QList<CargaDados> &cargasDados()
{
    // Built on first use, so declarers in other units can register during static initialisation
    // whatever the order. The list is complete before the first declarer's constructor ends, so it
    // also outlives static declarers, whose destructors still touch it.
    static QList<CargaDados> list;
    return list;
}

struct TabelaViraVisao {
    QString visao;
    std::function<void(TnDMConexao &)> copiar;
};
QList<TabelaViraVisao> &tabelasViramVisao()
{
    static QList<TabelaViraVisao> list;
    return list;
}

void run(TnDMConexao &con, const QString &sql)
{
    TnSQLDataSet(sql, &con).ExecSQL();
}

} // namespace

void TnConversao::LoadVersions()
{
    // The map is the working copy of VERSAO for one run. RecordedVersion reads only from it, so
    // this must run before any version is compared.
    FVersions.clear();
    TnSQLDataSet q(QStringLiteral("SELECT CHAVE, DADO FROM VERSAO"), &FCon);
    std::unique_ptr<TnClientDataSet> r(q.Open());
    for (r->First(); !r->Eof(); r->Next())
        FVersions.insert(r->Fields(0)->AsString(), r->Fields(1)->AsString());
}

// The caller chooses what a missing row means: 0 for the program and data loads, 1 for a table, -1
// for a view.
int TnConversao::RecordedVersion(const QString &key, int absent) const
{
    const auto it = FVersions.constFind(key);
    if (it == FVersions.cend())
        return absent;
    // Text that is not a number stops the conversion instead of counting as absent, which could
    // repeat upgrade steps or data loads. " 3 " reads as 3, while "3a" and an empty text throw.
    bool ok = false;
    const int n = it->trimmed().toInt(&ok);
    if (!ok)
        throw EnDatabase(QStringLiteral("Versão ilegível em VERSAO (%1): \"%2\".").arg(key, *it));
    return n;
}

void TnConversao::RecordVersion(const QString &key, int version)
{
    // An unchanged version writes nothing, so a start with nothing to convert leaves VERSAO alone.
    const QString text = QString::number(version);
    const auto it = FVersions.constFind(key);
    if (it != FVersions.cend() && *it == text)
        return;
    // New rows wait for one insert at the end (a new database gets one row per table).
    if (it != FVersions.cend())
        TnSQLDataSet(QStringLiteral("UPDATE VERSAO SET DADO = ? WHERE CHAVE = ?"), &FCon).ExecSQL({text, key});
    else
        FPending.append({key, text});
    // The map is updated even while the row still waits in FPending, so later reads in this run
    // see the new version.
    FVersions.insert(key, text);
}

void TnConversao::WritePendingVersions()
{
    // Two values per row give at most 400 bound parameters per statement. 450 waiting rows go out
    // as 200, 200 and 50; with none waiting the loop sends no statement.
    constexpr int perStatement = 200;
    for (qsizetype from = 0; from < FPending.size(); from += perStatement) {
        const qsizetype n = std::min<qsizetype>(perStatement, FPending.size() - from);
        QStringList rows;
        QVariantList values;
        for (qsizetype i = from; i < from + n; ++i) {
            rows.append(QStringLiteral("(?, ?)"));
            values << FPending[i].first << FPending[i].second;
        }
        TnSQLDataSet(QStringLiteral("INSERT INTO VERSAO (CHAVE, DADO) VALUES ") + rows.join(QStringLiteral(", ")),
                     &FCon)
            .ExecSQL(values);
    }
    FPending.clear();
}

void TnConversao::Converter(const std::function<void()> &depoisConverter)
{
    FLog.clear();
    FPending.clear();
    const TnDialect &d = FCon.Dialect();
    QList<TnTableDef> tables = TnSchema::Instance().Tables();
    // VERSAO first: the versions of the others are read from it.
    std::stable_partition(tables.begin(), tables.end(),
                          [](const TnTableDef &t) { return t.Name() == QLatin1String("VERSAO"); });

    // All the structural changes, upgrade steps, data loads and version rows share this
    // transaction. An exception anywhere before Commit rolls them back together, so a recorded
    // version never stands without its change.
    TnTransacao tr(FCon);
    if (FCon.PegarTipoCon() == TnTipoCon::PostgreSQL) {
        // Two programs starting together on the same schema convert one after the other. The second waits for
        // the whole of the first's conversion, which takes longer than the short wait for a row lock (back at the
        // commit); programs on other schemas of the server do not wait for each other.
        TnSQLDataSet(QStringLiteral("SET LOCAL lock_timeout = '300s'"), &FCon).ExecSQL();
        // The advisory lock is held until the transaction ends. The catalogue must be read after
        // it, so that a program that waited here sees the tables the first one created.
        TnSQLDataSet lock(QStringLiteral("SELECT pg_advisory_xact_lock(730001, hashtext(current_schema()))"), &FCon);
        delete lock.Open();
        // What the conversion itself changes waits for other users' locks no longer than any write does: a start
        // behind an open reader stops with the lock message instead of hanging.
        TnSQLDataSet(QStringLiteral("SET LOCAL lock_timeout = '%1s'").arg(TnDMConexao::EsperaBloqueioSegundos), &FCon)
            .ExecSQL();
    }
    // A snapshot from before any table is created; ConverterVisoes gets the same list. Tables,
    // columns and indexes are matched by exact case, so the dialect must return names spelled as
    // they are declared.
    const QStringList tableList = d.TableNames(FCon);
    const QSet<QString> existingTables(tableList.cbegin(), tableList.cend());
    const QStringList indexList = d.IndexNames(FCon);
    QSet<QString> indexes(indexList.cbegin(), indexList.cend());
    QMap<QString, QStringList> columns;
    if (existingTables.contains(QStringLiteral("VERSAO"))) {
        LoadVersions();
        // A database without this row counts as version 0 and passes. A newer schema is refused
        // before anything is changed.
        const int recorded = RecordedVersion(kProgramKey, 0);
        if (recorded > KALVO_VERSAO_ESQUEMA)
            throw EnDatabase(QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a deste "
                                            "programa (%2). Atualize o programa antes de usar este banco de dados.")
                                 .arg(recorded)
                                 .arg(KALVO_VERSAO_ESQUEMA));
        columns = d.AllColumns(FCon);
    }

    for (const TnTableDef &t : tables) {
        const QString key = QStringLiteral("T:") + t.Name();
        // A new table is created from its current definition, so its upgrade steps are skipped and
        // it is recorded directly at its current version.
        if (!existingTables.contains(t.Name())) {
            run(FCon, d.CreateTableDDL(t));
            FLog.append(QStringLiteral("Tabela %1 criada.").arg(t.Name()));
            for (const TnIndexDef &idx : t.Indexes()) {
                run(FCon, d.CreateIndexDDL(t.Name(), idx));
                indexes.insert(idx.name);
                FLog.append(QStringLiteral("Índice %1 criado.").arg(idx.name));
            }
            RecordVersion(key, t.TableVersion());
            continue;
        }
        const QStringList existing = columns.value(t.Name());
        // Missing columns are added before the upgrade steps run, so a step can already fill them.
        for (const TnColumnDef &c : t.Columns()) {
            if (existing.contains(c.name))
                continue;
            run(FCon, d.AddColumnDDL(t.Name(), c));
            FLog.append(QStringLiteral("Coluna %1.%2 incluída.").arg(t.Name(), c.name));
        }
        // An existing table with no row counts as version 1, so its steps start at version 2.
        const int recorded = RecordedVersion(key, 1);
        if (recorded > t.TableVersion())
            throw EnDatabase(QStringLiteral("A tabela %1 está na versão %2 no banco de dados, mais nova que a deste "
                                            "programa (%3). Atualize o programa antes de usar este banco de dados.")
                                 .arg(t.Name())
                                 .arg(recorded)
                                 .arg(t.TableVersion()));
        if (recorded < t.TableVersion()) {
            QList<TnTableDef::UpgradeStep> steps = t.Upgrades();
            // Steps may be declared in any order. Those for the same version keep their
            // declaration order.
            std::stable_sort(steps.begin(), steps.end(),
                             [](const auto &a, const auto &b) { return a.toVersion < b.toVersion; });
            for (const auto &s : steps) {
                // With 2 recorded and 4 declared, the steps to 3 and 4 run, while those to 2 or 5
                // are skipped.
                if (s.toVersion <= recorded || s.toVersion > t.TableVersion())
                    continue;
                s.step(FCon);
                FLog.append(QStringLiteral("Tabela %1 atualizada para a versão %2.").arg(t.Name()).arg(s.toVersion));
            }
        }
        RecordVersion(key, t.TableVersion());
        // Indexes come after the columns and steps, since they may cover a new column or depend on
        // data a step has changed.
        for (const TnIndexDef &idx : t.Indexes()) {
            if (indexes.contains(idx.name))
                continue;
            run(FCon, d.CreateIndexDDL(t.Name(), idx));
            indexes.insert(idx.name);
            FLog.append(QStringLiteral("Índice %1 criado.").arg(idx.name));
        }
    }
    // Views need every table and column their SELECT names, and the copy functions need their
    // target tables, so this follows the table loop. Data loads come later and can use the views.
    ConverterVisoes(tableList);
    for (const CargaDados &c : cargasDados()) {
        const QString key = QStringLiteral("D:") + c.key;
        if (RecordedVersion(key, 0) >= c.version)
            continue;
        // The load gets only the connection, not the version recorded before. When its version is
        // raised from 1 to 2 it runs again, so it must cope with rows from the earlier run.
        c.load(FCon);
        FLog.append(QStringLiteral("Dados %1 carregados (versão %2).").arg(c.key).arg(c.version));
        RecordVersion(key, c.version);
    }
    RecordVersion(kProgramKey, KALVO_VERSAO_ESQUEMA);
    // Must follow the last RecordVersion and precede the commit, or the new rows would be missing
    // from VERSAO.
    WritePendingVersions();
    tr.Commit();
    // Runs after the commit, so an exception from here no longer makes tr roll the conversion
    // back.
    if (depoisConverter)
        depoisConverter();
}

// Views are made again whenever one is missing or its SELECT changed (recorded
// as 'V:<view>' in VERSAO): all of them, dropped last first and created in
// declaration order, so a view built on another always finds it. A table left
// where a view now stands gives its rows over first and is dropped.
void TnConversao::ConverterVisoes(const QStringList &tabelasExistentes)
{
    const TnDialect &d = FCon.Dialect();
    const QList<TnViewDef> views = TnSchema::Instance().Views();
    bool tabelaRemovida = false;
    for (const TnViewDef &v : views) {
        if (!tabelasExistentes.contains(v.name, Qt::CaseInsensitive))
            continue;
        // Copying has to happen while the table still exists. Every function registered for the
        // view runs, in order of registration; without one, the table is dropped with its rows.
        for (const TabelaViraVisao &t : tabelasViramVisao())
            if (t.visao == v.name && t.copiar)
                t.copiar(FCon);
        run(FCon, QStringLiteral("DROP TABLE ") + v.name);
        const QString chave = QStringLiteral("T:") + v.name;
        if (FVersions.remove(chave) > 0)
            TnSQLDataSet(QStringLiteral("DELETE FROM VERSAO WHERE CHAVE = ?"), &FCon).ExecSQL({chave});
        // The table loop may have just queued this key, if the table is also declared and had no
        // row. Left in FPending, it would be inserted after the DELETE.
        FPending.removeIf([&](const QPair<QString, QString> &p) { return p.first == chave; });
        FLog.append(QStringLiteral("Tabela %1 substituída pela visão de mesmo nome.").arg(v.name));
        tabelaRemovida = true;
    }
    const QStringList existentes = d.ViewNames(FCon);
    // A digest of the SELECT, the same on every start (qHash of a string is seeded per process).
    const auto assinatura = [](const TnViewDef &v) {
        // Whitespace is collapsed first, so laying out a SELECT differently does not rebuild the
        // views.
        const QByteArray h =
            QCryptographicHash::hash(v.select.simplified().toUtf8(), QCryptographicHash::Sha256).left(4);
        // Clearing the top bit keeps the result from 0 to 2147483647, so it never equals the -1
        // used for a missing row. Bytes FF 00 00 01 give 0x7F000001, which is 2130706433.
        return int(qFromBigEndian<quint32>(h.constData()) & 0x7fffffff);
    };
    bool refazer = tabelaRemovida;
    for (const TnViewDef &v : views)
        refazer = refazer || !existentes.contains(v.name, Qt::CaseInsensitive) ||
                  RecordedVersion(QStringLiteral("V:") + v.name, -1) != assinatura(v);
    if (!refazer)
        return;
    // This also reaches views that do not exist yet, so DropViewDDL must give a statement that
    // accepts a missing view.
    for (auto it = views.crbegin(); it != views.crend(); ++it)
        run(FCon, d.DropViewDDL(it->name));
    for (const TnViewDef &v : views) {
        run(FCon, QStringLiteral("CREATE VIEW %1 AS %2").arg(v.name, v.select));
        RecordVersion(QStringLiteral("V:") + v.name, assinatura(v));
        FLog.append(QStringLiteral("Visão %1 criada.").arg(v.name));
    }
}

TnCargaDadosDeclarer::TnCargaDadosDeclarer(const QString &key, int version, std::function<void(TnDMConexao &)> load)
    : FKey(key.toUpper())
{
    auto &list = cargasDados();
    // Keys are compared in upper case, and declaring one again replaces its version and function
    // in place, keeping its position in the load order.
    for (CargaDados &c : list)
        if (c.key == FKey) {
            c = CargaDados{FKey, version, std::move(load)};
            return;
        }
    list.append(CargaDados{FKey, version, std::move(load)});
}

TnCargaDadosDeclarer::~TnCargaDadosDeclarer()
{
    auto &list = cargasDados();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const CargaDados &c) { return c.key == FKey; }),
               list.end());
}

TnTabelaViraVisaoDeclarer::TnTabelaViraVisaoDeclarer(const QString &visao, std::function<void(TnDMConexao &)> copiar)
    : FVisao(visao.trimmed().toUpper())
{
    // Unlike data loads, a repeated name is added and not replaced, so one view can have several
    // copy functions.
    tabelasViramVisao().append(TabelaViraVisao{FVisao, std::move(copiar)});
}

TnTabelaViraVisaoDeclarer::~TnTabelaViraVisaoDeclarer()
{
    auto &list = tabelasViramVisao();
    // Removes one entry, searching from the end, so declarers of the same view destroyed in
    // reverse order of construction each take out their own.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].visao == FVisao) {
            list.removeAt(i);
            break;
        }
}

void nConverterBanco(TnDMConexao &con, const std::function<void()> &depoisConverter)
{
    // The caller's function takes precedence over the one from FDepoisConverter(). If both are
    // empty, nothing runs after the commit.
    TnConversao(con).Converter(depoisConverter ? depoisConverter : FDepoisConverter());
}
