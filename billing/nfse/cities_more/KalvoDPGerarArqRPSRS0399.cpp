// The lot generator of system 51.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"

#include "billing/nfse/cities_more/KalvoWSDLRS0399EnvioLote.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QFile>

void TKalvoDPGerarArqRPSRS0399::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSRS0399"));
}

TnWsdlServicoParams ParametrosEnvioCidade(TKalvoDPGerarArqRPSAbrasfWS &g)
{
    const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(g.FParCodigoEscrit);
    TnWsdlServicoParams p;
    p.Url = TnUtilNFSE::ExtrairURLDaCfgNfse(*cfg, L("URLEnvio"), true);
    p.Descricao = L("Envio_Lote_%1").arg(g.FParLote);
    p.PastaLog = g.FParPath;
    p.Certificado = g.FCertificado;
    p.Homologacao = cfg->Homologacao();
    p.Segredos = cfg->Segredos();
    return p;
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSRS0399::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoEnviarRS0399>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqRPSRS0399::GravarLoteEmArquivo()
{
    GravarLoteIso88591(*this, TextoLote(TnCodificacaoXml::Iso88591));
}

QString TKalvoDPGerarArqRPSRS0399::AdicionarCabecalho(const QString &xml)
{
    return L("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + xml;
}

void GravarLoteIso88591(TKalvoDPGerarArqRPSAbrasf &gerador, const QByteArray &texto)
{
    TnUtilNFSE::SalvarArquivo(texto, gerador.FNomeArquivoLoteRPS);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSRS0399);
