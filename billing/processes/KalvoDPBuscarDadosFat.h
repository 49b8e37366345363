// Usage data for billing: the usage counts of a period per company, establishment and office service, taken from
// the usage calculation of another module, become variable services of the matching clients.
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <QDate>
#include <memory>

class TnActionList;

class TKalvoDPBuscarDadosFat : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TKalvoDPBuscarDadosFat();
    ~TKalvoDPBuscarDadosFat() override;
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;
    void DepoisExecutareFecharTransacao() override;

    // The conference report of the last run: 1 in client code order, 2 in client name order.
    Q_INVOKABLE void ImprimirConferencia(int ordem);
    // The conference as laid out by the last ImprimirConferencia (HTML).
    Q_INVOKABLE QString Conferencia() const { return FConferencia; }

    // The last run's generated services and the counts that matched no client.
    TnClientDataSet cdsServicoVariavel;
    TnClientDataSet cdsServVarNaoGerado;

  private:
    TnDocumentoRelatorio MontarConferencia(TnClientDataSet &gerados) const;
    QString FConferencia;
    QDate FDataGeracao, FDataInicial, FDataFinal;
    int FCodigoEscrit = 0, FCodigoCfgApont = 0;
    QString FCodigoEmpresa, FCodigoEstab;
};
