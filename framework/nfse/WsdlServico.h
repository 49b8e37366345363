// Base of every NFS-e web-service client: one operation of one service per class.
//
// A client overrides Chamar (send the finished request, answer the service's text); its creator builds it with
// the configured address, the log name and folder, calls ChamarAndLog and reads PegarNomeArqLogResponse for its
// message:
//   class TWsdlServicoEnviarLoteX : public TWsdlServico {
//     public:
//       using TWsdlServico::TWsdlServico;
//       QString Chamar(const QString &xml) override {
//           TnEnviarMensagemSoapRequest r = RequisicaoSoap();        // address, certificate, secrets ...
//           r.Envelope = nSoap::EnveloparParaSoapPadrao(xml);
//           r.SoapAction = "...";
//           return TnSoapUtils::Desenvelopar(EnviarMensagemSoap(r).Resposta, "outputXML");
//       }
//   };
//   TWsdlServicoEnviarLoteX ws({.Url = url, .Descricao = "Envio_Lote_12", .PastaLog = pasta});
//   QString resposta = ws.ChamarAndLog(lote);
#pragma once

#include <QString>
#include <QStringList>

#include "framework/nfse/Soap.h"

struct TnWsdlServicoParams {
    QString Url;
    QString Descricao; // log base name ("Envio_Lote_" + lot ...)
    QString PastaLog;
    bool MostrarExceptionPadrao = true;
    QString Certificado; // identifier in the store; empty: none (or asked when the client binds one)
    bool Homologacao = false;
    QStringList Segredos; // masked in the logs
};

class TWsdlServico
{
  public:
    explicit TWsdlServico(TnWsdlServicoParams params);
    virtual ~TWsdlServico();

    virtual QString Chamar(const QString &xml) = 0;
    // Chamar with the request and answer logs (the answer log holds the error text when the call fails; the error
    // is passed on).
    virtual QString ChamarAndLog(const QString &xml);
    virtual void GravarArquivoResponse(const QString &xml);
    QString PegarNomeArqLogResponse() const;
    QString PegarNomeArqLogRequest() const;

    const TnWsdlServicoParams &Params() const { return FParams; }
    QString Url() const { return FParams.Url; }
    QString Certificado() const { return FParams.Certificado; }
    bool MostrarExceptionPadrao() const { return FParams.MostrarExceptionPadrao; }
    void SetMostrarExceptionPadrao(bool v) { FParams.MostrarExceptionPadrao = v; }

  protected:
    // A SOAP request already holding the client's address, certificate, environment and secrets (no log folder:
    // ChamarAndLog logs).
    TnEnviarMensagemSoapRequest RequisicaoSoap() const;
    TnWsdlServicoParams FParams;
};
