// "Reajustar Serviços Fixos": raises by a percentage the fixed services due in a date range, keeping the state
// before each change in the readjustment history.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/PowerParam.h"

#include <QDate>

class TnActionList;

// One fixed service to raise.
struct TDadosReajuste {
    int CodigoEscrit = 0;
    int CodigoCliente = 0;
    int CodigoServicoEscrit = 0;
    QDate CompetInicialValid;
    QDate CompetUltimoReajuste;
    Decimal ValorServicoFixo;
    Decimal ValorServicoFixoReajustado;
    QDate DataReajuste;
    QString RazaoSocialCliente;
    QString DescrServicoEscrit;
    QDate CompetAnteriorUltimoReajuste;
    QVariant ValorAnteriorServico;
};

class TKalvoDPReajusteServicoFixo : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;

  private:
    void npqPowerParamParamChange(TnpqParamItem &item);
    QList<TDadosReajuste> GerarItens(const Decimal &percentual, int arredondar, int valorArred);
};

// True when a code-list parameter names one code only: its text reads as a whole number other than 0.
bool KalvoCodigoUnico(const QString &lista);
