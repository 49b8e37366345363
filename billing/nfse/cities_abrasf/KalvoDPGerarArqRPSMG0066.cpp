// The lot generator and the lot consultation of system 62.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSMG0066.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlBeloHorizonteMG.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

void TKalvoDPGerarArqRPSMG0066::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSMG0066"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSMG0066::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoEnviarMG0066>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqRPSMG0066::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWSLimiteRps::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

QString TKalvoDPGerarArqRPSMG0066::PegarEmailTomador()
{
    // The first address of the list, whole.
    return Nota("EMAILCLIENTE").section(u';', 0, 0).trimmed();
}

void TKalvoDPGerarArqRPSMG0066::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("GerarNfseEnvio"), nCidadesAbrasf::NsAbrasfCurto());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
    FNodeLoteRps.SetAtributo(L("versao"), L("1.00"));
}

void TKalvoDPGerarArqRPSMG0066::CriarTagsTomador()
{
    TKalvoDPGerarArqRPSAbrasfWSLimiteRps::CriarTagsTomador();
    // The taker's registration follows its document; in Belo Horizonte only for a taker of the office's own city.
    if (FSistemaNFSe == 62 && PegarCodigoRaisMunicipioTomador() != PegarCodigoRAISEscrit())
        return;
    QString inscricao = Nutil::LimparStrToAlphaNumeric(Nota("INSCRMUNICESTABCLIENTE").trimmed());
    if (inscricao.isEmpty())
        inscricao = Nutil::LimparStrToAlphaNumeric(Nota("INSCRMUNICPESSOACLIENTE").trimmed());
    FNodeInfRps.Filho(L("Tomador")).Filho(L("IdentificacaoTomador")).Filho(L("InscricaoMunicipal")).SetTexto(inscricao);
}

QStringList TKalvoDPGerarArqRPSMG0066::MontarMensagemRetorno(const TnXmlNode &mensagem)
{
    QStringList linhas;
    QString t;
    for (const TnXmlNode &c : mensagem.Filhos()) {
        const QString nome = c.LocalName();
        const QString valor = c.Texto().trimmed();
        if (nome == L("Numero"))
            t = valor;
        else if (nome == L("Serie"))
            t = L("Nota ") + valor + t;
        else if (nome == L("Codigo"))
            t += L(" erro ") + valor;
        else if (nome == L("Mensagem")) {
            linhas << QString(t + L(": ") + valor).trimmed();
            t.clear();
        }
    }
    return linhas;
}

void TKalvoDPGerarArqRPSMG0066::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    r.Mensagens.clear();
    r.Sucesso = false;
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode inicio = nXml::PegarNodePorNome(doc->Raiz(), L("GerarNfseResposta"));
    if (inicio.IsNull()) {
        r.Mensagens << L("A resposta da prefeitura não traz o elemento GerarNfseResposta.");
        return;
    }
    TnXmlNode lista = inicio.PrimeiroFilho(L("ListaMensagemRetorno"));
    if (lista.IsNull())
        lista = inicio.PrimeiroFilho(L("ListaMensagemRetornoLote"));
    if (!lista.IsNull() && lista.TemFilhos()) {
        for (const TnXmlNode &m : lista.Filhos())
            if (m.TemFilhos())
                r.Mensagens << MontarMensagemRetorno(m);
        return;
    }
    r.NumeroLote = QString::number(nXml::ValueTagOrEmpty(inicio, L("NumeroLote")).trimmed().toInt());
    r.Protocolo = nXml::ValueTagOrEmpty(inicio, L("Protocolo")).trimmed();
    const QString recebimento = nXml::ValueTagOrEmpty(inicio, L("DataRecebimento")).trimmed();
    if (!recebimento.isEmpty())
        r.DataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(recebimento);
    r.Sucesso = !r.Protocolo.isEmpty();
    if (!r.Sucesso)
        r.Mensagens << L("A resposta da prefeitura não traz o protocolo de recebimento do lote.");
}

// ---- consultation ------------------------------------------------------------------------------------------------

void TKalvoDPConsultarLoteRPSMG0066::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSMG0066"));
}

QString TKalvoDPConsultarLoteRPSMG0066::MontarXMLConsultaLote()
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio xmlns=\"%1\"><Prestador><Cnpj>%2</Cnpj>"
             "<InscricaoMunicipal>%3</InscricaoMunicipal></Prestador><Protocolo>%4</Protocolo>"
             "</ConsultarLoteRpsEnvio>")
        .arg(e(nCidadesAbrasf::NsAbrasfCurto()), e(FCnpjEscrit), e(Nutil::LimparStrToAlphaNumeric(FInscrMunicEscrit)),
             e(FProtocolo));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSMG0066::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultarMG0066>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

void TKalvoDPConsultarLoteRPSMG0066::LerRetornoConsultaLote(const QString &xml, TRetornoWS &r)
{
    r.Sucesso = false;
    r.Mensagens.clear();
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    nXml::LimparNoVazio(doc->Raiz());
    const TnXmlNode resposta = nXml::PegarNodePorNome(doc->Raiz(), L("ConsultarLoteRpsResposta"));
    if (resposta.IsNull()) {
        r.Titulo = TituloProblemas();
        r.Mensagens << L("A resposta da prefeitura não traz o elemento ConsultarLoteRpsResposta.");
        return;
    }
    TnXmlNode lista = nXml::PegarNodePorNome(resposta, L("ListaMensagemRetorno"));
    if (lista.IsNull())
        lista = nXml::PegarNodePorNome(resposta, L("ListaMensagemRetornoLote"));
    if (!lista.IsNull() && lista.TemFilhos()) {
        r.Titulo = TituloProblemas();
        for (const TnXmlNode &m : lista.Filhos()) {
            if (!m.TemFilhos())
                continue;
            const QList<TnXmlNode> filhos = m.Filhos();
            if (filhos.first().LocalName() == L("IdentificacaoRps"))
                r.Mensagens << nXml::ValueTagOrEmpty(m, L("Codigo")).trimmed() + L(" - ") +
                                   nXml::ValueTagOrEmpty(m, L("Mensagem")).trimmed();
            else
                r.Mensagens << filhos.first().Texto().trimmed() + L(" - ") +
                                   (filhos.size() > 1 ? filhos.at(1).Texto().trimmed() : QString());
        }
        return;
    }
    // Every CompNfse of the list (a lot of several RPS answers one per RPS).
    const TnXmlNode nfses = nXml::PegarNodePorNome(resposta, L("ListaNfse"));
    if (nfses.IsNull())
        SemInformacao(r);
    else
        LerListaNfse(nfses, r);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSMG0066);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSMG0066);
