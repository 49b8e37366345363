// Base of the NFS-e web-service clients.
#include "framework/nfse/WsdlServico.h"

#include "framework/net/Http.h"
#include "framework/nfse/LogTroca.h"

// Wraps a service call so that its request and its outcome are both logged. ChamarAndLog writes
// the request, runs Chamar and records the answer or the error. The log names come from the folder
// and description in the parameters.
TWsdlServico::TWsdlServico(TnWsdlServicoParams params) : FParams(std::move(params)) {}

TWsdlServico::~TWsdlServico() = default;

QString TWsdlServico::ChamarAndLog(const QString &xml)
{
    nLogTroca::GravarRequisicao(FParams.PastaLog, FParams.Descricao, xml, FParams.Segredos);
    QString resposta;
    try {
        resposta = Chamar(xml);
    } catch (const EnHttp &e) {
        // Prefers the server's body, which says more than the message. The specific handlers must
        // stay ahead of the EnException one, which would also catch a SOAP fault.
        GravarArquivoResponse(e.Corpo().isEmpty() ? e.Message() : QString::fromUtf8(e.Corpo()));
        throw;
    } catch (const EnSoapFault &e) {
        GravarArquivoResponse(e.Resposta());
        throw;
    } catch (const EnException &e) {
        GravarArquivoResponse(e.Message());
        throw;
    }
    GravarArquivoResponse(resposta);
    return resposta;
}

void TWsdlServico::GravarArquivoResponse(const QString &xml)
{
    nLogTroca::GravarResposta(FParams.PastaLog, FParams.Descricao, xml, FParams.Segredos);
}

QString TWsdlServico::PegarNomeArqLogResponse() const
{
    return nLogTroca::NomeArquivoResposta(FParams.PastaLog, FParams.Descricao);
}

QString TWsdlServico::PegarNomeArqLogRequest() const
{
    return nLogTroca::NomeArquivoRequisicao(FParams.PastaLog, FParams.Descricao);
}

// Leaves the log folder and name empty, so EnviarMensagemSoap writes no logs of its own beside
// those of ChamarAndLog.
TnEnviarMensagemSoapRequest TWsdlServico::RequisicaoSoap() const
{
    TnEnviarMensagemSoapRequest r;
    r.Url = FParams.Url;
    r.Certificado = FParams.Certificado;
    r.VincularCertificado = !FParams.Certificado.isEmpty();
    r.Homologacao = FParams.Homologacao;
    r.Segredos = FParams.Segredos;
    return r;
}
