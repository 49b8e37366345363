// The lot generator and the lot consultation of system 31.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSPE0111.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Soap.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

namespace
{
// The city's operation holding `conteudo` in Arg, in the standard envelope.
QString Operacao(const QString &operacao, const QString &conteudo)
{
    return nSoap::EnveloparParaSoapPadrao(
        L("<%1 xmlns=\"%2\"><Arg>%3</Arg></%1>")
            .arg(operacao, nXml::ConverterXMLParaTexto(nCidadesAbrasf::NsOlinda()), conteudo));
}
} // namespace

void TKalvoDPGerarArqRPSPE0111::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSPE0111"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSPE0111::CriarWsdlServicoEnviar()
{
    TnWsdlServicoParams p = ParametrosEnvioCidade(*this);
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TWsdlServicoEnviarOlindaPE>(p);
}

QString TKalvoDPGerarArqRPSPE0111::PegarConteudoArqXMLLote()
{
    const QString lote = TKalvoDPGerarArqRPSAbrasfWS::PegarConteudoArqXMLLote();
    const qsizetype inicio = lote.indexOf(L("<LoteRps"));
    const qsizetype fim = lote.indexOf(L("</LoteRps>"));
    if (inicio < 0 || fim < inicio)
        throw EnException(L("O arquivo do lote RPS não traz o elemento LoteRps."));
    return Operacao(L("RecepcionarLoteRps"), lote.mid(inicio, fim + 10 - inicio));
}

QString TKalvoDPGerarArqRPSPE0111::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarLoteRpsAbrasf(xml, certificado, true);
}

void TKalvoDPGerarArqRPSPE0111::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    // The lot answer inside the operation's result (an answer without it is read as the ABRASF answer it holds).
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const QString inicio = nXml::PegarNodePorNome(doc->Raiz(), L("RecepcionarLoteRpsResult")).IsNull()
                               ? L("EnviarLoteRpsResposta")
                               : L("RecepcionarLoteRpsResult");
    TEnviadorLoteRPSPR0094 leitor;
    leitor.FPathLog = FParPath;
    leitor.FLote = FParLote;
    leitor.MontarRetornoWS(resposta, inicio, r);
}

// ---- consultation ------------------------------------------------------------------------------------------------

void TKalvoConsultarLoteRPSPE0111::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoConsultarLoteRPSPE0111"));
}

void TKalvoConsultarLoteRPSPE0111::Consultar()
{
    FConsultarLoteSomenteQuandoProcessado = true;
    TKalvoDPConsultarLoteRPSAbrasf::Consultar();
}

QString TKalvoConsultarLoteRPSPE0111::Requisicao(const QString &operacao) const
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    QString prestador = L("<Prestador><Cnpj>%1</Cnpj>").arg(e(FCnpjEscrit));
    if (!FInscrMunicEscrit.trimmed().isEmpty())
        prestador += L("<InscricaoMunicipal>%1</InscricaoMunicipal>").arg(e(FInscrMunicEscrit.trimmed()));
    prestador += L("</Prestador><Protocolo>%1</Protocolo>").arg(e(FProtocolo));
    return Operacao(operacao, prestador);
}

QString TKalvoConsultarLoteRPSPE0111::MontarXMLConsultaSituacao()
{
    return Requisicao(L("ConsultarSituacaoLoteRps"));
}

QString TKalvoConsultarLoteRPSPE0111::MontarXMLConsultaLote()
{
    return Requisicao(L("ConsultarLoteRps"));
}

TnWsdlServicoParams TKalvoConsultarLoteRPSPE0111::Parametros(const char *chave, const QString &nomeLog)
{
    TnWsdlServicoParams p = ParametrosConsulta(nomeLog, false);
    p.Url = TnUtilNFSE::VarNfse(L(chave), FParCodigoEscrit);
    if (p.Url.trimmed().isEmpty())
        throw EnException(
            L("A chave %1 da configuração de NFS-e do escritório (sistema 31) não está preenchida.").arg(L(chave)));
    p.MostrarExceptionPadrao = false;
    return p;
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSPE0111::PegarWsdlServicoConsultarSituacaoLote()
{
    return std::make_unique<TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE>(
        Parametros("URLConsultaSituacao", L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)));
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSPE0111::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultarLoteOlindaPE>(
        Parametros("URLConsultaLote", L("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

TRetornoWS TKalvoConsultarLoteRPSPE0111::MontarRetornoWSConsultaLote(const QString &xmlRetorno)
{
    TRetornoWS r = TKalvoDPConsultarLoteRPSAbrasf::MontarRetornoWSConsultaLote(xmlRetorno);
    for (TNFSeGerada &n : r.Nfse) {
        bool ok = false;
        const qlonglong numero = n.NumeroRps.trimmed().toLongLong(&ok);
        if (ok)
            n.NumeroRps = QString::number(numero);
        n.SerieRps = FSerieRPSOriginal;
    }
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSPE0111);
KALVO_REGISTER_CLASS(TKalvoConsultarLoteRPSPE0111);
