// The lot generator of system 37.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSRO0017.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlPortoVelhoRO.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDate>

#include <limits>

using namespace nAbrasf2;

void TKalvoDPGerarArqRPSRO0017::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSRO0017"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSRO0017::CriarWsdlServicoEnviar()
{
    TnWsdlServicoParams p = ParametrosEnvioCidade(*this);
    p.MostrarExceptionPadrao = false;
    p.Certificado.clear(); // the city's service takes no client certificate
    return std::make_unique<TWsdlServicoEnviarRO0017>(p);
}

// The identifiers stay "Id", as the 2.0x schema names them: the signatures refer to them.
void TKalvoDPGerarArqRPSRO0017::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

QString TKalvoDPGerarArqRPSRO0017::InscricaoComoNumero(const QString &inscricao)
{
    const QString digitos = Nutil::LimparStrToInteger(inscricao);
    bool ok = false;
    const qlonglong n = digitos.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<qint32>::max())
        return L("0");
    return QString::number(n);
}

QString TKalvoDPGerarArqRPSRO0017::PegarEmailTomador()
{
    return TKalvoDPGerarArqRPSAbrasfWS::PegarEmailTomador().section(u';', 0, 0).trimmed();
}

QString TKalvoDPGerarArqRPSRO0017::PegarTelefoneCliente()
{
    return Nota("NUMEROFONECLIENTE").trimmed().left(20);
}

// The rate in percent with four decimals (5 is 5.0000).
QString TKalvoDPGerarArqRPSRO0017::PegarAliquotaStr()
{
    return nRegrasRps::IntFormatFloat(PegarAliquota(), 4);
}

void TKalvoDPGerarArqRPSRO0017::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), nCidadesAbrasf::NsAbrasfCurto());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
    FNodeLoteRps.SetAtributo(L("versao"), L("2.00"));
}

void TKalvoDPGerarArqRPSRO0017::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", QString::number(FParLote));
    CpfCnpj(FNodeLoteRps, true, PegarInscrFederalEscrit());
    Texto(FNodeLoteRps, "InscricaoMunicipal", InscricaoComoNumero(PegarInscrMunicEscrit()));
    FNodeLoteRps.Filho(L("Quantidade") + FPref).SetTexto(L("0"));
}

void TKalvoDPGerarArqRPSRO0017::CriarTagsLoteRps()
{
    TnXmlNode rps = FNodeLoteRps.Filho(L("Lista") + FPref).AdicionarFilho(FPref);
    FNodeInfRps = rps.Filho(L("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps.SetAtributo(FNomeElementoId, L("rps%1").arg(FQtdeRPSGerados + 1));
    // The RPS is issued on the day the lot is made; the invoice's date is its competence.
    RpsDeclaracao(*this, FNodeInfRps, QDate::currentDate().toString(L("yyyy-MM-dd")),
                  Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
    Texto(FNodeInfRps, "Competencia", DataEmissao(*this));
}

void TKalvoDPGerarArqRPSRO0017::CriarTagsServico()
{
    const auto valor = [](const Decimal &v) { return nRegrasRps::IntFormatFloatForcarZerado(v); };
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    Texto(v, "ValorDeducoes", L("{sub}"));
    for (auto [tag, coluna] : {std::pair{"ValorPis", "VALORPIS"},
                               {"ValorCofins", "VALORCOFINS"},
                               {"ValorInss", "VALORINSS"},
                               {"ValorIr", "VALORIRRF"},
                               {"ValorCsll", "VALORCSLL"}})
        Texto(v, tag, valor(NotaValor(coluna)));
    Texto(v, "OutrasRetencoes", L("{sub}"));
    Texto(v, "ValorIss", valor(ValorIssNota()));
    Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(v, "DescontoIncondicionado", L("{sub}"));
    Texto(v, "DescontoCondicionado", L("{sub}"));
    Texto(servico, "IssRetido", NotaValor("VALORISSRETIDO") > Decimal() ? L("1") : L("2"));
    const QString item = PegarCodigoMunicipalValidar();
    if (item.size() > 5) {
        curSERVICONOTAITEM()->First();
        MsgTree(tmAviso, L("Serviço ") + Campo(curSERVICONOTAITEM(), "DESCRSERVICOESCRIT") +
                             L(" com código municipal inválido: ") + item +
                             L(" (deve possuir no máximo 5 caracteres, incluindo o ponto)."));
        FOcorreramErros = true;
    } else {
        Texto(servico, "ItemListaServico", item);
    }
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    Texto(servico, "CodigoCnae", Campo(co, "CODIGOCNAESERVICO"));
    Texto(servico, "CodigoTributacaoMunicipio", Campo(co, "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    Texto(servico, "CodigoMunicipio", QString::number(PegarCodigoMunicipioPrestacaoServico()));
    Texto(servico, "ExigibilidadeISS", Campo(co, "NATUREZAOPERACAO"));
}

void TKalvoDPGerarArqRPSRO0017::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    CpfCnpj(p, true, PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", InscricaoComoNumero(PegarInscrMunicEscrit()));
}

void TKalvoDPGerarArqRPSRO0017::CriarTagsTomador()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsTomador();
    RegimeSimplesIncentivo(FNodeInfRps, curSERVICONOTACOMPLEM(), PegarRegimeEspecialTributacao());
}

// The special regimes of the ABRASF 2.0 list (1 to 6); none (empty or 0) writes no element.
QString TKalvoDPGerarArqRPSRO0017::PegarRegimeEspecialTributacao()
{
    const QString regime = Campo(curSERVICONOTACOMPLEM(), "REGIMEESPECIALTRIBUTACAO");
    if (regime.isEmpty() || regime == L("0"))
        return QString();
    if (!ListaContemValor(regime, L("1=1\r\n2=2\r\n3=3\r\n4=4\r\n5=5\r\n6=6")))
        RelatarProblemaGeracaoRPS(
            L("\"Regime Especial Tributação\" inválido. Por favor verifique o complemento do RPS."), true);
    return regime;
}

QString TKalvoDPGerarArqRPSRO0017::PegarConteudoArqXMLLote()
{
    return nXml::RemoverDeclaracao(TKalvoDPGerarArqRPSAbrasfWS::PegarConteudoArqXMLLote());
}

QString TKalvoDPGerarArqRPSRO0017::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarDeclaracoesELote(xml, certificado);
}

QString TKalvoDPGerarArqRPSRO0017::AdicionarCabecalho(const QString &xml)
{
    return L("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + xml;
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSRO0017);
