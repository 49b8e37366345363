// The cancellation of the NFS-e of two own-format cities after the database work has committed: system 30 (SP0032,
// its NFSE request through Nfse.Execute) and system 108 (Florianópolis-SC, the signed xmlCancelamentoNfpse through
// the city's REST service).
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

void TKalvoDPCancelarExcluirNotaFiscal::CancelarNfseSoftplan(const TnNFSeArray &notas)
{
    TnMsgTreeNode *erros = nullptr, *sucessos = nullptr;
    const auto erro = [&](int tipo, const QString &texto) {
        if (!erros)
            erros = MsgTree(tmErro, L("NFSe não puderam ser canceladas"));
        MsgTree(tipo, texto, erros);
    };
    const auto descricao = [](const TnNFSe &n) -> QString {
        return L("NFSe Nº ") + n.NumeroNfse + L(" (") + n.Serie.trimmed() + L(" ") + n.NumeroRps + L(")");
    };
    const QString aedfEscritorio =
        nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L("AEDFESCRIT"), L("CODIGOESCRIT = ?"), {FCodigoEscrit})
            .toString();
    QString certificado;
    QList<TnNFSeCancelada> aceitas;
    try {
        for (const TnNFSe &nota : notas) {
            if (nota.NumeroNfse.trimmed().isEmpty()) {
                QString d = descricao(nota);
                d.chop(1);
                erro(tmErro, d + L("): RPS não possui Número de NFSe. Por favor, confira o complemento do RPS."));
                continue;
            }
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

            TnWsdlServicoParams p;
            p.Url = TnUtilNFSE::ExtrairURLDaCfgNfse(*FCfgNFse, L("URLCancelamento"), true);
            p.Descricao = L("CancelarNfse");
            p.PastaLog = FParPathRetornoNFSe;
            p.MostrarExceptionPadrao = false;
            p.Homologacao = FCfgNFse->Homologacao();
            p.Segredos = FCfgNFse->Segredos();
            TRestServicoSoftplan ws(p, TnUtilNFSE::ExtrairURLDaCfgNfse(*FCfgNFse, L("Login")), FCfgNFse->Senha,
                                    TnUtilNFSE::ExtrairURLDaCfgNfse(*FCfgNFse, L("URLToken"), true));
            const auto doc = TnXMLDocument::CarregarTexto(ws.ChamarAndLog(a.Xml));
            const TnXmlNode nfpse = nXml::PegarNodePorNome(doc->Raiz(), L("xmlNfpse"));
            const TnXmlNode mensagem = nXml::PegarNodePorNome(nfpse, L("message"));
            if (!mensagem.IsNull()) {
                erro(tmInformacao, descricao(nota) + L(" ") + mensagem.Texto().trimmed());
                continue;
            }
            const QList<TnXmlNode> filhos = nfpse.IsNull() ? QList<TnXmlNode>() : nfpse.Filhos();
            const QDateTime quando =
                filhos.size() >= 6 ? nXml::DateTimeXMLToDateTime(filhos[5].Texto().trimmed()) : QDateTime();
            if (!quando.isValid())
                throw EnException(L("A resposta da prefeitura ao cancelamento da %1 não traz a data do cancelamento.")
                                      .arg(descricao(nota)));
            TNFSeGerada n;
            n.Status.clear(); // cancelled
            n.CodigoEscrit = QString::number(FCodigoEscrit);
            n.SerieRps = nota.Serie.trimmed();
            n.NumeroRps = QString::number(nota.NumeroRps.toInt());
            n.DataCancelamento = quando.date().toString(L("yyyy-MM-dd")) + L("T00:00:00");
            aceitas << TnNFSeCancelada{n, QString()};
            if (!sucessos)
                sucessos = MsgTree(tmSucesso, L("NFSe cancelada(s) com sucesso"));
            MsgTree(tmInformacao, descricao(nota), sucessos);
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
