// NFS-e system 21 (SP0563): the RPS text files of the city's two layouts. Invoices issued before 23/02/2015 go to
// layout 1 ("Lote_RPS_<lot>.txt"), those from that day on to layout 2 ("Lote_RPS_<lot + 1>_layout_2.txt"); one run
// makes both passes over the range, and a pass with an error writes no file of its own. The first pass's lot number
// is stored in the office configuration whatever its outcome (the layout's rule), and the second pass's when its
// file is written, so that no lot number is proposed again once a file carries it.
#pragma once

#include "billing/nfse/cities_own/KalvoDPGerarArqRPSTxt.h"

class TKalvoDPGerarArqRPSSP0563 : public TKalvoDPGerarArqRPSTxt
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    void GerarCabecalho() override;
    void GerarRodape() override;
    void GerarRPS() override;
    bool DeveIncluirRPS() override;
    QString PegarDocumentoTomador() override;
    void FinalizarGeracaoLote() override;

    // The day the city's layout 2 starts.
    static QDate InicioLayout2() { return QDate(2015, 2, 23); }

    bool FVersao2 = false;
    bool FExistemRPSLote1 = false;
    bool FGerouLoteVersao1 = false;
    bool FGerouLoteVersao2 = false;
    bool FOcorreramErrosVersao1 = false;
    int FQtdeRPSGeradosVersao1 = 0;
    QString FNumeroLoteVersao1;
    QString FLoteVersao1;
};
