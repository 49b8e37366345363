// The lot generator and the lot consultation of system 67.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSFissLex.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlFissLex.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "framework/core/Literal.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDateTime>

void TKalvoDPGerarArqRPSFissLex::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSFissLex"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSFissLex::CriarWsdlServicoEnviar()
{
    TnWsdlServicoParams p = ParametrosEnvioCidade(*this);
    p.Certificado.clear(); // the provider binds none
    return std::make_unique<TWsdlServicoEnviarLoteFissLex>(p);
}

void TKalvoDPGerarArqRPSFissLex::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

QString TKalvoDPGerarArqRPSFissLex::PegarEmailTomador()
{
    return Nota("EMAILCLIENTE").section(u';', 0, 0).trimmed();
}

void TKalvoDPGerarArqRPSFissLex::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), nCidadesAbrasf::NsAbrasfCurto());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId,
                             L("lote%1").arg(FParLote) + QDateTime::currentDateTime().toString(L("ddMMyyyyHHmmss")));
    FNodeLoteRps.SetAtributo(L("versao"), L("1.00"));
}

void TKalvoDPGerarArqRPSFissLex::CriarTagsLoteRps()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsLoteRps();
    FNodeInfRps.SetAtributo(FNomeElementoId, L("rps") + QString::number(FQtdeRPSGerados + 1).rightJustified(16, u'0'));
    // The office's RPS series, where its configuration has one.
    if (!nAbrasf2::Nulo(curCFGESCRITORIO(), "SERIERPS"))
        FNodeInfRps.Filho(L("IdentificacaoRps")).Filho(L("Serie")).SetTexto(Nota("SERIERPS").trimmed());
}

void TKalvoDPGerarArqRPSFissLex::CriarTagsTomador()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsTomador();
    FNodeInfRps.Filho(L("Tomador"))
        .Filho(L("IdentificacaoTomador"))
        .Filho(L("InscricaoMunicipal"))
        .SetTexto(Nota("INSCRMUNICESTABCLIENTE").trimmed());
}

QString TKalvoDPGerarArqRPSFissLex::PegarCodigoMunicipalValidar()
{
    return TKalvoDPGerarArqRPSAbrasfWS::PegarCodigoMunicipalValidar().remove(u'.');
}

// ---- consultation ------------------------------------------------------------------------------------------------

void TKalvoDPConsultarLoteRPSFissLex::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSFissLex"));
}

QString TKalvoDPConsultarLoteRPSFissLex::MontarXMLConsultaLote()
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<WS_ConsultaLoteRps.Execute xmlns=\"%1\"><Consultarloterpsenvio><Prestador xmlns=\"\"><Cnpj>%2</Cnpj>"
             "<InscricaoMunicipal>%3</InscricaoMunicipal></Prestador><Protocolo xmlns=\"\">%4</Protocolo>"
             "</Consultarloterpsenvio></WS_ConsultaLoteRps.Execute>")
        .arg(L(nCidadesAbrasf::kNsFissLex), e(FCnpjEscrit), e(FInscrMunicEscrit), e(FProtocolo));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSFissLex::PegarWsdlServicoConsultarLote()
{
    TnWsdlServicoParams p = ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS), false);
    p.Certificado.clear(); // the provider binds none
    return std::make_unique<TWsdlServicoConsultarLoteFissLex>(p);
}

void TKalvoDPConsultarLoteRPSFissLex::LerRetornoConsultaLote(const QString &xml, TRetornoWS &r)
{
    r.Sucesso = false;
    r.Mensagens.clear();
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    nXml::LimparNoVazio(doc->Raiz());
    const TnXmlNode resposta = nXml::PegarNodePorNome(doc->Raiz(), L("WS_ConsultaLoteRps.ExecuteResponse"));
    if (resposta.IsNull()) {
        SemInformacao(r);
        return;
    }
    // A message list makes the answer a failure, whatever else it carries.
    if (nAbrasf2::LerMensagensAbrasf(nXml::PegarNodePorNome(resposta, L("Listamensagemretorno")), r.Mensagens)) {
        r.Titulo = TituloProblemas();
        return;
    }
    const TnXmlNode nfses = nXml::PegarNodePorNome(resposta, L("ListaNfse"));
    if (nfses.IsNull())
        SemInformacao(r);
    else
        LerListaNfse(nfses, r, FSerieRPSOriginal.trimmed());
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSFissLex);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSFissLex);
