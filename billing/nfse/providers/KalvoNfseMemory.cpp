// The providers of NFS-e system 102.
#include "billing/nfse/providers/KalvoNfseMemory.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Settings.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/net/Http.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Soap.h"

using namespace NTrocaSoap;
using namespace NValorAbrasf;

namespace
{
const char *kNsServico = "urn:loterpswsdl";
const char *kNsSoapEnc = "http://schemas.xmlsoap.org/soap/encoding/";

QString SemCData(QString t)
{
    t.remove(L("<![CDATA["));
    t.remove(L("]]>"));
    return t;
}

QString Limpo(TnField *f)
{
    return Nutil::LimparAcentuacao(Texto(f));
}

// A string argument: escaped, with any character outside ISO-8859-1 as a character reference.
QString Argumento(const QString &valor)
{
    QString r;
    const QString escapado = nXml::ConverterXMLParaTexto(valor);
    r.reserve(escapado.size());
    for (const QChar c : escapado)
        r += c.unicode() > 0xFF ? L("&#%1;").arg(c.unicode()) : QString(c);
    return r;
}

// The service's address: the WSDL at "Url" (or the installation's default) names it.
QString Endereco(const TCfgNfse *cfg)
{
    QString wsdl = cfg ? cfg->ExtrairURLDaCfgNfse(L("Url")) : QString();
    if (wsdl.trimmed().isEmpty())
        wsdl = TnSettings::Instance().Value(L("nfse/memoryUrlWsdl")).toString().trimmed();
    if (wsdl.isEmpty())
        throw EnException(L("A configuração de NFS-e do escritório não informa o endereço \"Url\" do WSDL do serviço "
                            "(nem a instalação o endereço padrão nfse/memoryUrlWsdl)."));
    TnHttpRequisicao h;
    h.Metodo = L("GET");
    h.Url = wsdl;
    h.Homologacao = cfg && cfg->Homologacao();
    h.TimeoutSegundos = TimeoutSegundos();
    const TnHttpResposta r = nHttp::EnviarOk(h);
    try {
        return NMemory::EnderecoDoWsdl(QString::fromUtf8(r.Corpo));
    } catch (const EnException &e) {
        throw EnException(L("Não foi possível ler o WSDL do serviço de NFS-e em %1: %2").arg(wsdl, e.Message()));
    }
}

// One RPC call of the service; answers the whole SOAP answer.
QString Chamar(const TCfgNfse *cfg, const QString &operacao, const QList<QPair<QString, QString>> &argumentos,
               const QString &pastaLog, const QString &nomeLog)
{
    const QString hash = Configuracao(cfg, L("hashValidador"));
    const QString nome = L("tm_lote_rps_service.") + operacao;
    QString envelope = L("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" "
                         "xmlns:SOAP-ENC=\"%2\" xmlns:xsd=\"%3\" xmlns:xsi=\"%4\" SOAP-ENV:encodingStyle=\"%2\">"
                         "<SOAP-ENV:Body><ns1:%5 xmlns:ns1=\"%6\">")
                           .arg(L(NsSoap11), L(kNsSoapEnc), L(NsXsd), L(NsXsi), nome, L(kNsServico));
    QList<QPair<QString, QString>> todos = argumentos;
    todos.append({L("hashValidador"), hash});
    for (const auto &[n, v] : todos)
        envelope += L("<%1 xsi:type=\"xsd:string\">%2</%1>").arg(n, Argumento(v));
    envelope += L("</ns1:%1></SOAP-ENV:Body></SOAP-ENV:Envelope>").arg(nome);
    TnChamada c = Chamada(cfg, L("Url"), false, envelope, L(kNsServico) + u'#' + nome, pastaLog, nomeLog);
    c.Url = Endereco(cfg);
    c.Latin1 = true;
    return Enviar(c);
}

// The XML text the operation answers (its result string), parsed.
std::unique_ptr<TnXMLDocument> Resultado(const QString &resposta)
{
    const auto envelope = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode corpo = nXml::PegarNodePorNome(envelope->Raiz(), L("Body"));
    const TnXmlNode retorno = corpo.IsNull() ? TnXmlNode() : corpo.PrimeiroFilho().PrimeiroFilho();
    if (retorno.IsNull())
        throw EnException(L("A resposta do serviço de NFS-e não traz o resultado da operação."));
    const QString texto = retorno.TemFilhos() ? retorno.InnerXml() : retorno.Texto().trimmed();
    if (!texto.startsWith(u'<'))
        throw EnException(L("O resultado do serviço de NFS-e não é um XML: %1").arg(texto.left(300)));
    return TnXMLDocument::CarregarTexto(L("<resultado>") + nXml::RemoverDeclaracao(texto) + L("</resultado>"));
}

QStringList Erros(const TnXmlNode &raiz)
{
    QStringList out;
    for (const TnXmlNode &e : nXml::PegarNodesPorNome(raiz, L("erro")))
        out << SemCData(e.Texto()).trimmed();
    return out;
}
} // namespace

namespace NMemory
{
QString EnderecoDoWsdl(const QString &wsdl)
{
    const auto doc = TnXMLDocument::CarregarTexto(wsdl);
    for (const TnXmlNode &s : nXml::PegarNodesPorNome(doc->Raiz(), L("service"))) {
        if (s.Atributo(L("name")) != L("loterpswsdl"))
            continue;
        for (const TnXmlNode &p : s.Filhos(L("port"))) {
            if (p.Atributo(L("name")) != L("loterpswsdlPort"))
                continue;
            const QString endereco = p.PrimeiroFilho(L("address")).Atributo(L("location")).trimmed();
            if (!endereco.isEmpty())
                return endereco;
        }
    }
    throw EnException(L("o WSDL não traz o endereço do serviço \"loterpswsdl\", porta \"loterpswsdlPort\"."));
}

QString CompletarErroEnvio(const QString &mensagem, const QString &lote)
{
    const QString m = SemCData(mensagem);
    const QString minusculo = m.toLower();
    if (!minusculo.contains(L("o código de tributação no município do serviço")) ||
        !minusculo.contains(L("não se refere ao cadastrado no sistema")))
        return m;
    const QString marcador = L(" id \"");
    const qsizetype i = m.indexOf(marcador);
    if (i < 0)
        return m;
    const qsizetype inicio = i + marcador.size();
    const qsizetype fim = m.indexOf(u'"', inicio);
    const QString id = m.mid(inicio, fim < 0 ? -1 : fim - inicio);
    if (id.isEmpty())
        return m;
    QString codigo;
    try {
        const auto doc = TnXMLDocument::CarregarTexto(lote);
        for (const TnXmlNode &rps : nXml::PegarNodesPorNome(doc->Raiz(), L("Rps")))
            if (rps.PrimeiroFilho(L("InfRps")).Atributo(L("Id")) == id) {
                codigo = Texto(rps, L("CodigoTributacaoMunicipio"));
                break;
            }
    } catch (const EnException &) {
        codigo.clear();
    }
    return m + L(" Código de tributação utilizado para o RPS ") + id + L(": ") + codigo;
}

QDateTime LerDataEmissao(const QString &texto)
{
    const QString data = SemCData(texto).trimmed().section(u' ', 0, 0).section(u'T', 0, 0);
    for (const char *forma : {"dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(data, L(forma));
        if (d.isValid())
            return d.startOfDay();
    }
    throw EnException(L("A data de emissão \"%1\" da NFS-e não é uma data válida.").arg(texto));
}
} // namespace NMemory

TnGeradorLoteResponse TnGeradorLoteMemory::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    const TnMapperRps &m = *req.MapperRps;
    TnClientDataSet &ds = *req.CdsRps;
    TnXMLDocument doc;
    TnXmlNode lote = doc.CriarRaiz(L("EnviarLoteRpsEnvio")).Filho(L("LoteRps"));
    lote.SetAtributo(L("Id"), L("999999"));
    ds.First();
    lote.Filho(L("NumeroLote")).SetTexto(Texto(m.NumeroLote));
    lote.Filho(L("Cnpj")).SetTexto(Texto(m.PrestadorCnpj));
    lote.Filho(L("InscricaoMunicipal")).SetTexto(Texto(m.PrestadorInscricaoMunicipal));
    lote.Filho(L("QuantidadeRps")).SetTexto(QString::number(ds.RecordCount()));
    QString codMunicipio;
    for (; !ds.Eof(); ds.Next()) {
        codMunicipio = Texto(m.PrestadorCodigoRAIS);
        TnXmlNode inf = lote.Filho(L("ListaRps")).AdicionarFilho(L("Rps")).Filho(L("InfRps"));
        const QString numero = Inteiro(m.IdentificacaoRpsNumero);
        inf.SetAtributo(L("Id"), numero);
        TnXmlNode id = inf.Filho(L("IdentificacaoRps"));
        id.Filho(L("Numero")).SetTexto(numero);
        id.Filho(L("Serie")).SetTexto(QString()); // the service takes no series
        id.Filho(L("Tipo")).SetTexto(Texto(m.IdentificacaoRpsTipo));
        inf.Filho(L("DataEmissao")).SetTexto(DataHora(m.DataEmissao));
        inf.Filho(L("NaturezaOperacao")).SetTexto(Texto(m.NaturezaOperacao));
        inf.Filho(L("Status")).SetTexto(Flag(m.Status));
        TnXmlNode servico = inf.Filho(L("Servico"));
        TnXmlNode valores = servico.Filho(L("Valores"));
        valores.Filho(L("ValorServicos")).SetTexto(Valor(m.ServicoValorServicos));
        valores.Filho(L("ValorDeducoes")).SetTexto(L("0.00"));
        for (auto [nome, campo] : {std::pair<const char *, TnField *>{"ValorPis", m.ServicoValorPis},
                                   {"ValorCofins", m.ServicoValorCofins},
                                   {"ValorInss", m.ServicoValorInss},
                                   {"ValorIr", m.ServicoValorIr},
                                   {"ValorCsll", m.ServicoValorCsll}})
            valores.Filho(L(nome)).SetTexto(Valor(campo));
        valores.Filho(L("IssRetido")).SetTexto(Flag(m.ServicoIssRetido));
        valores.Filho(L("ValorIss")).SetTexto(Valor(m.ServicoValorIss));
        valores.Filho(L("OutrasRetencoes")).SetTexto(L("0.00"));
        valores.Filho(L("Aliquota")).SetTexto(Valor(m.ServicoAliquota));
        valores.Filho(L("DescontoIncondicionado")).SetTexto(L("0.00"));
        valores.Filho(L("DescontoCondicionado")).SetTexto(L("0.00"));
        // The service's "taxation code" is the service-list item.
        servico.Filho(L("CodigoTributacaoMunicipio")).SetTexto(Texto(m.ServicoItemListaServico));
        servico.Filho(L("CodigoCnae")).SetTexto(Texto(m.ServicoCodigoCnae));
        servico.Filho(L("Discriminacao")).SetTexto(Limpo(m.ServicoDiscriminacao));
        servico.Filho(L("CodigoMunicipio")).SetTexto(Texto(m.ServicoCodigoMunicipio));
        TnXmlNode prestador = inf.Filho(L("Prestador"));
        prestador.Filho(L("Cnpj")).SetTexto(Texto(m.PrestadorCnpj));
        prestador.Filho(L("InscricaoMunicipal")).SetTexto(Texto(m.PrestadorInscricaoMunicipal));
        TnXmlNode tomador = inf.Filho(L("Tomador"));
        const bool cnpj = m.TomadorInscrFederalTipo && m.TomadorInscrFederalTipo->AsInteger() == 2;
        tomador.Filho(L("IdentificacaoTomador"))
            .Filho(L("CpfCnpj"))
            .Filho(cnpj ? L("Cnpj") : L("Cpf"))
            .SetTexto(Texto(m.TomadorInscrFederal));
        tomador.Filho(L("RazaoSocial")).SetTexto(Limpo(m.TomadorRazaoSocial));
        TnXmlNode endereco = tomador.Filho(L("Endereco"));
        endereco.Filho(L("Endereco")).SetTexto(Limpo(m.TomadorEndereco));
        endereco.Filho(L("Numero")).SetTexto(Texto(m.TomadorEnderecoNumero));
        endereco.Filho(L("Complemento")).SetTexto(Limpo(m.TomadorEnderecoComplemento));
        endereco.Filho(L("Bairro")).SetTexto(Limpo(m.TomadorEnderecoBairro));
        endereco.Filho(L("CodigoMunicipio")).SetTexto(Texto(m.TomadorEnderecoCodigoMunicipio));
        endereco.Filho(L("Uf")).SetTexto(Texto(m.TomadorEnderecoUf));
        endereco.Filho(L("Cep")).SetTexto(Texto(m.TomadorEnderecoCep));
        tomador.Filho(L("Email")).SetTexto(Texto(m.TomadorEmail));
        tomador.Filho(L("Telefone")).SetTexto(Texto(m.TomadorContatoTelefone));
    }
    QString xml = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + doc.Xml();
    const QString schema = req.CfgNfse ? req.CfgNfse->ExtrairURLDaCfgNfse(L("UrlSchemaRps")) : QString();
    QString declaracoes;
    if (!schema.isEmpty())
        declaracoes = L(" xmlns:xs=\"%1\"").arg(schema.toHtmlEscaped());
    declaracoes += L(" xmlns:xsi=\"%1\"").arg(L(NsXsi));
    xml = TrocarPrimeira(xml, L("<EnviarLoteRpsEnvio"), L("<EnviarLoteRpsEnvio") + declaracoes);
    xml = TrocarPrimeira(xml, L("<LoteRps"),
                         L("<LoteRps codMunicipio=\"%1\" versao=\"1\"").arg(codMunicipio.toHtmlEscaped()));
    resp.LoteGerado = xml;
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLoteMemory::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    FLote = req.Lote;
    const auto lote = TnXMLDocument::CarregarTexto(req.Lote);
    const QString cnpj = TnXmlUtils::GetText(lote->Raiz(), TnXmlUtils::X({L("Prestador"), L("Cnpj")})).trimmed();
    const QString codMunicipio = nXml::PegarNodePorNome(lote->Raiz(), L("LoteRps")).Atributo(L("codMunicipio"));
    resp.Conteudo = Chamar(req.CfgNfse, L("importarLoteRPS"),
                           {{L("xml"), req.Lote}, {L("codMunicipio"), codMunicipio}, {L("cnpjPrestador"), cnpj}},
                           req.PastaLog, L("Enviar_lote_%1").arg(req.NumeroLote));
    const auto doc = Resultado(resp.Conteudo);
    for (const QString &e : Erros(doc->Raiz()))
        resp.Erros << NMemory::CompletarErroEnvio(e, FLote);
    resp.Protocolo = SemCData(Texto(doc->Raiz(), L("protocolo"))).trimmed();
    return resp;
}

TnConsultadorNfseResponse TnConsultadorNfseMemory::Exec(const TnConsultadorNfseRequest &req)
{
    TnConsultadorNfseResponse resp;
    resp.Init();
    resp.XML = Chamar(req.CfgNfse, L("consultarLoteRPS"),
                      {{L("protocolo"), req.Protocolo},
                       {L("codMunicipio"), req.CodigoRAISEscrit},
                       {L("cnpjPrestador"), req.CnpjEscrit}},
                      req.PastaLogs, L("Consultar_lote_%1").arg(req.NumeroLoteRPS));
    const auto doc = Resultado(resp.XML);
    const bool naFila = resp.XML.toLower().contains(L("o lote está na fila de processamento"));
    for (const QString &e : Erros(doc->Raiz())) {
        if (naFila && e.toLower().contains(L("não há notas geradas para o lote de protocolo")))
            resp.AddErro(L("O lote está na fila de processamento. Aguarde alguns minutos e efetue novamente a "
                           "consulta do lote, a partir do menu Arquivos / Consultar Lote de RPS."));
        else
            resp.AddErro(e);
    }
    for (const TnXmlNode &nota : nXml::PegarNodesPorNome(doc->Raiz(), L("nota"))) {
        const TnXmlNode xml = nota.PrimeiroFilho(L("xml"));
        if (xml.IsNull())
            continue;
        QString texto = xml.TemFilhos() ? xml.InnerXml() : xml.Texto();
        texto.remove(L("<xml>"));
        texto.remove(L("</xml>"));
        texto = SemCData(texto);
        texto.replace(L("&lt;"), L("<"));
        texto.replace(L("&gt;"), L(">"));
        texto.replace(L("&quot;"), L("\""));
        const auto nfse = TnXMLDocument::CarregarTexto(nXml::RemoverDeclaracao(texto.trimmed()));
        TnNfseResumo r;
        r.NfseNumero = Texto(nfse->Raiz(), L("Numero")).trimmed();
        const QString rps = Texto(nfse->Raiz(), L("NumeroRps")).trimmed();
        bool ok = false;
        r.NumeroNS = rps.toInt(&ok);
        if (!ok)
            throw EnException(
                L("A NFS-e nº %1 da resposta não traz um número de RPS válido (\"%2\").").arg(r.NfseNumero, rps));
        r.SerieNS = req.SerieRPSOriginal;
        r.CodigoVerif = SemCData(Texto(nfse->Raiz(), L("CodigoVerificacao"))).trimmed();
        r.DataEmissao = NMemory::LerDataEmissao(Texto(nfse->Raiz(), L("DataEmissao")));
        resp.NfseGeradas << r;
    }
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseMemory::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    resp.Conteudo = Chamar(req.CfgNfse, L("cancelarNFSE"),
                           {{L("numeroNFSE"), req.NfseResumo.NfseNumero},
                            {L("codMunicipio"), req.CodigoMunicipioNota},
                            {L("cnpjPrestador"), req.CnpjEscrit}},
                           req.PastaLogs, L("Cancelar_nfse_%1").arg(req.NfseResumo.NfseNumero));
    const auto doc = Resultado(resp.Conteudo);
    resp.Erros = Erros(doc->Raiz());
    const TnXmlNode confirmacao = nXml::PegarNodePorNome(doc->Raiz(), L("confirmacao"));
    resp.Sucesso = resp.Erros.isEmpty() && !confirmacao.IsNull() && !SemCData(confirmacao.Texto()).trimmed().isEmpty();
    resp.SomenteSolicitacao = resp.Conteudo.toLower().contains(
        L("pedido de cancelamento foi enviado e requer aprovação do fiscal da prefeitura"));
    resp.DataCancelamento = Nutil::Now();
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLoteMemory> kGerador(L("TnGeradorLoteMemory"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLoteMemory> kTransmissor(L("TnTransmitidorLoteMemory"));
const TnRegistrarProvedorNfse<TnConsultadorNfse, TnConsultadorNfseMemory> kConsultor(L("TnConsultadorNfseMemory"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfseMemory> kCancelador(L("TnCanceladorNfseMemory"));
} // namespace
