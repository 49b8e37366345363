// The fiscal integration of the export process: the office's invoices as entries of the fiscal module's output
// book, and as entries of the input books of the client companies, with their persons, products and item lines,
// written in one transaction that replaces the office's earlier entries of the same invoices.
#pragma once

#include "billing/integration/KalvoDPExportFinFiscal.h"

#include <QMap>
#include <QStringList>
#include <QVariantList>

// Rows gathered for one table of the fiscal books, written together at the end of the run.
class TnBufferFiscal
{
  public:
    struct Linha {
        QStringList Colunas;
        QVariantList Valores;
        void Set(const QString &coluna, const QVariant &valor);
        QVariant Get(const QString &coluna) const;
    };

    explicit TnBufferFiscal(QString tabela) : FTabela(std::move(tabela)) {}
    const QString &Tabela() const { return FTabela; }
    bool Aberto = false;
    QVector<Linha> Linhas;
    Linha &Append()
    {
        Linhas.append(Linha{});
        return Linhas.last();
    }
    // Inserts the rows in order, each on its own savepoint; every row the database refuses is handed to `recusada`
    // and the others are written all the same (the caller decides what to keep). Answers the rows written.
    int Gravar(const std::function<void(const Linha &, const QString &)> &recusada) const;

  private:
    QString FTabela;
};

class TKalvoIntegracaoFiscal
{
  public:
    explicit TKalvoIntegracaoFiscal(TKalvoDPExportFinFiscal &processo);
    void IntegracaoFiscal();

  private:
    struct TnProdutoAtributos {
        QString CstEntrada = QStringLiteral("50"), CstSaida = QStringLiteral("01");
        QString TipoDebito = QStringLiteral("4.3.05.00"), TipoCredito = QStringLiteral("4.3.07.00");
        QString CstCofinsEntrada = QStringLiteral("50"), CstCofinsSaida = QStringLiteral("01");
        QString TipoCreditoCofins = QStringLiteral("4.3.07.00"), TipoDebitoCofins = QStringLiteral("4.3.05.00");
        QVariant AliqPis, AliqCofins; // null: none of its own
    };
    struct TnNotaAtual {
        const TnLinhaNotaFiscal *Linha = nullptr;
        int Empresa = 0, Estab = 0, Chave = 0, Natureza = 0;
        Decimal ValorContabil;
        TnBufferFiscal *Cfop = nullptr;
        int LinhaCfop = -1;
    };

    void Saidas();
    void Entradas();
    void Gravar();

    // Shared rules of both books.
    int Natureza(const TnLinhaNotaFiscal &l, int direcao) const;
    int TabelaCtb(int empresa, int estab, int natureza, int tipoPagamento);
    void FiguraIssNatureza(TnBufferFiscal::Linha &cfop, const TnLinhaNotaFiscal &l, const Decimal &vc) const;
    void CodigosImposto(TnBufferFiscal::Linha &r, const TnLinhaNotaFiscal &l) const;
    QString LetraSituacao(const TnLinhaNotaFiscal &l, bool saida) const;
    void LinhaOrigem(TnBufferFiscal::Linha &r) const;

    // Persons and products.
    int PessoaCliente(const TnLinhaNotaFiscal &l);
    int PessoaEscritorio();
    int CriarPessoa(const QString &sql, int codigoFin);
    int Produto(int empresa, const QString &referencia, bool saida, const QString &unidade, bool padrao,
                const TnLinhaNotaFiscal &l, TnProdutoAtributos &atributos, bool &doBanco);
    std::pair<Decimal, Decimal> AliquotasRegime(const TnLinhaNotaFiscal &l) const;

    // Item lines and the exempt/other split.
    void Itens(const TnLinhaNotaFiscal &l, bool primeiraDaNota, bool saida, TnBufferFiscal &produtos);
    void LinhaItem(const TnLinhaNotaFiscal &l, bool saida, TnBufferFiscal &produtos, bool padrao, const Decimal &v);
    void Acumular(const TnLinhaNotaFiscal &l, const Decimal &valor);
    void Dividir();

    TKalvoDPExportFinFiscal &P;
    QString FCstIss;
    bool FDetalharPisCofins = false;
    bool FSomenteRetencao = true;
    TnBufferFiscal Sai{QStringLiteral("LCTOFISSAI")}, SaiValorIss{QStringLiteral("LCTOFISSAIVALORISS")},
        SaiCfop{QStringLiteral("LCTOFISSAICFOP")}, SaiRetido{QStringLiteral("LCTOFISSAIRETIDO")},
        SaiProduto{QStringLiteral("LCTOFISSAIPRODUTO")}, SaiPisCofins{QStringLiteral("LCTOFISSAIPISCOFINS")},
        Ent{QStringLiteral("LCTOFISENT")}, EntValorIss{QStringLiteral("LCTOFISENTVALORISS")},
        EntCfop{QStringLiteral("LCTOFISENTCFOP")}, EntRetido{QStringLiteral("LCTOFISENTRETIDO")},
        EntRetidoValorIss{QStringLiteral("LCTOFISENTRETIDOVALORISS")}, EntProduto{QStringLiteral("LCTOFISENTPRODUTO")};
    // Financial person (or client) -> the person that stands for it, linked at the end.
    QMap<int, int> FPessoaFinanceiro;
    // Products created in this run: (company, reference) -> code.
    QMap<std::pair<int, QString>, int> FProdutos;
    qint64 FProxPessoa = 0;
    qint64 FProxProduto = 0;
    QList<QPair<int, QString>> FValoresISSSai;
    bool FBuscarAdicionalSaida = true;
    TnNotaAtual FNota;
    Decimal FIsentas, FOutras, FDesconto;
    int FSeqItem = 1, FSeqPisCofins = 1;
    QDateTime FAgora;
};
