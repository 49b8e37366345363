// Banrisul's CNAB 400 collection (bank 41): the remittance, whose boleto option carries the bank's document
// type, and the return; and the remittance with payer detail lines, the services of each title's invoice printed
// on the payer's side of the boleto.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestBANRISUL400 : public TKalvoRemDestDireto
{
  public:
    int FAceite = 0; // 1: the title is accepted

    void Gravar(const Ncobranca::TnArgsGravar &a) override;

  protected:
    int LarguraRetorno() const override { return 400; }
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
    // The acceptance and the interest of positions 150 and 162-173.
    virtual QString Aceite() const { return FAceite == 1 ? QStringLiteral("A") : QStringLiteral("N"); }
    virtual Decimal JuroDetalhe(const QString &codigoJuro) const;
    // Records written after a title's detail; `sequencia` numbers them.
    virtual void DepoisDoDetalhe(QStringList &, int &) {}
};

class TKalvoRemDestBANRISULSacado : public TKalvoRemDestBANRISUL400
{
  protected:
    QString Aceite() const override { return QStringLiteral("N"); }
    Decimal JuroDetalhe(const QString &codigoJuro) const override;
    void DepoisDoDetalhe(QStringList &linhas, int &sequencia) override;
};
