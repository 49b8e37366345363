// The record set of one bank collection run, as the collection machinery and the bank layouts reach it.
#pragma once

#include <QString>
#include <QStringList>

class TnClientDataSet;

// Implemented by billing's record set (registered as "TKalvoDMRemessa"): one row per title of a remittance,
// one row per paid line of a return. InserirCtRecebida posts the usable rows of a return as receipts and
// records each row's status in TipoInscr (0 posted, 1 title not open, 2 already posted, 3 not found or not
// postable, 4 key already taken in this run, 5 refused by the database).
class IKalvoRemessaRegistros
{
  public:
    virtual ~IKalvoRemessaRegistros();

    virtual TnClientDataSet &Registros() = 0;
    virtual void InserirCtRecebida() = 0;
    // The queue of messages of the last posting.
    virtual bool ProximaMsg() = 0;
    virtual QString LerMensagem() = 0;
    virtual void LimparMensagens() = 0;
    virtual QStringList ErrosInserirRecebimento() const = 0;
    // Called by a return before it reads its file: the record set may keep only the fields a return fills and
    // reads, so a return of many lines holds less per line. A remittance never calls it.
    virtual void PrepararRetorno() {}
};
