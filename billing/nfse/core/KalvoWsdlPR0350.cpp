// The services of system 74 and the lot-RPS interface of system 102.
#include "billing/nfse/core/KalvoWsdlPR0350.h"

#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/nfse/UtilNFSE.h"

// The setting is read again at each `Chamar`, since nothing here keeps the value.
QString Tnfse::Namespace()
{
    return TnSettings::Instance().Value(L("nfse/pr0350/namespace"), L("http://www.abrasf.org.br/nfse.xsd")).toString();
}

QString Tnfse::Chamar(const QString &operacao, const QString *cabec, const QString &msg)
{
    TnOperacaoSoap op;
    op.Namespace = Namespace();
    op.Operacao = operacao;
    // What counts is whether a header pointer was given, not whether its text is empty.
    // `TnWsdlServicoPR0350::Operar` passes the address of an empty string, so its V3 operations
    // still send nfseCabecMsg and nfseDadosMsg; testing the text instead would turn them into
    // one-argument msg calls.
    if (cabec)
        op.Argumentos << qMakePair(L("nfseCabecMsg"), *cabec);
    op.Argumentos << qMakePair(cabec ? L("nfseDadosMsg") : L("msg"), msg);
    op.SoapAction = nWsNfse::AcaoDaOperacao(L("%operationName%"), operacao);
    return nWsNfse::ChamarOperacao(FBase, op);
}

Tnfse GetNfse(bool, const TnEnviarMensagemSoapRequest &base)
{
    // An address of blanks alone counts as empty, so it stops here before any request is built.
    if (base.Url.trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e do município (sistema 74) não está configurado."));
    return Tnfse(base);
}

void TnWsdlServicoPR0350::GravarArquivoResponse(const QString &xml)
{
    TnUtilNFSE::SalvarArquivoComoUTF8(xml, PegarNomeArqLogResponse());
}

namespace nLoteRpsWsdl
{
QString NomeExterno(const QString &nomeInterno)
{
    static const QString prefixo = L("tm_lote_rps_service_");
    static const QStringList operacoes{L("testarLoteRPS"), L("importarLoteRPS"), L("consultarLoteRPS"),
                                       L("consultarRPS"),  L("cancelarNFSE"),    L("consultarNFSE"),
                                       L("servicoRPS")};
    // Only the separator after the prefix changes: "tm_lote_rps_service_consultarRPS" becomes
    // "tm_lote_rps_service.consultarRPS", the prefix keeping its own underscores. The rest must
    // equal a listed name in full, case included.
    if (nomeInterno.startsWith(prefixo) && operacoes.contains(nomeInterno.mid(prefixo.size())))
        return L("tm_lote_rps_service.") + nomeInterno.mid(prefixo.size());
    return nomeInterno;
}

TnOperacaoSoap Operacao(const QString &nomeInterno, const QList<QPair<QString, QString>> &argumentos)
{
    TnOperacaoSoap op;
    op.Namespace = L(Namespace);
    op.Operacao = NomeExterno(nomeInterno);
    op.Argumentos = argumentos;
    // Built from `op.Operacao`, so the external name must be set first.
    op.SoapAction = nWsNfse::AcaoDaOperacao(L("urn:loterpswsdl#%operationName%"), op.Operacao);
    return op;
}
} // namespace nLoteRpsWsdl
