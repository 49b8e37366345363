// Payable and receivable titles as transactions settle them: the balance and situation of an instalment and of its
// header, the settlements (FPRCONTAPAGARBAIXA, FPRCONTARECEBERBAIXA) a transaction writes and undoes, the link rows
// (FPRACERTOCP, FPRACERTOCR), and the choice of the account a payment leaves. Both sides share one implementation.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/finance/Parcelamento.h"

#include <QDate>
#include <QString>

class TnDMConexao;

// What every instalment of a new plan carries besides its number, dates and value.
struct TnDadosParcelas {
    int CodigoEscrit = 0;
    int CodigoCab = 0;
    int CodigoConta = 0;
    int CodigoPessoaFin = 0;
    QString Documento;
    QString Historico;
    int Origem = 1; // 1 typed, 2 negotiated
};

// A settlement a transaction makes of one instalment (payable or receivable).
struct TnBaixaTitulo {
    int CodigoEscrit = 0;
    int CodigoCab = 0;    // the payable or receivable header
    int CodigoTitulo = 0; // the instalment
    int CodigoAcerto = 0;
    QDate Data;
    Decimal Valor; // what the instalment's balance loses
    Decimal Juro, Multa, Desconto;
    QString Historico;
};

namespace nFprContaPagar
{
// The header's count, total and situation again from its instalments and payments (1 open, 2 partly paid,
// 3 paid), on the connection's transaction in progress.
void AtualizarCabecalho(TnDMConexao &con, int escrit, int cab);
// Writes the plan's instalments open at their full value, each numbered within the office under the table's key,
// on the connection's transaction in progress; answers their codes in order.
QList<qint64> GravarParcelas(TnDMConexao &con, const TnDadosParcelas &dados,
                             const QList<nFprParcelamento::TnParcela> &parcelas);
// Whether any instalment of the header (or only instalment `pagar`, when above 0) has a payment.
bool TemPagamento(TnDMConexao &con, int escrit, int cab, int pagar = 0);
// What is left to pay of the office's instalment `pagar`; `existe` tells whether there is one.
Decimal Saldo(TnDMConexao &con, int escrit, int pagar, bool *existe = nullptr);

using TnBaixa = TnBaixaTitulo;
// Writes the payment and lowers the instalment's balance (paid at 0), then the header's situation.
void Baixar(TnDMConexao &con, const TnBaixa &baixa);
// Undoes the payments of a transaction: balances back, payment rows removed, situations again.
void EstornarBaixas(TnDMConexao &con, int escrit, int acerto);
} // namespace nFprContaPagar

// The same for receivable instalments (FPRCONTARECEBER, its header FPRCONTARECEBERCAB and FPRCONTARECEBERBAIXA). The
// receivable header keeps no situation of its own: only its count and total follow the instalments.
namespace nFprContaReceber
{
void AtualizarCabecalho(TnDMConexao &con, int escrit, int cab);
QList<qint64> GravarParcelas(TnDMConexao &con, const TnDadosParcelas &dados,
                             const QList<nFprParcelamento::TnParcela> &parcelas);
bool TemRecebimento(TnDMConexao &con, int escrit, int cab, int receber = 0);
// Whether the header's instalments were moved by a transaction (a FPRACERTOCR row).
bool TemTransacao(TnDMConexao &con, int escrit, int cab);
Decimal Saldo(TnDMConexao &con, int escrit, int receber, bool *existe = nullptr);
using TnBaixa = TnBaixaTitulo;
void Baixar(TnDMConexao &con, const TnBaixa &baixa);
void EstornarBaixas(TnDMConexao &con, int escrit, int acerto);
} // namespace nFprContaReceber

// Asks for a cash or bank account of the office (analytic, modality 1 to 4); 0 when none was chosen.
int nFprSolicitarConta(const QString &pergunta, int escrit, TnDMConexao *con = nullptr);
