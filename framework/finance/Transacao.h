// The financial transaction model: one transaction (an FPRACERTO row) with its origin, calculated and destination
// lines, its validation, and the writing of all its tables (FPRACERTO, FPRACERTOCX, FPRCAIXA, FPRCONTASALDO and
// the title links) in one database transaction.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/finance/Cheque.h"
#include "framework/finance/RateioCentroCusto.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The title an origin line settles (empty code: the line settles none).
struct TTitulo {
    QString FCodigoTitulo;
    QString FDocumento;
    QString FNomePessoa;
    QString FObservacao;
    int FCodigoReceberCab = 0;
    int FCodigoReceber = 0;
    int FCodigoPagarCab = 0;
    int FCodigoPagar = 0;
    // The invoice of a billing receipt (a cash sale).
    QString FSerieNS;
    int FNumeroNS = 0;
    // A receivable of billing (CONTARECEBER) that a billing receipt settles: its document, also the title code.
    QString FNumeroDctoCR;
    // What the line's detail shows of the title: its person, dates, balance and account; a negotiated title
    // (FOrigemDoc 2) carries the interest, fine and discount of its negotiation, which a settlement may not lower.
    int FCodigoPessoa = 0;
    QDate FDataLcto;
    QDate FDataVencto;
    Decimal FSaldo;
    int FCodigoConta = 0;
    int FOrigemDoc = 0;
    Decimal FJuro;
    Decimal FMulta;
    Decimal FDesconto;
    bool TemTitulo() const { return !FCodigoTitulo.trimmed().isEmpty(); }
    // The instalment's code on its side (payable or receivable; a line settles one of them).
    int CodigoParcela() const { return FCodigoPagar > 0 ? FCodigoPagar : FCodigoReceber; }
};

// One line of a transaction: an account moved by a value, or a title settled.
class TConta
{
  public:
    int HashCode = 0;
    int CodigoEscrit = 0;
    int CodigoConta = 0;
    QString DescrConta;
    TTitulo Titulo;
    int Moeda = 0;
    QString NomeMoeda;
    // Reais per unit of the account's currency on the transaction date (1 for the Real).
    Decimal Cotacao = Decimal(1);
    int ModalidadeConta = 0;
    Decimal ValorConta;
    Decimal Juro;
    Decimal Multa;
    Decimal Desconto;
    Decimal Tarifa;
    Decimal Troco;
    QDate DataDevTroco;
    // The contractual increase of a sale-integration title (shown, not edited).
    Decimal Acrescimo;
    int CodigoHistorico = 0;
    QString Observacao;
    // 0 none, 1 insert, 2 edit, 3 remove.
    int Operacao = 1;
    // -1 credit, 1 debit.
    int TipoMovimento = 1;
    // 1 origin, 2 destination, 3 calculated origin.
    int OrigemCaixa = 1;
    // The cash entry written for the line (0 until saved).
    int CodigoCaixa = 0;
    // A calculated line made from an origin line's charge: that line and the charge (TTipoCalculo); 0 for one
    // entered as it stands.
    int HashOrigem = 0;
    int TipoCalculo = 0;
    // On an origin line: the part of its interest + fine - discount that calculated lines carry on their own
    // accounts, so the line's cash entry no longer does.
    Decimal EncargosLancados;
    // A line of a billing receipt's spread: the unified line (the received title) it was made from.
    int HashUnificada = 0;

    // The cheques of the line: 2 once it has some (1 otherwise), with the expected date of the last one given.
    std::vector<TnCheque> Cheques;
    int ModoLcto = 1;
    QDate ChequePrevisao;
    TnCheque &AddCheque(TnCheque cheque);
    bool DelCheque(int hashCode);
    TnCheque *GetCheque(int hashCode);
    // The cheques' values, each step rounded to cents.
    Decimal TotalCheques() const;

    // The cost-centre shares of the line; automatic while they are the account's fixed split, which then follows
    // the line's value.
    std::vector<TRateioCentroCusto> CentroCusto;
    bool RateioAutomatico = false;
    TRateioCentroCusto &AddRateioCC(TRateioCentroCusto rateio);
    bool DelRateioCC(int hashCode);
    TRateioCentroCusto *GetRateioCC(int hashCode);
    Decimal TotalRateio() const;
    // Whether the line can be apportioned: it has shares, or its account lies under an account with apportionment.
    bool GetTemRateioCentroCusto() const;

    // Value + interest + fine - discount, in the account's currency.
    Decimal ValorTotal() const { return ValorConta + Juro + Multa - Desconto; }
    // What the line's own cash entry moves: its total less the charges that calculated lines carry.
    Decimal ValorLancado() const { return ValorTotal() - EncargosLancados; }
    // That value in reais, rounded to cents.
    Decimal ValorReais() const;
};

// Which side of the transaction a dialog works on.
enum TTipoChamada { tcNenhuma = 0, tcOrigem = 1, tcDestino = 2, tcOrigemCalc = 3 };

// The charge a calculated origin line stands for.
enum TTipoCalculo { tclNenhum = 0, tclJuro = 1, tclMulta = 2, tclDesconto = 3, tclTarifa = 4, tclTroco = 5 };

struct TMensagem {
    QString Mensagem;
    int Tipo = 0; // message-tree kind: 0 error, 1 warning, 4 information, 5 success
};

struct TListaBaixar {
    int CodigoEscrit = 0;
    int CodigoCab = 0;
    int CodigoTit = 0;
    QString Documento; // a billing receivable's document ("U77"), given in the title's place
    // What to settle of the title, as typed in its detail ("120,50"); empty: what the detail proposes (the whole
    // balance, no charges).
    QString Valor, Juro, Multa, Desconto;
    // The history of the line, which the detail asks for with the amounts.
    QString Historico;
    // What was given, as the detail's "alias=value" entries (pValorConta, pJuroConta, pMultaConta,
    // pDescontoConta, pHistorico).
    QStringList Valores() const;
};

// Parses the editor's list of titles to settle: items separated by ",", each "office|header|title|", optionally
// followed by the value, interest, fine and discount to settle and the line's history
// "valor|juro|multa|desconto|histórico|" (any of them empty).
// A part ends with "|": a comma inside a part is an amount's decimal comma.
QList<TListaBaixar> nFprLerListaTitulosBaixar(const QString &texto);

class TTransacao
{
  public:
    // The instance of this process: every editor and dialog of the process works on it.
    static TTransacao &GetInstance();
    static bool ExisteObjeto();
    // The process lets go of its model; a holder of a share (Compartilhar) keeps its own alive until it lets go.
    static void Destruir();
    // A share of the process's model (made when there is none): an editor holds the model through it, so it never
    // reaches a model freed under it, whoever ends the process's.
    static std::shared_ptr<TTransacao> Compartilhar();
    // The holder lets go of its share (`modelo` becomes empty). When it was the process's model and nobody but the
    // process holds it any more, the process lets go of it too, and the answer is true.
    static bool Liberar(std::shared_ptr<TTransacao> &modelo);

    TTransacao();
    ~TTransacao();
    TTransacao(const TTransacao &) = delete;
    TTransacao &operator=(const TTransacao &) = delete;

    // Empties the lines, messages and totals; keeps nothing of the previous transaction.
    void Clear();

    int CodigoEscrit = 0;
    int CodigoTransacao = 0; // 0 = new
    QDate DataTransacao;
    int FinalidadeAcerto = 1; // 1 receipt, 2 payment, 3 movement
    int TipoAcerto = 1;
    int CodigoPessoaFin = 0;
    int OrigemDado = 2;
    bool GerarUmaTransacaoPorTitulo = false;
    // The user's insert, update and delete rights by purpose are required on save and delete; off for the
    // integrations that other modules run under their own rights.
    bool VerificarDireitos = true;

    std::vector<std::unique_ptr<TConta>> Origem;
    std::vector<std::unique_ptr<TConta>> OrigemCalc;
    std::vector<std::unique_ptr<TConta>> Destino;
    std::vector<std::unique_ptr<TConta>> OrigemRetirada;
    // A billing receipt: one unified line per received title, with the value and the charges the user gave it;
    // its origin lines are the spread of it (not saved themselves: each becomes a receipt of the receivable).
    std::vector<std::unique_ptr<TConta>> OrigemUnif;
    // A billing receipt's lines are made by its spread only while this is set.
    bool HabilitarInsercaoOrigem = false;
    TConta *OrigemCurrent = nullptr;
    TConta *DestinoCurrent = nullptr;
    TConta *OrigemCalcCurrent = nullptr;
    TConta *ContaCurrent = nullptr;

    Decimal TotalOrigem;
    Decimal TotalDestino;
    Decimal TotalDiferenca;

    QList<TMensagem> ListaMensagens;
    QList<TListaBaixar> ListaTitulosBaixar;
    bool OperacaoSucesso = false;
    int TransacoesGravadas = 0; // what the last save wrote: this one, or one per title
    bool TemAlteracao = false;
    bool DesabilitarOrigem = false;
    bool RemoverCheques = false;

    // New lines, with the movement type of their side for the transaction's purpose.
    TConta &AddContaOrigem();
    TConta &AddContaDestino();
    TConta &AddContaOrigemCalc();
    // A receipt of billing receivables (kind 7).
    bool EhRecebimentoFaturamento() const { return TipoAcerto == 7 && FinalidadeAcerto == 1; }
    TConta &AddContaOrigemUnif();
    TConta *GetContaOrigemUnif(int hashCode) const;
    // The unified line of a billing title, by the title's code.
    TConta *ContaUnificadaDoTitulo(const QString &codigoTitulo) const;
    // Removes every origin and calculated line that settles the title; with `unificada` its unified line too.
    void RemoverContasTitulo(const QString &codigoTitulo, bool unificada);
    TConta *GetContaOrigem(int hashCode) const;
    TConta *GetContaDestino(int hashCode) const;
    TConta *GetContaOrigemCalc(int hashCode) const;
    // The line of a grid kind (1 origin, 2 destination, 3 calculated) by its code, and that kind's current line.
    TConta *GetConta(int tipoChamada, int hashCode) const;
    TConta *GetContaCurrent(int tipoChamada) const;
    // Removes the line of any side; false when no line has the code.
    bool RemoverConta(int hashCode);
    // An origin line whose title was taken back: kept aside (not saved) so that choosing the title again brings it
    // back with what was typed into it. ReporContaTitulo answers nullptr when no line of the title was kept.
    void RetirarContaTitulo(int hashCode);
    TConta *ReporContaTitulo(int codigoTitulo);

    // Receipts and payments: each charge of an origin line (interest, fine, discount, fee) becomes a calculated
    // line on the account the office's financial configuration gives for it, with its history; the origin line's
    // cash entry keeps only its value. A charge without a configured account stays on its line as before. Lines
    // made earlier follow the charges (kept while the charge stays, so their shares stay too); totals follow.
    void ProcessarContasAdicionaisOrigem();
    // The calculated lines made from the origin line `hashOrigem`.
    std::vector<TConta *> ContasCalculadas(int hashOrigem) const;

    void SetCodigoConta(TConta &conta, int codigoConta);
    void SetValorConta(TConta &conta, const Decimal &valor);
    // Totals in reais with their sign (debits positive): the difference is 0 when the transaction balances.
    void RecalcularTotais();

    // The line takes the quote of its currency on the transaction date (1 for an account in reais); false, with
    // the quote left as it was, when the currency has no quote on exactly that date.
    bool CarregarFprCotacao(TConta &conta) const;
    // Every line's quote again (after the date changed); false when a currency lacks the date's quote.
    bool AtualizarCotacoes();
    // The quote of `moeda` on exactly `data` (1 for the Real, 0); none when the register has no such quote.
    static std::optional<Decimal> PegarCotacao(int moeda, const QDate &data);
    static QString PegarNomeMoeda(int moeda);
    // Origin lines that settle a title.
    int QuantidadeTituloSelecionado() const;

    // Reads the stored transaction CodigoEscrit/CodigoTransacao; false with a message when it is not found.
    bool CarregarTransacao();

    // Fills ListaMensagens with what stops the save; true when there is nothing.
    bool ValidarTransacao();
    // What stops a cheque from being saved (number, bank, value, emission date); with `mostrar` the reasons also go
    // to ListaMensagens.
    bool ValidarCheque(const TnCheque &cheque, bool mostrar, QStringList *motivos = nullptr);
    // A line without shares of an account whose fixed split adds up to 100 % takes it (true when it did).
    bool ProporRateioAutomatico(TConta &conta);
    // Validates, then writes every table in one transaction (inside the caller's when one is open): the
    // transaction code and the cash codes are taken there. OperacaoSucesso tells the outcome; on failure the
    // messages say why and nothing is written.
    bool Salvar();

    // The messages of the last validation, save or deletion, joined by spaces.
    QString TextoMensagens() const;

    bool ValidarDeletar();
    // Removes the stored transaction with its lines, cash entries and balances.
    bool Deletar();

    // What is left to pay of the line's payable title, counting back what this stored transaction paid of it.
    Decimal SaldoTituloPagar(const TConta &conta, bool *existe = nullptr) const;
    // The same for the line's title of either side (payable or receivable).
    Decimal SaldoTitulo(const TConta &conta, bool *existe = nullptr) const;

  private:
    void TomarMoeda(TConta &conta) const;
    // The origin line's EncargosLancados from the calculated lines made from it.
    void AtualizarEncargosLancados(TConta &origem) const;
    void RemoverCalculadas(int hashOrigem);
    void ApagarCalculadas(const std::function<bool(const TConta &)> &apagar);
    TConta &NovaConta(std::vector<std::unique_ptr<TConta>> &lista, int origemCaixa, int tipoMovimento);
    void Mensagem(const QString &texto, int tipo = 0);
    int TipoMovimentoOrigem() const;
    // `agora`: the moment the transaction is written, stamped on its header and its cash entries alike.
    void GravarLinhas(const QDateTime &agora);
    void RemoverLinhasGravadas();
    // A billing receipt: each unified line becomes a receipt of its receivable (CONTARECEBIDA, linked in
    // FPRACERTOCXFINCR) and the receivable's status follows; taken back with the stored lines.
    void GravarRecebimentosFaturamento();
    void EstornarRecebimentosFaturamento();
    void CarregarRecebimentosFaturamento();
    void ValidarRecebimentosFaturamento();
    void ValidarChequesRateios(const TConta &c, int linha);
    void CarregarChequesRateios(TConta &c);
    void GravarChequesRateios(TConta &c);
    void AtualizarChequesGravados(bool manterDoModelo);
    // The cheques the stored transaction held before it was rewritten or removed.
    QList<int> FChequesGravados;
    int FProximoHash = 0;
};

// The instance of this process (same as TTransacao::GetInstance()).
TTransacao &Transacao();

// Adds `valor` (a debit when tipoMovimento is 1, a credit when -1; negative to take it away) to the account's
// daily totals, inside the caller's transaction.
void nFprAjustarSaldoConta(int codigoEscrit, int codigoConta, const QDate &data, int tipoMovimento,
                           const Decimal &valor);

// The later transactions (codes as text) that move a cheque of transaction `codigoAcerto`.
QStringList nFprTransacoesPosterioresCheques(int codigoEscrit, int codigoAcerto);
// The later transactions that move cheque `codigoCheque` after transaction `codigoAcerto` of date `data`.
QStringList nFprTransacoesPosterioresCheque(int codigoEscrit, int codigoCheque, const QDate &data, int codigoAcerto);
