// The web-service clients of the ABRASF 1.0 cities that wrap the messages in envelopes of their own: Itajaí SC
// (system 12), Natal RN (15), Olinda PE (31), João Pessoa PB (41), Juiz de Fora MG (42) and Aracaju SE (106). One
// class per operation (send, lot situation, lot, cancel); each takes the finished request and answers the city's
// answer document. The namespaces are settings ("nfse/ns<Cidade>").
//   TWsdlServicoEnviarRN0089 ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta, .Certificado = c});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // EnviarLoteRpsResposta ...
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

namespace nCidadesAbrasf
{
QString NsItajai();            // the Itajaí provider's service and lot namespace
QString NsNatalCabecalho();    // the ABRASF 1.0 schema namespace of Natal's header
QString NsOlinda();            // Olinda's service namespace
QString NsServicoJoaoPessoa(); // the ABRASF web-service namespace João Pessoa answers on
QString NsJoaoPessoaCabecalho();
QString NsJuizDeFora();  // Juiz de Fora's service namespace
QString NsAbrasfCurto(); // the ABRASF schema namespace whose path is /nfse.xsd
QString NsAracaju();     // Aracaju's .NET service namespace (with its trailing slash)

// The request without its XML declarations: the first one written with double quotes and "UTF-8", and the first
// one written with single quotes and "utf-8" (compared without regard to case); later ones stay.
QString LimparDeclaracoes(const QString &xml);
// The text as one CDATA section (an end marker inside it is split across two sections).
QString CData(const QString &texto);
} // namespace nCidadesAbrasf

// ---- Itajaí SC (system 12): RPC operations of the interface "Services", one argument "XML" ------------------------

class TWsdlServicoSC0126 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;

  protected:
    QString Operar(const QString &xml, const QString &operacao);
};
using TWsdlServicoEnviarSC0126 = TnWsdlOperacao<TWsdlServicoSC0126, "RecepcionarLoteRps">;
using TWsdlServicoConsultaSituacaoSC0126 = TnWsdlOperacao<TWsdlServicoSC0126, "ConsultarSituacaoLoteRps">;
using TWsdlServicoConsultaLoteSC0126 = TnWsdlOperacao<TWsdlServicoSC0126, "ConsultarLoteRps">;
using TWsdlServicoCancelarNFSeSC0126 = TnWsdlOperacao<TWsdlServicoSC0126, "CancelarNfse">;

// ---- Natal RN (system 15): the request as CDATA of nfseDadosMsg, behind a CDATA header ----------------------------

class TWsdlServicoNatalRN : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    // <soapenv:Envelope xmlns:soapenv=".." xmlns:wsn="<address before /axis2>"><soapenv:Body><wsn:ELEMENTO>
    // <nfseCabecMsg><![CDATA[<?xml version="1.0"?><cabecalho ..>]]></nfseCabecMsg><nfseDadosMsg><![CDATA[<?xml
    // version="1.0"?>request]]></nfseDadosMsg></wsn:ELEMENTO></soapenv:Body></soapenv:Envelope>
    QString MontarEnvelope(const QString &xml, const QString &elemento) const;
    // The answer document carried by the response element (escaped or as markup).
    static QString ExtrairRetorno(const QString &resposta);

  protected:
    QString Operar(const QString &xml, const QString &elemento);
};
using TWsdlServicoEnviarRN0089 = TnWsdlOperacao<TWsdlServicoNatalRN, "RecepcionarLoteRpsRequest">;
using TWsdlServicoConsultaSituacaoRN0089 = TnWsdlOperacao<TWsdlServicoNatalRN, "ConsultarSituacaoLoteRpsRequest">;
using TWsdlServicoConsultaLoteRN0089 = TnWsdlOperacao<TWsdlServicoNatalRN, "ConsultarLoteRpsRequest">;
using TWsdlServicoCancelarNFSeRN0089 = TnWsdlOperacao<TWsdlServicoNatalRN, "CancelarNfseRequest">;

// ---- João Pessoa PB (system 41): the request as CDATA of nfseDadosMsg; the answer is the text of outputXML -------

class TWsdlServicoJoaoPessoaPB : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString MontarEnvelope(const QString &xml, const QString &elemento) const;
    static QString ExtrairOutputXML(const QString &resposta);

  protected:
    // The operation's element is its name + "Request".
    QString Operar(const QString &xml, const QString &operacao);
};
using TWsdlServicoEnviarPB0096 = TnWsdlOperacao<TWsdlServicoJoaoPessoaPB, "RecepcionarLoteRps">;
using TWsdlServicoConsultarPB0096 = TnWsdlOperacao<TWsdlServicoJoaoPessoaPB, "ConsultarLoteRps">;
using TWsdlServicoCancelarPB0096 = TnWsdlOperacao<TWsdlServicoJoaoPessoaPB, "CancelarNfse">;

// ---- Juiz de Fora MG (system 42): as João Pessoa, with the city's own namespace and a version 1.00 header ---------

class TWsdlServicoMG0420 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString MontarEnvelope(const QString &xml, const QString &elemento) const;

  protected:
    QString Operar(const QString &xml, const QString &elemento);
};
using TWsdlServicoEnviarMG0420 = TnWsdlOperacao<TWsdlServicoMG0420, "RecepcionarLoteRpsRequest">;
using TWsdlServicoConsultaLoteMG0420 = TnWsdlOperacao<TWsdlServicoMG0420, "ConsultarLoteRpsRequest">;
using TWsdlServicoConsultaSituacaoMG0420 = TnWsdlOperacao<TWsdlServicoMG0420, "ConsultarSituacaoLoteRpsRequest">;
using TWsdlServicoCancelarNFSeMG0420 = TnWsdlOperacao<TWsdlServicoMG0420, "CancelarNfseRequest">;

// ---- Aracaju SE (system 106): operation(cabec, msg) of INfseServices, the message as CDATA ------------------------

class TWsdlServicoAracajuSE : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString MontarEnvelope(const QString &xml, const QString &operacao) const;

  protected:
    // The envelope is also kept as "requisicao_soap_<operation>.xml" in the log folder.
    QString Operar(const QString &xml, const QString &operacao);
};
using TWsdlServicoEnviarAracajuSE = TnWsdlOperacao<TWsdlServicoAracajuSE, "RecepcionarLoteRps">;
using TWsdlServicoConsultarAracajuSE = TnWsdlOperacao<TWsdlServicoAracajuSE, "ConsultarLoteRps">;
using TWsdlServicoConsultarSituacaoAracajuSE = TnWsdlOperacao<TWsdlServicoAracajuSE, "ConsultarSituacaoLoteRps">;
using TWsdlServicoCancelarAracajuSE = TnWsdlOperacao<TWsdlServicoAracajuSE, "CancelarNfse">;

// ---- Olinda PE (system 31): the text is posted as it is given (already an envelope) and answered unchanged -------

class TWsdlServicoOlindaPE : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override;
};
using TWsdlServicoEnviarOlindaPE = TWsdlServicoOlindaPE;
using TWsdlServicoConsultarLoteOlindaPE = TWsdlServicoOlindaPE;
using TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE = TWsdlServicoOlindaPE;
using TWsdlServicoCancelarNfseOlindaPE = TWsdlServicoOlindaPE;
