// The lot generator and the lot consultation of system 42.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSMG0420.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"

void TKalvoDPGerarArqRPSMG0420::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSMG0420"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSMG0420::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoEnviarMG0420>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqRPSMG0420::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

void TKalvoDPGerarArqRPSMG0420::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), nCidadesAbrasf::NsAbrasfCurto());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(L("Id"), L("lote"));
    FNodeLoteRps.SetAtributo(L("versao"), L("1.00"));
}

void TKalvoDPGerarArqRPSMG0420::CriarTagsLoteRps()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsLoteRps();
    // The identifier is the place of the RPS in the lot alone ("1" for the first).
    FNodeInfRps.SetAtributo(L("Id"), QString::number(FQtdeRPSGerados + 1));
}

void TKalvoDPGerarArqRPSMG0420::CriarTagsTomador()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsTomador();
    // The taker's registration goes only with a taker of the municipality where the service is rendered.
    const QString inscricao = Nutil::LimparStrToAlphaNumeric(Nota("INSCRMUNICPESSOACLIENTE").trimmed());
    if (!inscricao.isEmpty() && PegarCodigoRaisMunicipioTomador() == PegarCodigoMunicipioPrestacaoServico())
        FNodeInfRps.Filho(L("Tomador"))
            .Filho(L("IdentificacaoTomador"))
            .Filho(L("InscricaoMunicipal"))
            .SetTexto(inscricao.left(15));
}

// The area code immediately followed by the number; digits only, no more than the schema's eleven.
QString TKalvoDPGerarArqRPSMG0420::PegarTelefoneCliente()
{
    return Nutil::LimparStrToInteger(Nota("DDDFONECLIENTE").trimmed() + Nota("NUMEROFONECLIENTE").trimmed()).right(11);
}

void TKalvoDPGerarArqRPSMG0420::GravarLoteEmArquivo()
{
    GravarLoteIso88591(*this, TextoLote(TnCodificacaoXml::Iso88591));
}

QString TKalvoDPGerarArqRPSMG0420::AdicionarCabecalho(const QString &xml)
{
    QString t = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
    const qsizetype p = t.indexOf(L("<?xml version=\"1.0\"?>"));
    if (p >= 0)
        t.remove(p, 21);
    return t;
}

// ---- consultation ------------------------------------------------------------------------------------------------

void TKalvoDPConsultarLoteRPSMG0420::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSMG0420"));
}

void TKalvoDPConsultarLoteRPSMG0420::Consultar()
{
    FConsultarLoteSomenteQuandoProcessado = true;
    TKalvoDPConsultarLoteRPSAbrasf::Consultar();
}

QString TKalvoDPConsultarLoteRPSMG0420::Requisicao(const QString &raiz) const
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1 xmlns=\"%2\">  <Prestador>    <Cnpj>%3</Cnpj>    "
             "<InscricaoMunicipal>%4</InscricaoMunicipal>  </Prestador>  <Protocolo>%5</Protocolo></%1>")
        .arg(raiz, e(nCidadesAbrasf::NsAbrasfCurto()), e(FCnpjEscrit), e(FInscrMunicEscrit), e(FProtocolo));
}

QString TKalvoDPConsultarLoteRPSMG0420::MontarXMLConsultaSituacao()
{
    return Requisicao(L("ConsultarSituacaoLoteRpsEnvio"));
}

QString TKalvoDPConsultarLoteRPSMG0420::MontarXMLConsultaLote()
{
    return Requisicao(L("ConsultarLoteRpsEnvio"));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSMG0420::PegarWsdlServicoConsultarSituacaoLote()
{
    return std::make_unique<TWsdlServicoConsultaSituacaoMG0420>(
        ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSMG0420::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultaLoteMG0420>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSMG0420);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSMG0420);
