// Changing a finance person's or an office's code wherever the database uses it.
#pragma once

#include <QString>
#include <QStringList>

class TnDMConexao;

namespace Garvet
{

// Whether `tabela` exists in the database `con` is open on.
bool TabelaExiste(const QString &tabela, TnDMConexao &con);

// Carries an office's rows from one code to another in every declared table
// with a CODIGOESCRIT column (ESCRITORIO included). In the tables named in
// `copiadas` the destination's rows were already copied, so the origin's rows
// are removed; elsewhere they are moved. In the caller's transaction.
// Answers one line per table changed.
QStringList CopiarEscritorio(int origem, int destino, TnDMConexao &con, const QStringList &copiadas = {});

} // namespace Garvet

// Changes a finance person's code from `origem` to `destino` in every declared
// table that refers to persons (CODIGOPESSOAFIN, CODIGOCLIENTE,
// CODIGOPESSOATITULAR, CODIGOPESSOACONTA). For an office, whose person and bank
// accounts were already copied to the destination, the origin's rows of
// PESSOAFINANCEIRO and PESSOACONTABANC are removed instead of moved. A person that is not an office cannot be moved
// onto a code another person holds. Runs in the caller's transaction.
class TnTrocarCodigoPessoaFinanceiro
{
  public:
    TnTrocarCodigoPessoaFinanceiro(int origem, bool escritorio, int destino);
    // Prepares a later run with other codes.
    void Clear(int origem, int destino, bool escritorio);
    void Executar(TnDMConexao &con);
    // What the last run changed, one line per table and column.
    QStringList Exportar() const { return FLog; }

    int Origem() const { return FOrigem; }
    int Destino() const { return FDestino; }
    int Execucoes() const { return FExecucoes; }

  private:
    int FOrigem;
    bool FEscritorio;
    int FDestino;
    int FExecucoes = 0;
    QStringList FLog;
};
