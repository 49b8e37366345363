// The clients of FISS-LEX.
#include "billing/nfse/cities_abrasf/KalvoWsdlFissLex.h"

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/xml/XmlDocument.h"

#include <QRegularExpression>

using nCidadesAbrasf::kNsFissLex;

namespace
{
QString AcaoExecute(const QString &porta)
{
    return L(kNsFissLex) + L("action/A") + porta.toUpper() + L(".Execute");
}
} // namespace

QString TWsdlServicoFissLex::Operar(const QString &xml, const QString &porta, const QString &membro)
{
    TnOperacaoSoap op;
    op.Namespace = L(kNsFissLex);
    op.Operacao = porta + L(".Execute");
    op.Argumentos = {{membro, xml}};
    op.SoapAction = AcaoExecute(porta);
    return nWsNfse::ChamarOperacao(RequisicaoSoap(), op);
}

QString TWsdlServicoFissLex::Operar(const QString &xml, const QString &porta)
{
    TnEnviarMensagemSoapRequest r = RequisicaoSoap();
    r.Envelope = nSoap::EnveloparParaSoapPadrao(xml);
    r.SoapAction = AcaoExecute(porta);
    r.TimeoutSegundos = nWsNfse::TimeoutSegundos();
    // The result travels escaped inside the answer: turned into markup in place (its own declarations dropped, so
    // that the whole stays one document).
    static const QRegularExpression declaracao(L("<\\?xml[^>]*\\?>"));
    return nXml::ConverterTextoParaXML(EnviarMensagemSoap(r).Resposta).remove(declaracao);
}
