// The configured ABRASF lot consultation.
#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRpsAbrasfGenerico.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

namespace
{
QString TituloSituacao(int situacao)
{
    switch (situacao) {
    case 1:
        return L("Lote ainda não recebido");
    case 2:
        return L("Lote ainda não processado");
    case 3:
        return L("Lote processado com erros");
    case 4:
        return L("Lote processado com sucesso");
    default:
        return L("Situação do lote desconhecida: %1").arg(situacao);
    }
}
} // namespace

void TKalvoDPConsultarLoteRpsAbrasfGenerico::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRpsAbrasfGenerico"));
}

void TKalvoDPConsultarLoteRpsAbrasfGenerico::Consultar()
{
    FSistemaNF = PegarSistemaNFSeEscritorio(FParCodigoEscrit);
    PegarDadosConsulta();
    if (ConsultarSituacao())
        ConsultarLote();
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRpsAbrasfGenerico::CriarServico(const char *chaveUrl,
                                                                                   const char *chaveSoapAction,
                                                                                   const char *chaveElemento,
                                                                                   const QString &nomeLog,
                                                                                   const QString &modelo)
{
    const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    FUrlConsulta = cfg->ExtrairURLDaCfgNfse(L(chaveUrl), true);
    TnWsdlServicoParams p = ParametrosConsulta(nomeLog);
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TWsdlServicoGenerico>(p, cfg->ExtrairURLDaCfgNfse(L(chaveSoapAction)), modelo,
                                                  cfg->ExtrairURLDaCfgNfse(L(chaveElemento)));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRpsAbrasfGenerico::PegarWsdlServicoConsultarSituacaoLote()
{
    return CriarServico("URLConsultaSituacaoLote", "SoapActionConsultaSituacaoLote",
                        "ElementoRetornoConsultaSituacaoLote", L("Consultar_Situacao_Lote_%1").arg(FParNumeroLoteRPS),
                        FTemplateConsultaSituacaoLote);
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRpsAbrasfGenerico::PegarWsdlServicoConsultarLote()
{
    return CriarServico("URLConsultaLote", "SoapActionConsultaLote", "ElementoRetornoConsultaLote",
                        L("Consultar_Lote_%1").arg(FParNumeroLoteRPS), FTemplateConsultaLote);
}

TRetornoWS TKalvoDPConsultarLoteRpsAbrasfGenerico::MontarRetornoWSSituacao(const QString &xmlRetorno)
{
    TRetornoWS r;
    r.Sucesso = false;
    const auto doc = TnXMLDocument::CarregarTexto(xmlRetorno);
    nXml::LimparNoVazio(doc->Raiz());
    const TnXmlNode resposta = nXml::PegarNodePorNome(doc->Raiz(), L("ConsultarSituacaoLoteRpsResposta"));
    const TnXmlNode lista = nXml::PegarNodePorNome(resposta, L("ListaMensagemRetorno"));
    if (nAbrasf2::LerMensagensAbrasf(lista, r.Mensagens)) {
        r.Titulo = L("Ocorreram problemas durante a consulta da situação do lote RPS.");
        return r;
    }
    const QString situacao = nXml::ValueTagOrEmpty(resposta, L("Situacao")).trimmed();
    if (resposta.IsNull() || situacao.isEmpty()) {
        // Without the situation nothing can be said of the lot: a problem of the answer, not a situation.
        r.Titulo = L("Ocorreram problemas durante a consulta da situação do lote RPS.");
        r.Mensagens << L("A resposta da prefeitura não traz a situação do lote.");
        return r;
    }
    r.Sucesso = true;
    r.NumeroLote = QString::number(FParNumeroLoteRPS);
    r.Situacao = QString::number(situacao.toInt());
    r.Titulo = TituloSituacao(r.Situacao.toInt());
    return r;
}

void TKalvoDPConsultarLoteRpsAbrasfGenerico::MostrarArquivoResposta(const QString &arquivo)
{
    MostrarMensagemNaTree(L("Para mais informações, consulte o arquivo: ") + arquivo, tmInformacao);
}

bool TKalvoDPConsultarLoteRpsAbrasfGenerico::ConsultarSituacao()
{
    auto servico = PegarWsdlServicoConsultarSituacaoLote();
    const TRetornoWS r = MontarRetornoWSSituacao(servico->ChamarAndLog(MontarXMLConsultaSituacao()));
    const int situacao = r.Situacao.toInt();
    if (r.Sucesso && (situacao == 3 || situacao == 4))
        return true;
    MostrarMensagemNaTree(r.Titulo, r.Mensagens.isEmpty() ? tmAviso : tmErro, r.Mensagens);
    MostrarArquivoResposta(servico->PegarNomeArqLogResponse());
    return false;
}

void TKalvoDPConsultarLoteRpsAbrasfGenerico::ConsultarLote()
{
    auto servico = PegarWsdlServicoConsultarLote();
    const TRetornoWS r = MontarRetornoWSConsultaLote(servico->ChamarAndLog(MontarXMLConsultaLote()));
    if (r.Sucesso) {
        const TnNfseArmazenadas a = ChamarAtualizarDadosServicoNotaComplem(r.Nfse);
        MostrarMensagemNaTree(
            L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(a.Gravadas.size()),
            tmSucesso, MontarArrayDescrNFSeGeradas(a.Gravadas));
        RelatarNfseSemComplemento(*ProcessoUser(), a);
    } else {
        MostrarMensagemNaTree(r.Titulo, tmErro, r.Mensagens);
    }
    MostrarArquivoResposta(servico->PegarNomeArqLogResponse());
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRpsAbrasfGenerico);
