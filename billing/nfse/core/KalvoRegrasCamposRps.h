// The RPS field rules that need no database: codes, street types, the split of an invoice's deductions over its
// items, text formats and the names of lot files. The generator base applies them to its cursors' rows.
#pragma once

#include "framework/core/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace nRegrasRps
{
// The prefix of a problem of one RPS: RPS "<series> <number>": .
QString PrefixoProblema(const QString &serie, int numero);

// The municipal service code; with `formatar`, a code without a point gets one: 14 -> 1.04, 140 -> 1.40,
// 1401 -> 14.01 (other lengths unchanged).
QString FormatarCodigoMunicipal(const QString &codigo, bool formatar);
// The first four characters of the federal code, zero-padded on the left.
QString ExtraiCodigoTOM(const QString &codigoFederal);
// The street type named anywhere in the street text ("RUA" when none is).
QString PegarTipoLogradouro(const QString &logradouro);
// Empty unless `valor` is greater than zero; then "<text>: R$ <value with two decimals and a point>" CR LF.
QString VerificarGerarValor(const QString &descricao, const Decimal &valor);

// A telephone typed as free text split into area code and number, digits only: 10 or 11 digits (after a leading
// trunk zero or Brazil's country code 55 is dropped) give the first two as the area code; any other count is all
// number and no area code.
struct TnTelefoneRps {
    QString DDD, Numero;
};
TnTelefoneRps SepararTelefone(const QString &texto);

// The first address of a ";"-separated list, at most 80 characters.
QString EmailUnico(const QString &emails);

// One item that enters an RPS's description and the share of the deductions it takes.
struct TnItemRateio {
    Decimal Quantidade, ValorUnitario, ValorTotal;
    Decimal DescontoIncondicionado, ValorUnitarioDescontado; // results
};
// Splits `deducoes` over the items in proportion to their totals, each share rounded to cents, the remainder on
// the last item, so that the shares add up to `deducoes`. Items totalling zero leave the whole amount on the last
// item; an item of quantity zero keeps its unit value as the discounted one.
void RatearDeducoes(const Decimal &deducoes, QList<TnItemRateio> &itens);

// Fixed decimals with "." ("{sub}" for zero in the forcing form).
QString IntFormatFloat(const Decimal &valor, int casas);
QString IntFormatFloatForcarZerado(const Decimal &valor);
QString ForcarTag(const QString &valor);
QString TrimCaractere(const QString &texto, const QString &caractere);
// The first element always, then each further non-blank one after the separator; separators at the ends of each
// element removed first.
QString IntercalarStringsComSeparador(const QStringList &textos, const QString &separador);
bool EhZeros(const QString &texto);

// "<folder>/<prefix>_<yymmddhhnnsszzz>.<ext>" (one separator between folder and name).
QString NomeArquivoTemporal(const QString &pasta, const QString &prefixo, const QString &extensao,
                            const QDateTime &quando);
// "<folder><fragment>[_<lot>]_<yymmddhhnnsszzz>.xml"; the folder ends in a separator.
QString NomeArquivoXML(const QString &pasta, const QString &fragmento, const QString &lote, bool concatenarLote,
                       const QDateTime &quando);
// The folder with one trailing separator.
QString ArrumarBarraPathArquivo(const QString &pasta);
} // namespace nRegrasRps
