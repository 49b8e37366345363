// The web-service clients of the ABRASF 1.0 cities that wrap the messages in envelopes of their own: Itajaí SC
// (system 12), Natal RN (15), Olinda PE (31), João Pessoa PB (41), Juiz de Fora MG (42) and Aracaju SE (106). One
// class per operation (send, lot situation, lot, cancel); each takes the finished request and answers the city's
// answer document. The namespaces are settings ("nfse/ns<Cidade>").
//   TWsdlServicoEnviarRN0089 ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta, .Certificado = c});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // EnviarLoteRpsResposta ...
#pragma once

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
    QString ChamarOperacao(const QString &operacao, const QString &xml);
};
class TWsdlServicoEnviarSC0126 : public TWsdlServicoSC0126
{
  public:
    using TWsdlServicoSC0126::TWsdlServicoSC0126;
    QString Chamar(const QString &xml) override { return ChamarOperacao(QStringLiteral("RecepcionarLoteRps"), xml); }
};
class TWsdlServicoConsultaSituacaoSC0126 : public TWsdlServicoSC0126
{
  public:
    using TWsdlServicoSC0126::TWsdlServicoSC0126;
    QString Chamar(const QString &xml) override
    {
        return ChamarOperacao(QStringLiteral("ConsultarSituacaoLoteRps"), xml);
    }
};
class TWsdlServicoConsultaLoteSC0126 : public TWsdlServicoSC0126
{
  public:
    using TWsdlServicoSC0126::TWsdlServicoSC0126;
    QString Chamar(const QString &xml) override { return ChamarOperacao(QStringLiteral("ConsultarLoteRps"), xml); }
};
class TWsdlServicoCancelarNFSeSC0126 : public TWsdlServicoSC0126
{
  public:
    using TWsdlServicoSC0126::TWsdlServicoSC0126;
    QString Chamar(const QString &xml) override { return ChamarOperacao(QStringLiteral("CancelarNfse"), xml); }
};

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
    QString ChamarElemento(const QString &xml, const QString &elemento);
};
class TWsdlServicoEnviarRN0089 : public TWsdlServicoNatalRN
{
  public:
    using TWsdlServicoNatalRN::TWsdlServicoNatalRN;
    QString Chamar(const QString &xml) override
    {
        return ChamarElemento(xml, QStringLiteral("RecepcionarLoteRpsRequest"));
    }
};
class TWsdlServicoConsultaSituacaoRN0089 : public TWsdlServicoNatalRN
{
  public:
    using TWsdlServicoNatalRN::TWsdlServicoNatalRN;
    QString Chamar(const QString &xml) override
    {
        return ChamarElemento(xml, QStringLiteral("ConsultarSituacaoLoteRpsRequest"));
    }
};
class TWsdlServicoConsultaLoteRN0089 : public TWsdlServicoNatalRN
{
  public:
    using TWsdlServicoNatalRN::TWsdlServicoNatalRN;
    QString Chamar(const QString &xml) override
    {
        return ChamarElemento(xml, QStringLiteral("ConsultarLoteRpsRequest"));
    }
};
class TWsdlServicoCancelarNFSeRN0089 : public TWsdlServicoNatalRN
{
  public:
    using TWsdlServicoNatalRN::TWsdlServicoNatalRN;
    QString Chamar(const QString &xml) override { return ChamarElemento(xml, QStringLiteral("CancelarNfseRequest")); }
};

// ---- João Pessoa PB (system 41): the request as CDATA of nfseDadosMsg; the answer is the text of outputXML -------

class TWsdlServicoJoaoPessoaPB : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString MontarEnvelope(const QString &xml, const QString &elemento) const;
    static QString ExtrairOutputXML(const QString &resposta);

  protected:
    QString ChamarElemento(const QString &xml, const QString &elemento, const QString &operacao);
};
class TWsdlServicoEnviarPB0096 : public TWsdlServicoJoaoPessoaPB
{
  public:
    using TWsdlServicoJoaoPessoaPB::TWsdlServicoJoaoPessoaPB;
    QString Chamar(const QString &xml) override
    {
        return ChamarElemento(xml, QStringLiteral("RecepcionarLoteRpsRequest"), QStringLiteral("RecepcionarLoteRps"));
    }
};
class TWsdlServicoConsultarPB0096 : public TWsdlServicoJoaoPessoaPB
{
  public:
    using TWsdlServicoJoaoPessoaPB::TWsdlServicoJoaoPessoaPB;
    QString Chamar(const QString &xml) override
    {
        return ChamarElemento(xml, QStringLiteral("ConsultarLoteRpsRequest"), QStringLiteral("ConsultarLoteRps"));
    }
};
class TWsdlServicoCancelarPB0096 : public TWsdlServicoJoaoPessoaPB
{
  public:
    using TWsdlServicoJoaoPessoaPB::TWsdlServicoJoaoPessoaPB;
    QString Chamar(const QString &xml) override
    {
        return ChamarElemento(xml, QStringLiteral("CancelarNfseRequest"), QStringLiteral("CancelarNfse"));
    }
};

// ---- Juiz de Fora MG (system 42): as João Pessoa, with the city's own namespace and a version 1.00 header ---------

class TWsdlServicoMG0420 : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString MontarEnvelope(const QString &xml, const QString &elemento) const;

  protected:
    QString ChamarElemento(const QString &xml, const QString &elemento);
};
class TWsdlServicoEnviarMG0420 : public TWsdlServicoMG0420
{
  public:
    using TWsdlServicoMG0420::TWsdlServicoMG0420;
    QString Chamar(const QString &xml) override
    {
        return ChamarElemento(xml, QStringLiteral("RecepcionarLoteRpsRequest"));
    }
};
class TWsdlServicoConsultaLoteMG0420 : public TWsdlServicoMG0420
{
  public:
    using TWsdlServicoMG0420::TWsdlServicoMG0420;
    QString Chamar(const QString &xml) override
    {
        return ChamarElemento(xml, QStringLiteral("ConsultarLoteRpsRequest"));
    }
};
class TWsdlServicoConsultaSituacaoMG0420 : public TWsdlServicoMG0420
{
  public:
    using TWsdlServicoMG0420::TWsdlServicoMG0420;
    QString Chamar(const QString &xml) override
    {
        return ChamarElemento(xml, QStringLiteral("ConsultarSituacaoLoteRpsRequest"));
    }
};
class TWsdlServicoCancelarNFSeMG0420 : public TWsdlServicoMG0420
{
  public:
    using TWsdlServicoMG0420::TWsdlServicoMG0420;
    QString Chamar(const QString &xml) override { return ChamarElemento(xml, QStringLiteral("CancelarNfseRequest")); }
};

// ---- Aracaju SE (system 106): operation(cabec, msg) of INfseServices, the message as CDATA ------------------------

class TWsdlServicoAracajuSE : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString MontarEnvelope(const QString &xml, const QString &operacao) const;

  protected:
    // The envelope is also kept as "requisicao_soap_<operation>.xml" in the log folder.
    QString ChamarOperacao(const QString &xml, const QString &operacao);
};
class TWsdlServicoEnviarAracajuSE : public TWsdlServicoAracajuSE
{
  public:
    using TWsdlServicoAracajuSE::TWsdlServicoAracajuSE;
    QString Chamar(const QString &xml) override { return ChamarOperacao(xml, QStringLiteral("RecepcionarLoteRps")); }
};
class TWsdlServicoConsultarAracajuSE : public TWsdlServicoAracajuSE
{
  public:
    using TWsdlServicoAracajuSE::TWsdlServicoAracajuSE;
    QString Chamar(const QString &xml) override { return ChamarOperacao(xml, QStringLiteral("ConsultarLoteRps")); }
};
class TWsdlServicoConsultarSituacaoAracajuSE : public TWsdlServicoAracajuSE
{
  public:
    using TWsdlServicoAracajuSE::TWsdlServicoAracajuSE;
    QString Chamar(const QString &xml) override
    {
        return ChamarOperacao(xml, QStringLiteral("ConsultarSituacaoLoteRps"));
    }
};
class TWsdlServicoCancelarAracajuSE : public TWsdlServicoAracajuSE
{
  public:
    using TWsdlServicoAracajuSE::TWsdlServicoAracajuSE;
    QString Chamar(const QString &xml) override { return ChamarOperacao(xml, QStringLiteral("CancelarNfse")); }
};

// ---- Olinda PE (system 31): the text is posted as it is given (already an envelope) and answered unchanged -------

class TWsdlServicoOlindaPE : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override;
};
class TWsdlServicoEnviarOlindaPE : public TWsdlServicoOlindaPE
{
  public:
    using TWsdlServicoOlindaPE::TWsdlServicoOlindaPE;
};
class TWsdlServicoConsultarLoteOlindaPE : public TWsdlServicoOlindaPE
{
  public:
    using TWsdlServicoOlindaPE::TWsdlServicoOlindaPE;
};
class TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE : public TWsdlServicoOlindaPE
{
  public:
    using TWsdlServicoOlindaPE::TWsdlServicoOlindaPE;
};
class TWsdlServicoCancelarNfseOlindaPE : public TWsdlServicoOlindaPE
{
  public:
    using TWsdlServicoOlindaPE::TWsdlServicoOlindaPE;
};
