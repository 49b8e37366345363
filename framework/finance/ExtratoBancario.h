// Bank statement files read into statement lines: OFX 1.02 (SGML), OFX 2 (XML) and OFC through libofx, and the
// banks' CNAB 240 statement layout (FEBRABAN segment E) through the fixed-width line reader.
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace Nextrato
{

// The kinds a statement file is chosen by (the reconciliation's "Tipo Arquivo").
enum TnTipoArquivoExtrato {
    taeOFC = 1,
    taeOFX = 2,
    taeSicredi240 = 3,
    taeBanrisul240 = 4,
    taeBradesco240 = 5,
    taeBesc240 = 6,
    taeBradesco200 = 7,
    taeItau200 = 8,
    taeItau240 = 9,
    taeHsbc240 = 10,
    taeCef240 = 11,
};
// "OFC=1;OFX=2;748 Sicredi - CNAB 240=3;..." as the kind's combo offers them.
QStringList TiposArquivoExtrato();
// The bank number a CNAB kind belongs to (0 for OFX/OFC, whose file names its bank).
int BancoDoTipo(int tipo);

struct TnLinhaExtrato {
    QString Identificador; // the bank's id of the line (FITID) or one made from its contents; the same on re-import
    QDate Data;
    Decimal Valor;     // always positive
    int TipoMov = 0;   // 1 money in (the bank account is debited), -1 money out
    QString Documento; // cheque or document number
    QString Historico; // the bank's description
    int Linha = 0;     // line of the file it came from (0 when the reader does not tell)
};

struct TnArquivoExtrato {
    QString Caminho;
    int Banco = 0;   // bank number as the file gives it (0 when it gives none)
    QString Agencia; // digits
    QString Conta;   // digits, check digit included when the file carries it
    QList<TnLinhaExtrato> Linhas;
};

// The digits of a bank or account number without leading zeros ("0056789-0" -> "567890").
QString SoDigitos(const QString &texto);

// Reads the file as the kind says. Throws EnException naming the file (and the line where one is known) for a
// file that cannot be read, is of another kind, is malformed or cut short: a file is taken whole or not at all.
TnArquivoExtrato LerArquivoExtrato(int tipo, const QString &caminho);

} // namespace Nextrato
