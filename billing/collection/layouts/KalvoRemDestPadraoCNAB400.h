// The CNAB 400 template shared by several banks: the remittance is written once here (header, one detail per
// title, trailer; one file number per file) from the bank's record builders, and the return is read once
// here from the bank's column readers.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestCNAB400 : public TKalvoRemDestDireto
{
  public:
    void Gravar(const Ncobranca::TnArgsGravar &a) override;

  protected:
    // The options of one Gravar, as the builders read them.
    struct TnRemessa {
        int SeqRegistroRem = 1; // number of the line being built; 1 for the header
        int NumeroArqRem = 0;   // this file's number (the account's counter after this file)
        QDate Data;             // generation date
        QString PrefixoNossoNumero, EspecieTitulo, Multa, Juro, Carteira, TipoCobranca, DiasProtesto, EmissaoBoleto,
            InscrFederalEscrit, Mensagem, CodigoEscrit;
    };
    TnRemessa FRemessa;

    virtual QString MontarRegistroHeader() = 0;
    virtual QString MontarRegistroDetalhe() = 0; // of the current row
    virtual QString MontarRegistroTrailer();

    // ---- return
    // The bank the return header must carry (positions 77-79).
    virtual int PegarCodigoBanco() const = 0;
    // The bank of the cash account that receives the file (another bank for a correspondent's files).
    virtual int PegarCodigoBancoConta() const { return PegarCodigoBanco(); }
    // Whether a detail line (record type 1) is a line to handle.
    virtual bool EhRegistroDetalheRetorno(const TnLeitor &detalhe) const;
    // Values of the header that serve every line (agency and account of some banks).
    virtual void LerHeaderRetorno(TnLeitor &header, TnPagamentoRetorno &p)
    {
        Q_UNUSED(header)
        Q_UNUSED(p)
    }
    virtual void PegarContaRetorno(TnLeitor &detalhe, TnPagamentoRetorno &p) = 0;
    // The title's number as stored, from the line (its check digit aside).
    virtual qint64 PegarNossoNumeroRetorno(TnLeitor &detalhe) = 0;
    // Paid value, interest, discount, fee and date of the line.
    virtual void ProcessarDetalheRetorno(TnLeitor &detalhe, TnPagamentoRetorno &p) = 0;
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
    int LarguraRetorno() const override { return 400; }

    // ---- helpers of the builders
    // The interest the account asks: per day from a monthly rate for option "1", else the account's value.
    Decimal PegarValorJuro() const { return JuroTitulo(FRemessa.Juro); }
    // The fine: none for option "0", else the account's value (an amount for "1", a percentage for "2").
    Decimal PegarValorMulta() const;
    // The payer's CEP, 8 digits.
    QString PegarCEPCliente() const;
    // The header, detail or trailer closing with the line's sequence number at 395-400.
    Ncobranca::TnRegistroFixo &Sequencia(Ncobranca::TnRegistroFixo &r) const;
    // "9", blanks and the sequence: the trailer of most banks.
    QString TrailerSimples() const;
    // The digits of the current row's nosso número without its last character (the check digit), which must
    // fit `largura` digits.
    QString NossoNumeroSemDigito(int largura) const;
    QString DigitoNossoNumero() const;
};
