// The transaction editor: one receipt, payment or movement of an office, entered, reloaded, saved, cancelled
// or deleted through the process's transaction model.
#pragma once

#include "financial/transactions/FprDMFprAcertoDoc.h"
#include "financial/transactions/FprDPAreaTrabalho.h"
#include "framework/contracts/AjusteHistoricos.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <memory>

class TTransacao;
class TConta;

class TnFprDPTransacao : public TnDMPowerParamTab, public IFprEditorTransacao, public IKalvoAjusteHistoricos
{
    Q_OBJECT
  public:
    TnFprDPTransacao();
    ~TnFprDPTransacao() override;
    static QString PegarVerificaSelecao();

    void DataModuleCreate() override;
    void ValidarDado() override;
    // Opens the transaction of the parameters (new when pCodigoAcerto is 0) in the model and the line grids.
    // Lines given as "account=value;..." in pContasOrigem and pContasDestino are added and the transaction is
    // saved in the same run (the way to enter lines from the panel or the command line).
    void Executar() override;
    void actGravarExecute() override;
    // Back to the stored state of the transaction (a new one starts over empty).
    void actCancelarExecute() override;
    // "Excluir Transação" (Ctrl+Shift+E): after the user's delete right and a confirmation, deletes the stored
    // transaction (what it settled is given back in the same write) and starts a new entry.
    Q_INVOKABLE bool ExcluirTransacao();
    // "Títulos Integração" (Ctrl+Shift+L, transactions of the rental, sale, billing and incorporation
    // integrations): the read-only list of what the transaction settled.
    Q_INVOKABLE void TitulosIntegracao();
    // "Imprimir Recibo" (Ctrl+Shift+I): the receipt of the stored transaction, in the report viewer.
    Q_INVOKABLE void ImprimirRecibo();
    // The receipt's report name for the edition and purpose (empty when the transaction offers none).
    static QString RelatorioRecibo(int produto, int finalidade);
    // "Documentos Diversos" (Ctrl+Shift+D): the documents of the transaction; they are written with its save.
    Q_INVOKABLE void AbrirDocumentos();
    Q_INVOKABLE bool DocumentosPendentes() const { return FDocumentos.TemAlteracoes(); }
    // A history adjustment of the transaction the caller's parameters name: it is opened, and its entries are
    // generated again and/or given one complement; answers whether anything changed.
    bool RecriarContabilizacoes(int acerto, bool regenerar, bool ajustarComplemento, const QString &texto) override;

    bool FecharJanela() override;
    bool TemAlteracaoPendente() const override;
    // Its own window (the proposed destination drawn grey).
    QString GetFormClass() const override { return QStringLiteral("TnFrmTransacao"); }

    // Lines as the grids edit them: a new line of a side, its account and value.
    Q_INVOKABLE int AdicionarOrigem(int codigoConta, const QString &valor);
    Q_INVOKABLE int AdicionarDestino(int codigoConta, const QString &valor);
    Q_INVOKABLE void AlterarConta(int hashCode, int codigoConta);
    Q_INVOKABLE void AlterarValor(int hashCode, const QString &valor);
    Q_INVOKABLE void RemoverLinha(int hashCode);

    TTransacao &Transacao() const { return *FTransacao; }
    // The grids: one row per line (HASHCODE, CODIGOCONTA, DESCRCONTA, VALOR, TIPOMOVCAIXA, MODALIDADECONTA).
    TnClientDataSet &CdsOrigem() { return FCdsOrigem; }
    TnClientDataSet &CdsDestino() { return FCdsDestino; }
    TnClientDataSet &CdsOrigemCalc() { return FCdsOrigemCalc; }
    TnClientDataSet &CdsOrigemUnif() { return FCdsOrigemUnif; }
    // The header label: office, operation, date and origin of data.
    QString LblTransacao() const;
    // The grids' columns are laid out for a 1280x1024 screen: their display widths follow a screen of
    // `largura` x `altura` (the screen the editor opens on, when it is made).
    Q_INVOKABLE void EscalarColunas(int largura, int altura);
    // The balance the window shows in its own panel under the destinations ("Saldo: 30,00"), and its colour: red
    // while the sides differ, green once they balance, black while both totals are 0 (a colour name "#rrggbb").
    Q_INVOKABLE QString TextoSaldo() const;
    // A stored transaction's last alteration for the window's status panel: "Última Alteração de <user> em
    // dd/mm/yyyy hh:mm:ss"; empty for a new one or one never altered.
    Q_INVOKABLE QString TextoUltimaAlteracao() const;
    Q_INVOKABLE QString CorSaldo() const;

  signals:
    // The destination grid read its footer again: the totals the balance is made of may have changed.
    void TotaisLidos();

  private:
    void LerParametros();
    // After a save (from the window) or a delete: a new transaction of the same office, purpose and date.
    void IniciarNovaEntrada();
    // "Excluir Transação" and "Imprimir Recibo" follow the transaction that is open.
    void AtualizarBotoesTransacao();
    void RemoverOrigemUnificada(int linha);
    void AtualizarGrades();
    void MostrarMensagensModelo();
    TConta &Linha(int hashCode) const;
    void AdicionarLinhas(const QString &texto, bool origem);
    // A new empty line of a side (refused when the origin is closed to changes).
    TConta &NovaLinha(bool origem);
    // A destination line without value gets what is left to balance the transaction.
    void ProporValorDestino(TConta &c);
    // The row under a grid's cursor becomes the line the commands work on.
    void TomarLinhaAtual(const TnClientDataSet &cds, int linha, bool origem);
    // "Detalhamento" (F6): the detail of the current line; its charges and date come back to the transaction.
    void Detalhamento();
    void AplicarData(const QDate &data);
    // The origin lines' charges to the calculated lines on their configured accounts.
    void ProcessarContasAdicionais();
    // The line of `hashCode` on `codigoConta`; answers the line that holds it now (a stored line is replaced).
    int TrocarConta(int hashCode, int codigoConta);
    QString Rodape(bool origem) const;
    // "Contas a Pagar" (Shift+Ctrl+T): the payable titles the payment settles.
    void Titulos();
    void AtualizarBotaoTitulos();
    // "Cheques" (Ctrl+Shift+Q) and "Rateio Centros de Custo Financeiro" (Ctrl+Shift+U) of the current line, and
    // when they can be used.
    void AtualizarBotoesLinha();
    TConta &LinhaAtual() const;
    void AbrirChequesLinha();
    void AbrirRateioLinha();
    // The cell the grid of a side goes to after it is read again: the value of a line left without one by the
    // cheques dialog (once); none otherwise.
    std::pair<int, QString> CelulaValorPendente(bool origem);
    // After a value typed into a grid row: the apportionment dialog, when the line's account asks for one.
    void VerificarRateio(int hashCode, bool origem);
    // Enter on a destination value: a line higher up goes on to the next one; on the last line, another line while
    // the transaction does not balance (not when each title makes its own transaction), the save when a line just
    // entered balances it (its cheques first, for a bank paying or a cheque account taking a transfer).
    void AposValorDestino(int hashCode);
    // The same from a typed cell, with the protections of the window's actions.
    void SeguirDestino(int hashCode);
    // Enter on an origin value: a line just entered without account has it typed; with one, its detail dialog
    // opens, its shares are asked for and a new line is entered; a line changed higher up goes on to the next one.
    // `digitado` false: Enter on a value left as it was (the line is passed over as it stands).
    void AposValorOrigem(int hashCode, bool digitado = true);
    // Enter on a value cell nothing was typed into goes on as a typed value does: the origin's line by its state, a
    // destination line higher up to the next one, the destination line just entered as it stands; Shift+Enter goes
    // back to the account. False when the key is not that (the cell is opened for typing).
    bool EnterNoValor(bool origem, int linha, int tecla, int modificadores);
    // Shift+Enter on a value goes back to the line's account (false for any other key).
    bool VoltarAConta(int hashCode, int tecla, int modificadores);
    // An account typed into a grid row (its code, classification, description or person's CPF/CNPJ): the row takes
    // it, a destination row is proposed what balances the transaction (a cheque account's cheques are asked for
    // instead, and a transfer's origin on one too), and the cursor goes on to the value.
    void AposContaDigitada(int hashCode, bool origem, const QString &texto);
    // Ctrl+Down on the origin, Ctrl+Up on the destination: the line being entered there is kept when it has an
    // account and dropped when not, the totals are computed again and the cursor goes to the other side's account.
    // False for any other key.
    bool PassarAoOutroLado(bool origem, int tecla, int modificadores);
    // Whether a modal window can be shown in this run.
    static bool PodeMostrarJanelas();
    // A new entry where windows are shown (after the run of a new transaction, a save or a cancel): a receipt or a
    // payment with titles on offer opens its titles at once (`abrirTitulos`: not when they were given in advance);
    // then a receipt that has origin lines goes on to the destination's account, anything else to the account of a
    // new origin line.
    void ComecarEntrada(bool abrirTitulos = true);
    // Whether the office has open titles of the purpose (the person's only, when one is given) to settle.
    bool TemTitulosEmOferta() const;
    // After the titles of a new receipt: the cash account of the client's contract is proposed as its destination
    // (the cursor on its account); without one the cursor stays on the origin.
    void ProporContaCaixa();

    // The run starts on the process's model: a model made anew since the editor took one (the process let go of
    // it) is the one the dialogs of the run work on.
    void SeguirModeloDoProcesso();

    // The editor's share of the process's model: the model lives as long as the editor holds it.
    std::shared_ptr<TTransacao> FTransacao;
    TnClientDataSet FCdsOrigem;
    TnClientDataSet FCdsOrigemCalc;
    TnClientDataSet FCdsOrigemUnif;
    TnClientDataSet FCdsDestino;
    int FCodigoEscrit = 0;
    int FCodigoAcerto = 0;
    int FFinalidadeAcerto = 0;
    QDate FDataOper;
    int FCodigoPessoa = 0;
    int FGerarUmaTransacaoPorTitulo = 0;
    QString FListaTitulosBaixar;
    // The grid in front (TTipoChamada) and the line under its cursor.
    int FTipoChamada = 0;
    int FHashAtual = 0;
    int FHashValorPendente = 0;
    QString FCampoPendente; // the field of that cell (the value when empty)
    QString FCampoDestino;  // the field under the destination grid's cursor
    QString FCampoOrigem;   // and under the origin's
    // The destination line proposed on the client's cash account, while it keeps that account (drawn grey).
    int FHashSugerida = 0;
    int FContaSugerida = 0;
    bool FFechando = false;       // saving because the window closes or runs again
    bool FContarGravacao = false; // the save is the run's item: the command line gave the lines
    TnFprDocumentosTransacao FDocumentos;
};
