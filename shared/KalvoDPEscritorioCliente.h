// Transfer of client codes above 9999, so that every office finds a free person code at or below it.
#pragma once

#include "framework/modules/PowerParam.h"
#include "shared/GarvetDialogo.h"

#include <QPointer>

class TnActionList;

class TnFrmEscritorioCliente : public TnFrmGradeGarvet
{
    Q_OBJECT
};

class TKalvoDPEscritorioCliente : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString GetFormClass() const override { return QStringLiteral("TnFrmEscritorioCliente"); }
    // Builds the grid form (once) and shows it modally; answers whether it closed with OK.
    Q_INVOKABLE QObject *CriarForm() { return Garvet::FormGrade(*this, FForm); }
    Q_INVOKABLE bool ExibirModal() { return Garvet::ExibirFormGrade(CriarForm()); }
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // How many clients must move: offices + persons up to 9999 - 9999 when the free codes lack, else 0.
    static int QuantidadeAMover();
    Q_INVOKABLE bool Executou() const { return FExecutou; }
    TnFrmGradeGarvet *Form() const { return FForm; }

  private:
    void BotaoCliente();
    QPointer<TnFrmGradeGarvet> FForm;
    TnClientDataSet *FMemTable = nullptr;
    bool FExecutou = false;
};
