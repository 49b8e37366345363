// The RPS lot of NFS-e system 3 (the Nota Control provider): the ABRASF-style EnviarLoteRpsEnvio in the namespace of
// the setting XmlNsEnviarLoteRpsEnvio with every element below LoteRps under the prefix "tc" (NsTiposComplexos),
// the provider's own names (CpfCnpj around the provider's CNPJ, Cidade and Estado in the taker's address,
// MunicipioPrestacaoServico; the office's RPS series when it has one; "{sub}" for an ISS or a rate of zero; in
// homologation the series "8" and the place of service "999"; invoices without a complement left out), written in
// ISO-8859-1 as "NOTACONTROL_ENVIO_LOTE_<lot>_<time>.xml"; the LoteRps
// (id "lote") signed and sent through the provider's RecepcionarLoteRps, the accepted lot's protocol recorded.
#pragma once

#include "billing/nfse/cities_more/KalvoGerarLoteRpsEnviado.h"

class TKalvoDPGerarArqRPSNotaControl : public TKalvoGerarLoteRpsEnviado
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static bool EhRegimeEspecialTributacaoInvalido(const QString &regime);
    // "Número: <rps>, série: <series>" of each RPS whose special regime is 5 or 6.
    QStringList FLstRpsComRegimeInvalido;

  protected:
    QString FormatarItemListaServico(const QString &codigo) override;
    QString NamespaceLote() override;
    QString IdLote() override;
    QString IdInfRps(const QString &posicao) override;
    QString PrefixoArquivo() override;
    QString TextoArquivo(QString texto) override;
    QString EmailTomador() override;
    QString AliquotaSemValor() override;
    QString ValorIssSemValor() override;
    QString SerieRps() override;
    bool IncluiRpsSemComplemento() override;
    QString MensagemNenhumRpsIncluido() override;
    QString NomeArquivoLote() override;
    QString EnviarLoteAssinado(const QString &xml, const QString &certificado) override;
    QString FragmentoResposta() override;
    void MontarCondicaoPagamento(nXmlRpsBetha::IXMLInfRpsType inf) override;
    void DepoisDeRecusado(const TRetornoWS &r) override;

  public:
    void Executar() override;

  private:
    QString FNsLote, FNsTipos, FUrl;
};
