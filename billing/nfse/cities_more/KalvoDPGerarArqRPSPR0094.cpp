// The lot generator of system 13.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSPR0094.h"

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Soap.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDir>

namespace
{
QString NsLote()
{
    return TWebServicePR0094().FNsSchema;
}
} // namespace

// The layout's own (hidden) action; users reach it through "Gerar RPS NFSe".
void TKalvoDPGerarArqRPSPR0094::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TKalvoDPGerarArqRPSPR0094"), L("110 Arquivos"), L("Gerar RPS NFSe PR"), 15);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
}

void TKalvoDPGerarArqRPSPR0094::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), NsLote());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
}

void TKalvoDPGerarArqRPSPR0094::CriarTagsInicio()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsInicio();
    const QString inscricao = PegarInscrMunicEscrit();
    if (inscricao.trimmed().isEmpty()) {
        MsgTree(tmAviso, L("Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL."));
        FOcorreramErros = true;
    } else if (inscricao.size() > 15) {
        MsgTree(tmAviso, L("Prestador dos serviços possui INSCRIÇÃO MUNICIPAL inválida. A mesma deve ter no máximo "
                           "15 dígitos."));
        FOcorreramErros = true;
    }
}

void TKalvoDPGerarArqRPSPR0094::CriarTagsLoteRps()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsLoteRps();
    FNodeInfRps.SetAtributo(FNomeElementoId, L("rps%1").arg(FQtdeRPSGerados + 1));
}

QString TKalvoDPGerarArqRPSPR0094::PegarCodigoMunicipalValidar()
{
    QString c = TKalvoDPGerarArqRPSAbrasfWS::PegarCodigoMunicipalValidar();
    const qsizetype p = c.indexOf(u'.');
    if (p >= 0)
        c.remove(p, 1);
    return c.trimmed();
}

// UTF-8, the root declaring the XML Schema instance namespace and the schema location (the lot namespace alone).
void TKalvoDPGerarArqRPSPR0094::GravarLoteEmArquivo()
{
    QString texto = QString::fromUtf8(TextoLote(TnCodificacaoXml::Utf8));
    const QString ns = nXml::ConverterXMLParaTexto(NsLote());
    const QString raiz = L("<EnviarLoteRpsEnvio xmlns=\"%1\">").arg(ns);
    const qsizetype p = texto.indexOf(raiz);
    if (p >= 0)
        texto.replace(p, raiz.size(),
                      L("<EnviarLoteRpsEnvio xmlns=\"%1\" xmlns:xsi=\"%2\" xsi:schemaLocation=\"%1\">")
                          .arg(ns, KalvoCancelamentoNfse::NsXsi()));
    TnUtilNFSE::SalvarArquivoComoUTF8(texto, FNomeArquivoLoteRPS);
}

QString TKalvoDPGerarArqRPSPR0094::AssinarLoteRps(const QString &lote, const QString &certificado)
{
    const TWebServicePR0094 ws;
    // Signed inside the SOAP 1.2 envelope the city receives, so that the namespaces in scope are the ones it sees.
    TnEnvelopeSoap envelope;
    envelope.Soap12 = true;
    envelope.Corpo = L("<e:RecepcionarLoteRps xmlns:e=\"%1\">%2</e:RecepcionarLoteRps>")
                         .arg(nXml::ConverterXMLParaTexto(ws.FNsServico), nXml::RemoverDeclaracao(lote));
    TnAssinarXmlRequest a;
    a.Xml = nSoap::Envelopar(envelope);
    a.Certificado = certificado;
    TnUtilNFSE::AssinarTagsXML(a, {L("InfRps"), L("LoteRps")});
    return nXml::RemoverDeclaracao(a.Xml);
}

void TKalvoDPGerarArqRPSPR0094::GerarNFSe()
{
    const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    // The address first: nothing is signed for a service that is not configured.
    const QString url = cfg->ExtrairURLDaCfgNfse(L("Url"), true);
    TEnviadorLoteRPSPR0094 enviador;
    enviador.FUrl = url;
    enviador.FXMLLoteRPS = AssinarLoteRps(PegarConteudoArqXMLLote(), FCertificado);
    enviador.FPathLog = QDir(FParPath).filePath(L("Log")) + u'/';
    enviador.FLote = FParLote;
    enviador.FSoapAction = enviador.FNsServico + L("RecepcionarLoteRps");
    enviador.FCertSelecionado = FCertificado;
    enviador.FHomologacao = cfg->Homologacao();
    enviador.FSegredos = cfg->Segredos();
    enviador.FSoap12 = true;
    TRetornoWS r = enviador.Enviar();
    r.NumeroLote = QString::number(FParLote);
    if (TratarRetornoEnvio(r))
        ChamarConsultaLote(FCertificado);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSPR0094);
