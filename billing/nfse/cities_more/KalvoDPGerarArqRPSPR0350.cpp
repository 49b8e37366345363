// The lot generator and the lot consultation of system 74.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSPR0350.h"

#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "billing/nfse/core/KalvoWsdlPR0350.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

namespace nPR0350
{
QString NsEnvioLote()
{
    return KalvoCancelamentoNfse::NsProvedor(L("PR0350EnvioLote"),
                                             L("urn:nfse:pr0350:servico_enviar_lote_rps_envio_v03.xsd"));
}
QString NsTipos()
{
    return KalvoCancelamentoNfse::NsProvedor(L("PR0350Tipos"), L("urn:nfse:pr0350:tipos_v03.xsd"));
}
QString NsConsultaSituacao()
{
    return KalvoCancelamentoNfse::NsProvedor(L("PR0350ConsultaSituacao"),
                                             L("urn:nfse:pr0350:servico_consultar_situacao_lote_rps_envio_v03.xsd"));
}
QString NsConsultaLote()
{
    return KalvoCancelamentoNfse::NsProvedor(L("PR0350ConsultaLote"),
                                             L("urn:nfse:pr0350:servico_consultar_lote_rps_envio_v03.xsd"));
}
} // namespace nPR0350

namespace
{
QString Esc(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

void SubstituirPrimeiro(QString &texto, const QString &de, const QString &para)
{
    const qsizetype p = texto.indexOf(de);
    if (p >= 0)
        texto.replace(p, de.size(), para);
}
} // namespace

void TKalvoDPGerarArqRPSPR0350::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSPR0350"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSPR0350::CriarWsdlServicoEnviar()
{
    TnWsdlServicoParams p = ParametrosEnvioCidade(*this);
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TWsdlServicoEnviarPR0350>(p);
}

void TKalvoDPGerarArqRPSPR0350::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

// The city's service code: the complement's CODIGOTRIBMUNICSERVICO, nine letters or digits.
void TKalvoDPGerarArqRPSPR0350::CriarTagsServico()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsServico();
    TnField *f = curSERVICONOTACOMPLEM()->FindField(L("CODIGOTRIBMUNICSERVICO"));
    if (!f || f->IsNull()) {
        RelatarProblemaGeracaoRPS(L("Complemento da nota não possui Código de Tributação de Serviço."), true);
        return;
    }
    const QString codigo = Nutil::LimparStrToAlphaNumeric(f->AsString());
    if (codigo.size() != 9)
        RelatarProblemaGeracaoRPS(L("O Código de Tributação de Serviço informado no complemento da nota (") +
                                      f->AsString() + L(") é inválido. O mesmo deve ser formado por 9 dígitos."),
                                  true);
    FNodeInfRps.Filho(L("Servico")).Filho(L("CodigoTributacaoMunicipio")).SetTexto(codigo);
}

// The lot in the city's lot namespace, its header elements in the types namespace.
void TKalvoDPGerarArqRPSPR0350::GravarLoteEmArquivo()
{
    QString texto = QString::fromUtf8(TextoLote(TnCodificacaoXml::Utf8));
    SubstituirPrimeiro(texto, L("\"") + Esc(L(kNsAbrasf10)) + L("\""), L("\"") + Esc(nPR0350::NsEnvioLote()) + L("\""));
    const QString tipos = L(" xmlns=\"") + Esc(nPR0350::NsTipos()) + L("\"");
    for (const char *e : {"<NumeroLote", "<Cnpj", "<InscricaoMunicipal", "<QuantidadeRps", "<ListaRps"})
        SubstituirPrimeiro(texto, L(e), L(e) + tipos);
    TnUtilNFSE::SalvarArquivoComoUTF8(texto, FNomeArquivoLoteRPS);
}

QString TKalvoDPGerarArqRPSPR0350::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarLoteRpsAbrasf(xml, certificado, true);
}

// The answer: the messages of ListaMensagemRetorno anywhere, else Protocolo and DataRecebimento; an answer without a
// protocol is not an acceptance.
void TKalvoDPGerarArqRPSPR0350::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    TEnviadorLoteRPSPR0094 leitor;
    leitor.FPathLog = FParPath;
    leitor.FLote = FParLote;
    leitor.MontarRetornoWS(resposta, doc->Raiz().LocalName(), r);
    r.NumeroLote = QString::number(FParLote);
}

// ---- consultation ------------------------------------------------------------------------------------------------

void TKalvoDPConsultarLoteRPSPR0350::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSPR0350"));
}

QString TKalvoDPConsultarLoteRPSPR0350::Requisicao(const QString &raiz, const QString &ns)
{
    QString xml =
        L("<%1 Id=\"consultar\" xmlns=\"%2\"><Prestador xmlns:tipos=\"%3\"><tipos:Cnpj>%4</tipos:Cnpj>"
          "<tipos:InscricaoMunicipal>%5</tipos:InscricaoMunicipal></Prestador><Protocolo>%6</Protocolo>"
          "</%1>")
            .arg(raiz, Esc(ns), Esc(nPR0350::NsTipos()), Esc(FCnpjEscrit), Esc(FInscrMunicEscrit), Esc(FProtocolo));
    AssinarTagXML(xml, raiz);
    return xml;
}

QString TKalvoDPConsultarLoteRPSPR0350::MontarXMLConsultaSituacao()
{
    return Requisicao(L("ConsultarSituacaoLoteRpsEnvio"), nPR0350::NsConsultaSituacao());
}

QString TKalvoDPConsultarLoteRPSPR0350::MontarXMLConsultaLote()
{
    return Requisicao(L("ConsultarLoteRpsEnvio"), nPR0350::NsConsultaLote());
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSPR0350::PegarWsdlServicoConsultarSituacaoLote()
{
    return std::make_unique<TWsdlServicoConsultarSituacaoLotePR0350>(
        ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSPR0350::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultarLotePR0350>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSPR0350);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSPR0350);
