// Payable titles as transactions settle them: the balance and situation of an instalment and of its header, the
// payments (FPRCONTAPAGARBAIXA) a transaction writes and undoes, and the choice of the account a payment leaves.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QString>

class TnDMConexao;

namespace nFprContaPagar
{
// The header's count, total and situation again from its instalments and payments (1 open, 2 partly paid,
// 3 paid), on the connection's transaction in progress.
void AtualizarCabecalho(TnDMConexao &con, int escrit, int cab);
// Whether any instalment of the header (or only instalment `pagar`, when above 0) has a payment.
bool TemPagamento(TnDMConexao &con, int escrit, int cab, int pagar = 0);
// What is left to pay of the office's instalment `pagar`; `existe` tells whether there is one.
Decimal Saldo(TnDMConexao &con, int escrit, int pagar, bool *existe = nullptr);

struct TnBaixa {
    int CodigoEscrit = 0;
    int CodigoPagarCab = 0;
    int CodigoPagar = 0;
    int CodigoAcerto = 0;
    QDate Data;
    Decimal Valor; // what the instalment's balance loses
    Decimal Juro, Multa, Desconto;
    QString Historico;
};
// Writes the payment and lowers the instalment's balance (paid at 0), then the header's situation.
void Baixar(TnDMConexao &con, const TnBaixa &baixa);
// Undoes the payments of a transaction: balances back, payment rows removed, situations again.
void EstornarBaixas(TnDMConexao &con, int escrit, int acerto);
} // namespace nFprContaPagar

// Asks for a cash or bank account of the office (analytic, modality 1 to 4); 0 when none was chosen.
int nFprSolicitarConta(const QString &pergunta, int escrit, TnDMConexao *con = nullptr);
