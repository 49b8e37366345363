// The providers of NFS-e system 11.
#include "billing/nfse/providers/KalvoNfseJoinvilleSC.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Soap.h"
#include "framework/xml/AssinaturaXml.h"
#include "framework/xml/XmlConversores.h"

using namespace NTrocaSoap;
using namespace NValorAbrasf;

namespace
{
const char *kEnveloped = "TransformEnvelopedSignature";

// The city's namespace of the configured environment.
QString Namespace(const TCfgNfse *cfg)
{
    return Configuracao(cfg, cfg && cfg->Homologacao() ? L("NamespaceHomologacao") : L("NamespaceProducao")).trimmed();
}

QString Pecas(const QList<std::pair<int, QString>> &pecas)
{
    QString s;
    for (const auto &[brancos, peca] : pecas)
        s += QString(brancos, u' ') + peca;
    return s;
}

// The service's document: the content of the answer's Body.
std::unique_ptr<TnXMLDocument> Corpo(const QString &resposta)
{
    const QString c = TnSoapUtils::Desenvelopar(resposta, L("Body")).trimmed();
    if (c.isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não traz conteúdo (Body)."));
    return TnXMLDocument::CarregarTexto(c);
}
} // namespace

TnGeradorLoteResponse TnGeradorLoteJoinvilleSC::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    const QString ns = Namespace(req.CfgNfse);
    const TnMapperRps &m = *req.MapperRps;
    TnClientDataSet &ds = *req.CdsRps;
    TnXMLDocument doc;
    TnXmlNode raiz = doc.CriarRaiz(L("EnviarLoteRpsEnvio"));
    TnXmlNode lote = raiz.Filho(L("LoteRps"));
    lote.SetAtributo(L("Id"), L("lote1"));
    ds.First();
    lote.Filho(L("NumeroLote")).SetTexto(Texto(m.NumeroLote));
    lote.Filho(L("Prestador")).Filho(L("CpfCnpj")).Filho(L("Cnpj")).SetTexto(Texto(m.PrestadorCnpj));
    lote.Filho(L("QuantidadeRps")).SetTexto(QString::number(ds.RecordCount()));
    for (int posicao = 1; !ds.Eof(); ds.Next(), ++posicao) {
        TnXmlNode decl =
            lote.Filho(L("ListaRps")).AdicionarFilho(L("Rps")).AdicionarFilho(L("InfDeclaracaoPrestacaoServico"));
        decl.SetAtributo(L("Id"), L("InfPs%1").arg(posicao));
        TnXmlNode rps = decl.Filho(L("Rps"));
        rps.SetAtributo(L("Id"), L("InfRps%1").arg(posicao));
        TnXmlNode id = rps.Filho(L("IdentificacaoRps"));
        id.Filho(L("Numero")).SetTexto(Inteiro(m.IdentificacaoRpsNumero));
        id.Filho(L("Serie")).SetTexto(Texto(m.IdentificacaoRpsSerie));
        id.Filho(L("Tipo")).SetTexto(Texto(m.IdentificacaoRpsTipo));
        rps.Filho(L("DataEmissao")).SetTexto(DataHora(m.DataEmissao));
        rps.Filho(L("Status")).SetTexto(Flag(m.Status));
        // The full emission date and time, not the month's first day.
        decl.Filho(L("Competencia")).SetTexto(DataHora(m.DataEmissao));
        TnXmlNode servico = decl.Filho(L("Servico"));
        TnXmlNode valores = servico.Filho(L("Valores"));
        for (auto [nome, campo] : {std::pair<const char *, TnField *>{"ValorServicos", m.ServicoValorServicos},
                                   {"ValorPis", m.ServicoValorPis},
                                   {"ValorCofins", m.ServicoValorCofins},
                                   {"ValorInss", m.ServicoValorInss},
                                   {"ValorIr", m.ServicoValorIr},
                                   {"ValorCsll", m.ServicoValorCsll}})
            valores.Filho(L(nome)).SetTexto(Valor(campo));
        valores.Filho(L("IssRetido")).SetTexto(Flag(m.ServicoIssRetido));
        for (auto [nome, campo] : {std::pair<const char *, TnField *>{"ValorIss", m.ServicoValorIss},
                                   {"ValorIssRetido", m.ServicoValorIssRetido},
                                   {"BaseCalculo", m.ServicoBaseCalculo},
                                   {"Aliquota", m.ServicoAliquota},
                                   {"ValorLiquidoNfse", m.ServicoValorLiquidoNfse}})
            valores.Filho(L(nome)).SetTexto(Valor(campo));
        servico.Filho(L("IssRetido")).SetTexto(Texto(m.ServicoIssRetido));
        for (auto [nome, campo] : {std::pair<const char *, TnField *>{"ItemListaServico", m.ServicoItemListaServico},
                                   {"CodigoCnae", m.ServicoCodigoCnae},
                                   {"Discriminacao", m.ServicoDiscriminacao},
                                   {"CodigoMunicipio", m.ServicoCodigoMunicipio},
                                   {"CodigoPais", m.ServicoCodigoPais},
                                   {"ExigibilidadeISS", m.NaturezaOperacao},
                                   {"NumeroProcesso", m.NumeroProcesso}})
            servico.Filho(L(nome)).SetTexto(Texto(campo));
        TnXmlNode prestador = decl.Filho(L("Prestador"));
        prestador.Filho(L("CpfCnpj")).Filho(L("Cnpj")).SetTexto(Texto(m.PrestadorCnpj));
        prestador.Filho(L("InscricaoMunicipal")).SetTexto(Texto(m.PrestadorInscricaoMunicipal));
        Tomador(decl, m, {.Elemento = L("TomadorServico")});
        decl.Filho(L("RegimeEspecialTributacao")).SetTexto(Texto(m.RegimeEspecialTributacao));
        decl.Filho(L("OptanteSimplesNacional")).SetTexto(Flag(m.OptanteSimplesNacional));
        decl.Filho(L("IncentivadorCultural")).SetTexto(Flag(m.IncentivadorCultural));
    }
    nXml::LimparNoVazio(raiz);
    QString xml = doc.Xml();
    xml =
        TrocarPrimeira(xml, L("<EnviarLoteRpsEnvio>"), L("<EnviarLoteRpsEnvio xmlns=\"%1\">").arg(ns.toHtmlEscaped()));
    resp.LoteGerado = TrocarPrimeira(xml, L("<LoteRps "), L("<LoteRps versao=\"1.00\" "));
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteJoinvilleSC::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const TCfgNfse *cfg = req.CfgNfse;
    const QString ns = Namespace(cfg);
    const QString cert = Certificado(req.Certificado);
    // Signed where it travels, inside the envelope: the city verifies each signature with the envelope's
    // namespaces in scope.
    QString envelope = L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:nfem=\"%2\"> <soapenv:Header/> <soapenv:Body> "
                         "%3 </soapenv:Body>  </soapenv:Envelope>")
                           .arg(L(NsSoap11), ns.toHtmlEscaped(), nXml::RemoverDeclaracao(req.Lote));
    for (int i = 1; i <= req.QtdeRPSGerados; ++i)
        envelope = Assinar(envelope, L("XPath:(//*[local-name()=\"InfDeclaracaoPrestacaoServico\"])[%1]").arg(i),
                           L("XPath:(//*[local-name()=\"ListaRps\"]/*[local-name()=\"Rps\"])[%1]").arg(i), cert,
                           L(kEnveloped));
    envelope =
        L("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ") +
        Assinar(envelope, L("LoteRps"), L("XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]"), cert, L(kEnveloped));
    TnChamada c = Chamada(cfg, L("Url"), true, envelope, ns + L("/EnviarLoteRpsEnvio"), req.PastaLog,
                          L("Enviar_lote_%1").arg(req.NumeroLote));
    c.Certificado = cert;
    resp.Conteudo = Enviar(c);
    resp.CertificadoUtilizado = cert;
    const auto doc = TnXMLDocument::CarregarTexto(resp.Conteudo);
    resp.Erros = Mensagens(doc->Raiz());
    resp.Protocolo = Texto(doc->Raiz(), L("Protocolo")).trimmed();
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfseJoinvilleSC::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    resp.Init();
    const TCfgNfse *cfg = req.CfgNfse;
    const QString ns = Namespace(cfg).toHtmlEscaped();
    const QString envelope =
        Pecas({{0, L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:nfem=\"%2\">").arg(L(NsSoap11), ns)},
               {3, L("<soapenv:Header/>")},
               {3, L("<soapenv:Body>")},
               {6, L("<ConsultarLoteRpsEnvio xmlns=\"%1\">").arg(ns)},
               {9, L("<Arg>")},
               {12, L("<Prestador>")},
               {15, L("<Cnpj>%1</Cnpj>").arg(req.CnpjEscrit.toHtmlEscaped())},
               {12, L("</Prestador>")},
               {12, L("<Protocolo>%1</Protocolo>").arg(req.Protocolo.toHtmlEscaped())},
               {9, L("</Arg>")},
               {6, L("</ConsultarLoteRpsEnvio>")},
               {3, L("</soapenv:Body>")},
               {0, L("</soapenv:Envelope>")}});
    const QString resposta =
        Enviar(Chamada(cfg, L("Url"), false, envelope, Namespace(cfg) + L("/ConsultarLoteRpsEnvio"), req.PastaLogs,
                       L("Consultar_lote_%1").arg(req.NumeroLoteRPS)));
    resp.XML = TnSoapUtils::Desenvelopar(resposta, L("Body")).trimmed();
    const auto doc = Corpo(resposta);
    resp.Erros = Mensagens(doc->Raiz());
    for (const TnXmlNode &n : TnXmlUtils::SelectNodes(doc->Raiz(), TnXmlUtils::X({L("Nfse")}))) {
        TnNfseResumo r;
        r.NfseNumero = Texto(n, L("Numero")).trimmed();
        const QString rps = Texto(n, L("NumeroRps")).trimmed();
        bool ok = false;
        r.NumeroNS = rps.toInt(&ok);
        if (!ok)
            throw EnException(
                L("A NFS-e nº %1 da resposta não traz um número de RPS válido (\"%2\").").arg(r.NfseNumero, rps));
        r.SerieNS = req.SerieRPSOriginal;
        r.CodigoVerif = Texto(n, L("CodigoVerificacao")).trimmed();
        const QDate d = TnXmlConversores::DateComMascara(L("yyyy-mm-dd"), L("-"), Texto(n, L("DataEmissao")));
        if (d.isValid())
            r.DataEmissao = d.startOfDay();
        resp.NfseGeradas << r;
    }
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseJoinvilleSC::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const TCfgNfse *cfg = req.CfgNfse;
    const QString ns = Namespace(cfg);
    const QString cert = Certificado(req.Certificado);
    resp.CertificadoUtilizado = cert;
    const QString numero = req.NfseResumo.NfseNumero.toHtmlEscaped();
    QString pedido =
        Pecas({{6, L("<CancelarNfseEnvio xmlns=\"%1\">").arg(ns.toHtmlEscaped())},
               {12, L("<Pedido>")},
               {15, L("<InfPedidoCancelamento id=\"NF%1\">").arg(numero)},
               {18, L("<IdentificacaoNfse>")},
               {21, L("<Numero>%1</Numero>").arg(numero)},
               {21, L("<CpfCnpj>")},
               {24, L("<Cnpj>%1</Cnpj>").arg(req.CnpjEscrit.toHtmlEscaped())},
               {21, L("</CpfCnpj>")},
               {21, L("<CodigoMunicipio>%1</CodigoMunicipio>").arg(req.CodigoMunicipioNota.toHtmlEscaped())},
               {18, L("</IdentificacaoNfse>")},
               {18, L("<CodigoCancelamento>1</CodigoCancelamento>")},
               {15, L("</InfPedidoCancelamento>")},
               {12, L("</Pedido>")},
               {6, L("</CancelarNfseEnvio>")}});
    // Signed in the envelope it travels in (see the lot).
    const QString envelope = nXml::RemoverDeclaracao(
        Assinar(L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:xd=\"%2\">   <soapenv:Header/>   "
                  "<soapenv:Body>%3   </soapenv:Body></soapenv:Envelope>")
                    .arg(L(NsSoap11), L(nAssinaturaXml::kNsDsig), pedido),
                L("InfPedidoCancelamento"), L("XPath://*[local-name()=\"Pedido\"]"), cert, L(kEnveloped)));
    resp.Conteudo = Enviar(Chamada(cfg, L("Url"), false, envelope, ns + L("/CancelarNfseEnvio"), req.PastaLogs,
                                   L("Cancelar_nfse_%1").arg(req.NfseResumo.NfseNumero)));
    const auto doc = Corpo(resp.Conteudo);
    LerConfirmacaoCancelamento(doc->Raiz(), resp);
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteJoinvilleSC> kGerador(L("TnGeradorLoteJoinvilleSC"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteJoinvilleSC>
    kTransmissor(L("TnTransmitidorLoteJoinvilleSC"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfseJoinvilleSC>
    kConsultor(L("TnConsultadorNfseJoinvilleSC"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseJoinvilleSC>
    kCancelador(L("TnCanceladorNfseJoinvilleSC"));
} // namespace
