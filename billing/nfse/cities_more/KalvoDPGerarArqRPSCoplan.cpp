// The lot generator of system 126 and its sender.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSCoplan.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoNfseClasses.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

using namespace nAbrasf2;
using KalvoCancelamentoNfse::NsAbrasf2;

namespace nCoplan
{
QString Envelope(const QString &operacao, const QString &requisicao, const QString &xml)
{
    const QString cabecalho =
        L("<cabecalho versao=\"2.01\" xmlns=\"%1\"><versaoDados>2.01</versaoDados></cabecalho>").arg(NsAbrasf2());
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><S:Envelope xmlns:S=\"%1\"><S:Body>"
             "<nfse_web_service.%2 xmlns=\"Tributario\"><%3><nfseCabecMsg><![CDATA[%4]]></nfseCabecMsg>"
             "<nfseDadosMsg><![CDATA[%5]]></nfseDadosMsg></%3></nfse_web_service.%2></S:Body></S:Envelope>")
        .arg(KalvoCancelamentoNfse::NsSoap11(), operacao, requisicao, cabecalho, xml);
}

QString Postar(TnEnviarMensagemSoapRequest r, const QString &operacao, const QString &envelope)
{
    r.Envelope = envelope;
    r.SoapAction = L("Tributarioaction/ANFSE_WEB_SERVICE.") + operacao;
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    const QString resposta = TnUtilNFSE::EnviarMensagemSoap2(r);
    const QString saida = TnSoapUtils::Desenvelopar(resposta, L("outputXML"));
    if (saida.trimmed().isEmpty())
        throw EnException(L("A resposta da prefeitura não traz o elemento outputXML."));
    const auto doc = nXml::ParseEscapedOrCDataXml(saida);
    if (!doc)
        throw EnException(L("O conteúdo de outputXML da resposta da prefeitura não é um XML válido."));
    return doc->Xml();
}
} // namespace nCoplan

QString TnWsdlCoplanEnvio::Chamar(const QString &xml)
{
    return nCoplan::Postar(
        RequisicaoSoap(), L("RECEPCIONARLOTERPSSINCRONO"),
        nCoplan::Envelope(L("RECEPCIONARLOTERPSSINCRONO"), L("Recepcionarloterpssincronorequest"), xml));
}

void TKalvoDPGerarArqRPSCoplan::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSCoplan"));
}

// The provider's service takes no client certificate: the lot's signatures identify the office.
std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSCoplan::CriarWsdlServicoEnviar()
{
    TnWsdlServicoParams p = ParametrosEnvioCidade(*this);
    p.Certificado.clear();
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TnWsdlCoplanEnvio>(p);
}

void TKalvoDPGerarArqRPSCoplan::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWSGenerico::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

QString TKalvoDPGerarArqRPSCoplan::FormatarData(const QDateTime &d)
{
    return d.isValid() ? d.date().toString(L("yyyy-MM-dd")) : QString();
}

void TKalvoDPGerarArqRPSCoplan::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLoteRpsSincronoEnvio"), NsAbrasf2());
    FNodeLoteRps = raiz.Filho(L("LoteRps"));
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
    FNodeLoteRps.SetAtributo(L("versao"), L("2.01"));
}

void TKalvoDPGerarArqRPSCoplan::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", QString::number(FParLote));
    CpfCnpj(FNodeLoteRps, Nota("TIPOINSCRESCRIT").toInt() == 2, PegarInscrFederalEscrit());
    Texto(FNodeLoteRps, "InscricaoMunicipal", PegarInscrMunicEscrit());
    Texto(FNodeLoteRps, "QuantidadeRps", L("0"));
}

void TKalvoDPGerarArqRPSCoplan::CriarTagsLoteRps()
{
    FNodeLoteRps.SetAtributo(L("versao"), L("2.01"));
    TnXmlNode rps = FNodeLoteRps.Filho(L("ListaRps")).AdicionarFilho(L("Rps"));
    FNodeInfRps = rps.Filho(L("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps.SetAtributo(FNomeElementoId, L("rps%1").arg(FQtdeRPSGerados + 1));
    TnField *emissao = curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
    const QString data = emissao && !emissao->IsNull() ? FormatarData(emissao->AsDateTime()) : QString();
    RpsDeclaracao(*this, FNodeInfRps, data, Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
    Texto(FNodeInfRps, "Competencia", data);
}

void TKalvoDPGerarArqRPSCoplan::CriarTagsServico()
{
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    RetencoesFederais(*this, v);
    if (FValorIssNoLote)
        Texto(v, "ValorIss", PegarValorIssStr());
    const bool retido = NotaValor("VALORISSRETIDO") > Decimal();
    if (retido && Campo(co, "OPTANTESIMPLESNACIONAL") == L("1"))
        Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(servico, "IssRetido", retido ? L("1") : L("2"));
    QString item = PegarCodigoMunicipalValidar();
    if (!FItemListaComPontos)
        item.remove(u'.');
    Texto(servico, "ItemListaServico", item);
    Texto(servico, "CodigoCnae", Campo(co, "CODIGOCNAESERVICO"));
    Texto(servico, "CodigoTributacaoMunicipio", Campo(co, "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    const QString municipio = QString::number(PegarCodigoMunicipioPrestacaoServico());
    Texto(servico, "CodigoMunicipio", municipio);
    Texto(servico, "ExigibilidadeISS", PegarNaturezaOperacao());
    Texto(servico, "MunicipioIncidencia", municipio);
}

void TKalvoDPGerarArqRPSCoplan::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    CpfCnpj(p, Nota("TIPOINSCRESCRIT").toInt() == 2, PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", PegarInscrMunicEscrit());
}

void TKalvoDPGerarArqRPSCoplan::CriarTagsTomador()
{
    TnXmlNode t = FNodeInfRps.Filho(L("Tomador"));
    TnXmlNode ident = t.Filho(L("IdentificacaoTomador"));
    CpfCnpj(ident, Nota("TIPOINSCR").trimmed().toInt() == 2, PegarInscrFederalTomador());
    Texto(ident, "InscricaoMunicipal", Nota("INSCRMUNIC").trimmed());
    if (Nulo(curCFGESCRITORIO(), "TOMADOR_RAZAO"))
        RelatarProblemaGeracaoRPS(L("Cliente não possui RAZAO SOCIAL."), true);
    Texto(t, "RazaoSocial", PegarRazaoSocialTomador());
    TnXmlNode e = t.Filho(L("Endereco"));
    Texto(e, "Endereco", PegarEnderTomador(125));
    Texto(e, "Numero", nRegrasRps::ForcarTag(PegarNumeroEnderTomador()));
    Texto(e, "Complemento", Nota("COMPLENDERCLIENTE").left(60));
    Texto(e, "Bairro", PegarBairroTomador(60));
    Texto(e, "CodigoMunicipio", Nota("CODIGOMUNICRAIS"));
    Texto(e, "Uf", Nota("SIGLAESTADO"));
    Texto(e, "Cep", PegarCEPTomador());
    TnXmlNode contato = t.Filho(L("Contato"));
    Texto(contato, "Telefone", PegarTelefoneCliente());
    Texto(contato, "Email", PegarEmailTomador());
}

void TKalvoDPGerarArqRPSCoplan::CriarTagsFimRps()
{
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    Texto(FNodeInfRps.Filho(L("ConstrucaoCivil")), "Art", Campo(co, "ARTCONTRUCAOCIVIL"));
    // Code 0 is "no special regime": the element is left out (the schema's codes run from 1).
    const QString regime = Campo(co, "REGIMEESPECIALTRIBUTACAO");
    Texto(FNodeInfRps, "RegimeEspecialTributacao", regime == L("0") ? QString() : regime);
    Texto(FNodeInfRps, "OptanteSimplesNacional", Campo(co, "OPTANTESIMPLESNACIONAL") == L("1") ? L("1") : L("2"));
    Texto(FNodeInfRps, "IncentivoFiscal", Campo(co, "INCENTIVADORCULTURAL") == L("1") ? L("1") : L("2"));
}

void TKalvoDPGerarArqRPSCoplan::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    CriarTagsFimRps();
}

void TKalvoDPGerarArqRPSCoplan::GerarNFSe()
{
    FEhSincrono = true;
    TKalvoDPGerarArqRPSAbrasfWSGenerico::GerarNFSe();
}

QString TKalvoDPGerarArqRPSCoplan::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarDeclaracoesELote(xml, certificado);
}

QString TKalvoDPGerarArqRPSCoplan::AdicionarCabecalho(const QString &xml)
{
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
}

// No message is an accepted lot; the lot number stands for the protocol the synchronous answer does not carry.
void TKalvoDPGerarArqRPSCoplan::ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc)
{
    r.Mensagens = LeitorMensagensRetornoAbrasf().Exec(doc.Raiz());
    r.Sucesso = r.Mensagens.isEmpty();
    if (!r.Sucesso)
        return;
    r.NumeroLote = QString::number(FParLote);
    r.Protocolo = r.NumeroLote;
    r.Nfse = LeitorNfseAbrasf().Exec(doc.Raiz(), FParCodigoEscrit);
    for (TNFSeGerada &n : r.Nfse)
        if (!n.DataEmissao.isEmpty())
            n.DataEmissao = TnUtilNFSE::DateTimeToDateTimeXML(TnUtilNFSE::DateTimeXMLToDateTime(n.DataEmissao));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSCoplan);
