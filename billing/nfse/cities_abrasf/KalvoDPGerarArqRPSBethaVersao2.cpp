// The lot generator of system 82.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSBethaVersao2.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "billing/nfse/core/KalvoWSDLBethaVersao2.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"

using namespace nAbrasf2;

namespace
{
// A line break of the description becomes a blank: the declaration's text goes on one line.
QString UmaLinha(QString texto)
{
    texto.replace(L("\r\n"), L(" "));
    texto.replace(QChar(u'\r'), QChar(u' '));
    texto.replace(QChar(u'\n'), QChar(u' '));
    return texto;
}
} // namespace

void TKalvoDPGerarArqRPSBethaVersao2::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSBethaVersao2"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSBethaVersao2::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoBethaVersao2Enviar>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqRPSBethaVersao2::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

void TKalvoDPGerarArqRPSBethaVersao2::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), TNfseWS::Namespace());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
    FNodeLoteRps.SetAtributo(L("versao"), L("2.02"));
}

void TKalvoDPGerarArqRPSBethaVersao2::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", QString::number(FParLote));
    CpfCnpj(FNodeLoteRps, Nota("TIPOINSCRESCRIT").trimmed().toInt() == 2, PegarInscrFederalEscrit());
    FNodeLoteRps.Filho(L("Quantidade") + FPref).SetTexto(L("0"));
}

QString TKalvoDPGerarArqRPSBethaVersao2::PegarStatusRps()
{
    return Nota("OPERACAO").trimmed().toInt() != 0 ? L("2") : L("1");
}

QString TKalvoDPGerarArqRPSBethaVersao2::PegarIndicadorIssRetido()
{
    return ItemTemIssRetido() ? L("1") : L("2");
}

void TKalvoDPGerarArqRPSBethaVersao2::CriarTagsLoteRps()
{
    TnXmlNode rps = FNodeLoteRps.Filho(L("Lista") + FPref).AdicionarFilho(FPref);
    FNodeInfRps = rps.Filho(L("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps.SetAtributo(FNomeElementoId, L("rps%1").arg(FQtdeRPSGerados + 1));
    TnXmlNode r = RpsDeclaracao(*this, FNodeInfRps, DataEmissao(*this), PegarStatusRps());
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    if (Campo(co, "RPSSUBSTITUIDO") == L("1")) {
        TnXmlNode s = r.Filho(L("RpsSubstituido"));
        Texto(s, "Numero", Campo(co, "NUMERORPSSUBSTITUIDO"));
        Texto(s, "Serie", Campo(co, "SERIERPSSUBSTITUIDO"));
        Texto(s, "Tipo", L("1"));
    }
    TnField *emissao = curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
    if (emissao && !emissao->IsNull()) {
        const QDate d = emissao->AsDate();
        Texto(FNodeInfRps, "Competencia", QDate(d.year(), d.month(), 1).toString(L("yyyy-MM-dd")));
    }
}

QString TKalvoDPGerarArqRPSBethaVersao2::PegarCnaeItensNota()
{
    TnClientDataSet *itens = curSERVICONOTAITEM();
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const QString c = Campo(itens, "CODIGOATIVFEDERAL");
        if (!c.isEmpty())
            return c;
    }
    return QString();
}

QString TKalvoDPGerarArqRPSBethaVersao2::PegarCnaeServico()
{
    const QString c = PegarCnaeItensNota();
    return c.trimmed().isEmpty() ? c : Nutil::LimparStrToInteger(c);
}

QString TKalvoDPGerarArqRPSBethaVersao2::PegarCnaeTributacaoMunicipio()
{
    QString c = PegarCnaeItensNota();
    if (c.trimmed().isEmpty())
        c = Nota("CODIGOCNAEESTAB");
    return c.trimmed().isEmpty() ? c.trimmed() : Nutil::LimparStrToInteger(c);
}

void TKalvoDPGerarArqRPSBethaVersao2::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    const QString retido = PegarIndicadorIssRetido();
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    Texto(v, "ValorDeducoes", L("0"));
    RetencoesFederais(*this, v);
    Texto(v, "OutrasRetencoes", L("0"));
    // The rate (in percent) only where the city needs it: a Simples Nacional provider or a withheld ISS.
    if (Campo(curSERVICONOTACOMPLEM(), "OPTANTESIMPLESNACIONAL") == L("1") || retido == L("1"))
        Texto(v, "Aliquota", Dois(PegarAliquota()));
    Texto(v, "DescontoIncondicionado", L("0"));
    Texto(v, "DescontoCondicionado", L("0"));
    Texto(servico, "IssRetido", retido);
    if (retido == L("1"))
        Texto(servico, "ResponsavelRetencao", L("1"));
    Texto(servico, "ItemListaServico", PegarCodigoMunicipalValidar().remove(QChar(u'.')));
    Texto(servico, "CodigoCnae", PegarCnaeServico());
    Texto(servico, "CodigoTributacaoMunicipio", PegarCnaeTributacaoMunicipio());
    Texto(servico, "Discriminacao", UmaLinha(Nutil::LimparAcentuacao(PegarDiscriminacao())));
    const QString municipio = QString::number(PegarCodigoMunicipioPrestacaoServico());
    Texto(servico, "CodigoMunicipio", municipio);
    Texto(servico, "ExigibilidadeISS", Campo(curSERVICONOTACOMPLEM(), "NATUREZAOPERACAO"));
    Texto(servico, "MunicipioIncidencia", municipio);
}

void TKalvoDPGerarArqRPSBethaVersao2::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    CpfCnpj(p, Nota("TIPOINSCRESCRIT").trimmed().toInt() == 2, PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", Nota("INSCRMUNICESTAB").trimmed());
}

void TKalvoDPGerarArqRPSBethaVersao2::CriarTagsTomador()
{
    const QString cliente = Nota("CODIGOCLIENTE");
    TnXmlNode t = FNodeInfRps.Filho(L("Tomador"));
    CpfCnpj(t.Filho(L("IdentificacaoTomador")), Nota("TIPOINSCR").trimmed().toInt() == 2, PegarInscrFederalTomador());
    if (Nulo(curCFGESCRITORIO(), "TOMADOR_RAZAO"))
        RelatarProblemaGeracaoRPS(L("Cliente ") + cliente + L(" não possui RAZAO SOCIAL."), true);
    Texto(t, "RazaoSocial", PegarRazaoSocialTomador());
    TnXmlNode e = t.Filho(L("Endereco"));
    Texto(e, "Endereco", Nutil::LimparAcentuacao(PegarEnderTomador(125)).trimmed().left(125));
    if (Nulo(curCFGESCRITORIO(), "NUMENDERCLIENTE"))
        RelatarProblemaGeracaoRPS(L("Cliente ") + cliente + L(" não possui NUMERO de Endereço: "), true);
    Texto(e, "Numero", Nota("NUMENDERCLIENTE").trimmed());
    Texto(e, "Complemento", Nutil::LimparAcentuacao(Nota("COMPLENDERCLIENTE")).trimmed().left(60));
    Texto(e, "Bairro", Nutil::LimparAcentuacao(PegarBairroTomador(60)));
    Texto(e, "CodigoMunicipio", Nota("CODIGOMUNICRAIS").trimmed());
    Texto(e, "Uf", Nota("SIGLAESTADO").trimmed());
    Texto(e, "Cep", PegarCEPTomador());
    if (Nulo(curCFGESCRITORIO(), "CODIGOPAIS"))
        RelatarProblemaGeracaoRPS(L("Cliente ") + cliente + L(" sem CÓDIGO DE PAÍS associado."), true);
    TnXmlNode c = t.Filho(L("Contato"));
    Texto(c, "Telefone", Nota("NUMEROFONECLIENTE").trimmed());
    Texto(c, "Email", nRegrasRps::EmailUnico(Nota("EMAILCLIENTE").trimmed()).trimmed());
}

void TKalvoDPGerarArqRPSBethaVersao2::CriarTagsComplementares()
{
    const QString obra = CampoComplemento(*this, "CODIGOOBRACONTRUCAOCIVIL");
    const QString art = CampoComplemento(*this, "ARTCONTRUCAOCIVIL");
    // The provider's schema requires the ART in every ConstrucaoCivil: a work code alone would only be refused.
    if (!obra.isEmpty() && art.isEmpty())
        RelatarProblemaGeracaoRPS(L("Obra de construção civil ") + obra + L(" sem ART informada."), true);
    if (!obra.isEmpty())
        Texto(FNodeInfRps.Filho(L("ConstrucaoCivil")), "CodigoObra", obra);
    if (!art.isEmpty())
        Texto(FNodeInfRps.Filho(L("ConstrucaoCivil")), "Art", art);
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    // Code 0 is "no special regime": the element is left out (the codes run from 1).
    const QString regime = Campo(co, "REGIMEESPECIALTRIBUTACAO");
    Texto(FNodeInfRps, "RegimeEspecialTributacao", regime == L("0") ? QString() : regime);
    const QString optante = Campo(co, "OPTANTESIMPLESNACIONAL");
    Texto(FNodeInfRps, "OptanteSimplesNacional", !optante.isEmpty() && optante.toInt() != 0 ? L("1") : L("2"));
    Texto(FNodeInfRps, "IncentivoFiscal", Campo(co, "INCENTIVADORCULTURAL") == L("1") ? L("1") : L("2"));
}

void TKalvoDPGerarArqRPSBethaVersao2::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    CriarTagsComplementares();
}

QString TKalvoDPGerarArqRPSBethaVersao2::PegarConteudoArqXMLLote()
{
    return nXml::RemoverDeclaracao(TKalvoDPGerarArqRPSAbrasfWS::PegarConteudoArqXMLLote());
}

QString TKalvoDPGerarArqRPSBethaVersao2::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarDeclaracoesELote(xml, certificado);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSBethaVersao2);
