// An ordered batch of SQL commands for one database kind, run in one transaction.
#pragma once

#include "framework/data/Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TnDMConexao;

class TBlockCommand
{
  public:
    struct TnComando {
        QString sql;
        QVariantList params;
    };

    // For the kind of the program's connection.
    TBlockCommand();
    explicit TBlockCommand(TnTipoCon kind);

    TnTipoCon TipoCon() const { return FKind; }
    const TnDialect &Dialect() const { return nDialeto(FKind); }

    // Values go in `params` ('?' placeholders) or into the text through Nutil::ValorParaSQL.
    void Add(const QString &sql, const QVariantList &params = {});
    QStringList ToCommandList() const; // the texts, in order
    const QList<TnComando> &Commands() const { return FCommands; }
    int Count() const { return int(FCommands.size()); }
    void Clear() { FCommands.clear(); }
    void LimparCommands() { Clear(); }

    // Runs every command in order in one transaction (a level of the caller's
    // when one is open); the first failure rolls back and throws. Refuses a
    // connection of another database kind. Answers the rows affected in all.
    int Executar(TnDMConexao *con = nullptr) const;

  private:
    TnTipoCon FKind;
    QList<TnComando> FCommands;
};
