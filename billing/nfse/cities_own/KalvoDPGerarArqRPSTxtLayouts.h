// The fixed-width RPS text layouts on the text base: each replaces the records of the base and keeps its run,
// messages, file name ("Lote_RPS_<lot>.txt" unless said) and lot number.
//   system 14 (PE0132): header "10", detail "20" per RPS, trailer "90";
//   system 20 (SP0529): header "1", per RPS a record "2", one "3" per item and a "4" with the taker, trailer "9"
//                       counting the records 2 to 4;
//   system 83 (Smarapd): header "0", per RPS a detail "1", one "2" per item and a payment "3", trailer "9";
//   system 85 (MG0501): records of 399 characters closed by their running number, "envio_<CNPJ><lot>.txt";
//                       cancelled invoices are written with situation "C" and no values.
#pragma once

#include "billing/nfse/cities_own/KalvoDPGerarArqRPSTxt.h"

class TKalvoDPGerarArqRPSPE0132 : public TKalvoDPGerarArqRPSTxt
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void GerarCabecalho() override;
    void GerarRodape() override;
    void GerarRPS() override;
};

class TKalvoDPGerarArqRPSSP0529 : public TKalvoDPGerarArqRPSTxt
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void GerarCabecalho() override;
    void GerarRodape() override;
    void GerarRPS() override;
    // Whether the taker lives in the office's municipality (the same municipality of the same state).
    bool TomadorNoMunicipioDoEscritorio();
    int FCountRegistro = 0;
};

class TKalvoDPGerarArqRPSSmarapd : public TKalvoDPGerarArqRPSTxt
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void InicializarVariaveis() override;
    void GerarCabecalho() override;
    void GerarRodape() override;
    void GerarRPS() override;
    Decimal FValorTotalISS;
};

class TKalvoDPGerarArqRPSMG0501 : public TKalvoDPGerarArqRPSTxt
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void GerarCabecalho() override;
    void GerarRodape() override;
    void GerarRPS() override;
    QString PegarNomeArquivoLote() override;
    bool IncluiNotaCancelada() const override { return true; }

    QString PegarSituacaoMG0501();
    bool EhSituacaoSemValor()
    {
        return PegarSituacaoMG0501() == QStringLiteral("C") || PegarSituacaoMG0501() == QStringLiteral("E");
    }
    Decimal PegarValorServicosMG0501();
    // What the invoice's ISS base leaves out of its services, less the refunds the services value already left
    // out (a refund is deducted once).
    Decimal PegarValorDeducoesMG0501();
    QString PegarCodigoTributacaoMG0501();
    // Lines of at most `largura` characters, broken at blanks (a word longer than a line is cut).
    static QStringList QuebrarLinhas(const QString &texto, int largura);

    int FCountRegArq = 0;
    QString FInscrFederalEscrit;

  private:
    void FecharRegistro();
};
