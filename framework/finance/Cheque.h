// Cheques of the financial module: a cheque given in an account line of a transaction (received from another
// issuer, issued from an own bank account, or received earlier and passed on), and the clearing of cheques from
// one status to another. The rows live in FPRCHEQUE, their history in CHEQUEDETALHE.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

// The status of a cheque, as stored in STATUSCHEQUE.
enum TStatusCheque {
    scNenhum = 0,
    scRecebido = 1,
    scCompensado = 2,
    scDevolvido = 3,
    scReapresentado = 4,
    scRepassado = 5,
    scEmitido = 6,
};

// The word of a status in a cheque's history ("recebido", "compensado" ...); empty for none.
QString nFprDescricaoStatusCheque(int status);

class TnCheque
{
  public:
    int HashCode = 0;  // its identity in the grids
    int HashConta = 0; // the identity of its account line
    int CodigoEscrit = 0;
    int CodigoTransacao = 0;
    int CodigoCheque = 0; // 0 until stored
    int CodigoBanco = 0;
    int CodigoAgenciaBanc = 0;
    qint64 NumeroConta = 0; // the account number as a number (0 when it is not numeric)
    QString NrContaBanc;    // the account number as typed
    QString DgContaBanc;
    int CodigoContaBanc = 0; // the office's bank account of an own cheque
    QString NumeroCheque;
    QDate DataEmissao;
    QDate DataPrevisao;
    QString Nominal;
    Decimal Valor;
    int Situacao = 0;
    int StatusCheque = scNenhum; // the status this transaction (or clearing) gives it
    int StatusAtual = scNenhum;  // the status it has now
    QString Historico;
    int TipoCheque = 1; // 1 issued, 2 received
    int CodigoCliente = 0;
    int CodigoConta = 0; // the financial account of its line
    bool Inserido = false;
    // 0 being inserted, 1 being updated, 2 being removed.
    int StatusRegistro = 0;
    // History of a clearing: the date, the person and the text of the change.
    QDate DataDetalhe;
    int CodigoPessoaDetalhe = 0;

    // "Cheque recebido na data 10/03/2026".
    QString HistoricoPadrao() const;
};

// A new identity for a cheque or a cost-centre share (never 0, unique within the process).
int nFprNovoHashCode();

// The clearing of cheques: cheques queued with their new status are recorded together.
class TCompensacaoCheque
{
  public:
    static TCompensacaoCheque &GetInstance();
    static void Destruir();

    // Queues a cheque; the clearing owns it from then on.
    TnCheque &AddCheque(std::unique_ptr<TnCheque> cheque);
    // Removes a queued cheque by identity; nothing when none has it.
    void DelCheque(int hashCode);
    TnCheque *GetCheque(int hashCode) const;
    int Count() const { return int(FCheques.size()); }
    void Clear();

    // The cheque the detail dialog works on.
    TnCheque *ChequeAtual = nullptr;

    // Records every queued cheque whose new status is given (a cheque without one is left as it is): the new status
    // becomes current in FPRCHEQUE and a history row goes to CHEQUEDETALHE, all in one database transaction (inside
    // the caller's when one is open). Then the handled cheques and the number of rows written can be read; the
    // queue is emptied.
    void Salvar();
    const QList<int> &ChequesProcessados() const { return FProcessados; }
    int QuantidadeDetalhes() const { return FDetalhes; }

  private:
    std::vector<std::unique_ptr<TnCheque>> FCheques;
    QList<int> FProcessados;
    int FDetalhes = 0;
};

// The history row of a cheque, taking the next SEQCHEQUEDET of the cheque under its key, inside the caller's
// transaction.
void nFprGravarDetalheCheque(int codigoEscrit, int codigoCheque, int codigoAcerto, int codigoCaixa, int codigoPessoa,
                             const QDate &data, int status, const QString &historico);
// Reads a stored cheque (FPRCHEQUE) into `cheque`, marked stored; false when the office has no such cheque.
bool nFprLerCheque(TnCheque &cheque, int codigoEscrit, int codigoCheque);
// The cheques transaction `codigoAcerto` moved in its cash entry `codigoCaixa`, with the status, person and history
// of the transaction's history row.
std::vector<TnCheque> nFprChequesDaLinha(int codigoEscrit, int codigoAcerto, int codigoCaixa);
// Sets a cheque's STATUSCHEQUE to the status of its latest history row; a cheque left without history is removed.
void nFprAtualizarStatusCheque(int codigoEscrit, int codigoCheque);

// Opens the cheques of the transaction's current origin (tipoChamada 1), destination (2) or calculated (3) line in
// the cheque dialog; `operacaoFechar` 0 makes the line's value the cheques' total on closing, 1 requires the total
// to match the line's value (the dialog is shown again while it does not).
void AbrirCheques(int tipoChamada, int tipoMovimento, int codigoPessoa, const QDate &dataInicial,
                  const QDate &dataFinal, int operacaoFechar, const QString &texto = QString());
