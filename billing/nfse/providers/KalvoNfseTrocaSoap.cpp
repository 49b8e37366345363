// The providers' SOAP exchange.
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Settings.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlConversores.h"

namespace NTrocaSoap
{
TnChamada Chamada(const TCfgNfse *cfg, const QString &chaveUrl, bool urlObrigatoria, const QString &envelope,
                  const QString &soapAction, const QString &pastaLog, const QString &nomeLog)
{
    TnChamada c;
    c.Cfg = cfg;
    c.ChaveUrl = chaveUrl;
    c.UrlObrigatoria = urlObrigatoria;
    c.Envelope = envelope;
    c.SoapAction = soapAction;
    c.PastaLog = pastaLog;
    c.NomeLog = nomeLog;
    return c;
}

QString PedidoCancelamentoAbrasf2(const QString &ns, const TnCanceladorNfseRequest &req)
{
    TnXMLDocument pedido;
    TnXmlNode inf = pedido.CriarRaiz(L("CancelarNfseEnvio"), ns).Filho(L("Pedido")).Filho(L("InfPedidoCancelamento"));
    inf.SetAtributo(L("Id"), L("canc1"));
    TnXmlNode id = inf.Filho(L("IdentificacaoNfse"));
    id.Filho(L("Numero")).SetTexto(req.NfseResumo.NfseNumero);
    id.Filho(L("CpfCnpj")).Filho(L("Cnpj")).SetTexto(req.CnpjEscrit);
    id.Filho(L("InscricaoMunicipal")).SetTexto(req.InscrMunicipalEscrit);
    id.Filho(L("CodigoMunicipio")).SetTexto(req.CodigoMunicipioNota);
    inf.Filho(L("CodigoCancelamento")).SetTexto(L("1"));
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + pedido.Xml();
}

QString Certificado(const QString &doPedido)
{
    if (!doPedido.trimmed().isEmpty())
        return doPedido;
    const QString c = TnUtilNFSE::PegarCertificado();
    if (c.trimmed().isEmpty())
        throw EnException(L("Nenhum certificado digital foi selecionado: o lote não foi assinado nem enviado."));
    return c;
}

QString Assinar(const QString &xml, const QString &elemento, const QString &posicao, const QString &certificado,
                const QString &transformacoes)
{
    TnAssinarXmlRequest a;
    a.Xml = xml;
    a.Certificado = certificado;
    a.Opcoes.Elemento = elemento;
    a.Opcoes.Posicao = posicao;
    a.Opcoes.Transformacoes = transformacoes;
    return TnUtilNFSE::AssinarXml2(a);
}

QString Configuracao(const TCfgNfse *cfg, const QString &chave)
{
    if (!cfg)
        throw EnException(L("O escritório não possui configuração de NFS-e (%1).").arg(chave));
    return cfg->ExtrairURLDaCfgNfse(chave, true);
}

int TimeoutSegundos()
{
    bool ok = false;
    const int timeout = TnSettings::Instance().Value(L("nfse/timeoutSegundos"), 120).toInt(&ok);
    return ok && timeout > 0 ? timeout : 120;
}

QString Enviar(const TnChamada &c)
{
    if (!c.Cfg)
        throw EnException(L("O escritório não possui configuração de NFS-e (%1).").arg(c.ChaveUrl));
    const QString url = !c.Url.isEmpty() ? c.Url : c.Cfg->ExtrairURLDaCfgNfse(c.ChaveUrl, c.UrlObrigatoria);
    if (url.trimmed().isEmpty())
        throw EnException(L("A configuração de NFS-e \"%1\" não informa o endereço \"%2\" do serviço.")
                              .arg(c.Cfg->Descricao, c.ChaveUrl));
    TnEnviarMensagemSoapRequest r;
    r.Init();
    r.Envelope = c.Envelope;
    r.Url = url;
    r.SoapAction = c.SoapAction;
    r.PastaLog = c.PastaLog;
    r.NomeLog = c.NomeLog;
    r.Certificado = c.Certificado;
    r.VincularCertificado = !c.Certificado.isEmpty();
    r.Soap12 = c.Soap12;
    r.FaultComoResposta = c.FaultComoResposta;
    r.Latin1 = c.Latin1;
    r.Homologacao = c.Cfg->Homologacao();
    r.Segredos = c.Cfg->Segredos();
    r.TimeoutSegundos = TimeoutSegundos();
    TnEnviarMensagemSoapResponse resp;
    EnviarMensagemSoapClass().Exec(r, resp);
    return resp.Resposta;
}

QString EscaparMarcacao(const QString &xml)
{
    QString s = xml;
    s.replace(u'<', L("&lt;"));
    s.replace(u'>', L("&gt;"));
    return s;
}

QStringList Mensagens(const TnXmlNode &raiz)
{
    return LeitorMensagensRetornoGenerico().Exec(raiz, L("MensagemRetorno"));
}

void LerConfirmacaoCancelamento(const TnXmlNode &raiz, TnCanceladorNfseResponse &resp)
{
    resp.Sucesso = !nXml::PegarNodePorNome(raiz, L("Confirmacao")).IsNull();
    if (resp.Sucesso)
        resp.DataCancelamento = Nutil::Now();
    resp.Erros = Mensagens(raiz);
}

QString Texto(const TnXmlNode &raiz, const QString &elemento)
{
    return TnXmlUtils::GetText(raiz, TnXmlUtils::X({elemento}));
}

QList<TnNfseResumo> LerNfse(const TnXmlNode &raiz)
{
    QList<TnNfseResumo> out;
    for (const TnXmlNode &n : TnXmlUtils::SelectNodes(raiz, TnXmlUtils::X({L("Nfse")}))) {
        TnNfseResumo r;
        r.NfseNumero = Texto(n, L("Numero")).trimmed();
        const QString rps = TnXmlUtils::GetText(n, TnXmlUtils::X({L("IdentificacaoRps"), L("Numero")})).trimmed();
        bool ok = false;
        r.NumeroNS = rps.toInt(&ok);
        if (!ok)
            throw EnException(
                L("A NFS-e nº %1 da resposta não traz um número de RPS válido (\"%2\").").arg(r.NfseNumero, rps));
        r.SerieNS = Texto(n, L("Serie")).trimmed();
        r.CodigoVerif = Texto(n, L("CodigoVerificacao")).trimmed();
        const QDate d = TnXmlConversores::DateComMascara(L("yyyy-mm-dd"), L("-"), Texto(n, L("DataEmissao")));
        if (d.isValid())
            r.DataEmissao = d.startOfDay();
        out << r;
    }
    return out;
}

QString CData(const QString &xml)
{
    QString s = xml;
    s.replace(L("]]>"), L("]]]]><![CDATA[>"));
    return L("<![CDATA[") + s + L("]]>");
}

QString CabecalhoEscapado(const QString &versao, const QString &ns, bool comDeclaracao)
{
    return EscaparMarcacao((comDeclaracao ? L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") : QString()) +
                           L("<cabecalho xmlns=\"%1\" versao=\"%2\"><versaoDados>%2</versaoDados></cabecalho>")
                               .arg(ns.toHtmlEscaped(), versao.toHtmlEscaped()));
}

std::unique_ptr<TnXMLDocument> CarregarResposta(const QString &resposta, const QString &resultado)
{
    auto doc = TnXMLDocument::CarregarTexto(resposta);
    if (resultado.isEmpty())
        return doc;
    const TnXmlNode r = nXml::PegarNodePorNome(doc->Raiz(), resultado);
    if (r.IsNull() || r.TemFilhos() || !r.Texto().trimmed().startsWith(u'<'))
        return doc;
    return TnXMLDocument::CarregarTexto(nXml::RemoverDeclaracao(r.Texto().trimmed()));
}

QString TrocarPrimeira(QString texto, const QString &de, const QString &para)
{
    const qsizetype i = texto.indexOf(de);
    if (i >= 0)
        texto.replace(i, de.size(), para);
    return texto;
}
} // namespace NTrocaSoap
