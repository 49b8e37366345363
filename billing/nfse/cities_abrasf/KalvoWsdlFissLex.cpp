// The clients of FISS-LEX.
#include "billing/nfse/cities_abrasf/KalvoWsdlFissLex.h"

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/xml/XmlDocument.h"

#include <QRegularExpression>

using nCidadesAbrasf::kNsFissLex;

namespace
{
// Execute of a port: the request element `elemento` holding the message as the text of `membro`.
QString Executar(const TnEnviarMensagemSoapRequest &base, const char *porta, const char *membro, const QString &xml)
{
    TnOperacaoSoap op;
    op.Namespace = L(kNsFissLex);
    op.Operacao = L(porta) + L(".Execute");
    op.Argumentos = {{L(membro), xml}};
    op.SoapAction = L(kNsFissLex) + L("action/A") + L(porta).toUpper() + L(".Execute");
    return nWsNfse::ChamarOperacao(base, op);
}
} // namespace

QString TWsdlServicoEnviarLoteFissLex::Chamar(const QString &xml)
{
    return Executar(RequisicaoSoap(), "WS_RecepcionarLoteRps", "Enviarloterpsenvio", xml);
}

QString TWsdlServicoCancelarNfseFissLex::Chamar(const QString &xml)
{
    return Executar(RequisicaoSoap(), "WS_CancelarNfse", "Cancelarnfseenvio", xml);
}

QString TWsdlServicoConsultarLoteFissLex::Chamar(const QString &xml)
{
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = nSoap::EnveloparParaSoapPadrao(xml);
    r.SoapAction = L(kNsFissLex) + L("action/AWS_CONSULTALOTERPS.Execute");
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    // The result travels escaped inside the answer: turned into markup in place (its own declarations dropped, so
    // that the whole stays one document).
    static const QRegularExpression declaracao(L("<\\?xml[^>]*\\?>"));
    return nXml::ConverterTextoParaXML(EnviarMensagemSoap(r).Resposta).remove(declaracao);
}
