// The process "Emitir DARF com Código de Barras": the federal tax debits of the chosen offices and clients in a
// selection grid grouped by office, marked and emitted as DARF slips on a printer or as PDF files.
#pragma once

#include "framework/modules/PowerParam.h"
#include "framework/suite/Darf.h"

#include <QStandardPaths>
#include <vector>

class TnActionList;

class TKalvoDPEmitirDarfCodigoBarras : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void AntesConfigurar(QObject *form) override;
    void Executar() override;

    // Marking (rows 0-based, in grid order).
    Q_INVOKABLE void MarcarSelecionado(int linha);
    Q_INVOKABLE void MarcarTodos();
    Q_INVOKABLE void LimparSelecao();
    Q_INVOKABLE void InverterSelecao();
    // Emission of the marked debits: as PDF files into PastaPDF, or on the panel's printer.
    Q_INVOKABLE void EmitirPDF() { Emitir(true); }
    Q_INVOKABLE void EmitirImpressora() { Emitir(false); }
    Q_INVOKABLE QStringList ArquivosGerados() const { return FArquivos; }

    QString PastaPDF() const { return FPastaPDF; }
    void SetPastaPDF(const QString &pasta) { FPastaPDF = pasta; }

  private:
    void CarregarTipo(bool pisCofinsCsll);
    void Emitir(bool pdf);
    void Definir(bool valor);
    void HabilitarBotoes(bool sim);

    std::vector<NDarf::TnDadosSicalc> FDarfs; // ObjDarf n is FDarfs[n - 1]
    QStringList FArquivos;
    QString FPastaPDF = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/DARF");
    int FOrdem = 0;
};
