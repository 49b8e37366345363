// What the bank layouts that write and read their files themselves share: the file number of the cash account,
// the writing of a complete file, reading the current row, and the whole reading of a return file (lines
// parsed strictly, titles found by account and full nosso número, amounts, confirmation, posting).
#pragma once

#include "framework/collection/ArquivoBancario.h"
#include "framework/collection/Remessa.h"
#include "framework/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// One paid line of a return, as the bank's layout reads it.
struct TnPagamentoRetorno {
    int Linha = 0; // of the file, from 1
    int Banco = 0;
    qint64 Agencia = 0;
    qint64 Conta = 0;
    QString DigitoAgencia, DigitoConta, Cedente;
    qint64 NossoNumero = 0;
    QString NossoNumeroTexto;
    Decimal Pago, Juro, Desconto, Tarifa, Multa;
    bool TemDesconto = false; // the file gives a discount
    QDate Data;
    // For a file that names no account on its lines: the bank's cash accounts, one of which holds the title.
    QList<int> Contas;
    // For a layout that finds the title by its document number instead of the nosso número.
    QString Documento;
};

class TKalvoRemDestDireto : public Ncobranca::TnDestinoRem
{
  public:
    // Asked before the good lines of a return with bad ones are posted; the processes set it.
    std::function<bool(const QString &texto)> Confirmar;
    // Asked for a line paying more than its title's value by beyond the office's tolerance; unset (a run without a
    // window) or answered no, the line is refused.
    std::function<bool(const QString &texto)> ConfirmarExcesso;
    // Where a remittance tells of rows left out (the process's message list).
    std::function<void(int tipo, const QString &texto)> ExibirMensagem;

    // Whether the last Ler posted its rows (false: read and listed only).
    bool Postou() const { return FPostou; }
    void Ler(const QString &codigoEscrit, const QString &caminhoArquivo, const QString &tipoCobranca,
             const QDate &dataBaixa) override;

  protected:
    // Reads the lines of the file into payments; a line that cannot be read is added to `erros` with its
    // number. Throws EnException("Arquivo Inválido!") for a file of another bank.
    virtual void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                               QStringList &erros) = 0;
    virtual int LarguraRetorno() const { return 240; }
    // Whether a CNAB 240 return's movement code is one the layout knows (the FEBRABAN codes by default).
    virtual bool MovimentoConhecido(int codigo) const;

    // ---- remittance
    // False, with the message, when the record set has no rows (no file is written then).
    bool TemRegistros();
    // The cash account's file number for this file; the next one is stored at once, in the run's transaction.
    int ReservarNumeroArquivo(int caixaConta);
    // Writes the lines to the file, complete or not at all.
    void EscreverArquivo(const QString &caminho, int largura, const QStringList &linhas, bool ultimaSemQuebra);
    QString S(const QString &campo) const;
    qint64 I(const QString &campo) const;
    Decimal D(const QString &campo) const;
    QDate Dt(const QString &campo) const;
    static QString Simples(const QString &texto); // no accents, upper case
    static QString Digitos(const QString &texto);
    // True, with the message, when the current row has no nosso número ("0"): the row is left out of the file.
    bool SemNossoNumero();
    // The interest of the current title: the monthly rate turned into a value per day for code "1", else the
    // account's value as it is.
    Decimal JuroTitulo(const QString &codigoJuro) const;
    // The payer's address: street type, street, number (or "SN"), complement; cut to 40.
    QString EnderecoPagador() const;
    // Street type, street and number joined without separators, as some banks take the address.
    QString EnderecoJunto() const;
    // The invoice of the current title: the letters of its document number are the series, the digits the number.
    struct TnNotaTitulo {
        struct Item {
            QString Descricao, Observacao;
            Decimal Valor;
        };
        bool Existe = false; // the document number names an invoice series
        QList<Item> Itens;   // by service code
        Decimal Retido;      // the taxes withheld on it
    };
    TnNotaTitulo NotaDoTitulo() const;
    // A registration in 15 positions: a CPF (type 1) as its 9 digits, "0000" and its 2 check digits; any other the
    // digits with zeros on the left.
    QString Inscricao15(const QString &campoTipo, const QString &campoInscricao) const;
    // The fine of the current title by its option: none ("0"), a fixed value (the account's in hundredths, "1"),
    // or the account's percentage.
    Decimal MultaTitulo(const QString &codigoMulta) const;
    // The account's agreement code in `coluna`; throws `mensagem` when the account has none.
    static QString ExigirConvenio(int caixaConta, const QString &coluna, const QString &mensagem);
    // An amount as the boletos print it: "1234,50".
    static QString ValorImpresso(const Decimal &valor);
    void Mostrar(int tipo, const QString &texto);

    // ---- return: strict readers of a line's fields (1-based positions); each failure is one error text.
    struct TnLeitor {
        const Ncobranca::TnLinhaArquivo &linha;
        QStringList &erros;
        bool ok = true;
        QString Texto(int inicio, int fim) const;
        std::optional<qint64> Numero(int inicio, int fim, const QString &campo);
        // Cents into an amount; blanks are an error (a blank paid value is never taken as 0).
        Decimal Valor(int inicio, int fim, const QString &campo);
        // "ddMMyyyy", or "ddMMyy" of this century; zeros: no date.
        QDate Data(int inicio, int fim, const QString &campo);
        void Erro(const QString &texto);
    };
    // CNAB 240: the lines of the right width, record types known, each U segment with the T before it.
    void LerSegmentosTU(const QList<Ncobranca::TnLinhaArquivo> &linhas, QStringList &erros,
                        const std::function<void(TnLeitor &t, TnLeitor &u)> &pagamento);
    // The usual columns of a CNAB 400 return detail: the date at 111-116, discount 241-253, paid 254-266 (or the 13
    // positions from `pago`) and interest 267-279.
    static void LerValoresCnab400(TnLeitor &d, TnPagamentoRetorno &p, int pago = 254);
    // A CNAB 400 return's first line is the header (record type 0) of `banco` at 77-79; otherwise "Arquivo Inválido!".
    static void ConferirHeader400(const QList<Ncobranca::TnLinhaArquivo> &linhas, const QString &banco);
    // The trailer that is "9", blanks and the record's sequence.
    static QString TrailerSimples400(int sequencia);
    // CNAB 400: the lines of the right width, record types known, each detail (type 1) handed on.
    void LerDetalhes400(const QList<Ncobranca::TnLinhaArquivo> &linhas, QStringList &erros,
                        const std::function<void(TnLeitor &detalhe)> &pagamento);
    // The one cash account of the bank whose beneficiary code is `cedente` (leading zeros aside): Caixa's codes of
    // six or seven digits, or the code inside "000.00000000.0".
    static bool ContaPorCedente(int &codigo, int banco, const QString &cedente);

  private:
    // The one account of `p.Contas` whose title carries the line's nosso número; 0, with the error, for none or
    // several.
    static int ContaDoTitulo(const TnPagamentoRetorno &p, const QString &codigoEscrit, QStringList &erros);
    bool FPostou = false;
};

namespace KalvoCnab240
{
// The generation date of a remittance: "yyyy-MM-dd" (as the panel keeps it) or "dd/MM/yyyy".
QDate DataGeracao(const QString &texto);
// The file header of a return: its first line, a file header (record type 0) of `banco`; otherwise
// "Arquivo Inválido!".
void ConferirHeader(const QList<Ncobranca::TnLinhaArquivo> &linhas, const QString &banco);
// The same for a layout whose header may carry any of `bancos`.
void ConferirHeader(const QList<Ncobranca::TnLinhaArquivo> &linhas, const QStringList &bancos);
// Positions 1-32 of a file header: bank, batch "0000", record type "0", blanks, the beneficiary's registration type
// (18) and number (19-32).
void InicioHeaderArquivo(Ncobranca::TnRegistroFixo &r, const QString &banco, qint64 tipoInscricao,
                         const QString &inscricao);
// Positions 1-33 of the header of batch 1: bank, "0001", record type "1", operation "R", the bank's `servico` at 10-16
// (service, its complement and the layout's version), a blank, the registration type (18) and number (19-33).
void InicioHeaderLote(Ncobranca::TnRegistroFixo &r, const QString &banco, const QString &servico, qint64 tipoInscricao,
                      const QString &inscricao);
// Positions 1-17 of a detail segment of batch 1: bank, batch, record type 3, the segment's number in the
// batch, its letter and the remittance movement "01".
void InicioSegmento(Ncobranca::TnRegistroFixo &r, const QString &banco, int numero, const char *segmento);
// The file trailer of one batch: bank, "9999", "9", one batch, the file's `registros`, then `depois` at 30-35 (six
// characters) or blanks.
QString TrailerArquivo(const QString &banco, int registros, const QString &depois = QString());
// Upper case without accents, aligned to the right of its field.
QString Direita(const QString &texto, int largura);
// A name or address as Sicoob takes it: no accents, each word reduced to letters and digits, upper case, cut to
// `largura`.
QString TextoLimpo(const QString &texto, int largura);
} // namespace KalvoCnab240
