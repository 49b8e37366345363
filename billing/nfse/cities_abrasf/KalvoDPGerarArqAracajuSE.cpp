// The lot generator and the lot consultation of system 106.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqAracajuSE.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/UtilNFSE.h"

namespace
{
QString Declaracoes()
{
    return L("xmlns=\"%1\" xmlns:xsi=\"%2\" xmlns:xsd=\"%3\"")
        .arg(nXml::ConverterXMLParaTexto(nCidadesAbrasf::NsAbrasfCurto()), KalvoCancelamentoNfse::NsXsi(),
             KalvoCancelamentoNfse::NsXsd());
}
} // namespace

void TKalvoDPGerarArqAracajuSE::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqAracajuSE"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqAracajuSE::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoEnviarAracajuSE>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqAracajuSE::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

void TKalvoDPGerarArqAracajuSE::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), nCidadesAbrasf::NsAbrasfCurto());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(L("Id"), L("lote%1").arg(FParLote));
}

QString TKalvoDPGerarArqAracajuSE::PegarCodigoMunicipalValidar()
{
    return Nutil::LimparStrToInteger(TKalvoDPGerarArqRPSAbrasfWS::PegarCodigoMunicipalValidar());
}

// UTF-8, the root declaring the XML Schema namespaces beside the city's.
void TKalvoDPGerarArqAracajuSE::GravarLoteEmArquivo()
{
    QString texto = QString::fromUtf8(TextoLote(TnCodificacaoXml::Utf8));
    const QString raiz =
        L("<EnviarLoteRpsEnvio xmlns=\"%1\">").arg(nXml::ConverterXMLParaTexto(nCidadesAbrasf::NsAbrasfCurto()));
    const qsizetype p = texto.indexOf(raiz);
    if (p >= 0)
        texto.replace(p, raiz.size(), L("<EnviarLoteRpsEnvio ") + Declaracoes() + L(">"));
    TnUtilNFSE::SalvarArquivoComoUTF8(texto, FNomeArquivoLoteRPS);
}

// ---- consultation ------------------------------------------------------------------------------------------------

void TKalvoConsultarLoteRPSAracajuSE::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoConsultarLoteRPSAracajuSE"));
}

QString TKalvoConsultarLoteRPSAracajuSE::Requisicao(const QString &raiz) const
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<%1 xmlns=\"%2\" xmlns:xsi=\"%3\" ><Prestador><Cnpj>%4</Cnpj><InscricaoMunicipal>%5"
             "</InscricaoMunicipal></Prestador><Protocolo>%6</Protocolo></%1>")
        .arg(raiz, e(nCidadesAbrasf::NsAbrasfCurto()), KalvoCancelamentoNfse::NsXsi(), e(FCnpjEscrit),
             e(FInscrMunicEscrit), e(FProtocolo));
}

QString TKalvoConsultarLoteRPSAracajuSE::MontarXMLConsultaSituacao()
{
    return Requisicao(L("ConsultarSituacaoLoteRpsEnvio"));
}

QString TKalvoConsultarLoteRPSAracajuSE::MontarXMLConsultaLote()
{
    return Requisicao(L("ConsultarLoteRpsEnvio"));
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSAracajuSE::PegarWsdlServicoConsultarSituacaoLote()
{
    return std::make_unique<TWsdlServicoConsultarSituacaoAracajuSE>(
        ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)));
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSAracajuSE::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultarAracajuSE>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

TRetornoWS TKalvoConsultarLoteRPSAracajuSE::MontarRetornoWSSituacao(const QString &xmlRetorno)
{
    TRetornoWS r = TKalvoDPConsultarLoteRPSAbrasf::MontarRetornoWSSituacao(xmlRetorno);
    const int situacao = r.Situacao.toInt();
    if (r.Sucesso && (situacao == 1 || situacao == 2)) {
        r.Sucesso = false;
        r.Titulo = L("Lote ainda não processado.");
    }
    return r;
}

TRetornoWS TKalvoConsultarLoteRPSAracajuSE::MontarRetornoWSConsultaLote(const QString &xmlRetorno)
{
    return TKalvoDPConsultarLoteRPSAbrasf::MontarRetornoWSConsultaLote(QString(xmlRetorno).remove(L("\n\n")));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqAracajuSE);
KALVO_REGISTER_CLASS(TKalvoConsultarLoteRPSAracajuSE);
