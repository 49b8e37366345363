// The web-service clients of NFS-e system 37 (Porto Velho RO): SOAP 1.1 document/literal requests of the ABRASF
// service namespace (RecepcionarLoteRpsRequest, ConsultarLoteRpsRequest) whose nfseCabecMsg (an ABRASF header of
// version 2.00) and nfseDadosMsg travel as escaped text; the action is the namespace, "/" and the operation; the
// answer is the text of outputXML. The configured address may be the service's WSDL ("...?wsdl"): the service
// is posted at the address without its query.
//   TWsdlServicoEnviarRO0017 ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // EnviarLoteRpsResposta ...
#pragma once

#include "framework/nfse/WsdlServico.h"

class TWsdlServicoRO0017 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    static QString Cabecalho();

  protected:
    QString ChamarOperacao(const QString &operacao, const QString &xml);
};

class TWsdlServicoEnviarRO0017 : public TWsdlServicoRO0017
{
  public:
    using TWsdlServicoRO0017::TWsdlServicoRO0017;
    QString Chamar(const QString &xml) override { return ChamarOperacao(QStringLiteral("RecepcionarLoteRps"), xml); }
};

class TWsdlServicoConsultaLoteRO0017 : public TWsdlServicoRO0017
{
  public:
    using TWsdlServicoRO0017::TWsdlServicoRO0017;
    QString Chamar(const QString &xml) override { return ChamarOperacao(QStringLiteral("ConsultarLoteRps"), xml); }
};
