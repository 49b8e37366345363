// Conversion of the database to the declared schema, run when the program starts.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TnDMConexao;

// Version of the whole schema this program writes; raise it with any schema change.
inline constexpr int KALVO_VERSAO_ESQUEMA = 1;

// Creates the missing tables, columns and indexes (never drops or narrows
// anything), runs the upgrade steps of tables whose recorded version is older
// than the declared one, and records versions in VERSAO: row 'KALVO' holds
// the program's schema version, rows 'T:<TABLE>' each table's version. A
// database recorded as newer than the program (or holding a table newer than
// its declaration) is refused. Everything runs in one transaction, and
// running it again changes nothing.
class TnConversao
{
  public:
    explicit TnConversao(TnDMConexao &con) : FCon(con) {}

    // Converts, then calls `depoisConverter` (the after-conversion hook) when given.
    void Converter(const std::function<void()> &depoisConverter = {});
    // What the last run changed, one line per table, column, index or step.
    const QStringList &Log() const { return FLog; }

  private:
    void LoadVersions();
    void ConverterVisoes(const QStringList &tabelasExistentes);
    int RecordedVersion(const QString &key, int absent) const;
    void RecordVersion(const QString &key, int version);
    void WritePendingVersions();

    TnDMConexao &FCon;
    QStringList FLog;
    QMap<QString, QString> FVersions;        // VERSAO as read at the start, kept up to date
    QList<QPair<QString, QString>> FPending; // rows still to insert
};

// Reference data a unit ships (states, municipalities, banks ...). The conversion
// runs each load, after the tables and in their transaction, when the version
// recorded as 'D:<key>' in VERSAO is older than the declared one, then records
// it: a second conversion loads nothing. A load adds only what is missing, so a
// raised version tops up a database without touching what its users changed.
class TnCargaDadosDeclarer
{
  public:
    TnCargaDadosDeclarer(const QString &key, int version, std::function<void(TnDMConexao &)> load);
    ~TnCargaDadosDeclarer();
    TnCargaDadosDeclarer(const TnCargaDadosDeclarer &) = delete;
    TnCargaDadosDeclarer &operator=(const TnCargaDadosDeclarer &) = delete;

  private:
    QString FKey;
};

// A table whose place a view of the same name takes. When the conversion finds
// the table, it runs `copiar` (which moves the table's rows to where the view
// reads them), drops the table and makes the view, in the conversion's
// transaction.
class TnTabelaViraVisaoDeclarer
{
  public:
    TnTabelaViraVisaoDeclarer(const QString &visao, std::function<void(TnDMConexao &)> copiar);
    ~TnTabelaViraVisaoDeclarer();
    TnTabelaViraVisaoDeclarer(const TnTabelaViraVisaoDeclarer &) = delete;
    TnTabelaViraVisaoDeclarer &operator=(const TnTabelaViraVisaoDeclarer &) = delete;

  private:
    QString FVisao;
};

// Without `depoisConverter`, the hook FDepoisConverter() (framework/core/Hooks.h) runs.
void nConverterBanco(TnDMConexao &con, const std::function<void()> &depoisConverter = {});
