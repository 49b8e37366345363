// The financial module's accounting engine: the entries of transactions (receipts, payments and movements) from
// the accounting tables and rules linked to their accounts, into the engine's kind of accounting (1 export file,
// 2 the accounting module, 3 the financial module's own entries).
#pragma once

#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

// One message of the engine; TemMsgPai: it hangs under the last top-level message before it.
struct TnMensagem {
    int Tipo = 0;
    QString Mensagem;
    bool TemMsgPai = false;
};

// The kinds of generation: 0 receivables, 1 payables, 2 receipts, 3 payments, 4 movements, 5 billing, 6 sales,
// 7 developments, 8 incoming invoices.
QString nCaptionTipoGerarCtb(int tipo);

// The table that links the documents of a kind of generation to their entries (by office and FPRCHAVELCTOCTB).
QString nTabelaVinculoCtb(int tipo);

// How many documents of a kind of generation hold entries in the period whose debits and credits differ, or that
// lack either side.
int FprQtdDocumentosDivergentes(int tipo, int escrit, const QDate &inicio, const QDate &fim);

// The debit and credit totals of one document's entries in a period.
struct TnTotaisDocumentoCtb {
    int Tipo = 0;
    QString Documento; // its key, the parts joined by "/"
    Decimal Debito, Credito;
};
// The documents of a kind of generation with entries in the period, by their key (with `somenteDiferenca`, only
// those the divergence check counts).
QList<TnTotaisDocumentoCtb> FprTotaisDocumentosCtb(int tipo, int escrit, const QDate &inicio, const QDate &fim,
                                                   bool somenteDiferenca);

// The kind of account link (FPRCONTATABELACTB.TIPOCONTACTB) the engine reads for the lines of transactions.
constexpr int kTipoContaCtbMovimento = 1;

class TnContabilizacaoFpr
{
  public:
    TnContabilizacaoFpr(const QDate &inicio, const QDate &fim, int escrit, int tipoCtb, const QList<int> &gerar,
                        const QString &arquivo);
    bool GerarInscFederal = false;
    // Only this transaction (0: every transaction of the period).
    int CodigoAcerto = 0;
    // Only this receivable of the financial module (0: every receivable of the period).
    int CodigoReceberCab = 0;
    // Only this payable (0: every payable of the period).
    int CodigoPagarCab = 0;
    void Executar();
    const QList<TnMensagem> &Mensagens() const { return FMensagens; }
    // What the last Executar wrote (documents with their entries, the invoices' route included) and the documents
    // it refused, each on an error line followed by its reasons.
    int Gravados() const { return FGravados; }
    int Recusados() const { return FRecusados; }

  private:
    void Faturamento(const QString &arquivo);
    void Transacoes(const QList<int> &finalidades, bool receber, bool pagar, const QString &arquivo);
    // The export file from the routes' files, in order; none written (and an error said) when all are empty.
    void Juntar(const QString &destino, const QStringList &partes);
    void Msg(int tipo, const QString &texto, bool filho = false) { FMensagens.append({tipo, texto, filho}); }
    QDate FInicio, FFim;
    int FEscrit, FTipoCtb;
    QList<int> FGerar;
    QString FArquivo;
    QList<TnMensagem> FMensagens;
    int FGravados = 0;
    int FRecusados = 0;
};

namespace nContabilizacao
{
// Deletes a transaction's accounting entries (links and management splits too) and generates them again, in one
// transaction; a transaction the rules cannot account throws, and its earlier entries stay.
void RecriarContabilizacaoTransacao(int escrit, int acerto);
// Gives every entry of the transaction the complement of its first entry that begins with `texto`; throws when
// no entry begins with it.
void AjustarComplementoTransacao(int escrit, int acerto, const QString &texto);
} // namespace nContabilizacao

class TnFactoryContabilizacaoFpr
{
  public:
    static std::unique_ptr<TnContabilizacaoFpr> NovaContabilizacao(const QDate &inicio, const QDate &fim, int escrit,
                                                                   int tipoCtb, const QList<int> &gerar,
                                                                   const QString &arquivo, int reservado);
};
