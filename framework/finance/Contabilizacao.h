// The accounting engine: an origin adds entries, the entry group builds the double entries per document, and a
// destination keeps them (an export file, the accounting module's entries, or the financial module's own entries).
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TnDMConexao;

// One message of an accounting run: kind 0 error, 1 warning (as the message tree).
struct TnMensagemContab {
    int Tipo = 0;
    QString Texto;
    bool operator==(const TnMensagemContab &) const = default;
};

// The message list of a run.
class TnFraListaMensagem
{
  public:
    void Adicionar(int tipo, const QString &texto) { FItens.append({tipo, texto}); }
    void Limpar() { FItens.clear(); }
    const QList<TnMensagemContab> &Itens() const { return FItens; }
    bool TemErro() const;

  private:
    QList<TnMensagemContab> FItens;
};

// One cost-centre share of an entry.
struct TnCfgRateioCentroCusto {
    int CodigoServico = 0;
    qint64 CodigoCentroCusto = 0;
    Decimal Percentual;
};

// Kinds of billing document an entry comes from.
enum TnTipoContabiliza { tcContaReceber = 0, tcContaPagar = 1, tcRecebimento = 2, tcFaturamento = 5 };

// One entry as an origin adds it.
struct TnLancamentoContab {
    int CodigoEscrit = 0;
    int CodigoEmpresa = 0;
    int CodigoEstab = 0;
    QString Origem = QStringLiteral("FN");
    int Status = 1;
    QString InscrFederal;
    QDate Data;
    int CodigoHistorico = 0;
    QString Complemento;
    Decimal Valor;
    qint64 ContaDebito = 0; // 0: none
    qint64 ContaCredito = 0;
    int Tipo = tcFaturamento;
    QString Agrupamento;
    // The document: kind 0 NumeroDcto (billing) or CodigoCabecalho (the financial module's receivable), kind 2
    // CodigoCabecalho, kind 5 SerieNS and NumeroNS.
    QString NumeroDcto;
    int CodigoCabecalho = 0;
    // Kind 2 without a transaction (CodigoCabecalho 0): the receipt's sequence within NumeroDcto.
    int SeqCR = 0;
    QString SerieNS;
    int NumeroNS = 0;
    // The apportionment to write as management entries; empty for none.
    QList<TnCfgRateioCentroCusto> Rateio;
    int TipoLancamento = 0; // 1 the entry on a person's account
    int LadoPessoa = 0;     // -1 the person's account credited, 1 debited, 0 no person
    Decimal ValorTarifa, ValorMulta, ValorJuro, ValorDesconto;

    // Identifies the document within the run ("5|A|12", "0|DOC", "2|7").
    QString ChaveDocumento() const;
};

// One side of a double entry: what destinations write, one row each.
struct TnPartida {
    qint64 Conta = 0;
    int Natureza = 1; // 1 debit, -1 credit
    Decimal Valor;
    const TnLancamentoContab *Lancamento = nullptr;
};

// The sides of one document, in the order they were added.
struct TnDocumentoContab {
    QString Chave;
    const TnLancamentoContab *Primeiro = nullptr;
    QList<TnPartida> Partidas;
    Decimal TotalDebito() const;
    Decimal TotalCredito() const;
    bool Balanceado() const { return TotalDebito() == TotalCredito(); }
};

class TnGrupoLancamento
{
  public:
    // Entries of value exactly 0 are not kept.
    void Adicionar(const TnLancamentoContab &lancamento);
    void Limpar();
    const QList<TnLancamentoContab> &Lancamentos() const { return FLancamentos; }
    // Groups the entries by document: each account of an entry is one side.
    void GerarPartidasDobradas();
    const QList<TnDocumentoContab> &Documentos() const { return FDocumentos; }

  private:
    QList<TnLancamentoContab> FLancamentos;
    QList<TnDocumentoContab> FDocumentos;
};

// What a run was given (the process's panel).
struct TnParametrosContab {
    int CodigoEscrit = 0;
    QDate DataInicial;
    QDate DataFinal;
    QString DataInicialTexto; // the competence key of the accounting module's entries
    int Destino = 3;
    QString CaminhoArquivo;
    bool GerarInscFederal = false;
    int CodigoEmpresa = 0;
    int CodigoEstab = 0;
};

// Where the double entries go. Gravar writes every document or nothing (one transaction, a level of the
// caller's when one is open).
class TnDestinoContab
{
  public:
    explicit TnDestinoContab(TnFraListaMensagem *mensagem) : FMensagem(mensagem) {}
    virtual ~TnDestinoContab();
    virtual void Gravar(const TnGrupoLancamento &grupo, const TnParametrosContab &params) = 0;

  protected:
    TnFraListaMensagem *FMensagem;
};

// Destination 1: a text file (Windows-1252), one line per side, written whole or not at all; with no side to write
// no file is written and the error MsgNadaExportar is said.
class TnDestinoContabImport : public TnDestinoContab
{
  public:
    using TnDestinoContab::TnDestinoContab;
    void Gravar(const TnGrupoLancamento &grupo, const TnParametrosContab &params) override;
    // The line of one side ("dd/mm/yyyy;debit;credit;value;history;complement;[registration;]grouping").
    static QString Linha(const TnPartida &p, bool inscrFederal);
};

// Destination 2: the accounting module's entries (LCTOCTB) of the company and establishment, origin "FN",
// keyed by the competence. `substituir`: the competence's earlier entries are deleted in the same transaction.
class TnDestinoContabIntegra : public TnDestinoContab
{
  public:
    TnDestinoContabIntegra(TnFraListaMensagem *mensagem, bool substituir)
        : TnDestinoContab(mensagem), FSubstituir(substituir)
    {
    }
    void Gravar(const TnGrupoLancamento &grupo, const TnParametrosContab &params) override;
    static int QtdExistentes(int empresa, int estab, const QString &competencia);

  private:
    bool FSubstituir;
};

// Destination 3: the financial module's own entries (FPRLCTOCTB), their management split (FPRLCTOGER) and the
// link of each document (SERVICONOTACTB, CONTARECEBERCTB, FPRCONTARECEBERCABCTB, FPRCONTAPAGARCABCTB,
// FPRACERTOCTB, CONTARECEBIDACTB).
class TnDestinoContabPrevia : public TnDestinoContab
{
  public:
    using TnDestinoContab::TnDestinoContab;
    void Gravar(const TnGrupoLancamento &grupo, const TnParametrosContab &params) override;
};

// An origin of entries: Gerar adds them to the group and reports into Mensagem.
class TnOrigemContab
{
  public:
    virtual ~TnOrigemContab();
    virtual void Gerar() = 0;
    TnGrupoLancamento &Grupo() { return FGrupo; }
    TnFraListaMensagem *Mensagem() const { return FMensagem; }
    void SetMensagem(TnFraListaMensagem *m) { FMensagem = m; }
    // True when the origin gave up (errors in the data): the destination then writes nothing.
    bool Abortou() const { return FAbortou; }
    bool GerarInscFederal = false;

  protected:
    void Adicionar(const TnLancamentoContab &l) { FGrupo.Adicionar(l); }
    void SetAbortou(bool v) { FAbortou = v; }

  private:
    TnGrupoLancamento FGrupo;
    TnFraListaMensagem *FMensagem = nullptr;
    bool FAbortou = false;
};

// Runs an origin into a destination. No destination, or an origin that gave up: nothing is written.
class TnGerente
{
  public:
    // Answers how many documents the destination wrote, each with its sides: 0 when the origin stopped, there is
    // no destination or nothing had a side. A destination writes all or nothing and throws when it cannot.
    int Gerar(TnOrigemContab &origem, TnDestinoContab *destino, const TnParametrosContab &params);
};

namespace nContabilizacao
{
// What an export with no entry to write says (it writes no file).
QString MsgNadaExportar();
// The abbreviation of a kind of billing document in the grouping text.
QString SiglaGerarContabilizacao(int tipo);
// The accounting account of a client person in the company's specific chart (PLANOESPEC), made under the
// chart's person group (CFGPLANOESPEC.CODIGOGRUPESSOA) when the chart has none; 0 when the company has no
// person group. `tipo` 'C' client, 'F' supplier.
qint64 GerarNovaContaCtbParaPessoa(int empresa, int pessoa, QChar tipo);
} // namespace nContabilizacao
