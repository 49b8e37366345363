// The lot consultation of system 30.
#include "billing/nfse/cities_own/KalvoDPConsultarLoteRPSSP0032.h"

#include "billing/nfse/cities_own/KalvoWsdlSP0032.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDateTime>

namespace
{
// The city's issue date in one of the store's forms; empty when it reads as none of them.
QString DataEmissao(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const char *formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, L(formato));
        if (d.isValid())
            return d.toString(L("yyyy-MM-ddTHH:mm:ss"));
    }
    return QString();
}

QString Juntar(const QString &linha, const QString &peca)
{
    return linha.isEmpty() ? peca : linha + L(" | ") + peca;
}
} // namespace

QString TKalvoDPConsultarLoteRPSSP0032::MontarRequisicao(const QString &inscricaoMunicipal, int lote)
{
    return L("<NFSE><IDENTIFICACAO><INSCRICAO>") + nXml::ConverterXMLParaTexto(inscricaoMunicipal) +
           L("</INSCRICAO><LOTE>") + QString::number(lote) + L("</LOTE></IDENTIFICACAO></NFSE>");
}

void TKalvoDPConsultarLoteRPSSP0032::Consultar()
{
    PegarDadosConsulta();
    const TnLoginSenhaNfse credenciais = PegarLoginSenhaSistemaNfseEscrit(FParCodigoEscrit);
    // One address usually serves the three operations (the operation code tells them apart); a configuration that
    // names a consultation address of its own is asked there.
    const TnWsdlServicoParams p =
        ParametrosSP0032(FParCodigoEscrit, L("URLConsulta"), L("Consultar_Lote_") + QString::number(FParNumeroLoteRPS),
                         FParPastaDestino);
    TWsdlServicoSP0032Consultar cliente(p, credenciais.Login, credenciais.Senha);
    const QString resposta =
        cliente.ChamarAndLog(MontarRequisicao(Nutil::LimparStrToInteger(FInscrMunicEscrit), FParNumeroLoteRPS));
    try {
        LerRetorno(resposta);
    } catch (const EnException &e) {
        throw EnException(L("Ocorreram erros na tentativa de integração com web service.\r\n") + e.Message());
    }
    MostrarMensagemNaTree(L("Para mais informações, consulte o arquivo: ") + cliente.PegarNomeArqLogResponse(),
                          tmInformacao);
}

void TKalvoDPConsultarLoteRPSSP0032::LerRetorno(const QString &resposta)
{
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode nfse = nXml::PegarNodePorNome(doc->Raiz(), L("NFSE"));
    if (nfse.IsNull())
        throw EnException(L("A resposta da prefeitura não traz o elemento NFSE."));
    const TnXmlNode inconsistencia = nfse.PrimeiroFilho(L("INCONSISTENCIA"));
    if (!inconsistencia.IsNull() && inconsistencia.TemFilhos()) {
        QStringList linhas;
        QString linha;
        for (const TnXmlNode &c : inconsistencia.Filhos()) {
            const QString t = c.Texto().trimmed();
            if (t.isEmpty())
                continue;
            const QString nome = c.LocalName();
            if (nome == L("SEQUENCIA"))
                linha = Juntar(linha, L("Rps: ") + t);
            else if (nome == L("CHAVE"))
                linha = Juntar(linha, L("Tag: ") + t);
            else if (nome == L("ERRO")) {
                linhas << Juntar(linha, L("Erro: ") + t);
                linha.clear();
            }
        }
        MostrarMensagemNaTree(L("A consulta do lote detectou problemas durante o processamento do lote RPS."), tmAviso,
                              linhas);
        return;
    }
    const TnXmlNode importacao = nfse.PrimeiroFilho(L("IMPORTACAO"));
    if (!importacao.IsNull() && (importacao.TemFilhos() || !importacao.Texto().trimmed().isEmpty())) {
        MostrarMensagemNaTree(L("Lote em processamento."), tmSucesso);
        return;
    }
    TNFSeGeradaArray lista;
    QStringList incompletas;
    for (const TnXmlNode &c : nfse.Filhos()) {
        const TnXmlNode sit = nXml::PegarNodePorNome(c, L("SITCOD"));
        if (sit.IsNull())
            continue;
        const QString rps = nXml::ValueTagOrEmpty(c, L("RPS")).trimmed();
        const QString data = nXml::ValueTagOrEmpty(c, L("DATA"));
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FParCodigoEscrit);
        n.SerieRps = FSerieRPSOriginal;
        n.NumeroRps = QString::number(Nutil::LimparStrToInteger(rps, L("0")).toLongLong());
        n.Status = sit.Texto().trimmed().isEmpty() ? L("1") : sit.Texto().trimmed();
        n.CodigoVerificacao = nXml::ValueTagOrEmpty(c, L("COD")).trimmed();
        n.DataEmissao = DataEmissao(data);
        n.NumeroNfse = rps;
        if (n.CodigoVerificacao.isEmpty() || rps.isEmpty() || n.DataEmissao.isEmpty())
            incompletas << L("RPS %1: a resposta não traz %2.")
                               .arg(rps.isEmpty() ? L("?") : rps,
                                    rps.isEmpty() ? L("o número")
                                    : n.CodigoVerificacao.isEmpty()
                                        ? L("o código de verificação")
                                        : L("uma data de emissão válida (\"%1\")").arg(data));
        lista << n;
    }
    const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(lista);
    MostrarMensagemNaTree(
        L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(a.Gravadas.size()),
        tmSucesso, MontarArrayDescrNFSeGeradas(a.Gravadas));
    if (!incompletas.isEmpty())
        MostrarMensagemNaTree(L("Algumas NFS-e da resposta vieram incompletas e foram gravadas com o que a "
                                "prefeitura informou."),
                              tmAviso, incompletas);
    RelatarNfseSemComplemento(*ProcessoUser(), a);
}

void TKalvoDPConsultarLoteRPSSP0032::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSSP0032"));
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSSP0032);
