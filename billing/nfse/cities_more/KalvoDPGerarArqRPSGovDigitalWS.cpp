// The lot generator and the lot consultation of system 17.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSGovDigitalWS.h"

#include "billing/nfse/cities_more/KalvoDPConsultarLoteRPSCoplan.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoNfseClasses.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/files/ArquivoPrivado.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlConversores.h"
#include "framework/xml/XmlDocument.h"

#include <QDir>
#include <QFile>

using namespace KalvoCancelamentoNfse;

namespace nGovDigital
{
// Text that yields no valid date becomes an empty string instead of an error, so an answer with a
// missing or odd date still gives a usable NFS-e record. For example "2024-03-05T14:07:09" becomes
// "05/03/2024 14:07:09".
QString DataEmissao(const QString &texto)
{
    const QDateTime d = TnXmlConversores::DateAbrasf(texto.trimmed());
    return d.isValid() ? d.toString(L("dd/MM/yyyy HH:mm:ss")) : QString();
}

// One NFS-e of an answer: the RPS number, the verification code, the issue date and the number found below `nfse`.
TNFSeGerada LerNfse(const TnXmlNode &nfse, int codigoEscrit, const QString &serie)
{
    TNFSeGerada n;
    n.CodigoEscrit = QString::number(codigoEscrit);
    // An answer carries more than one Numero. The RPS number is therefore sought inside
    // IdentificacaoRps, while NumeroNfse below is sought from the node itself.
    n.NumeroRps = nXml::ValueTagOrEmpty(nXml::PegarNodePorNome(nfse, L("IdentificacaoRps")), L("Numero")).trimmed();
    // The series is the caller's, not read from the answer, so the record keeps the series under
    // which the RPS was sent or asked for.
    n.SerieRps = serie;
    n.Status = L("1");
    n.CodigoVerificacao = nXml::ValueTagOrEmpty(nfse, L("CodigoVerificacao")).trimmed();
    n.DataEmissao = DataEmissao(nXml::ValueTagOrEmpty(nfse, L("DataEmissao")));
    n.NumeroNfse = nXml::ValueTagOrEmpty(nfse, L("Numero")).trimmed();
    return n;
}
} // namespace nGovDigital

void TKalvoDPGerarArqRPSGovDigitalWS::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSGovDigitalWS"));
}

// The configured service of the generic chain (URLEnvio, SoapActionEnvio, ElementoRespostaEnvio).
std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSGovDigitalWS::CriarWsdlServicoEnviar()
{
    // The qualified name makes this a direct call to the generic class, so whatever the Coplan
    // class defines for this method is passed over.
    return TKalvoDPGerarArqRPSAbrasfWSGenerico::CriarWsdlServicoEnviar();
}

// The base sets its defaults first. The two switches come after it so that the base cannot
// overwrite them.
void TKalvoDPGerarArqRPSGovDigitalWS::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSCoplan::InicializarVariaveis();
    FValorIssNoLote = true;
    FItemListaComPontos = true;
}

void TKalvoDPGerarArqRPSGovDigitalWS::GerarNFSe()
{
    // The three arguments fill %1 to %3 in one step, and {{template}} stays in the text as the
    // place for the lot. Header and lot both travel in CDATA, as text inside the envelope, so
    // their own markup needs no escaping there.
    FTemplateEnvio =
        L("<?xml version=\"1.0\" standalone=\"yes\"?><soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:nfse=\"%2\">"
          "<soapenv:Header/><soapenv:Body><nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg><![CDATA[<cabecalho "
          "versao=\"2.01\" xmlns=\"%3\"><versaoDados>2.01</versaoDados></cabecalho>]]></nfseCabecMsg><nfseDadosMsg>"
          "<![CDATA[{{template}}]]></nfseDadosMsg></nfse:RecepcionarLoteRpsSincronoRequest></soapenv:Body>"
          "</soapenv:Envelope>")
            .arg(NsSoap11(), NsAbrasfServico(), NsAbrasf2());
    // The Coplan run comes last because the envelope has to be in FTemplateEnvio before the
    // sending starts.
    TKalvoDPGerarArqRPSCoplan::GerarNFSe();
}

QStringList TKalvoDPGerarArqRPSGovDigitalWS::MontarArrayDescrNFSeGeradas(const TNFSeGeradaArray &lista)
{
    QStringList r;
    for (const TNFSeGerada &n : lista)
        r << TnUtilNFSE::MontarDescrNFSe(n);
    return r;
}

// An answer that carries an Nfse is an accepted lot, whatever messages come with it. A successful answer without
// Protocolo is recorded under the lot number.
void TKalvoDPGerarArqRPSGovDigitalWS::ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc)
{
    const QList<TnXmlNode> nfses = nXml::PegarNodesPorNome(doc.Raiz(), L("Nfse"));
    r.Sucesso = !nfses.isEmpty();
    // The messages are read before success is tested, so those that come with an accepted lot are
    // kept as well.
    r.Mensagens = LeitorMensagensRetornoGenerico().Exec(doc.Raiz(), L("MensagemRetorno"));
    if (!r.Sucesso) {
        // A refusal always carries at least one message: an answer with neither an Nfse nor a
        // message gets this one.
        if (r.Mensagens.isEmpty())
            r.Mensagens << L("A resposta da prefeitura não traz NFS-e nem mensagens de retorno.");
        return;
    }
    // The lot number is the run's own, not one read from the answer. For lot 152 without a
    // Protocolo, both NumeroLote and Protocolo end up as "152".
    r.NumeroLote = QString::number(FParLote);
    r.Protocolo = nXml::ValueTagOrEmpty(doc.Raiz(), L("Protocolo")).trimmed();
    if (r.Protocolo.isEmpty())
        r.Protocolo = r.NumeroLote;
    for (const TnXmlNode &n : nfses)
        r.Nfse << nGovDigital::LerNfse(n, FParCodigoEscrit, FParSerieNF);
    MostrarMensagemNaTree(L("Foram geradas %1 NFSe a partir do lote informado. ").arg(r.Nfse.size()), tmSucesso,
                          MontarArrayDescrNFSeGeradas(r.Nfse));
}

// ---- consultation ---------------------------------------------------------------------------------------------

void TKalvoDPConsultarLoteRPSGovDigitalWS::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSGovDigitalWS"));
}

QString TKalvoDPConsultarLoteRPSGovDigitalWS::MontarXMLConsultaRps(int numero)
{
    // The registration as the municipality keeps it (letters and digits), as the cancellation sends it.
    return MontarConsultaNfseRpsAbrasf2(QString::number(numero), FSerieRPSOriginal, FCnpjEscrit, FInscrMunicEscrit);
}

// Asks for one RPS and adds what comes back to the two lists that ConsultarRpsDoLote empties
// before its loop. The raw answer is written to the folder whether it held an NFS-e, messages or
// both, so FPastaConsultas must be set by then.
void TKalvoDPConsultarLoteRPSGovDigitalWS::ConsultarRps(TWsdlServico &servico, int numero)
{
    const QString resposta = servico.ChamarAndLog(MontarXMLConsultaRps(numero));
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode nfse = nXml::PegarNodePorNome(doc->Raiz(), L("Nfse"));
    if (!nfse.IsNull()) {
        // Each RPS's NFS-e is stored, and told, once.
        const TNFSeGeradaArray desta{nGovDigital::LerNfse(doc->Raiz(), FParCodigoEscrit, FSerieRPSOriginal)};
        // The member list only grows, for the count and the summary in Consultar. The storing call
        // gets just this RPS's record; given the whole list, the third RPS would store the first
        // two again.
        FNFSeGeradaArray << desta;
        RelatarNfseSemComplemento(*ProcessoUser(), ChamarAtualizarDadosServicoNotaComplem(desta));
    }
    // Messages are collected even when an NFS-e was found, so one run can end with both a success
    // and an error report.
    FListaMensagemRetorno << LeitorMensagensRetornoGenerico().Exec(doc->Raiz(), L("MensagemRetorno"));
    // The RPS number in the name keeps the answers of one lot from overwriting each other.
    Narquivo::GravarArquivoPrivado(QDir(FPastaConsultas).filePath(L("Consulta_RPS_%1.xml").arg(numero)),
                                   resposta.toUtf8());
}

// Builds one service and uses it for each RPS number of the lot. The envelope differs from the
// lot's: the header is version 2.00, with the ABRASF namespace under the prefix ns2.
void TKalvoDPConsultarLoteRPSGovDigitalWS::ConsultarRpsDoLote()
{
    const QString modelo =
        L("<?xml version=\"1.0\" standalone=\"yes\"?><soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:nfse=\"%2\">"
          "<soapenv:Header/><soapenv:Body><nfse:ConsultarNfsePorRpsRequest><nfseCabecMsg><![CDATA[<ns2:cabecalho "
          "xmlns=\"%3\" xmlns:ns2=\"%4\" versao=\"2.00\"><ns2:versaoDados>2.00</ns2:versaoDados></ns2:cabecalho>]]>"
          "</nfseCabecMsg><nfseDadosMsg><![CDATA[{{template}}]]></nfseDadosMsg></nfse:ConsultarNfsePorRpsRequest>"
          "</soapenv:Body></soapenv:Envelope>")
            .arg(NsSoap11(), NsAbrasfServico(), NsDsig(), NsAbrasf2());
    FUrlConsulta = TnUtilNFSE::VarNfse(L("URLConsultaLote"), FParCodigoEscrit);
    TnWsdlServicoParams p = ParametrosConsulta(L("Consultar_Lote_%1").arg(FParNumeroLoteRPS));
    p.MostrarExceptionPadrao = false;
    TWsdlServicoGenerico servico(p, TnUtilNFSE::VarNfse(L("SoapActionConsultaLote"), FParCodigoEscrit), modelo,
                                 TnUtilNFSE::VarNfse(L("ElementoRetornoConsultaLote"), FParCodigoEscrit));
    // The folder is made once per object, and a later call reuses it. Lot 152 consulted on 5 March
    // 2024 at 14:07:09 gives "Consulta_lote_152_05032024140709" below the destination folder. It
    // is created before the loop because ConsultarRps writes into it.
    if (FPastaConsultas.isEmpty()) {
        FPastaConsultas = QDir(FParPastaDestino)
                              .filePath(L("Consulta_lote_%1_%2")
                                            .arg(FParNumeroLoteRPS)
                                            .arg(QDateTime::currentDateTime().toString(L("ddMMyyyyHHmmss"))));
        if (!QDir().mkpath(FPastaConsultas))
            throw EnException(L("Não foi possível criar a pasta %1.").arg(FPastaConsultas));
    }
    // Both lists start empty, so a repeated consultation does not count or report the results of
    // the one before.
    FNFSeGeradaArray.clear();
    FListaMensagemRetorno.clear();
    // Both ends are included: 10 to 12 sends three requests. A start above the end sends none, and
    // Consultar then reports that nothing was detected.
    for (int n = FNumeroNSInicio; n <= FNumeroNSFim; ++n)
        ConsultarRps(servico, n);
}

// The order matters: the lot's data are fetched first, then the requests run, then the two lists
// they filled are reported. Success and error are told independently, so a lot of ten RPS with
// eight NFS-e and two messages shows both; the plain warning appears only when both lists are
// empty.
void TKalvoDPConsultarLoteRPSGovDigitalWS::Consultar()
{
    FSistemaNF = PegarSistemaNFSeEscritorio(FParCodigoEscrit);
    PegarDadosConsulta();
    ConsultarRpsDoLote();
    if (!FNFSeGeradaArray.isEmpty())
        MostrarMensagemNaTree(
            L("A consulta confirmou a geração de %1 NFSe a partir do lote informado. ").arg(FNFSeGeradaArray.size()),
            tmSucesso, MontarArrayDescrNFSeGeradas(FNFSeGeradaArray));
    if (!FListaMensagemRetorno.isEmpty())
        MostrarMensagemNaTree(L("Ocorreram problemas na consulta do lote rps. "), tmErro, FListaMensagemRetorno);
    if (FNFSeGeradaArray.isEmpty() && FListaMensagemRetorno.isEmpty())
        MostrarMensagemNaTree(L("A consulta não detectou NFSe geradas a partir do lote informado"), tmAviso);
    ProcessoUser()->MsgTree(tmInformacao,
                            L("Para mais informações, consulte os arquivos da pasta: ") + FPastaConsultas);
}

// The registered names are the ones the two GerarPrincAction methods pass as text, so a renamed
// class has to be changed in both places.
KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSGovDigitalWS);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSGovDigitalWS);
