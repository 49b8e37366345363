// The clients of the ABRASF 1.0 cities with envelopes of their own.
#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/nfse/LogTroca.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDir>

using namespace KalvoCancelamentoNfse;

namespace nCidadesAbrasf
{
QString NsItajai()
{
    return NsProvedor(L("ItajaiSC"), L("urn:nfse:itajai-sc"));
}
QString NsNatalCabecalho()
{
    return NsProvedor(L("NatalRN"), NsAbrasf1());
}
QString NsOlinda()
{
    return NsProvedor(L("OlindaPE"), L("urn:nfse:olinda-pe"));
}
QString NsServicoJoaoPessoa()
{
    return KalvoCancelamentoNfse::NsAbrasfServico();
}
QString NsJoaoPessoaCabecalho()
{
    return NsProvedor(L("JoaoPessoaPB"), L("http://www.abrasf.org.br/nfse_v01.xsd"));
}
QString NsJuizDeFora()
{
    return NsProvedor(L("JuizDeForaMG"), L("urn:nfse:juiz-de-fora-mg"));
}
QString NsAbrasfCurto()
{
    return NsProvedor(L("AbrasfCurto"), L("http://www.abrasf.org.br/nfse.xsd"));
}
QString NsAracaju()
{
    return NsProvedor(L("AracajuSE"), L("http://tempuri.org/"));
}

QString LimparDeclaracoes(const QString &xml)
{
    QString t = xml;
    for (const char *d : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version='1.0' encoding='utf-8'?>"}) {
        const qsizetype p = t.indexOf(L(d), 0, Qt::CaseInsensitive);
        if (p >= 0)
            t.remove(p, qsizetype(qstrlen(d)));
    }
    return t;
}

// A CDATA section cannot hold its own end: split it there.
QString CData(const QString &texto)
{
    return L("<![CDATA[") + QString(texto).replace(L("]]>"), L("]]]]><![CDATA[>")) + L("]]>");
}

namespace
{
QString Esc(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

// Posts a finished envelope with the client's address, certificate and secrets.
QString Postar(TnEnviarMensagemSoapRequest r, const QString &envelope, const QString &soapAction)
{
    r.Envelope = envelope;
    r.SoapAction = soapAction;
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    return EnviarMensagemSoap(r).Resposta;
}
} // namespace
} // namespace nCidadesAbrasf

using namespace nCidadesAbrasf;

// ---- Itajaí ------------------------------------------------------------------------------------------------------

QString TWsdlServicoSC0126::Operar(const QString &xml, const QString &operacao)
{
    if (Url().trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e de Itajaí (sistema 12) não está configurado."));
    TnOperacaoSoap op;
    op.Namespace = NsItajai();
    op.Operacao = operacao;
    op.Argumentos = {{L("XML"), xml}};
    return nWsNfse::ChamarOperacao(RequisicaoSoap(), op);
}

// ---- Natal -------------------------------------------------------------------------------------------------------

QString TWsdlServicoNatalRN::MontarEnvelope(const QString &xml, const QString &elemento) const
{
    const QString limpo = LimparDeclaracoes(xml);
    const qsizetype axis = Url().indexOf(L("/axis2"));
    const QString wsn = axis >= 0 ? Url().left(axis) : QString();
    // The operation's namespace comes from the address: an empty one is forbidden in XML, and the city would refuse it.
    if (wsn.trimmed().isEmpty())
        throw EnException(
            L("O endereço do serviço de NFS-e de Natal (sistema 15) deve conter \"/axis2\", de onde vem o "
              "namespace da operação: %1. Nada foi enviado.")
                .arg(Url()));
    const QString cabecalho = L("<?xml version=\"1.0\"?><cabecalho xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" versao=\"1\" "
                                "xmlns=\"%3\"><versaoDados>1</versaoDados></cabecalho>")
                                  .arg(Esc(NsXsi()), Esc(NsXsd()), Esc(NsNatalCabecalho()));
    return L("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:wsn=\"%2\"><soapenv:Body><wsn:%3><nfseCabecMsg>%4"
             "</nfseCabecMsg><nfseDadosMsg>%5</nfseDadosMsg></wsn:%3></soapenv:Body></soapenv:Envelope>")
        .arg(Esc(NsSoap11()), Esc(wsn), elemento, CData(cabecalho), CData(L("<?xml version=\"1.0\"?>") + limpo));
}

QString TWsdlServicoNatalRN::ExtrairRetorno(const QString &resposta)
{
    return LimparDeclaracoes(nWsNfse::ConteudoRetorno(resposta));
}

QString TWsdlServicoNatalRN::Operar(const QString &xml, const QString &elemento)
{
    return ExtrairRetorno(Postar(RequisicaoSoap(), MontarEnvelope(xml, elemento), QString()));
}

// ---- João Pessoa -------------------------------------------------------------------------------------------------

QString TWsdlServicoJoaoPessoaPB::MontarEnvelope(const QString &xml, const QString &elemento) const
{
    const QString cabecalho = L("<cabecalho xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" versao=\"2\" xmlns=\"%3\"><versaoDados>1"
                                "</versaoDados></cabecalho>")
                                  .arg(Esc(NsXsi()), Esc(NsXsd()), Esc(NsJoaoPessoaCabecalho()));
    return L("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" xmlns:xsd=\"%2\" xmlns:xsi=\"%3\">"
             "<SOAP-ENV:Body><%4 xmlns=\"%5\"><nfseCabecMsg xmlns=\"\">%6</nfseCabecMsg><nfseDadosMsg xmlns=\"\">%7"
             "</nfseDadosMsg></%4></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(Esc(NsSoap11()), Esc(NsXsd()), Esc(NsXsi()), elemento, Esc(NsServicoJoaoPessoa()), CData(cabecalho),
             CData(xml));
}

QString TWsdlServicoJoaoPessoaPB::ExtrairOutputXML(const QString &resposta)
{
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode saida = nXml::PegarNodePorNome(doc->Raiz(), L("outputXML"));
    if (saida.IsNull())
        throw EnException(L("A resposta do serviço de NFS-e não traz o elemento outputXML."));
    return saida.TemFilhos() ? saida.InnerXml().trimmed() : saida.Texto().trimmed();
}

QString TWsdlServicoJoaoPessoaPB::Operar(const QString &xml, const QString &operacao)
{
    return ExtrairOutputXML(Postar(RequisicaoSoap(), MontarEnvelope(xml, operacao + L("Request")),
                                   NsServicoJoaoPessoa() + u'/' + operacao));
}

// ---- Juiz de Fora ------------------------------------------------------------------------------------------------

QString TWsdlServicoMG0420::MontarEnvelope(const QString &xml, const QString &elemento) const
{
    const QString cabecalho = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cabecalho xmlns=\"%1\"\tversao=\"1.00\">"
                                "\t<versaoDados>1.00</versaoDados></cabecalho>")
                                  .arg(Esc(NsAbrasfCurto()));
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"%1\">  <soapenv:Header/>"
             "  <soapenv:Body>    <ns2:%2\txmlns:ns2=\"%3\"> <nfseCabecMsg>%4       </nfseCabecMsg>     <nfseDadosMsg>"
             "%5</nfseDadosMsg>   </ns2:%2>  </soapenv:Body></soapenv:Envelope>")
        .arg(Esc(NsSoap11()), elemento, Esc(NsJuizDeFora()), CData(cabecalho), CData(xml));
}

QString TWsdlServicoMG0420::Operar(const QString &xml, const QString &elemento)
{
    return TWsdlServicoJoaoPessoaPB::ExtrairOutputXML(Postar(RequisicaoSoap(), MontarEnvelope(xml, elemento), {}));
}

// ---- Aracaju -----------------------------------------------------------------------------------------------------

QString TWsdlServicoAracajuSE::MontarEnvelope(const QString &xml, const QString &operacao) const
{
    QString semBarra = NsAracaju();
    if (semBarra.endsWith(u'/'))
        semBarra.chop(1);
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" xmlns:xsd=\"%2\" "
             "xmlns:xsi=\"%3\" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:ns4301=\"%4\"> "
             "<SOAP-ENV:Body><%5 xmlns=\"%6\"><cabec></cabec><msg>%7</msg></%5></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(Esc(NsSoap11()), Esc(NsXsd()), Esc(NsXsi()), Esc(semBarra), operacao, Esc(NsAracaju()), CData(xml));
}

QString TWsdlServicoAracajuSE::Operar(const QString &xml, const QString &operacao)
{
    const QString envelope = MontarEnvelope(xml, operacao);
    if (!FParams.PastaLog.isEmpty())
        TnUtilNFSE::SalvarArquivoComoUTF8(
            nLogTroca::Mascarar(envelope, FParams.Segredos),
            QDir(FParams.PastaLog).filePath(L("requisicao_soap_") + operacao + L(".xml")));
    return nWsNfse::ConteudoRetorno(Postar(RequisicaoSoap(), envelope, NsAracaju() + L("INfseServices/") + operacao));
}

// ---- Olinda ------------------------------------------------------------------------------------------------------

QString TWsdlServicoOlindaPE::Chamar(const QString &xml)
{
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = xml;
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    return EnviarMensagemSoap2(r);
}
