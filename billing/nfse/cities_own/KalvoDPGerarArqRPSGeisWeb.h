// NFS-e system 28 (GeisWeb): the ABRASF run writing, instead of XML, one fixed-width line of 748 characters per
// RPS to "Lote_RPS_<lot>.txt" (Windows-1252), with no header or trailer. Nothing is sent.
#pragma once

#include "billing/nfse/cities_own/KalvoLinhaTextoRps.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"

class TKalvoDPGerarArqRPSGeisWeb : public TKalvoDPGerarArqRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    TKalvoDPGerarArqRPSGeisWeb();
    void InicializarVariaveis() override;
    void GerarRPS() override;
    void GravarLoteEmArquivo() override;
    QString PegarExtensaoArquivoLote() override { return QStringLiteral("txt"); }
    void GerarLote() override { GerarRPSNotas(); }
    bool CanceladaEntraNoLote() const override { return false; }

    static QString PegarValorGeisWeb(const Decimal &valor) { return TnLinhaTextoRps::Digitos(valor, 2); }
    static QString PegarValorGeisWeb14(const Decimal &valor);
    static QString PegarValorPositivoGeisWeb(const Decimal &valor);

    QString FLote;

  private:
    TnLinhaTextoRps FLinha;
};
