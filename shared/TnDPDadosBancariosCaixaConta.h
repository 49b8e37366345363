// Bank data of the cash accounts that issued cheques were drawn on, completed before the cheques are converted.
#pragma once

#include "framework/modules/PowerParam.h"
#include "shared/GarvetDialogo.h"

#include <QPointer>

class TnActionList;

class TnFrmDPDadosBancariosCaixaConta : public TnFrmGradeGarvet
{
    Q_OBJECT
};

class TnDPDadosBancariosCaixaConta : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString GetFormClass() const override { return QStringLiteral("TnFrmDPDadosBancariosCaixaConta"); }
    // Builds the grid form (once) and shows it modally; answers whether it closed with OK.
    Q_INVOKABLE QObject *CriarForm() { return Garvet::FormGrade(*this, FFormDados); }
    Q_INVOKABLE bool ExibirModal() { return Garvet::ExibirFormGrade(CriarForm()); }
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    void actGravarExecute() override;

    Q_INVOKABLE bool GravouDB() const { return FGravouDB; }
    TnFrmGradeGarvet *Form() const { return FFormDados; }
    // The cash accounts of issued cheques whose bank, agency or account is missing.
    static const char *SelectContas();

  private:
    QPointer<TnFrmGradeGarvet> FFormDados;
    bool FGravouDB = false;
    bool FCarregando = false;
};
