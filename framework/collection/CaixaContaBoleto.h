// What the boleto takes from a cash account (CAIXACONTA with its agency and bank) and how a boleto writes a
// person: the one reading for the collection's boletos and the financial receivables'.
#pragma once

#include "framework/collection/Boleto.h"

#include <QHash>
#include <QString>
#include <QStringList>

class TnDMConexao;

namespace Ncobranca
{

struct TnCaixaContaBoleto {
    bool Encontrada = false;
    QHash<QString, QString> Campos; // the columns as read, trimmed: CODIGOBANCO, NUMEROAGENCIA ... CODIGOCEDENTE
    TnContaBoleto Conta;            // the account as the boleto needs it (Caixa's beneficiary code normalised)
    QStringList Instrucoes;         // the fine and interest the account's rates ask for
};

// Reads cash account `caixa`; Encontrada false when it is not there. Checks nothing else: callers say what their
// boleto misses.
TnCaixaContaBoleto LerCaixaContaBoleto(TnDMConexao &con, int caixa);

// A CPF or CNPJ written with its punctuation (11 or 14 digits); any other text as it is, trimmed.
QString FormatarInscricao(const QString &inscricao);
// The parts that are not blank, trimmed, joined by `separador`.
QString JuntarPreenchidos(const QStringList &partes, const QString &separador);

} // namespace Ncobranca
