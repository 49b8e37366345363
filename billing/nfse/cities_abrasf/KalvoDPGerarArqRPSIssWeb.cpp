// The generator and the consultation of system 44.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSIssWeb.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

using namespace nAbrasf2;
using namespace KalvoCancelamentoNfse;

namespace
{
QString Esc(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

// The office's credentials as the provider's elements (escaped: they are data, not markup).
QString Credenciais(int codigoEscrit)
{
    const QString usuario = TnUtilNFSE::VarNfse(L("Usuario"), codigoEscrit);
    const QString senha = PegarLoginSenhaSistemaNfseEscrit(codigoEscrit).Senha;
    return L("<username>%1</username><password>%2</password>").arg(Esc(usuario), Esc(senha));
}

// The emission date of an answer in the store's hand-over form; a text that does not read stays as it came, so
// that the store refuses it in words.
QString DataEntrega(const QString &texto)
{
    try {
        return texto.trimmed().isEmpty() ? QString()
                                         : TnUtilNFSE::DateTimeToDateTimeXML(TnUtilNFSE::DateTimeXMLToDateTime(texto));
    } catch (const EnException &) {
        return texto.trimmed();
    }
}

// The NFS-e an answer gives for one RPS: number, verification code and emission date of its InfNfse.
TNFSeGerada LerInfNfse(const TnXmlNode &inf, int codigoEscrit)
{
    TNFSeGerada n;
    n.CodigoEscrit = QString::number(codigoEscrit);
    n.Status = L("1");
    n.NumeroNfse = inf.PrimeiroFilho(L("Numero")).Texto().trimmed();
    n.CodigoVerificacao = nXml::ValueTagOrEmpty(inf, L("CodigoVerificacao")).trimmed();
    n.DataEmissao = DataEntrega(nXml::ValueTagOrEmpty(inf, L("DataEmissao")));
    return n;
}
} // namespace

void TKalvoDPGerarArqRPSIssWeb::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSIssWeb"));
}

QString TKalvoDPGerarArqRPSIssWeb::Namespace()
{
    // The canceller of the same provider reads the same setting.
    return NsProvedor(L("IssWeb"), L("urn:issweb:nfse"));
}

QString TKalvoDPGerarArqRPSIssWeb::PegarEnderTomador(int tam)
{
    return Nutil::LimparString(TKalvoDPGerarArqRPSAbrasfWSGenerico::PegarEnderTomador(tam));
}

QString TKalvoDPGerarArqRPSIssWeb::PegarBairroTomador(int tam)
{
    return Nutil::LimparString(TKalvoDPGerarArqRPSAbrasfWSGenerico::PegarBairroTomador(tam));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSIssWeb::CriarWsdlServicoEnviar()
{
    FTemplateEnvio = L("<ws:gerarNfse xmlns:ws=\"%1\">{{template}}").arg(Esc(Namespace())) +
                     Credenciais(FParCodigoEscrit) + L("</ws:gerarNfse>");
    return TKalvoDPGerarArqRPSAbrasfWSGenerico::CriarWsdlServicoEnviar();
}

void TKalvoDPGerarArqRPSIssWeb::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWSGenerico::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

QString TKalvoDPGerarArqRPSIssWeb::PegarInscrMunicEscrit()
{
    const QString im = Nota("INSCRMUNICESTAB").trimmed();
    if (im.isEmpty())
        RelatarProblemaGeracaoRPS(L("Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL."), true);
    return im;
}

void TKalvoDPGerarArqRPSIssWeb::CriarTagRaiz()
{
    // The request's Rps stands where a lot would: the base's lot element.
    FNodeLoteRps = FXmlDocument->CriarRaiz(L("GerarNfseEnvio"), NsAbrasf2()).Filho(FPref);
}

void TKalvoDPGerarArqRPSIssWeb::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
}

void TKalvoDPGerarArqRPSIssWeb::CriarTagsLoteRps()
{
    FNodeInfRps = FNodeLoteRps.Filho(L("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps.SetAtributo(FNomeElementoId, L("LoteRps%1").arg(FQtdeRPSGerados + 1));
    RpsDeclaracao(*this, FNodeInfRps, DataEmissao(*this), Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
    Texto(FNodeInfRps, "Competencia", DataEmissao(*this));
}

void TKalvoDPGerarArqRPSIssWeb::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    RetencoesFederais(*this, v);
    Texto(v, "ValorIss", PegarValorIssStr());
    Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(servico, "IssRetido", ItemTemIssRetido() ? L("1") : L("2"));
    Texto(servico, "ItemListaServico", PegarCodigoMunicipalValidar().rightJustified(5, u'0'));
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    Texto(servico, "CodigoTributacaoMunicipio", Campo(co, "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao",
          Nutil::LimparString(MontarDiscriminacao(), false, true).replace(QChar(u'\r'), QChar(u' ')).left(2000));
    const QString municipio = QString::number(PegarCodigoMunicipioPrestacaoServico());
    Texto(servico, "CodigoMunicipio", municipio);
    Texto(servico, "ExigibilidadeISS", Campo(co, "NATUREZAOPERACAO"));
    Texto(servico, "MunicipioIncidencia", municipio);
}

void TKalvoDPGerarArqRPSIssWeb::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    CpfCnpj(p, Nota("TIPOINSCRESCRIT").trimmed().toInt() == 2, PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", PegarInscrMunicEscrit());
}

QString TKalvoDPGerarArqRPSIssWeb::PegarTelefoneCliente()
{
    return L("0");
}

void TKalvoDPGerarArqRPSIssWeb::CriarTagsFimRps()
{
    const QString art = CampoComplemento(*this, "ARTCONTRUCAOCIVIL");
    if (!art.isEmpty())
        Texto(FNodeInfRps.Filho(L("ConstrucaoCivil")), "Art", art);
    RegimeEOpcoes(*this, FNodeInfRps);
}

void TKalvoDPGerarArqRPSIssWeb::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    CriarTagsFimRps();
}

void TKalvoDPGerarArqRPSIssWeb::SetarValorTagQtdeRps() {}

void TKalvoDPGerarArqRPSIssWeb::GravarLoteEmArquivo()
{
    // The request carries no lot number: one the run moved to (another user held the proposed one) stays out.
    TnXmlNode numero = FNodeLoteRps.PrimeiroFilho(L("NumeroLote"));
    if (!numero.IsNull())
        numero.Remover();
    TKalvoDPGerarArqRPSAbrasfWSGenerico::GravarLoteEmArquivo();
}

QString TKalvoDPGerarArqRPSIssWeb::PegarAliquotaStr()
{
    return Dois(Nutil::RoundValor(PegarAliquota(), 2));
}

void TKalvoDPGerarArqRPSIssWeb::GerarNFSe()
{
    FEhSincrono = true;
    TKalvoDPGerarArqRPSAbrasfWSGenerico::GerarNFSe();
}

QString TKalvoDPGerarArqRPSIssWeb::ChamarAssinar(const QString &xml, const QString &certificado)
{
    TnAssinarXmlRequest a;
    a.Xml = xml;
    a.Certificado = certificado;
    a.Opcoes.Elemento = L("XPath://*[local-name()='InfDeclaracaoPrestacaoServico']");
    a.Opcoes.Posicao = L("XPath://*[local-name()='Rps'][1]");
    return nXml::RemoverDeclaracao(TnUtilNFSE::AssinarXml2(a));
}

int TKalvoDPGerarArqRPSIssWeb::PegarNroRPSLoteLimite()
{
    return 1;
}

void TKalvoDPGerarArqRPSIssWeb::ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc)
{
    const TnXmlNode raiz = doc.Raiz();
    const TnXmlNode lista = nXml::PegarNodePorNome(raiz, L("ListaMensagemRetorno"));
    if (LerMensagensAbrasf(lista, r.Mensagens))
        return;
    // Without messages the answer must carry the NFS-e: an answer with neither is no issue.
    const TnXmlNode inf = nXml::PegarNodePorNome(raiz, L("InfNfse"));
    if (inf.IsNull() || inf.PrimeiroFilho(L("Numero")).Texto().trimmed().isEmpty()) {
        r.Mensagens << L("A resposta da prefeitura não traz a NFS-e gerada pelo RPS.");
        return;
    }
    r.Sucesso = true;
    r.Protocolo = L(" ");
    r.NumeroLote = QString::number(FParLote);
    TNFSeGerada n = LerInfNfse(inf, FParCodigoEscrit);
    const TnXmlNode rps = nXml::PegarNodePorNome(raiz, L("IdentificacaoRps"));
    n.NumeroRps = nXml::ValueTagOrEmpty(rps, L("Numero")).trimmed();
    n.SerieRps = nXml::ValueTagOrEmpty(rps, L("Serie")).trimmed();
    r.Nfse << n;
}

// ---- consultation -----------------------------------------------------------------------------------------------

void TKalvoDPConsultarLoteRpsIssWeb::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRpsIssWeb"));
}

void TKalvoDPConsultarLoteRpsIssWeb::Consultar()
{
    FTemplateConsultaLote =
        L("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"%1\" xmlns:xsi=\"%2\" "
          "xmlns:xsd=\"%3\" xmlns:tns=\"%4\" xmlns:ccn1=\"%5\"><soap:Body>{{template}}</soap:Body></soap:Envelope>")
            .arg(NsSoap11(), NsXsi(), NsXsd(), Esc(TKalvoDPGerarArqRPSIssWeb::Namespace()), Esc(NsAbrasf2()));
    TKalvoDPConsultarLoteRpsAbrasfGenerico::Consultar();
}

QString TKalvoDPConsultarLoteRpsIssWeb::MontarXMLConsultaLote()
{
    return L("<tns:consultarNfsePorRps><ccn1:ConsultarNfseRpsEnvio><ccn1:IdentificacaoRps><ccn1:Numero>%1"
             "</ccn1:Numero><ccn1:Serie>%2</ccn1:Serie><ccn1:Tipo>1</ccn1:Tipo></ccn1:IdentificacaoRps>"
             "<ccn1:Prestador><ccn1:CpfCnpj><ccn1:Cnpj>%3</ccn1:Cnpj></ccn1:CpfCnpj><ccn1:InscricaoMunicipal>%4"
             "</ccn1:InscricaoMunicipal></ccn1:Prestador></ccn1:ConsultarNfseRpsEnvio>")
               .arg(FNumeroNSInicio)
               .arg(Esc(FSerieRPSOriginal), Esc(FCnpjEscrit), Esc(FInscrMunicEscrit)) +
           Credenciais(FParCodigoEscrit) + L("</tns:consultarNfsePorRps>");
}

TRetornoWS TKalvoDPConsultarLoteRpsIssWeb::MontarRetornoWSConsultaLote(const QString &xmlRetorno)
{
    TRetornoWS r;
    const QString problema = L("A consulta do lote detectou problemas durante o processamento do lote RPS.");
    const auto doc = TnXMLDocument::CarregarTexto(xmlRetorno);
    nXml::LimparNoVazio(doc->Raiz());
    const TnXmlNode resposta = nXml::PegarNodePorNome(doc->Raiz(), L("ConsultarNfseRpsResposta"));
    const TnXmlNode lista = nXml::PegarNodePorNome(doc->Raiz(), L("ListaMensagemRetorno"));
    if (LerMensagensAbrasf(lista, r.Mensagens)) {
        r.Titulo = problema;
        return r;
    }
    const TnXmlNode inf = nXml::PegarNodePorNome(resposta, L("InfNfse"));
    if (inf.IsNull() || inf.PrimeiroFilho(L("Numero")).Texto().trimmed().isEmpty()) {
        r.Titulo = problema;
        r.Mensagens << L("A consulta não conseguiu obter no momento informações sobre problemas no processamento do "
                         "lote. Por favor tente mais tarde.");
        return r;
    }
    r.Sucesso = true;
    TNFSeGerada n = LerInfNfse(inf, FParCodigoEscrit);
    n.NumeroRps = QString::number(FNumeroNSInicio);
    n.SerieRps = FSerieRPSOriginal;
    r.Nfse << n;
    r.Titulo = L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(r.Nfse.size());
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSIssWeb);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRpsIssWeb);
