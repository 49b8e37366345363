// The clients of Belo Horizonte MG.
#include "billing/nfse/cities_abrasf/KalvoWsdlBeloHorizonteMG.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/xml/XmlDocument.h"

using namespace KalvoCancelamentoNfse;

QString nCidadesAbrasf::NsBeloHorizonte()
{
    return NsProvedor(L("BeloHorizonteMG"), L("urn:nfse:belo-horizonte-mg"));
}

QString TWsdlServicoMG0066::MontarEnvelope(const QString &xml, const QString &elemento)
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    const QString cabecalho = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cabecalho xmlns=\"%1\" versao=\"1.00\">"
                                "<versaoDados>1.00</versaoDados></cabecalho>")
                                  .arg(e(nCidadesAbrasf::NsAbrasfCurto()));
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><S:Envelope xmlns:S=\"%1\"><S:Body><ns2:%2 xmlns:ns2=\"%3\">"
             "<nfseCabecMsg>%4</nfseCabecMsg><nfseDadosMsg>%5</nfseDadosMsg></ns2:%2></S:Body></S:Envelope>")
        .arg(e(NsSoap11()), elemento, e(nCidadesAbrasf::NsBeloHorizonte()), nCidadesAbrasf::CData(cabecalho),
             nCidadesAbrasf::CData(xml));
}

QString TWsdlServicoMG0066::Operar(const QString &xml, const QString &elemento)
{
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = MontarEnvelope(xml, elemento);
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    // outputXML found by name: an answer with a Header (or without the element) is a clear error, not a wrong node.
    return TWsdlServicoJoaoPessoaPB::ExtrairOutputXML(EnviarMensagemSoap(r).Resposta);
}
