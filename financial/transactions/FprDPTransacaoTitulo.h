// The titles a payment settles: the office's open payable instalments, filtered, chosen with Enter or Space; each
// chosen title becomes an origin line of the transaction valued at its balance. And the launcher the editor opens it
// with.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <memory>

class TnActionList;
class TTransacao;
class TConta;

class TnFprDPTransacaoTitulo : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    TnFprDPTransacaoTitulo();
    ~TnFprDPTransacaoTitulo() override;
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao();
    void DataModuleCreate() override;
    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    // Lists the titles the filters of the panel let through, the ones the transaction settles marked.
    void Executar() override;

    // Enter on a row: a title not chosen becomes a line of the transaction; a chosen one, after a question, leaves.
    Q_INVOKABLE void AlternarSelecao(int linha);
    // Every row chosen (the titles the editor was opened with).
    void SelecionarTodos();
    // Chooses the billing receivable of that document among the rows shown.
    void SelecionarDocumento(const QString &documento);
    TnClientDataSet &CdsTitulos() { return FCdsTitulos; }
    int QuantidadeTitulos() const { return FQuantidade; }
    // The transaction's line of the title of that code, if chosen.
    TConta *LinhaDoTitulo(int codigoTitulo) const;
    Decimal ValorTotalTitulos() const { return FSoma; }

  private:
    // The titles of the parameters (read again with `recarregar`, else those the editor's list keeps).
    void Carregar(bool recarregar = false);
    // A billing receipt: the office's open billing receivables; a chosen one is spread over its lines.
    void CarregarFaturamento();
    void AlternarFaturamento(int linha);
    TConta &CriarLinha(int linha);
    // The transaction's line of the title under the cursor (a billing receipt's: its unified line), if chosen.
    TConta *LinhaDaLinhaAtual() const;
    void Detalhamento();
    void AtualizarBotoes();
    QVariant Celula(int linha, const char *campo) const;
    void Marcar(int linha, bool selecionado, int hash);

    std::shared_ptr<TTransacao> FTransacao;
    TnClientDataSet FCdsTitulos;
    int FLinhaAtual = -1;
    // The count and the sum of the titles chosen, this dialog's own.
    int FQuantidade = 0;
    Decimal FSoma;
};

// Opens the titles of the transaction's office for a payment. The dialog is shown only when the transaction has
// no titles given in advance (those are all chosen at once); `data` and `gerarUmaPorTitulo` come back as the person
// left them, and the list of titles given in advance is emptied.
void AbrirTitulos(QDate &data, int &gerarUmaPorTitulo);
