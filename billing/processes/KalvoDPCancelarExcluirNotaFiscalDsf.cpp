// The cancellation of system 7 (DSF) through the DSF signing and sending component: each NFS-e handed to it in
// turn, its answer kept as a file and read by position (the cancelled notes, then the errors).
#include "billing/nfse/core/KalvoComponenteNFSeDsf.h"
#include "billing/nfse/core/KalvoEmissorIpm.h"
#include "billing/processes/KalvoDPCancelarExcluirNotaFiscal.h"

#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDateTime>
#include <QDir>

void TKalvoDPCancelarExcluirNotaFiscal::CancelarNFSeArrayDFS(const TnNFSeArray &notas)
{
    if (notas.isEmpty())
        return;
    QString url, host;
    try {
        const auto cfg = PegarCfgNfsePorEscrit(FCodigoEscrit);
        url = cfg->ExtrairURLDaCfgNfse(L("URLAmbiente"), true);
        host = cfg->ExtrairURLDaCfgNfse(L("HostNamespaces"), true);
    } catch (const EnException &e) {
        MsgTree(tmErro, e.Message());
        ListarNfseRestantes(notas, 0);
        return;
    }
    const QString certificado = TnComponenteNFSeDsf::EscolherCertificado(FCodigoEscrit);
    if (certificado.isEmpty()) {
        ListarNfseRestantes(notas, 0, tmErro);
        return;
    }
    TnNFSeArray canceladas, semNumero;
    for (qsizetype i = 0; i < notas.size(); ++i) {
        const TnNFSe &nota = notas[i];
        if (nota.NumeroNfse.trimmed().isEmpty()) {
            semNumero << nota;
            continue;
        }
        TnComponenteNFSeDsf c;
        try {
            c.DefinirAmbiente(FCfgNFse ? FCfgNFse->TipoAmbiente : QString());
            c.DefinirOperacao(L("Cancelamento"));
            c.DefinirSistema(L("DSFNET"));
            c.DefinirCpfCnpj(nota.Cnpj);
            c.DefinirEndereco1(url);
            c.DefinirCodigoCidade(nota.CodigoMunicipioFederal);
            c.DefinirCertificado(certificado);
            c.DefinirNumeroRps(nota.NumeroRps);
            c.DefinirProtocolo(nota.Protocolo);
            c.DefinirCodigoVerificacao(nota.CodigoVerificacao);
            c.DefinirInscricaoMunicipal(nota.InscricaoMunicipal);
            c.DefinirNumeroNfse(nota.NumeroNfse);
            c.DefinirHostNamespaces(host);
            c.ProcessarOperacao();
        } catch (const EnException &e) {
            MsgTree(tmErro, L("Não foi possível conectar ao sistema da prefeitura."));
            MsgTree(tmInformacao, e.Message());
            ListarNfseRestantes(notas, i);
            return;
        }
        const QString resposta = c.PegarRetorno();
        if (resposta.trimmed().isEmpty()) {
            MsgTree(tmErro, L("Ocorreu um erro desconhecido na tentativa de cancelar a NFSe relativo ao RPS ") +
                                nota.NumeroRps + L(" ") + nota.Serie + L(". Por favor tente novamente"));
            return;
        }
        std::unique_ptr<TnXMLDocument> doc;
        try {
            doc = TnXMLDocument::CarregarTexto(resposta);
        } catch (const EnException &) {
            MsgTree(tmErro, L("Não foi possível efetuar o cancelamento da NFSe nº .") + PegaDescNota(nota) +
                                L(": a resposta do sistema da prefeitura não é um XML válido."));
            continue;
        }
        const QString pasta = TnComponenteNFSeDsf::PastaCanceladas();
        QDir().mkpath(pasta);
        // The series keeps its padding in the name, as the users find these files.
        doc->SalvarArquivo(
            nEmissorIpm::ArquivoEm(pasta, L("DSF_CANCELAMENTO_RETORNO_") + nota.NumeroRps + nota.Serie + L(".xml")));
        const QList<TnXmlNode> raiz = doc->Raiz().Filhos();
        const TnXmlNode notasCanceladas = raiz.value(1);
        if (!notasCanceladas.IsNull() && notasCanceladas.TemFilhos()) {
            const QString codigo = notasCanceladas.Filhos().first().Filhos().value(2).Texto().trimmed();
            Nutildb::ExecutarSQLDireto(
                L("update SERVICONOTACOMPLEM set NFSESTATUS = '2', NFSECANCELAMENTODATA = ?, NFSECODIGOVERIFCANCEL = ? "
                  "where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                {QDateTime::currentDateTime(), codigo, FCodigoEscrit, FSerieNS, nota.NumeroRps.toInt()});
            canceladas << nota;
        } else {
            TnMsgTreeNode *linha =
                MsgTree(tmErro, L("Não foi possível efetuar o cancelamento da NFSe nº .") + PegaDescNota(nota));
            for (const TnXmlNode &erro : raiz.value(3).Filhos()) {
                const QList<TnXmlNode> p = erro.Filhos();
                MsgTree(tmErro, p.value(0).Texto().trimmed() + L(" - ") + p.value(1).Texto().trimmed(), linha);
            }
        }
    }
    RelatarResumoCancelamento(canceladas, semNumero);
}
