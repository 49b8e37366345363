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
    // The Id of an InfRps from its 1-based position in the lot (empty: none).
    virtual QString IdInfRps(const QString &posicao) = 0;
    virtual QString PrefixoArquivo() = 0;
    // The root's markup as the file holds it.
    virtual QString TextoArquivo(QString texto) = 0;
    virtual QString EmailTomador();
    virtual QString TelefoneTomador();
    virtual QString LimparInscricaoMunicipal(const QString &inscricao);
    // The taker's address number as the layout writes it (the stored text by default).
    virtual QString NumeroEnderecoTomador();
    virtual QString MontarDiscriminacaoRps();
    // The Aliquota of an RPS without a rate (empty: no element).
    virtual QString AliquotaSemValor();
    // The ValorIss of an RPS whose ISS is not above zero (empty: 0.00).
    virtual QString ValorIssSemValor();
    // The series written in IdentificacaoRps (the invoice's series by default).
    virtual QString SerieRps();
    // Whether an invoice without an RPS complement goes into the lot (without the complement's fields) or is left
    // out and reported.
    virtual bool IncluiRpsSemComplemento();
    // The warning when no invoice of the range went into the lot.
    virtual QString MensagemNenhumRpsIncluido();
    virtual void MontarCondicaoPagamento(nXmlRpsBetha::IXMLInfRpsType inf);
    // Called when the lot will be written, before anything is: a layout that sends asks for its certificate and
    // takes its lot number here (an exception ends the run with nothing written).
    virtual void AntesDeGravarLote();
    // Writes the lot (the root's markup) and answers the file's name: "<prefix><lot>_<time>.xml" in UTF-8 by default.
    virtual QString GravarArquivoLote(const QString &texto);
    // Called once the file is written (FArquivoLote names it), with the lot document.
    virtual void DepoisDeGravarLote(TnXMLDocument &lote);
};
