// The clients of Digifred.
#include "billing/nfse/cities_abrasf/KalvoWsdlDigifred.h"

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"

using namespace KalvoCancelamentoNfse;

QString nCidadesAbrasf::NsDigifred()
{
    return NsProvedor(L("Digifred"), L("http://nfse.abrasf.org.br"));
}

QString TWsdlServicoDigifred::Cabecalho()
{
    return L("<cabecalho xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" versao=\"2.00\" xmlns=\"%3\"><versaoDados>2.00</versaoDados>"
             "</cabecalho>")
        .arg(NsXsi(), NsXsd(), NsAbrasf2());
}

QString TWsdlServicoDigifred::Operar(const QString &xml, const QString &operacao)
{
    TnOperacaoSoap op;
    op.Namespace = nCidadesAbrasf::NsDigifred();
    op.Operacao = operacao + L("Request");
    op.Argumentos = {{L("nfseCabecMsg"), Cabecalho()}, {L("nfseDadosMsg"), xml}};
    op.SoapAction = op.Namespace + u'/' + operacao;
    return nWsNfse::ChamarOperacao(RequisicaoSoap(), op);
}
