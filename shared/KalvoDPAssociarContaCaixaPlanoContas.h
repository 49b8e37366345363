// Association of the cash accounts that have no chart account with an analytic asset account of a fitting modality.
#pragma once

#include "framework/modules/PowerParam.h"
#include "shared/GarvetDialogo.h"

#include <QPointer>

class TnActionList;

class TnFrmAssociarContaCaixaPlanoConta : public TnFrmGradeGarvet
{
    Q_OBJECT
};

class TKalvoDPAssociarContaCaixaPlanoContas : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString GetFormClass() const override { return QStringLiteral("TnFrmAssociarContaCaixaPlanoConta"); }
    // Builds the grid form (once) and shows it modally; answers whether it closed with OK.
    Q_INVOKABLE QObject *CriarForm() { return Garvet::FormGrade(*this, FForm); }
    Q_INVOKABLE bool ExibirModal() { return Garvet::ExibirFormGrade(CriarForm()); }
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // The checks of a row before it is posted (nothing when the account is empty).
    void ChecarLinha(TnClientDataSet &t);
    // The framework's description of an account modality.
    static QString DescricaoModalidadeConta(int modalidade);
    Q_INVOKABLE bool Executou() const { return FExecutou; }
    TnFrmGradeGarvet *Form() const { return FForm; }

  private:
    QPointer<TnFrmGradeGarvet> FForm;
    TnClientDataSet *FMemTable = nullptr;
    bool FExecutou = false;
};
