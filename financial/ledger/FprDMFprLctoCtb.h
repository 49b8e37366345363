// The accounting entries of one billing document (a receivable typed by hand, or a service invoice): generated
// through the billing module's accounting generation into the financial module's own entries, and shown as a
// read-only grid ("Prévia Lançamento Contábil").
#pragma once

#include "framework/contracts/LancamentoContabil.h"
#include "framework/modules/PowerParam.h"

#include <map>
#include <memory>

class TnActionList;
class TnFprDMFprLctoGer;

class TnFprDMFPRLCTOCTB : public TnDMPowerParamGrid, public IKalvoLancamentoContabil
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    // The panel, and the read-only grid of the entries (its record set: nClientDataSet()).
    void DataModuleCreate() override;
    void Executar() override { CarregarContabilizacao(); }

    // kOrigemNotaServico: service invoice (pSerieNS, pNumeroNS); kOrigemContaReceberFinanceiro: the financial
    // module's receivable, kOrigemContaPagar a payable, kOrigemTransacao a transaction (pCodigoCabecalho); any
    // other value: billing's receivable (pNumeroDcto).
    void SetOrigem(int origem) override { FOrigem = origem; }
    // Generates the document's entries dated on its issue date; a document the generation cannot account is
    // refused with the generation's messages, and nothing is written.
    void GerarContabilizacao() override;
    // A transaction shows its entries, generated first when it has none yet.
    void CarregarContabilizacao() override;

    // An editor whose document is still being edited keeps the management splits ("Gerencial") in memory: each
    // entry's split module stays open with its rows until the editor saves the document (AplicarGerenciais) or
    // leaves it (DescartarGerenciais).
    Q_INVOKABLE void SetGerencialEmMemoria(bool emMemoria);
    bool GerencialEmMemoria() const { return FGerencialEmMemoria; }
    Q_INVOKABLE void AplicarGerenciais();
    Q_INVOKABLE void DescartarGerenciais();
    // The split of the current entry, shown in its grid window.
    Q_INVOKABLE void AbrirGerencial();
    ~TnFprDMFPRLCTOCTB() override;

  private:
    bool EhNota() const { return FOrigem == kOrigemNotaServico; }
    bool EhContaReceberFinanceiro() const { return FOrigem == kOrigemContaReceberFinanceiro; }
    bool EhContaPagar() const { return FOrigem == kOrigemContaPagar; }
    bool EhTransacao() const { return FOrigem == kOrigemTransacao; }
    // The financial module's own documents, accounted by its engine.
    void GerarDocumentoFinanceiro();
    int FOrigem = 0;
    bool FGerencialEmMemoria = false;
    std::map<qint64, std::unique_ptr<TnFprDMFprLctoGer>> FGerenciais;
};
