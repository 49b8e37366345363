// The cancellation of the NFS-e of the cities with their own clients after the database work has committed: system
// 30 (SP0032, its NFSE request through Nfse.Execute), system 80 (SimplISS, its CancelarNfse with the office's
// municipal login) and system 108 (Florianópolis-SC, the signed xmlCancelamentoNfpse through the city's REST service).
#include "billing/nfse/cities_abrasf/KalvoWsdlSimplISS.h"
#include "billing/nfse/cities_own/KalvoRestSoftplan.h"
#include "billing/nfse/cities_own/KalvoWsdlSP0032.h"
#include "billing/processes/KalvoDPCancelarExcluirNotaFiscal.h"

#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/SQLDataSet.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDate>

namespace
{
QString X(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

// "NFSe Nº 501 (A 12)", or "NFSe Nº 501 (A 12): " to lead an error.
QString DescricaoNfse(const TKalvoDPCancelarExcluirNotaFiscal::TnNFSe &n, bool erro = false)
{
    return L("NFSe Nº ") + n.NumeroNfse + L(" (") + n.Serie.trimmed() + L(" ") + n.NumeroRps +
           (erro ? L("): ") : L(")"));
}

// The client parameters of a cancellation call: the configuration's cancellation address, its secrets masked.
TnWsdlServicoParams ParametrosCancelamento(const TCfgNfse &cfg, const QString &pastaLog)
{
    TnWsdlServicoParams p;
    p.Url = TnUtilNFSE::ExtrairURLDaCfgNfse(cfg, L("URLCancelamento"), true);
    p.Descricao = L("CancelarNfse");
    p.PastaLog = pastaLog;
    p.MostrarExceptionPadrao = false;
    p.Homologacao = cfg.Homologacao();
    p.Segredos = cfg.Segredos();
    return p;
}

QString Hoje()
{
    return QDate::currentDate().toString(L("yyyy-MM-dd")) + L("T00:00:00");
}
} // namespace

void TKalvoDPCancelarExcluirNotaFiscal::CancelarNfseArrayAssessorPublico(const TnNFSeArray &notas)
{
    const TnLoginSenhaNfse credenciais = PegarLoginSenhaSistemaNfseEscrit(FCodigoEscrit);
    QList<TnNFSeCancelada> aceitas;
    const auto concluir = [&] {
        if (aceitas.isEmpty())
            return;
        AtualizarComplementosRPSCancelados(aceitas);
        TnMsgTreeNode *pai = MsgTree(tmSucesso, L("%1 NFSe cancelada(s) com sucesso.").arg(aceitas.size()));
        for (const TnNFSeCancelada &c : aceitas)
            MsgTree(tmInformacao,
                    L("NFSe Nº ") + c.Nfse.NumeroNfse + L(" (") + c.Nfse.SerieRps + L(" ") + c.Nfse.NumeroRps + L(")"),
                    pai);
    };
    qsizetype i = 0;
    try {
        for (; i < notas.size(); ++i) {
            const TnNFSe &nota = notas[i];
            if (nota.NumeroNfse.trimmed().isEmpty()) {
                MsgTree(tmErro, L("Não foi possível excluir a NFSe relativa ao RPS Nº ") + nota.NumeroRps +
                                    L("; Série ") + nota.Serie.trimmed() +
                                    L(": RPS não possui Número de NFSe. Por favor, confira o complemento do RPS."));
                continue;
            }
            const QString pedido = L("<NFSE><IDENTIFICACAO><INSCRICAO>") +
                                   X(Nutil::LimparStrToInteger(nota.InscricaoMunicipal)) + L("</INSCRICAO><LOTE>") +
                                   QString::number(nota.NumeroLote) + L("</LOTE><SEQUENCIA>") +
                                   QString::number(nota.NumeroRps.toInt()) + L("</SEQUENCIA></IDENTIFICACAO></NFSE>");
            TWsdlServicoSP0032Cancelar ws(ParametrosSP0032(FCodigoEscrit, L("URLCancelamento"),
                                                           L("Cancelar_NFSE_") + nota.NumeroRps, FParPathRetornoNFSe),
                                          credenciais.Login, credenciais.Senha);
            const QString resposta = ws.ChamarAndLog(pedido);
            // Only the city's own word for success: "INSUCESSO" contains it too.
            const QString texto = TnUtilNFSE::PegarTextoEntre(resposta, L("<NOTA>"), L("</NOTA>")).trimmed();
            if (texto.compare(L("SUCESSO"), Qt::CaseInsensitive) == 0) {
                TNFSeGerada n = GerarNFSeGerada(nota);
                n.DataCancelamento = Hoje();
                aceitas << TnNFSeCancelada{n, QString()};
            } else {
                MsgTree(tmErro, L("Não foi possível excluir a NFSe ") + PegaDescNota(nota) + L(": ") + texto);
                MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo ") + ws.PegarNomeArqLogResponse());
            }
        }
    } catch (...) {
        TnMsgTreeNode *pai = MsgTree(tmErro, L("%1 NFSe não puderam ser canceladas.").arg(notas.size() - i));
        for (qsizetype j = i; j < notas.size(); ++j)
            MsgTree(tmInformacao, PegaDescNota(notas[j]), pai);
        concluir();
        throw;
    }
    concluir();
}

void TKalvoDPCancelarExcluirNotaFiscal::CancelarNfsePorNota(
    const TnNFSeArray &notas, const std::function<QDate(const TnNFSe &, const TnErroCancelamento &)> &cancelar)
{
    TnMsgTreeNode *erros = nullptr, *sucessos = nullptr;
    const TnErroCancelamento erro = [&](int tipo, const QString &texto) {
        if (!erros)
            erros = MsgTree(tmErro, L("NFSe não puderam ser canceladas"));
        MsgTree(tipo, texto, erros);
    };
    QList<TnNFSeCancelada> aceitas;
    try {
        for (const TnNFSe &nota : notas) {
            if (nota.NumeroNfse.trimmed().isEmpty()) {
                erro(tmErro, DescricaoNfse(nota, true) +
                                 L("RPS não possui Número de NFSe. Por favor, confira o complemento do RPS."));
                continue;
            }
            const QDate quando = cancelar(nota, erro);
            if (!quando.isValid())
                continue;
            TNFSeGerada n;
            n.Status.clear(); // cancelled
            n.CodigoEscrit = QString::number(FCodigoEscrit);
            n.SerieRps = nota.Serie.trimmed();
            n.NumeroRps = QString::number(nota.NumeroRps.toInt());
            n.DataCancelamento = quando.toString(L("yyyy-MM-dd")) + L("T00:00:00");
            aceitas << TnNFSeCancelada{n, QString()};
            if (!sucessos)
                sucessos = MsgTree(tmSucesso, L("NFSe cancelada(s) com sucesso"));
            MsgTree(tmInformacao, DescricaoNfse(nota), sucessos);
        }
    } catch (...) {
        // What the city already cancelled in this run stays recorded.
        if (!aceitas.isEmpty())
            AtualizarComplementosRPSCancelados(aceitas);
        throw;
    }
    if (!aceitas.isEmpty())
        AtualizarComplementosRPSCancelados(aceitas);
}

void TKalvoDPCancelarExcluirNotaFiscal::CancelarNfseSoftplan(const TnNFSeArray &notas)
{
    const QString aedfEscritorio =
        nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L("AEDFESCRIT"), L("CODIGOESCRIT = ?"), {FCodigoEscrit})
            .toString();
    QString certificado;
    CancelarNfsePorNota(notas, [&](const TnNFSe &nota, const TnErroCancelamento &erro) -> QDate {
        if (certificado.isEmpty()) {
            certificado = nCertificados::PegarCertificadoEscritorio(FCodigoEscrit);
            if (certificado.isEmpty())
                throw EnException(L("Nenhum certificado digital foi escolhido para assinar o cancelamento das "
                                    "NFS-e."));
        }
        const QString aedf = ValidarAEDFSoftplan(aedfEscritorio, *FCfgNFse);
        TnAssinarXmlRequest a;
        a.Xml = L("<?xml version=\"1.0\"?><xmlCancelamentoNfpse><motivoCancelamento>Cancelamento"
                  "</motivoCancelamento><nuAedf>") +
                X(aedf) + L("</nuAedf><nuNotaFiscal>") + X(nota.NumeroNfse.trimmed()) +
                L("</nuNotaFiscal><codigoVerificacao>") + X(nota.CodigoVerificacao.trimmed()) +
                L("</codigoVerificacao></xmlCancelamentoNfpse>");
        a.Certificado = certificado;
        a.Opcoes.Elemento = L("xmlCancelamentoNfpse");
        a.Opcoes.Posicao = L("xmlCancelamentoNfpse"); // the whole document, signature inside it
        // The enveloped transform first, as for the city's lots.
        a.Opcoes.Transformacoes = L("TransformEnvelopedSignature;TransformExcC14NWithComments");
        TnUtilNFSE::AssinarTagXML(a);

        TRestServicoSoftplan ws(ParametrosCancelamento(*FCfgNFse, FParPathRetornoNFSe),
                                TnUtilNFSE::ExtrairURLDaCfgNfse(*FCfgNFse, L("Login")), FCfgNFse->Senha,
                                TnUtilNFSE::ExtrairURLDaCfgNfse(*FCfgNFse, L("URLToken"), true));
        const auto doc = TnXMLDocument::CarregarTexto(ws.ChamarAndLog(a.Xml));
        const TnXmlNode nfpse = nXml::PegarNodePorNome(doc->Raiz(), L("xmlNfpse"));
        const TnXmlNode mensagem = nXml::PegarNodePorNome(nfpse, L("message"));
        if (!mensagem.IsNull()) {
            erro(tmInformacao, DescricaoNfse(nota) + L(" ") + mensagem.Texto().trimmed());
            return QDate();
        }
        const QList<TnXmlNode> filhos = nfpse.IsNull() ? QList<TnXmlNode>() : nfpse.Filhos();
        const QDateTime quando =
            filhos.size() >= 6 ? nXml::DateTimeXMLToDateTime(filhos[5].Texto().trimmed()) : QDateTime();
        if (!quando.isValid())
            throw EnException(L("A resposta da prefeitura ao cancelamento da %1 não traz a data do cancelamento.")
                                  .arg(DescricaoNfse(nota)));
        return quando.date();
    });
}

void TKalvoDPCancelarExcluirNotaFiscal::CancelarNfseSimplIss(const TnNFSeArray &notas)
{
    const TnLoginSenhaNfse credenciais = PegarLoginSenhaSistemaNfseEscrit(FCodigoEscrit);
    CancelarNfsePorNota(notas, [&](const TnNFSe &nota, const TnErroCancelamento &erro) -> QDate {
        TWsdlServicoSimplISSCancelar ws(ParametrosCancelamento(*FCfgNFse, FParPathRetornoNFSe), credenciais.Login,
                                        credenciais.Senha);
        bool numero = false;
        const int municipio = nota.CodigoMunicipio.trimmed().toInt(&numero);
        const auto doc = TnXMLDocument::CarregarTexto(
            ws.ChamarCancelarNfse(nota.NumeroNfse, nota.InscricaoMunicipal.trimmed(), numero ? municipio : 0));
        const QList<TnXmlNode> mensagens = nXml::PegarNodesPorNome(doc->Raiz(), L("MensagemRetorno"));
        if (!mensagens.isEmpty()) {
            for (const TnXmlNode &m : mensagens)
                erro(tmErro, DescricaoNfse(nota, true) + nXml::ValueTagOrEmpty(m, L("Codigo")).trimmed() + L(" - ") +
                                 nXml::ValueTagOrEmpty(m, L("Mensagem")).trimmed() + L(" - ") +
                                 nXml::ValueTagOrEmpty(m, L("Correcao")).trimmed() + L(" - "));
            return QDate();
        }
        const TnXmlNode confirmacao = nXml::PegarNodePorNome(doc->Raiz(), L("Confirmacao"));
        const QDateTime quando =
            nXml::DateTimeXMLToDateTime(nXml::ValueTagOrEmpty(confirmacao, L("DataHoraCancelamento")).trimmed());
        if (!quando.isValid())
            throw EnException(L("A resposta da prefeitura ao cancelamento da %1 não traz a data do cancelamento.")
                                  .arg(DescricaoNfse(nota)));
        return quando.date();
    });
}
