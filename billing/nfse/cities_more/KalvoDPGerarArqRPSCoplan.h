// NFS-e system 126 (Coplan): an ABRASF 2.01 synchronous lot, EnviarLoteRpsSincronoEnvio, every declaration and the
// lot signed, posted in the provider's own SOAP envelope (header and lot as CDATA) and its NFS-e stored from the
// answer; there is no lot consultation after a send. GovDigital's web-service lot (system 17) is the same document
// with the ISS value and the service code as registered.
#pragma once

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"
#include "framework/nfse/WsdlServico.h"

class TKalvoDPGerarArqRPSCoplan : public TKalvoDPGerarArqRPSAbrasfWSGenerico
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override;
    void InicializarVariaveis() override;
    void CriarTagRaiz() override;
    void CriarTagsInicio() override;
    void CriarTagsLoteRps() override;
    void CriarTagsServico() override;
    void CriarTagsPrestador() override;
    void CriarTagsTomador() override;
    void GerarRPS() override;
    void GerarNFSe() override;
    QString ChamarAssinar(const QString &xml, const QString &certificado) override;
    QString AdicionarCabecalho(const QString &xml) override;
    void ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc) override;

    // A date as "yyyy-MM-dd".
    static QString FormatarData(const QDateTime &d);

  protected:
    // ConstrucaoCivil, the special regime and the two flags that close a declaration.
    void CriarTagsFimRps();
    // GovDigital writes ValorIss and keeps the dots of the service code.
    bool FValorIssNoLote = false;
    bool FItemListaComPontos = false;
};

// The sender of the lot: the provider's envelope, posted with its action; the answer is the document of outputXML.
class TnWsdlCoplanEnvio : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override;
};

namespace nCoplan
{
// The envelope of an operation of the provider's service ("RECEPCIONARLOTERPSSINCRONO", element of the request
// "Recepcionarloterpssincronorequest"): the ABRASF 2.01 header and the request as CDATA, no blanks, no header.
QString Envelope(const QString &operacao, const QString &requisicao, const QString &xml);
// Posts it with the action "Tributarioaction/ANFSE_WEB_SERVICE.<operation>" and answers the document carried in
// outputXML (escaped or as CDATA).
QString Postar(TnEnviarMensagemSoapRequest r, const QString &operacao, const QString &envelope);
} // namespace nCoplan
