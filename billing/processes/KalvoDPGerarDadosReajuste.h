// The fixed services due for readjustment in a date range, with the date each one falls due (read only; the
// fixed-fee readjustment creates it by name and reads cdsDados).
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

// Declares one of the parameters the fixed-service readjustment processes share ("DataIniReajuste",
// "DataFimReajuste", "Percentual", "ConsiderCliebaixa", "ConsiderarTempoReajuste",
// "ReajustarServicosIndexadosMoeda", "CodigoEscrit", "CodigoServicoEscrit", "CodigoCliente") at `posicao`.
void KalvoParametroReajuste(TnpqPowerParam &panel, const char *alias, int posicao);
// " and <condition>" limiting `coluna` to the codes and ranges of a code-list parameter (values appended to
// `params`); nothing for a blank text.
QString KalvoFiltroCodigos(const TnpqParamItem &lista, const QString &coluna, QVariantList &params);

class TKalvoDPGerarDadosReajuste : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TKalvoDPGerarDadosReajuste();
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;

    // The result: no fields and no rows when nothing is due; else one row per fixed service due, in the reverse of
    // office, client and service order.
    TnClientDataSet &cdsDados() { return *FDados; }

  private:
    std::unique_ptr<TnClientDataSet> FDados;
};
