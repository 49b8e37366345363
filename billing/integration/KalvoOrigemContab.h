// The accounting origin of billing (origin "FN"): the entries of service invoices, of receivables typed by hand
// and of receipts, from the office's accounting configuration and accounting tables.
#pragma once

#include "framework/finance/Contabilizacao.h"

#include <QHash>

class TnClientDataSet;

struct TKalvoParamsOrigemContab {
    int CodigoEscrit = -1;
    QDate DataInicial;
    QDate DataFinal;
    int Destino = 3;
    QString NumeroDcto;
    int CodigoCabecalho = 0;
    int NumeroNS = 0;
    QString SerieNS;
    bool ValidarJaExiste = false;
    // The generation date ([COMPET]); today when null.
    QDate DataGeracao;
};

class TKalvoOrigemContab : public TnOrigemContab
{
  public:
    bool ContabilizaFaturamento = false;
    bool ContabilizaContasReceber = false;
    bool ContabilizaRecebimentos = false;
    // Apportionment problems of invoice items (CodigoCliente, NomeCliente, CodigoServico, NomeServico,
    // CodigoErroRateio); optional, not owned.
    TnClientDataSet *CdsErroRateio = nullptr;
    TKalvoParamsOrigemContab Params;

    void Gerar() override;

    // The complement of a template: the history's text before its first "[" (in front for the export file
    // only), the template without its last character with its macros replaced, and the first bracketed span
    // left removed.
    struct TnDadosComplemento {
        int Historico = 0;
        int Servico = 0;
        int Cliente = 0;
        int Pessoa = 0;
        QString Template;
        QString Numero;
        QString Observacao;
        QString Serie;
        QDate Emissao;
    };
    static TnDadosComplemento Dados(int historico, int servico, int cliente, const QString &modelo,
                                    const QString &numero, const QString &observacao = QString(),
                                    const QString &serie = QString(), const QDate &emissao = QDate());
    QString Complemento(const TnDadosComplemento &d) const;

  private:
    struct TnTabela {
        int Historico = 0;
        QString Complemento;
        qint64 Conta = 0;
    };
    void CarregarConfiguracao();
    void PassarNotas(int forma);
    void PassarContasReceber();
    void PassarRecebimentos();
    void MontarRateioItem(int cliente, const QString &nomeCliente, int servico, const QString &nomeServico);
    void MontarRateioConta(int conta);
    // The client's accounting account; 0 with the client error counted when the client has no person.
    qint64 ContaCliente(int cliente, bool *encontrado);
    void Lancar(TnLancamentoContab l);
    void Aviso(const QString &texto);
    const TnTabela *Tabela(int codigo) const;

    // Office and configuration.
    int FEmpresa = 0, FEstab = 0;
    QString FContabiliza;
    int FHistCliente = 0, FHistClienteReceb = 0;
    QString FComplCliente, FComplClienteReceb;
    QHash<QString, int> FTabelasImpostos;
    bool FTemPlanoEspec = false;
    QHash<int, TnTabela> FTabelas;
    QHash<int, QPair<int, int>> FServicos;    // service -> cash, term table
    QHash<int, int> FPlanos;                  // plan account -> table
    QHash<int, QPair<int, int>> FCaixaContas; // cash account -> debit, credit table

    // The entry under construction.
    int FTipoContabiliza = tcFaturamento;
    int FTipoLancamento = 0;
    QString FInscrFederal;
    QString FNumeroDcto;
    int FCodigoCabecalho = 0;
    int FSeqCR = 0;
    int FNumeroNS = 0;
    QString FSerieNS;
    Decimal FTarifa, FMulta, FJuro, FDesconto;
    QList<TnCfgRateioCentroCusto> FCfgRateioCentroCusto;
    bool FRateioNaEntrada = false;
    int FErros = 0;
};
