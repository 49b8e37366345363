// The NFS-e services every layout calls, under the names the layouts use: configuration, certificate choice,
// signing, SOAP posting, answer reading and small text routines. One signature per operation, with named-field
// request structs where the layouts order their arguments differently.
//
// Signing a lot (every InfRps, then the LoteRps over them and their signatures):
//   TnAssinarXmlRequest a;
//   a.Xml = lote;  a.Certificado = cert;
//   TnUtilNFSE::AssinarTagsXML(a, {"InfRps", "LoteRps"});            // a.Xml now holds the signed text
// One element:
//   a.Opcoes.Elemento = "InfPedidoCancelamento"; TnUtilNFSE::AssinarTagXML(a);
//   QString assinado = TnUtilNFSE::AssinarXml2(a);                   // the same, answering the text
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Registros.h"
#include "framework/nfse/SistemaNFSe.h"
#include "framework/nfse/Soap.h"
#include "framework/xml/AssinaturaXml.h"
#include "framework/xml/XmlDocument.h"

struct TnAssinarXmlRequest {
    QString Xml;
    QString Certificado; // identifier in the store; empty: the user picks one (and it is kept here)
    TnOpcoesAssinaturaXml Opcoes;
};

// The signing component: certificate choice and element signature.
class IDSAssinador
{
  public:
    virtual ~IDSAssinador() = default;
    // The identifier picked, or "Nenhum" when none is chosen.
    virtual QString SelecionarCertificado() = 0;
    virtual QString AssinarElemento(const TnAssinarXmlRequest &requisicao) = 0;
};

class TnUtilNFSE
{
  public:
    // The pause between a lot the city accepted and its consultation, so the city has the lot at hand: one
    // second, or the setting "nfse/esperaConsultaLoteMs" (KALVO_NFSE_ESPERACONSULTALOTEMS), which tests set to 0.
    static void EsperarAntesConsultarLote();

    static TnSistemaNFSe PegarSistemaNFSeEscritorio(int codigoEscrit)
    {
        return ::PegarSistemaNFSeEscritorio(codigoEscrit);
    }
    static std::unique_ptr<TCfgNfse> PegarCfgNfsePorEscrit(int codigoEscrit)
    {
        return ::PegarCfgNfsePorEscrit(codigoEscrit);
    }
    static QString ExtrairURLDaCfgNfse(const TCfgNfse &cfg, const QString &chave, bool obrigatorio = false)
    {
        return cfg.ExtrairURLDaCfgNfse(chave, obrigatorio);
    }
    static QString VarNfse(const QString &chave, int codigoEscrit, bool obrigatorio = false)
    {
        return ::VarNfse(chave, codigoEscrit, obrigatorio);
    }

    // The certificate the user picks (identifier); empty when the user cancels.
    static QString PegarCertificado();
    // Signs in place (requisicao.Xml becomes the signed text; an empty certificate is asked for and kept).
    static void AssinarTagXML(TnAssinarXmlRequest &requisicao);
    // Signs the elements named in turn, each with the other options of the request, each step over the signatures
    // of the steps before it; the text is read and written once (as AssinarTagXML per element would give it).
    static void AssinarTagsXML(TnAssinarXmlRequest &requisicao, const QStringList &elementos);
    // Signs and answers the signed text.
    static QString AssinarXml2(TnAssinarXmlRequest requisicao);
    static IDSAssinador &GetCoDSAssinadorInstancia();

    static TnEnviarMensagemSoapResponse EnviarMensagemSoap(const TnEnviarMensagemSoapRequest &r)
    {
        return ::EnviarMensagemSoap(r);
    }
    static QString EnviarMensagemSoap2(const TnEnviarMensagemSoapRequest &r) { return ::EnviarMensagemSoap2(r); }
    static QString EnveloparParaSoapPadrao(const QString &corpo) { return nSoap::EnveloparParaSoapPadrao(corpo); }

    static TnXmlNode PegarNodePorNome(const TnXmlNode &n, const QString &nome)
    {
        return nXml::PegarNodePorNome(n, nome);
    }
    static QString ValueTagOrEmpty(const TnXmlNode &n, const QString &nome) { return nXml::ValueTagOrEmpty(n, nome); }
    static QString MontarMensagemRetornoPadraoAbrasf(const TnXmlNode &n)
    {
        return ::MontarMensagemRetornoPadraoAbrasf(n);
    }
    static QString MontarDescrNFSe(const TNFSeGerada &n) { return ::MontarDescrNFSe(n); }
    static QString GetDescricaoSituacaoLote(const QString &codigo) { return ::GetDescricaoSituacaoLote(codigo); }
    static QDateTime DateTimeXMLToDateTime(const QString &t) { return nXml::DateTimeXMLToDateTime(t); }
    static QString DateTimeToDateTimeXML(const QDateTime &d) { return nXml::DateTimeToDateTimeXML(d); }
    static QString ConverterTextoParaXML(const QString &t) { return nXml::ConverterTextoParaXML(t); }

    // Text files: UTF-8 without byte-order mark; reading answers the text (UTF-8, or ISO-8859-1 when the file
    // declares it).
    // Lot and answer files hold clients' data: only the owner reads them (0600, as the exchange logs).
    static void SalvarArquivo(const QByteArray &bytes, const QString &arquivo);
    static void SalvarArquivoComoUTF8(const QString &texto, const QString &arquivo);
    static QString PegarConteudoArquivo(const QString &arquivo);
    static QString RemoverZerosEsquerda(const QString &texto);
    static QString PegarTextoEntre(const QString &texto, const QString &inicio, const QString &fim);
};
