// The generator and the lot consultation of systems 29 and 34.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSPronim.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlPronim.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"

using namespace nAbrasf2;

namespace
{
// The root of a Pronim message: no namespace, the XML Schema prefixes declared.
QString DeclaracoesXsd()
{
    return L("xmlns:xsi=\"%1\" xmlns:xsd=\"%2\"").arg(KalvoCancelamentoNfse::NsXsi(), KalvoCancelamentoNfse::NsXsd());
}
} // namespace

void TKalvoDPGerarArqRPSPronim::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSPronim"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSPronim::CriarWsdlServicoEnviar()
{
    TnWsdlServicoParams p = ParametrosEnvioCidade(*this);
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TWsdlServicoEnviarPronim>(p);
}

QString TKalvoDPGerarArqRPSPronim::PegarEmailTomador()
{
    return nRegrasRps::EmailUnico(Nota("EMAILCLIENTE").trimmed()).trimmed();
}

void TKalvoDPGerarArqRPSPronim::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"));
    raiz.SetAtributo(L("xmlns:xsi"), KalvoCancelamentoNfse::NsXsi());
    raiz.SetAtributo(L("xmlns:xsd"), KalvoCancelamentoNfse::NsXsd());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
}

void TKalvoDPGerarArqRPSPronim::CriarTagsServico()
{
    if (Nota("CODIGORAISESCRIT").trimmed() != L("4321709")) {
        TKalvoDPGerarArqRPSAbrasfWS::CriarTagsServico();
        return;
    }
    // This municipality takes the withheld ISS after the net value.
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    const Decimal total = CalcularValorTotalNota();
    Texto(v, "ValorServicos", Dois(total));
    Decimal liquido = total - RetencoesFederais(*this, v);
    const bool retido = ItemTemIssRetido();
    Texto(v, "IssRetido", retido ? L("1") : L("2"));
    Texto(v, "ValorIss", PegarValorIssStr());
    Texto(v, "BaseCalculo", Dois(total));
    Texto(v, "Aliquota", PegarAliquotaStr());
    if (retido)
        liquido -= NotaValor("VALORISSRETIDO");
    Texto(v, "ValorLiquidoNfse", Dois(liquido));
    if (retido)
        Texto(v, "ValorIssRetido", Dois(NotaValor("VALORISSRETIDO")));
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    Texto(servico, "ItemListaServico", PegarCodigoMunicipalValidar());
    Texto(servico, "CodigoCnae", Campo(co, "CODIGOCNAESERVICO"));
    Texto(servico, "CodigoTributacaoMunicipio", Campo(co, "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    Texto(servico, "CodigoMunicipio", QString::number(PegarCodigoMunicipioPrestacaoServico()));
}

// ---- consultation -----------------------------------------------------------------------------------------------

void TKalvoConsultarLoteRPSPronim::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoConsultarLoteRPSPronim"));
}

void TKalvoConsultarLoteRPSPronim::Consultar()
{
    FConsultarLoteSomenteQuandoProcessado = true;
    TKalvoDPConsultarLoteRPSAbrasf::Consultar();
}

namespace
{
QString ConsultaPronim(const QString &raiz, const QString &cnpj, const QString &inscricao, const QString &protocolo)
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1 %2>  <Prestador>    <Cnpj>%3</Cnpj>    "
             "<InscricaoMunicipal>%4</InscricaoMunicipal>  </Prestador>  <Protocolo>%5</Protocolo></%1>")
        .arg(raiz, DeclaracoesXsd(), e(cnpj), e(inscricao), e(protocolo));
}
} // namespace

QString TKalvoConsultarLoteRPSPronim::MontarXMLConsultaSituacao()
{
    return ConsultaPronim(L("ConsultarSituacaoLoteRpsEnvio"), FCnpjEscrit, FInscrMunicEscrit, FProtocolo);
}

QString TKalvoConsultarLoteRPSPronim::MontarXMLConsultaLote()
{
    return ConsultaPronim(L("ConsultarLoteRpsEnvio"), FCnpjEscrit, FInscrMunicEscrit, FProtocolo);
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSPronim::PegarWsdlServicoConsultarSituacaoLote()
{
    TnWsdlServicoParams p = ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS));
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TWsdlServicoConsultaSituacaoPronim>(p);
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSPronim::PegarWsdlServicoConsultarLote()
{
    TnWsdlServicoParams p = ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS));
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TWsdlServicoConsultaLotePronim>(p);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSPronim);
KALVO_REGISTER_CLASS(TKalvoConsultarLoteRPSPronim);
