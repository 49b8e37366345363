// The lot generator and the lot consultation of system 59.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRpsDBSeller.h"

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "framework/core/Literal.h"
#include "framework/nfse/UtilNFSE.h"

namespace
{
// The provider's element around an ABRASF document carried as the text of <xml>.
QString Envoltorio(const QString &elemento, const QString &declaracaoNs)
{
    return L("<%1 %2><xml xmlns=\"\"><![CDATA[{{template}}]]></xml></%1>").arg(elemento, declaracaoNs);
}

QString Prestador(const QString &cnpj, const QString &inscricao)
{
    return L("<Prestador><Cnpj>%1</Cnpj><InscricaoMunicipal>%2</InscricaoMunicipal></Prestador>")
        .arg(nXml::ConverterXMLParaTexto(cnpj), nXml::ConverterXMLParaTexto(inscricao));
}

const char *kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
} // namespace

void TKalvoDPGerarArqRpsDBSeller::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRpsDBSeller"));
}

QString TKalvoDPGerarArqRpsDBSeller::Namespace()
{
    // The canceller of the same provider reads the same setting.
    return KalvoCancelamentoNfse::NsProvedor(L("DBSeller"), L("urn:dbseller:nfse"));
}

void TKalvoDPGerarArqRpsDBSeller::GerarNFSe()
{
    FTemplateEnvio = Envoltorio(L("RecepcionarLoteRps"), L("xmlns=\"%1\"").arg(Namespace()));
    TKalvoDPGerarArqRPSAbrasfWSGenerico::GerarNFSe();
}

QString TKalvoDPGerarArqRpsDBSeller::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarLoteRpsAbrasf(xml, certificado, true);
}

QString TKalvoDPGerarArqRpsDBSeller::AdicionarCabecalho(const QString &xml)
{
    return L(kDeclaracao) + xml;
}

void TKalvoDPGerarArqRpsDBSeller::ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc)
{
    const TnXmlNode erro = nXml::PegarNodePorNome(doc.Raiz(), L("ErroWebServiceResposta"));
    if (!erro.IsNull() && !nXml::PegarNodePorNome(erro, L("CodigoErro")).IsNull()) {
        r.Sucesso = false;
        // The provider names its parts CodigoErro, MensagemErro ...: every part when the ABRASF ones are absent.
        const QString m = TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(erro);
        r.Mensagens << (m.isEmpty() ? MontarMensagem(erro) : m);
        return;
    }
    TKalvoDPGerarArqRPSAbrasfWSGenerico::ExtrairDadosRetornoEnvio(r, doc);
}

void TKalvoDPConsultarLoteRpsDBSeller::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRpsDBSeller"));
}

void TKalvoDPConsultarLoteRpsDBSeller::Consultar()
{
    const QString ns = L("xmlns:ii=\"%1\"").arg(TKalvoDPGerarArqRpsDBSeller::Namespace());
    FTemplateConsultaSituacaoLote = Envoltorio(L("ii:ConsultarSituacaoLoteRps"), ns);
    FTemplateConsultaLote = Envoltorio(L("ii:ConsultarLoteRps"), ns);
    TKalvoDPConsultarLoteRpsAbrasfGenerico::Consultar();
}

QString TKalvoDPConsultarLoteRpsDBSeller::MontarXMLConsultaSituacao()
{
    return L(kDeclaracao) + L("<ConsultarSituacaoLoteRps><ConsultarSituacaoLoteRpsEnvio>") +
           Prestador(FCnpjEscrit, FInscrMunicEscrit) +
           L("<Protocolo>%1</Protocolo></ConsultarSituacaoLoteRpsEnvio></ConsultarSituacaoLoteRps>")
               .arg(nXml::ConverterXMLParaTexto(FProtocolo));
}

QString TKalvoDPConsultarLoteRpsDBSeller::MontarXMLConsultaLote()
{
    return L(kDeclaracao) + L("<ConsultarLoteRpsEnvio>") + Prestador(FCnpjEscrit, FInscrMunicEscrit) +
           L("<Protocolo>%1</Protocolo></ConsultarLoteRpsEnvio>").arg(nXml::ConverterXMLParaTexto(FProtocolo));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRpsDBSeller);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRpsDBSeller);
