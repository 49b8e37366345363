// The signed lot sent in one call.
#include "billing/nfse/cities_more/KalvoGerarLoteRpsEnviado.h"

#include "framework/core/Literal.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QRegularExpression>

QString TKalvoGerarLoteRpsEnviado::PrefixarLote(QString texto, const QString &nsInterno, const QString &prefixoInterno,
                                                const QString &prefixoRaiz, const QString &declaracoes)
{
    const auto primeiro = [&texto](const QString &de, const QString &para) {
        const qsizetype p = texto.indexOf(de);
        if (p >= 0)
            texto.replace(p, de.size(), para);
    };
    primeiro(L(" xmlns=\"") + nXml::ConverterXMLParaTexto(nsInterno) + u'"', QString());
    static const QRegularExpression tag(L("<(/?)([A-Za-z_])"));
    texto.replace(tag, L("<\\1") + prefixoInterno + L(":\\2"));
    const QString raiz = prefixoRaiz.isEmpty() ? QString() : prefixoRaiz + L(":");
    for (const QString e : {L("EnviarLoteRpsEnvio"), L("LoteRps")}) {
        primeiro(L("<") + prefixoInterno + L(":") + e, L("<") + raiz + e);
        texto.replace(L("</") + prefixoInterno + L(":") + e + L(">"), L("</") + raiz + e + L(">"));
    }
    primeiro(L("<") + raiz + L("EnviarLoteRpsEnvio"), L("<") + raiz + L("EnviarLoteRpsEnvio ") + declaracoes);
    return texto;
}

void TKalvoGerarLoteRpsEnviado::DepoisDeAceito(const QString &) {}

void TKalvoGerarLoteRpsEnviado::DepoisDeRecusado(const TRetornoWS &) {}

void TKalvoGerarLoteRpsEnviado::AntesDeGravarLote()
{
    FCertificado.clear();
    FLoteReservado = 0;
    if (FIgnorarEnvio)
        return;
    try {
        FCertificado = PegarCertificadoEnvio();
    } catch (const EnException &e) {
        MostrarMensagemNaTree(L("Para enviar o Lote RPS, você deve escolher um certificado da lista."), tmErro,
                              {e.Message()});
        throw;
    }
    FLoteReservado = ReservarNumeroLote();
    FNumeroLote = QString::number(FLoteReservado);
}

QString TKalvoGerarLoteRpsEnviado::GravarArquivoLote(const QString &texto)
{
    FPathArquivoGerado = NomeArquivoLote();
    QString lote = texto;
    // The number reserved for the send (the next free one when another user held the typed one).
    if (FLoteReservado > 0) {
        static const QRegularExpression numero(L("<NumeroLote>[^<]*</NumeroLote>"));
        lote.replace(numero, L("<NumeroLote>%1</NumeroLote>").arg(FLoteReservado));
    }
    const auto doc = TnXMLDocument::CarregarTexto(TextoArquivo(lote));
    doc->SalvarArquivo(FPathArquivoGerado, TnCodificacaoXml::Iso88591);
    return FPathArquivoGerado;
}

void TKalvoGerarLoteRpsEnviado::DepoisDeGravarLote(TnXMLDocument &)
{
    if (FIgnorarEnvio) {
        ConfirmarNumeroLoteSemEnvio();
        return;
    }
    GerarNFSE(FPathArquivoGerado);
}

void TKalvoGerarLoteRpsEnviado::GerarNFSE(const QString &arquivo)
{
    const QString xml = TnXMLDocument::CarregarArquivo(arquivo)->Raiz().OuterXml();
    TRetornoWS r;
    try {
        TnAssinarXmlRequest a;
        a.Xml = xml;
        a.Certificado = FCertificado;
        a.Opcoes.Elemento = L("LoteRps");
        TnUtilNFSE::AssinarTagXML(a);
        QString resposta;
        try {
            resposta = EnviarLoteAssinado(nXml::RemoverDeclaracao(a.Xml), FCertificado);
        } catch (const EnException &e) {
            MsgTree(tmErro, L("Erro ao enviar o Lote RPS para o sistema da prefeitura: ") + e.Message());
            throw;
        }
        CriarRetornoEnviarLoteRPS(resposta, FragmentoResposta(), r);
    } catch (...) {
        LiberarReservaLote(FLoteReservado);
        throw;
    }
    if (TratarRetornoEnvio(r))
        DepoisDeAceito(FCertificado);
    else
        DepoisDeRecusado(r);
}

void TKalvoGerarLoteRpsEnviado::CriarRetornoEnviarLoteRPS(const QString &resposta, const QString &fragmento,
                                                          TRetornoWS &r)
{
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(resposta);
    } catch (const EnException &) {
        throw EnException(L("A resposta do sistema da prefeitura ao envio do lote RPS não é um XML válido."));
    }
    r.NumeroLote = QString::number(FLoteReservado);
    const TnXmlNode raiz = doc->Raiz();
    const TnXmlNode lista = raiz.PrimeiroFilho(L("ListaMensagemRetorno"));
    if (!lista.IsNull()) {
        for (const TnXmlNode &m : lista.Filhos()) {
            const QList<TnXmlNode> partes = m.Filhos();
            r.Mensagens << (partes.value(0).Texto().trimmed() + L(" - ") + partes.value(1).Texto().trimmed());
        }
        r.Sucesso = false;
    } else {
        r.Protocolo = nXml::ValueTagOrEmpty(raiz, L("Protocolo")).trimmed();
        r.Sucesso = true;
    }
    r.NomeArquivoResposta = CriarNomeArquivoXML(fragmento, false);
    doc->SalvarArquivo(r.NomeArquivoResposta);
}
