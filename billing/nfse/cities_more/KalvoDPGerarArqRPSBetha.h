// The RPS lot of NFS-e system 2, Betha in its ABRASF 1.0 form: the Betha lot in the namespace of the office's NFS-e
// setting "XmlNs", with the payment condition of each invoice, written as "LOTE_RPS_BETHA_<lot>_<time>.xml"; then
// sent in sub-lots of 5 RPS (50 in one municipality), each RPS and each sub-lot signed, its status asked and, once
// processed, its NFS-e stored on the invoices' RPS complements. Every message exchanged is kept beside the lot.
#pragma once

#include "billing/nfse/cities_more/KalvoGerarLoteRpsBetha.h"

class TKalvoDPGerarArqRPSBetha : public TKalvoGerarLoteRpsBetha
{
    Q_OBJECT
  public:
    TKalvoDPGerarArqRPSBetha() { FOrdemBetha = true; }
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    // The IBGE code of the issuing establishment's municipality (first invoice row).
    int FCodigoMunicipioRaisEscrit = 0;

  protected:
    QString FormatarItemListaServico(const QString &codigo) override;
    QString NamespaceLote() override;
    QString IdLote() override;
    QString IdInfRps(const QString &posicao) override;
    QString PrefixoArquivo() override;
    QString TextoArquivo(QString texto) override;
    QString EmailTomador() override;
    QString TelefoneTomador() override;
    QString LimparInscricaoMunicipal(const QString &inscricao) override;
    QString MontarDiscriminacaoRps() override;
    QString AliquotaSemValor() override;
    void MontarCondicaoPagamento(nXmlRpsBetha::IXMLInfRpsType inf) override;
    void DepoisDeGravarLote(TnXMLDocument &lote) override;

  private:
    // The office's NFS-e settings the sending reads.
    QString FXmlNs, FUrlEnvio, FUrlSituacao, FUrlConsultaLote;
    void EnviarLotes(TnXMLDocument &lote);
    // Posts a message in a SOAP 1.1 envelope; false with the error text when nothing usable came back.
    bool EnviarXmlWebService(const QString &mensagem, const QString &url, QString &erro, QString &resposta);
    // True when the sub-lot was accepted (its protocol in `protocolo`); throws on an answer it cannot read.
    bool TratarRetornoEnvioLote(const QString &resposta, const QList<TRPS> &rps, QString &protocolo);
    void ExecutarConsultaSituacao(const QString &cnpj, const QString &inscricao, const QString &protocolo, int lote);
    QString TratarRetornoSituacaoLote(const QString &resposta);
    void ExecutarConsultaLote(const QString &cnpj, const QString &inscricao, const QString &protocolo, int lote);
    QString GravarArquivo(const QString &prefixo, int lote, const QString &conteudo);
};
