// "Imprimir Dados Nota Fiscal": the data of printed service invoices (office, headers with client, receivable and
// NFS-e data, items, the client's open tax-control entries, earlier open receivables). Writes nothing.
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <memory>

class TnActionList;

class TKalvoDPDadosImpNotaFiscal : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TKalvoDPDadosImpNotaFiscal();
    ~TKalvoDPDadosImpNotaFiscal() override;
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;

    // The datasets a report binds to, filled by the last run (empty, without fields, until a mode fills them).
    TnClientDataSet &cdsEscritorio() { return *FEscritorio; }
    TnClientDataSet &cdsServico() { return *FServico; }
    TnClientDataSet &cdsItemsNota() { return *FItens; }
    TnClientDataSet &cdsImposto() { return *FImposto; }
    TnClientDataSet &cdsSaldoAnterior() { return *FSaldoAnterior; }
    TnClientDataSet &cdsSaldoAnteriorPorNota() { return *FSaldoPorNota; }
    TnClientDataSet &cdsRecParcial() { return *FRecParcial; }

    // The select texts of the invoice mode (the values bound in order are added to `params`).
    QString GerarDadosEscritorio() const;
    QString GerarDadosServico(QVariantList &params) const;
    QString GerarDadosItensNota(QVariantList &params) const;
    QString GerarDadosImposto(const QString &empresas, QVariantList &params) const;

  private:
    struct TnSelecaoNotas {
        QString sql; // " and ..." on sn. (headers) or on the items
        QVariantList params;
    };
    TnSelecaoNotas Selecao(bool itensDiretos) const;
    void ModoNotas();
    void ModoSaldoAnterior();
    void ModoRecebimentoParcial();

    std::unique_ptr<TnClientDataSet> FEscritorio, FServico, FItens, FImposto, FSaldoAnterior, FSaldoPorNota,
        FRecParcial;
};
