// What the headers of payables (FPRCONTAPAGARCAB) and of receivables (FPRCONTARECEBERCAB) do alike with their
// instalment plan: when it may still be made, the checks and the instalment editor before it is, the save that
// carries the confirmed plan, the writing of the instalments with the header, and its accounting entries.
#pragma once

#include "framework/finance/Parcelamento.h"
#include "framework/finance/TitulosPagar.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class TnClientDataSet;
class TnDelta;
class TnDMConexao;
class TnModuloContabilDocumento;
struct TnRecursoDM;

namespace nFprCabecalhoTitulos
{

// The header's columns whose names differ between payables and receivables.
struct TnColunas {
    QString Codigo;     // the header's code within the office
    QString Valor;      // its total
    QString Emissao;    // its date of issue
    QString Vencimento; // the first instalment's due date
    QString Origem;     // where it comes from (1 typed, 2 negotiated)
};

// The fields a header and its instalments declare alike, each required and taken from its list: the office, the
// person (`caption` "Fornecedor" or "Cliente") and the chart's account ("Plano Despesa" or "Plano Receita").
void CampoDeEscritorio(TnRecursoDM &r);
void CampoDePessoa(TnRecursoDM &r, const QString &caption);
void CampoDeConta(TnRecursoDM &r, const QString &caption);

// A new header, or one stored without instalments: only then may its plan be made.
bool PodeGerarParcelas(const TnClientDataSet &ds);

// What the plan needs typed (count, kind of due date, days between instalments, total, first due date), each
// refused on its own field.
void ConferirPlano(const TnClientDataSet &ds, const TnColunas &c);

// The instalment editor ("Detalhamento de Títulos") on the plan of the header under the cursor, of `tipo`
// (nFprParcelamento::TnListaTitulos::Pagar or Receber): true with `plano` holding what the person confirmed, false
// when the editor was cancelled (`plano` untouched).
bool EditarParcelas(const TnClientDataSet &ds, const TnColunas &c, int tipo, QList<nFprParcelamento::TnParcela> &plano);

// Saves the header with the confirmed `plano`, which is cleared afterwards, also when the save fails.
void GravarComPlano(TnClientDataSet &ds, QList<nFprParcelamento::TnParcela> &plano);

using TnGravarParcelas = QList<qint64> (*)(TnDMConexao &con, const TnDadosParcelas &dados,
                                           const QList<nFprParcelamento::TnParcela> &parcelas);

// The instalments of the header being written (its delta), through `gravar` on `con`: the confirmed `plano` when it
// has the header's count, else the total split evenly; nothing for a header without a count. A plan that does not
// add up to the total is refused.
void GravarParcelas(TnDMConexao &con, const TnDelta &delta, const TnColunas &c,
                    const QList<nFprParcelamento::TnParcela> &plano, TnGravarParcelas gravar);

// The kind of the chart's account `conta` (1 synthetic, 2 analytic); 0 when there is no such account.
int TipoConta(TnDMConexao &con, const QVariant &conta);

// An instalment's own checks: a value above 0, a due date not before its entry date, an analytic account; the
// instalment's columns named as `valor`, `lancamento` and `vencimento`.
void ConferirParcela(const TnClientDataSet &ds, TnDMConexao &con, const QString &valor, const QString &lancamento,
                     const QString &vencimento);

// What the accounting-entry module is given of a header (office, header, person, date of issue, total), each
// column read through `valor`.
QList<QPair<QString, QVariant>> ValoresContabeis(const std::function<QVariant(const QString &coluna)> &valor,
                                                 const TnColunas &c);

// "Integração Contábil": the entries of the stored header under the cursor in `modulo`'s window; nothing for a
// header not stored yet.
void AbrirIntegracaoContabil(const TnClientDataSet &ds, const TnColunas &c, TnModuloContabilDocumento &modulo);

} // namespace nFprCabecalhoTitulos
