// What the two boleto processes share: the titles of the run, the payer's address as printed, and the
// address and registration texts.
#pragma once

#include "framework/collection/CaixaContaBoleto.h"

#include "framework/data/Nutildb.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

class TnDMPowerParam;
class TnpqPowerParam;
class TnClientDataSet;
class TnDocumentoRelatorio;

namespace KalvoBoleto
{
// A person's default address joined under the alias prefix `p` for the person code column `codigo`, and its
// columns named with `sufixo` (LOGRAD<sufixo>, ENDER<sufixo>, NUMENDER, COMPLENDER, BAIRRO, CEP, MUNIC, ESTADO).
QString JoinEndereco(const char *p, const char *codigo);
QString ColunasEndereco(const char *p, const char *sufixo);
// The non-empty texts joined by `sep`.
inline QString Juntar(const QStringList &partes, const QString &sep)
{
    return Ncobranca::JuntarPreenchidos(partes, sep);
}
// CNPJ or CPF with its mask.
inline QString Inscricao(const QString &inscricao)
{
    return Ncobranca::FormatarInscricao(inscricao);
}

// The panel items of the cash account and the title filters (pCodigoCaixaConta, pFiltroCliente, pCodigoCliente,
// pSerieNS, pNotaInicial, pNotaFinal, pNumeroDctoInicial, pNumeroDctoFinal) at the given positions.
void AdicionarParametrosTitulos(TnpqPowerParam &p, std::initializer_list<int> posicoes);

// The office's titles of the panel's filters (client filter, clients, series, invoice and document ranges) in
// the order of pOrdem. The graphic boleto leaves settled titles out; the pre-printed one takes every status.
Nutildb::TnSQLResult SelecionarTitulos(TnDMPowerParam &p, int escrit, int caixa, bool preImpresso);

// The graphic boleto's own ranges, applied to each selected title: the document range (only without a series;
// then only titles without series whose document number is a whole number within it) and the instalment range
// (the number after the document's first "-", 0 when it has none).
bool DentroDosIntervalos(TnDMPowerParam &p, const TnClientDataSet &titulo);
// Warns "Conta informada não confere com o banco do Leiaute!!" when pBancoValidar lists bank codes (";" apart) and
// the account's bank is not among them. A blank pBancoValidar (no calling layout) checks nothing.
void ValidarBanco(TnDMPowerParam &p, int banco);

// The office as printed on the boleto.
struct TnDadosEscrit {
    int Codigo = 0;
    QString Nome, InscricaoFederal;
    bool TemEndereco = false; // the office has a default address
    QString EnderecoTipoLogradouro, EnderecoLogradouro, EnderecoNumero, EnderecoComplemento, EnderecoBairro, Municipio,
        Estado;
    // "Rua Brasil 100, Centro - Curitiba/PR"; empty without a default address.
    QString MontarEndereco() const;
};
TnDadosEscrit PegarDadosEscrit(int escrit);

struct TnEnderecoPagador {
    QString Endereco, Municipio, Cep;
    QString Fone; // the client's phone, with its own address only
};
// The billing address of the current title when the client has one, else the client's own.
TnEnderecoPagador EnderecoPagador(const TnClientDataSet &titulo);
// Writes the boletos to the PDF file of pArquivo, or shows them in the report viewer; the result in the run's
// messages.
void Imprimir(TnDMPowerParam &p, const TnDocumentoRelatorio &doc, int quantidade, const QString &classe);
} // namespace KalvoBoleto
