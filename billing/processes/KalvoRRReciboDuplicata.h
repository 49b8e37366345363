// The receipts of received titles, laid out from the selection "Gerar Recibo das Contas Recebidas": one receipt per
// received instalment, on continuous paper ("KalvoRRReciboDuplicataContinuo"), framed ("...Grafico") or framed under
// the office's letterhead ("...Logotipo").
#pragma once

#include "framework/contracts/ReciboDuplicata.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"

class TnClientDataSet;
class TnFraProgresso;

// Parameters by name (SetParametro), as the selection takes them: pDataInicial, pDataFinal (dates), pCodigoEscrit,
// pNumeroDcto (documents separated by ";"). Gerar runs the selection, showing its progress in four steps (two of the
// selection, the layout, the end); a person who cancels the progress stops it with nothing laid out.
class TKalvoRRReciboDuplicata : public TnRelatorio, public IKalvoReciboDuplicata
{
    Q_OBJECT
  public:
    enum TnModelo { Continuo, Grafico, Logotipo };
    virtual TnModelo Modelo() const = 0;

    TnDocumentoRelatorio Gerar();
    // Shows the receipts in the viewer; without one (command line, tests) writes them to `pdf` when given.
    // Answers the number of receipts laid out.
    int Visualizar(const QString &pdf = QString()) override;
    // The layout of the rows of a selection (the columns of nSQLReciboDuplicata).
    TnDocumentoRelatorio Montar(TnClientDataSet &recibos) const;

    // Step `passo` of 4; false once the person asked to cancel.
    bool Passo(int passo);
    Q_INVOKABLE void Cancelar() { FCancelado = true; }
    bool Cancelado() const { return FCancelado; }
    TnFraProgresso *Progresso() const { return FProgresso; }

  private:
    TnFraProgresso *FProgresso = nullptr;
    bool FCancelado = false;
};

class TKalvoRRReciboDuplicataContinuo : public TKalvoRRReciboDuplicata
{
    Q_OBJECT
  public:
    TnModelo Modelo() const override { return Continuo; }
};

class TKalvoRRReciboDuplicataGrafico : public TKalvoRRReciboDuplicata
{
    Q_OBJECT
  public:
    TnModelo Modelo() const override { return Grafico; }
};

class TKalvoRRReciboDuplicataLogotipo : public TKalvoRRReciboDuplicata
{
    Q_OBJECT
  public:
    TnModelo Modelo() const override { return Logotipo; }
};
