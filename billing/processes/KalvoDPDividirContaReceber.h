// The instalment split of an invoice's receivable run as a process: the receivable by office and document, the
// instalments typed as "due date=value" pairs, written by the receivable entity's split.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QList>

class TnActionList;

class TKalvoDPDividirContaReceber : public TnDMPowerParam
{
    Q_OBJECT
  public:
    struct TnParcelaDigitada {
        QDate Vencimento; // null: the one the split proposes (the first instalment with withholding)
        Decimal Valor;
    };
    // "dd/mm/aaaa=valor;..." (a decimal point or comma; a date may be left empty). Throws EnException naming the
    // entry that does not read.
    static QList<TnParcelaDigitada> LerParcelas(const QString &texto);

    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void Executar() override;
};
