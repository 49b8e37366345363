// The lot generator of system 19.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSPR0209.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlMaringaPR.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDate>

using namespace nAbrasf2;

void TKalvoDPGerarArqRPSPR0209::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSPR0209"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSPR0209::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoEnviarPR0209>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqRPSPR0209::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

void TKalvoDPGerarArqRPSPR0209::Problema(const QString &texto)
{
    RelatarProblemaGeracaoRPS(texto, true);
}

void TKalvoDPGerarArqRPSPR0209::CriarTagRaiz()
{
    using namespace KalvoCancelamentoNfse;
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("SincronoEnvio"), NsAbrasf2());
    raiz.SetAtributo(L("xmlns:ds"), NsDsig());
    raiz.SetAtributo(L("xmlns:xsi"), NsXsi());
    raiz.SetAtributo(L("xsi:schemaLocation"), NsAbrasf2() + L(" nfse_v2.01.xsd "));
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("Inf") + FPref + L("1"));
    FNodeLoteRps.SetAtributo(L("versao"), L("2.01"));
}

void TKalvoDPGerarArqRPSPR0209::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", QString::number(FParLote));
    CpfCnpj(FNodeLoteRps, true, PegarInscrFederalEscrit());
    Texto(FNodeLoteRps, "InscricaoMunicipal", PegarInscrMunicEscrit());
    FNodeLoteRps.Filho(L("Quantidade") + FPref).SetTexto(L("0"));
}

// The RPS is issued on the day the lot is made; the invoice's date is its competence.
QString TKalvoDPGerarArqRPSPR0209::PegarDataEmissao()
{
    return QDate::currentDate().toString(L("yyyy-MM-dd"));
}

void TKalvoDPGerarArqRPSPR0209::CriarTagsLoteRps()
{
    TnXmlNode rps = FNodeLoteRps.Filho(L("Lista") + FPref).AdicionarFilho(FPref);
    FNodeInfRps = rps.Filho(L("InfDeclaracaoPrestacaoServico"));
    TnXmlNode r = RpsDeclaracao(*this, FNodeInfRps, PegarDataEmissao(), L("1"));
    r.SetAtributo(L("Id"), L("rps"));
    Texto(FNodeInfRps, "Competencia", DataEmissao(*this));
}

void TKalvoDPGerarArqRPSPR0209::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    RetencoesFederais(*this, v);
    Texto(v, "ValorIss", PegarValorIssStr());
    Texto(v, "Aliquota", Dois(PegarAliquota()));
    Texto(servico, "IssRetido", NotaValor("VALORISSRETIDO") > Decimal() ? L("1") : L("2"));
    Texto(servico, "ResponsavelRetencao", L("1"));
    const QString item = PegarCodigoMunicipalValidar().remove(u'.');
    Texto(servico, "ItemListaServico", item.isEmpty() ? item : item.rightJustified(4, u'0'));
    Texto(servico, "CodigoCnae", Campo(curSERVICONOTACOMPLEM(), "CODIGOCNAESERVICO"));
    Texto(servico, "Discriminacao", MontarDiscriminacao());
    const QString municipio = QString::number(PegarCodigoMunicipioPrestacaoServico());
    Texto(servico, "CodigoMunicipio", municipio);
    if (Nulo(curCFGESCRITORIO(), "CODIGOPAISESCRIT"))
        Problema(L("Escritório sem CÓDIGO DE PAÍS associado."));
    Texto(servico, "CodigoPais", Nota("CODIGOPAISESCRIT").trimmed());
    Texto(servico, "ExigibilidadeISS", PegarNaturezaOperacao().trimmed());
    Texto(servico, "MunicipioIncidencia", municipio);
    Texto(servico, "NumeroProcesso", Campo(curSERVICONOTACOMPLEM(), "NUMEROPROCESSO"));
}

void TKalvoDPGerarArqRPSPR0209::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    CpfCnpj(p, true, PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", PegarInscrMunicEscrit());
}

void TKalvoDPGerarArqRPSPR0209::CriarTagsTomador()
{
    const QString cliente = Nota("CODIGOCLIENTE").trimmed();
    TnXmlNode t = FNodeInfRps.Filho(L("Tomador"));
    TnXmlNode ident = t.Filho(L("IdentificacaoTomador"));
    CpfCnpj(ident, Nota("TIPOINSCR").trimmed().toInt() == 2, PegarInscrFederalTomador());
    Texto(ident, "InscricaoMunicipal", Nota("INSCRMUNIC").trimmed());
    if (Nulo(curCFGESCRITORIO(), "TOMADOR_RAZAO"))
        Problema(L("Cliente ") + cliente + L(" não possui RAZAO SOCIAL."));
    Texto(t, "RazaoSocial", Nota("TOMADOR_RAZAO").trimmed().left(115));
    TnXmlNode e = t.Filho(L("Endereco"));
    Texto(e, "Endereco", PegarEnderTomador(125).trimmed().left(125));
    if (Nulo(curCFGESCRITORIO(), "NUMENDERCLIENTE"))
        Problema(L("Cliente ") + cliente + L(" não possui NUMERO de Endereço: "));
    Texto(e, "Numero", nRegrasRps::ForcarTag(Nota("NUMENDERCLIENTE").trimmed()));
    Texto(e, "Complemento", Nota("COMPLENDERCLIENTE").trimmed().left(60));
    Texto(e, "Bairro", PegarBairroTomador(60));
    Texto(e, "CodigoMunicipio", Nota("CODIGOMUNICRAIS").trimmed());
    Texto(e, "Uf", Nota("SIGLAESTADO").trimmed());
    if (Nulo(curCFGESCRITORIO(), "CODIGOPAIS"))
        Problema(L("Cliente ") + cliente + L(" sem CÓDIGO DE PAÍS associado."));
    Texto(e, "CodigoPais", Nota("CODIGOPAIS").trimmed());
    Texto(e, "Cep", PegarCEPTomador());
    TnXmlNode c = t.Filho(L("Contato"));
    Texto(c, "Telefone", Nota("NUMEROFONECLIENTE").trimmed());
    Texto(c, "Email", nRegrasRps::EmailUnico(Nota("EMAILCLIENTE").trimmed()).trimmed().left(80));

    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    RegimeSimplesIncentivo(FNodeInfRps, co, Campo(co, "REGIMEESPECIALTRIBUTACAO"));
}

QString TKalvoDPGerarArqRPSPR0209::PegarConteudoArqXMLLote()
{
    return nXml::RemoverDeclaracao(TKalvoDPGerarArqRPSAbrasfWS::PegarConteudoArqXMLLote());
}

QString TKalvoDPGerarArqRPSPR0209::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarLoteRpsAbrasf(xml, certificado, true);
}

void TKalvoDPGerarArqRPSPR0209::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    TEnviadorLoteRPSPR0094 leitor;
    leitor.FPathLog = FParPath;
    leitor.FLote = FParLote;
    leitor.MontarRetornoWS(resposta, L("EnviarLoteRpsSincronoResposta"), r);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSPR0209);
