// The accounting integration of a stored transaction, as the transaction editor offers it ("Integração Contábil",
// Ctrl+I) and as a history adjustment drives it.
#pragma once

#include <QDate>
#include <QString>

#include "framework/core/Decimal.h"

// What a history adjustment asks of one transaction.
struct TnAjusteHistoricosReq {
    int CodigoAcerto = 0;
    // Generate the accounting entries again.
    bool Regenerar = false;
    // Give every entry the first complement that begins with Texto.
    bool AjustarComplemento = false;
    QString Texto;
};

namespace nFprTransacaoContabil
{
// Shows the transaction's accounting entries in the accounting-entry window (generated first when the office
// accounts and the transaction has none yet).
// `editando`: opened from the editor of the transaction, whose management splits stay in memory until the
// transaction is saved (AplicarGerenciais) or left (DescartarGerenciais).
void Abrir(int escrit, int acerto, const QDate &data, const Decimal &totalOrigem, bool editando = false);
void AplicarGerenciais(int escrit, int acerto);
void DescartarGerenciais(int escrit, int acerto);
// Runs a history adjustment over the transaction's entries; answers whether anything changed. A complement that
// no entry begins with is refused with "Falha ao tentar ajustar os complementos".
bool Ajustar(int escrit, const TnAjusteHistoricosReq &req);
// The same adjustment with the transaction's entries loaded into the accounting-entry window, which is shown
// without waiting while it runs and closed when it ends (a failure included); its module is loaded again with the
// adjusted entries. Nothing is shown in a run without windows.
bool AjustarNaJanela(int escrit, int acerto, const QDate &data, const Decimal &totalOrigem,
                     const TnAjusteHistoricosReq &req);
} // namespace nFprTransacaoContabil
