// Table transfer: copies the rows a select gives from one connection into a table of the same name and schema on
// another, row by row, with progress, cancel and problems reported by event. The caller opens and closes the
// destination's transaction, so a whole copy of several tables can be kept or dropped as one.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TnDMConexao;

class TnTransf : public QObject
{
    Q_OBJECT
  public:
    explicit TnTransf(QObject *owner = nullptr) : QObject(owner) {}

    void SetOrigem(TnDMConexao *con) { FOrigem = con; }
    void SetDestino(TnDMConexao *con) { FDestino = con; }
    // Entries "TABLE.COLUMN=.": that column is written empty in the destination (it names a row the copy does
    // not carry). Entries with another value are refused.
    void SetColunas(const QStringList &entradas);
    // A row whose key already exists in the destination is left as it is (on) or makes the transfer fail (off).
    void SetIgnorarExistentes(bool v) { FIgnorarExistentes = v; }
    // A row whose key already exists in the destination replaces it (wins over SetIgnorarExistentes).
    void SetSubstituirExistentes(bool v) { FSubstituirExistentes = v; }

    // The select on the source (its values bound from `params`) and the destination table.
    void Configurar(const QString &sql, const QString &tabela, const QVariantList &params = {});
    // Copies the rows; answers how many were written. Throws EnException on a failure of either side.
    int Transferir();

    // Cancel: the current transfer stops at the next row and reports it; the flag stays set.
    void Abortar() { FAbortado = true; }
    bool Abortado() const { return FAbortado; }

    // Progress (rows done, rows in all) and problems that do not stop the copy.
    std::function<void(int feitos, int total)> OnProgresso{};
    std::function<void(const QString &texto)> OnMensagem{};

  private:
    TnDMConexao *FOrigem = nullptr, *FDestino = nullptr;
    QSet<QString> FVazias; // "TABLE.COLUMN", upper case
    bool FIgnorarExistentes = false, FSubstituirExistentes = false;
    QString FSql, FTabela;
    QVariantList FParams;
    bool FAbortado = false;
};
