// The bank reconciliation engine: the statement lines of a file and the open cash entries of the bank account
// side by side, the links between them (found by value, date window and document, or made by hand), and their
// recording. Each reconciliation has its own engine; nothing in it is shared between reconciliations.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/finance/ExtratoBancario.h"
#include "framework/finance/Transacao.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TnDMConexao;

// A statement line.
struct TnExtrato {
    int HashCode = 0;
    int CodigoExtrato = 0; // its order in the file, from 1
    QString Identificador;
    QString Documento;
    QDate Data;
    int TipoMov = 0; // 1 money in, -1 money out (as the bank account's cash entry moves)
    QString Historico;
    Decimal Valor;
    bool Ligado = false;
    int Linha = 0;
};

// A cash entry of the bank account (Estado 0), or one the reconciliation will create (Estado 2: the counterpart
// account, history and complement come from a rule or from the person).
struct TnCaixa {
    int HashCode = 0;
    int CodigoEscrit = 0;
    int CodigoCaixa = 0;
    QDate Data;
    int TipoMov = 0;
    int CodigoConta = 0;
    QString DescrConta;
    int CodigoHistorico = 0;
    QString Historico;
    QString Complemento;
    Decimal Valor;
    Decimal ValorConciliado; // reconciled before
    Decimal ValorConciliar;  // the part the next link takes (the selection)
    Decimal ValorLigado;     // the parts the links of this reconciliation cover
    bool Ligado = false;     // nothing of it is left open
    int Estado = 0;
    Decimal Aberto() const { return Valor - ValorConciliado - ValorLigado; }
};

// A link: its cash items and statement items by identity, and the part of each cash item it covers (taken from
// the item's ValorConciliar when the link is added), so that one entry can be covered by several links.
struct TnCaixaExtrato {
    int HashCode = 0;
    QList<int> Caixas;
    QList<int> Extratos;
    QHash<int, Decimal> Partes;
    bool Automatico = false;
    void AddCaixa(int hash) { Caixas << hash; }
    void AddExtrato(int hash) { Extratos << hash; }
};

// The history shown for a cash entry: its history text and complement.
QString nMontarHistoricoCaixa(const QString &historico, const QString &complemento);
// "Débito" (money in) or "Crédito" (money out), as the reconciliation's grids show a movement type.
QString nConciliacaoTipoMov(int tipoMov);

class TnConciliacaoBancaria
{
  public:
    explicit TnConciliacaoBancaria(TnDMConexao *con = nullptr);
    ~TnConciliacaoBancaria();
    TnConciliacaoBancaria(const TnConciliacaoBancaria &) = delete;
    TnConciliacaoBancaria &operator=(const TnConciliacaoBancaria &) = delete;

    // Empties the lists and the messages (the inputs stay).
    void Clear();

    // A bank description as FPRCBEXTRATO keeps it (DESCREXTRATO holds TamanhoDescricao characters): what is
    // stored, listed as new and compared with the stored ones is this form of a statement item's history.
    static constexpr int TamanhoDescricao = 70;
    static QString DescricaoGravada(const QString &historico) { return historico.left(TamanhoDescricao); }

    // Inputs.
    QString CodigoEscrit; // office list, as the selection gives it ("1,3")
    int TipoArquivo = Nextrato::taeOFX;
    QString CaminhoArquivo;
    QDate DataInicial, DataFinal; // invalid: open
    int CodigoConta = 0;
    int JanelaDias = 3; // how far apart a statement line and its cash entry may be dated

    // Reads the rules (FPRCBCOMPLEMENTO and what they cover); every problem becomes a message.
    void CarregarConfiguracao();
    // Reads the statement file (whole or not at all). False, with the reason in the messages, when it cannot.
    bool CarregarArquivo();
    // The statement lines of the file read: refused when the file is of another bank or account than the
    // reconciled one; lines reconciled before are left out (a statement imported twice reconciles once).
    bool CarregarExtrato();
    // The open cash entries of the account in the offices and period.
    void CarregarCaixa();
    // The automatic match.
    void ConciliarArquivo();

    TnCaixa *GetCaixa(int hash);
    TnExtrato *GetExtrato(int hash);
    TnCaixaExtrato *GetCaixaExtrato(int hash);
    TnCaixa &NovoCaixa();
    TnCaixaExtrato NovaLigacao() { return TnCaixaExtrato{.HashCode = ++FHash}; }
    TnCaixaExtrato &AddCaixaExtrato(TnCaixaExtrato ligacao);
    // Undoes a link: its items are free again (a cash entry it would have created goes).
    bool DelCaixaExtrato(int hash);
    // Whether the link's two sides add up (rounded to cents).
    bool Confere(const TnCaixaExtrato &ligacao) const;
    Decimal SomaCaixa(const TnCaixaExtrato &ligacao) const;
    Decimal SomaExtrato(const TnCaixaExtrato &ligacao) const;

    // Records every link in one database transaction: the cash entries the rules create (a transaction of kind
    // bank reconciliation each), the reconciled parts and marks of the cash entries and the statement lines as
    // reconciled. False with the reasons in the messages when anything fails; then nothing is written and the
    // links stay.
    bool SalvarConciliacao();
    // Takes back what was recorded for the statement lines of the file read (or, with `identificadores`, those):
    // the reconciled parts and marks of their cash entries and the transactions their rules created.
    bool DesfazerConciliacao(const QStringList &identificadores = {});

    const std::vector<std::unique_ptr<TnCaixa>> &Caixas() const { return FCaixas; }
    const std::vector<std::unique_ptr<TnExtrato>> &Extratos() const { return FExtratos; }
    const std::vector<std::unique_ptr<TnCaixaExtrato>> &CaixaExtratos() const { return FLigacoes; }
    const Nextrato::TnArquivoExtrato &Arquivo() const { return FArquivo; }
    QList<TMensagem> ListaMensagens;
    QList<int> TransacoesGeradas;
    int CodigoTransacaoGerada() const { return TransacoesGeradas.isEmpty() ? 0 : TransacoesGeradas.last(); }
    int QtdeJaConciliados() const { return FJaConciliados; }

    // A rule read by CarregarConfiguracao.
    struct TnRegra {
        int Codigo = 0;
        int Tipo = 0;
        int Historico = 0;
        QString Complemento;
        int ContaContrapartida = 0;
        QList<QPair<QString, int>> Descricoes; // text, how it is compared (1 equal, 2 starts with, 3 contains)
        QList<int> HistoricosCaixa;
    };
    const QList<TnRegra> &Regras() const { return FRegras; }
    // The first rule whose descriptions take this bank description.
    const TnRegra *RegraDe(const QString &descricao) const;

  private:
    TnDMConexao &Con() const;
    void Mensagem(const QString &texto, int tipo = 0) { ListaMensagens << TMensagem{texto, tipo}; }
    void GravarLigacao(const TnCaixaExtrato &l);
    TnDMConexao *FCon;
    int FHash = 0;
    int FJaConciliados = 0;
    Nextrato::TnArquivoExtrato FArquivo;
    bool FArquivoLido = false;
    QList<TnRegra> FRegras;
    std::vector<std::unique_ptr<TnCaixa>> FCaixas;
    std::vector<std::unique_ptr<TnExtrato>> FExtratos;
    std::vector<std::unique_ptr<TnCaixaExtrato>> FLigacoes;
};
