// Browse of the variable services of the selected period; values only for users holding their right.
#pragma once

#include "framework/modules/DMClientDataSet.h"

class TKalvoDCServicoVariavel : public TnDM<TKalvoDCServicoVariavel>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static QString PegarVerificaSelecao() { return QStringLiteral("DATASERVVAR_MAIORIGUAL;DATASERVVAR_MENORIGUAL"); }
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;DATASERVVAR;SEQSERVVAR");
    }
    void PrepararSQL(QString &sql, QVariantList &params) override;
    void nClientDataSetBeforeOpen() override;
    // The right that shows unit and total values.
    static QString DireitoValores() { return QStringLiteral("dirValorServVariavel"); }
};
