// The cancellation of systems 4 and 5 (IPM) through the municipal desktop sender: one request file per NFS-e in its
// input folder, its answers read from its return folder after a bounded wait. A request still unanswered is
// reported and asked again on a later run; an answer already there is read without a new request.
#include "billing/nfse/core/KalvoEmissorIpm.h"
#include "billing/processes/KalvoDPCancelarExcluirNotaFiscal.h"

#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TKalvoDPCancelarExcluirNotaFiscal::CancelarNFSeArrayIPM(const TnNFSeArray &notas)
{
    if (!nEmissorIpm::EmissorEmExecucao()) {
        MsgTree(tmErro, L("Para realizar o cancelamento das NFSe, você deve executar e logar no sistema Eletron. "));
        return;
    }
    const QString entrada = nEmissorIpm::PastaEntrada(), retorno = nEmissorIpm::PastaRetorno();
    QDir().mkpath(entrada);
    QDir().mkpath(retorno);
    if (!FParPathRetornoNFSe.trimmed().isEmpty())
        QDir().mkpath(FParPathRetornoNFSe);
    const auto copia = [this](const QString &nome) { return QDir(FParPathRetornoNFSe).filePath(L("IPM_") + nome); };

    // Requests: one per NFS-e whose answer is not there yet.
    TnNFSeArray semNumero;
    QStringList esperados;
    for (const TnNFSe &nota : notas) {
        const QString n = nota.NumeroNfse.trimmed();
        if (n.isEmpty()) {
            semNumero << nota;
            continue;
        }
        const QString pedido = nEmissorIpm::NomePedidoCancelamento(nota.CodigoEscrit, n);
        const QString resposta = nEmissorIpm::ArquivoEm(retorno, nEmissorIpm::NomeRetorno(pedido));
        if (QFileInfo(resposta).size() > 0)
            continue;
        const QString texto =
            L("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><nfse><nf><numero>%1</numero><situacao>C"
              "</situacao></nf><prestador><cpfcnpj>%2</cpfcnpj></prestador></nfse>")
                .arg(nXml::ConverterXMLParaTexto(n), nXml::ConverterXMLParaTexto(nota.Cnpj));
        const QByteArray bytes = TnXMLDocument::CarregarTexto(texto)->Salvar(TnCodificacaoXml::Iso88591);
        TnUtilNFSE::SalvarArquivo(bytes, nEmissorIpm::ArquivoEm(entrada, pedido));
        if (!FParPathRetornoNFSe.trimmed().isEmpty())
            TnUtilNFSE::SalvarArquivo(bytes, copia(pedido));
        esperados << resposta;
    }
    if (!esperados.isEmpty())
        nEmissorIpm::EsperarRetornos(esperados);

    // Answers, each NFS-e on its own.
    for (const TnNFSe &nota : notas) {
        const QString n = nota.NumeroNfse.trimmed();
        if (n.isEmpty())
            continue;
        const QString nomeResposta =
            nEmissorIpm::NomeRetorno(nEmissorIpm::NomePedidoCancelamento(nota.CodigoEscrit, n));
        const QString resposta = nEmissorIpm::ArquivoEm(retorno, nomeResposta);
        const QFileInfo info(resposta);
        if (!info.exists()) {
            MsgTree(tmAviso,
                    L("Solicitação de cancelamento da NFSe nº ") + n +
                        L(" ainda não foi processada pelo sistema da prefeitura. Tente novamente mais tarde."));
            continue;
        }
        if (info.size() == 0) {
            MsgTree(tmErro, L("Ocorreu um erro desconhecido durante o processamento da solicitação de cancelamento da "
                              "NFSe nº ") +
                                n + L(". Tente novamente mais tarde."));
            continue;
        }
        std::unique_ptr<TnXMLDocument> doc;
        try {
            doc = TnXMLDocument::CarregarArquivo(resposta);
        } catch (const EnException &) {
            MsgTree(tmErro, L("Houveram problemas ao tentar cancelar a NFSe nº ") + n +
                                L(": a resposta do sistema da prefeitura não é um XML válido."));
            continue;
        }
        const QString xml = doc->Raiz().OuterXml();
        const QString numero = TnUtilNFSE::PegarTextoEntre(xml, L("<numero_nfse>"), L("</numero_nfse>")).trimmed();
        TnMsgTreeNode *linha = nullptr;
        if (!numero.isEmpty()) {
            const QString codigo = TnUtilNFSE::PegarTextoEntre(xml, L("<cod_verificador_autenticidade>"),
                                                               L("</cod_verificador_autenticidade>"))
                                       .trimmed();
            Nutildb::ExecutarSQLDireto(
                L("update SERVICONOTACOMPLEM set NFSESTATUS = '2', NFSECANCELAMENTODATA = ?, NFSECODIGOVERIFCANCEL = ? "
                  "where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                {QDateTime::currentDateTime(), codigo, FCodigoEscrit, FSerieNS, nota.NumeroRps.toInt()});
            linha = MsgTree(tmSucesso, L("NFSe nº ") + n + L(" (RPS \"") + nota.Serie + L(" ") + nota.NumeroRps +
                                           L("\") foi cancelado pelo sistema da prefeitura com sucesso."));
        } else {
            linha = MsgTree(tmErro, L("Houveram problemas ao tentar cancelar a NFSe nº ") + n);
            for (const TnXmlNode &m : doc->Raiz().PrimeiroFilho().Filhos())
                MsgTree(tmInformacao, m.Texto().trimmed(), linha);
        }
        // The answer leaves the return folder; its copy stays with the user's logs.
        QFile::remove(resposta);
        if (!FParPathRetornoNFSe.trimmed().isEmpty()) {
            doc->SalvarArquivo(copia(nomeResposta));
            MsgTree(tmInformacao, L("Para mais informações consulte o arquivo ") + copia(nomeResposta), linha);
        }
    }
    RelatarResumoCancelamento({}, semNumero);
}
