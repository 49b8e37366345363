// Rows of one table inserted many per statement.
//
// A run that writes thousands of rows pays, per statement, the database's own work of starting and ending it (and
// on a server a round trip); here the rows are gathered and written `LinhasPorComando()` at a time in one
// "insert into T (...) values (...), (...), ...". What is left when the run calls Gravar goes row by row.
//
// A statement that fails is run again row by row, so the failure is the one of its own row: a key clash calls the
// handler given (which may throw a message naming the row) and then throws the clash; any other failure throws as
// it came. On PostgreSQL inside a transaction each statement runs under a savepoint, so the rows can be run again
// after a failure.
// Nothing is written by the destructor: a run that does not reach Gravar leaves its last rows unwritten.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class TnDMConexao;
class TnSQLDataSet;

class TnInsercaoEmLote
{
  public:
    // `sufixo` follows each statement's values (e.g. "on conflict (...) do nothing").
    TnInsercaoEmLote(const QString &tabela, const QStringList &colunas, const QString &sufixo = QString(),
                     TnDMConexao *con = nullptr);
    ~TnInsercaoEmLote();
    TnInsercaoEmLote(const TnInsercaoEmLote &) = delete;
    TnInsercaoEmLote &operator=(const TnInsercaoEmLote &) = delete;

    // Called with the values of the row whose key clashes, before the clash is thrown.
    void AoColidir(std::function<void(const QVariantList &linha)> f) { FAoColidir = std::move(f); }

    // One value per column, in the columns' order.
    void Adicionar(const QVariantList &linha);
    // Writes the rows still held.
    void Gravar();
    // Rows written so far (as the database counts them: a row a conflict clause skipped is not counted).
    int Gravadas() const { return FGravadas; }
    static int LinhasPorComando() { return 32; }

  private:
    void GravarUmaAUma(const QVariantList &valores, qsizetype linhas);

    TnDMConexao &FCon;
    int FColunas;
    std::unique_ptr<TnSQLDataSet> FLote, FUma;
    QVariantList FValores;
    std::function<void(const QVariantList &)> FAoColidir;
    int FGravadas = 0;
};
