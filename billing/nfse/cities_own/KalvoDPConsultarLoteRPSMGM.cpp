// The lot consultation of system 97.
#include "billing/nfse/cities_own/KalvoDPConsultarLoteRPSMGM.h"

#include "billing/nfse/cities_own/KalvoPaginaNfseMGM.h"
#include "billing/nfse/cities_own/KalvoWSDLMGM.h"
#include "billing/nfse/cities_own/KalvoXMLRPSMGM.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Settings.h"
#include "framework/net/Http.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QFile>
#include <QUrl>

namespace
{
// A consult setting of the layout; missing, the consultation cannot be made and says which one.
QString Configuracao(const char *chave, const char *descricao)
{
    const QString v = TnSettings::Instance().Value(L(chave)).toString().trimmed();
    if (v.isEmpty())
        throw EnException(L("A consulta de lote do sistema de NFS-e 97 precisa da configuração \"%1\" (%2) desta "
                            "instalação.")
                              .arg(L(chave), L(descricao)));
    return v;
}
} // namespace

void TKalvoDPConsultarLoteRPSMGM::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSMGM"));
}

void TKalvoDPConsultarLoteRPSMGM::Consultar()
{
    PegarDadosConsulta();
    const QString resposta = ChamarConsultaNfe();
    TRetornoWS r;
    LerRetornoConsulta(resposta, r);
    if (r.Sucesso) {
        const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(r.Nfse);
        const TNFSeGerada &n = r.Nfse.first();
        MostrarMensagemNaTree(L("A consulta do lote confirmou a geração da NFSe a partir do lote informado. Série: ") +
                                  n.SerieRps + L(" Número: ") + n.NumeroRps + L(" NFSe: ") + n.NumeroNfse,
                              tmSucesso);
        RelatarNfseSemComplemento(*ProcessoUser(), a);
    } else {
        MostrarMensagemNaTree(L("Inconsistência na geração da RPS. ") + r.Mensagens.join(L(" ")), tmInformacao);
    }
    MostrarMensagemNaTree(L("Para mais informações, consulte o arquivo: ") + FParPastaDestino + L("Consulta_Lote_") +
                              QString::number(FParNumeroLoteRPS),
                          tmInformacao);
}

QString TKalvoDPConsultarLoteRPSMGM::ChamarConsultaNfe()
{
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    const QString usuario = Configuracao("nfse/mgmConsultaUsuario", "código do usuário da consulta");
    const QString senha = Configuracao("nfse/mgmConsultaSenha", "senha da consulta");
    const QString cnpj = Configuracao("nfse/mgmConsultaCnpj", "CNPJ da empresa da consulta");
    auto doc = nXmlRpsMGM::NewConsultaNfeRequest();
    const nXmlRpsMGM::IXMLNfseConsulta c = doc->Raiz();
    c.Set(L("usuario"), usuario);
    c.Set(L("pass"), senha);
    c.Set(L("prf"), L("00.000.000/0000-00"));
    c.Set(L("usr"), cnpj);
    c.Set(L("ctr"), QString::number(FNumeroNSInicio));
    TnWsdlServicoParams p;
    p.Url = cfg->ExtrairURLDaCfgNfse(L("URLConsulta"), true);
    p.PastaLog = FParPastaDestino;
    p.Descricao = L("Consulta_Lote_") + QString::number(FParNumeroLoteRPS);
    p.MostrarExceptionPadrao = false;
    p.Homologacao = cfg->Homologacao();
    p.Segredos = cfg->Segredos() << senha << usuario;
    TnWsdlServicoMGMConsulta cliente(p, c);
    return cliente.ChamarAndLog(c.Xml());
}

void TKalvoDPConsultarLoteRPSMGM::LerRetornoConsulta(const QString &resposta, TRetornoWS &r)
{
    r.Sucesso = false;
    r.Mensagens.clear();
    r.Nfse.clear();
    if (!resposta.toLower().contains(L("www."))) {
        r.Mensagens << resposta;
        return;
    }
    const QString falha = L("Erro ao fazer o download na RPS gerada, para visualizar consulte o link: ") + resposta;
    const QString arquivo =
        FParPastaDestino + L("Consulta_Lote_") + QString::number(FParNumeroLoteRPS) + L("_ResponseDownload.xml");
    // A page left by an earlier consultation is never read as this one's.
    QFile::remove(arquivo);
    const QString endereco = L("https://") + resposta.trimmed();
    // The page must come from the provider: the host of its configured addresses (or one the installation adds).
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    QStringList hosts =
        TnSettings::Instance().Value(L("nfse/mgmHostsPagina")).toString().split(u',', Qt::SkipEmptyParts);
    for (const char *chave : {"URLConsulta", "URLEnvio"})
        hosts << QUrl(cfg->ExtrairURLDaCfgNfse(L(chave))).host();
    const QString host = QUrl(endereco).host();
    bool permitido = false;
    for (const QString &h : hosts)
        permitido = permitido || (!h.trimmed().isEmpty() && h.trimmed().compare(host, Qt::CaseInsensitive) == 0);
    if (!permitido) {
        r.Mensagens << falha + L(" (o endereço não é do provedor de NFS-e)");
        return;
    }
    TnHttpRequisicao h;
    h.Metodo = L("GET");
    h.Url = endereco;
    h.Homologacao = cfg->Homologacao();
    h.TimeoutSegundos = TnSettings::Instance().Value(L("nfse/timeoutSegundos"), 120).toInt();
    QByteArray pagina;
    try {
        pagina = nHttp::EnviarOk(h).Corpo;
        TnUtilNFSE::SalvarArquivo(pagina, arquivo);
    } catch (const EnException &e) {
        r.Mensagens << falha + L(" (") + e.Message() + L(")");
        return;
    }
    TNFSeGerada n;
    QString controle;
    if (!nPaginaMGM::LerPagina(pagina, n.NumeroNfse, controle, n.DataEmissao, n.Status)) {
        r.Mensagens << falha;
        return;
    }
    n.CodigoEscrit = QString::number(FParCodigoEscrit);
    n.NumeroRps = QString::number(FNumeroNSInicio);
    n.SerieRps = FSerieRPSOriginal;
    n.CodigoVerificacao = controle;
    r.Nfse << n;
    r.Sucesso = true;
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSMGM);
