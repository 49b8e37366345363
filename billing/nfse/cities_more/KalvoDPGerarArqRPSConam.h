// NFS-e system 47 (Conam): the provider's own batch, Sdt_processarpsin (the login, one SDTRPS with a Reg20Item per
// RPS and its Reg30Item taxes, and the Reg90 totals), unsigned, posted in a SOAP 1.1 envelope through the generic
// service; an accepted batch is consulted by the provider consultant (TnConsultadorNfseConam). Amounts carry a
// decimal comma; the values are kept even when empty.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

class TKalvoDPGerarArqRPSConam : public TKalvoDPGerarArqRPSAbrasfWSGenerico
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void GerarRPS() override;
    void GerarLote() override;
    void GerarNFSe() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    void MontarRetorno(const QString &resposta, TRetornoWS &r) override;
    QString PegarCertificadoAbrasf() override;
    void ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc) override;

    // Two decimals with a decimal comma ("1500,00").
    static QString FormatarValor(const Decimal &v);
    // "RUA", "AVENIDA", "PRACA" or "ALAMEDA" as registered (capitals, trimmed); "RUA" for any other.
    static QString PegarTipoLogradouroTomador(const QString &logradouro);
    // The tax situations the provider accepts, as "caption=value" lines.
    static QString ListaSituacaoTributariaConam();

  private:
    QString PegarPeriodoNota();
    void AdicionarReg30Item(TnXmlNode reg30, const QString &sigla, const Decimal &valor, const Decimal &aliquota);
    void GerarReg90(TnXmlNode sdt);

    bool FTemMaisDeUmaNotaPorPeriodo = false;
    QDate FDataIni, FDataFim;
    QString FPeriodoAtual;
    Decimal FReg90ValorNFS, FReg90ValorISS, FReg90ValorDed, FReg90ValorIssRetTom, FReg90ValorTributos;
    int FReg90QtdReg30 = 0, FReg90QtdRegNormal = 0;
    TnXmlNode FNodeSdtRps;
};
