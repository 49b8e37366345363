// The printed layout of bank boletos, for titles that are not billing's own.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One boleto as it is printed: the title, its payer, the beneficiary and the codes the bank reads.
struct TnBoletoImpresso {
    QDate DataDocumento;
    QString NumeroDcto;
    QDate DataVencimento;
    Decimal ValorDocumento;
    QString Sacado;
    QString InscrFederalSacado;
    QString EnderSacado;
    QString MunicSacado;
    QString CepEnderSacado;
    QString LinhaDigitavel;
    QString CodigoBarra; // 44 digits
    QString NossoNumero;
    QString NomeEscritorio;
    QString InscrFederalCedente;
    QString EnderEscritorio;
    QString Carteira;
    int CodigoBanco = 0;
    QString AgenciaConta;
    QString DigitaoCobranca;
};

// Implemented by the graphic boleto of the collection ("TKalvoDPGerarBoletoGrafico").
class IKalvoBoletoGrafico
{
  public:
    virtual ~IKalvoBoletoGrafico();

    // The boletos laid out as the collection prints its own (payer's receipt and compensation slip, one page
    // each), with the account's instructions.
    virtual TnDocumentoRelatorio MontarBoletos(const QList<TnBoletoImpresso> &boletos,
                                               const QStringList &instrucoes) = 0;
};
