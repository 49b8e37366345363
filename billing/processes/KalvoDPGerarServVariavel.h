// Variable-service generation between offices: a period's variable services of an origin office carried into a
// destination office, scaled per client by the ratio of the client's fixed totals ("Gerar"), or the carried rows not
// yet invoiced removed again ("Excluir").
#pragma once

#include "framework/core/Decimal.h"
#include "framework/core/Nutil.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QHash>
#include <optional>

class TnActionList;

class TKalvoDPGerarServVariavel : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;
    QString TextoConclusao(const TnResultadoExecucao &r) const override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);

    // The ratio of a client's fixed totals (each rounded to the cent first): destination / origin; 0 when either is
    // missing or zero; just under 1 counts as 1.
    static Decimal Razao(const std::optional<Decimal> &totalOrigem, const std::optional<Decimal> &totalDestino)
    {
        if (!totalOrigem || !totalDestino)
            return Decimal();
        const Decimal razao = Nutil::Dividir(Nutil::RoundValor(*totalDestino, 2), Nutil::RoundValor(*totalOrigem, 2));
        if (razao > Decimal::FromRaw(999, 3) && razao < Decimal(1))
            return Decimal(1);
        return razao;
    }

  private:
    QHash<int, Decimal> TotaisFixos(int escrit) const;
    void Gerar();
    void Excluir();

    int FOperacao = 1;
    int FCodigoEscritOrig = 0, FCodigoEscritDest = 0;
    QDate FDataInicial, FDataFinal;
    QString FClientes, FServicos;
    bool FConsideraVarFat = false, FConsiderarClient = true;
};
