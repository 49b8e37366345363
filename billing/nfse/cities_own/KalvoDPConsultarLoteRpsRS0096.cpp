// The Caxias do Sul lot consultation.
#include "billing/nfse/cities_own/KalvoDPConsultarLoteRpsRS0096.h"

#include "billing/nfse/cities_own/KalvoWsdlCaxiasSul.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDate>

void TKalvoDPConsultarLoteRpsRS0096::Consultar()
{
    PegarDadosConsulta();
    FUrlConsulta = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit)->ExtrairURLDaCfgNfse(L("URLConsulta"), true);
    const QString pedido = MontarXMLConsultaSituacao();
    std::unique_ptr<TWsdlServico> cliente = PegarWsdlServicoConsultarSituacaoLote();
    const TRetornoWS r = MontarRetornoWSSituacao(cliente->ChamarAndLog(pedido));
    if (!r.Mensagens.isEmpty())
        MostrarMensagemNaTree(L("Ocorreram problemas durante a consulta da situação do lote RPS."), tmErro,
                              r.Mensagens);
    if (!r.Nfse.isEmpty()) {
        const TnNfseArmazenadas a = ChamarAtualizarDadosServicoNotaComplem(r.Nfse);
        MostrarMensagemNaTree(
            L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(a.Gravadas.size()),
            tmSucesso, MontarArrayDescrNFSeGeradas(a.Gravadas));
        RelatarNfseSemComplemento(*ProcessoUser(), a);
    }
    MostrarMensagemNaTree(L("Para mais informações, consulte o arquivo: ") + cliente->PegarNomeArqLogResponse(),
                          tmInformacao);
}

QString TKalvoDPConsultarLoteRpsRS0096::MontarXMLConsultaSituacao()
{
    const QString pedido = L("<pedidoStatusLote versao=\"1.0\"><CNPJ>") + nXml::ConverterXMLParaTexto(FCnpjEscrit) +
                           L("</CNPJ><cLote>") + nXml::ConverterXMLParaTexto(FProtocolo) +
                           L("</cLote></pedidoStatusLote>");
    TnAssinarXmlRequest a;
    a.Xml = pedido;
    a.Certificado = PegarCert();
    a.Opcoes.Elemento = L("pedidoStatusLote");
    a.Opcoes.Posicao = L("pedidoStatusLote");
    a.Opcoes.Transformacoes = L("TransformEnvelopedSignature");
    TnUtilNFSE::AssinarTagXML(a);
    return nCaxiasSul::Operacao(L("obterCriticaLote"), nXml::RemoverDeclaracao(a.Xml));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRpsRS0096::PegarWsdlServicoConsultarSituacaoLote()
{
    const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    TnWsdlServicoParams p;
    p.Url = FUrlConsulta;
    p.Descricao = L("Pedido_Status_Lote") + QString::number(FParNumeroLoteRPS);
    p.PastaLog = FParPastaDestino;
    p.Certificado = FCert;
    p.Homologacao = cfg->Homologacao();
    p.Segredos = cfg->Segredos();
    return std::make_unique<TWsdlServicoPedidoStatusLoteCaxiasSulRS>(p);
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRpsRS0096::PegarWsdlServicoConsultarLote()
{
    return PegarWsdlServicoConsultarSituacaoLote();
}

TRetornoWS TKalvoDPConsultarLoteRpsRS0096::MontarRetornoWSSituacao(const QString &xmlRetorno)
{
    TRetornoWS r;
    const auto doc = TnXMLDocument::CarregarTexto(xmlRetorno);
    nXml::LimparNoVazio(doc->Raiz());
    for (const TnXmlNode &n : doc->Raiz().Filhos()) {
        if (n.LocalName() != L("NFSe"))
            continue;
        const TnXmlNode sit = nXml::PegarNodePorNome(n, L("sit"));
        if (sit.IsNull()) {
            r.Mensagens << L("Uma NFS-e da resposta não traz a situação (sit); nada foi gravado para ela.");
            continue;
        }
        if (sit.Texto().trimmed() == L("200")) {
            const TnXmlNode motivos = nXml::PegarNodePorNome(n, L("motivos"));
            if (!motivos.IsNull() && motivos.TemFilhos()) {
                for (const TnXmlNode &m : motivos.Filhos())
                    r.Mensagens << m.Texto().trimmed();
            } else {
                const QString mot = nXml::ValueTagOrEmpty(n, L("mot")).trimmed();
                r.Mensagens << (mot.isEmpty() ? L("Erro desconhecido") : mot);
            }
            continue;
        }
        const QString chave = nXml::ValueTagOrEmpty(n, L("chvAcessoNFSe")).trimmed();
        const QString numero = Nutil::LimparStrToInteger(chave.mid(21, 9));
        if (chave.size() < 30 || numero.isEmpty()) {
            r.Mensagens << L("Uma NFS-e aceita da resposta não traz a chave de acesso (chvAcessoNFSe) válida: \"%1\"; "
                             "nada foi gravado para ela.")
                               .arg(chave);
            continue;
        }
        TNFSeGerada g;
        g.CodigoEscrit = QString::number(FParCodigoEscrit);
        g.SerieRps = FSerieRPSOriginal;
        g.NumeroRps = QString::number(numero.toLongLong());
        g.Status = L("1");
        g.CodigoVerificacao = chave;
        g.DataEmissao = QDate::currentDate().toString(L("dd/MM/yyyy"));
        g.NumeroNfse = numero;
        r.Nfse << g;
    }
    return r;
}

void TKalvoDPConsultarLoteRpsRS0096::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRpsRS0096"));
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRpsRS0096);
