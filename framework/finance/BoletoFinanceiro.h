// The bank boletos of financial titles (a receivable's instalments): one BOLETO row per title under one of the
// office's boleto configurations (EMPRESACFGBOLETO: the cash account and portfolio the bank collects with),
// numbered per cash account, carrying the bar code and digitable line the bank reads; and the document that
// prints them.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <QDate>
#include <QList>
#include <QString>

class TnDMConexao;

namespace nFprBoleto
{

struct TnTituloBoleto {
    int CodigoEscrit = 0;
    int CodigoPessoaFin = 0; // the payer
    QString Documento;
    int Parcela = 0;
    QDate Emissao;
    QDate Vencimento;
    Decimal Valor;
    qint64 CodigoBoleto = 0; // the title's boleto so far (0: none)
};

// A finance person as printed documents show it: name, formatted CPF/CNPJ and its default address.
struct TnPessoaImpressa {
    QString Nome, Inscricao, Endereco, Municipio, Cep;
};
TnPessoaImpressa PessoaImpressa(TnDMConexao &con, int codigoPessoaFin);
// The office (the finance person of its code), its CNPJ from its establishment when the person has none.
TnPessoaImpressa EscritorioImpresso(TnDMConexao &con, int escrit);

// Creates the title's boleto, or rebuilds it when the title already has one of the office under the same cash
// account (it keeps its number; due date, value and codes follow the title). Answers the boleto's code. Runs in
// the caller's transaction. Throws with the reason when the configuration is unknown, its cash account lacks
// what the bank needs, or the title cannot have a valid code; nothing is written then.
qint64 GerarBoleto(TnDMConexao &con, int configuracao, const TnTituloBoleto &titulo);
// The boletos of a receivable's instalments (FPRCONTARECEBER) under a configuration: each instalment's created or
// rebuilt (only instalment `receber` when above 0) and its code stored on it.
void GerarBoletosReceber(TnDMConexao &con, int escrit, int codigoReceberCab, int configuracao, int receber = 0);
// Deletes the boletos of a receivable's instalments and clears their codes.
void RemoverBoletosReceber(TnDMConexao &con, int escrit, int codigoReceberCab);
// Deletes the office's boletos of these codes.
void RemoverBoletos(TnDMConexao &con, int escrit, const QList<qint64> &codigos);
// The office's boletos of these codes, in this order, laid out for printing (through the collection's graphic
// boleto). Throws when the collection is not installed.
TnDocumentoRelatorio DocumentoBoletos(TnDMConexao &con, int escrit, const QList<qint64> &codigos);

} // namespace nFprBoleto
