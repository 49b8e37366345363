// The ABRASF send chain: signing, sending, the answer, lot blocks and the configured, synchronous variant.
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasfWS.h"

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

void TKalvoDPGerarArqRPSAbrasfWS::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSAbrasfWS"));
}

void TKalvoDPGerarArqRPSAbrasfWS::Executar()
{
    TKalvoDPGerarArqRPSAbrasf::Executar();
    if (!FOcorreramErros && FQtdeRPSGerados > 0)
        GerarNFSe();
}

void TKalvoDPGerarArqRPSAbrasfWS::AntesDeGravarLote()
{
    FCertificado = PegarCertificadoAbrasf();
}

QString TKalvoDPGerarArqRPSAbrasfWS::PegarCertificadoAbrasf()
{
    return PegarCertificadoEnvio();
}

QString TKalvoDPGerarArqRPSAbrasfWS::PegarConteudoArqXMLLote()
{
    return TnXMLDocument::CarregarArquivo(FNomeArquivoLoteRPS)->Xml();
}

QString TKalvoDPGerarArqRPSAbrasfWS::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarLoteRpsAbrasf(xml, certificado, false);
}

QString TKalvoDPGerarArqRPSAbrasfWS::AdicionarCabecalho(const QString &xml)
{
    return xml;
}

QString TKalvoDPGerarArqRPSAbrasfWS::AssinarLoteRpsAbrasf(const QString &xml, const QString &certificado,
                                                          bool somenteLote)
{
    TnAssinarXmlRequest a;
    a.Xml = xml;
    a.Certificado = certificado;
    if (somenteLote)
        TnUtilNFSE::AssinarTagsXML(a, {L("Lote") + FPref});
    else
        TnUtilNFSE::AssinarTagsXML(a, {L("Inf") + FPref, L("Lote") + FPref});
    return nXml::RemoverDeclaracao(a.Xml);
}

QString TKalvoDPGerarArqRPSAbrasfWS::MontarMensagemEnvio(TWsdlServico &)
{
    return AdicionarCabecalho(ChamarAssinar(PegarConteudoArqXMLLote(), FCertificado));
}

void TKalvoDPGerarArqRPSAbrasfWS::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    TEnviadorLoteRPSPR0094 leitor;
    leitor.FPathLog = FParPath;
    leitor.FLote = FParLote;
    leitor.MontarRetornoWS(resposta, L("EnviarLoteRpsResposta"), r);
}

TRetornoWS TKalvoDPGerarArqRPSAbrasfWS::EnviarLote(std::unique_ptr<TWsdlServico> &cliente)
{
    cliente = CriarWsdlServicoEnviar();
    const QString resposta = cliente->ChamarAndLog(MontarMensagemEnvio(*cliente));
    TRetornoWS r;
    MontarRetorno(resposta, r);
    r.NomeArquivoResposta = cliente->PegarNomeArqLogResponse();
    // The protocol belongs to the lot this run sent, whatever number the answer repeats.
    r.NumeroLote = QString::number(FParLote);
    return r;
}

void TKalvoDPGerarArqRPSAbrasfWS::GerarNFSe()
{
    std::unique_ptr<TWsdlServico> cliente;
    const TRetornoWS r = EnviarLote(cliente);
    if (TratarRetornoEnvio(r))
        ChamarConsultaLote(FCertificado);
}

// ---- blocks -----------------------------------------------------------------------------------------------------

void TKalvoDPGerarArqRPSAbrasfWSLimiteRps::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FPodeIncrementarLote = false; // the block loop advances the lot number itself
}

QString TKalvoDPGerarArqRPSAbrasfWSLimiteRps::PegarCertificadoAbrasf()
{
    if (FCertificadoLimiteRps.isEmpty())
        FCertificadoLimiteRps = TKalvoDPGerarArqRPSAbrasfWS::PegarCertificadoAbrasf();
    return FCertificadoLimiteRps;
}

int TKalvoDPGerarArqRPSAbrasfWSLimiteRps::PegarCodigoRAISEscrit()
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(
        L("MUNICIPIO MU join ESTAB ET on ET.SIGLAESTADO = MU.SIGLAESTADO and ET.CODIGOMUNIC = MU.CODIGOMUNIC join "
          "ESCRITORIO ES on ES.CODIGOEMPRESA = ET.CODIGOEMPRESA and ES.CODIGOESTAB = ET.CODIGOESTAB "),
        L("MU.CODIGORAIS"), L("ES.CODIGOESCRIT = ?"), {Param(L("pCodigoEscrit")).GetAsIntegerDef(0)});
    bool ok = false;
    const int c = v.toString().trimmed().toInt(&ok);
    return ok ? c : 0;
}

int TKalvoDPGerarArqRPSAbrasfWSLimiteRps::PegarNroRPSLoteLimite()
{
    return PegarCodigoRAISEscrit() == 4314902 ? 3 : 50;
}

void TKalvoDPGerarArqRPSAbrasfWSLimiteRps::Executar()
{
    ValidarCarregarParametros();
    InicializarVariaveis();
    FCertificadoLimiteRps.clear();
    const int fim = FParNumNotaFinal;
    int inicio = FParNumNotaInicio;
    int bloco = PegarNroRPSLoteLimite();
    if (bloco <= 0)
        bloco = fim;
    const bool porRps = FSistemaNFSe == nSistemaNFSe::TecnoSpeed;
    while (inicio <= fim) {
        Param(L("pNumNotaInicio")).SetAsInteger(inicio);
        Param(L("pNumNotaFinal")).SetAsInteger(porRps ? inicio : qMin(fim, inicio + bloco - 1));
        Param(L("pLote")).SetAsInteger(FNumeroLote.toInt());
        TKalvoDPGerarArqRPSAbrasfWS::Executar();
        // Every block uses a lot number, also one that had no invoices or was refused.
        if (DeveIncrementarNumeroLote()) {
            if (FNumeroLote.toInt() != FParLote)
                FNumeroLote = QString::number(FParLote);
            IncrementarNumeroLote();
        }
        inicio += porRps ? 1 : bloco;
    }
}

// ---- configured client, synchronous variant --------------------------------------------------------------------

void TKalvoDPGerarArqRPSAbrasfWSGenerico::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSAbrasfWSGenerico"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSAbrasfWSGenerico::CriarWsdlServicoEnviar()
{
    const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    TnWsdlServicoParams p;
    p.Url = cfg->ExtrairURLDaCfgNfse(L("URLEnvio"));
    p.Descricao = L("Envio_Lote_%1").arg(FParLote);
    p.PastaLog = FParPath;
    p.MostrarExceptionPadrao = false;
    p.Certificado = PegarCertificadoAbrasf();
    p.Homologacao = cfg->Homologacao();
    p.Segredos = cfg->Segredos();
    return std::make_unique<TWsdlServicoGenerico>(p, cfg->ExtrairURLDaCfgNfse(L("SoapActionEnvio")), FTemplateEnvio,
                                                  cfg->ExtrairURLDaCfgNfse(L("ElementoRespostaEnvio")));
}

QString TKalvoDPGerarArqRPSAbrasfWSGenerico::MontarMensagemEnvio(TWsdlServico &cliente)
{
    auto *configurado = dynamic_cast<TWsdlServicoGenerico *>(&cliente);
    if (!configurado || !configurado->LevaComoMarcacao())
        return TKalvoDPGerarArqRPSAbrasfWSLimiteRps::MontarMensagemEnvio(cliente);
    // The lot travels as markup of the message: it is signed there, so that its signatures hold for what the city
    // receives (the envelope's namespaces in scope of every signed element). No header goes inside markup.
    const QString mensagem = ChamarAssinar(configurado->MontarRequisicao(PegarConteudoArqXMLLote()), FCertificado);
    configurado->MensagemPronta = true;
    return mensagem;
}

void TKalvoDPGerarArqRPSAbrasfWSGenerico::GerarNFSe()
{
    FGerouNFSe = false;
    if (FEhSincrono)
        GerarNFSeSincrono();
    else
        TKalvoDPGerarArqRPSAbrasfWS::GerarNFSe();
}

void TKalvoDPGerarArqRPSAbrasfWSGenerico::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    r.Sucesso = false;
    r.Mensagens.clear();
    r.NumeroLote = QString::number(FParLote);
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    ExtrairDadosRetornoEnvio(r, *doc);
    r.NomeArquivoResposta = FParPath + L("EnviarLoteRPS_%1_response.xml").arg(FParLote);
}

void TKalvoDPGerarArqRPSAbrasfWSGenerico::ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc)
{
    const TnXmlNode raiz = doc.Raiz();
    const TnXmlNode erro = nXml::PegarNodePorNome(raiz, L("ErroWebServiceResposta"));
    const TnXmlNode lista = nXml::PegarNodePorNome(raiz, L("ListaMensagemRetorno"));
    if (!lista.IsNull() && lista.TemFilhos()) {
        for (const TnXmlNode &m : lista.Filhos())
            if (m.TemFilhos())
                r.Mensagens << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
        return;
    }
    // An accepted answer carries its values at or below the root; the error wrapper only when the service uses it.
    const TnXmlNode base = erro.IsNull() ? raiz : erro;
    const QString numero = nXml::ValueTagOrEmpty(base, L("NumeroLote")).trimmed();
    if (!numero.isEmpty())
        r.NumeroLote = QString::number(numero.toInt());
    r.Protocolo = nXml::ValueTagOrEmpty(base, L("Protocolo")).trimmed();
    const QString recebimento = nXml::ValueTagOrEmpty(base, L("DataRecebimento"));
    if (!recebimento.trimmed().isEmpty())
        r.DataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(recebimento);
    // The NFS-e of a synchronous answer.
    for (const TnXmlNode &inf : nXml::PegarNodesPorNome(raiz, L("InfNfse"))) {
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FParCodigoEscrit);
        n.NumeroNfse = nXml::ValueTagOrEmpty(inf, L("Numero")).trimmed();
        n.CodigoVerificacao = nXml::ValueTagOrEmpty(inf, L("CodigoVerificacao")).trimmed();
        const QString emissao = nXml::ValueTagOrEmpty(inf, L("DataEmissao")).trimmed();
        n.DataEmissao = emissao.isEmpty()
                            ? QString()
                            : TnUtilNFSE::DateTimeToDateTimeXML(TnUtilNFSE::DateTimeXMLToDateTime(emissao));
        const TnXmlNode rps = nXml::PegarNodePorNome(inf, L("IdentificacaoRps"));
        n.NumeroRps = nXml::ValueTagOrEmpty(rps, L("Numero")).trimmed();
        n.SerieRps = nXml::ValueTagOrEmpty(rps, L("Serie")).trimmed();
        r.Nfse << n;
    }
    r.Sucesso = !r.Protocolo.isEmpty() || (FEhSincrono && !r.Nfse.isEmpty());
    if (!r.Sucesso)
        r.Mensagens << L("A resposta da prefeitura não traz o protocolo de recebimento do lote.");
}

void TKalvoDPGerarArqRPSAbrasfWSGenerico::GerarNFSeSincrono()
{
    std::unique_ptr<TWsdlServico> cliente;
    const TRetornoWS r = EnviarLote(cliente);
    FGerouNFSe = TratarRetornoEnvioSincrono(r);
}

bool TKalvoDPGerarArqRPSAbrasfWSGenerico::TratarRetornoEnvioSincrono(const TRetornoWS &r)
{
    if (!r.Sucesso || r.Nfse.isEmpty()) {
        RelatarRecusaLote(r, r.Sucesso ? L("A resposta da prefeitura não traz as NFS-e geradas pelo lote.") : QString(),
                          FParLote);
        return false;
    }
    // The lot is recorded first: the city issued its NFS-e whatever happens to storing them.
    GravarLoteRPSProtocolo(r.Protocolo.trimmed(), FParLote);
    const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(r.Nfse);
    MsgTree(tmSucesso, L("O lote RPS nº %1 (").arg(FParLote) + TnUtilNFSE::MontarDescrNFSe(r.Nfse.first()) +
                           L(") foi recebido e processado com sucesso pelo site da prefeitura. "));
    RelatarNfseSemComplemento(*this, a);
    MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + r.NomeArquivoResposta);
    return true;
}
