// The cheques of one account line of a transaction: cheques of other issuers received, own cheques issued from a
// bank account, or received cheques passed on by a payment or a movement.
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <memory>

class TTransacao;
class TConta;
class TnCheque;

enum TnStatusCad { stInserindo, stExcluindo, stEditando };
enum TnTipoProcesso { poCadChequeProprio = 0, poCadChequeTerceiro = 1, poSelecionarCheque = 2 };

class TnFprDPTransacaoCheque : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    // Inserts the cheque of the panel into the line, or updates the one being edited; in the selection, filters
    // the cheques by emission date.
    void Executar() override;

    // The row's cheque leaves the line when it is in it, joins it otherwise (Enter on the grid).
    void AlternarSelecao(int linha);
    // "Editar": the row's cheque comes into the panel; "Executar" writes it back.
    void Editar(int linha);
    // "Excluir": after the question, the row's cheque leaves the line.
    void Excluir(int linha);
    // "Cancelar": back to inserting, the panel cleared.
    void CancelarEdicao();

    TnTipoProcesso TipoProcesso() const { return FTipoProcesso; }
    TnStatusCad StatusCad() const { return FStatusCad; }
    int CountCheque() const { return FCountCheque; }
    Decimal TotalCheque() const { return FTotalCheque; }
    TnClientDataSet &CdsCheque() { return FCdsCheque; }

  private:
    struct TRecFieldType {
        bool Grid = true;
        bool Required = false;
        bool Visible = false;
    };
    TConta &Conta() const;
    void AplicarConfiguracao();
    void LimparEntrada();
    void PreencherContaBancaria();
    void SugerirValor();
    void Recarregar();
    void AtualizarTotais();
    void SetStatusCad(TnStatusCad status);
    int HashDaLinha(int linha) const;
    // Refuses a stored received cheque that a later transaction moved.
    void VerificarMovimentoPosterior(const TnCheque &cheque) const;
    void PreencherDoBanco(TnCheque &cheque, int codigoCheque) const;

    std::shared_ptr<TTransacao> FTransacao;
    int FTipoChamada = 1;
    int FTipoMovimento = 1;
    int FHashConta = 0;
    int FHashCode = 0;    // the cheque being edited
    int FLinhaAtual = -1; // the grid's current row
    QString FCampoAtual;  // and the field of its current cell
    // A cheque ticked with Enter sends the cursor to the next row once the grid is read again (-1: it stays).
    int FLinhaSeguinte = -1;
    TnStatusCad FStatusCad = stInserindo;
    TnTipoProcesso FTipoProcesso = poCadChequeTerceiro;
    int FStatusCheque = 1;
    int FCountCheque = 0;
    Decimal FTotalCheque;
    QDate FDataInicial;
    QDate FDataFinal;
    bool FListarGravados = false; // the stored cheques of the office are offered (a new payment or movement)
    TnClientDataSet FCdsCheque;
    TRecFieldType FCodigoCliente, FCmpCodigoBanco, FCmpCodigoAgenciaBanc, FCmpNumeroConta, FCmpDigConta,
        FCmpCodigoConta, FCmpCodigoPessoaFin, FCmpNumeroCheque, FCmpValor, FCmpDataEmissao, FCmpDataPrevisao,
        FCmpNominal, FCmpDataInicial, FCmpDataFinal;
};

// Opens the cheques of the transaction's current line of grid `tipoChamada` (1 origin, 2 destination, 3
// calculated); the line's value becomes the cheques' total on closing.
void AbrirChequesConta(int tipoChamada, int tipoMovimento, int codigoPessoa, const QDate &dataInicial,
                       const QDate &dataFinal);
