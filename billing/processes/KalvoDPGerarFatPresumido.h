// Presumed billing: a hand-picked subset of one client's open variable services invoiced at once by the invoice
// generation, which this process embeds and feeds with the ticked services.
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <memory>

class TnActionList;
class TKalvoDPGerarNotaFiscal;

// The list of the client's open services is the grid (one line per service, the mark "Selecionar" Sim/Não); the
// invoice parameters of the embedded generation are offered on this panel under their own aliases and handed to it
// before it runs. With a window the run has two steps: the first Execute moves from the list ("Seleção") to the
// invoice parameters ("Geração Nota Fiscal"), the second invoices; without a window one run invoices. Every open
// service is ticked when listed: the person unticks what waits for a later invoice.
class TKalvoDPGerarFatPresumido : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    explicit TKalvoDPGerarFatPresumido(QObject *parent = nullptr);
    ~TKalvoDPGerarFatPresumido() override;
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);

    void SelecionarServicoVariavel();
    // The page shown: 0 "Seleção", 1 "Geração Nota Fiscal".
    Q_INVOKABLE int Pagina() const { return FPagina; }
    Q_INVOKABLE void SetPagina(int pagina) { FPagina = pagina; }
    // The signed total of the ticked lines, as "Total:" shows it ("#,##0.00").
    Q_INVOKABLE QString TextoTotal() const;
    // Toggles the current line's mark (Enter, double click, space).
    Q_INVOKABLE void Marcar();
    // The invoice parameters of the embedded generation shown here, in its order.
    static const QStringList &ParametrosNota();

  private:
    Decimal Total() const;
    void CopiarEstadoNota();
    TKalvoDPGerarNotaFiscal *GerarNota() const;

    std::unique_ptr<TKalvoDPGerarNotaFiscal> FDMGerarNota;
    TnClientDataSet cdsServicosSelecionados;
    int FCodigoEscrit = 0;
    int FCodigoCliente = 0;
    int FPagina = 0;
    bool FComJanela = false;
};
