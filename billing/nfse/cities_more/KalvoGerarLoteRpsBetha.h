// The ABRASF 1.0 lot of the Betha layout, built through its binding: the invoices of one range, the client checks
// (every problem of every invoice reported; any of them stops the lot), one RPS per invoice with items, the lot file
// written with a timestamped name and the lot number stored. The layouts say how the few values that differ are
// written and what happens once the file is there.
#pragma once

#include "billing/nfse/cities_more/bindings/KalvoXMLRPSBetha.h"
#include "billing/nfse/core/KalvoGerarArqRPS.h"

class TKalvoGerarLoteRpsBetha : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    void Executar() override;
    // The lot file written by the run (empty when none was).
    QString FArquivoLote;

  protected:
    // The Betha schema's order: ValorIssRetido after ValorLiquidoNfse (ABRASF 1.0: after ValorIss).
    bool FOrdemBetha = false;
    // The ItemListaServico of a municipal service code (already given its dot by length).
    virtual QString FormatarItemListaServico(const QString &codigo) = 0;
    virtual QString NamespaceLote() = 0;
    virtual QString IdLote() = 0;
    // The Id of an InfRps from its 1-based position in the lot.
    virtual QString IdInfRps(const QString &posicao) = 0;
    virtual QString PrefixoArquivo() = 0;
    // The root's markup as the file holds it.
    virtual QString TextoArquivo(QString texto) = 0;
    virtual QString EmailTomador();
    virtual QString TelefoneTomador();
    virtual QString LimparInscricaoMunicipal(const QString &inscricao);
    virtual QString MontarDiscriminacaoRps();
    // The Aliquota of an RPS without a rate (empty: no element).
    virtual QString AliquotaSemValor();
    virtual void MontarCondicaoPagamento(nXmlRpsBetha::IXMLInfRpsType inf);
    // Called once the file is written (FArquivoLote names it), with the lot document.
    virtual void DepoisDeGravarLote(TnXMLDocument &lote);
};
