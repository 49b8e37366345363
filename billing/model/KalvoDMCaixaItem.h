// Items of a cash entry (one per office service), their mirror as the client's variable services, the advance
// payments they consume, and the open titles a cash entry settles (entity and browse).
#pragma once

#include "billing/model/KalvoMensagens.h"

#include "framework/contracts/CaixaItem.h"
#include "framework/modules/DMClientDataSet.h"

#include <QDate>
#include <QList>

class TnDMConexao;

namespace KalvoCaixaItem
{
// The cash-item key: the office in four digits, the entry sequence in six and the service in four, zero-padded
// (a longer number keeps all its digits).
QString ChaveCaixaItem(int codigoEscrit, int seqLcto, int codigoServico);
// The cash-entry relation key of receipts and payments booked from a cash entry: "CX", the office in four digits
// and the entry sequence in six.
QString ChaveRelacCaixa(int codigoEscrit, int seqLcto);
} // namespace KalvoCaixaItem

class TKalvoDMCaixaItem : public TnDM<TKalvoDMCaixaItem>, public IKalvoCaixaItem
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SEQLCTO;CODIGOSERVICOESCRIT"); }

    void DataModuleCreate() override;
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ValidarDado() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterDelete() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // ---- what the cash-entry module calls
    void DefinirTitulo(const QString &titulo, int tipoConta, bool chaveRelacIsNull) override;
    bool AtualizarValores(const Decimal &valorParc, const Decimal &valorTot, const Decimal &valorCaixaParc,
                          int operacao, int codigoEscrit, int seqLcto, const QDate &dataLcto) override;
    Decimal ValorTotal() const override { return FValorTotal; }
    Decimal ValorParcial() const override { return FValorParcial; }
    Decimal ValorRestante() const override { return FValorRestante; }
    void BuscarContasClientes(int codigoEscrit, int codigoCliente, int tipoConta, bool buscarContas,
                              bool estaInserindo) override;
    QList<TnTituloCaixa> Titulos() const override { return FTitulos; }
    bool TitulosHabilitados() const override { return FTitulosHabilitados; }
    void BaixarTitulo(int indice, const TnBaixaCaixa &baixa) override;

    // The title panel: its title, column heading, status text ("* Já possui ..." for a title already partly
    // settled) and the three totals as shown.
    const QString &Titulo() const { return FTitulo; }
    const QString &Cabecalho() const { return FCabecalho; }
    QString TextoStatus(int indice) const;

    // The advance-payment action ("Pagamento de Antecipação de Clientes", Alt+I): opens the process that pays
    // the client's variable services from this cash entry. Only while the cash entry has no relation key.
    Q_INVOKABLE void PagamentoAntecipacao();
    // A title of the list checked by the person: asks for the amount, fine, interest and discount and books it.
    // False when cancelled or refused with a warning; other refusals throw EnException.
    Q_INVOKABLE bool MarcarTitulo(int indice);
    // Opens the title at `indice` (the first when out of range) in its record form.
    Q_INVOKABLE void actAbrirContaPagarReceber(int indice);
    bool AntecipacaoHabilitada() const { return FAntecipacaoHabilitada; }
    // Off while the advance-payment process inserts its own items.
    bool ChamarAcaoALT_I() const { return FChamarAcaoALT_I; }
    void SetChamarAcaoALT_I(bool v) { FChamarAcaoALT_I = v; }

    int CodigoEscritorio() const { return FCodigoEscritorio; }
    int SeqLcto() const { return FSeqLcto; }
    int TipoConta() const { return FTipoConta; }
    void SetTipoConta(int v) { FTipoConta = v; }

  private:
    struct TnCaixa {
        bool existe = false;
        QVariant cliente, caixaConta, caixaPlano;
    };
    TnCaixa LerCaixa(int codigoEscrit, int seqLcto, TnDMConexao &con) const;
    void Espelhar(TnDelta &delta, TnUpdateKind kind, TnDMConexao &con);
    void AjustarAntecipacao(TnDelta &delta, const TnCaixa &caixa, TnDMConexao &con);
    void LiberarAntecipacao(TnDelta &delta, TnDMConexao &con);
    void BaixarReceber(const TnTituloCaixa &t, const TnBaixaCaixa &baixa);
    void BaixarPagar(const TnTituloCaixa &t, const TnBaixaCaixa &baixa);
    void LerPlanosEscritorio();

    int FCodigoEscritorio = -1;
    int FSeqLcto = 0;
    QDate FDataLctoCaixa;
    int FTipoConta = 0;
    Decimal FValorTotal, FValorParcial, FValorRestante, FValorCaixaParcial;
    Decimal FValorCaixaItem;
    bool FChamarAcaoALT_I = true;
    bool FAntecipacaoHabilitada = true;
    // Totals before the item being posted changed them (restored when the post is refused).
    Decimal FTotaisAntes[4];

    QString FTitulo, FCabecalho;
    QList<TnTituloCaixa> FTitulos;
    bool FTitulosHabilitados = false;

    int FCodigoEscritorioAntCR = -1, FCodigoEscritorioAntCP = -1;
    QVariant FPlanosCR[4]; // multa, juro, desconto, tarifa
    QVariant FPlanosCP[4]; // pagamento, juro, multa, desconto
    bool FOKCaixaPlanoCR = false, FOKCaixaPlanoCP = false;
};

class TKalvoDCCaixaItem : public TnDM<TKalvoDCCaixaItem>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;SEQLCTO;CODIGOSERVICOESCRIT"); }
};
