// The office that owns each bank account found on the cash accounts, kept in memory for the finance conversion.
#pragma once

#include "framework/modules/PowerParam.h"
#include "shared/GarvetDialogo.h"

#include <QPointer>
#include <memory>

class TnActionList;

class TnFrmDPDadosBancariosPessoaContaBanc : public TnFrmGradeGarvet
{
    Q_OBJECT
  public:
    TnFrmDPDadosBancariosPessoaContaBanc();
    ~TnFrmDPDadosBancariosPessoaContaBanc() override;
    // The map bank account -> office: CodigoBanco, NumeroAgencia, NumeroConta (text), DigitoConta, CodigoEscrit.
    TnClientDataSet &nContaEscrit() { return *FContaEscrit; }

  private:
    std::unique_ptr<TnClientDataSet> FContaEscrit;
};

class TnDPDadosBancariosPessoaContaBanc : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    QString GetFormClass() const override { return QStringLiteral("TnFrmDPDadosBancariosPessoaContaBanc"); }
    // Builds the grid form (once) and shows it modally; answers whether it closed with OK.
    Q_INVOKABLE QObject *CriarForm() { return Garvet::FormGrade(*this, FFormDados); }
    Q_INVOKABLE bool ExibirModal() { return Garvet::ExibirFormGrade(CriarForm()); }
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    void ExecutarExterno() override;

    // Fills the map from the rows; a row without office stops it and leaves the map empty.
    void GravaDadosCDS();
    // Run when the form first shows: closes it when there is nothing to ask, or links every row to the only office.
    void DoPaint();
    Q_INVOKABLE bool GravouCDS() const { return FGravouCDS; }
    // The map's rows as "bank;agency;account;digit=office".
    Q_INVOKABLE QStringList Mapa() const;
    TnFrmDPDadosBancariosPessoaContaBanc *Form() const { return FFormDados; }

    static const char *SelectContas();

  private:
    QPointer<TnFrmDPDadosBancariosPessoaContaBanc> FFormDados;
    bool FGravouCDS = false;
    bool FCarregando = false;
};
