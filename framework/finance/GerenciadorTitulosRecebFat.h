// The spread of a billing receipt: the unified line of a received title (value, interest, fine, discount, fee and
// change as the user gave them) becomes the origin lines really posted: one revenue line per item of the title's
// service invoice, in proportion to the part of the invoice the receipt covers, one line per tax withheld on it,
// or one line against the title's account when it has no invoice.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/core/Exceptions.h"
#include "framework/finance/Transacao.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// A refusal of the spread; the user sees its message.
class EValidacaoTituloRecebFat : public EnException
{
  public:
    using EnException::EnException;
};

// A service invoice as the spread sees it.
struct TnServicoNota {
    struct Item {
        Decimal Valor;
        int CodigoServico = 0;
        QString DescrServico;
        int CodigoConta = 0;
        // Above 0 revenue; 0 or below a deduction (a bonus, a change given back).
        int Sinal = 1;
    };
    int CodigoEscrit = 0;
    QString SerieNS;
    int NumeroNS = 0;
    Decimal ValorTotal;
    // Withheld on the invoice, in the order the spread posts them.
    Decimal IRRF, CSLL, PIS, COFINS, ISS, INSS;
    std::vector<Item> Itens;
};

namespace TnServicoNotaDAO
{
// The invoice of a billing receivable (its series and number), none when it has no invoice.
std::optional<TnServicoNota> PegarServicoNotaByContaReceber(int codigoEscrit, const QString &numeroDctoCR);
} // namespace TnServicoNotaDAO

// What the spread reads of an office's configuration (CFGESCRITORIO).
struct TnCfgEscritorio {
    struct Imposto {
        int CodigoConta = 0;
        QString DescrConta;
        int CodigoHistorico = 0;
    };
    int CodigoEscrit = -1;
    // IRRF, CSLL, PIS, COFINS, ISS, INSS.
    Imposto Impostos[6];
    int CodigoHistCred = 0;
    QString ComplHistCred;
    int ServicoTroco = 0;
    int ContaServicoTroco = 0;
};

namespace TnCfgEscritorioDAO
{
TnCfgEscritorio PegarCfgEscritorioByEscritorio(int codigoEscrit);
} // namespace TnCfgEscritorioDAO

// An open (or, for a stored transaction, settled by it) billing receivable as a title: person, dates, value,
// balance (its value less what its receipts took), account and history. None when the receivable does not exist.
std::optional<TTitulo> nFprTituloFaturamento(int codigoEscrit, const QString &numeroDctoCR);

class TnGerenciadorTitulosRecebFat
{
  public:
    TnGerenciadorTitulosRecebFat();

    TTransacao *Transacao = nullptr;
    // A re-spread of an edited unified line; null for a new selection.
    TConta *ContaUnificada = nullptr;
    // A new selection: the title, its invoice (none: one line on the title's account), the unified line's
    // account, description and currency and the value received.
    std::optional<TTitulo> Titulo;
    std::optional<TnServicoNota> ServicoNota;
    int CodigoConta = 0;
    QString DescrConta;
    int CodigoMoeda = 0;
    Decimal ValorRecebido;
    // The base of the spread and the share of the invoice the receipt covers (after SetarTitulo).
    Decimal ValorTotal;
    Decimal Percent;

    // Asks for the cash account that takes the counterpart of a fee received without a value; false when the
    // user gave up. Unset: the framework's value prompt.
    std::function<bool(int &codigoCaixaConta)> PerguntarContaCaixaTarifa;

    // Builds the lines of the title (replacing those it had) and answers 0; raises EValidacaoTituloRecebFat with
    // nothing changed when the values or the office's configuration do not allow them.
    int SetarTitulo();
    // Removes every origin and calculated line of the title (the unified line stays).
    void RemoverTitulo(const TTitulo &titulo);

  private:
    void Validar(const TConta &u);
    void Espalhar(TConta &u);
    void LinhaUnica(TConta &u);
    void AdicionarLinha(TConta &u, const Decimal &valor, int conta, const QString &descr, int natureza);
    void EscolherContaTarifa();
    const TnCfgEscritorio &Cfg();

    int FCodigoContaCaixaContaTarifa = 0;
    QString FDescrContaCaixaContaTarifa;
    TnCfgEscritorio FCfgEscritorio;
};

// The observation of a spread line from its template: [NOMECLIFOR] the person, [NRDOCUMENTO] the title code,
// [OBS] the title's history, [NOMSER] `nomeServico` (every occurrence, any letter case).
QString nFprConverterObservacaoFat(const QString &modelo, const TTitulo &titulo, const QString &nomeServico);
