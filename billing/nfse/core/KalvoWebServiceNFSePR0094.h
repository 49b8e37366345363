// The SOAP client of the NFS-e service of system 13 (PR0094) and of the systems that answer in its shape: send a
// lot, consult a lot and its situation, cancel an NFS-e; and its answer readers, which the ABRASF send chain and
// the ABRASF consultations use on their own.
//
// The classes are created by the caller, given their public fields and called:
//   TConsultadorLoteRPSPR0094 c;
//   c.FPathLog = pasta; c.FLote = 12; c.FCodigoEscrit = 1; c.FPath = pasta;
//   TRetornoWS r;
//   c.MontarRetornoWSConsultaLote(resposta, QString(), r);   // r.Nfse, r.Titulo, NFSe_geradas_Lote_12.xml
#pragma once

#include "framework/core/Exceptions.h"
#include "framework/nfse/Registros.h"
#include "framework/xml/XmlDocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The NFS-e number of a cancellation is missing or not a number.
class ENumeroNFSe : public EnException
{
  public:
    using EnException::EnException;
};

// The values of every child of a message node joined by " - " (code, message, correction).
QString MontarMensagem(const TnXmlNode &mensagem);

class TWebServicePR0094
{
  public:
    virtual ~TWebServicePR0094() = default;

    QString FPathLog; // log folder; answer file names are this folder followed by the file name
    int FLote = 0;
    QString FUrl;
    QString FSoapActionValidarXml;
    QString FPath;            // folder of the consultation's NFS-e file
    QString FCertSelecionado; // asked for when empty, and the choice kept here
    bool FHomologacao = false;
    QStringList FSegredos; // masked in the logs
    bool FSoap12 = false;  // the posts are SOAP 1.2 calls (the action in the content type)

    // Namespaces of the service and of the city's NFS-e schema.
    QString FNsServico = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/");
    QString FNsSchema = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");

  protected:
    void CriarPastaLog() const;
    // Posts the message (wrapped in the standard envelope unless it is one) with the client certificate and logs
    // both files under the log name.
    QString EnviarMensagem(const QString &mensagem, const QString &nomeLog, const QString &soapAction);
    // Loads an answer (a SOAP envelope or the bare message) into FXmlDoc.
    TnXmlNode CarregarResposta(const QString &xml, bool limparVazios);

    std::unique_ptr<TnXMLDocument> FXmlDoc;
};

class TEnviadorLoteRPSPR0094 : public TWebServicePR0094
{
  public:
    QString FSoapAction;
    QString FXMLLoteRPS; // the signed lot

    TRetornoWS Enviar();
    // The send answer: the messages of a non-empty ListaMensagemRetorno (refused), otherwise NumeroLote,
    // Protocolo and DataRecebimento of the start node, the element `nomeNoInicio` (at or below the root) or,
    // without it, the result element of a SOAP answer. An answer without a protocol is not an acceptance.
    void MontarRetornoWS(const QString &xml, const QString &nomeNoInicio, TRetornoWS &r);
};

class TConsultadorLoteRPSPR0094 : public TWebServicePR0094
{
  public:
    QString FSoapAction; // lot consultation
    QString FCnpjPrestador, FProtocolo, FInscrMunicPrestador;
    QString FSoapActionSituacao; // empty: no situation step
    int FCodigoEscrit = 0;

    // The situation, and the lot for situations 3 and 4 (or the lot alone without a situation action).
    TRetornoWS Consultar();
    void MontarRetornoWSConsultaLote(const QString &xmlRetorno, const QString &listaMensagemRetorno, TRetornoWS &r);
    void MontarRetornoWSSituacao(const QString &xmlRetorno, TRetornoWS &r);

    QString MontarXMLConsultarLote() const;
    QString MontarXMLConsultarSituacao() const;

  protected:
    virtual void LerMensagemRetorno(const TnXmlNode &mensagem, TRetornoWS &r);
    // Fills the last NFS-e of r from its InfNfse element.
    virtual void LerNfse(const TnXmlNode &infNfse, TRetornoWS &r);
    virtual QList<TnXmlNode> GetNodesNfse();

  private:
    TnXmlNode NoInicio(const QString &resposta, const QString &resultado) const;
    void EnviarConsultaLote(TRetornoWS &r);
    void EnviarConsultaSituacao(TRetornoWS &r);
    bool ValidarXmlEnvio(const QString &requisicao, const QString &passo, TRetornoWS &r);
    QString MontarXMLValidacao(const QString &requisicao) const;
    QString MontarXMLConsulta(const QString &operacao) const;
};

// The NFS-e of a lot are every Nfse (or NFSE) element of the answer.
class TConsultadorLoteRPSEspecCuritibaPR : public TConsultadorLoteRPSPR0094
{
  protected:
    QList<TnXmlNode> GetNodesNfse() override;
};

class TCanceladorNFSePR0094 : public TWebServicePR0094
{
  public:
    QString FSoapAction;
    QString FCodigoCancelamento;
    TNFSeGerada FNFSe; // on success its cancellation date is filled in

    TRetornoWS Cancelar();
    void MontarRetornoWSCancelarNFSe(const QString &xml, TRetornoWS &r);

  private:
    QString MontarXMLCancelarNfse() const;
};
