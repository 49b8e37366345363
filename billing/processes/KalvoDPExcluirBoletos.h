// "Excluir Boletos": withdraws the boleto data (nosso número, bar code) of open receivables the user marks, and
// detaches a protocolled one from its protocol, cancelling the protocol item. The receivable itself stays.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QString>

class TnActionList;

class TKalvoDPExcluirBoletos : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    void actGravarExecute() override;
    void actCancelarExecute() override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);

    // The listing's select, with its values bound in order into `params`.
    QString MontarSQLContasReceber(QVariantList &params) const;
    void CarregarDadosGrid();
    // True for a row without protocol; for a protocolled one, the user's answer to the protocol question.
    bool ValidarTemProtocoloPodeExcluir();
    // Enter or a double click on the current row: "Sim" becomes "Não"; "Não" becomes "Sim" when allowed.
    Q_INVOKABLE void MudarFlagExclusaoRegistroGrid();
    // "Inverter Seleção", "Marcar todas para Sim", "Marcar todas para Não".
    Q_INVOKABLE void actMarcarTodasExecuteClick() { MudarFlagExclusaoRegistroGridTodas(-1); }
    Q_INVOKABLE void actMarcarTodasSimExecuteClick() { MudarFlagExclusaoRegistroGridTodas(1); }
    Q_INVOKABLE void actMarcarTodasNaoExecuteClick() { MudarFlagExclusaoRegistroGridTodas(0); }
    // Keys on the grid: Enter toggles, S and N set the mark; true when the process acted.
    Q_INVOKABLE bool nDBGridKeyDown(int key, int shift, const QString &coluna);
    // 0xBBGGRR of the current row's text: green while its mark differs from the listed one.
    Q_INVOKABLE int nDBGridDrawColumnCell(bool selecionada);

    void MudarFlagExclusaoRegistroGridTodas(int valor); // -1 inverts
    void SetarFlagExcluir(int valor);
    // Save is enabled exactly while a row is marked "Sim".
    void AtualizarGravar();
    Q_INVOKABLE bool TemAlteracoes() const { return FTemAlteracoes; }
    void ExcluirBoletosSelecionados();

  private:
    int FCodigoEscrit = 0, FFiltrar = 1, FCodigoCaixaConta = -1, FNumeroNSInicial = -1, FNumeroNSFinal = -1;
    QString FNumeroDcto, FSerieNS;
    bool FTemAlteracoes = false;
};
